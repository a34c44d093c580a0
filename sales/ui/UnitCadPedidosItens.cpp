// The order form's item line (codes, descriptions, stock, adding and removing items), the
// running totals and the seller.

#include "UnitCadPedidos.h"

#include "CadPedidosComum.h"
#include "Dialogs.h"
#include "Parametros.h"
#include "Sessao.h"
#include "RowModel.h"
#include "Sql.h"
#include "WidgetDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <utility>

using namespace CadPedidos;

// ---------------------------------------------------------------- items

void TFrmCadPedidos::limparLinha(bool manterCodigo)
{
    if (!manterCodigo) {
        // m_mudandoCodigo makes edtCodProdChange ignore this clear, so the slot does not clear the
        // line a second time.
        m_mudandoCodigo = true;
        edtCodProd->clear();
        m_mudandoCodigo = false;
    }
    cbProduto->setCurrentIndex(-1);
    // manterCodigo keeps the typed code and the loaded description list, and resets only the
    // choice and the figures. edtCodProdChange uses it while a code is still incomplete or
    // unknown.
    if (!manterCodigo) {
        // In box mode the products are chosen by description: the whole list stands ready.
        trocarDescricoes(m_modoCaixa ? ItensPedido::descricoes(TipoItem::Produto) : QList<ItemCatalogo>());
    }
    edtCaixas->setText(QStringLiteral("0"));
    edtPecas->setText(QStringLiteral("0"));
    // An empty quantity reads as 0, so Adicionar refuses the line until a product fills it again.
    edtQtd->clear();
    edtValorUnit->clear();
    lblEstoque->clear();
    // With no stock kept, mostrarEstoque leaves the label empty.
    m_estoque.reset();
}

void TFrmCadPedidos::trocarDescricoes(QList<ItemCatalogo> novas)
{
    // The choice is dropped both before the swap and after the model reloads, so the combo shows
    // no product from either list.
    cbProduto->setCurrentIndex(-1);
    m_descricoes = std::move(novas);
    // The model reads m_descricoes, so the list must be replaced before it reloads.
    static_cast<ModeloDescricoes*>(m_modeloDescricoes)->recarregar();
    cbProduto->setCurrentIndex(-1);
}

void TFrmCadPedidos::edtCodProdChange()
{
    if (m_mudandoCodigo)
        return;
    const QString t = edtCodProd->text();
    // An emptied code clears the whole line.
    if (t.isEmpty()) {
        limparLinha(false);
        return;
    }
    const QChar letra = t[0];
    if (letra == u'R') {
        // "R" plus exactly four characters is a reference. When it is found, the typed text is
        // replaced by the item's code text and selected, so the next key overwrites it.
        if (t.size() == 5) {
            if (const std::optional<CodigoItem> c = ItensPedido::porReferencia(t.mid(1))) {
                edtCodProd->setText(c->texto());
                edtCodProd->selectAll();
                return;
            }
        }
        // Any other "R" text (shorter, longer or unknown) keeps the text but empties the line and
        // the description list.
        limparLinha(true);
        trocarDescricoes({});
        return;
    }
    // Only the letters P (product) and C (set) start a code; anything else is cleared at once.
    if (letra != u'P' && letra != u'C') {
        edtCodProd->clear();
        edtCodProd->setFocus();
        return;
    }
    const TipoItem tipo = letra == u'C' ? TipoItem::Conjunto : TipoItem::Produto;
    // the description list of the letter, read once for it
    if (m_descricoes.isEmpty() || m_descricoes.first().codigo.tipo != tipo || m_modoCaixa) {
        trocarDescricoes(ItensPedido::descricoes(tipo));
        cbProduto->setCurrentIndex(-1);
    }
    // A bare letter only loads its list.
    if (t.size() < 2) {
        limparLinha(true);
        return;
    }
    bool ok = false;
    // The rest of the code is looked up as the combo's item data: "P15" looks for 15. Text that is
    // not a number, or a number that is not found, empties the line but keeps the text.
    const int chave = t.mid(1).toInt(&ok);
    const int i = ok ? cbProduto->findData(chave) : -1;
    if (i < 0) {
        limparLinha(true);
        return;
    }
    cbProduto->setCurrentIndex(i);
    // In box mode the quantities start at 0, waiting for boxes and pieces. Otherwise one unit is
    // assumed.
    if (m_modoCaixa) {
        edtCaixas->setText(QStringLiteral("0"));
        edtPecas->setText(QStringLiteral("0"));
        edtQtd->setText(QStringLiteral("0"));
    } else {
        edtQtd->setText(QStringLiteral("1"));
    }
    // The combo's rows are built over m_descricoes, so i indexes the same entry here. Retail price
    // when "Varejo" is ticked, otherwise the sale price.
    edtValorUnit->setText((rbVarejo->isChecked() ? m_descricoes[i].valorVarejo : m_descricoes[i].valorVenda).format());
    m_estoque = Pedidos::estoqueTotal(m_descricoes[i].codigo);
    mostrarEstoque(false);
}

