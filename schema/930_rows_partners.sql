/*
  Default partners every new database holds.

  The default supplier and the default employee, both keyed
  '000.000.000-00'.  The supplier and employee screens refuse to change,
  delete or dismiss them.  The default employee also stands for "no
  employee": it is the placeholder member of an empty production cell.
  It is not a salesman and does not punch the time clock.  Its running
  code is '0000', so the first real employee still gets '0001'.
  Both keys are typed text, so there is no generator to advance.
*/

INSERT INTO FORNECEDOR (
  ID_FORNECEDOR, TIPO_PESSOA, NOME, NOME_FANTASIA, RG_INSC_EST, CONTATO,
  FONE_1, FONE_2, FAX, RAMAL, ENDERECO, COMPLEMENTO, CIDADE, ESTADO, CEP,
  OBSERVACAO, PAGAR_ROY, BANCO, AGENCIA, CONTA)
VALUES (
  '000.000.000-00', 'F', 'FORNECEDOR PADRÃO', 'FORNECEDOR PADRÃO', '', '',
  '', '', '', '', '', '', '', '', '',
  'FORNECEDOR PADRÃO DO SISTEMA', 'N', '', '', '');

INSERT INTO FUNCIONARIO (
  ID_FUNCIONARIO, NOME, RG, FONE, ENDERECO, COMPLEMENTO, CIDADE, ESTADO,
  CEP, OBSERVACAO, CTPS, SALARIO_BASE, REPRESENTANTE, COMISSAO, SERIE,
  INSS, FONE_2, AGENCIA, CONTA, SENHA_PONTO,
  TURNO_1_ENT, TURNO_1_SAI, TURNO_2_ENT, TURNO_2_SAI, TURNO_3_ENT,
  TURNO_3_SAI, SOLICITA_PONTO, FOTO, NOME_CRACHA, FUNCAO,
  CARGA_HORARIA_DIA, CARGA_HORARIA_SAB, CARGA_HORARIA_DOM,
  SOLICITA_PONTO_SAB, SOLICITA_PONTO_DOM, DEMITIDO,
  DATA_ADMISSAO, ASS_CARTEIRA, DATA_DEMISSAO, MOTIVO_DEMISSAO,
  COD_FUNCIONARIO, PIS)
VALUES (
  '000.000.000-00', 'FUNCIONÁRIO PADRÃO', '', '', '', '', '', '',
  '', 'FUNCIONÁRIO PADRÃO DO SISTEMA', '', 0, 'N', 0, '',
  0, '', '', '', '',
  '00:00:00', '00:00:00', '00:00:00', '00:00:00', '00:00:00',
  '00:00:00', 'N', '', 'PADRÃO', '',
  '00:00:00', '00:00:00', '00:00:00',
  'N', 'N', 'N',
  NULL, NULL, NULL, '',
  '0000', '');

COMMIT;
