/*
 * Customers, receivables, store-credit history, cash withdrawals,
 * collection contacts, cheques and cash additions.
 *
 * Keys the database assigns come from a generator named GEN_<key> through a
 * BEFORE INSERT trigger that fills the key only when the insert leaves it
 * empty. RECEBER.ID_RECEBER has its generator too: the program reserves
 * receivable numbers from it.
 */

/* ---------------------------------------------------------------------------
 * CLIENTE: one row per customer. The key is the formatted CPF
 * ("000.000.000-00") or CNPJ ("00.000.000/0000-00") as typed.
 * The first 69 columns follow the order of the database-union export
 * (SELECT * FROM CLIENTE); FOTO comes last and is not in that layout.
 * A new customer starts active (EXCLUIDO 'N'), with nothing open
 * (SITUACAO 'O') and without debt balance (RESTANTE 0, DATA_SALDO empty).
 * COD_CLIENTE is the four-digit running code, unique: two workstations
 * registering at the same moment can't both take the same one (the index is
 * descending, so the greatest code is read from its first entry).
 * ------------------------------------------------------------------------- */
CREATE TABLE CLIENTE (
    ID_CLIENTE              VARCHAR(18) NOT NULL,
    RG_INSC_EST             VARCHAR(20),
    NOME                    VARCHAR(90),
    CONTATO                 VARCHAR(20),
    FONE_1                  VARCHAR(14),
    FONE_2                  VARCHAR(14),
    FAX                     VARCHAR(14),
    RAMAL                   VARCHAR(5),
    ENDERECO                VARCHAR(100),
    COMPLEMENTO             VARCHAR(20),
    CIDADE                  VARCHAR(30),
    ESTADO                  VARCHAR(2),
    CEP                     VARCHAR(9),
    OBSERVACAO              VARCHAR(250),
    TIPO_PESSOA             CHAR(1),
    NOME_FANTASIA           VARCHAR(50),
    ID_FUNCIONARIO          VARCHAR(14),
    DATA_CADASTRO           DATE,
    SPC                     CHAR(1),
    DATA_NASCIMENTO         DATE,
    ORG_EXP                 VARCHAR(6),
    DATA_EXPED              DATE,
    NACIONALIDADE           VARCHAR(30),
    NATURALIDADE            VARCHAR(30),
    PROFISSAO               VARCHAR(30),
    EST_CIVIL               VARCHAR(20),
    EMPRESA                 VARCHAR(50),
    END_TRABALHO            VARCHAR(90),
    CARGO                   VARCHAR(30),
    RENDA                   NUMERIC(9,2),
    LIMITE                  NUMERIC(9,2),
    PAI                     VARCHAR(90),
    MAE                     VARCHAR(90),
    CONJUGE                 VARCHAR(90),
    CPF_CONJUGE             VARCHAR(14),
    DATA_NASCIMENTO_CONJUGE DATE,
    CASA_PROPRIA            CHAR(1),
    ALUGUEL                 NUMERIC(9,2),
    REF_COM_1               VARCHAR(90),
    REF_COM_2               VARCHAR(90),
    REF_COM_3               VARCHAR(90),
    REF_COM_1_FONE          VARCHAR(14),
    REF_COM_2_FONE          VARCHAR(14),
    REF_COM_3_FONE          VARCHAR(14),
    REF_BANC_1              VARCHAR(90),
    REF_BANC_2              VARCHAR(90),
    REF_BANC_1_FONE         VARCHAR(14),
    REF_BANC_2_FONE         VARCHAR(14),
    AVAL                    VARCHAR(90),
    AVAL_CLIENTE_LOJA       CHAR(1),
    AVAL_ENDERECO           VARCHAR(90),
    AVAL_BAIRRO             VARCHAR(30),
    AVAL_CIDADE             VARCHAR(50),
    AVAL_CPF                VARCHAR(18),
    AVAL_RG                 VARCHAR(20),
    AVAL_ORG_EXP            VARCHAR(6),
    AVAL_PROFISSAO          VARCHAR(30),
    AVAL_FONE               VARCHAR(14),
    AVAL_EMPRESA            VARCHAR(90),
    AVAL_END_TRABALHO       VARCHAR(90),
    USUARIO                 VARCHAR(10),
    RESTANTE                NUMERIC(15,2) DEFAULT 0,
    DATA_SALDO              DATE,
    COD_CLIENTE             CHAR(4),
    INCLUSAO_SPC            DATE,
    RETIRADA_SPC            DATE,
    EXCLUIDO                CHAR(1) DEFAULT 'N',
    SITUACAO                CHAR(1) DEFAULT 'O',
    MOTIVO_CANCELAMENTO     BLOB SUB_TYPE TEXT,
    FOTO                    VARCHAR(255),
    CONSTRAINT PK_CLIENTE PRIMARY KEY (ID_CLIENTE)
);

