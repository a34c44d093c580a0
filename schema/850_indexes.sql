/*
  Indexes for what the lists filter, join and sort on, and for the
  recycle-bin exclusion of every list.

  This script is also built into the program: at every start the
  program creates whichever of these indexes the database lacks (a
  database made before they existed gets them then).  To add an index,
  add its CREATE INDEX line here, with a name of its own that no other
  script uses; nothing else is needed.  Only CREATE INDEX statements
  belong in this script.
*/

/* ------------------------------------------------------------------ */
/* Recycle bin: every list leaves out the keys marked here, one probe  */
/* per listed row (NOT EXISTS ... WHERE A.<column> = <key>).           */
/* ------------------------------------------------------------------ */
CREATE INDEX IX_ANULACAO_ID_USUARIO ON ANULACAO (ID_USUARIO);
CREATE INDEX IX_ANULACAO_ID_MATERIA ON ANULACAO (ID_MATERIA);
CREATE INDEX IX_ANULACAO_ID_COR ON ANULACAO (ID_COR);
CREATE INDEX IX_ANULACAO_ID_ESTOFADO ON ANULACAO (ID_ESTOFADO);
CREATE INDEX IX_ANULACAO_ID_CONJUNTO ON ANULACAO (ID_CONJUNTO);
CREATE INDEX IX_ANULACAO_ID_PEDIDO ON ANULACAO (ID_PEDIDO);
CREATE INDEX IX_ANULACAO_ID_PENDENCIA ON ANULACAO (ID_PENDENCIA);
CREATE INDEX IX_ANULACAO_ID_FORNECEDOR ON ANULACAO (ID_FORNECEDOR);
CREATE INDEX IX_ANULACAO_ID_ENTRADA ON ANULACAO (ID_ENTRADA);
CREATE INDEX IX_ANULACAO_COD_GERAL_ROY_P ON ANULACAO (COD_GERAL_ROY_P);
CREATE INDEX IX_ANULACAO_ID_REPASSE ON ANULACAO (ID_REPASSE);
CREATE INDEX IX_ANULACAO_COD_GERAL_F_P ON ANULACAO (COD_GERAL_F_P);
CREATE INDEX IX_ANULACAO_ID_CLIENTE ON ANULACAO (ID_CLIENTE);
CREATE INDEX IX_ANULACAO_ID_PRODUTO ON ANULACAO (ID_PRODUTO);
CREATE INDEX IX_ANULACAO_ID_RECEBER ON ANULACAO (ID_RECEBER);
CREATE INDEX IX_ANULACAO_ID_PAGAR ON ANULACAO (ID_PAGAR);
CREATE INDEX IX_ANULACAO_COD_GERAL_CHEQUE ON ANULACAO (COD_GERAL_CHEQUE);
CREATE INDEX IX_ANULACAO_ID_FUNCIONARIO ON ANULACAO (ID_FUNCIONARIO);
CREATE INDEX IX_ANULACAO_ID_CAIXA ON ANULACAO (ID_CAIXA);
CREATE INDEX IX_ANULACAO_ID_OS ON ANULACAO (ID_OS);

/* ------------------------------------------------------------------ */
/* Audit log and chat history: by day or by login, in the order the   */
/* rows were written (the viewers' ORDER BY DATA, HORA, key).          */
/* ------------------------------------------------------------------ */
CREATE INDEX IX_LOG_DATA ON LOG (DATA, HORA, ID_LOG);
CREATE INDEX IX_LOG_USUARIO ON LOG (USUARIO, DATA, HORA, ID_LOG);
CREATE INDEX IX_CHAT_DATA ON CHAT (DATA, HORA, ID_CHAT);
CREATE INDEX IX_CHAT_ID_USUARIO_ENVIO ON CHAT (ID_USUARIO_ENVIO);

/* Time clock: the daily slot check at every start; the book of a day
   (its rows punched or scheduled on that day); an employee's punches of a
   period (the report, the break rule). */
CREATE INDEX IX_PONTO_DATA_DEFINIDA ON PONTO (DATA_DEFINIDA);
CREATE INDEX IX_PONTO_DATA ON PONTO (DATA);
CREATE INDEX IX_PONTO_FUNCIONARIO_DATA ON PONTO (ID_FUNCIONARIO, DATA);

/* Employees' payment lines of a month (the payroll report). */
CREATE INDEX IX_FUNCIONARIO_PAGAMENTO_VENC ON FUNCIONARIO_PAGAMENTO (DATA_VENC);

