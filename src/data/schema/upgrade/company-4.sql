/* Version 4 of the company database: pupils' injuries under the school
   decree (vyhláška č. 64/2005 Sb.) as amended from 1 September 2026.

   The school record keeps, besides what it kept before: who made the entry
   in the book of injuries and on which day, the day the school learned of
   the injury and the last day of a trip of several days away from the school
   (the entry is due by the end of the teaching day after either), the
   questions of whether a record is needed (an absence reaching into 2
   consecutive teaching days, a probable claim for compensation; a fatal
   injury was asked already), a suspected crime or offence, an injury at
   practical training, and the update of the record (its day and what
   changed). Existing records keep their values; the new columns stay empty
   until the record is saved again.

   Every phase may run again after an interruption: each column is added only
   when missing. */

SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE PROCEDURE ADDCOLUMN (TABULKA VARCHAR(31), SLOUPEC VARCHAR(31), TYP VARCHAR(60)) AS
  BEGIN
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                    WHERE RDB$RELATION_NAME = :TABULKA AND RDB$FIELD_NAME = :SLOUPEC)) THEN
      EXECUTE STATEMENT 'ALTER TABLE ' || :TABULKA || ' ADD ' || :SLOUPEC || ' ' || :TYP;
  END
BEGIN
  EXECUTE PROCEDURE ADDCOLUMN('URAZZAKA', 'ZAPSAL', 'D_NAME');
  EXECUTE PROCEDURE ADDCOLUMN('URAZZAKA', 'ZAPSANODNE', 'DATE');
  EXECUTE PROCEDURE ADDCOLUMN('URAZZAKA', 'DOZVEDELDNE', 'DATE');
  EXECUTE PROCEDURE ADDCOLUMN('URAZZAKA', 'AKCEDO', 'DATE');
  EXECUTE PROCEDURE ADDCOLUMN('URAZZAKA', 'NEPRITOMNOST', 'INTEGER');
  EXECUTE PROCEDURE ADDCOLUMN('URAZZAKA', 'NAHRADA', 'INTEGER');
  EXECUTE PROCEDURE ADDCOLUMN('URAZZAKA', 'TRESTNYCIN', 'INTEGER');
  EXECUTE PROCEDURE ADDCOLUMN('URAZZAKA', 'PRAKTICKA', 'INTEGER');
  EXECUTE PROCEDURE ADDCOLUMN('URAZZAKA', 'AKTUALIZACE', 'DATE');
  EXECUTE PROCEDURE ADDCOLUMN('URAZZAKA', 'AKTUALIZACEPOPIS', 'D_MEMO');
END^
SET TERM ; ^
COMMIT;
