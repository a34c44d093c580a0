/*
  What a store-credit payment request changed on its instalment, so that the request can
  be withdrawn ("Corrigir Solicitação") and the instalment put back as it was: its value
  and booklet number before the request, the remainder receivable the request created and
  the discount and penalty rows it wrote into the store-credit history. One row per
  requested instalment; removed when the request is withdrawn or settled at the cash desk.
*/

CREATE TABLE SOLICITACAO_BAIXA (
    ID_RECEBER_DETALHE     INTEGER NOT NULL,
    VALOR_ANTERIOR         NUMERIC(15,2),
    TALAO_ANTERIOR         INTEGER,
    ID_RECEBER_RESTANTE    INTEGER,
    ID_HISTORICO_DESCONTO  INTEGER,
    ID_HISTORICO_MULTA     INTEGER,
    CONSTRAINT PK_SOLICITACAO_BAIXA PRIMARY KEY (ID_RECEBER_DETALHE)
);
