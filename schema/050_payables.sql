/*
  Suppliers, payables and purchasing.

  Accounts payable with their instalments, the supplier register, the
  purchases of finished products and of raw materials with their lines,
  and the purchase requests with the small catalogue of requestable
  items.

  Predicted keys: the payables editor writes a new payable's instalments
  under MAX(ID_PAGAR) + 1 before the PAGAR row exists, and both purchase
  screens link their purchase to the payable under the same prediction.
  GEN_ID_PAGAR therefore must advance only when a PAGAR row is inserted
  without a key, one step per row; nothing else calls it with a step.
  The purchase screens and the request editor likewise write their lines
  under the current value + 1 of GEN_ID_ENTRADA_PRODUTO,
  GEN_ID_ENTRADA_MATERIA and GEN_ID_SOL_COMPRA.

  The BEFORE INSERT triggers fill a key only when the insert leaves it
  out.  No foreign keys: 0 and NULL stand for "none", suppliers are
  soft-deleted through ANULACAO.ID_FORNECEDOR and purchases through
  ANULACAO.ID_ENTRADA (one column for both purchase kinds).
*/

/* ------------------------------------------------------------------ */
/* Accounts payable                                                   */
/* ------------------------------------------------------------------ */

CREATE GENERATOR GEN_ID_PAGAR;

/*
  SITUACAO: 'O' nothing open, 'V' open and none overdue, 'A' an open
  instalment is overdue; recomputed by every confirmation of the payable.
  The insert names only DESCRICAO, VALOR and ID_FORNECEDOR, so EXCLUIDO
  must start as 'N' (the lists show only 'N' rows).
  ID_ENTRADA_MATERIA is read by the lists and the alerts but no screen
  fills it: a raw-material purchase points at its payable through
  ENTRADA_MATERIA.ID_PAGAR.
*/
CREATE TABLE PAGAR (
  ID_PAGAR            INTEGER NOT NULL,
  DESCRICAO           VARCHAR(90),
  VALOR               NUMERIC(15,2),      -- total of the payable
  ID_FORNECEDOR       VARCHAR(18),
  SITUACAO            CHAR(1),
  EXCLUIDO            CHAR(1) DEFAULT 'N',-- 'S' deleted by the payables list
  ID_ENTRADA_MATERIA  INTEGER,
  CONSTRAINT PK_PAGAR PRIMARY KEY (ID_PAGAR)
);

CREATE INDEX IX_PAGAR_ID_FORNECEDOR ON PAGAR (ID_FORNECEDOR);
CREATE INDEX IX_PAGAR_ID_ENTRADA_MATERIA ON PAGAR (ID_ENTRADA_MATERIA);

CREATE GENERATOR GEN_ID_PAGAR_DETALHE;

/*
  Instalments.  DATA_PAG and COD_GERAL_CHEQUE stay NULL while unpaid /
  without an issued cheque; FORMA_PAG and USUARIO are empty until the
  payment is registered.

  FORA_DA_CONTA: 'S' on a paid instalment taken out of its payable (removed
  from it, or the payable deleted) in a register after the one it was paid
  in.  Its money came back as an entry of that later register, while its
  payment stays the exit of the register it left: the register statements
  read it, the payable and its lists and reports no longer do.  NULL
  otherwise.
*/
CREATE TABLE PAGAR_DETALHE (
  ID_PAGAR_DETALHE  INTEGER NOT NULL,
  ID_PAGAR          INTEGER NOT NULL,
  VALOR             NUMERIC(15,2),
  DATA_VENC         DATE,
  DATA_PAG          DATE,
  FORMA_PAG         VARCHAR(30),          -- "Dinheiro" once paid
  USUARIO           VARCHAR(10),          -- login that registered the payment
  COD_GERAL_CHEQUE  INTEGER,              -- issued cheque paying the instalment
  ID_CAIXA          INTEGER,              -- register the payment left, set with DATA_PAG
  FORA_DA_CONTA     CHAR(1),              -- 'S': taken out of its payable (see below)
  CONSTRAINT PK_PAGAR_DETALHE PRIMARY KEY (ID_PAGAR_DETALHE)
);

CREATE INDEX IX_PAGAR_DETALHE_ID_PAGAR ON PAGAR_DETALHE (ID_PAGAR);
CREATE INDEX IX_PAGAR_DETALHE_CHEQUE ON PAGAR_DETALHE (COD_GERAL_CHEQUE);
CREATE INDEX IX_PAGAR_DETALHE_DATA_VENC ON PAGAR_DETALHE (DATA_VENC);
CREATE INDEX IX_PAGAR_DETALHE_DATA_PAG ON PAGAR_DETALHE (DATA_PAG);

/* ------------------------------------------------------------------ */
/* Suppliers (also the royalty holders)                               */
/* ------------------------------------------------------------------ */

