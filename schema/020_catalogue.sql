/*
  Catalogue, stock and stores.

  Products, product sets, colours (finish colours) and fabric colours,
  raw materials and their recipes, finished stock, the order-item table,
  the production-cost list, the register of stores and the copies of a
  partner store's products and stock received by the stock exchange.

  Keys that editors hand out before the record's own row exists
  (products, sets, colours, fabric colours) are reserved by the program
  with GEN_ID(<generator>, 1) and then inserted explicitly; the BEFORE
  INSERT triggers only fill a key that the insert leaves out.

  There are no foreign keys: 0 stands for "none" in several link
  columns, deletions are soft and whole tables are replaced by imports.
*/

/* ------------------------------------------------------------------ */
/* Products                                                            */
/* ------------------------------------------------------------------ */

CREATE GENERATOR GEN_ID_PRODUTO;

CREATE TABLE PRODUTO (
  ID_PRODUTO      INTEGER NOT NULL,
  DESCRICAO       VARCHAR(90),
  VALOR_VENDA     NUMERIC(15,2),          -- price 1, wholesale
  VALOR_VAREJO    NUMERIC(15,2),          -- price 2, retail
  CUSTO           NUMERIC(15,2),          -- unit cost
  PAGAR_ROY       VARCHAR(1),             -- 'S' royalties are due on sales
  AVISAR          INTEGER,                -- minimum stock
  REFERENCIA      VARCHAR(4),             -- four digits, zero-padded
  SIT_TRIBUT      VARCHAR(2) DEFAULT 'II',-- fiscal printer tax code
  DATA_CADASTRO   DATE,
  UN_MEDIDA       VARCHAR(10) DEFAULT 'UN',
  UNIDADES_CAIXA  INTEGER,                -- pieces per box, 0 = not boxed
  MACARRAO        VARCHAR(1),             -- 'S' chair woven with cord
  EXCLUIDO        VARCHAR(1) DEFAULT 'N', -- 'S' deleted by the product list
  CARREGO         INTEGER,                -- legacy stock figure (migration, support tools)
  CONSTRAINT PK_PRODUTO PRIMARY KEY (ID_PRODUTO)
);

/*
  Finished stock: one row per product or set, colour and fabric colour.
  The parent that a row does not use reads 0 (product rows have
  ID_CONJUNTO = 0, set rows ID_PRODUTO = 0).  Several writers insert a
  row with one counter only and everybody changes the counters by
  relative updates, so both counters start at 0 rather than NULL.
*/
CREATE TABLE ESTOQUE (
  ID_PRODUTO   INTEGER DEFAULT 0,
  ID_CONJUNTO  INTEGER DEFAULT 0,
  ID_COR       INTEGER,
  ID_ESTOFADO  INTEGER,
  ESTOQUE      INTEGER DEFAULT 0,         -- non-fiscal counter
  SALDO        INTEGER DEFAULT 0          -- fiscal counter
);

CREATE INDEX IX_ESTOQUE_ID_PRODUTO ON ESTOQUE (ID_PRODUTO);
CREATE INDEX IX_ESTOQUE_ID_CONJUNTO ON ESTOQUE (ID_CONJUNTO);

/*
  Colours and fabric colours in which a product or a set is made.
  A row names exactly one parent; the other reads 0, which is how the
  colour editors tell a product link from a set link.
*/
CREATE TABLE COR_PRODUTO (
  ID_COR       INTEGER,
  ID_PRODUTO   INTEGER DEFAULT 0,
  ID_CONJUNTO  INTEGER DEFAULT 0
);

CREATE INDEX IX_COR_PRODUTO_ID_COR ON COR_PRODUTO (ID_COR);
CREATE INDEX IX_COR_PRODUTO_ID_PRODUTO ON COR_PRODUTO (ID_PRODUTO);
CREATE INDEX IX_COR_PRODUTO_ID_CONJUNTO ON COR_PRODUTO (ID_CONJUNTO);

CREATE TABLE COR_ESTOFADO (
  ID_ESTOFADO  INTEGER,
  ID_PRODUTO   INTEGER DEFAULT 0,
  ID_CONJUNTO  INTEGER DEFAULT 0
);

CREATE INDEX IX_COR_ESTOFADO_ID_ESTOFADO ON COR_ESTOFADO (ID_ESTOFADO);
CREATE INDEX IX_COR_ESTOFADO_ID_PRODUTO ON COR_ESTOFADO (ID_PRODUTO);
CREATE INDEX IX_COR_ESTOFADO_ID_CONJUNTO ON COR_ESTOFADO (ID_CONJUNTO);

/*
  Edit-session undo journal: the detail rows written while an existing
  record is being edited, so that Cancel can take them out again.
  TIPO tells what ID holds (it depends on the editor); VALOR is a money
  amount kept by the payables editor.
*/
CREATE TABLE AUX_ALTERACAO (
  ID     INTEGER,
  TIPO   VARCHAR(1),
  VALOR  NUMERIC(15,2)
);

