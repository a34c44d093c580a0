// The store-credit desk: the history with the sale's papers and its cancellation, and the
// cancellation of one instalment.
#include "UnitCrediario.h"
#include "UnitCrediarioPecas.h"

#include "Clock.h"
#include "Sessao.h"
#include "Dialogs.h"
#include "RowModel.h"
#include "TelaLeitura.h"
#include "Telas.h"
#include "WidgetDialogs.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace CrediarioTela;

// Builds the history overlay: a read-only grid over m_historico and the three sale buttons. Its
// close callback empties the model before hiding the panel, so the closed panel keeps no rows. The
// cancel button's state is recomputed on every row move and every reload.
QWidget* TFrmCrediario::montarPainelHistorico(QWidget* pai)
{
    QVBoxLayout* corpo = nullptr;
    QFrame* painel = painelSobreposto(pai, QStringLiteral("PanelHistorico"), QStringLiteral("Histórico"), &corpo, [this] {
        m_historico->limpar();
        PanelHistorico->hide();
    });
    // The filter goes on the first label found in the panel, which is the title that
    // painelSobreposto creates before anything else; this form's event filter receives its events.
    painel->findChild<QLabel*>()->installEventFilter(this);
    m_historico = new RowModel(this);
    // Each column is given as key, caption, kind and width. The keys are the row fields the code
    // reads, and ID_PEDIDO is the one the buttons act on.
    m_historico->setColunas({{QStringLiteral("ID_PEDIDO"), QStringLiteral("Cód. Venda"), ColunaGrade::Inteiro, 80},
                             {QStringLiteral("DATA"), QStringLiteral("Data Movimentação"), ColunaGrade::Data, 110},
                             {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), ColunaGrade::Texto, 320},
                             {QStringLiteral("TIPO"), QStringLiteral("Tipo"), ColunaGrade::Texto, 40},
                             {QStringLiteral("VALOR"), QStringLiteral("Valor R$"), ColunaGrade::Dinheiro, 90},
                             {QStringLiteral("SALDO"), QStringLiteral("Saldo R$"), ColunaGrade::Dinheiro, 90},
                             {QStringLiteral("USUARIO"), QStringLiteral("Usuário"), ColunaGrade::Texto, 80}});
    DBGrid2 = gradeLeitura(painel, m_historico);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setMinimumSize(820, 360);
    corpo->addWidget(DBGrid2, 1);
    auto* botoes = new QHBoxLayout;
    JvXPButton9 = botaoTela(painel, QStringLiteral("JvXPButton9"), QStringLiteral("Cancelar Venda"));
    JvXPButton22 = botaoTela(painel, QStringLiteral("JvXPButton22"), QStringLiteral("Reimprimir Nota de Venda"));
    JvXPButton24 = botaoTela(painel, QStringLiteral("JvXPButton24"), QStringLiteral("Ver Itens da Venda"));
    botoes->addWidget(JvXPButton9);
    botoes->addWidget(JvXPButton22);
    botoes->addWidget(JvXPButton24);
    botoes->addStretch();
    corpo->addLayout(botoes);
    // Returns 0 when there is no current row, the value the handlers here treat as no sale.
    auto pedidoAtual = [this] {
        const QModelIndex i = DBGrid2->currentIndex();
        return i.isValid() ? m_historico->inteiro(i.row(), QStringLiteral("ID_PEDIDO")) : 0;
    };
    // Cancelling a sale takes full access, as cancelling an instalment does.
    auto mudou = [this, pedidoAtual] { JvXPButton9->setEnabled(pedidoAtual() != 0 && Sessao::atual().ACESSO_TOTAL); };
    // A reload through carregar or limpar resets the model rather than moving the current row, so
    // the button is checked again on the reset as well as on each row change.
    connect(DBGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this, mudou);
    connect(m_historico, &QAbstractItemModel::modelReset, this, mudou);
    connect(JvXPButton9, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton9Click);
    connect(JvXPButton22, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton22Click);
    connect(JvXPButton24, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton24Click);
    return painel;
}

// ===================================================================== history

