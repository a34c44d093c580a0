/*
  Selectable procedures behind the production sheets and the raw-material
  ranking.

  What a production batch holds (REPASSE_PEDIDO):
    - a whole sales order (ID_PEDIDO <> 0): the order's items in
      PRODUTO_CONJUNTO_PEDIDO, each with its own quantity, colour and
      fabric colour (the batch row's QTD is not used);
    - a product (ID_PRODUTO <> 0) or a set (ID_CONJUNTO <> 0) with QTD,
      ID_COR and ID_ESTOFADO, 0 meaning none.
  Order items leave the unused key, colour and fabric colour NULL (or 0);
  both read as "none" here.

  Sets and their products: a set is made of its products in the numbers
  kept in PRODUTO_CONJUNTO.DURACAO, and the set's colour and fabric
  colour apply to every one of them.  This is the same reading that
  concluding a batch uses to take raw materials out of stock.

  The sheets read the batch as the batch editor shows it: items whose
  order, product or set is recorded in ANULACAO are left out.  The
  raw-material ranking reads what concluding batches took out of stock,
  so it leaves nothing out.

  Spaghetti-cord chairs ("Cadeira de Macarrão") are the products flagged
  PRODUTO.MACARRAO = 'S' ("Cadeira de Macarrão" in the product editor);
  a set's component counts as a chair by its own flag.

  The batch key arrives as REPASSE (an integer; text holding digits is
  converted).  The ranking's dates arrive as text ('mm/dd/yyyy' or
  'yyyy-mm-dd'); an empty date leaves that end of the period open.
*/

SET TERM ^ ;

/*
  Items of one batch, with orders replaced by their items.  Each row is
  either a product (ID_CONJUNTO = 0) or a set (ID_PRODUTO = 0).
  ANULADOS = 'S' keeps items whose order, product or set was deleted
  (as concluding the batch does); anything else leaves them out (as the
  batch editor lists them).
*/
CREATE PROCEDURE SP_REPASSE_ITENS (
  REPASSE   INTEGER,
  ANULADOS  CHAR(1)
)
RETURNS (
  ID_PRODUTO   INTEGER,
  ID_CONJUNTO  INTEGER,
  ID_COR       INTEGER,
  ID_ESTOFADO  INTEGER,
  QTD          INTEGER
)
AS
BEGIN
  FOR SELECT COALESCE(RP.ID_PRODUTO, 0),
             COALESCE(RP.ID_CONJUNTO, 0),
             COALESCE(RP.ID_COR, 0),
             COALESCE(RP.ID_ESTOFADO, 0),
             COALESCE(RP.QTD, 0)
        FROM REPASSE_PEDIDO RP
       WHERE RP.ID_REPASSE = :REPASSE
         AND COALESCE(RP.ID_PEDIDO, 0) = 0
         AND (:ANULADOS = 'S'
              OR (NOT EXISTS (SELECT 1 FROM ANULACAO A
                               WHERE A.ID_PRODUTO = RP.ID_PRODUTO
                                 AND A.ID_PRODUTO <> 0)
                  AND NOT EXISTS (SELECT 1 FROM ANULACAO A
                                   WHERE A.ID_CONJUNTO = RP.ID_CONJUNTO
                                     AND A.ID_CONJUNTO <> 0)))
      UNION ALL
      SELECT COALESCE(PCP.ID_PRODUTO, 0),
             COALESCE(PCP.ID_CONJUNTO, 0),
             COALESCE(PCP.ID_COR, 0),
             COALESCE(PCP.ID_ESTOFADO, 0),
             COALESCE(PCP.QTD, 0)
        FROM REPASSE_PEDIDO RP
        JOIN PRODUTO_CONJUNTO_PEDIDO PCP ON PCP.ID_PEDIDO = RP.ID_PEDIDO
       WHERE RP.ID_REPASSE = :REPASSE
         AND RP.ID_PEDIDO <> 0
         AND (:ANULADOS = 'S'
              OR NOT EXISTS (SELECT 1 FROM ANULACAO A
                              WHERE A.ID_PEDIDO = RP.ID_PEDIDO))
      INTO :ID_PRODUTO, :ID_CONJUNTO, :ID_COR, :ID_ESTOFADO, :QTD
  DO
  BEGIN
    /* A line names a product or a set; the product wins if both are set. */
    IF (ID_PRODUTO <> 0) THEN
    BEGIN
      ID_CONJUNTO = 0;
      SUSPEND;
    END
    ELSE IF (ID_CONJUNTO <> 0) THEN
      SUSPEND;
  END