// The item's stock: the ESTOQUE sum when only general stock is shown, else the sum of the
// counter "Gerencial" names. Ticking or unticking the box switches between the two sums
// whatever is shown by default.
bool TFrmCadPedidos::estoqueGerencialMostrado() const
{
    return !tParametros().flag(QStringLiteral("APENAS_ESTOQUE_GERAL")) && chkFiscal->isChecked();
}

void TFrmCadPedidos::mostrarEstoque(bool pelaCaixa)
{
    if (!m_estoque) {
        lblEstoque->clear();
        return;
    }
    // pelaCaixa ignores APENAS_ESTOQUE_GERAL, so the "Gerencial" box alone picks between SALDO and
    // ESTOQUE.
    const bool geral = !pelaCaixa && tParametros().flag(QStringLiteral("APENAS_ESTOQUE_GERAL"));
    lblEstoque->setText(QString::number(!geral && chkFiscal->isChecked() ? m_estoque->saldo : m_estoque->estoque));
}

void TFrmCadPedidos::Adicionar()
{
    if (!novoModo() || !pnlItem->isEnabled())
        return;
    const int i = cbProduto->currentIndex();
    const std::optional<CodigoItem> codigo = ItensPedido::lerCodigo(edtCodProd->text());
    const int qtd = edtQtd->text().toInt();
    const std::optional<Money> preco = Money::parse(edtValorUnit->text());
    // The typed code must still match the chosen description, since the code may have been edited
    // after the pick. The quantity must also be positive and the price must parse.
    if (!codigo || i < 0 || i >= m_descricoes.size() || !(m_descricoes[i].codigo == *codigo) || qtd <= 0 || !preco) {
        showMessage(QStringLiteral("Item Inexistente!"));
        return;
    }
    if (tParametros().text(QStringLiteral("TRAVAR_ESTOQUE")) != QLatin1String("N")) {
        const int mostrado = lblEstoque->text().toInt(); // an item without any stock row has none
        // This check uses the product's total. concluirItem checks again once the colour and
        // fabric are known.
        if (mostrado - qtd < 0) {
            showMessage(QStringLiteral("Saldo do Item Inexistente!"));
            return;
        }
    }
    int item = 0;
    try {
        // The item is written at once under the reserved order. A refusal and an SQL error give
        // the same message and leave the line as typed.
        item = ItensPedido::adicionar(auxCodigo, *codigo, qtd, *preco);
    } catch (const ItemRecusado&) {
        showMessage(QStringLiteral("Item Inexistente!"));
        return;
    } catch (const SqlError&) {
        showMessage(QStringLiteral("Item Inexistente!"));
        return;
    }
    recarregarItens();
    // The new item's id goes on to the colour choice; the line is cleared only once that choice is
    // finished.
    abrirPainelCor(item);
}

void TFrmCadPedidos::recarregarItens()
{
    const int p = pedidoAtual();
    // One read of the items feeds both the grid and the totals.
    QList<ItemPedido> itens;
    // Without a current order (zero or less) the grid is emptied and the totals are made from no
    // items.
    if (p > 0) {
        Sql q = ItensPedido::consultar(p);
        itens = ItensPedido::listar(q);
        tProdutosPedidos->carregar(q);
    } else {
        tProdutosPedidos->limpar();
    }
    // The last row, the newest item, becomes current.
    const int manter = tProdutosPedidos->rowCount() - 1;
    if (manter >= 0)
        dbgItens->setCurrentIndex(tProdutosPedidos->index(manter, 0));
    recalcular(itens);
}

std::optional<Money> TFrmCadPedidos::percComissao() const
{
    // No seller means no commission at all. A blank or unreadable percentage counts as zero.
    if (!Pedidos::temVendedor(cbRepresentante->currentData().toString()))
        return std::nullopt;
    return Money::parse(semPontos(edtComissao->text())).value_or(Money());
}

std::optional<Money> TFrmCadPedidos::percRoyalty() const
{
    // A store that doesn't manufacture doesn't see the holder's box, but its default holder
    // (PADRAO_DIREITOS) is still owed its share of every sale.
    if (cbRoyalties->currentData().toString().isEmpty())
        return std::nullopt;
    return tParametros().money(QStringLiteral("PERC_ROY"));
}

