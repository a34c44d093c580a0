/*
 * The generic final consumer: the customer used for anonymous sales and
 * receivables. The customer screens never create, alter or delete it.
 */
INSERT INTO CLIENTE (ID_CLIENTE, COD_CLIENTE, NOME, TIPO_PESSOA, SPC,
                     DATA_CADASTRO, LIMITE, RENDA, ALUGUEL, USUARIO,
                     SITUACAO, EXCLUIDO, RESTANTE)
VALUES ('000.000.000-00', '0000', 'Consumidor Final', 'F', 'N',
        CURRENT_DATE, 0, 0, 0, 'SISTEMA',
        'O', 'N', 0);

COMMIT;
