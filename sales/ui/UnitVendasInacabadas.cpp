/*
 * Lists the sales left unfinished by an interrupted payment and lets the user conclude or reverse
 * each one. carregar fills m_vendas from VendasInacabadas::listar and mirrors it row by row in the
 * list, so a list row is an index into m_vendas. resolver acts on the selected row and reloads
 * afterwards, closing the dialog once none remain. mostrarVendasInacabadas first discards
 * abandoned receivables, then opens the dialog only on workstations where it applies and only when
 * the list is not empty.
 */
#include "UnitVendasInacabadas.h"

#include "ControlesVendas.h"
#include "Dialogs.h"
#include "Permissoes.h"
#include "Receber.h"
#include "Sessao.h"
#include "WidgetDialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

using ControlesVendas::botao;

TFrmVendasInacabadas::TFrmVendasInacabadas(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmVendasInacabadas"));
    setWindowTitle(QStringLiteral("Vendas Inacabadas"));
    auto* raiz = new QVBoxLayout(this);
    auto* aviso = new QLabel(QStringLiteral("As vendas abaixo foram interrompidas antes de terminar o pagamento. "
                                            "Conclua cada uma (o que não foi pago fica em aberto) ou estorne-a "
                                            "(o que foi pago sai do caixa)."),
                             this);
    aviso->setObjectName(QStringLiteral("lblAviso"));
    aviso->setWordWrap(true);
    raiz->addWidget(aviso);
    lstVendas = new QListWidget(this);
    lstVendas->setObjectName(QStringLiteral("lstVendas"));
    lstVendas->setMinimumWidth(640);
    raiz->addWidget(lstVendas);
    auto* botoes = new QHBoxLayout;
    btnConcluir = botao(this, botoes, "btnConcluir", QStringLiteral("Concluir Venda"));
    btnEstornar = botao(this, botoes, "btnEstornar", QStringLiteral("Estornar Venda"));
    botoes->addStretch(1);
    btnFechar = botao(this, botoes, "btnFechar", QStringLiteral("Fechar"));
    raiz->addLayout(botoes);
    connect(btnConcluir, &QPushButton::clicked, this, &TFrmVendasInacabadas::btnConcluirClick);
    connect(btnEstornar, &QPushButton::clicked, this, &TFrmVendasInacabadas::btnEstornarClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
}

bool TFrmVendasInacabadas::carregar()
{
    try {
        m_vendas = VendasInacabadas::listar();
    } catch (const SqlError& e) {
        showError(e.message());
        m_vendas.clear();
    }
    lstVendas->clear();
    for (const VendasInacabadas::Venda& v : std::as_const(m_vendas))
        lstVendas->addItem(v.descricao());
    if (!m_vendas.isEmpty())
        lstVendas->setCurrentRow(0);
    btnConcluir->setEnabled(!m_vendas.isEmpty());
    btnEstornar->setEnabled(!m_vendas.isEmpty());
    return !m_vendas.isEmpty();
}

const VendasInacabadas::Venda* TFrmVendasInacabadas::atual() const
{
    const int r = lstVendas->currentRow();
    // The list row is the index into m_vendas because both are filled in the same order; no
    // selection or an out-of-range row gives null.
    return r >= 0 && r < m_vendas.size() ? &m_vendas.at(r) : nullptr;
}

void TFrmVendasInacabadas::resolver(bool concluir)
{
    const VendasInacabadas::Venda* v = atual();
    if (!v)
        return;
    // The id is copied out because v points into m_vendas, which carregar below replaces.
    const int pedido = v->idPedido;
    if (!askYesNo(concluir ? QStringLiteral("Deseja Realmente Concluir a Venda %1?").arg(pedido)
                           : QStringLiteral("Deseja Realmente Estornar a Venda %1?").arg(pedido)))
        return;
    try {
        const VendasInacabadas::Resultado r = concluir ? VendasInacabadas::concluir(pedido) : VendasInacabadas::estornar(pedido);
        const QString texto = VendasInacabadas::mensagem(r);
        if (!texto.isEmpty())
            showMessage(texto);
    } catch (const SqlError& e) {
        showError(e.message());
    }
    // The list is reloaded whether the action worked or failed, and the dialog closes itself once
    // nothing is left.
    if (!carregar())
        accept();
}

void TFrmVendasInacabadas::btnConcluirClick()
{
    if (btnConcluir->isEnabled())
        resolver(true);
}

void TFrmVendasInacabadas::btnEstornarClick()
{
    if (!btnEstornar->isEnabled())
        return;
    // Reversing needs the session's delete right; concluding does not.
    if (!confereDireito(Sessao::atual().EXCLUI, QStringLiteral("Estornar Vendas Inacabadas")))
        return;
    resolver(false);
}

void mostrarVendasInacabadas(QWidget* parent)
{
    // A receivable whose entry form died before its first line is left empty: it goes now,
    // on every workstation.
    try {
        // Runs before the workstation check below, so it happens on every workstation, including
        // those that never show the dialog.
        Receber::descartarAbandonadas();
    } catch (const SqlError&) {
        // the next check tries again
    }
    const QString tipo = Sessao::atual().auxTipoPC;
    // Point mode and workstations of type VENDA never see the dialog.
    if (Sessao::atual().ModoPonto || tipo == QLatin1String("VENDA"))
        return;
    TFrmVendasInacabadas tela(parent);
    if (tela.carregar())
        openModal(&tela);
}
