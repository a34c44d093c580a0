/*
 * Builds the read-only chat history window: a "Filtros" button and a "Sair" button, a user/date
 * filter panel, and a grid over a RowModel with six columns. The first showing loads either every
 * message or only the session user's, depending on the session's MOVIMENTOS flag, which also
 * decides whether "Filtros" is shown. The panel's localizarPedido signal reloads the model by day
 * or by login and hides the panel; fecharPedido only hides it. After each load the last row, the
 * newest message, is selected and scrolled into view.
 */
#include "UnitChat.h"

#include "Dialogs.h"
#include "Estilo.h"
#include "HistoricoChat.h"
#include "RowModel.h"
#include "Sessao.h"
#include "TelaLeitura.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFrmChat::TFrmChat(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmChat"));
    setWindowTitle(QStringLiteral("Histórico de Chat"));
    resize(900, 600);

    auto* layout = new QVBoxLayout(this);
    connect(menuSair(this, layout, QStringLiteral("Sair1")), &QAction::triggered, this, &TFrmChat::Sair);

    auto* botoes = new QHBoxLayout;
    JvXPButton1 = botaoTela(this, QStringLiteral("JvXPButton1"), QStringLiteral("Filtros"));
    connect(JvXPButton1, &QPushButton::clicked, this, &TFrmChat::Filtros);
    botoes->addWidget(JvXPButton1);
    botoes->addStretch();
    auto* btnSair = botaoTela(this, QStringLiteral("JvXPButton6"), QStringLiteral("Sair"));
    connect(btnSair, &QPushButton::clicked, this, &TFrmChat::Sair);
    botoes->addWidget(btnSair);
    layout->addLayout(botoes);

    // The panel gets its child object names and &HistoricoChat::logins, which it uses as its
    // source of logins for the "Usuário" criterion.
    PanelFiltros = new PainelUsuarioData({QStringLiteral("RadioButton1"), QStringLiteral("RadioButton2"), QStringLiteral("edtFiltroData"),
                                          QStringLiteral("JvXPButton5"), QStringLiteral("Label2")},
                                         &HistoricoChat::logins, this);
    connect(PanelFiltros, &PainelUsuarioData::localizarPedido, this, &TFrmChat::Localizar);
    connect(PanelFiltros, &PainelUsuarioData::fecharPedido, this, &TFrmChat::FecharFiltros);
    layout->addWidget(PanelFiltros);

    m_modelo = new RowModel(this);
    m_modelo->setColunas({{QStringLiteral("DATA"), QStringLiteral("Data"), ColunaGrade::Data, 90},
                          {QStringLiteral("HORA"), QStringLiteral("Hora"), ColunaGrade::Hora, 80},
                          {QStringLiteral("ID_USUARIO_ENVIO"), QStringLiteral("Enviado de"), ColunaGrade::Texto, 100},
                          {QStringLiteral("ID_USUARIO_RECEB"), QStringLiteral("Enviado Para"), ColunaGrade::Texto, 100},
                          {QStringLiteral("MENSAGEM"), QStringLiteral("Mensagem"), ColunaGrade::Texto, 420},
                          {QStringLiteral("LIDA"), QStringLiteral("Recebida?"), ColunaGrade::Texto, 70}});
    DBGrid1 = gradeLeitura(this, m_modelo);
    layout->addWidget(DBGrid1, 1);

    aplicarHabitos(this, false);
}

void TFrmChat::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // showEvent runs on every showing; m_aberto makes the query, the background and the initial
    // focus happen only on the first one.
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
    // m_todas is taken from the session's MOVIMENTOS flag; it chooses the query and is checked
    // again by Filtros and Localizar.
    m_todas = s.MOVIMENTOS;
    JvXPButton1->setVisible(m_todas);
    try {
        m_modelo->carregar(m_todas ? HistoricoChat::todas() : HistoricoChat::doUsuario(s.usuario));
    } catch (const SqlError& err) {
        showError(err.message());
    }
    // This runs even after a failed query, so the grid still ends on whatever rows the model
    // holds.
    irParaUltima();
}

void TFrmChat::irParaUltima()
{
    const int n = m_modelo->rowCount();
    // An empty list has no last row to select. With 25 rows, for example, row 24 is selected and
    // shown.
    if (n == 0)
        return;
    DBGrid1->selectRow(n - 1);
    DBGrid1->scrollTo(m_modelo->index(n - 1, 0));
}

void TFrmChat::Filtros()
{
    // The button is hidden when m_todas is false, but the slot is public, so the check is repeated
    // here.
    if (m_todas)
        PanelFiltros->abrir();
}

void TFrmChat::RadioButton1Click() { PanelFiltros->modoUsuario(); }
void TFrmChat::RadioButton2Click() { PanelFiltros->modoData(); }

void TFrmChat::Localizar()
{
    // localizarPedido is connected whatever the right, so a user without m_todas cannot reload
    // another user's messages through the panel.
    if (!m_todas)
        return;
    try {
        if (PanelFiltros->porData())
            m_modelo->carregar(HistoricoChat::doDia(PanelFiltros->data()));
        else
            m_modelo->carregar(HistoricoChat::doUsuario(PanelFiltros->login()));
    } catch (const SqlError& err) {
        showError(err.message());
        // On a failed query the panel stays open, so the criterion can be changed and tried again.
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