CREATE UNIQUE DESCENDING INDEX IX_CLIENTE_COD_CLIENTE ON CLIENTE (COD_CLIENTE);
CREATE INDEX IX_CLIENTE_NOME ON CLIENTE (NOME);

/* ---------------------------------------------------------------------------
 * RECEBER: one row per receivable (a sale's payment, a store-credit account
 * or a stand-alone receivable). Column order follows the database-union
 * export. A new receivable may first exist as a row holding only its key.
 * ID_PEDIDO: the sale it pays; 0 for a store-credit account without a sale;
 * NULL for a stand-alone receivable.
 * SITUACAO: 'O' nothing open, 'V' open and none overdue, 'A' overdue;
 * no default, the status rule sets it.
 * FORA_DO_EXTRATO: 'S' on the receivable of a sale deleted under an older
 * program whose settled lines stayed: its register's day was closed without
 * them, so no day statement counts them. Set once by the database upgrade
 * (level 254); NULL on everything this program writes.
 * ID_PEDIDO_ORIGEM: on a remainder "Restante de Parcela" (ID_PEDIDO 0), the
 * sale whose instalment the store-credit desk left it from (0: an account of
 * no sale), so that undoing the sale takes it back; the same on the account a
 * returned store-credit cheque reopens its instalment's debt on. A sale's
 * own figures (what was paid, what is owed, its status) count the lines of
 * these accounts beside its own. NULL on every other row,
 * and on a remainder an older version left that the upgrade (level 255) could
 * not tie to its sale.
 * ------------------------------------------------------------------------- */
CREATE TABLE RECEBER (
    ID_RECEBER   INTEGER NOT NULL,
    DESCRICAO    VARCHAR(90),
    VALOR        NUMERIC(15,2),
    ID_CLIENTE   VARCHAR(18),
    ID_PEDIDO    INTEGER,
    CONSUMIDOR   VARCHAR(90),
    CREDIARIO    CHAR(1),
    EXCLUIDO     CHAR(1) DEFAULT 'N',
    SITUACAO     CHAR(1),
    DESCONTO     NUMERIC(15,2),
    FORA_DO_EXTRATO CHAR(1),
    ID_PEDIDO_ORIGEM INTEGER,
    CONSTRAINT PK_RECEBER PRIMARY KEY (ID_RECEBER)
);

CREATE GENERATOR GEN_ID_RECEBER;

CREATE INDEX IX_RECEBER_ID_CLIENTE ON RECEBER (ID_CLIENTE);
CREATE INDEX IX_RECEBER_ID_PEDIDO ON RECEBER (ID_PEDIDO);