/* ------------------------------------------------------------------ */
/* Product sets                                                        */
/* ------------------------------------------------------------------ */

CREATE GENERATOR GEN_ID_CONJUNTO;

CREATE TABLE CONJUNTO (
  ID_CONJUNTO   INTEGER NOT NULL,
  DESCRICAO     VARCHAR(90),
  VALOR_VENDA   NUMERIC(15,2),            -- wholesale price
  VALOR_VAREJO  NUMERIC(15,2),            -- retail price
  AVISAR        INTEGER,                  -- minimum stock
  REFERENCIA    VARCHAR(4),
  SIT_TRIBUT    VARCHAR(2) DEFAULT 'II',
  CARREGO       INTEGER,
  CONSTRAINT PK_CONJUNTO PRIMARY KEY (ID_CONJUNTO)
);

/* Composition of a set: DURACAO = units of the product in one set. */
CREATE TABLE PRODUTO_CONJUNTO (
  ID_CONJUNTO  INTEGER,
  ID_PRODUTO   INTEGER,
  DURACAO      INTEGER
);

CREATE INDEX IX_PRODUTO_CONJUNTO_ID_CONJUNTO ON PRODUTO_CONJUNTO (ID_CONJUNTO);
CREATE INDEX IX_PRODUTO_CONJUNTO_ID_PRODUTO ON PRODUTO_CONJUNTO (ID_PRODUTO);

/* ------------------------------------------------------------------ */
/* Raw materials, colours, fabric colours and recipes                 */
/* ------------------------------------------------------------------ */

CREATE GENERATOR GEN_ID_MATERIA;

/* Stock and warning level keep three decimals, as the screens show them. */
CREATE TABLE MATERIA (
  ID_MATERIA   INTEGER NOT NULL,
  DESCRICAO    VARCHAR(90),
  QTD_ESTOQUE  NUMERIC(15,3),             -- may go negative through production
  UN_MEDIDA    VARCHAR(5),
  AVISAR       NUMERIC(15,3),             -- end-of-stock warning level
  CONSTRAINT PK_MATERIA PRIMARY KEY (ID_MATERIA)
);

CREATE GENERATOR GEN_ID_COR;

/* Key 1, named 'XXXXX', means "no colour" and ships with the database. */
CREATE TABLE COR (
  ID_COR  INTEGER NOT NULL,
  COR     VARCHAR(20),
  SIGLA   VARCHAR(5),                     -- abbreviation printed on item lists
  CONSTRAINT PK_COR PRIMARY KEY (ID_COR)
);

CREATE GENERATOR GEN_ID_ESTOFADO;

/* Key 1, named 'XXXXX', means "no fabric colour". */
CREATE TABLE ESTOFADO (
  ID_ESTOFADO  INTEGER NOT NULL,
  COR          VARCHAR(20),
  SIGLA        VARCHAR(5),
  CONSTRAINT PK_ESTOFADO PRIMARY KEY (ID_ESTOFADO)
);

/*
  Recipes: DURACAO = quantity of the material, in its unit of measure,
  used to make one unit of the product, or one unit in that colour or
  fabric colour.  The pickers offer only materials not yet in a recipe,
  so an owner holds each material at most once.
*/
CREATE TABLE MATERIA_PRODUTO (
  ID_PRODUTO  INTEGER,
  ID_MATERIA  INTEGER,
  DURACAO     NUMERIC(15,3),
  CONSTRAINT UQ_MATERIA_PRODUTO UNIQUE (ID_PRODUTO, ID_MATERIA)
);

CREATE INDEX IX_MATERIA_PRODUTO_ID_MATERIA ON MATERIA_PRODUTO (ID_MATERIA);

CREATE TABLE MATERIA_COR (
  ID_COR      INTEGER,
  ID_MATERIA  INTEGER,
  DURACAO     NUMERIC(15,3),
  CONSTRAINT UQ_MATERIA_COR UNIQUE (ID_COR, ID_MATERIA)
);

CREATE INDEX IX_MATERIA_COR_ID_MATERIA ON MATERIA_COR (ID_MATERIA);

CREATE TABLE MATERIA_ESTOFADO (
  ID_ESTOFADO  INTEGER,
  ID_MATERIA   INTEGER,
  DURACAO      NUMERIC(15,3),
  CONSTRAINT UQ_MATERIA_ESTOFADO UNIQUE (ID_ESTOFADO, ID_MATERIA)
);

CREATE INDEX IX_MATERIA_ESTOFADO_ID_MATERIA ON MATERIA_ESTOFADO (ID_MATERIA);

/* ------------------------------------------------------------------ */
/* Order items and the production-cost list                           */
/* ------------------------------------------------------------------ */

CREATE GENERATOR GEN_COD_GERAL_P_C_P;

