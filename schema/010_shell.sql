/*
  Application shell and session: audit log, internal chat, time clock,
  installation parameters, users and the recycle bin.
*/

/* ------------------------------------------------------------------ */
/* LOG: one row per user action, written only by RegistrarLog.         */
/* ------------------------------------------------------------------ */
CREATE TABLE LOG (
    ID_LOG      INTEGER NOT NULL,
    USUARIO     VARCHAR(10),
    OPERACAO    VARCHAR(250),
    DATA        DATE,
    HORA        TIME,
    CONSTRAINT PK_LOG PRIMARY KEY (ID_LOG)
);

CREATE GENERATOR GEN_ID_LOG;

/* ------------------------------------------------------------------ */
/* CHAT: one row per message between logins of this database.          */
/* LIDA: 'N' unread, 'S' read.                                          */
/* ------------------------------------------------------------------ */
CREATE TABLE CHAT (
    ID_CHAT             INTEGER NOT NULL,
    ID_USUARIO_ENVIO    VARCHAR(10),
    ID_USUARIO_RECEB    VARCHAR(10),
    MENSAGEM            VARCHAR(250),
    DATA                DATE,
    HORA                TIME,
    LIDA                VARCHAR(1),
    CONSTRAINT PK_CHAT PRIMARY KEY (ID_CHAT)
);

CREATE GENERATOR GEN_ID_CHAT;

-- the main timer polls unread messages of the current login every second
CREATE INDEX IX_CHAT_ID_USUARIO_RECEB ON CHAT (ID_USUARIO_RECEB);

/* ------------------------------------------------------------------ */
/* PONTO: one row per time-clock slot or punch.                         */
/* DATA is NULL while a scheduled slot is open.                         */
/* MARCACAO_AUTO: 'N' punch, 'S' closed by the program, NULL open slot. */
/* ------------------------------------------------------------------ */
CREATE TABLE PONTO (
    ID_PONTO        INTEGER NOT NULL,
    ID_FUNCIONARIO  VARCHAR(14),
    DATA_DEFINIDA   DATE,
    HORA_DEFINIDA   TIME,
    TIPO            VARCHAR(5),
    DATA            DATE,
    HORA            TIME,
    OBS             VARCHAR(250),
    USUARIO         VARCHAR(10),
    MARCACAO_AUTO   VARCHAR(1),
    ABONADO         VARCHAR(1),
    FOTO            VARCHAR(255),
    OK              VARCHAR(1),
    CONSTRAINT PK_PONTO PRIMARY KEY (ID_PONTO)
);

CREATE GENERATOR GEN_ID_PONTO;

CREATE INDEX IX_PONTO_ID_FUNCIONARIO ON PONTO (ID_FUNCIONARIO);

