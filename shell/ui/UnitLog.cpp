#include "UnitLog.h"

#include "Clock.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "LogConsulta.h"
#include "RowModel.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QPushButton* botao(QWidget* pai, const QString& nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFrmLog::TFrmLog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmLog"));
    setWindowTitle(QStringLiteral("Log de Registro"));
    resize(900, 600);

    auto* layout = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    menu->addAction(QStringLiteral("ATALHOS:"))->setEnabled(false);
    auto* sair = new QAction(QStringLiteral("|| Sair - (Ctrl + X) ||"), this);
    sair->setObjectName(QStringLiteral("actSair"));
    sair->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(sair, &QAction::triggered, this, &TFrmLog::Sair);
    menu->addAction(sair);
    addAction(sair);
    layout->setMenuBar(menu);

    auto* botoes = new QHBoxLayout;
    auto* btnFiltros = botao(this, QStringLiteral("btnFiltros"), QStringLiteral("Filtros"));
    connect(btnFiltros, &QPushButton::clicked, this, &TFrmLog::Filtros);
    botoes->addWidget(btnFiltros);
    botoes->addStretch();
    auto* btnOrdenar = botao(this, QStringLiteral("btnOrdenar"), QStringLiteral("Ordenar Por"));
    connect(btnOrdenar, &QPushButton::clicked, this, &TFrmLog::Ordenar);
    botoes->addWidget(btnOrdenar);
    cbOrdem = new QComboBox(this);
    cbOrdem->setObjectName(QStringLiteral("cbOrdem"));
    cbOrdem->addItems({QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("Usuário"), QStringLiteral("Operação")});
    cbOrdem->setCurrentIndex(0);
    botoes->addWidget(cbOrdem);
    auto* btnSair = botao(this, QStringLiteral("btnSair"), QStringLiteral("Sair"));
    connect(btnSair, &QPushButton::clicked, this, &TFrmLog::Sair);
    botoes->addWidget(btnSair);
    layout->addLayout(botoes);

    // Filter panel, hidden until asked for.
    PanelFiltros = new QFrame(this);
    PanelFiltros->setObjectName(QStringLiteral("PanelFiltros"));
    PanelFiltros->setFrameShape(QFrame::StyledPanel);
    auto* pl = new QHBoxLayout(PanelFiltros);
    auto* titulo = new QLabel(QStringLiteral("Filtros"), PanelFiltros);
    titulo->setObjectName(QStringLiteral("lblFiltros"));
    pl->addWidget(titulo);
    rbUsuario = new QRadioButton(QStringLiteral("Usuário"), PanelFiltros);
    rbUsuario->setObjectName(QStringLiteral("rbUsuario"));
    rbUsuario->setChecked(true);
    connect(rbUsuario, &QRadioButton::clicked, this, &TFrmLog::rbUsuarioClick);
    rbData = new QRadioButton(QStringLiteral("Data"), PanelFiltros);
    rbData->setObjectName(QStringLiteral("rbData"));
    connect(rbData, &QRadioButton::clicked, this, &TFrmLog::rbDataClick);
    pl->addWidget(rbUsuario);
    pl->addWidget(rbData);
    cbFiltroUsuario = new QComboBox(PanelFiltros);
    cbFiltroUsuario->setObjectName(QStringLiteral("cbFiltroUsuario"));
    cbFiltroUsuario->setMinimumWidth(160);
    cbFiltroUsuario->installEventFilter(this);
    pl->addWidget(cbFiltroUsuario);
    dtpFiltroData = new QDateEdit(PanelFiltros);
    dtpFiltroData->setObjectName(QStringLiteral("dtpFiltroData"));
    dtpFiltroData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpFiltroData->setCalendarPopup(true);
    dtpFiltroData->installEventFilter(this);
    dtpFiltroData->hide();
    pl->addWidget(dtpFiltroData);
    auto* btnLocalizar = botao(PanelFiltros, QStringLiteral("btnLocalizar"), QStringLiteral("..."));
    btnLocalizar->setToolTip(QStringLiteral("Localizar"));
    btnLocalizar->setMaximumWidth(32);
    connect(btnLocalizar, &QPushButton::clicked, this, &TFrmLog::Localizar);
    pl->addWidget(btnLocalizar);
    pl->addStretch();
    lblFechar = new QLabel(QStringLiteral("x"), PanelFiltros);
    lblFechar->setObjectName(QStringLiteral("lblFechar"));
    lblFechar->setToolTip(QStringLiteral("Fechar Consulta"));
    lblFechar->setCursor(Qt::PointingHandCursor);
    lblFechar->installEventFilter(this);
    pl->addWidget(lblFechar);
    PanelFiltros->hide();
    layout->addWidget(PanelFiltros);

    m_modelo = new RowModel(this);
    m_modelo->setColunas({{QStringLiteral("DATA"), QStringLiteral("Data"), ColunaGrade::Data, 90},
                          {QStringLiteral("HORA"), QStringLiteral("Hora"), ColunaGrade::Hora, 80},
                          {QStringLiteral("USUARIO"), QStringLiteral("Usuário"), ColunaGrade::Texto, 100},
                          {QStringLiteral("OPERACAO"), QStringLiteral("Operação"), ColunaGrade::Texto, 560}});
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_modelo);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    for (int c = 0; c < m_modelo->colunas().size(); ++c)
        DBGrid1->setColumnWidth(c, m_modelo->colunas()[c].largura);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { m_modelo->OrdenaDataSetGrid(c); });
    layout->addWidget(DBGrid1, 1);

    aplicarHabitos(this, false);
}