/* Production batches and purchases listed by date, in key order within
   a day: their first rows come from the index, with no sort. */
CREATE INDEX IX_REPASSE_DATA_ID ON REPASSE (DATA, ID_REPASSE);
CREATE INDEX IX_ENTRADA_PRODUTO_DATA_ID ON ENTRADA_PRODUTO (DATA, ID_ENTRADA_PRODUTO);
CREATE INDEX IX_ENTRADA_MATERIA_DATA_ID ON ENTRADA_MATERIA (DATA, ID_ENTRADA_MATERIA);

/* ------------------------------------------------------------------ */
/* Catalogue: the searches of the product, set and raw-material lists, */
/* the name-ordered pickers and combos, the stock rows by colour.      */
/* ------------------------------------------------------------------ */
CREATE INDEX IX_PRODUTO_DESCRICAO ON PRODUTO (DESCRICAO);
CREATE INDEX IX_PRODUTO_REFERENCIA ON PRODUTO (REFERENCIA);
CREATE INDEX IX_PRODUTO_DATA_CADASTRO ON PRODUTO (DATA_CADASTRO);
CREATE INDEX IX_PRODUTO_VALOR_VENDA ON PRODUTO (VALOR_VENDA);
CREATE INDEX IX_PRODUTO_VALOR_VAREJO ON PRODUTO (VALOR_VAREJO);

CREATE INDEX IX_ESTOQUE_ID_COR ON ESTOQUE (ID_COR);
CREATE INDEX IX_ESTOQUE_ID_ESTOFADO ON ESTOQUE (ID_ESTOFADO);

CREATE INDEX IX_CONJUNTO_DESCRICAO ON CONJUNTO (DESCRICAO);
CREATE INDEX IX_CONJUNTO_REFERENCIA ON CONJUNTO (REFERENCIA);

CREATE INDEX IX_MATERIA_DESCRICAO ON MATERIA (DESCRICAO);

CREATE INDEX IX_COR_COR ON COR (COR);
CREATE INDEX IX_ESTOFADO_COR ON ESTOFADO (COR);

CREATE INDEX IX_EMPRESA_NOME ON EMPRESA (NOME);

/* ------------------------------------------------------------------ */
/* Customers: the browser's categories (SPC period, the collection    */
/* list's overdue instalments), the guarantor and report pick lists.  */
/* ------------------------------------------------------------------ */
CREATE INDEX IX_CLIENTE_INCLUSAO_SPC ON CLIENTE (INCLUSAO_SPC);
CREATE INDEX IX_CLIENTE_CIDADE ON CLIENTE (CIDADE, ESTADO);
CREATE INDEX IX_CLIENTE_ID_FUNCIONARIO ON CLIENTE (ID_FUNCIONARIO);
CREATE INDEX IX_CLIENTE_AVAL_CPF ON CLIENTE (AVAL_CPF);

/* The edit-session undo journal: each entry is cleared by its key. */
CREATE INDEX IX_AUX_ALTERACAO_ID ON AUX_ALTERACAO (ID);

/* Cheques: the list's order and filters, the report's periods. */
CREATE INDEX IX_CHEQUE_DATA_EMISSAO ON CHEQUE (DATA_EMISSAO);
CREATE INDEX IX_CHEQUE_PREDATADO ON CHEQUE (PREDATADO);
CREATE INDEX IX_CHEQUE_DATA_COMPENSACAO ON CHEQUE (DATA_COMPENSACAO);
CREATE INDEX IX_CHEQUE_SITUACAO ON CHEQUE (SITUACAO);

/* Store credit: the cash desk lists the requests not yet settled, and the */
/* overdue roll-up reads the open instalments (DATA_BAIXA IS NULL).        */
CREATE INDEX IX_RECEBER_DETALHE_DATA_BAIXA ON RECEBER_DETALHE (DATA_BAIXA);

/* Employee payments: the list and the payroll read the lines by due date. */
CREATE INDEX IX_FUNCIONARIO_PAGAMENTO_DATA_V ON FUNCIONARIO_PAGAMENTO (DATA_VENC);
/* The payment list in its two orders (due date, then the employee's name kept */
/* beside the line; or name, then due date), its key last: its first rows come */
/* as the index is walked, with no sort of the whole history.                  */
CREATE INDEX IX_FUNC_PAGAMENTO_VENC_NOME ON FUNCIONARIO_PAGAMENTO (DATA_VENC, NOME_FUNCIONARIO, COD_GERAL_F_P);
CREATE INDEX IX_FUNC_PAGAMENTO_NOME_VENC ON FUNCIONARIO_PAGAMENTO (NOME_FUNCIONARIO, DATA_VENC, COD_GERAL_F_P);

