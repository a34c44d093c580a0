#include "UnitChat.h"

#include "Clock.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "HistoricoChat.h"
#include "RowModel.h"
#include "Sessao.h"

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

TFrmChat::TFrmChat(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmChat"));
    setWindowTitle(QStringLiteral("Histórico de Chat"));
    resize(900, 600);

    auto* layout = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    menu->addAction(QStringLiteral("ATALHOS:"))->setEnabled(false);
    auto* sair = new QAction(QStringLiteral("|| Sair - (Ctrl + X) ||"), this);
    sair->setObjectName(QStringLiteral("Sair1"));
    sair->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    sair->setShortcutContext(Qt::WindowShortcut);
    connect(sair, &QAction::triggered, this, &TFrmChat::Sair);
    menu->addAction(sair);
    addAction(sair);
    layout->setMenuBar(menu);

    auto* botoes = new QHBoxLayout;
    JvXPButton1 = botao(this, QStringLiteral("JvXPButton1"), QStringLiteral("Filtros"));
    connect(JvXPButton1, &QPushButton::clicked, this, &TFrmChat::Filtros);
    botoes->addWidget(JvXPButton1);
    botoes->addStretch();
    auto* btnSair = botao(this, QStringLiteral("JvXPButton6"), QStringLiteral("Sair"));
    connect(btnSair, &QPushButton::clicked, this, &TFrmChat::Sair);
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
    RadioButton1 = new QRadioButton(QStringLiteral("Usuário"), PanelFiltros);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    connect(RadioButton1, &QRadioButton::clicked, this, &TFrmChat::RadioButton1Click);
    RadioButton2 = new QRadioButton(QStringLiteral("Data"), PanelFiltros);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    connect(RadioButton2, &QRadioButton::clicked, this, &TFrmChat::RadioButton2Click);
    pl->addWidget(RadioButton1);
    pl->addWidget(RadioButton2);
    cbFiltroUsuario = new QComboBox(PanelFiltros);
    cbFiltroUsuario->setObjectName(QStringLiteral("cbFiltroUsuario"));
    cbFiltroUsuario->setMinimumWidth(160);
    cbFiltroUsuario->installEventFilter(this);
    pl->addWidget(cbFiltroUsuario);
    edtFiltroData = new QDateEdit(PanelFiltros);
    edtFiltroData->setObjectName(QStringLiteral("edtFiltroData"));
    edtFiltroData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtFiltroData->setCalendarPopup(true);
    edtFiltroData->installEventFilter(this);
    edtFiltroData->hide();
    pl->addWidget(edtFiltroData);
    auto* localizar = botao(PanelFiltros, QStringLiteral("JvXPButton5"), QStringLiteral("..."));
    localizar->setToolTip(QStringLiteral("Localizar"));
    localizar->setMaximumWidth(32);
    connect(localizar, &QPushButton::clicked, this, &TFrmChat::Localizar);
    pl->addWidget(localizar);
    pl->addStretch();
    Label2 = new QLabel(QStringLiteral("x"), PanelFiltros);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setToolTip(QStringLiteral("Fechar Consulta"));
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->installEventFilter(this);
    pl->addWidget(Label2);
    PanelFiltros->hide();
    layout->addWidget(PanelFiltros);

    m_modelo = new RowModel(this);
    m_modelo->setColunas({{QStringLiteral("DATA"), QStringLiteral("Data"), ColunaGrade::Data, 90},
                          {QStringLiteral("HORA"), QStringLiteral("Hora"), ColunaGrade::Hora, 80},
                          {QStringLiteral("ID_USUARIO_ENVIO"), QStringLiteral("Enviado de"), ColunaGrade::Texto, 100},
                          {QStringLiteral("ID_USUARIO_RECEB"), QStringLiteral("Enviado Para"), ColunaGrade::Texto, 100},
                          {QStringLiteral("MENSAGEM"), QStringLiteral("Mensagem"), ColunaGrade::Texto, 420},
                          {QStringLiteral("LIDA"), QStringLiteral("Recebida?"), ColunaGrade::Texto, 70}});
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_modelo);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    for (int c = 0; c < m_modelo->colunas().size(); ++c)
        DBGrid1->setColumnWidth(c, m_modelo->colunas()[c].largura);
    layout->addWidget(DBGrid1, 1);

    aplicarHabitos(this, false);
}