void TFrmLog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_aberto)
        return;
    m_aberto = true;
    aplicarFundo(this);
    carregarTodos();
    DBGrid1->setFocus();
}

void TFrmLog::carregarTodos()
{
    try {
        m_modelo->carregar(LogConsulta::todos());
    } catch (const SqlError& err) {
        showError(err.message());
    }
    if (m_modelo->rowCount() > 0)
        DBGrid1->selectRow(0);
}

void TFrmLog::Filtros()
{
    PanelFiltros->show();
    rbUsuario->setChecked(true);
    rbUsuarioClick();
}

void TFrmLog::rbUsuarioClick()
{
    dtpFiltroData->hide();
    cbFiltroUsuario->clear();
    try {
        Sql q = LogConsulta::logins();
        while (q.next())
            cbFiltroUsuario->addItem(q.text(QStringLiteral("LOGIN")));
    } catch (const SqlError& err) {
        showError(err.message());
    }
    cbFiltroUsuario->setCurrentIndex(-1); // nothing chosen
    cbFiltroUsuario->show();
    cbFiltroUsuario->setFocus();
}

void TFrmLog::rbDataClick()
{
    cbFiltroUsuario->hide();
    dtpFiltroData->setDate(Clock::today());
    dtpFiltroData->show();
    dtpFiltroData->setFocus();
}

void TFrmLog::Localizar()
{
    try {
        if (rbData->isChecked())
            m_modelo->carregar(LogConsulta::porData(dtpFiltroData->date()));
        else
            m_modelo->carregar(LogConsulta::porUsuario(cbFiltroUsuario->currentText()));
    } catch (const SqlError& err) {
        showError(err.message());
        return;
    }
    PanelFiltros->hide();
    if (m_modelo->rowCount() > 0)
        DBGrid1->selectRow(0);
    DBGrid1->setFocus();
}

void TFrmLog::Ordenar()
{
    m_modelo->OrdenaDataSetGrid(cbOrdem->currentIndex());
}

void TFrmLog::FecharFiltros()
{
    PanelFiltros->hide();
    DBGrid1->setFocus();
}

bool TFrmLog::eventFilter(QObject* o, QEvent* e)
{
    if (o == lblFechar) {
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            FecharFiltros();
            return true;
        }
        return QDialog::eventFilter(o, e);
    }
    if ((o == cbFiltroUsuario || o == dtpFiltroData) && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool solto = e->type() == QEvent::KeyRelease;
        // Down in the user choice goes to the date; Up in the date goes back to the user.
        if (o == cbFiltroUsuario && k->key() == Qt::Key_Down && k->modifiers() == Qt::NoModifier && rbUsuario->isChecked()) {
            if (solto) {
                rbData->setChecked(true);
                rbDataClick();
            }
            return true;
        }
        if (o == dtpFiltroData && k->key() == Qt::Key_Up && k->modifiers() == Qt::NoModifier && rbData->isChecked()) {
            if (solto) {
                rbUsuario->setChecked(true);
                rbUsuarioClick();
            }
            return true;
        }
        if (!solto && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            Localizar();
            return true;
        }
        if (!solto && k->key() == Qt::Key_Escape) {
            FecharFiltros();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