/* Store-credit discounts report: the history rows of a period. */
CREATE INDEX IX_HISTORICO_CREDIARIO_DATA ON HISTORICO_CREDIARIO (DATA);
/* Purchase requests: the list by date.                                   */
CREATE INDEX IX_SOL_COMPRA_DATA_SOL ON SOL_COMPRA (DATA_SOL);

/* Sales: the list in date order (its first page read from the index), and the */
/* greatest order and receivable numbers a new sale checks its key against.    */
CREATE INDEX IX_PEDIDO_DATA_ID ON PEDIDO (DATA_PEDIDO, ID_PEDIDO);
/* The sale note's order chooser read back from its end (the newest orders).  */
CREATE DESCENDING INDEX IX_PEDIDO_DATA_ID_DESC ON PEDIDO (DATA_PEDIDO, ID_PEDIDO);
CREATE DESCENDING INDEX IX_PEDIDO_ID_DESC ON PEDIDO (ID_PEDIDO);
CREATE DESCENDING INDEX IX_RECEBER_ID_DESC ON RECEBER (ID_RECEBER);

/* The credit desk's customer list by name; the cheque list by issue date. */
CREATE INDEX IX_CLIENTE_NOME_ID ON CLIENTE (NOME, ID_CLIENTE);
CREATE INDEX IX_CHEQUE_EMISSAO_COD ON CHEQUE (DATA_EMISSAO, COD_GERAL_CHEQUE);

/* Open instalments already due (DATA_BAIXA IS NULL and DATA_VENC up to the    */
/* day): the alerts tree counts them through this index.                       */
CREATE INDEX IX_RECEBER_DETALHE_BAIXA_VENC ON RECEBER_DETALHE (DATA_BAIXA, DATA_VENC);

/* Orders not delivered (the alerts and the pending-items notice): NULL or any */
/* mark but 'S', read from the index instead of a pass over every order.      */
CREATE INDEX IX_PEDIDO_ENTREGUE ON PEDIDO (ENTREGUE);

/* Payables with an open instalment, in payable order, read from the open */
/* instalments alone (DATA_PAG IS NULL) whatever the paid history.         */
CREATE INDEX IX_PAGAR_DETALHE_PAG_ID ON PAGAR_DETALHE (DATA_PAG, ID_PAGAR);

/* Customer pick lists read a page at a time by name (or trade name) and key, */
/* forwards and backwards from any customer.                                   */
CREATE DESCENDING INDEX IX_CLIENTE_NOME_ID_DESC ON CLIENTE (NOME, ID_CLIENTE);
CREATE INDEX IX_CLIENTE_FANTASIA_ID ON CLIENTE (NOME_FANTASIA, ID_CLIENTE);
CREATE DESCENDING INDEX IX_CLIENTE_FANTASIA_ID_DESC ON CLIENTE (NOME_FANTASIA, ID_CLIENTE);

/* The alerts and the pending-items notice: instalments and payments still unpaid and */
/* due by the day, read as one range (DATA_PAG IS NULL, DATA_VENC up to the day)     */
/* instead of every line due in the past; service orders and production batches     */
/* not concluded, instead of a pass over every one.                                   */
CREATE INDEX IX_RECEBER_DETALHE_PAG_VENC ON RECEBER_DETALHE (DATA_PAG, DATA_VENC);
CREATE INDEX IX_PAGAR_DETALHE_PAG_VENC ON PAGAR_DETALHE (DATA_PAG, DATA_VENC);
CREATE INDEX IX_FUNC_PAGAMENTO_PAG_VENC ON FUNCIONARIO_PAGAMENTO (DATA_PAG, DATA_VENC);
CREATE INDEX IX_ROYAULTS_PAGAMENTO_PAG_VENC ON ROYAULTS_PAGAMENTO (DATA_PAG, DATA_VENC);
CREATE INDEX IX_OS_CONCLUIDO ON OS (CONCLUIDO);
CREATE INDEX IX_REPASSE_CONCLUIDO ON REPASSE (CONCLUIDO);

/* A customer's store-credit history in key order (the desk's history view), and */
/* its latest row, whose balance each new movement continues.                    */
CREATE INDEX IX_HISTORICO_CREDIARIO_CLI_ID ON HISTORICO_CREDIARIO (ID_CLIENTE, ID_HISTORICO);
CREATE DESCENDING INDEX IX_HISTORICO_CREDIARIO_CLI_IDD ON HISTORICO_CREDIARIO (ID_CLIENTE, ID_HISTORICO);

