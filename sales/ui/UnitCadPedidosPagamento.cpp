// The order form's confirmation: the checks, the order row, the payment handed to the
// receivable entry form, the fiscal coupon or the pre-sale dialog, the sale note, and closing.

#include "UnitCadPedidos.h"

#include "CadPedidosComum.h"
#include "ComboBusca.h"
#include "CupomFiscal.h"
#include "Dialogs.h"
#include "PagamentoVenda.h"
#include "Parametros.h"
#include "RowModel.h"
#include "Sessao.h"
#include "Telas.h"
#include "UnitQEV.h"
#include "WidgetDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <functional>
#include <memory>
#include <utility>

using namespace CadPedidos;

// ---------------------------------------------------------------- confirmation

Pedidos::DadosPedido TFrmCadPedidos::dadosDaTela() const
{
    Pedidos::DadosPedido d;
    d.talao = edtTalao->text().toInt();
    d.data = edtDataPedido->date();
    d.entrega = edtDataEntrega->date();
    d.formaPag = rbVarejo->isChecked() ? u'V' : u'A';
    d.idFuncionario = cbRepresentante->currentData().toString();
    d.idFornecedor = percRoyalty() ? cbRoyalties->currentData().toString() : QString();
    d.obs = edtObs->text().toUpper();
    d.comissao = percComissao().value_or(Money());
    d.crediario = OP == QLatin1String("CREDIARIO");
    d.cupomFiscal = gerencial();
    if (cbCliente->isVisibleTo(const_cast<TFrmCadPedidos*>(this)) && cbCliente->currentIndex() > 0)
        d.codCliente = cbCliente->currentData(Qt::UserRole + 1).toString();
    d.entregue = tParametros().flag(QStringLiteral("ENTREGA_AUTO"));
    return d;
}

