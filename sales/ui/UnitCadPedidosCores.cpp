// The order form's colour and fabric choice for the item just added (or the current one).

#include "UnitCadPedidos.h"

#include "CadPedidosComum.h"
#include "Dialogs.h"
#include "Parametros.h"
#include "Sessao.h"
#include "RowModel.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace CadPedidos;

// ---------------------------------------------------------------- colour and fabric

void TFrmCadPedidos::abrirPainelCor(int codGeral)
{
    // m_itemCor holds the item for the panel buttons that come after; gravarCor, ConfirmarEstofado
    // and SemEstofado do nothing while it is zero or less.
    m_itemCor = codGeral;
    // Only one choice panel is on screen at a time: the colour panel first, then the fabric panel.
    pnlEstofado->hide();
    // With UTILIZAR_PRODUCAO at "N", no panel appears. The item takes the "no colour" and "no
    // fabric" values at once and is finished as if both choices were skipped.
    if (tParametros().text(QStringLiteral("UTILIZAR_PRODUCAO")) == QLatin1String("N")) {
        ItensPedido::definirCor(codGeral, ItensPedido::semCor());
        ItensPedido::definirEstofado(codGeral, ItensPedido::semEstofado());
        concluirItem();
        return;
    }
    const std::optional<ItemPedido> item = ItensPedido::item(codGeral);
    // An item that can no longer be read leaves both panels hidden and m_itemCor still set.
    if (!item)
        return;
    const CodigoItem codigo = item->codigo;
    // Each colour with its stock, by the counter "Estq. Geral" shows: a sale moves it.
    const bool gerencial = estoqueGerencialMostrado();
    // The lambda captures the item's code and the counter choice when the panel opens. Ticking
    // "Gerencial" afterwards changes the figures only when the panel is opened again.
    tCores->setCalculo(QStringLiteral("ESTOQUE"), [this, codigo, gerencial](int r) {
        return QString::number(Pedidos::estoqueCor(codigo, tCores->inteiro(r, QStringLiteral("ID_COR")), std::nullopt, gerencial));
    });
    tCores->carregar(ItensPedido::cores(codigo));
    mostrarPainel(pnlCor, dbgCores, btnConfirmarCor, btnSemCor);
}

// A choice panel with its list: an empty list leaves only "Sem Cor".
void TFrmCadPedidos::mostrarPainel(QFrame* painel, QTableView* g, QPushButton* confirmar, QPushButton* sem)
{
    painel->show();
    // An empty list disables the grid and the confirm button, so only the "Sem" button can go on,
    // and it takes the focus. Otherwise the first row is made current, so the confirm slot finds a
    // row to read.
    const bool vazio = g->model()->rowCount() == 0;
    g->setEnabled(!vazio);
    confirmar->setEnabled(!vazio);
    if (vazio) {
        sem->setFocus();
    } else {
        g->setCurrentIndex(g->model()->index(0, 0));
        g->setFocus();
    }
}

void TFrmCadPedidos::SelecionarCor()
{
    const int r = linhaAtual(dbgItens);
    // Colours are chosen only in the new-sale modes. In the change and view modes the items stay
    // as they were paid.
    if (r >= 0 && novoModo())
        abrirPainelCor(tProdutosPedidos->inteiro(r, QStringLiteral("COD_GERAL_P_C_P")));
}

void TFrmCadPedidos::SelecionarEstofado()
{
    const int r = linhaAtual(dbgItens);
    if (r < 0 || !novoModo())
        return;
    m_itemCor = tProdutosPedidos->inteiro(r, QStringLiteral("COD_GERAL_P_C_P"));
    pnlCor->hide();
    const std::optional<ItemPedido> item = ItensPedido::item(m_itemCor);
    if (!item)
        return;
    const CodigoItem codigo = item->codigo;
    // Fabric stock is counted per colour. An item without a colour uses the "no colour" id, or 1
    // when semCor() gives none.
    const int cor = item->idCor.value_or(ItensPedido::semCor().value_or(1));
    const bool gerencial = estoqueGerencialMostrado();
    tEstofados->setCalculo(QStringLiteral("ESTOQUE"), [this, codigo, cor, gerencial](int r) {
        return QString::number(Pedidos::estoqueCor(codigo, cor, tEstofados->inteiro(r, QStringLiteral("ID_ESTOFADO")), gerencial));
    });
    tEstofados->carregar(ItensPedido::estofados(codigo));
    mostrarPainel(pnlEstofado, dbgEstofados, btnConfirmarEstofado, btnSemEstofado);
}

void TFrmCadPedidos::ConfirmarCor()
{
    // With no current row in the colour grid, nothing is stored and the panel stays open.
    const int r = linhaAtual(dbgCores);
    if (r >= 0)
        gravarCor(tCores->inteiro(r, QStringLiteral("ID_COR")));
}

// Stores whatever semCor() gives, then goes on to the fabric choice just as ConfirmarCor does.
void TFrmCadPedidos::SemCor() { gravarCor(ItensPedido::semCor()); }

// The item's colour, then its fabric choice (on the item's own row of the list).
void TFrmCadPedidos::gravarCor(std::optional<int> idCor)
{
    if (m_itemCor <= 0)
        return;
    ItensPedido::definirCor(m_itemCor, idCor);
    // The id is copied before recarregarItens, which makes the last row current. The item's own
    // row is then found by its key and made current again, because SelecionarEstofado reads the
    // current grid row.
    const int item = m_itemCor;
    recarregarItens();
    const int linha = tProdutosPedidos->linhaDaChave(QStringLiteral("COD_GERAL_P_C_P"), QString::number(item));
    if (linha >= 0)
        dbgItens->setCurrentIndex(tProdutosPedidos->index(linha, 0));
    SelecionarEstofado();
}

void TFrmCadPedidos::ConfirmarEstofado()
{
    const int r = linhaAtual(dbgEstofados);
    if (r < 0 || m_itemCor <= 0)
        return;
    ItensPedido::definirEstofado(m_itemCor, tEstofados->inteiro(r, QStringLiteral("ID_ESTOFADO")));
    concluirItem();
}

void TFrmCadPedidos::SemEstofado()
{
    if (m_itemCor <= 0)
        return;
    ItensPedido::definirEstofado(m_itemCor, ItensPedido::semEstofado());
    concluirItem();
}

// The item has its colour and fabric: the stock the sale will lower is that row's.
void TFrmCadPedidos::concluirItem()
{
    // Any TRAVAR_ESTOQUE other than "N" checks the stock again now that the colour and fabric are
    // known. For example, with 2 free and 3 ordered, 2 - 3 < 0, so the item is removed and the
    // message shown. With no free figure, the item stays.
    if (tParametros().text(QStringLiteral("TRAVAR_ESTOQUE")) != QLatin1String("N")) {
        const std::optional<ItemPedido> item = ItensPedido::item(m_itemCor);
        const std::optional<int> livre = Pedidos::estoqueLivre(m_itemCor, chkFiscal->isChecked());
        if (item && livre && *livre - item->qtd < 0) {
            ItensPedido::remover(m_itemCor);
            showMessage(QStringLiteral("Saldo do Item Inexistente!"));
        }
    }
    // Clearing m_itemCor makes later clicks on the panel buttons do nothing. The line is then
    // emptied and the focus goes back to the code for the next item.
    m_itemCor = 0;
    recarregarItens();
    pnlCor->hide();
    pnlEstofado->hide();
    limparLinha(false);
    edtCodProd->setFocus();
}
