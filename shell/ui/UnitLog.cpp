/*
 * Shows the LOG table read-only in a sortable grid. When the dialog is first shown it loads every
 * row; the filter panel then replaces the grid's rows with those of one day or one user, and
 * "Ordenar Por" or a click on a column header sorts what is loaded. Database failures are reported
 * with a message and leave the grid as it was.
 */
#include "UnitLog.h"

#include "Dialogs.h"
#include "Estilo.h"
#include "LogConsulta.h"
#include "RowModel.h"
#include "TelaLeitura.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFrmLog::TFrmLog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmLog"));
    setWindowTitle(QStringLiteral("Log de Registro"));
    resize(900, 600);

    auto* layout = new QVBoxLayout(this);
    // The "Sair" menu action and the "Sair" button both end in Sair, which rejects the dialog.
    connect(menuSair(this, layout, QStringLiteral("actSair")), &QAction::triggered, this, &TFrmLog::Sair);

    auto* botoes = new QHBoxLayout;
    auto* btnFiltros = botaoTela(this, QStringLiteral("btnFiltros"), QStringLiteral("Filtros"));
    connect(btnFiltros, &QPushButton::clicked, this, &TFrmLog::Filtros);
    botoes->addWidget(btnFiltros);
    botoes->addStretch();
    auto* btnOrdenar = botaoTela(this, QStringLiteral("btnOrdenar"), QStringLiteral("Ordenar Por"));
    connect(btnOrdenar, &QPushButton::clicked, this, &TFrmLog::Ordenar);
    botoes->addWidget(btnOrdenar);
    cbOrdem = new QComboBox(this);
    cbOrdem->setObjectName(QStringLiteral("cbOrdem"));
    // The items follow the order of the grid's columns, so the combo's index is the column index
    // Ordenar passes to the sort.
    cbOrdem->addItems({QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("Usuário"), QStringLiteral("Operação")});
    cbOrdem->setCurrentIndex(0);
    botoes->addWidget(cbOrdem);
    auto* btnSair = botaoTela(this, QStringLiteral("btnSair"), QStringLiteral("Sair"));
    connect(btnSair, &QPushButton::clicked, this, &TFrmLog::Sair);
    botoes->addWidget(btnSair);
    layout->addLayout(botoes);

    // The panel is given the object names its controls take and the source of its list of logins;
    // it reports back only through its two signals.
    PanelFiltros = new PainelUsuarioData({QStringLiteral("rbUsuario"), QStringLiteral("rbData"), QStringLiteral("dtpFiltroData"),
                                          QStringLiteral("btnLocalizar"), QStringLiteral("lblFechar")},
                                         &LogConsulta::logins, this);
    connect(PanelFiltros, &PainelUsuarioData::localizarPedido, this, &TFrmLog::Localizar);
    connect(PanelFiltros, &PainelUsuarioData::fecharPedido, this, &TFrmLog::FecharFiltros);
    layout->addWidget(PanelFiltros);

    m_modelo = new RowModel(this);
    m_modelo->setColunas({{QStringLiteral("DATA"), QStringLiteral("Data"), ColunaGrade::Data, 90},
                          {QStringLiteral("HORA"), QStringLiteral("Hora"), ColunaGrade::Hora, 80},
                          {QStringLiteral("USUARIO"), QStringLiteral("Usuário"), ColunaGrade::Texto, 100},
                          {QStringLiteral("OPERACAO"), QStringLiteral("Operação"), ColunaGrade::Texto, 560}});
    DBGrid1 = gradeLeitura(this, m_modelo);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    // A header click sorts by the clicked column, the same sort Ordenar runs with the combo's
    // index.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { m_modelo->OrdenaDataSetGrid(c); });
    layout->addWidget(DBGrid1, 1);

    // Done last, after every control exists.
    aplicarHabitos(this, false);
}

void TFrmLog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first show loads the rows; later shows keep whatever search is on screen.
    if (m_aberto)
        return;
    m_aberto = true;
    aplicarFundo(this);
    carregarTodos();
    DBGrid1->setFocus();
}

void TFrmLog::carregarTodos()
{
    // On a database error the model keeps the rows it had, so the first-row selection below still
    // applies to them.
    try {
        m_modelo->abrir(LogConsulta::lista());
    } catch (const SqlError& err) {
        showError(err.message());
    }
    if (m_modelo->rowCount() > 0)
        DBGrid1->selectRow(0);
}

void TFrmLog::Filtros() { PanelFiltros->abrir(); }
void TFrmLog::rbUsuarioClick() { PanelFiltros->modoUsuario(); }
void TFrmLog::rbDataClick() { PanelFiltros->modoData(); }

void TFrmLog::Localizar()
{
    try {
        // A day search uses the panel's date, otherwise its login; each replaces every row in the
        // grid.
        if (PanelFiltros->porData())
            m_modelo->abrir(LogConsulta::listaPorData(PanelFiltros->data()));
        else
            m_modelo->abrir(LogConsulta::listaPorUsuario(PanelFiltros->login()));
    } catch (const SqlError& err) {
        showError(err.message());
        // The panel stays open on an error so the search can be changed and run again.
        return;
    }
    PanelFiltros->hide();
    if (m_modelo->rowCount() > 0)
        DBGrid1->selectRow(0);
    DBGrid1->setFocus();
}

void TFrmLog::Ordenar()
{
    // Sorts the rows already loaded; no query is run.
    m_modelo->OrdenaDataSetGrid(cbOrdem->currentIndex());
}

void TFrmLog::FecharFiltros()
{
    PanelFiltros->hide();
    DBGrid1->setFocus();
}
