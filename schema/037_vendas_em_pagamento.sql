/*
  A sale between its confirmation and the end of its payment: one row per order, written by
  the confirmation, given the receivable whose key row holds the payment lines as soon as the
  payment form takes it, and removed by the transaction that completes the sale (or records
  its pre-sale). CONEXAO is the database attachment that wrote it (CURRENT_CONNECTION):
  while that attachment lives the sale is being worked on; a row whose attachment is gone is
  a sale that a crash, or a form closed without paying, left unfinished. Such sales are shown
  at the next start and finished into their sale or reversed there.
*/

CREATE TABLE VENDA_EM_PAGAMENTO (
    ID_PEDIDO   INTEGER NOT NULL,
    ID_RECEBER  INTEGER,
    CONEXAO     BIGINT,
    DATA        DATE,
    HORA        TIME,
    USUARIO     VARCHAR(10),
    NOME_PC     VARCHAR(30),
    CONSTRAINT PK_VENDA_EM_PAGAMENTO PRIMARY KEY (ID_PEDIDO)
);