/* ---------------------------------------------------------------------------
 * RECEBER_DETALHE: one row per payment line or instalment of a receivable.
 * Column order follows the database-union export.
 * DATA_PAG empty: unpaid; DATA_BAIXA empty: not yet settled into the register.
 * COMPUTAR 'S': counts in the customer's credit use. CREDIARIO 'S':
 * store-credit instalment. Lines written without either flag read as 'N'.
 * TALAO: receipt-booklet number of a store-credit payment request.
 * SALDO_DEVEDOR: 'S' while the customer's debt balance (CLIENTE.RESTANTE)
 * holds the instalment: written by the overdue roll-up as it closes the line
 * as 'Dívida Restante', taken off by whatever empties the balance (its
 * refinancing, the support tool that reopens the rolled lines). NULL on every
 * other line, and on a rolled line whose balance was refinanced since. Lines
 * rolled before the column existed were marked by the upgrade (level 260).
 * ID_CAIXA: the register whose balance the settlement moved, written with
 * DATA_BAIXA and cleared with it; NULL when no register was open (the line
 * then counts in the register that held its date).
 * ------------------------------------------------------------------------- */
CREATE TABLE RECEBER_DETALHE (
    ID_RECEBER_DETALHE  INTEGER NOT NULL,
    ID_RECEBER          INTEGER NOT NULL,
    VALOR               NUMERIC(15,2),
    COD_GERAL_CHEQUE    INTEGER,
    DATA_VENC           DATE,
    DATA_PAG            DATE,
    USUARIO             VARCHAR(10),
    FORMA_PAG           VARCHAR(30),
    DATA_BAIXA          DATE,
    CREDIARIO           CHAR(1) DEFAULT 'N',
    COMPUTAR            CHAR(1) DEFAULT 'N',
    TALAO               INTEGER,
    SALDO_DEVEDOR       CHAR(1),
    ID_CAIXA            INTEGER,
    CONSTRAINT PK_RECEBER_DETALHE PRIMARY KEY (ID_RECEBER_DETALHE)
);

CREATE GENERATOR GEN_ID_RECEBER_DETALHE;

CREATE INDEX IX_RECEBER_DETALHE_ID_RECEBER ON RECEBER_DETALHE (ID_RECEBER);
CREATE INDEX IX_RECEBER_DETALHE_COD_GERAL_C ON RECEBER_DETALHE (COD_GERAL_CHEQUE);
CREATE INDEX IX_RECEBER_DETALHE_DATA_VENC ON RECEBER_DETALHE (DATA_VENC);

/* ---------------------------------------------------------------------------
 * HISTORICO_CREDIARIO: a customer's store-credit movements, in key order.
 * TIPO '-' debt, '+' payment. SALDO is the customer's balance after the row
 * (negative while the customer owes). Amounts keep four decimals: the
 * store-credit desk computes interest to four places and writes such totals
 * here. DESCRICAO holds the longest description written to it, the cash-desk
 * settlement text "(TR…) (TV…) " + the receivable's 90-character description.
 * ID_PEDIDO_ORIGEM: on the rows the store-credit desk writes beside an
 * instalment ("Desconto Autorizado", "Multa Autorizada", "Parcela Cancelada",
 * ID_PEDIDO 0), the sale the instalment belongs to (0: an account of no sale),
 * kept after the instalment is settled or gone, so that undoing the sale takes
 * them back. NULL on every other row, and on such a row an older version wrote
 * that the upgrade (level 255) could not tie to its sale.
 * ------------------------------------------------------------------------- */
CREATE TABLE HISTORICO_CREDIARIO (
    ID_HISTORICO  INTEGER NOT NULL,
    ID_CLIENTE    VARCHAR(18),
    ID_PEDIDO     INTEGER,
    TIPO          CHAR(1),
    VALOR         NUMERIC(15,4),
    DESCRICAO     VARCHAR(122),
    USUARIO       VARCHAR(10),
    DATA          DATE,
    SALDO         NUMERIC(15,4),
    ID_PEDIDO_ORIGEM INTEGER,
    CONSTRAINT PK_HISTORICO_CREDIARIO PRIMARY KEY (ID_HISTORICO)
);

CREATE GENERATOR GEN_ID_HISTORICO;