/*
  Keyed by the document number as typed, punctuation included: a CPF
  "000.000.000-00" (14) or a CNPJ "00.000.000/0000-00" (18).  The row
  '000.000.000-00' is the system's default supplier.
  COMPLEMENTO holds the district ("Bairro"); the supplier form accepts
  10 characters, but the migration brings districts of up to 20, so the
  column takes 20.
*/
CREATE TABLE FORNECEDOR (
  ID_FORNECEDOR  VARCHAR(18) NOT NULL,
  TIPO_PESSOA    CHAR(1),                 -- 'F' person, 'J' company
  NOME           VARCHAR(90),             -- name / company name
  NOME_FANTASIA  VARCHAR(50),             -- trade name
  RG_INSC_EST    VARCHAR(20),             -- identity card / state registration
  CONTATO        VARCHAR(20),
  FONE_1         VARCHAR(14),
  FONE_2         VARCHAR(14),
  FAX            VARCHAR(14),
  RAMAL          VARCHAR(5),
  ENDERECO       VARCHAR(100),
  COMPLEMENTO    VARCHAR(20),
  CIDADE         VARCHAR(30),
  ESTADO         VARCHAR(2),
  CEP            VARCHAR(9),
  OBSERVACAO     VARCHAR(250),
  PAGAR_ROY      CHAR(1),                 -- 'S' royalty holder
  BANCO          VARCHAR(50),
  AGENCIA        VARCHAR(20),
  CONTA          VARCHAR(20),
  CONSTRAINT PK_FORNECEDOR PRIMARY KEY (ID_FORNECEDOR)
);

CREATE INDEX IX_FORNECEDOR_NOME ON FORNECEDOR (NOME);

/* ------------------------------------------------------------------ */
/* Purchases of finished products                                     */
/* ------------------------------------------------------------------ */

CREATE GENERATOR GEN_ID_ENTRADA_PRODUTO;

/*
  Purchase header.  No supplier and no total of its own: the supplier is
  the linked payable's, the total is the lines plus freight and charges.
  ID_PAGAR is written from the prediction MAX(ID_PAGAR) + 1.
*/
CREATE TABLE ENTRADA_PRODUTO (
  ID_ENTRADA_PRODUTO  INTEGER NOT NULL,
  DATA                DATE,
  ID_PAGAR            INTEGER,
  FRETE               NUMERIC(15,2),      -- freight
  ENCARGOS            NUMERIC(15,2),      -- other charges
  NOTA_FISCAL         INTEGER DEFAULT 0,  -- invoice number, 0 when not given
  CONSTRAINT PK_ENTRADA_PRODUTO PRIMARY KEY (ID_ENTRADA_PRODUTO)
);

CREATE INDEX IX_ENTRADA_PRODUTO_ID_PAGAR ON ENTRADA_PRODUTO (ID_PAGAR);
CREATE INDEX IX_ENTRADA_PRODUTO_DATA ON ENTRADA_PRODUTO (DATA);

CREATE GENERATOR GEN_COD_GERAL_I_E_P;

/* Lines; VALOR is the value of the whole line, not a unit price. */
CREATE TABLE ITENS_ENTRADA_PRODUTO (
  COD_GERAL_I_E_P     INTEGER NOT NULL,
  ID_ENTRADA_PRODUTO  INTEGER,
  ID_PRODUTO          INTEGER,
  QTD                 NUMERIC(15,3),
  VALOR               NUMERIC(15,2),
  CONSTRAINT PK_ITENS_ENTRADA_PRODUTO PRIMARY KEY (COD_GERAL_I_E_P)
);

CREATE INDEX IX_ITENS_ENT_PROD_ENTRADA ON ITENS_ENTRADA_PRODUTO (ID_ENTRADA_PRODUTO);
CREATE INDEX IX_ITENS_ENT_PROD_PRODUTO ON ITENS_ENTRADA_PRODUTO (ID_PRODUTO);

/* ------------------------------------------------------------------ */
/* Purchases of raw materials                                         */
/* ------------------------------------------------------------------ */

CREATE GENERATOR GEN_ID_ENTRADA_MATERIA;

CREATE TABLE ENTRADA_MATERIA (
  ID_ENTRADA_MATERIA  INTEGER NOT NULL,
  DATA                DATE,
  ID_PAGAR            INTEGER,
  FRETE               NUMERIC(15,2),
  ENCARGOS            NUMERIC(15,2),
  NOTA_FISCAL         INTEGER DEFAULT 0,
  CONSTRAINT PK_ENTRADA_MATERIA PRIMARY KEY (ID_ENTRADA_MATERIA)
);

CREATE INDEX IX_ENTRADA_MATERIA_ID_PAGAR ON ENTRADA_MATERIA (ID_PAGAR);
CREATE INDEX IX_ENTRADA_MATERIA_DATA ON ENTRADA_MATERIA (DATA);

CREATE GENERATOR GEN_COD_GERAL_I_E_M;

/* QTD is in the material's unit of measure. */
CREATE TABLE ITENS_ENTRADA_MATERIA (
  COD_GERAL_I_E_M     INTEGER NOT NULL,
  ID_ENTRADA_MATERIA  INTEGER,
  ID_MATERIA          INTEGER,
  QTD                 NUMERIC(15,3),
  VALOR               NUMERIC(15,2),
  CONSTRAINT PK_ITENS_ENTRADA_MATERIA PRIMARY KEY (COD_GERAL_I_E_M)
);

