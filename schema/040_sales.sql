/*
 * Sales orders, commission and royalty entries, pre-sales, cash registers,
 * withdrawal/addition categories, customer pendencies and the two
 * read-only lists VENDA and NOVOPEDIDO.
 *
 * Keys the database assigns come from a generator named GEN_<key> through a
 * BEFORE INSERT trigger that fills the key only when the insert leaves it
 * empty. PEDIDO.ID_PEDIDO has its generator too: the program reserves order
 * numbers from it.
 */

/* ---------------------------------------------------------------------------
 * PEDIDO: one row per sale or pre-sale order. Column order follows the
 * database-union export. A new order first exists as a row holding only its
 * number; every other column stays NULL until the sale is confirmed (real
 * orders have DATA_PEDIDO set). ENTREGUE left NULL means not delivered.
 * FORMA_PAG: price table, 'V' "Venda 2", 'A' "Venda 1".
 * ID_FUNCIONARIO, ID_FORNECEDOR, COD_CLIENTE: NULL when none was chosen.
 * USUARIO: login carried by orders brought in from another database.
 * ------------------------------------------------------------------------- */
CREATE TABLE PEDIDO (
    ID_PEDIDO       INTEGER NOT NULL,
    DATA_PEDIDO     DATE,
    DATA_ENTREGA    DATE,
    FORMA_PAG       CHAR(1),
    ID_FUNCIONARIO  VARCHAR(14),
    OBS             VARCHAR(200),
    ENTREGUE        CHAR(1),
    ID_FORNECEDOR   VARCHAR(18),
    COMISSAO        NUMERIC(9,2),
    USUARIO         VARCHAR(10),
    TALAO           INTEGER,
    CREDIARIO       CHAR(1),
    COD_CLIENTE     VARCHAR(4),
    CONSTRAINT PK_PEDIDO PRIMARY KEY (ID_PEDIDO)
);

CREATE GENERATOR GEN_ID_PEDIDO;

CREATE INDEX IX_PEDIDO_DATA_PEDIDO ON PEDIDO (DATA_PEDIDO);
CREATE INDEX IX_PEDIDO_COD_CLIENTE ON PEDIDO (COD_CLIENTE);
CREATE INDEX IX_PEDIDO_ID_FUNCIONARIO ON PEDIDO (ID_FUNCIONARIO);

/* ---------------------------------------------------------------------------
 * FUNCIONARIO_PAGAMENTO: credits ('+') and discounts ('-') of an employee.
 * VALOR is always positive; DATA_PAG NULL while unpaid.
 * ID_PEDIDO: the sale of a commission entry, 0 for every other entry (lists
 * leave out entries of annulled sales with NOT IN, so it must never be NULL).
 * NOME_FUNCIONARIO: the employee's name, kept by the triggers of
 * schema/075_pagamentos_nome.sql (the payment list's order).
 * ------------------------------------------------------------------------- */
CREATE TABLE FUNCIONARIO_PAGAMENTO (
    COD_GERAL_F_P             INTEGER NOT NULL,
    ID_FUNCIONARIO_PAGAMENTO  VARCHAR(14) NOT NULL,
    DATA_VENC                 DATE,
    TIPO                      CHAR(1),
    DESCRICAO                 VARCHAR(90),
    VALOR                     NUMERIC(15,2),
    DATA_PAG                  DATE,
    ID_PEDIDO                 INTEGER DEFAULT 0,
    NOME_FUNCIONARIO          VARCHAR(90),
    CONSTRAINT PK_FUNCIONARIO_PAGAMENTO PRIMARY KEY (COD_GERAL_F_P)
);

CREATE GENERATOR GEN_COD_GERAL_F_P;

CREATE INDEX IX_FUNCIONARIO_PAGAMENTO_ID_FU ON FUNCIONARIO_PAGAMENTO (ID_FUNCIONARIO_PAGAMENTO);
CREATE INDEX IX_FUNCIONARIO_PAGAMENTO_ID_PE ON FUNCIONARIO_PAGAMENTO (ID_PEDIDO);

/* ---------------------------------------------------------------------------
 * ROYAULTS_PAGAMENTO: royalty entries owed to royalty holders (suppliers).
 * ID_PEDIDO: the sale of an automatic entry, 0 for entries keyed by hand.
 * ------------------------------------------------------------------------- */
