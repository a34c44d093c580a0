/*
  The city and state pairs of the customers, each pair once (as SELECT
  DISTINCT CIDADE, ESTADO FROM CLIENTE gives them), by city and then state,
  a NULL before the values.

  Walks the index on CLIENTE (CIDADE, ESTADO) one pair at a time: each step
  is a short read that starts just past the pair before, so the work grows
  with the number of pairs, not with the number of customers.  A step's
  lower bound is the value before it followed by ASCII_CHAR(1), the least
  key above it in the index; the strict comparison beside it keeps the
  result exact whatever plan the engine chooses.
*/

SET TERM ^ ;

CREATE PROCEDURE SP_CIDADES_CLIENTES
RETURNS (
  CIDADE  TYPE OF COLUMN CLIENTE.CIDADE,
  ESTADO  TYPE OF COLUMN CLIENTE.ESTADO
)
AS
  DECLARE C TYPE OF COLUMN CLIENTE.CIDADE;
  DECLARE E TYPE OF COLUMN CLIENTE.ESTADO;
  DECLARE PROXIMO VARCHAR(31) CHARACTER SET UTF8;
BEGIN
  /* The first city: NULL when some customer has none. */
  IF (EXISTS (SELECT 1 FROM CLIENTE WHERE CIDADE IS NULL)) THEN
    CIDADE = NULL;
  ELSE
  BEGIN
    C = NULL;
    SELECT FIRST 1 CIDADE FROM CLIENTE
     WHERE CIDADE >= ASCII_CHAR(0)
     ORDER BY CIDADE, ESTADO
      INTO :C;
    IF (C IS NULL) THEN
      EXIT;
    CIDADE = C;
  END

  WHILE (1 = 1) DO
  BEGIN
    /* The states of this city: NULL first, when some customer of it has none. */
    IF (EXISTS (SELECT 1 FROM CLIENTE WHERE CIDADE IS NOT DISTINCT FROM :CIDADE AND ESTADO IS NULL)) THEN
    BEGIN
      ESTADO = NULL;
      SUSPEND;
    END
    E = NULL;
    SELECT FIRST 1 ESTADO FROM CLIENTE
     WHERE CIDADE IS NOT DISTINCT FROM :CIDADE AND ESTADO >= ASCII_CHAR(0)
     ORDER BY CIDADE, ESTADO
      INTO :E;
    WHILE (E IS NOT NULL) DO
    BEGIN
      ESTADO = E;
      SUSPEND;
      PROXIMO = ESTADO || ASCII_CHAR(1);
      E = NULL;
      SELECT FIRST 1 ESTADO FROM CLIENTE
       WHERE CIDADE IS NOT DISTINCT FROM :CIDADE AND ESTADO > :ESTADO AND ESTADO >= :PROXIMO
       ORDER BY CIDADE, ESTADO
        INTO :E;
    END

    /* The next city. */
    C = NULL;
    IF (CIDADE IS NULL) THEN
      SELECT FIRST 1 CIDADE FROM CLIENTE
       WHERE CIDADE >= ASCII_CHAR(0)
       ORDER BY CIDADE, ESTADO
        INTO :C;
    ELSE
    BEGIN
      PROXIMO = CIDADE || ASCII_CHAR(1);
      SELECT FIRST 1 CIDADE FROM CLIENTE
       WHERE CIDADE > :CIDADE AND CIDADE >= :PROXIMO
       ORDER BY CIDADE, ESTADO
        INTO :C;
    END
    IF (C IS NULL) THEN
      EXIT;
    CIDADE = C;
  END
END^

SET TERM ; ^