CREATE INDEX IX_ITENS_ENT_MAT_ENTRADA ON ITENS_ENTRADA_MATERIA (ID_ENTRADA_MATERIA);
CREATE INDEX IX_ITENS_ENT_MAT_MATERIA ON ITENS_ENTRADA_MATERIA (ID_MATERIA);

/* ------------------------------------------------------------------ */
/* Purchase requests                                                  */
/* ------------------------------------------------------------------ */

CREATE GENERATOR GEN_ID_SOL_COMPRA;

/* Deleted outright, lines first; no recycle bin. */
CREATE TABLE SOL_COMPRA (
  ID_SOL_COMPRA  INTEGER NOT NULL,
  DATA_SOL       DATE,
  ID_FORNECEDOR  VARCHAR(18),
  OBS            VARCHAR(250),
  CONSTRAINT PK_SOL_COMPRA PRIMARY KEY (ID_SOL_COMPRA)
);

CREATE INDEX IX_SOL_COMPRA_ID_FORNECEDOR ON SOL_COMPRA (ID_FORNECEDOR);

CREATE GENERATOR GEN_COD_GERAL_I_S_C;

CREATE TABLE ITENS_SOL_COMPRA (
  COD_GERAL_I_S_C  INTEGER NOT NULL,
  ID_SOL_COMPRA    INTEGER,
  ID_ITEM          INTEGER,               -- ITENS_FORNECEDORES
  QTD              INTEGER,
  CONSTRAINT PK_ITENS_SOL_COMPRA PRIMARY KEY (COD_GERAL_I_S_C)
);

CREATE INDEX IX_ITENS_SOL_COMPRA_SOL ON ITENS_SOL_COMPRA (ID_SOL_COMPRA);
CREATE INDEX IX_ITENS_SOL_COMPRA_ITEM ON ITENS_SOL_COMPRA (ID_ITEM);

CREATE GENERATOR GEN_ID_ITEM;

/*
  Catalogue of requestable items: free texts, upper case, found by exact
  equality of DESCRICAO; rows are never changed or deleted.
*/
CREATE TABLE ITENS_FORNECEDORES (
  ID_ITEM    INTEGER NOT NULL,
  DESCRICAO  VARCHAR(250),
  CONSTRAINT PK_ITENS_FORNECEDORES PRIMARY KEY (ID_ITEM)
);

/* ------------------------------------------------------------------ */
/* Keys assigned on insert                                            */
/* ------------------------------------------------------------------ */

SET TERM ^ ;

CREATE TRIGGER PAGAR_BI FOR PAGAR
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID_PAGAR IS NULL) THEN NEW.ID_PAGAR = GEN_ID(GEN_ID_PAGAR, 1);
END^

CREATE TRIGGER PAGAR_DETALHE_BI FOR PAGAR_DETALHE
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID_PAGAR_DETALHE IS NULL) THEN
    NEW.ID_PAGAR_DETALHE = GEN_ID(GEN_ID_PAGAR_DETALHE, 1);
END^

CREATE TRIGGER ENTRADA_PRODUTO_BI FOR ENTRADA_PRODUTO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID_ENTRADA_PRODUTO IS NULL) THEN
    NEW.ID_ENTRADA_PRODUTO = GEN_ID(GEN_ID_ENTRADA_PRODUTO, 1);
END^

CREATE TRIGGER ITENS_ENTRADA_PRODUTO_BI FOR ITENS_ENTRADA_PRODUTO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.COD_GERAL_I_E_P IS NULL) THEN
    NEW.COD_GERAL_I_E_P = GEN_ID(GEN_COD_GERAL_I_E_P, 1);
END^

CREATE TRIGGER ENTRADA_MATERIA_BI FOR ENTRADA_MATERIA
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID_ENTRADA_MATERIA IS NULL) THEN
    NEW.ID_ENTRADA_MATERIA = GEN_ID(GEN_ID_ENTRADA_MATERIA, 1);
END^

CREATE TRIGGER ITENS_ENTRADA_MATERIA_BI FOR ITENS_ENTRADA_MATERIA
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.COD_GERAL_I_E_M IS NULL) THEN
    NEW.COD_GERAL_I_E_M = GEN_ID(GEN_COD_GERAL_I_E_M, 1);
END^

CREATE TRIGGER SOL_COMPRA_BI FOR SOL_COMPRA
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID_SOL_COMPRA IS NULL) THEN
    NEW.ID_SOL_COMPRA = GEN_ID(GEN_ID_SOL_COMPRA, 1);
END^

CREATE TRIGGER ITENS_SOL_COMPRA_BI FOR ITENS_SOL_COMPRA
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.COD_GERAL_I_S_C IS NULL) THEN
    NEW.COD_GERAL_I_S_C = GEN_ID(GEN_COD_GERAL_I_S_C, 1);
END^

CREATE TRIGGER ITENS_FORNECEDORES_BI FOR ITENS_FORNECEDORES
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID_ITEM IS NULL) THEN NEW.ID_ITEM = GEN_ID(GEN_ID_ITEM, 1);
END^

SET TERM ; ^

COMMIT;
