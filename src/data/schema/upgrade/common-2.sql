/* Version 2 of the common database.

   The kinds of injury (ZRANENI) and the injured parts of the body (CASTITELA)
   become the lists of annex 1 of Government Regulation No. 322/2025 Coll.
   (the ESAW classification), word for word and in their order, each with its
   code in the new column KOD. The pickers show the code before the name; a
   book entry still stores the name, and stored entries are not touched.

   Merging into a list the user may have edited: a row that still holds the
   name version 1 shipped for a code (or already the official name) becomes
   that code's official row; the official rows missing then are added. Rows
   the user added or renamed keep their name and get no code, so nothing the
   user wrote is lost; the pickers list them after the official rows.

   Every phase may run again after an interruption: a definition is made only
   when it is missing, a row is matched before one is added. */

/* The names of annex 1 run to 55 characters. */
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$FIELDS WHERE RDB$FIELD_NAME = 'D_NAME100')) THEN
    EXECUTE STATEMENT 'CREATE DOMAIN D_NAME100 AS VARCHAR(100) CHARACTER SET WIN1250 COLLATE PXW_CSY';
END^
SET TERM ; ^
COMMIT;

ALTER TABLE ZRANENI ALTER NAZEV TYPE D_NAME100;
ALTER TABLE CASTITELA ALTER NAZEV TYPE D_NAME100;
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'ZRANENI' AND RDB$FIELD_NAME = 'KOD')) THEN
    EXECUTE STATEMENT 'ALTER TABLE ZRANENI ADD KOD VARCHAR(3) CHARACTER SET WIN1250';
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'CASTITELA' AND RDB$FIELD_NAME = 'KOD')) THEN
    EXECUTE STATEMENT 'ALTER TABLE CASTITELA ADD KOD VARCHAR(2) CHARACTER SET WIN1250';
END^
SET TERM ; ^
COMMIT;

/* Annex 1 A: the kinds of injury. The third value is the name version 1 gave
   the same code. */
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE PROCEDURE OFFICIAL (KOD VARCHAR(3), NAZEV VARCHAR(100), DRIVE VARCHAR(100)) AS
  BEGIN
    UPDATE ZRANENI SET KOD = :KOD, NAZEV = :NAZEV
      WHERE ID = (SELECT MIN(ID) FROM ZRANENI WHERE KOD IS NULL AND NAZEV IN (:NAZEV, :DRIVE));
    IF (NOT EXISTS (SELECT 1 FROM ZRANENI WHERE KOD = :KOD)) THEN
      INSERT INTO ZRANENI (KOD, NAZEV) VALUES (:KOD, :NAZEV);
  END
