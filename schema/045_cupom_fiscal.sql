/*
  Fiscal coupons printed for sales: one row per coupon, written once the printer closed it,
  so that the last coupon the printer cancels is found and its items put back on SALDO.
  NOME_PC is the workstation whose printer printed it (line 3 of Param.ini); CANCELADO 'S'
  once the coupon was cancelled on the printer.
*/

CREATE TABLE CUPOM_FISCAL (
    ID_CUPOM    INTEGER NOT NULL,
    ID_PEDIDO   INTEGER NOT NULL,
    DATA        DATE,
    HORA        TIME,
    VALOR       NUMERIC(15,2),
    FORMA_PAG   VARCHAR(30),
    USUARIO     VARCHAR(10),
    NOME_PC     VARCHAR(30),
    CANCELADO   VARCHAR(1) DEFAULT 'N',
    CONSTRAINT PK_CUPOM_FISCAL PRIMARY KEY (ID_CUPOM)
);

CREATE GENERATOR GEN_ID_CUPOM_FISCAL;

SET TERM ^ ;

CREATE TRIGGER CUPOM_FISCAL_BI FOR CUPOM_FISCAL
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID_CUPOM IS NULL) THEN NEW.ID_CUPOM = GEN_ID(GEN_ID_CUPOM_FISCAL, 1);
END^

SET TERM ; ^
