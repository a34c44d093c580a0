/*
 * Builds the widgets the read-only viewer screens share: a button Enter does not press, the menu
 * bar whose Sair action is bound to Ctrl+X, a row-selecting grid sized from a RowModel's columns,
 * and the PainelUsuarioData filter frame. The panel shows either a login combo, filled from the
 * query it was given, or a date box. The screen reads porData(), data() and login() when
 * localizarPedido is emitted and hides the panel on fecharPedido. The panel's event filter handles
 * the Down/Up switch, Enter, Esc and the clickable "x" label, so the filters must stay installed
 * on those three controls.
 */
#include "TelaLeitura.h"

#include "Clock.h"
#include "Dialogs.h"
#include "RowModel.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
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

QPushButton* botaoTela(QWidget* pai, const QString& nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    // Without this, a focused button in a QDialog becomes the auto-default and Enter would press
    // it.
    b->setAutoDefault(false);
    return b;
}

QAction* menuSair(QDialog* tela, QVBoxLayout* layout, const QString& nomeAcao)
{
    auto* menu = new QMenuBar(tela);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    // The "ATALHOS:" entry is a disabled action that only serves as a label; Sair is the only
    // entry that acts.
    menu->addAction(QStringLiteral("ATALHOS:"))->setEnabled(false);
    auto* sair = new QAction(QStringLiteral("|| Sair - (Ctrl + X) ||"), tela);
    sair->setObjectName(nomeAcao);
    sair->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    sair->setShortcutContext(Qt::WindowShortcut);
    menu->addAction(sair);
    // Adding the action to the dialog as well makes the dialog own the shortcut, so Ctrl+X works
    // while any widget of the window has focus.
    tela->addAction(sair);
    layout->setMenuBar(menu);
    return sair;
}

QTableView* gradeLeitura(QWidget* pai, RowModel* modelo)
{
    auto* grade = new QTableView(pai);
    grade->setObjectName(QStringLiteral("DBGrid1"));
    grade->setModel(modelo);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->hide();
    // Titles in their plain font when a row is chosen (a bold title would be cut).
    grade->horizontalHeader()->setHighlightSections(false);
    // Grid column c takes the width of modelo->colunas()[c], so the model's column list and the
    // grid's columns must be in the same order.
    for (int c = 0; c < modelo->colunas().size(); ++c)
        grade->setColumnWidth(c, modelo->colunas()[c].largura);
    return grade;
}

PainelUsuarioData::PainelUsuarioData(const Nomes& nomes, std::function<Sql()> logins, QWidget* pai)
    : QFrame(pai)
    , m_logins(std::move(logins))
{
    setObjectName(QStringLiteral("PanelFiltros"));
    setFrameShape(QFrame::StyledPanel);
    auto* pl = new QHBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Filtros"), this);
    titulo->setObjectName(QStringLiteral("lblFiltros"));
    pl->addWidget(titulo);
    m_rbUsuario = new QRadioButton(QStringLiteral("Usuário"), this);
    m_rbUsuario->setObjectName(nomes.radioUsuario);
    // "Usuário" starts checked, so porData() is false until the date mode is chosen.
    m_rbUsuario->setChecked(true);
    connect(m_rbUsuario, &QRadioButton::clicked, this, &PainelUsuarioData::modoUsuario);
    m_rbData = new QRadioButton(QStringLiteral("Data"), this);
    m_rbData->setObjectName(nomes.radioData);
    connect(m_rbData, &QRadioButton::clicked, this, &PainelUsuarioData::modoData);
    pl->addWidget(m_rbUsuario);
    pl->addWidget(m_rbData);
    m_usuario = new QComboBox(this);
    m_usuario->setObjectName(QStringLiteral("cbFiltroUsuario"));
    m_usuario->setMinimumWidth(160);
    // The combo, the date box and the "x" label all report to eventFilter below, which handles
    // their keys and clicks.
    m_usuario->installEventFilter(this);
    pl->addWidget(m_usuario);
    m_data = new QDateEdit(this);
    m_data->setObjectName(nomes.data);
    m_data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_data->setCalendarPopup(true);
    m_data->installEventFilter(this);
    // Only one of the combo and the date box is visible at a time; modoUsuario and modoData swap
    // them.
    m_data->hide();
    pl->addWidget(m_data);
    auto* localizar = botaoTela(this, nomes.localizar, QStringLiteral("..."));
    localizar->setToolTip(QStringLiteral("Localizar"));
    localizar->setMaximumWidth(32);
    connect(localizar, &QPushButton::clicked, this, &PainelUsuarioData::localizarPedido);
    pl->addWidget(localizar);
    pl->addStretch();
    // A QLabel has no clicked signal, so the event filter turns a left-button release on it into
    // fecharPedido.
    m_fechar = new QLabel(QStringLiteral("x"), this);
    m_fechar->setObjectName(nomes.fechar);
    m_fechar->setToolTip(QStringLiteral("Fechar Consulta"));
    m_fechar->setCursor(Qt::PointingHandCursor);
    m_fechar->installEventFilter(this);
    pl->addWidget(m_fechar);
    hide(); // until asked for
}