END^

/*
  Products to make for one batch: product items as they are, set items
  broken into their products (set quantity x units in the set), each with
  the item's colour and fabric colour.
*/
CREATE PROCEDURE SP_REPASSE_PRODUTOS (
  REPASSE   INTEGER,
  ANULADOS  CHAR(1)
)
RETURNS (
  ID_PRODUTO   INTEGER,
  ID_COR       INTEGER,
  ID_ESTOFADO  INTEGER,
  QTD          INTEGER
)
AS
BEGIN
  FOR SELECT I.ID_PRODUTO, I.ID_COR, I.ID_ESTOFADO, I.QTD
        FROM SP_REPASSE_ITENS(:REPASSE, :ANULADOS) I
       WHERE I.ID_PRODUTO <> 0
      UNION ALL
      SELECT PC.ID_PRODUTO, I.ID_COR, I.ID_ESTOFADO,
             I.QTD * COALESCE(PC.DURACAO, 0)
        FROM SP_REPASSE_ITENS(:REPASSE, :ANULADOS) I
        JOIN PRODUTO_CONJUNTO PC ON PC.ID_CONJUNTO = I.ID_CONJUNTO
       WHERE I.ID_PRODUTO = 0
         AND COALESCE(PC.ID_PRODUTO, 0) <> 0
      INTO :ID_PRODUTO, :ID_COR, :ID_ESTOFADO, :QTD
  DO
    SUSPEND;
END^

/* General list: every product to make, sets broken into their products. */
CREATE PROCEDURE SP_CONS_PRODUCAO_GERAL (
  REPASSE  INTEGER
)
RETURNS (
  ID_PRODUTO  INTEGER,
  QTD         INTEGER
)
AS
BEGIN
  FOR SELECT P.ID_PRODUTO, SUM(P.QTD)
        FROM SP_REPASSE_PRODUTOS(:REPASSE, 'N') P
       GROUP BY P.ID_PRODUTO
       ORDER BY P.ID_PRODUTO
      INTO :ID_PRODUTO, :QTD
  DO
    SUSPEND;
END^

/* Sets to assemble: set items of the batch and of its orders. */
CREATE PROCEDURE SP_CONS_PRODUCAO_CONJ (
  REPASSE  INTEGER
)
RETURNS (
  ID_CONJUNTO  INTEGER,
  QTD          INTEGER
)
AS
BEGIN
  FOR SELECT I.ID_CONJUNTO, SUM(I.QTD)
        FROM SP_REPASSE_ITENS(:REPASSE, 'N') I
       WHERE I.ID_PRODUTO = 0
       GROUP BY I.ID_CONJUNTO
       ORDER BY I.ID_CONJUNTO
      INTO :ID_CONJUNTO, :QTD
  DO
    SUSPEND;
END^

/*
  Painting list: products to make per colour.  Products without a colour
  and those in the 'XXXXX' colour (no colour) are not painted.
*/
CREATE PROCEDURE SP_CONS_PRODUCAO_PINTURA (
  REPASSE  INTEGER
)
RETURNS (
  ID_PRODUTO  INTEGER,
  QTD         INTEGER,
  ID_COR      INTEGER
)
AS
BEGIN
  FOR SELECT P.ID_PRODUTO, SUM(P.QTD), P.ID_COR
        FROM SP_REPASSE_PRODUTOS(:REPASSE, 'N') P
       WHERE P.ID_COR <> 0
         AND NOT EXISTS (SELECT 1 FROM COR C
                          WHERE C.ID_COR = P.ID_COR AND C.COR = 'XXXXX')
       GROUP BY P.ID_PRODUTO, P.ID_COR
       ORDER BY P.ID_PRODUTO, P.ID_COR
      INTO :ID_PRODUTO, :QTD, :ID_COR
  DO
    SUSPEND;
