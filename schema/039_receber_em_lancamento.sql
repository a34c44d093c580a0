/*
  A receivable entered on its own (not a sale's payment) while its entry form is open: one row
  per key row the form took, naming the database attachment filling it (CURRENT_CONNECTION),
  which holds its mark from then on. The row goes in the transaction of the confirmation or of
  the Cancel that ends the entry. A row whose attachment no longer holds its mark is a form a
  crash left: its key row, while still empty (no lines, never confirmed, no sale's), is removed
  at the next check. Key rows written before this table existed are not in it.
*/

CREATE TABLE RECEBER_EM_LANCAMENTO (
    ID_RECEBER  INTEGER NOT NULL,
    CONEXAO     BIGINT NOT NULL,
    CONSTRAINT PK_RECEBER_EM_LANCAMENTO PRIMARY KEY (ID_RECEBER)
);