CREATE TABLE ROYAULTS_PAGAMENTO (
    COD_GERAL_ROY_P  INTEGER NOT NULL,
    ID_FORNECEDOR    VARCHAR(18) NOT NULL,
    DATA_VENC        DATE,
    TIPO             CHAR(1),
    DESCRICAO        VARCHAR(90),
    VALOR            NUMERIC(15,2),
    DATA_PAG         DATE,
    ID_PEDIDO        INTEGER DEFAULT 0,
    CONSTRAINT PK_ROYAULTS_PAGAMENTO PRIMARY KEY (COD_GERAL_ROY_P)
);

CREATE GENERATOR GEN_COD_GERAL_ROY_P;

CREATE INDEX IX_ROYAULTS_PAGAMENTO_ID_FORNE ON ROYAULTS_PAGAMENTO (ID_FORNECEDOR);
CREATE INDEX IX_ROYAULTS_PAGAMENTO_ID_PEDID ON ROYAULTS_PAGAMENTO (ID_PEDIDO);

/* ---------------------------------------------------------------------------
 * PREVENDA: pre-sales finished at a sales terminal; the key is the number
 * given to the customer. ID_VENDA: the order holding the items.
 * TIPO 'A' to be paid at the cash desk, 'C' store credit.
 * ------------------------------------------------------------------------- */
CREATE TABLE PREVENDA (
    ID_PREVENDA  INTEGER NOT NULL,
    ID_VENDA     INTEGER,
    TIPO         CHAR(1),
    DESCONTO     NUMERIC(15,2),
    VALOR        NUMERIC(15,2),
    OBS          VARCHAR(200),
    CONSTRAINT PK_PREVENDA PRIMARY KEY (ID_PREVENDA)
);

CREATE GENERATOR GEN_ID_PREVENDA;

CREATE INDEX IX_PREVENDA_ID_VENDA ON PREVENDA (ID_VENDA);

/* ---------------------------------------------------------------------------
 * CAIXA: one row per cash-register opening (a day or a shift of a day).
 * The open register is the row whose DATA_FECHA is NULL; money statements
 * address it by that condition, so DATA_FECHA has no default.
 * The five running balances start at 0 so that relative updates never
 * meet a NULL.
 * ------------------------------------------------------------------------- */
CREATE TABLE CAIXA (
    ID_CAIXA      INTEGER NOT NULL,
    DATA_ABERT    DATE,
    HORA_ABERT    TIME,
    TURNO         INTEGER,
    USUARIO       VARCHAR(10),
    VALOR_ABERT   NUMERIC(15,2),
    ATUAL         NUMERIC(15,2) DEFAULT 0,
    ATUAL_CARTAO  NUMERIC(15,2) DEFAULT 0,
    ATUAL_MASTER  NUMERIC(15,2) DEFAULT 0,
    ATUAL_HIPER   NUMERIC(15,2) DEFAULT 0,
    ATUAL_CHEQUE  NUMERIC(15,2) DEFAULT 0,
    DATA_FECHA    DATE,
    HORA_FECHA    TIME,
    VALOR_FECHA   NUMERIC(15,2),
    CONSTRAINT PK_CAIXA PRIMARY KEY (ID_CAIXA)
);

CREATE GENERATOR GEN_ID_CAIXA;

CREATE INDEX IX_CAIXA_DATA_FECHA ON CAIXA (DATA_FECHA);
CREATE INDEX IX_CAIXA_DATA_ABERT ON CAIXA (DATA_ABERT);

/* ---------------------------------------------------------------------------
 * VENDA: read only (deleting a register is refused while a row is dated on
 * its opening day); nothing writes it.
 * ------------------------------------------------------------------------- */
CREATE TABLE VENDA (
    ID_VENDA    INTEGER NOT NULL,
    DATA_VENDA  DATE,
    CONSTRAINT PK_VENDA PRIMARY KEY (ID_VENDA)
);

CREATE GENERATOR GEN_ID_VENDA;

CREATE INDEX IX_VENDA_DATA_VENDA ON VENDA (DATA_VENDA);

/* ---------------------------------------------------------------------------
 * TIPO: categories of withdrawals (RET_CAIXA.ID_TIPO) and additions
 * (ADIC_CAIXA.ID_TIPO). Never changed or deleted.
 * ------------------------------------------------------------------------- */
CREATE TABLE TIPO (
    ID_TIPO    INTEGER NOT NULL,
    DESCRICAO  VARCHAR(100),
    CONSTRAINT PK_TIPO PRIMARY KEY (ID_TIPO)
);

CREATE GENERATOR GEN_ID_TIPO;

