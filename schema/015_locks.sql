/*
  Lock rows. A check followed by a write that two workstations could both pass (a login
  or a description that must not repeat) first writes the row named after it, in the same
  transaction, so that the second workstation waits for the first and sees its result.
*/

CREATE TABLE TRAVA (
    NOME        VARCHAR(31) NOT NULL,
    CONSTRAINT PK_TRAVA PRIMARY KEY (NOME)
);
