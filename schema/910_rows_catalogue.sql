/*
  Default catalogue rows of a new database.

  Colour 1 and fabric colour 1, both named 'XXXXX', stand for "no
  colour"; no screen creates them and the lists refuse to alter or
  delete them.  Product 1 is the system's default product; like every
  product it is linked to colour 1 and fabric colour 1 and has its stock
  row under them.
*/

INSERT INTO COR (ID_COR, COR, SIGLA) VALUES (1, 'XXXXX', 'XXXXX');

INSERT INTO ESTOFADO (ID_ESTOFADO, COR, SIGLA) VALUES (1, 'XXXXX', 'XXXXX');

INSERT INTO PRODUTO (ID_PRODUTO, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, CUSTO,
                     PAGAR_ROY, AVISAR, REFERENCIA, SIT_TRIBUT, DATA_CADASTRO,
                     UN_MEDIDA, UNIDADES_CAIXA, MACARRAO, EXCLUIDO, CARREGO)
  VALUES (1, _UTF8 'PRODUTO PADRÃO', 0, 0, 0,
          'N', 0, '0000', 'II', CURRENT_DATE,
          'UN', 0, 'N', 'N', 0);

INSERT INTO COR_PRODUTO (ID_COR, ID_PRODUTO, ID_CONJUNTO) VALUES (1, 1, 0);

INSERT INTO COR_ESTOFADO (ID_ESTOFADO, ID_PRODUTO, ID_CONJUNTO) VALUES (1, 1, 0);

INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO)
  VALUES (1, 0, 1, 1, 0, 0);

/* Generators stand at the highest key inserted: the next key is 2. */
SET GENERATOR GEN_ID_COR TO 1;
SET GENERATOR GEN_ID_ESTOFADO TO 1;
SET GENERATOR GEN_ID_PRODUTO TO 1;

COMMIT;