void TFrmCadPedidos::recalcular()
{
    const int p = pedidoAtual();
    recalcular(p > 0 ? ItensPedido::listar(p) : QList<ItemPedido>());
}

void TFrmCadPedidos::recalcular(const QList<ItemPedido>& itens)
{
    // A missing percentage tells Pedidos::calcular there is no seller or no holder.
    m_totais = Pedidos::calcular(itens, percComissao(), percRoyalty());
    lblValorTotal->setText(QStringLiteral("R$ ") + m_totais.total.format());
    lblComissao->setText(m_totais.comissao.format());
    lblRoyalties->setText(m_totais.royalty.format());
    lblValorReal->setText(QStringLiteral("R$ ") + m_totais.valorReal().format());
    // In the existing-sale modes, the total shown is the receivable's value rather than the sum of
    // the items.
    if (!novoModo() && !m_valorTotalExistente.isEmpty())
        lblValorTotal->setText(m_valorTotalExistente);
    const bool temItens = !itens.isEmpty();
    const bool editavel = novoModo();
    // Removing items and choosing colours stay off without items or outside the new-sale modes.
    btnMenos->setEnabled(temItens && editavel);
    btnCor1->setEnabled(temItens && editavel);
    btnCor2->setEnabled(temItens && editavel);
}

void TFrmCadPedidos::Remover()
{
    const int r = linhaAtual(dbgItens);
    if (r < 0 || !novoModo())
        return;
    // The item is removed by the key of the current grid row.
    ItensPedido::remover(tProdutosPedidos->inteiro(r, QStringLiteral("COD_GERAL_P_C_P")));
    recarregarItens();
    edtCodProd->setFocus();
}

// ---------------------------------------------------------------- seller, holder, totals

void TFrmCadPedidos::cbRepresentanteChange()
{
    // The seller's default commission sits under UserRole + 1. With no seller or no value, the
    // field gets "0,00", and the totals are then made again.
    const QVariant c = cbRepresentante->currentData(Qt::UserRole + 1);
    edtComissao->setText(Pedidos::temVendedor(cbRepresentante->currentData().toString()) && c.isValid() ? c.value<Money>().format()
                                                                                                        : QStringLiteral("0,00"));
    recarregarItens();
}

void TFrmCadPedidos::cbRoyaltiesChange() { recarregarItens(); }

// The percentage as typed, shown "#,##0.00" ("0,00" when it reads as nothing), and the totals
// made again from it.
void TFrmCadPedidos::tomarComissao()
{
    const std::optional<Money> v = Money::parse(semPontos(edtComissao->text()));
    edtComissao->setText(v ? v->format() : QStringLiteral("0,00"));
    recalcular();
}

void TFrmCadPedidos::VendedorPorCodigo()
{
    const QString texto = edtCodVendedor->text().trimmed();
    if (texto.isEmpty()) {
        cbRepresentante->setFocus();
        return;
    }
    // The code as typed: one longer than the column's four characters names nobody (cutting
    // it would pick whichever seller its first four digits belong to).
    const QString codigo = texto.rightJustified(4, u'0');
    std::optional<QString> achado;
    if (codigo.size() == 4) {
        Sql q(QStringLiteral("SELECT ID_FUNCIONARIO FROM FUNCIONARIO WHERE COD_FUNCIONARIO = :C AND REPRESENTANTE = 'S' AND DEMITIDO = 'N'"));
        q.bind(QStringLiteral("C"), codigo).exec();
        // Only exactly one active, not dismissed seller with that code counts; a code shared by
        // two sellers finds nobody.
        if (q.rowCount() == 1 && q.next())
            achado = q.text(QStringLiteral("ID_FUNCIONARIO"));
    }
    // The seller must also be one of the combo's entries.
    if (achado && cbRepresentante->findData(*achado) >= 0) {
        selecionarChave(cbRepresentante, *achado);
        cbRepresentanteChange();
        // The focus goes to the commission when it can be edited, otherwise to the product code.
        if (edtComissao->isVisible() && edtComissao->isEnabled())
            edtComissao->setFocus();
        else
            edtCodProd->setFocus();
        return;
    }
    showMessage(QStringLiteral("Não Existe Vendedor com esse Código!"));
    // A code not found resets the combo to its first entry and sets the commission and totals from
    // it.
    cbRepresentante->setCurrentIndex(0);
    cbRepresentanteChange();
    edtCodVendedor->clear();
    edtCodVendedor->setFocus();
}