CREATE INDEX IX_HISTORICO_CREDIARIO_ID_CLI ON HISTORICO_CREDIARIO (ID_CLIENTE);
CREATE INDEX IX_HISTORICO_CREDIARIO_ID_PED ON HISTORICO_CREDIARIO (ID_PEDIDO);

/* ---------------------------------------------------------------------------
 * RET_CAIXA: withdrawals from the open cash register.
 * TIPO: payment kind withdrawn ("Dinheiro", "Cheque", card kinds).
 * DESCRICAO holds the fixed texts with a bank and a counterparty's name
 * (up to 180 characters) or the typed reason of a manual withdrawal.
 * ID_TIPO: category (TIPO table); NULL when none was chosen.
 * ORIGEM: the operation that wrote the row when it is not the register's own
 * ('PAGAR' payables, 'CHEQUE' the cheque list, 'FUNCIONARIO' staff payments,
 * 'ROYALTIES' royalty payments, 'VENDA' the money of a sale paid on an
 * earlier day going back when the sale is deleted or reversed, never
 * removed); NULL for a withdrawal made at the register
 * and for a card receipt's automatic withdrawal. Such a row is undone only
 * by the operation that wrote it, which undoes both sides.
 * ID_CAIXA: the register whose balance the row moved (NULL when none was
 * open: the row then counts in the register that held its date).
 * ------------------------------------------------------------------------- */
CREATE TABLE RET_CAIXA (
    ID_RET_CAIXA  INTEGER NOT NULL,
    DATA_RET      DATE,
    HORA_RET      TIME,
    VALOR         NUMERIC(15,2),
    DESCRICAO     VARCHAR(250),
    TIPO          VARCHAR(30),
    USUARIO       VARCHAR(10),
    ID_TIPO       INTEGER,
    ORIGEM        VARCHAR(20),
    ID_CAIXA      INTEGER,
    CONSTRAINT PK_RET_CAIXA PRIMARY KEY (ID_RET_CAIXA)
);

CREATE GENERATOR GEN_ID_RET_CAIXA;

CREATE INDEX IX_RET_CAIXA_DATA_RET ON RET_CAIXA (DATA_RET);

/* ---------------------------------------------------------------------------
 * COBRANCA: collection contacts with a customer, by letter ('CARTA') or
 * by phone ('TELEFONE'). Rows are only inserted and read; no key column.
 * ------------------------------------------------------------------------- */
CREATE TABLE COBRANCA (
    ID_CLIENTE  VARCHAR(18),
    DATA        DATE,
    MODO        VARCHAR(10),
    USUARIO     VARCHAR(10)
);

CREATE INDEX IX_COBRANCA_ID_CLIENTE ON COBRANCA (ID_CLIENTE);

/* ---------------------------------------------------------------------------
 * CHEQUE: every cheque the business writes (TIPO_CHEQUE 'E') or receives
 * ('R'). Column order follows the database-union export.
 * SITUACAO: 'V' to clear (new cheques), 'A' overdue, 'O' cleared,
 * 'S' returned, 'D' deposited, 'R' passed on. EXCLUIDO 'S' soft-deleted.
 * ID_FORNECEDOR_CLIENTE: customer key (received) or supplier key (written).
 * ------------------------------------------------------------------------- */
CREATE TABLE CHEQUE (
    COD_GERAL_CHEQUE       INTEGER NOT NULL,
    ID_CONTA               VARCHAR(10) NOT NULL,
    ID_CHEQUE              INTEGER NOT NULL,
    BANCO                  VARCHAR(50) NOT NULL,
    ID_FORNECEDOR_CLIENTE  VARCHAR(18),
    VALOR                  NUMERIC(15,2),
    DATA_EMISSAO           DATE,
    DATA_COMPENSACAO       DATE,
    HISTORICO              VARCHAR(100),
    TIPO_CHEQUE            CHAR(1),
    PREDATADO              DATE,
    REPASSADO              VARCHAR(90),
    TITULAR                VARCHAR(90),
    EXCLUIDO               CHAR(1) DEFAULT 'N',
    SITUACAO               CHAR(1) DEFAULT 'V',
    DEPOSITADO             VARCHAR(90),
    DEVOLVIDO              DATE,
    CONSTRAINT PK_CHEQUE PRIMARY KEY (COD_GERAL_CHEQUE)
);

