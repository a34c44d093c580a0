/*
 * Lists colours or fabric colours, depending on the side it is built with, on the shared ListForm
 * grid. Each side takes its key column, titles, messages and log prefix from textos(lado).
 * Loading, searching and deleting go through RegistroCores with that side. The editor class is
 * also picked by side. The default row is refused before any editor or delete prompt. TFrmCores
 * fixes the side to Cor, and registrarTelasCores exposes both lists by name.
 */
#include "UnitCores.h"

#include "Dialogs.h"
#include "Sessao.h"
#include "Telas.h"
#include "UnitCadCores.h"
#include "UnitCadEstofados.h"
#include "UnitEstofados.h"
#include "WidgetDialogs.h"

#include <QTableView>
#include <memory>

using namespace RegistroCores;

ListaCores::ListaCores(Lado lado, const QString& nome, QWidget* parent)
    : ListForm(nome, textos(lado).tituloLista, parent)
    , m_lado(lado)
{
    const TextosLado& t = textos(lado);
    TextosLista tl;
    tl.incluir = QStringLiteral("Nova Cor");
    tl.alterar = QStringLiteral("Alterar Cor");
    tl.excluir = QStringLiteral("Excluir Cor");
    tl.menuIncluir = QStringLiteral("|| Nova Cor  - (F2) ||");
    tl.menuAlterar = QStringLiteral("|| Alterar Cor - (Insert) ||");
    tl.menuExcluir = QStringLiteral("|| Excluir Cor - (Delete) ||");
    // The key column and sort key come from the side, so one grid layout serves both lists; the
    // search radios offer only code and name.
    montar({{t.chave, "Código", ColunaGrade::Inteiro, 70},
            {"COR", "Cor", ColunaGrade::Texto, 300},
            {"SIGLA", "Sigla de Impressão", ColunaGrade::Texto, 140}},
           t.chave, tl, {{"Código", t.chave}, {"Cor", "COR"}, {"Sigla de Impressão", "SIGLA"}}, t.ordemLista,
           {{"rbCodigo", "Código"}, {"rbCor", "Cor"}}, 20, true);

    ativarMostrarTodos([this](bool porCodigo) { m_porNome = !porCodigo; });
}

void ListaCores::carregarLista()
{
    modelo()->carregar(listar(m_lado, m_porNome));
}

bool ListaCores::abrirEditor()
{
    LinhaCor linha;
    const int r = linhaAtual();
    // Any operation other than insert needs a selected row; without one the editor is not opened
    // and nothing reloads.
    if (OP != QLatin1String("I")) {
        if (r < 0)
            return false;
        linha.id = modelo()->inteiro(r, m_campoChave);
        linha.dados.cor = modelo()->valor(r, "COR").toString();
        linha.dados.sigla = modelo()->valor(r, "SIGLA").toString();
        // The default row is never opened, not even for viewing.
        if (ehPadrao(linha.id, linha.dados.cor)) {
            showMessage(impossivelAlterar);
            return false;
        }
    }
    std::unique_ptr<EditorCores> editor;
    // Both editors share the EditorCores interface, so the code below does not depend on which
    // side opened it.
    if (m_lado == Lado::Cor)
        editor = std::make_unique<TFrmCadCores>(OP, linha, this);
    else
        editor = std::make_unique<TFrmCadEstofados>(OP, linha, this);
    openModal(editor.get());
    // This also counts as a change when the editor was cancelled after it had already included
    // rows.
    return editor->confirmado() || editor->incluidas() > 0;
}

bool ListaCores::excluirRegistro(int linha)
{
    const TextosLado& t = textos(m_lado);
    const int id = modelo()->inteiro(linha, m_campoChave);
    const QString nome = modelo()->valor(linha, "COR").toString();
    if (ehPadrao(id, nome)) {
        showMessage(impossivelExcluir);
        return false;
    }
    if (!askYesNo(t.perguntaExcluir))
        return false;
    excluir(m_lado, id, nome);
    showMessage(t.excluida);
    return true;
}

void ListaCores::pesquisar(int opcao, const QString& texto)
{
    static const char* titulos[] = {"Código", "Cor"};
    // Clamping keeps titulos and the Busca value in range: an opcao of 5 searches and logs as 1,
    // "Cor".
    const int i = qBound(0, opcao, 1);
    modelo()->carregar(RegistroCores::pesquisar(m_lado, static_cast<Busca>(i), texto));
    RegistrarLog(textos(m_lado).logLocalizou + QString::fromUtf8(titulos[i]) + QStringLiteral(" -> ") + texto);
}

// ---------------------------------------------------------------- TFrmCores

TFrmCores::TFrmCores(QWidget* parent)
    : ListaCores(Lado::Cor, QStringLiteral("FrmCores"), parent)
{
}

// The main window creates these lists by these names, each with the parent it passes.
void registrarTelasCores()
{
    registrarTela(QStringLiteral("TFrmCores"), [](QWidget* p) { return new TFrmCores(p); });
    registrarTela(QStringLiteral("TFrmEstofados"), [](QWidget* p) { return new TFrmEstofados(p); });
}