void TFrmCrediario::JvXPButton19Click()
{
    // Loads the history of the customer on the desk and does nothing without a valid customer. A
    // failed query leaves the grid empty, shows the error and does not open the panel. It also
    // runs after a sale is cancelled, to reload and re-centre the panel.
    if (!m_cliente.valido)
        return;
    try {
        m_historico->carregar(Crediario::historico(m_cliente.id));
    } catch (const SqlError& e) {
        m_historico->limpar();
        showError(e.message());
        return;
    }
    // Selecting the last row moves the current row, which sets the cancel button's state through
    // currentRowChanged.
    if (m_historico->rowCount() > 0)
        DBGrid2->selectRow(m_historico->rowCount() - 1);
    mostrarSobre(PanelHistorico);
}

// ===================================================================== cancellation and the sale's papers

void TFrmCrediario::JvXPButton25Click()
{
    // Cancels the selected instalment after a yes/no question. The hidden check makes the handler
    // do nothing while its button is not on screen, whatever calls it.
    const int r = linhaParcela();
    if (r < 0 || JvXPButton25->isHidden())
        return;
    if (!askYesNo(QStringLiteral("Deseja Realmente Cancelar a Parcela Selecionada?")))
        return;
    QString recusa;
    try {
        // Sends the detail id, the text of lblHistorico, today's date and the receivable id. An
        // empty return means the cancel was done; any other text is the reason to show.
        recusa = Crediario::cancelarParcela(m_parcelas->inteiro(r, QStringLiteral("ID_RECEBER_DETALHE")), lblHistorico->text(),
                                            Clock::today(), m_parcelas->inteiro(r, QStringLiteral("ID_RECEBER")));
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    // The instalments are reloaded whether or not the cancel was refused, before the message is
    // shown.
    recarregarParcelas();
    showMessage(recusa.isEmpty() ? QStringLiteral("Parcela Cancelada com Sucesso!") : recusa);
}

// Returns the sale of the history grid's current row, or 0 when there is no current row.
int TFrmCrediario::pedidoHistorico() const
{
    const QModelIndex i = DBGrid2->currentIndex();
    return i.isValid() ? m_historico->inteiro(i.row(), QStringLiteral("ID_PEDIDO")) : 0;
}

void TFrmCrediario::JvXPButton9Click()
{
    const int pedido = pedidoHistorico();
    // The enabled check applies the full-access rule from montarPainelHistorico to any caller, not
    // only to a click on the button.
    if (pedido == 0 || !JvXPButton9->isEnabled())
        return;
    if (!askYesNo(QStringLiteral("Deseja Realmente Cancelar a Venda Selecionada?")))
        return;
    QString recusa;
    try {
        recusa = Crediario::cancelarVenda(m_cliente.id, pedido, Clock::today());
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    // A refusal changes nothing, so nothing is reloaded.
    if (!recusa.isEmpty()) {
        showMessage(recusa);
        return;
    }
    // Both lists change: the instalments are reloaded first, then the history, which
    // JvXPButton19Click reloads and re-centres.
    recarregarParcelas();
    JvXPButton19Click();
    showMessage(QStringLiteral("Venda Cancelada com Sucesso!"));
}

void TFrmCrediario::JvXPButton22Click()
{
    // The two screens take the sale under different property names: "pedido" here and "PEDIDO" for
    // the items screen.
    abrirTelaDaVenda(QStringLiteral("TFrmRelNotaPedido"), "pedido", QStringLiteral("A Nota de Venda"));
}

void TFrmCrediario::JvXPButton24Click()
{
    abrirTelaDaVenda(QStringLiteral("TFrmConsultasItensPedidos"), "PEDIDO", QStringLiteral("A tela de Itens da Venda"));
}

// A screen of the sales part on the history row's sale; nothing on a row of no sale.
void TFrmCrediario::abrirTelaDaVenda(const QString& nome, const char* propriedade, const QString& tela)
{
    // Opens a screen of the sales part for the current row's sale. tela is only the caption used
    // in the not-available message. Each call builds a new dialog, sets the sale on it as the
    // property named by propriedade, runs it modally and deletes it once the modal run returns.
    const int pedido = pedidoHistorico();
    if (pedido == 0)
        return;
    if (!telaRegistrada(nome)) {
        showMessage(tela + QStringLiteral(" ainda não está disponível nesta versão do Orvalith 4."));
        return;
    }
    // criarTela may return null, and then nothing opens.
    QDialog* d = criarTela(nome, this);
    if (!d)
        return;
    d->setProperty(propriedade, pedido);
    openModal(d);
    delete d;
}
