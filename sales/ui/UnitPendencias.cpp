/*
 * Lists the customer pendencies in a grid and lets the user add, change, delete or mark one as
 * done. The rows come from Pendencias::lista. abrirEditor hands the selected row's fields to
 * TFrmCadPendencias, while excluirRegistro and RegistrarConclusao act on the row's ID_PENDENCIA.
 * The Registrar Conclusão button is re-enabled or disabled each time the current row changes, and
 * typing a character in the grid starts a new pendency.
 */
#include "UnitPendencias.h"

#include "Dialogs.h"
#include "Pendencias.h"
#include "Sessao.h"
#include "UnitCadPendencias.h"
#include "WidgetDialogs.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <memory>

TFrmPendencias::TFrmPendencias(QWidget* parent)
    : ListForm(QStringLiteral("FrmPendencias"), QStringLiteral("Pendências com Clientes"), parent)
{
    TextosLista t;
    t.incluir = QStringLiteral("Nova Pendência");
    t.alterar = QStringLiteral("Alterar Pendência");
    t.excluir = QStringLiteral("Excluir Pendência");
    t.menuIncluir = QStringLiteral("|| Nova Pendência - (F2) ||");
    t.menuAlterar = QStringLiteral("|| Alterar Pendência - (Insert) ||");
    t.menuExcluir = QStringLiteral("|| Excluir Pendência - (Delete) ||");
    montar({{QStringLiteral("ID_PENDENCIA"), QStringLiteral("Código"), ColunaGrade::Inteiro, 70},
            {QStringLiteral("CLIENTE"), QStringLiteral("Cliente"), ColunaGrade::Texto, 250},
            {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), ColunaGrade::Texto, 350},
            {QStringLiteral("DATA"), QStringLiteral("Data"), ColunaGrade::Data, 90},
            {QStringLiteral("CONCLUIDO"), QStringLiteral("Concluida? (S/N)"), ColunaGrade::Texto, 100},
            {QStringLiteral("ID_CLIENTE"), QStringLiteral("CNPJ / CPF"), ColunaGrade::Texto, 0}},
           QStringLiteral("ID_PENDENCIA"), t, {}, {});
    grade()->setColumnHidden(5, true); // the customer's key, for the editor
    btnRegistrarConclusao = new QPushButton(QStringLiteral("Registrar Conclusão"), this);
    btnRegistrarConclusao->setObjectName(QStringLiteral("btnRegistrarConclusao"));
    btnRegistrarConclusao->setAutoDefault(false);
    barraBotoes()->insertWidget(3, btnRegistrarConclusao);
    connect(btnRegistrarConclusao, &QPushButton::clicked, this, &TFrmPendencias::RegistrarConclusao);
    grade()->installEventFilter(this);
    // Re-run on every row move, so the conclusion button follows the current row's CONCLUIDO.
    connect(grade()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { aplicarPermissoes(); });
}

void TFrmPendencias::carregarLista() { modelo()->carregar(Pendencias::lista()); }

void TFrmPendencias::aplicarPermissoes()
{
    ListForm::aplicarPermissoes();
    const int r = linhaAtual();
    // Enabled only when a row is selected and its CONCLUIDO is not exactly "S". "N", an empty
    // value or a lower-case "s" leave it enabled.
    btnRegistrarConclusao->setEnabled(r >= 0 && modelo()->texto(r, QStringLiteral("CONCLUIDO")) != QLatin1String("S"));
}

bool TFrmPendencias::abrirEditor()
{
    Pendencias::Dados d;
    int id = 0;
    const int r = linhaAtual();
    // Any OP other than "I" works on the current row: the editor gets its key, customer,
    // description and date. With no row selected, nothing opens and false is returned.
    if (OP != QLatin1String("I")) {
        if (r < 0)
            return false;
        id = modelo()->inteiro(r, QStringLiteral("ID_PENDENCIA"));
        d.idCliente = modelo()->valor(r, QStringLiteral("ID_CLIENTE")).toString();
        d.descricao = modelo()->valor(r, QStringLiteral("DESCRICAO")).toString();
        d.data = modelo()->valor(r, QStringLiteral("DATA")).toDate();
    }
    TFrmCadPendencias editor(OP, id, d, this);
    openModal(&editor);
    // Also true when the editor was cancelled after adding records, so additions made inside it
    // still count.
    return editor.confirmado() || editor.incluidas() > 0;
}

bool TFrmPendencias::excluirRegistro(int linha)
{
    if (!askYesNo(QStringLiteral("Deseja Realmente Excluir essa Pendência?")))
        return false;
    Pendencias::excluir(modelo()->inteiro(linha, QStringLiteral("ID_PENDENCIA")));
    showMessage(QStringLiteral("Pendência Excluída com Sucesso!"));
    return true;
}

void TFrmPendencias::RegistrarConclusao()
{
    const int r = linhaAtual();
    // Repeats aplicarPermissoes' rule, so a call that does not come from the button cannot
    // conclude a pendency already marked "S".
    if (!btnRegistrarConclusao->isEnabled() || r < 0)
        return;
    try {
        const bool feito = Pendencias::concluir(modelo()->inteiro(r, QStringLiteral("ID_PENDENCIA")),
                                                modelo()->valor(r, QStringLiteral("ID_CLIENTE")).toString());
        // Runs whatever concluir returns, but the message appears only when it returns true. If
        // concluir throws, this is skipped and the list stays as it was.
        reabrir();
        if (feito)
            showMessage(QStringLiteral("Pendência Registrada como Concluída!"));
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

bool TFrmPendencias::eventFilter(QObject* o, QEvent* e)
{
    // A character typed in the grid starts a new pendency.
    if (o == grade() && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Shift is allowed, so capitals start one too. Ctrl and Alt combinations and keys without
        // printable text (arrows, Delete, Insert) pass on to ListForm.
        if (!k->text().isEmpty() && k->text().at(0).isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            Incluir();
            return true;
        }
    }
    return ListForm::eventFilter(o, e);
}
