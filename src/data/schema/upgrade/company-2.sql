/* Version 2 of the company database.

   The book keeps the beginning of the first-aid memo (PRVPOMOC) in a plain
   column, so that the book list sorts by first aid without reading 100,000
   memos. A trigger keeps it in step on every insert and update, whoever
   writes the row; the rows already there are filled here.

   Every phase may run again after an interruption: the column is added only
   when it is missing and given its type when it has another (a column made
   by hand under this name), the fill is repeated, the trigger is made or
   replaced. The rows are filled before the trigger exists, so that the fill
   reads each memo once. */

SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                  WHERE RDB$RELATION_NAME = 'URAZEVIDOVANY' AND RDB$FIELD_NAME = 'PRVPOMOCZACATEK')) THEN
    EXECUTE STATEMENT 'ALTER TABLE URAZEVIDOVANY ADD PRVPOMOCZACATEK D_NAME';
END^
SET TERM ; ^
COMMIT;

ALTER TABLE URAZEVIDOVANY ALTER PRVPOMOCZACATEK TYPE D_NAME;
COMMIT;

UPDATE URAZEVIDOVANY SET PRVPOMOCZACATEK = CAST(SUBSTRING(PRVPOMOC FROM 1 FOR 100) AS VARCHAR(100))
WHERE PRVPOMOC IS NOT NULL;
COMMIT;

SET TERM ^ ;
CREATE OR ALTER TRIGGER URAZEVIDOVANY_PRVPOMOC FOR URAZEVIDOVANY
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
  NEW.PRVPOMOCZACATEK = CAST(SUBSTRING(NEW.PRVPOMOC FROM 1 FOR 100) AS VARCHAR(100));
END^
SET TERM ; ^
COMMIT;