CREATE GENERATOR GEN_COD_GERAL_CHEQUE;

CREATE INDEX IX_CHEQUE_ID_CONTA_ID_CHEQUE ON CHEQUE (ID_CONTA, ID_CHEQUE);
CREATE INDEX IX_CHEQUE_ID_FORNECEDOR_CLIENT ON CHEQUE (ID_FORNECEDOR_CLIENTE);

/* ---------------------------------------------------------------------------
 * ADIC_CAIXA: money added to the open cash register ("Reposição").
 * DESCRICAO holds at least the 167-character texts written by the cheque
 * register, or the typed notes of a manual addition.
 * ID_TIPO: category (TIPO table); NULL when none was chosen.
 * COD_GERAL_CHEQUE: the stand-alone received cheque whose entry (or value
 * change) the row is, so reversing the row also takes the cheque out of the
 * cheques in hand; NULL for every other addition.
 * ORIGEM: as in RET_CAIXA (NULL for an addition made at the register).
 * ID_CAIXA: as in RET_CAIXA.
 * ------------------------------------------------------------------------- */
CREATE TABLE ADIC_CAIXA (
    ID_ADIC_CAIXA  INTEGER NOT NULL,
    DATA_ADIC      DATE,
    HORA_ADIC      TIME,
    VALOR          NUMERIC(15,2),
    DESCRICAO      VARCHAR(250),
    TIPO           VARCHAR(30),
    USUARIO        VARCHAR(10),
    ID_TIPO        INTEGER,
    COD_GERAL_CHEQUE INTEGER,
    ORIGEM         VARCHAR(20),
    ID_CAIXA       INTEGER,
    CONSTRAINT PK_ADIC_CAIXA PRIMARY KEY (ID_ADIC_CAIXA)
);

CREATE GENERATOR GEN_ID_ADIC_CAIXA;

CREATE INDEX IX_ADIC_CAIXA_DATA_ADIC ON ADIC_CAIXA (DATA_ADIC);

/* Keys filled from their generators when an insert leaves them empty. */
SET TERM ^ ;

CREATE TRIGGER RECEBER_BI FOR RECEBER
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID_RECEBER IS NULL) THEN NEW.ID_RECEBER = GEN_ID(GEN_ID_RECEBER, 1);
END^

CREATE TRIGGER RECEBER_DETALHE_BI FOR RECEBER_DETALHE
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID_RECEBER_DETALHE IS NULL) THEN NEW.ID_RECEBER_DETALHE = GEN_ID(GEN_ID_RECEBER_DETALHE, 1);
END^

CREATE TRIGGER HISTORICO_CREDIARIO_BI FOR HISTORICO_CREDIARIO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID_HISTORICO IS NULL) THEN NEW.ID_HISTORICO = GEN_ID(GEN_ID_HISTORICO, 1);
END^

CREATE TRIGGER RET_CAIXA_BI FOR RET_CAIXA
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID_RET_CAIXA IS NULL) THEN NEW.ID_RET_CAIXA = GEN_ID(GEN_ID_RET_CAIXA, 1);
END^

CREATE TRIGGER CHEQUE_BI FOR CHEQUE
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.COD_GERAL_CHEQUE IS NULL) THEN NEW.COD_GERAL_CHEQUE = GEN_ID(GEN_COD_GERAL_CHEQUE, 1);
END^

CREATE TRIGGER ADIC_CAIXA_BI FOR ADIC_CAIXA
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID_ADIC_CAIXA IS NULL) THEN NEW.ID_ADIC_CAIXA = GEN_ID(GEN_ID_ADIC_CAIXA, 1);
END^

SET TERM ; ^

COMMIT;