/* ---------------------------------------------------------------------------
 * PENDENCIA: what the store still owes a customer after a sale.
 * CONCLUIDO 'N' open, 'S' done.
 * ------------------------------------------------------------------------- */
CREATE TABLE PENDENCIA (
    ID_PENDENCIA  INTEGER NOT NULL,
    ID_CLIENTE    VARCHAR(18),
    DESCRICAO     VARCHAR(200),
    DATA          DATE,
    CONCLUIDO     VARCHAR(1) DEFAULT 'N',
    CONSTRAINT PK_PENDENCIA PRIMARY KEY (ID_PENDENCIA)
);

CREATE GENERATOR GEN_ID_PENDENCIA;

CREATE INDEX IX_PENDENCIA_ID_CLIENTE ON PENDENCIA (ID_CLIENTE);

/* ---------------------------------------------------------------------------
 * NOVOPEDIDO: the alternative sales list; only read.
 * ENTREGA_QUINZENA: half of the month for delivery; ENTREGA_MES: month.
 * ------------------------------------------------------------------------- */
CREATE TABLE NOVOPEDIDO (
    ID_NOVOPEDIDO     INTEGER NOT NULL,
    DATA_PEDIDO       DATE,
    ENTREGA_QUINZENA  VARCHAR(1),
    ENTREGA_MES       VARCHAR(2),
    CONDICAO          VARCHAR(100),
    FRETE             VARCHAR(1),
    ID_FUNCIONARIO    VARCHAR(14),
    OBS               VARCHAR(200),
    COMPRADOR         VARCHAR(100),
    ID_FORNECEDOR     VARCHAR(18),
    COMISSAO          NUMERIC(9,2),
    USUARIO           VARCHAR(10),
    COD_CLIENTE       VARCHAR(4),
    CONSTRAINT PK_NOVOPEDIDO PRIMARY KEY (ID_NOVOPEDIDO)
);

CREATE GENERATOR GEN_ID_NOVOPEDIDO;

CREATE INDEX IX_NOVOPEDIDO_DATA_PEDIDO ON NOVOPEDIDO (DATA_PEDIDO);

/* Keys filled from their generators when an insert leaves them empty. */
SET TERM ^ ;

CREATE TRIGGER PEDIDO_BI FOR PEDIDO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID_PEDIDO IS NULL) THEN NEW.ID_PEDIDO = GEN_ID(GEN_ID_PEDIDO, 1);
END^

CREATE TRIGGER FUNCIONARIO_PAGAMENTO_BI FOR FUNCIONARIO_PAGAMENTO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.COD_GERAL_F_P IS NULL) THEN NEW.COD_GERAL_F_P = GEN_ID(GEN_COD_GERAL_F_P, 1);
END^

CREATE TRIGGER ROYAULTS_PAGAMENTO_BI FOR ROYAULTS_PAGAMENTO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.COD_GERAL_ROY_P IS NULL) THEN NEW.COD_GERAL_ROY_P = GEN_ID(GEN_COD_GERAL_ROY_P, 1);
END^

CREATE TRIGGER PREVENDA_BI FOR PREVENDA
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID_PREVENDA IS NULL) THEN NEW.ID_PREVENDA = GEN_ID(GEN_ID_PREVENDA, 1);
END^

CREATE TRIGGER CAIXA_BI FOR CAIXA
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID_CAIXA IS NULL) THEN NEW.ID_CAIXA = GEN_ID(GEN_ID_CAIXA, 1);
END^

CREATE TRIGGER VENDA_BI FOR VENDA
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID_VENDA IS NULL) THEN NEW.ID_VENDA = GEN_ID(GEN_ID_VENDA, 1);
END^

CREATE TRIGGER TIPO_BI FOR TIPO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID_TIPO IS NULL) THEN NEW.ID_TIPO = GEN_ID(GEN_ID_TIPO, 1);
END^

CREATE TRIGGER PENDENCIA_BI FOR PENDENCIA
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID_PENDENCIA IS NULL) THEN NEW.ID_PENDENCIA = GEN_ID(GEN_ID_PENDENCIA, 1);
END^

CREATE TRIGGER NOVOPEDIDO_BI FOR NOVOPEDIDO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID_NOVOPEDIDO IS NULL) THEN NEW.ID_NOVOPEDIDO = GEN_ID(GEN_ID_NOVOPEDIDO, 1);
END^

SET TERM ; ^

COMMIT;
