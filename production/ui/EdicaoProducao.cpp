/*
 * Both editor-closing steps run inside a catch for SqlError and show the message, so no database
 * error leaves either function.
 */
#include "EdicaoProducao.h"

#include "DiarioAlteracao.h"
#include "Dialogs.h"

void encerrarDiario(DiarioAlteracao* diario)
{
    try {
        if (diario)
            diario->encerrar();
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

void descartarEdicao(bool novo, bool confirmado, int chave, DiarioAlteracao* diario,
                     const std::function<void(int)>& descartarItens,
                     const std::function<void(int, const DiarioAlteracao&)>& removerAdicionados)
{
    try {
        // A key of 0 or less means none was reserved, so there is nothing to discard under it.
        if (novo && !confirmado && chave > 0)
            descartarItens(chave);
        if (diario) {
            if (!confirmado)
                removerAdicionados(chave, *diario);
            diario->encerrar();
        }
    } catch (const SqlError& e) {
        showError(e.message());
    }
}
