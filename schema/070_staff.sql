/*
  Staff and time clock.

  The employee register and the holidays registered in the time-clock
  book.  Employees are keyed by their CPF as typed ("000.000.000-00"
  form), which the editor may change; the four-digit running code
  COD_FUNCIONARIO is handed out by the program (highest + 1) and is not
  a key.  Employees are soft-deleted by DEMITIDO = 'S'.  The row
  '000.000.000-00' is the system's default employee (also the
  placeholder member of an empty production cell).
*/

/*
  SENHA_PONTO, the password for punching the clock by hand, is stored as
  a salted hash, hence its width.
  Shift times read '00:00:00' when the shift is not worked.
*/
CREATE TABLE FUNCIONARIO (
  ID_FUNCIONARIO      VARCHAR(14) NOT NULL,
  NOME                VARCHAR(90),
  RG                  VARCHAR(20),
  FONE                VARCHAR(14),
  ENDERECO            VARCHAR(100),
  COMPLEMENTO         VARCHAR(20),        -- district ("Bairro")
  CIDADE              VARCHAR(30),
  ESTADO              VARCHAR(2),
  CEP                 VARCHAR(9),
  OBSERVACAO          VARCHAR(250),
  CTPS                VARCHAR(10),        -- work-card number
  SALARIO_BASE        NUMERIC(15,2),
  REPRESENTANTE       VARCHAR(1),         -- 'S' salesman
  COMISSAO            NUMERIC(9,2),       -- sales commission, percent
  SERIE               VARCHAR(10),        -- work-card series
  INSS                NUMERIC(9,2),       -- social-security discount, percent
  FONE_2              VARCHAR(14),
  AGENCIA             VARCHAR(10),
  CONTA               VARCHAR(10),
  SENHA_PONTO         VARCHAR(100),
  TURNO_1_ENT         TIME,
  TURNO_1_SAI         TIME,
  TURNO_2_ENT         TIME,
  TURNO_2_SAI         TIME,
  TURNO_3_ENT         TIME,
  TURNO_3_SAI         TIME,
  SOLICITA_PONTO      VARCHAR(1),         -- 'S' punches the time clock
  FOTO                VARCHAR(255),       -- full path of the photo file
  NOME_CRACHA         VARCHAR(16),        -- name on the badge
  FUNCAO              VARCHAR(16),        -- job title on the badge
  CARGA_HORARIA_DIA   TIME,
  CARGA_HORARIA_SAB   TIME,
  CARGA_HORARIA_DOM   TIME,
  SOLICITA_PONTO_SAB  VARCHAR(1),
  SOLICITA_PONTO_DOM  VARCHAR(1),
  DEMITIDO            VARCHAR(1),         -- 'N' active, 'S' dismissed
  DATA_ADMISSAO       DATE,
  ASS_CARTEIRA        DATE,               -- work card signed
  DATA_DEMISSAO       DATE,
  MOTIVO_DEMISSAO     VARCHAR(50),
  COD_FUNCIONARIO     VARCHAR(4),         -- "0001", "0002", ...
  PIS                 VARCHAR(20),
  CONSTRAINT PK_FUNCIONARIO PRIMARY KEY (ID_FUNCIONARIO)
);

CREATE INDEX IX_FUNCIONARIO_COD_FUNCIONARIO ON FUNCIONARIO (COD_FUNCIONARIO);
CREATE INDEX IX_FUNCIONARIO_NOME ON FUNCIONARIO (NOME);

/*
  Holidays registered in the time-clock book.  Nothing reads the table;
  registering the same date twice gives two rows, so no key.
*/
CREATE TABLE FERIADO (
  DATA  DATE
);

CREATE INDEX IX_FERIADO_DATA ON FERIADO (DATA);

COMMIT;
