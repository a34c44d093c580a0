/*
  VW_CALCULO_CUSTO: raw material needed to make the list held in
  CALCULO_CUSTO.

  One row per (line of the list, recipe row that applies to it); the
  same material may appear on several rows and the reader sums VALOR per
  material.  Quantities follow the rule production uses when a batch is
  concluded, so the calculation predicts exactly what concluding the
  same items would take out of raw-material stock:

  - product line (ID_PRODUTO <> 0), Q = QTD:
      product recipe          Q x DURACAO
      colour recipe           Q x DURACAO   (when ID_COR <> 0)
      fabric colour recipe    Q x DURACAO   (when ID_ESTOFADO <> 0)
  - set line (ID_PRODUTO = 0, ID_CONJUNTO <> 0), for every component
    row of the set with N = units of that product in one set:
      component's recipe      N x Q x DURACAO
      colour recipe           N x Q x DURACAO   (when ID_COR <> 0)
      fabric colour recipe    N x Q x DURACAO   (when ID_ESTOFADO <> 0)
    i.e. the line's colour and fabric colour are used once per unit of
    every component, not once per set.
  - a line naming neither a product nor a set needs nothing.

  UNION ALL keeps identical rows (two equal lines must both count).
*/

CREATE VIEW VW_CALCULO_CUSTO (ID, DESCRICAO, VALOR, UN_MEDIDA) AS
SELECT
  CAST(M.ID_MATERIA AS VARCHAR(18)),
  CAST(M.DESCRICAO AS VARCHAR(100)),
  CAST(R.QUANTIDADE AS NUMERIC(18,3)),
  CAST(M.UN_MEDIDA AS VARCHAR(5))
FROM (
  /* product line: the product's own recipe */
  SELECT MP.ID_MATERIA, C.QTD * MP.DURACAO AS QUANTIDADE
    FROM CALCULO_CUSTO C
    JOIN MATERIA_PRODUTO MP ON MP.ID_PRODUTO = C.ID_PRODUTO
   WHERE COALESCE(C.ID_PRODUTO, 0) <> 0

  UNION ALL
  /* product line: its colour */
  SELECT MC.ID_MATERIA, C.QTD * MC.DURACAO
    FROM CALCULO_CUSTO C
    JOIN MATERIA_COR MC ON MC.ID_COR = C.ID_COR
   WHERE COALESCE(C.ID_PRODUTO, 0) <> 0
     AND COALESCE(C.ID_COR, 0) <> 0

  UNION ALL
  /* product line: its fabric colour */
  SELECT ME.ID_MATERIA, C.QTD * ME.DURACAO
    FROM CALCULO_CUSTO C
    JOIN MATERIA_ESTOFADO ME ON ME.ID_ESTOFADO = C.ID_ESTOFADO
   WHERE COALESCE(C.ID_PRODUTO, 0) <> 0
     AND COALESCE(C.ID_ESTOFADO, 0) <> 0

  UNION ALL
  /* set line: each component product's recipe */
  SELECT MP.ID_MATERIA, PC.DURACAO * C.QTD * MP.DURACAO
    FROM CALCULO_CUSTO C
    JOIN PRODUTO_CONJUNTO PC ON PC.ID_CONJUNTO = C.ID_CONJUNTO
    JOIN MATERIA_PRODUTO MP ON MP.ID_PRODUTO = PC.ID_PRODUTO
   WHERE COALESCE(C.ID_PRODUTO, 0) = 0
     AND COALESCE(C.ID_CONJUNTO, 0) <> 0

  UNION ALL
  /* set line: its colour, once per component */
  SELECT MC.ID_MATERIA, PC.DURACAO * C.QTD * MC.DURACAO
    FROM CALCULO_CUSTO C
    JOIN PRODUTO_CONJUNTO PC ON PC.ID_CONJUNTO = C.ID_CONJUNTO
    JOIN MATERIA_COR MC ON MC.ID_COR = C.ID_COR
   WHERE COALESCE(C.ID_PRODUTO, 0) = 0
     AND COALESCE(C.ID_CONJUNTO, 0) <> 0
     AND COALESCE(C.ID_COR, 0) <> 0

  UNION ALL
  /* set line: its fabric colour, once per component */
  SELECT ME.ID_MATERIA, PC.DURACAO * C.QTD * ME.DURACAO
    FROM CALCULO_CUSTO C
    JOIN PRODUTO_CONJUNTO PC ON PC.ID_CONJUNTO = C.ID_CONJUNTO
    JOIN MATERIA_ESTOFADO ME ON ME.ID_ESTOFADO = C.ID_ESTOFADO
   WHERE COALESCE(C.ID_PRODUTO, 0) = 0
     AND COALESCE(C.ID_CONJUNTO, 0) <> 0
     AND COALESCE(C.ID_ESTOFADO, 0) <> 0
) R
JOIN MATERIA M ON M.ID_MATERIA = R.ID_MATERIA;

COMMIT;
