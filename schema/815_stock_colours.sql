/*
  The stock rows of one product or one set, with their colour and fabric
  colour names, in the order the stock lists show them: fiscal counter,
  colour name, fabric colour name.

  TIPO 'P' reads a product's rows (ID_PRODUTO = CHAVE, ID_CONJUNTO 0 or
  NULL); any other TIPO reads a set's rows (ID_CONJUNTO = CHAVE,
  ID_PRODUTO 0 or NULL).  A missing colour or fabric colour reads as a
  NULL name.

  The lists walk the products or sets in key order and call this for each
  one, so their first lines come without sorting every stock row first.
*/

SET TERM ^ ;

CREATE PROCEDURE SP_ESTOQUE_CORES (
  TIPO   CHAR(1),
  CHAVE  INTEGER
)
RETURNS (
  ID_COR         INTEGER,
  ID_ESTOFADO    INTEGER,
  SALDO          INTEGER,
  ESTOQUE        INTEGER,
  NOME_COR       TYPE OF COLUMN COR.COR,
  NOME_ESTOFADO  TYPE OF COLUMN ESTOFADO.COR
)
AS
BEGIN
  IF (TIPO = 'P') THEN
    FOR SELECT E.ID_COR, E.ID_ESTOFADO, COALESCE(E.SALDO, 0), COALESCE(E.ESTOQUE, 0), C.COR, S.COR
          FROM ESTOQUE E
          LEFT JOIN COR C ON C.ID_COR = E.ID_COR
          LEFT JOIN ESTOFADO S ON S.ID_ESTOFADO = E.ID_ESTOFADO
         WHERE E.ID_PRODUTO = :CHAVE AND COALESCE(E.ID_CONJUNTO, 0) = 0
         ORDER BY 3, 5, 6
          INTO :ID_COR, :ID_ESTOFADO, :SALDO, :ESTOQUE, :NOME_COR, :NOME_ESTOFADO
    DO
      SUSPEND;
  ELSE
    FOR SELECT E.ID_COR, E.ID_ESTOFADO, COALESCE(E.SALDO, 0), COALESCE(E.ESTOQUE, 0), C.COR, S.COR
          FROM ESTOQUE E
          LEFT JOIN COR C ON C.ID_COR = E.ID_COR
          LEFT JOIN ESTOFADO S ON S.ID_ESTOFADO = E.ID_ESTOFADO
         WHERE E.ID_CONJUNTO = :CHAVE AND COALESCE(E.ID_PRODUTO, 0) = 0
         ORDER BY 3, 5, 6
          INTO :ID_COR, :ID_ESTOFADO, :SALDO, :ESTOQUE, :NOME_COR, :NOME_ESTOFADO
    DO
      SUSPEND;
END^

SET TERM ; ^