void PainelUsuarioData::abrir()
{
    show();
    // Each opening resets the panel to the user mode, even if it was last left on "Data", and
    // refills the logins.
    m_rbUsuario->setChecked(true);
    modoUsuario();
}

void PainelUsuarioData::modoUsuario()
{
    m_data->hide();
    // Clearing first keeps a second opening from listing each login twice.
    m_usuario->clear();
    // If the query fails, the error is shown and the combo stays empty or partly filled, but it is
    // still shown and focused.
    try {
        Sql q = m_logins();
        while (q.next())
            m_usuario->addItem(q.text(QStringLiteral("LOGIN")));
    } catch (const SqlError& err) {
        showError(err.message());
    }
    // Because the combo is not editable, login() returns an empty string until a login is picked.
    m_usuario->setCurrentIndex(-1); // nothing chosen
    m_usuario->show();
    m_usuario->setFocus();
}

void PainelUsuarioData::modoData()
{
    m_usuario->hide();
    // Each switch to "Data" resets the box to today's date and drops any date chosen earlier.
    m_data->setDate(Clock::today());
    m_data->show();
    m_data->setFocus();
}

bool PainelUsuarioData::porData() const { return m_rbData->isChecked(); }
QDate PainelUsuarioData::data() const { return m_data->date(); }
QString PainelUsuarioData::login() const { return m_usuario->currentText(); }

bool PainelUsuarioData::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_fechar) {
        // Only a left-button release closes the panel; every other event on the label goes to the
        // base filter.
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            emit fecharPedido();
            return true;
        }
        return QFrame::eventFilter(o, e);
    }
    // Both press and release are examined so that an arrow can be consumed on both. For example,
    // Down in the combo: the press is swallowed, so the selection does not move, and the release
    // checks "Data" and shows the date box.
    if ((o == m_usuario || o == m_data) && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool solto = e->type() == QEvent::KeyRelease;
        // Down in the login choice goes to the date; Up in the date goes back to the login
        // choice. Both act when the key is released and keep the key from the control.
        if (o == m_usuario && k->key() == Qt::Key_Down && k->modifiers() == Qt::NoModifier && m_rbUsuario->isChecked()) {
            if (solto) {
                m_rbData->setChecked(true);
                modoData();
            }
            return true;
        }
        if (o == m_data && k->key() == Qt::Key_Up && k->modifiers() == Qt::NoModifier && m_rbData->isChecked()) {
            if (solto) {
                m_rbUsuario->setChecked(true);
                modoUsuario();
            }
            return true;
        }
        // As in every filter panel: Enter searches, Esc hides the panel.
        if (!solto && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            emit localizarPedido();
            return true;
        }
        if (!solto && k->key() == Qt::Key_Escape) {
            emit fecharPedido();
            return true;
        }
    }
    return QFrame::eventFilter(o, e);
}