/*
  Items of a sales order.  ID_PEDIDO 0 holds the cost editor's scratch
  lines.  A line names a product or a set; the unused parent, and a
  colour or fabric colour not chosen, stay NULL.
*/
CREATE TABLE PRODUTO_CONJUNTO_PEDIDO (
  COD_GERAL_P_C_P  INTEGER NOT NULL,
  ID_PEDIDO        INTEGER,
  ID_CONJUNTO      INTEGER,
  ID_PRODUTO       INTEGER,
  QTD              INTEGER,
  VALOR            NUMERIC(15,2),         -- unit value
  ID_COR           INTEGER,
  ID_ESTOFADO      INTEGER,
  CONSTRAINT PK_PRODUTO_CONJUNTO_PEDIDO PRIMARY KEY (COD_GERAL_P_C_P)
);

CREATE INDEX IX_PCP_ID_PEDIDO ON PRODUTO_CONJUNTO_PEDIDO (ID_PEDIDO);

/*
  The last confirmed production-cost list (replaced as a whole on each
  confirmation).  0 means none in every key column.
*/
CREATE TABLE CALCULO_CUSTO (
  ID_PRODUTO   INTEGER,
  ID_CONJUNTO  INTEGER,
  ID_COR       INTEGER,
  ID_ESTOFADO  INTEGER,
  QTD          INTEGER
);

/* ------------------------------------------------------------------ */
/* Stores and the stock exchange                                      */
/* ------------------------------------------------------------------ */

CREATE GENERATOR GEN_ID_EMPRESA;

/* ID_EMPRESA is also the store number written into the exchange file. */
CREATE TABLE EMPRESA (
  ID_EMPRESA     INTEGER NOT NULL,
  NOME           VARCHAR(50),
  IDENTIFICACAO  VARCHAR(50),             -- the store's folder on the FTP server
  PROPRIA        CHAR(1),                 -- 'S' this installation's own store
  MATRIZ         CHAR(1),                 -- 'S' head office
  DATA_ULT_ATU   DATE,                    -- sender's date of the last file received
  HORA_ULT_ATU   TIME,                    -- sender's time of that file
  CONSTRAINT PK_EMPRESA PRIMARY KEY (ID_EMPRESA)
);

/* Copy of a partner store's products, replaced per store on each receive. */
CREATE TABLE INTEGRACAO_PRODUTO (
  ID_EMPRESA     INTEGER,
  ID_PRODUTO     INTEGER,
  DESCRICAO      VARCHAR(90),
  VALOR_VENDA    NUMERIC(15,2),
  VALOR_VAREJO   NUMERIC(15,2),
  CUSTO          NUMERIC(15,2),
  EXCLUIDO       VARCHAR(1),
  REFERENCIA     VARCHAR(4),
  DATA_CADASTRO  DATE
);

CREATE INDEX IX_INTEGR_PRODUTO_ID_EMPRESA ON INTEGRACAO_PRODUTO (ID_EMPRESA, ID_PRODUTO);

/* Copy of a partner store's finished stock. */
CREATE TABLE INTEGRACAO_ESTOQUE (
  ID_EMPRESA   INTEGER,
  ID_PRODUTO   INTEGER,
  ID_COR       INTEGER,
  ID_ESTOFADO  INTEGER,
  ESTOQUE      INTEGER,
  SALDO        INTEGER
);

CREATE INDEX IX_INTEGR_ESTOQUE_ID_EMPRESA ON INTEGRACAO_ESTOQUE (ID_EMPRESA, ID_PRODUTO);

/* ------------------------------------------------------------------ */
/* Key triggers                                                        */
/* ------------------------------------------------------------------ */

SET TERM ^ ;

CREATE TRIGGER PRODUTO_BI FOR PRODUTO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID_PRODUTO IS NULL) THEN NEW.ID_PRODUTO = GEN_ID(GEN_ID_PRODUTO, 1);
END^

CREATE TRIGGER CONJUNTO_BI FOR CONJUNTO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID_CONJUNTO IS NULL) THEN NEW.ID_CONJUNTO = GEN_ID(GEN_ID_CONJUNTO, 1);
END^

CREATE TRIGGER MATERIA_BI FOR MATERIA
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID_MATERIA IS NULL) THEN NEW.ID_MATERIA = GEN_ID(GEN_ID_MATERIA, 1);
END^

CREATE TRIGGER COR_BI FOR COR
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID_COR IS NULL) THEN NEW.ID_COR = GEN_ID(GEN_ID_COR, 1);
END^

CREATE TRIGGER ESTOFADO_BI FOR ESTOFADO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID_ESTOFADO IS NULL) THEN NEW.ID_ESTOFADO = GEN_ID(GEN_ID_ESTOFADO, 1);
END^

CREATE TRIGGER PRODUTO_CONJUNTO_PEDIDO_BI FOR PRODUTO_CONJUNTO_PEDIDO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.COD_GERAL_P_C_P IS NULL) THEN NEW.COD_GERAL_P_C_P = GEN_ID(GEN_COD_GERAL_P_C_P, 1);
END^

CREATE TRIGGER EMPRESA_BI FOR EMPRESA
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID_EMPRESA IS NULL) THEN NEW.ID_EMPRESA = GEN_ID(GEN_ID_EMPRESA, 1);
END^

SET TERM ; ^

COMMIT;