void TFrmCadPedidos::Confirmar()
{
    if (!btnConfirmar->isEnabled())
        return;
    FormaPag = false;
    // The percentage box may still hold the cursor (F10 pressed inside it): its text, not the
    // figure of the last time it was left, is what the sale's commission is made of.
    tomarComissao();
    const Pedidos::DadosPedido d = dadosDaTela();
    const bool checarTalao = tParametros().flag(QStringLiteral("USAR_TALAO"));
    try {
        if (checarTalao && Pedidos::talaoUsado(d.talao, d.data, pedidoAtual())) {
            showError(QStringLiteral("Esse talão já foi utilizado hoje!"));
            edtTalao->setFocus();
            return;
        }
        if (tProdutosPedidos->rowCount() == 0) {
            showError(QStringLiteral("Informe os produtos vendidos!"));
            btnMais->setFocus();
            return;
        }
        if (cbCliente->isVisibleTo(this)) {
            if (cbCliente->currentIndex() <= 0) {
                showMessage(QStringLiteral("Selecione o Cliente!"));
                cbCliente->setFocus();
                return;
            }
            if (!Pedidos::temVendedor(d.idFuncionario)) {
                showMessage(QStringLiteral("Selecione o Vendedor!"));
                edtCodVendedor->setFocus();
                return;
            }
        }
        if (!askYesNo(QStringLiteral("Confirmar Venda?")))
            return;
        Confirma = true;

        if (OP == QLatin1String("A")) {
            if (Pedidos::alterar(pedido, d, m_totais.comissao, checarTalao) == Pedidos::Confirmacao::TalaoUsado) {
                showError(QStringLiteral("Esse talão já foi utilizado hoje!"));
                edtTalao->setFocus();
                return;
            }
            showMessage(QStringLiteral("Venda Alterado com Sucesso!"));
            accept();
            return;
        }
        if (!novoModo())
            return;
        if (Pedidos::confirmar(auxCodigo, d, checarTalao) == Pedidos::Confirmacao::TalaoUsado) {
            showError(QStringLiteral("Esse talão já foi utilizado hoje!"));
            edtTalao->setFocus();
            return;
        }
        FormaPag = pagar(d);
        if (!FormaPag)
            return; // payment abandoned: the sale stays on screen
        // The sale was completed in the transaction that recorded its payment (or its coupon).
        ++m_concluidas;
        m_preVendaTrazida = 0; // the picked-up items are sold
        if (tProdutosPedidos->rowCount() > 0)
            dbgItens->setCurrentIndex(tProdutosPedidos->index(0, 0));
        oferecerNota();
        if (Caixa == QLatin1String("Sim"))
            accept();
        else
            novaVenda();
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

bool TFrmCadPedidos::pagar(const Pedidos::DadosPedido& d)
{
    const QString tipo = Sessao::atual().auxTipoPC;
    if (tipo == QLatin1String("VENDA")) {
        std::unique_ptr<QDialog> tela(criarTela(QStringLiteral("TFrmPreVenda"), this));
        if (!tela)
            return false;
        DadosPreVenda dados;
        dados.idPedido = auxCodigo;
        dados.total = m_totais.total;
        dados.obs = edtObs->text().toUpper();
        dados.idCliente = cbCliente->currentData().toString();
        definirPreVenda(tela.get(), &dados);
        openModal(tela.get());
        if (dados.idPrevenda > 0) {
            // the pre-sale keeps its items for the desk that completes it; the terminal goes on
            // with the next buyer, whose customer is chosen anew
            ++m_concluidas;
            cbCliente->setCurrentIndex(0);
            novaVenda();
        }
        return false;
    }
    if (gerencial()) {
        // The coupon is the sale's record: paid only once it was printed to the end.
        std::unique_ptr<QDialog> tela(criarTela(QStringLiteral("TFrmRotinasFiscais"), this));
        if (!tela) {
            showError(QStringLiteral("A tela de Rotinas Fiscais ainda não está disponível nesta versão do Orvalith 4."));
            return false;
        }
        tela->setProperty("pedido", auxCodigo);
        tela->setProperty("subTotal", m_totais.total.format());
        const Pedidos::Totais totais = m_totais;
        const int pedido = auxCodigo;
        const std::function<void()> concluir = [pedido, d, totais] { Pedidos::concluirVendaPaga(pedido, d, totais, true); };
        CupomFiscal::definirConclusaoVenda(tela.get(), &concluir);
        return openModal(tela.get()) == QDialog::Accepted;
    }
    showMessage(QStringLiteral("Efetue Agora a Forma de Pagamento desta Venda!"));
    std::unique_ptr<QDialog> tela(criarTela(QStringLiteral("TFrmCadReceber"), this));
    if (!tela) {
        showError(QStringLiteral("A tela de Contas a Receber ainda não está disponível nesta versão do Orvalith 4."));
        return false;
    }
    PagamentoVenda venda;
    venda.idPedido = auxCodigo;
    venda.idPrevenda = auxPrevenda.toInt();
    venda.maiorPedidoAntes = auxCodigo - 1;
    venda.idCliente = OP == QLatin1String("CREDIARIO") ? Cliente : QString();
    venda.total = m_totais.total;
    venda.crediario = OP == QLatin1String("CREDIARIO");
    venda.titulo = Label1->text();
    venda.observacao = edtObs->text().toUpper();
    venda.talao = edtTalao->text();
    if (Pedidos::temVendedor(cbRepresentante->currentData().toString()))
        venda.vendedor = cbRepresentante->currentText().section(QStringLiteral(" - "), 1);
    for (const ItemPedido& i : ItensPedido::listar(auxCodigo)) {
        ItemPagamentoVenda it;
        it.codigo = i.codigo.valido() ? i.codigo.texto() : QString();
        it.referencia = i.referencia;
        it.descricao = i.descricao;
        it.cor = i.siglaCor;
        it.corEstofado = i.siglaEstofado;
        it.quantidade = i.qtd;
        it.unitario = i.valor.value_or(Money());
        it.total = i.total();
        venda.itens << it;
    }
    const Pedidos::Totais totais = m_totais;
    const int pedido = auxCodigo;
    venda.concluirVenda = [pedido, d, totais] { Pedidos::concluirVendaPaga(pedido, d, totais, false); };
    definirPagamentoVenda(tela.get(), &venda);
    openModal(tela.get());
    return venda.pago;
}

void TFrmCadPedidos::oferecerNota()
{
    // The screens this sale was opened from: the cash register's own sale, a pre-sale picked up
    // there and a sale of the credit desk opened from the register all come from the register.
    bool noCaixa = Caixa == QLatin1String("Sim");
    bool noCrediario = false;
    for (const QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        noCaixa = noCaixa || w->objectName() == QLatin1String("FrmCaixa");
        noCrediario = noCrediario || w->objectName() == QLatin1String("FrmCrediario");
    }
    const bool oferecer = (noCaixa && tParametros().flag(QStringLiteral("OPCAO_IMPRIMIR_CAIXA")))
                          || ((noCrediario || !noCaixa) && tParametros().flag(QStringLiteral("IMPRIMIR_NOTA_VENDA")));
    if (!oferecer || !askYesNo(QStringLiteral("Deseja Imprimir a Nota de Venda?")))
        return;
    std::unique_ptr<QDialog> tela(criarTela(QStringLiteral("TFrmRelNotaPedido"), this));
    if (!tela) {
        showMessage(QStringLiteral("A Nota de Venda ainda não está disponível nesta versão do Orvalith 4."));
        return;
    }
    tela->setProperty("pedido", auxCodigo);
    openModal(tela.get());
}

void TFrmCadPedidos::Cancelar()
{
    if (Sessao::atual().auxTipoPC == QLatin1String("VENDA")) {
        if (!askYesNo(QStringLiteral("Tem Certeza que deseja sair do modo \"Venda\"?! AVISO: O SISTEMA SERÁ FINALIZADO!")))
            return;
        showMessage(QStringLiteral("Modo \"Venda\" Encerrado! O Sistema será Finalizado!"));
        reject();
        if (FrmQEV)
            FrmQEV->EncerrarSessao();
        return;
    }
    reject();
}

void TFrmCadPedidos::done(int r)
{
    // A picked-up pre-sale left unpaid (confirmed or not) gives its items back to the pre-sale;
    // any other sale left before it was confirmed takes its items with it. The number stays taken.
    if (novoModo() && auxCodigo > 0 && (m_preVendaTrazida > 0 || !Confirma)) {
        try {
            if (m_preVendaTrazida > 0)
                ItensPedido::transferir(auxCodigo, std::exchange(m_preVendaTrazida, 0));
            else
                ItensPedido::removerDoPedido(auxCodigo);
        } catch (const SqlError& e) {
            showError(e.message());
        }
    }
    QDialog::done(r);
}