/* ------------------------------------------------------------------ */
/* PARAMETROS: the installation settings, exactly one row (key 1),     */
/* created with the database; the program only updates it.            */
/* Flags are one letter, 'S' for yes.                                   */
/* Columns are kept in the order the program's dataset declares them.  */
/* ------------------------------------------------------------------ */
CREATE TABLE PARAMETROS (
    ID_PARAMETROS               INTEGER NOT NULL,
    EMPRESA                     VARCHAR(90),
    CNPJ                        VARCHAR(18),
    MUNICIPIO                   VARCHAR(30),
    ENDERECO                    VARCHAR(100),
    ESTADO                      VARCHAR(2),
    FONE1                       VARCHAR(14),
    FONE2                       VARCHAR(14),
    LOGO                        VARCHAR(100),
    VERIF_AUTO                  VARCHAR(1),
    VERIF_CPF_CNPJ              VARCHAR(1),
    UTILIZA_GAVETA              VARCHAR(1),
    UTILIZA_CUPOM               VARCHAR(1),
    VERIF_IE                    VARCHAR(1),
    NOME_FANTASIA               VARCHAR(50),
    LOGORELLARGO                VARCHAR(1),
    DATAFOLHAPAG                INTEGER,
    IMPRESSAOLARGURA            NUMERIC(9,2),
    IMPRESSAOCOMPRIMENTO        NUMERIC(9,2),
    CALCULOPRAZO                VARCHAR(1),
    EMAIL                       VARCHAR(50),
    LINHA_EXTRA                 VARCHAR(1),
    UTILIZA_FISCAL              VARCHAR(1),
    PERC_ROY                    NUMERIC(9,2),
    MODELO_IMG                  VARCHAR(1),
    FECHA_SENHA                 VARCHAR(1),
    -- exit password; wide enough for a salted hash
    SENHA_FECHAR                VARCHAR(100),
    LOGO_PRINCIPAL              VARCHAR(1),
    HINTBALAO                   VARCHAR(1),
    FOTO_PONTO                  VARCHAR(1),
    TOLERANCIA_PONTO            TIME,
    TOLERANCIA_ATRASO           TIME,
    TAXA_JUROS                  NUMERIC(9,2),
    MULTA_ATRASO                NUMERIC(9,2),
    UTILIZAR_PRODUCAO           VARCHAR(1),
    RETIRADA_AUTO               VARCHAR(1),
    USAR_TALAO                  VARCHAR(1),
    JUROS_VENDA                 NUMERIC(9,2),
    -- supervisor password; wide enough for a salted hash
    ACESSO_ESPECIAL             VARCHAR(100),
    SALDO_DEVEDOR_AUTOMATICO    VARCHAR(1),
    USAR_ACESSO_ESPECIAL        VARCHAR(1),
    IMPRIMIR_NOTA_VENDA         VARCHAR(1),
    PONTO_DEFINIDO              VARCHAR(1),
    INFORMACOES                 BLOB SUB_TYPE TEXT,
    IMPRIMIR_COMPROVANTES       VARCHAR(1),
    IMPRIMIR_2COMPROVANTES      VARCHAR(1),
    LARGURA2                    NUMERIC(9,2),
    COMPRIMENTO2                NUMERIC(9,2),
    CHEQUE_CREDIARIO            VARCHAR(1),
    CONTROLE_FISCAL             VARCHAR(1),
    ALIQUOTA_PADRAO             VARCHAR(2),
    COBRANCA_PADRAO             BLOB SUB_TYPE TEXT,
    CAIXA_COM_CREDIARIO         VARCHAR(1),
    PADRAO_CNPJ                 VARCHAR(1),
    -- key of the default royalty holder (a supplier: CPF or CNPJ), '0' for none
    PADRAO_DIREITOS             VARCHAR(18),
    PERGUNTAR_COMPROVANTES      VARCHAR(1),
    INTERVALO_PONTO             VARCHAR(1),
    APENAS_ESTOQUE_GERAL        VARCHAR(1),
    NOME_FANTASIA_CLIENTE       VARCHAR(1),
    INVERTER_RAZAO_FANTASIA     VARCHAR(1),
    TRAVAR_COMISSAO             VARCHAR(1),
    REL_PONTO_FUNCIONARIO       VARCHAR(1),
    SCRIPT                      INTEGER,
    UNIDADES_CAIXA              VARCHAR(1),
    SLOGAN                      VARCHAR(100),
    LOGO_LARGO                  VARCHAR(1),
    FECHA_APOS_IMPRIMIR         VARCHAR(1),
    OPCAO_IMPRIMIR_CAIXA        VARCHAR(1),
    TRAVAR_ESTOQUE              VARCHAR(1),
    AVISO_CLIENTES              INTEGER,
    LIMITE_DESCONTO             NUMERIC(9,2),
    PADRAO_PARC_COM_ENTRADA     VARCHAR(1),
    ENTREGA_AUTO                VARCHAR(1),
    ESTOQUE_CREDIARIO           VARCHAR(1),
    HORA_ENVIO_ESTOQUE          TIME,
    HORA_RECEB_ESTOQUE          TIME,
    USAR_ANALISE_LUCROS         VARCHAR(1),
    ALTERAR_PRECOS              VARCHAR(1),
    SER_FILIAL                  VARCHAR(1),
    PRECOS_MATRIZ               VARCHAR(1),
    -- days of lateness, held as text
    CLIENTE_ATRASO              VARCHAR(3),
    RETIRAR_CHEQUE_AUTO         VARCHAR(1),
    PROXY_END                   VARCHAR(15),
    PROXY_PORTA                 VARCHAR(10),
    ULTIMA_VERSAO               VARCHAR(20),
    COBRANCA_PADRAO_2           BLOB SUB_TYPE TEXT,
    CONSTRAINT PK_PARAMETROS PRIMARY KEY (ID_PARAMETROS),
    -- the settings are a single row
    CONSTRAINT CK_PARAMETROS_LINHA_UNICA CHECK (ID_PARAMETROS = 1)
);