BEGIN
  EXECUTE PROCEDURE OFFICIAL('000', 'Neznámý nebo neurčený druh zranění', 'Neznámý nebo neurčený druh zranění');
  EXECUTE PROCEDURE OFFICIAL('010', 'Rány a povrchová zranění', 'Rány a povrchová zranění');
  EXECUTE PROCEDURE OFFICIAL('011', 'Povrchové zranění', 'Povrchové zranění');
  EXECUTE PROCEDURE OFFICIAL('012', 'Otevřené rány', 'Otevřené rány');
  EXECUTE PROCEDURE OFFICIAL('019', 'Jiné typy ran a povrchových zranění', 'Jiné typy ran a povrchových zranění');
  EXECUTE PROCEDURE OFFICIAL('020', 'Zlomeniny kostí', 'Zlomeniny kostí');
  EXECUTE PROCEDURE OFFICIAL('021', 'Zavřené zlomeniny', 'Zavřené zlomeniny');
  EXECUTE PROCEDURE OFFICIAL('022', 'Otevřené zlomeniny', 'Otevřené zlomeniny');
  EXECUTE PROCEDURE OFFICIAL('029', 'Jiné typy zlomenin kostí', 'Jiné typy zlomenin kostí');
  EXECUTE PROCEDURE OFFICIAL('030', 'Vykloubení, vyvrtnutí, natažení', 'Vykloubení, vyvrtnutí, natažení');
  EXECUTE PROCEDURE OFFICIAL('031', 'Vykloubení nebo neúplné vykloubení', 'Vykloubení nebo neúplné vykloubení');
  EXECUTE PROCEDURE OFFICIAL('032', 'Vyvrtnutí nebo natažení', 'Vyvrtnutí nebo natažení');
  EXECUTE PROCEDURE OFFICIAL('039', 'Jiné typy vykloubení, vyvrtnutí, natažení', 'Jiné typy vykloubení, vyvrtnutí, natažení');
  EXECUTE PROCEDURE OFFICIAL('040', 'Traumatická amputace (ztráta části těla)', 'Traumatická amputace (ztráta části těla)');
  EXECUTE PROCEDURE OFFICIAL('050', 'Otřes mozku a vnitřní zranění', 'Otřes mozku a vnitřní zranění');
  EXECUTE PROCEDURE OFFICIAL('051', 'Otřes mozku a vnitrolebeční zranění', 'Otřes mozku a vnitrolebeční zranění');
  EXECUTE PROCEDURE OFFICIAL('052', 'Vnitřní zranění', 'Vnitřní zranění');
  EXECUTE PROCEDURE OFFICIAL('059', 'Jiné typy otřesů mozku a vnitřních zranění', 'Jiné typy otřesů mozku a vnitřních zranění');
  EXECUTE PROCEDURE OFFICIAL('060', 'Popáleniny, opařeniny a omrzliny', 'Popáleniny, opařeniny a omrzliny');
  EXECUTE PROCEDURE OFFICIAL('061', 'Popáleniny a opařeniny (tepelné)', 'Popáleniny a opařeniny (tepelné)');
  EXECUTE PROCEDURE OFFICIAL('062', 'Chemické popáleniny (poleptání)', 'Chemické popáleniny (poleptání)');
  EXECUTE PROCEDURE OFFICIAL('063', 'Omrzliny', 'Omrzliny');
  EXECUTE PROCEDURE OFFICIAL('069', 'Jiné typy popálenin, opařenin a omrzlin', 'Jiné typy popálenin, opařenin a omrzlin');
  EXECUTE PROCEDURE OFFICIAL('070', 'Otravy a infekce', 'Otravy a infekce');
  EXECUTE PROCEDURE OFFICIAL('071', 'Akutní otravy', 'Akutní otravy');
  EXECUTE PROCEDURE OFFICIAL('072', 'Akutní infekce', 'Akutní infekce');
  EXECUTE PROCEDURE OFFICIAL('079', 'Jiné typy otrav a infekcí', 'Jiné typy otrav a infekcí');
  EXECUTE PROCEDURE OFFICIAL('080', 'Tonutí a dušení', 'Tonutí a dušení');
  EXECUTE PROCEDURE OFFICIAL('081', 'Dušení', 'Dušení');
  EXECUTE PROCEDURE OFFICIAL('082', 'Tonutí bez smrtelných následků', 'Tonutí bez smrtelných následků');
  EXECUTE PROCEDURE OFFICIAL('089', 'Jiné typy tonutí a dušení', 'Jiné typy tonutí a dušení');
  EXECUTE PROCEDURE OFFICIAL('090', 'Účinky zvuku, vibrací a tlaku', 'Účinky zvuku, vibrací a tlaku');
  EXECUTE PROCEDURE OFFICIAL('091', 'Akutní ztráta sluchu', 'Akutní ztráta sluchu');
  EXECUTE PROCEDURE OFFICIAL('092', 'Působení tlaku (barotrauma)', 'Působení tlaku (barotrauma)');
  EXECUTE PROCEDURE OFFICIAL('099', 'Jiné účinky zvuku, vibrací a tlaku', 'Jiné účinky zvuku, vibrací a tlaku');
  EXECUTE PROCEDURE OFFICIAL('100', 'Účinky extrémních teplot, světla a ozáření', 'Účinky extrémních teplot, světla a radiace');
  EXECUTE PROCEDURE OFFICIAL('101', 'Úpal z tepla a slunečního záření', 'Úpal a úžeh');
  EXECUTE PROCEDURE OFFICIAL('102', 'Účinky ozáření (netepelné)', 'Účinky radiace (netepelné)');
  EXECUTE PROCEDURE OFFICIAL('103', 'Účinky snížené teploty', 'Účinky nízkých teplot');
  EXECUTE PROCEDURE OFFICIAL('109', 'Jiné účinky extrémních teplot, světla a ozáření', 'Jiné účinky extrémních teplot, světla a radiace');
  EXECUTE PROCEDURE OFFICIAL('110', 'Šok', 'Šok');
  EXECUTE PROCEDURE OFFICIAL('111', 'Šoky po agresích a hrozbách', 'Šoky po agresi a hrozbách');
  EXECUTE PROCEDURE OFFICIAL('112', 'Traumatické šoky', 'Traumatické šoky');
  EXECUTE PROCEDURE OFFICIAL('119', 'Jiné typy šoků', 'Jiné typy šoků');
  EXECUTE PROCEDURE OFFICIAL('120', 'Vícenásobné zranění', 'Mnohočetná zranění');
  EXECUTE PROCEDURE OFFICIAL('999', 'Jiná specifická zranění nezahrnutá do jiných kategorií', 'Jiná určená zranění neuvedená výše');