END^

/*
  Upholstery list: products to make per fabric colour.  Products without
  a fabric colour and those in the 'XXXXX' fabric (none) are left out.
*/
CREATE PROCEDURE SP_CONS_PRODUCAO_ESTOFADO (
  REPASSE  INTEGER
)
RETURNS (
  ID_PRODUTO   INTEGER,
  QTD          INTEGER,
  ID_ESTOFADO  INTEGER
)
AS
BEGIN
  FOR SELECT P.ID_PRODUTO, SUM(P.QTD), P.ID_ESTOFADO
        FROM SP_REPASSE_PRODUTOS(:REPASSE, 'N') P
       WHERE P.ID_ESTOFADO <> 0
         AND NOT EXISTS (SELECT 1 FROM ESTOFADO E
                          WHERE E.ID_ESTOFADO = P.ID_ESTOFADO
                            AND E.COR = 'XXXXX')
       GROUP BY P.ID_PRODUTO, P.ID_ESTOFADO
       ORDER BY P.ID_PRODUTO, P.ID_ESTOFADO
      INTO :ID_PRODUTO, :QTD, :ID_ESTOFADO
  DO
    SUSPEND;
END^

/* Upholstery list without the spaghetti-cord chairs. */
CREATE PROCEDURE SP_CONS_PRODUCAO_ESTOFADO_SEP (
  REPASSE  INTEGER
)
RETURNS (
  ID_PRODUTO   INTEGER,
  QTD          INTEGER,
  ID_ESTOFADO  INTEGER
)
AS
BEGIN
  FOR SELECT P.ID_PRODUTO, SUM(P.QTD), P.ID_ESTOFADO
        FROM SP_REPASSE_PRODUTOS(:REPASSE, 'N') P
       WHERE P.ID_ESTOFADO <> 0
         AND NOT EXISTS (SELECT 1 FROM ESTOFADO E
                          WHERE E.ID_ESTOFADO = P.ID_ESTOFADO
                            AND E.COR = 'XXXXX')
         AND NOT EXISTS (SELECT 1 FROM PRODUTO PR
                          WHERE PR.ID_PRODUTO = P.ID_PRODUTO
                            AND PR.MACARRAO = 'S')
       GROUP BY P.ID_PRODUTO, P.ID_ESTOFADO
       ORDER BY P.ID_PRODUTO, P.ID_ESTOFADO
      INTO :ID_PRODUTO, :QTD, :ID_ESTOFADO
  DO
    SUSPEND;
END^

/*
  Spaghetti-cord chairs: the part of the upholstery list that
  SP_CONS_PRODUCAO_ESTOFADO_SEP leaves out.
*/
CREATE PROCEDURE SP_CONS_PRODUCAO_MACARRAO (
  REPASSE  INTEGER
)
RETURNS (
  ID_PRODUTO   INTEGER,
  QTD          INTEGER,
  ID_ESTOFADO  INTEGER
)
AS
BEGIN
  FOR SELECT P.ID_PRODUTO, SUM(P.QTD), P.ID_ESTOFADO
        FROM SP_REPASSE_PRODUTOS(:REPASSE, 'N') P
       WHERE P.ID_ESTOFADO <> 0
         AND NOT EXISTS (SELECT 1 FROM ESTOFADO E
                          WHERE E.ID_ESTOFADO = P.ID_ESTOFADO
                            AND E.COR = 'XXXXX')
         AND EXISTS (SELECT 1 FROM PRODUTO PR
                      WHERE PR.ID_PRODUTO = P.ID_PRODUTO
                        AND PR.MACARRAO = 'S')
       GROUP BY P.ID_PRODUTO, P.ID_ESTOFADO
       ORDER BY P.ID_PRODUTO, P.ID_ESTOFADO
      INTO :ID_PRODUTO, :QTD, :ID_ESTOFADO
  DO
    SUSPEND;