/* ------------------------------------------------------------------ */
/* USUARIO: logins, rights and each user's saved sort choice per list. */
/* Rights: 'S' granted, anything else (NULL for a new user) refused.   */
/* ORD_ columns: index of the sort entry chosen; NULL reads as 0.       */
/* LOGIN is kept unique by the new-user form only (a login change is    */
/* not checked), so no constraint here.                                 */
/* ------------------------------------------------------------------ */
CREATE TABLE USUARIO (
    ID_USUARIO              INTEGER NOT NULL,
    LOGIN                   VARCHAR(10),
    -- salted hash of the password
    SENHA                   VARCHAR(100),
    INCLUI                  VARCHAR(1),
    ALTERA                  VARCHAR(1),
    EXCLUI                  VARCHAR(1),
    CONSULTA                VARCHAR(1),
    IMPRIME                 VARCHAR(1),
    UTILITARIOS             VARCHAR(1),
    PARAMETROS              VARCHAR(1),
    MOVIMENTOS              VARCHAR(1),
    USUARIOS                VARCHAR(1),
    ACESSO_TOTAL            VARCHAR(1),
    RELATORIOS_PARTIC       VARCHAR(1),
    ORD_CLIENTES            INTEGER,
    ORD_RECEBER             INTEGER,
    ORD_CHEQUES             INTEGER,
    ORD_PRODUTOS            INTEGER,
    ORD_CONJUNTOS           INTEGER,
    ORD_MATERIAS            INTEGER,
    ORD_COR1                INTEGER,
    ORD_COR2                INTEGER,
    ORD_PRODUTOS_COR1       INTEGER,
    ORD_PRODUTOS_COR2       INTEGER,
    ORD_CONJUNTOS_COR1      INTEGER,
    ORD_CONJUNTOS_COR2      INTEGER,
    ORD_CONJUNTOS_PRODUTOS  INTEGER,
    ORD_COR1_PRODUTOS       INTEGER,
    ORD_COR2_PRODUTOS       INTEGER,
    ORD_PRODUTOS_MATERIAS   INTEGER,
    ORD_PEDIDOS             INTEGER,
    ORD_PEDIDOS_ITENS       INTEGER,
    ORD_FORNECEDORES        INTEGER,
    ORD_PAGAR               INTEGER,
    ORD_PAG_ROYALTIES       INTEGER,
    ORD_FUNCIONARIOS        INTEGER,
    ORD_PAG_FUNCIONARIOS    INTEGER,
    ORD_OS                  INTEGER,
    ORD_OS_ITENS            INTEGER,
    ORD_DESEMPENHO          INTEGER,
    ORD_REPASSE             INTEGER,
    ORD_REPASSE_ITENS       INTEGER,
    CONSTRAINT PK_USUARIO PRIMARY KEY (ID_USUARIO)
);

CREATE GENERATOR GEN_ID_USUARIO;

CREATE INDEX IX_USUARIO_LOGIN ON USUARIO (LOGIN);

