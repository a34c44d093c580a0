/*
  FUNCIONARIO_PAGAMENTO.NOME_FUNCIONARIO: the NOME of the employee whose key the line holds
  (ID_FUNCIONARIO_PAGAMENTO), empty while no employee has that key. The triggers below keep it,
  in the transaction of every write of a line and of every change of an employee's name or key,
  whoever writes it: the program, the support tools or a statement typed at the console.
  Nothing else writes it. A start of the program that finds either trigger missing runs this
  script again (each one is made or remade).

  The payment list shows the lines by due date and then the employee's name (or by name and
  then due date): with the name beside the due date in one index (850_indexes.sql), it gives
  its first rows as it walks that index, instead of reading and sorting every line the store
  ever wrote before the first one.
*/

SET TERM ^ ;

/* A line takes its employee's name whenever it is written. */
CREATE OR ALTER TRIGGER FUNCIONARIO_PAGAMENTO_NOME FOR FUNCIONARIO_PAGAMENTO
ACTIVE BEFORE INSERT OR UPDATE POSITION 100
AS
BEGIN
  NEW.NOME_FUNCIONARIO = (SELECT F.NOME FROM FUNCIONARIO F WHERE F.ID_FUNCIONARIO = NEW.ID_FUNCIONARIO_PAGAMENTO);
END^

/* An employee's lines follow his name; those of a key that no longer names him lose it, and
   the lines of a key given to an employee take his. */
CREATE OR ALTER TRIGGER FUNCIONARIO_NOME_PAGAMENTOS FOR FUNCIONARIO
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 100
AS
BEGIN
  IF (UPDATING) THEN
    IF (OLD.ID_FUNCIONARIO = NEW.ID_FUNCIONARIO AND OLD.NOME IS NOT DISTINCT FROM NEW.NOME) THEN
      EXIT;
  /* The line's own trigger reads the name again: NULL once no employee has the key. */
  IF (DELETING OR (UPDATING AND OLD.ID_FUNCIONARIO <> NEW.ID_FUNCIONARIO)) THEN
    UPDATE FUNCIONARIO_PAGAMENTO SET NOME_FUNCIONARIO = NULL
    WHERE ID_FUNCIONARIO_PAGAMENTO = OLD.ID_FUNCIONARIO AND NOME_FUNCIONARIO IS NOT NULL;
  IF (NOT DELETING) THEN
    UPDATE FUNCIONARIO_PAGAMENTO SET NOME_FUNCIONARIO = NEW.NOME
    WHERE ID_FUNCIONARIO_PAGAMENTO = NEW.ID_FUNCIONARIO AND NOME_FUNCIONARIO IS DISTINCT FROM NEW.NOME;
END^

SET TERM ; ^