END^

/*
  Raw materials used by production in a period: the recipes of every
  concluded batch dated from DATA1 to DATA2 (both included), read the way
  concluding a batch reads them (product recipe, colour recipe and fabric
  colour recipe of every product made, sets through their products).
  One row per material: ID its key as text, QTD the number of recipe
  uses, VALOR the units of the material used.  Deleted batches and
  orders count too: their stock movements stay.
*/
CREATE PROCEDURE SP_CONS_CONSUMO_MATERIA (
  DATA1  VARCHAR(24),
  DATA2  VARCHAR(24)
)
RETURNS (
  ID         VARCHAR(18),
  DESCRICAO  VARCHAR(100),
  QTD        INTEGER,
  VALOR      NUMERIC(15,3)
)
AS
DECLARE VARIABLE D1 DATE;
DECLARE VARIABLE D2 DATE;
BEGIN
  D1 = NULL;
  D2 = NULL;
  IF (TRIM(COALESCE(DATA1, '')) <> '') THEN
    D1 = CAST(CAST(TRIM(DATA1) AS TIMESTAMP) AS DATE);
  IF (TRIM(COALESCE(DATA2, '')) <> '') THEN
    D2 = CAST(CAST(TRIM(DATA2) AS TIMESTAMP) AS DATE);

  FOR SELECT CAST(M.ID_MATERIA AS VARCHAR(18)),
             CAST(M.DESCRICAO AS VARCHAR(100)),
             COUNT(*),
             SUM(U.UNIDADES)
        FROM (SELECT MP.ID_MATERIA, P.QTD * MP.DURACAO AS UNIDADES
                FROM REPASSE R
                CROSS JOIN SP_REPASSE_PRODUTOS(R.ID_REPASSE, 'S') P
                JOIN MATERIA_PRODUTO MP ON MP.ID_PRODUTO = P.ID_PRODUTO
               WHERE R.CONCLUIDO = 'S'
                 AND (:D1 IS NULL OR R.DATA >= :D1)
                 AND (:D2 IS NULL OR R.DATA <= :D2)
              UNION ALL
              SELECT MC.ID_MATERIA, P.QTD * MC.DURACAO
                FROM REPASSE R
                CROSS JOIN SP_REPASSE_PRODUTOS(R.ID_REPASSE, 'S') P
                JOIN MATERIA_COR MC ON MC.ID_COR = P.ID_COR
               WHERE R.CONCLUIDO = 'S'
                 AND P.ID_COR <> 0
                 AND (:D1 IS NULL OR R.DATA >= :D1)
                 AND (:D2 IS NULL OR R.DATA <= :D2)
              UNION ALL
              SELECT ME.ID_MATERIA, P.QTD * ME.DURACAO
                FROM REPASSE R
                CROSS JOIN SP_REPASSE_PRODUTOS(R.ID_REPASSE, 'S') P
                JOIN MATERIA_ESTOFADO ME ON ME.ID_ESTOFADO = P.ID_ESTOFADO
               WHERE R.CONCLUIDO = 'S'
                 AND P.ID_ESTOFADO <> 0
                 AND (:D1 IS NULL OR R.DATA >= :D1)
                 AND (:D2 IS NULL OR R.DATA <= :D2)) U
        JOIN MATERIA M ON M.ID_MATERIA = U.ID_MATERIA
       GROUP BY M.ID_MATERIA, M.DESCRICAO
       ORDER BY 4 DESC
      INTO :ID, :DESCRICAO, :QTD, :VALOR
  DO
    SUSPEND;
END^

SET TERM ; ^

COMMIT;
