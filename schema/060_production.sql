/*
  Production.

  Production batches ("repasse", or product deliveries in a shop that
  does not manufacture) with their items, service orders for the
  production cells with their items and the points they earn, and the
  cells themselves.

  The batch editor takes a new batch's key from GEN_ID_REPASSE when it
  opens and writes the items under it before the REPASSE row exists; the
  REPASSE row is inserted with that key.  Batches are never deleted
  physically (soft delete through ANULACAO.ID_REPASSE).  The service-order
  editor writes its items under the current value + 1 of GEN_ID_OS.

  The BEFORE INSERT triggers fill a key only when the insert leaves it
  out.  No foreign keys.
*/

/* ------------------------------------------------------------------ */
/* Production batches                                                 */
/* ------------------------------------------------------------------ */

CREATE GENERATOR GEN_ID_REPASSE;

/*
  DATA: the day the batch was created.  REPASSADO 'S' once its
  production sheets were printed (handed over), CONCLUIDO 'S' once
  production was concluded into stock; both are written 'N' by the
  insert.  Column order as in the database-union export layout.
*/
CREATE TABLE REPASSE (
  ID_REPASSE  INTEGER NOT NULL,
  DATA        DATE,
  REPASSADO   CHAR(1),
  CONCLUIDO   CHAR(1),
  CONSTRAINT PK_REPASSE PRIMARY KEY (ID_REPASSE)
);

CREATE INDEX IX_REPASSE_DATA ON REPASSE (DATA);

CREATE GENERATOR GEN_COD_GERAL_R_P;

/*
  Items of a batch: a whole sales order (QTD 1), or a product or a set
  in a quantity with a colour and a fabric colour.  The item picker's
  insert names only the one key it uses; every key, colour and fabric
  column the item does not use reads 0 ("none").
*/
CREATE TABLE REPASSE_PEDIDO (
  COD_GERAL_R_P  INTEGER NOT NULL,
  ID_REPASSE     INTEGER NOT NULL,
  ID_PEDIDO      INTEGER DEFAULT 0 NOT NULL,
  ID_PRODUTO     INTEGER DEFAULT 0 NOT NULL,
  ID_CONJUNTO    INTEGER DEFAULT 0 NOT NULL,
  ID_COR         INTEGER DEFAULT 0,
  ID_ESTOFADO    INTEGER DEFAULT 0,
  QTD            INTEGER,               -- units to make
  CONSTRAINT PK_REPASSE_PEDIDO PRIMARY KEY (COD_GERAL_R_P)
);

CREATE INDEX IX_REPASSE_PEDIDO_ID_REPASSE ON REPASSE_PEDIDO (ID_REPASSE);
CREATE INDEX IX_REPASSE_PEDIDO_ID_PEDIDO ON REPASSE_PEDIDO (ID_PEDIDO);

/* ------------------------------------------------------------------ */
/* Service orders and cell points                                     */
/* ------------------------------------------------------------------ */

CREATE GENERATOR GEN_ID_OS;

/* The insert does not name EXCLUIDO, which therefore starts as 'N'. */
CREATE TABLE OS (
  ID_OS      INTEGER NOT NULL,
  DATA       DATE,
  ID_CELULA  INTEGER,
  CONCLUIDO  CHAR(1),                   -- 'N' open, 'S' concluded
  EXCLUIDO   CHAR(1) DEFAULT 'N',       -- 'S' deleted
  CONSTRAINT PK_OS PRIMARY KEY (ID_OS)
);

CREATE INDEX IX_OS_ID_CELULA ON OS (ID_CELULA);
CREATE INDEX IX_OS_DATA ON OS (DATA);

CREATE GENERATOR GEN_ID_OS_ITEM;

/* Unlike batch items, a colour or fabric colour not chosen stays NULL. */
CREATE TABLE OS_ITEM (
  ID_OS_ITEM   INTEGER NOT NULL,
  ID_OS        INTEGER,
  ID_PRODUTO   INTEGER,
  QTD          INTEGER,
  VALOR        NUMERIC(15,2),           -- unit value (sale price 1)
  ID_COR       INTEGER,
  ID_ESTOFADO  INTEGER,
  CONSTRAINT PK_OS_ITEM PRIMARY KEY (ID_OS_ITEM)
);

CREATE INDEX IX_OS_ITEM_ID_OS ON OS_ITEM (ID_OS);

CREATE GENERATOR GEN_ID_PONTOS_CELULA;

/* One row per concluded service order: a tenth of its value. */
CREATE TABLE PONTOS_CELULA (
  ID_PONTOS_CELULA  INTEGER NOT NULL,
  DATA              DATE,               -- conclusion date
  ID_CELULA         INTEGER,
  PONTOS            NUMERIC(15,2),
  ID_OS             INTEGER,
  CONSTRAINT PK_PONTOS_CELULA PRIMARY KEY (ID_PONTOS_CELULA)
);

CREATE INDEX IX_PONTOS_CELULA_ID_OS ON PONTOS_CELULA (ID_OS);
CREATE INDEX IX_PONTOS_CELULA_ID_CELULA ON PONTOS_CELULA (ID_CELULA);
CREATE INDEX IX_PONTOS_CELULA_DATA ON PONTOS_CELULA (DATA);

/* ------------------------------------------------------------------ */
/* Production cells                                                   */
/* ------------------------------------------------------------------ */

/*
  One row per (cell, member).  A cell exists while it has a row: a new
  or emptied cell holds the placeholder member '000.000.000-00'.
  There is no single key column, so the cell number is chosen by the
  program (the last number + 1); the unique constraint keeps one row per
  cell and member and refuses a second workstation creating the same
  new number at the same moment.
*/
CREATE TABLE CELULA (
  ID_CELULA       INTEGER NOT NULL,
  ID_FUNCIONARIO  VARCHAR(14) NOT NULL,
  CONSTRAINT UQ_CELULA UNIQUE (ID_CELULA, ID_FUNCIONARIO)
);

CREATE INDEX IX_CELULA_ID_FUNCIONARIO ON CELULA (ID_FUNCIONARIO);

/* ------------------------------------------------------------------ */
/* Keys assigned on insert                                            */
/* ------------------------------------------------------------------ */

SET TERM ^ ;

CREATE TRIGGER REPASSE_BI FOR REPASSE
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID_REPASSE IS NULL) THEN NEW.ID_REPASSE = GEN_ID(GEN_ID_REPASSE, 1);
END^

CREATE TRIGGER REPASSE_PEDIDO_BI FOR REPASSE_PEDIDO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.COD_GERAL_R_P IS NULL) THEN
    NEW.COD_GERAL_R_P = GEN_ID(GEN_COD_GERAL_R_P, 1);
END^

CREATE TRIGGER OS_BI FOR OS
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID_OS IS NULL) THEN NEW.ID_OS = GEN_ID(GEN_ID_OS, 1);
END^

CREATE TRIGGER OS_ITEM_BI FOR OS_ITEM
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID_OS_ITEM IS NULL) THEN NEW.ID_OS_ITEM = GEN_ID(GEN_ID_OS_ITEM, 1);
END^

CREATE TRIGGER PONTOS_CELULA_BI FOR PONTOS_CELULA
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID_PONTOS_CELULA IS NULL) THEN
    NEW.ID_PONTOS_CELULA = GEN_ID(GEN_ID_PONTOS_CELULA, 1);
END^

SET TERM ; ^

COMMIT;
