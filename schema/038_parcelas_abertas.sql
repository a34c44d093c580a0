/*
  PARCELA_ABERTA: every receivable line still open (DATA_BAIXA empty) that has a due date,
  with the customer of its receivable. The triggers below keep it, in the transaction of every
  write of a line (a new one, one settled, opened again, moved to another date or receivable,
  deleted) and of every change of a receivable's customer, whoever writes it: the program, the
  support tools or a statement typed at the console. Nothing else writes it.

  It answers "which customers have an open line due by a day" with one index seek per
  customer (ID_CLIENTE, DATA_VENC), however many receivables a customer's history holds,
  instead of through each of their receivables' lines.

  ID_CLIENTE is empty while the line's receivable has no customer, or doesn't exist (such a
  line belongs to no customer).
*/

CREATE TABLE PARCELA_ABERTA (
    ID_RECEBER_DETALHE  INTEGER NOT NULL,
    ID_RECEBER          INTEGER NOT NULL,
    ID_CLIENTE          VARCHAR(18),
    DATA_VENC           DATE NOT NULL,
    CONSTRAINT PK_PARCELA_ABERTA PRIMARY KEY (ID_RECEBER_DETALHE)
);

CREATE INDEX IX_PARCELA_ABERTA_CLI_VENC ON PARCELA_ABERTA (ID_CLIENTE, DATA_VENC);
CREATE INDEX IX_PARCELA_ABERTA_RECEBER ON PARCELA_ABERTA (ID_RECEBER);

SET TERM ^ ;

/* A line's row follows the line: written while it is open with a due date, gone otherwise. */
CREATE TRIGGER RECEBER_DETALHE_ABERTA FOR RECEBER_DETALHE
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 100
AS
BEGIN
  IF (UPDATING) THEN
  BEGIN
    /* A payment request, a form of payment, a value: nothing this table holds. */
    IF (OLD.ID_RECEBER_DETALHE = NEW.ID_RECEBER_DETALHE AND OLD.ID_RECEBER = NEW.ID_RECEBER
        AND OLD.DATA_VENC IS NOT DISTINCT FROM NEW.DATA_VENC
        AND ((OLD.DATA_BAIXA IS NULL AND NEW.DATA_BAIXA IS NULL)
             OR (OLD.DATA_BAIXA IS NOT NULL AND NEW.DATA_BAIXA IS NOT NULL))) THEN
      EXIT;
  END
  IF (NOT INSERTING) THEN
    IF (OLD.DATA_BAIXA IS NULL AND OLD.DATA_VENC IS NOT NULL) THEN
      DELETE FROM PARCELA_ABERTA WHERE ID_RECEBER_DETALHE = OLD.ID_RECEBER_DETALHE;
  IF (NOT DELETING) THEN
    IF (NEW.DATA_BAIXA IS NULL AND NEW.DATA_VENC IS NOT NULL) THEN
      UPDATE OR INSERT INTO PARCELA_ABERTA (ID_RECEBER_DETALHE, ID_RECEBER, ID_CLIENTE, DATA_VENC)
      VALUES (NEW.ID_RECEBER_DETALHE, NEW.ID_RECEBER,
              (SELECT R.ID_CLIENTE FROM RECEBER R WHERE R.ID_RECEBER = NEW.ID_RECEBER), NEW.DATA_VENC)
      MATCHING (ID_RECEBER_DETALHE);
END^

/* A receivable's customer is its open lines' customer: given when it is written or changed,
   taken away when the receivable goes. */
CREATE TRIGGER RECEBER_PARCELA_ABERTA FOR RECEBER
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 100
AS
BEGIN
  IF (UPDATING) THEN
    IF (OLD.ID_RECEBER = NEW.ID_RECEBER AND OLD.ID_CLIENTE IS NOT DISTINCT FROM NEW.ID_CLIENTE) THEN
      EXIT;
  IF (DELETING OR (UPDATING AND OLD.ID_RECEBER <> NEW.ID_RECEBER)) THEN
    UPDATE PARCELA_ABERTA SET ID_CLIENTE = NULL WHERE ID_RECEBER = OLD.ID_RECEBER AND ID_CLIENTE IS NOT NULL;
  IF (NOT DELETING) THEN
    UPDATE PARCELA_ABERTA SET ID_CLIENTE = NEW.ID_CLIENTE
    WHERE ID_RECEBER = NEW.ID_RECEBER AND ID_CLIENTE IS DISTINCT FROM NEW.ID_CLIENTE;
END^

SET TERM ; ^
