/*
 * Builds a log report screen whose options panel holds a single user choice, filled from
 * LogConsulta::usuarios the first time the screen is shown. Entry 0 is the "all" choice and has no
 * id. When the report is requested, montar reads the choice and returns a builder that writes the
 * header with the filter text and asks LogConsulta::montarRelatorio for the rows, passing either
 * the login or no value. The delegate changes only how the open list draws each user.
 */
#include "UnitRelLog.h"

#include "Dialogs.h"
#include "LogConsulta.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QListView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The open list shows each user as "key/login"; the closed choice shows the login.
class ItemUsuario : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Items without a UserRole id, such as the "all" entry, keep their plain text; a user with id
    // 7 and login admin is drawn as "7/admin".
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant id = index.data(Qt::UserRole);
        if (id.isValid())
            option->text = id.toString() + u'/' + index.data(Qt::DisplayRole).toString();
    }
};

} // namespace

TFrmRelLog::TFrmRelLog(QWidget* parent)
    : ReportForm(QStringLiteral("FrmRelLog"), QStringLiteral("Relatório - Log de Registro"), QStringLiteral("Log de Registro"), parent)
{
    auto* l = new QVBoxLayout(painelOpcoes());
    auto* grupo = new QGroupBox(QStringLiteral("  Opções:  "), painelOpcoes());
    grupo->setObjectName(QStringLiteral("gbOpcoes"));
    auto* gl = new QVBoxLayout(grupo);
    cbUsuarios = new QComboBox(grupo);
    cbUsuarios->setObjectName(QStringLiteral("cbUsuarios"));
    cbUsuarios->setMinimumWidth(320);
    gl->addWidget(cbUsuarios);
    l->addWidget(grupo);
    l->addStretch();

    if (auto* b = findChild<QPushButton*>(QStringLiteral("btnImprimir")))
        b->setToolTip(QStringLiteral("Imprimir"));
    if (auto* b = findChild<QPushButton*>(QStringLiteral("btnSair")))
        b->setToolTip(QStringLiteral("Sair"));
    imprimirComEnter(cbUsuarios);
    finalizar();
    // After the shared habits, which paint every list view of the screen.
    cbUsuarios->setItemDelegate(new ItemUsuario(cbUsuarios));
}

void TFrmRelLog::showEvent(QShowEvent* e)
{
    ReportForm::showEvent(e);
    // m_carregado stops the list from being reloaded on later shows, which would otherwise reset
    // the choice to entry 0.
    if (m_carregado)
        return;
    m_carregado = true;
    carregarUsuarios();
    cbUsuarios->setFocus();
}

void TFrmRelLog::carregarUsuarios()
{
    cbUsuarios->clear();
    // If the query fails, the list keeps only the "all" entry, the error is shown, and that entry
    // stays selected.
    cbUsuarios->addItem(todos(), QVariant());
    try {
        Sql q = LogConsulta::usuarios();
        while (q.next())
            cbUsuarios->addItem(q.text(QStringLiteral("LOGIN")), q.integer(QStringLiteral("ID_USUARIO")));
    } catch (const SqlError& err) {
        showError(err.message());
    }
    cbUsuarios->setCurrentIndex(0);
}

ReportForm::Montador TFrmRelLog::montar()
{
    std::optional<QString> usuario;
    QString filtro = todos();
    // currentText is the login, since the delegate changes only drawing, so the report filters by
    // login rather than by id.
    if (cbUsuarios->currentIndex() > 0) {
        usuario = cbUsuarios->currentText();
        filtro = *usuario;
    }
    // The builder captures copies of the choice, so changing the combo afterwards does not affect
    // a report already being built.
    return [usuario, filtro](ReportContent& r, Montagem& m) {
        m.cabecalho(r, QStringLiteral("Relatório de Log de Registro"), filtro);
        LogConsulta::montarRelatorio(r, usuario, m.db, m.primeiraVista);
        return true;
    };
}