void TFrmChat::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_aberto)
        return;
    m_aberto = true;
    aplicarFundo(this);
    carregarInicial();
    DBGrid1->setFocus();
}

void TFrmChat::carregarInicial()
{
    // Without the "Financeiro" right: one's own conversations only, and no filters.
    const Sessao& s = Sessao::atual();
    m_todas = s.MOVIMENTOS;
    JvXPButton1->setVisible(m_todas);
    try {
        m_modelo->carregar(m_todas ? HistoricoChat::todas() : HistoricoChat::doUsuario(s.usuario));
    } catch (const SqlError& err) {
        showError(err.message());
    }
    irParaUltima();
}

void TFrmChat::irParaUltima()
{
    const int n = m_modelo->rowCount();
    if (n == 0)
        return;
    DBGrid1->selectRow(n - 1);
    DBGrid1->scrollTo(m_modelo->index(n - 1, 0));
}

void TFrmChat::Filtros()
{
    if (!m_todas)
        return;
    PanelFiltros->show();
    RadioButton1->setChecked(true);
    RadioButton1Click();
}

void TFrmChat::RadioButton1Click()
{
    edtFiltroData->hide();
    cbFiltroUsuario->clear();
    try {
        Sql q = HistoricoChat::logins();
        while (q.next())
            cbFiltroUsuario->addItem(q.text(QStringLiteral("LOGIN")));
    } catch (const SqlError& err) {
        showError(err.message());
    }
    cbFiltroUsuario->setCurrentIndex(-1); // nothing chosen
    cbFiltroUsuario->show();
    cbFiltroUsuario->setFocus();
}

void TFrmChat::RadioButton2Click()
{
    cbFiltroUsuario->hide();
    edtFiltroData->setDate(Clock::today());
    edtFiltroData->show();
    edtFiltroData->setFocus();
}

void TFrmChat::Localizar()
{
    if (!m_todas)
        return;
    try {
        if (RadioButton2->isChecked())
            m_modelo->carregar(HistoricoChat::doDia(edtFiltroData->date()));
        else
            m_modelo->carregar(HistoricoChat::doUsuario(cbFiltroUsuario->currentText()));
    } catch (const SqlError& err) {
        showError(err.message());
        return;
    }
    PanelFiltros->hide();
    irParaUltima();
    DBGrid1->setFocus();
}

void TFrmChat::FecharFiltros()
{
    PanelFiltros->hide();
    DBGrid1->setFocus();
}

bool TFrmChat::eventFilter(QObject* o, QEvent* e)
{
    if (o == Label2) {
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            FecharFiltros();
            return true;
        }
        return QDialog::eventFilter(o, e);
    }
    if ((o == cbFiltroUsuario || o == edtFiltroData) && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool solto = e->type() == QEvent::KeyRelease;
        // Down in the login box goes to the date; Up in the date goes back to the login box.
        // Both act when the key is released and keep the key from the control.
        if (o == cbFiltroUsuario && k->key() == Qt::Key_Down && k->modifiers() == Qt::NoModifier && RadioButton1->isChecked()) {
            if (solto) {
                RadioButton2->setChecked(true);
                RadioButton2Click();
            }
            return true;
        }
        if (o == edtFiltroData && k->key() == Qt::Key_Up && k->modifiers() == Qt::NoModifier && RadioButton2->isChecked()) {
            if (solto) {
                RadioButton1->setChecked(true);
                RadioButton1Click();
            }
            return true;
        }
        // As in every filter panel: Enter searches, Esc hides the panel.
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