/* A receivable's open lines (DATA_BAIXA IS NULL) found from the index alone: the */
/* status rule of a customer with a long paid history probes each receivable.      */
CREATE INDEX IX_RECEBER_DETALHE_REC_BAIXA ON RECEBER_DETALHE (ID_RECEBER, DATA_BAIXA);

/* The order form's item catalogue, by description then key: its first page */
/* read from the index whatever the catalogue's size.                       */
CREATE INDEX IX_PRODUTO_DESCRICAO_ID ON PRODUTO (DESCRICAO, ID_PRODUTO);
CREATE INDEX IX_CONJUNTO_DESCRICAO_ID ON CONJUNTO (DESCRICAO, ID_CONJUNTO);

/* The product list's "Produto:" filter read from its end (End in the pick list). */
CREATE DESCENDING INDEX IX_PRODUTO_DESCRICAO_ID_DESC ON PRODUTO (DESCRICAO, ID_PRODUTO);

/* A customer's receivables by their status letter: the customer's status reads */
/* only those not 'O', however many paid ones the customer's history holds.     */
CREATE INDEX IX_RECEBER_CLIENTE_SITUACAO ON RECEBER (ID_CLIENTE, SITUACAO);

/* A product's sale lines: the profit analysis shows its first products' lines at once. */
CREATE INDEX IX_PCP_ID_PRODUTO ON PRODUTO_CONJUNTO_PEDIDO (ID_PRODUTO);

/* An order's items in the order they were written: read from the order's own entries, never */
/* by walking every item's key.                                                             */
CREATE INDEX IX_PCP_PEDIDO_COD ON PRODUTO_CONJUNTO_PEDIDO (ID_PEDIDO, COD_GERAL_P_C_P);

/* A receivable's lines in the order they were written: read from the receivable's own lines, */
/* never by walking every line's key.                                                         */
CREATE INDEX IX_RECEBER_DETALHE_REC_ID ON RECEBER_DETALHE (ID_RECEBER, ID_RECEBER_DETALHE);

/* The cash desk's pending requests: only the instalments requested and not yet */
/* settled carry a key here, so the list reads what it shows however many open  */
/* instalments the store has.                                                   */
CREATE INDEX IX_RECEBER_DETALHE_SOLICITADA ON RECEBER_DETALHE
    COMPUTED BY (CASE WHEN DATA_BAIXA IS NULL AND DATA_PAG IS NOT NULL THEN 1 END);

/* Only the open instalments carry a due date here, so those already due are read whatever */
/* the settled history holds and whatever the index statistics say (a range of the         */
/* due-date index alone would pass over every settled line).                               */
CREATE INDEX IX_RECEBER_DETALHE_ABERTA_VENC ON RECEBER_DETALHE
    COMPUTED BY (CASE WHEN DATA_BAIXA IS NULL THEN DATA_VENC END);

/* The instalments the customers' debt balances hold: few against the settled history, */
/* found at once when a balance is emptied.                                             */
CREATE INDEX IX_RECEBER_DETALHE_SALDO ON RECEBER_DETALHE (SALDO_DEVEDOR);

/* The accounts left from a sale's instalment (a remainder, a returned cheque's debt): */
/* a sale's figures read them beside its own receivables.                               */
CREATE INDEX IX_RECEBER_PEDIDO_ORIGEM ON RECEBER (ID_PEDIDO_ORIGEM);

/* The session start's overdue marks look at the customers still 'V' alone: once a store's */
/* customers are marked, a later login reads none of them again.                           */
CREATE INDEX IX_CLIENTE_SITUACAO ON CLIENTE (SITUACAO);

/* A register's statement: the movements written into each register, and those */
/* written with none open, by their date.                                        */
CREATE INDEX IX_RECEBER_DETALHE_CAIXA ON RECEBER_DETALHE (ID_CAIXA, DATA_BAIXA);
CREATE INDEX IX_ADIC_CAIXA_CAIXA ON ADIC_CAIXA (ID_CAIXA, DATA_ADIC);
CREATE INDEX IX_RET_CAIXA_CAIXA ON RET_CAIXA (ID_CAIXA, DATA_RET);
CREATE INDEX IX_PAGAR_DETALHE_CAIXA ON PAGAR_DETALHE (ID_CAIXA, DATA_PAG);