/* ------------------------------------------------------------------ */
/* ANULACAO: one row per soft-deleted record. A row carries the record's */
/* key in the column of its kind; every other column keeps 0 ('0' for   */
/* the text keys) and is never NULL, because the lists exclude deleted  */
/* records with NOT IN (SELECT <column> FROM ANULACAO) and a NULL there */
/* would hide every record of that kind.                                */
/* ID_ENTRADA is shared by product and raw-material purchases.          */
/* ------------------------------------------------------------------ */
CREATE TABLE ANULACAO (
    ID_ANULACAO         INTEGER NOT NULL,
    ID_USUARIO          INTEGER     DEFAULT 0   NOT NULL,
    ID_MATERIA          INTEGER     DEFAULT 0   NOT NULL,
    ID_COR              INTEGER     DEFAULT 0   NOT NULL,
    ID_ESTOFADO         INTEGER     DEFAULT 0   NOT NULL,
    ID_CONJUNTO         INTEGER     DEFAULT 0   NOT NULL,
    ID_PEDIDO           INTEGER     DEFAULT 0   NOT NULL,
    ID_PENDENCIA        INTEGER     DEFAULT 0   NOT NULL,
    ID_FORNECEDOR       VARCHAR(18) DEFAULT '0' NOT NULL,
    ID_ENTRADA          INTEGER     DEFAULT 0   NOT NULL,
    COD_GERAL_ROY_P     INTEGER     DEFAULT 0   NOT NULL,
    ID_REPASSE          INTEGER     DEFAULT 0   NOT NULL,
    COD_GERAL_F_P       INTEGER     DEFAULT 0   NOT NULL,
    -- kinds now deleted by a flag or not at all; still read by their lists and the bin
    ID_CLIENTE          VARCHAR(18) DEFAULT '0' NOT NULL,
    ID_PRODUTO          INTEGER     DEFAULT 0   NOT NULL,
    ID_RECEBER          INTEGER     DEFAULT 0   NOT NULL,
    ID_PAGAR            INTEGER     DEFAULT 0   NOT NULL,
    COD_GERAL_CHEQUE    INTEGER     DEFAULT 0   NOT NULL,
    ID_FUNCIONARIO      VARCHAR(14) DEFAULT '0' NOT NULL,
    ID_CAIXA            INTEGER     DEFAULT 0   NOT NULL,
    ID_OS               INTEGER     DEFAULT 0   NOT NULL,
    -- the kind of purchase ID_ENTRADA names: 'M' raw material, 'P' finished products
    TIPO_ENTRADA        CHAR(1)     DEFAULT 'M' NOT NULL,
    CONSTRAINT PK_ANULACAO PRIMARY KEY (ID_ANULACAO)
);

CREATE GENERATOR GEN_ID_ANULACAO;

/* ------------------------------------------------------------------ */
/* Keys assigned on insert.                                             */
/* ------------------------------------------------------------------ */
SET TERM ^ ;

CREATE TRIGGER LOG_BI FOR LOG
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID_LOG IS NULL) THEN NEW.ID_LOG = GEN_ID(GEN_ID_LOG, 1);
END^

CREATE TRIGGER CHAT_BI FOR CHAT
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID_CHAT IS NULL) THEN NEW.ID_CHAT = GEN_ID(GEN_ID_CHAT, 1);
END^

CREATE TRIGGER PONTO_BI FOR PONTO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID_PONTO IS NULL) THEN NEW.ID_PONTO = GEN_ID(GEN_ID_PONTO, 1);
END^

CREATE TRIGGER USUARIO_BI FOR USUARIO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID_USUARIO IS NULL) THEN NEW.ID_USUARIO = GEN_ID(GEN_ID_USUARIO, 1);
END^

CREATE TRIGGER ANULACAO_BI FOR ANULACAO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID_ANULACAO IS NULL) THEN NEW.ID_ANULACAO = GEN_ID(GEN_ID_ANULACAO, 1);
END^

SET TERM ; ^

COMMIT;
