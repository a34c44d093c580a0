/*
 * Lists the purchase requests for ListForm, reading rows from SolCompras::lista, creating one
 * through TFrmCadSolCompra when the operation is I, deleting through SolCompras::excluir after a
 * right check and a confirmation, and printing the current request by loading it with
 * SolCompras::ler and showing the built report.
 */
#include "UnitSolCompra.h"

#include "Dialogs.h"
#include "Permissoes.h"
#include "ReportForm.h"
#include "ReportPreview.h"
#include "Sessao.h"
#include "SolCompras.h"
#include "UnitCadSolCompra.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QPushButton>

TFrmSolCompra::TFrmSolCompra(QWidget* parent)
    : ListForm(QStringLiteral("FrmSolCompra"), QStringLiteral("Solicitação de Compra"), parent)
{
    TextosLista t;
    t.incluir = QStringLiteral("Nova Solicitação");
    t.excluir = QStringLiteral("Excluir Solicitação");
    t.imprimir = QStringLiteral("Imprimir Solicitação");
    t.menuIncluir = QStringLiteral("|| Nova Solicitação - (F2) ||");
    t.menuExcluir = QStringLiteral("|| Excluir Solicitação - (Delete) ||");
    t.menuImprimir = QStringLiteral("|| Imprimir Solicitação - (Ctrl + I) ||");
    using C = ColunaGrade;
    montar({{"ID_SOL_COMPRA", "Código", C::Inteiro, 90},
            {"DATA_SOL", "Data da Solicitação", C::Data, 140},
            {"NOME", "Fornecedor", C::Texto, 280},
            {"OBS", "Observações", C::Texto, 320}},
           QStringLiteral("ID_SOL_COMPRA"), t, {}, QString());
    // A request is never altered: only written, printed or deleted.
    for (const char* nome : {"btnAlterar", "actAlterar"})
        if (QObject* o = findChild<QObject*>(QString::fromLatin1(nome))) {
            // A name may belong to a button or to an action; each kind is hidden its own way, and
            // a name found as neither is left alone.
            if (auto* b = qobject_cast<QPushButton*>(o))
                b->hide();
            else if (auto* a = qobject_cast<QAction*>(o))
                a->setVisible(false);
        }
}

void TFrmSolCompra::carregarLista()
{
    modelo()->abrir(SolCompras::lista());
}

void TFrmSolCompra::aplicarPermissoes()
{
    // The base rules run first so the lines below override whatever they set for Alterar and
    // Imprimir.
    ListForm::aplicarPermissoes();
    const bool linhas = modelo()->rowCount() > 0;
    for (const char* nome : {"btnAlterar", "actAlterar"})
        if (QObject* o = findChild<QObject*>(QString::fromLatin1(nome)))
            o->setProperty("enabled", false);
    // Printing needs a row, so it is enabled only while the model holds at least one.
    for (const char* nome : {"btnImprimir", "actImprimir"})
        if (QObject* o = findChild<QObject*>(QString::fromLatin1(nome)))
            o->setProperty("enabled", linhas);
}

bool TFrmSolCompra::abrirEditor()
{
    // Only inclusion opens the editor; any other OP returns false without opening it.
    if (OP != QLatin1String("I"))
        return false;
    TFrmCadSolCompra editor(this);
    openModal(&editor);
    if (editor.confirmado())
        Aux = QString::number(editor.codigo());
    return editor.confirmado();
}

bool TFrmSolCompra::excluirRegistro(int linha)
{
    // The right is checked before the id is read or the question asked, so a user without it sees
    // no confirmation.
    if (!confereDireito(Sessao::atual().EXCLUI, QStringLiteral("Excluir")))
        return false;
    const int id = modelo()->inteiro(linha, QStringLiteral("ID_SOL_COMPRA"));
    if (!askYesNo(QStringLiteral("Deseja Realmente Excluir Essa Solicitação de Compra?")))
        return false;
    SolCompras::excluir(id);
    return true;
}

void TFrmSolCompra::imprimir()
{
    if (!podeImprimir())
        return;
    const int r = linhaAtual();
    // A negative index means no current row, and nothing is printed.
    if (r < 0)
        return;
    try {
        // An empty optional, a request no longer found, ends printing silently with no log entry.
        const std::optional<SolCompras::Impressao> s = SolCompras::ler(modelo()->inteiro(r, QStringLiteral("ID_SOL_COMPRA")));
        if (!s)
            return;
        RegistrarLog(QStringLiteral("Imprimiu Relatório de Solicitação de Compra"));
        ReportContent c;
        prepararCabecalho(c, QStringLiteral("Solicitação de Compra"), s->fornecedor);
        SolCompras::montarRelatorio(c, *s);
        mostrarRelatorio(c);
    } catch (const SqlError& e) {
        showError(e.message());
    }
}