END^
SET TERM ; ^

/* Annex 1 B: the injured parts of the body. Version 1 kept one row for 20 and
   21 and for 30 and 31 (the same heading) and gave 79 the code 99. */
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE PROCEDURE OFFICIAL (KOD VARCHAR(2), NAZEV VARCHAR(100), DRIVE VARCHAR(100)) AS
  BEGIN
    UPDATE CASTITELA SET KOD = :KOD, NAZEV = :NAZEV
      WHERE ID = (SELECT MIN(ID) FROM CASTITELA WHERE KOD IS NULL AND NAZEV IN (:NAZEV, :DRIVE));
    IF (NOT EXISTS (SELECT 1 FROM CASTITELA WHERE KOD = :KOD)) THEN
      INSERT INTO CASTITELA (KOD, NAZEV) VALUES (:KOD, :NAZEV);
  END
BEGIN
  EXECUTE PROCEDURE OFFICIAL('00', 'Zraněná část těla nespecifikovaná', 'Zraněná část těla neurčena');
  EXECUTE PROCEDURE OFFICIAL('10', 'Hlava bez podrobnějšího rozlišení, dále nespecifikovaná', 'Hlava, bez bližšího určení');
  EXECUTE PROCEDURE OFFICIAL('11', 'Hlava, mozek, lebeční nervy a cévy', 'Hlava (caput), mozek, hlavové nervy a mozkové cévy');
  EXECUTE PROCEDURE OFFICIAL('12', 'Tvář', 'Obličejová část');
  EXECUTE PROCEDURE OFFICIAL('13', 'Oko', 'Oko (oči)');
  EXECUTE PROCEDURE OFFICIAL('14', 'Ucho', 'Ucho (uši)');
  EXECUTE PROCEDURE OFFICIAL('15', 'Zuby', 'Zuby');
  EXECUTE PROCEDURE OFFICIAL('18', 'Hlava - více postižených oblastí', 'Hlava, více postižených míst');
  EXECUTE PROCEDURE OFFICIAL('19', 'Hlava - jiné části výše neuvedené', 'Jiné části hlavy výše neuvedené');
  EXECUTE PROCEDURE OFFICIAL('20', 'Krk včetně páteře a krčních obratlů', 'Krk, včetně páteře a obratlů krční páteře');
  EXECUTE PROCEDURE OFFICIAL('21', 'Krk včetně páteře a krčních obratlů', 'Krk včetně páteře a krčních obratlů');
  EXECUTE PROCEDURE OFFICIAL('29', 'Krk - jiné části dosud neuvedené', 'Krk, jiné části výše neuvedené');
  EXECUTE PROCEDURE OFFICIAL('30', 'Záda včetně páteře a zádových obratlů', 'Záda, včetně páteře a obratlů v zádech');
  EXECUTE PROCEDURE OFFICIAL('31', 'Záda včetně páteře a zádových obratlů', 'Záda včetně páteře a zádových obratlů');
  EXECUTE PROCEDURE OFFICIAL('39', 'Záda - jiné části výše neuvedené', 'Záda, jiné části výše neuvedené');
  EXECUTE PROCEDURE OFFICIAL('40', 'Trup a orgány bez podrobnějšího rozlišení', 'Trup a orgány, bez bližšího určení');
  EXECUTE PROCEDURE OFFICIAL('41', 'Hrudní koš, žebra včetně kloubů a lopatek', 'Hrudní koš, žebra včetně kloubů a lopatky');
  EXECUTE PROCEDURE OFFICIAL('42', 'Oblast hrudníku včetně orgánů', 'Hrudní oblast včetně orgánů');
  EXECUTE PROCEDURE OFFICIAL('43', 'Pánevní a břišní oblast včetně orgánů', 'Pánevní a břišní oblast včetně orgánů');
  EXECUTE PROCEDURE OFFICIAL('48', 'Trup - více postižených oblastí', 'Trup, více postižených míst');
  EXECUTE PROCEDURE OFFICIAL('49', 'Trup - jiné části výše neuvedené', 'Trup, jiné části výše neuvedené');
  EXECUTE PROCEDURE OFFICIAL('50', 'Horní končetiny bez podrobnějšího rozlišení', 'Horní končetiny, bez bližšího určení');
  EXECUTE PROCEDURE OFFICIAL('51', 'Rameno a ramenní klouby', 'Rameno a ramenní klouby');
  EXECUTE PROCEDURE OFFICIAL('52', 'Ruka včetně lokte', 'Paže včetně lokte');
  EXECUTE PROCEDURE OFFICIAL('53', 'Ruka od zápěstí dolů', 'Ruka');
  EXECUTE PROCEDURE OFFICIAL('54', 'Prst', 'Prst (prsty) ruky');
  EXECUTE PROCEDURE OFFICIAL('55', 'Zápěstí', 'Zápěstí');
  EXECUTE PROCEDURE OFFICIAL('58', 'Horní končetiny - více postižených oblastí', 'Horní končetiny, více postižených míst');
  EXECUTE PROCEDURE OFFICIAL('59', 'Horní končetiny - jiné části výše neuvedené', 'Horní končetiny, jiné části výše neuvedené');
  EXECUTE PROCEDURE OFFICIAL('60', 'Dolní končetiny bez podrobnějšího rozlišení', 'Dolní končetiny, bez bližšího určení');
  EXECUTE PROCEDURE OFFICIAL('61', 'Bedra, bederní klouby', 'Kyčel a kyčelní kloub');
  EXECUTE PROCEDURE OFFICIAL('62', 'Noha včetně kolena', 'Noha včetně kolena');
  EXECUTE PROCEDURE OFFICIAL('63', 'Kotník', 'Kotník');
  EXECUTE PROCEDURE OFFICIAL('64', 'Noha od kotníku dolů', 'Chodidlo');
  EXECUTE PROCEDURE OFFICIAL('65', 'Prst na noze', 'Prst (prsty) nohy');
  EXECUTE PROCEDURE OFFICIAL('68', 'Dolní končetiny - více postižených oblastí', 'Dolní končetiny, více postižených míst');
  EXECUTE PROCEDURE OFFICIAL('69', 'Dolní končetiny - jiné části výše neuvedené', 'Dolní končetiny, jiné části výše neuvedené');
  EXECUTE PROCEDURE OFFICIAL('70', 'Celé tělo a více oblastí bez podrobnějšího rozlišení', 'Celé tělo a různé části, bez bližšího určení');
  EXECUTE PROCEDURE OFFICIAL('71', 'Celé tělo (systémové účinky)', 'Celé tělo (systémové účinky)');
  EXECUTE PROCEDURE OFFICIAL('78', 'Tělo - více postižených oblastí', 'Více postižených částí těla');
  EXECUTE PROCEDURE OFFICIAL('79', 'Tělo - jiná zraněná část těla výše neuvedená', 'Jiné části těla výše neuvedené');
END^
SET TERM ; ^
COMMIT;
