#pragma once
// How the production item editors (service orders, batches) end. A new record works under a
// key reserved when its editor opens; an existing one keeps an undo journal of the items
// added while it is altered.

#include <QList>
#include <functional>

class DiarioAlteracao;

// Closes the journal of a confirmed alteration (what it added stays). An error is shown.
void encerrarDiario(DiarioAlteracao* diario);

// An editor closing: unconfirmed, a new record leaves nothing under its reserved key
// (`descartarItens`) and an alteration takes out the items its journal added
// (`removerAdicionados`); the journal is closed either way. Errors are shown, never thrown:
// it runs while the editor is being destroyed.
void descartarEdicao(bool novo, bool confirmado, int chave, DiarioAlteracao* diario,
                     const std::function<void(int chave)>& descartarItens,
                     const std::function<void(int chave, const DiarioAlteracao&)>& removerAdicionados);
