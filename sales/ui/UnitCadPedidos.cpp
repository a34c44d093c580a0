// The order form: its opening in each mode, the start of each new sale, a picked-up
// pre-sale, and its keys and shortcuts. The screen is built in UnitCadPedidosTela.cpp, the
// item line in UnitCadPedidosItens.cpp, the colour and fabric choice in
// UnitCadPedidosCores.cpp and the confirmation and payment in UnitCadPedidosPagamento.cpp.

#include "UnitCadPedidos.h"

#include "CadPedidosComum.h"
#include "Anulacoes.h"
#include "Clock.h"
#include "ComboBusca.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "Parametros.h"
#include "RowModel.h"
#include "Sessao.h"
#include "Telas.h"
#include "UnitConjuntos.h"
#include "UnitProdutos.h"
#include "WidgetDialogs.h"

#include <QHeaderView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <memory>

using namespace CadPedidos;

// These three modes start a new sale on a freshly reserved number; "A" and "V" instead load the
// existing order held in pedido.
bool TFrmCadPedidos::novoModo() const
{
    return OP == QLatin1String("I") || OP == QLatin1String("CREDIARIO") || OP == QLatin1String("PREVENDA");
}

// In a new-sale mode the current order is the reserved auxCodigo; otherwise it is the pedido being
// viewed or changed.
int TFrmCadPedidos::pedidoAtual() const { return novoModo() ? auxCodigo : pedido; }

// A sale counts as gerencial only while the fiscal box is both visible and ticked. abrir hides the
// box when UTILIZA_FISCAL is "N" and in pre-sale mode, and isVisible is also false before the
// dialog is on screen.
bool TFrmCadPedidos::gerencial() const { return chkFiscal->isVisible() && chkFiscal->isChecked(); }

void TFrmCadPedidos::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The form is built on its first show only: m_aberto stops a later show from reloading the
    // lists and resetting the sale. A database error is shown and leaves the form partly filled
    // but on screen.
    if (m_aberto)
        return;
    m_aberto = true;
    aplicarFundo(this);
    try {
        abrir();
    } catch (const SqlError& err) {
        showError(err.message());
    }
}

void TFrmCadPedidos::carregarListas()
{
    cbRepresentante->clear();
    // Entry 0 of each combo is the placeholder with an empty key; selecionarChave falls back to it
    // and novaVenda resets to it.
    cbRepresentante->addItem(SemVendedorTexto, QString());
    Sql v(QStringLiteral("SELECT ID_FUNCIONARIO, NOME, COMISSAO FROM FUNCIONARIO F WHERE REPRESENTANTE = 'S' AND DEMITIDO = 'N' AND ")
          + Anulacoes::naoAnulado("F.ID_FUNCIONARIO") + QStringLiteral(" ORDER BY NOME"));
    v.exec();
    while (v.next()) {
        cbRepresentante->addItem(v.text(QStringLiteral("ID_FUNCIONARIO")) + QStringLiteral(" - ") + v.text(QStringLiteral("NOME")),
                                 v.text(QStringLiteral("ID_FUNCIONARIO")));
        // Each salesman's commission is stored in role UserRole+1 of its entry, next to the id
        // held as the entry's data.
        cbRepresentante->setItemData(cbRepresentante->count() - 1, QVariant::fromValue(v.money(QStringLiteral("COMISSAO"))), Qt::UserRole + 1);
    }
    cbRoyalties->clear();
    cbRoyalties->addItem(SemDireitoTexto, QString());
    // Only suppliers marked PAGAR_ROY 'S' and not annulled are listed, sorted by name and keyed by
    // ID_FORNECEDOR.
    Sql r(QStringLiteral("SELECT ID_FORNECEDOR, NOME FROM FORNECEDOR F WHERE PAGAR_ROY = 'S' AND ")
          + Anulacoes::naoAnulado("F.ID_FORNECEDOR") + QStringLiteral(" ORDER BY NOME"));
    r.exec();
    while (r.next())
        cbRoyalties->addItem(r.text(QStringLiteral("NOME")), r.text(QStringLiteral("ID_FORNECEDOR")));
}

void TFrmCadPedidos::selecionarChave(QComboBox* cb, const QString& chave)
{
    const int i = cb->findData(chave);
    // An unknown key selects entry 0, the placeholder, rather than keeping the previous choice;
    // for example, a supplier key no longer listed shows the no-right text.
    cb->setCurrentIndex(i >= 0 ? i : 0);
}

void TFrmCadPedidos::abrir()
{
    const Parametros& p = tParametros();
    const bool preVenda = OP == QLatin1String("PREVENDA");
    // Any UTILIZA_FISCAL value other than "N", an empty one included, counts as using the fiscal
    // printer.
    const bool fiscal = p.text(QStringLiteral("UTILIZA_FISCAL")) != QLatin1String("N");
    chkFiscal->setVisible(fiscal && !preVenda);
    JvXPButton7->setVisible(fiscal && !preVenda);
    edtValorUnit->setReadOnly(p.text(QStringLiteral("ALTERAR_PRECOS")) == QLatin1String("N"));
    // In box-units mode only reference codes are offered in the hint, and the boxes and pieces
    // fields appear.
    m_modoCaixa = p.flag(QStringLiteral("UNIDADES_CAIXA"));
    lblCodigo->setText(m_modoCaixa ? QStringLiteral("(R) + Cód. Referência")
                                   : QStringLiteral("(P) + Cód. Produto / (C) + Cód. Conjunto / (R) + Cód. Referência"));
    mostrarCampo(this, edtCaixas, m_modoCaixa, "lblCaixas");
    mostrarCampo(this, edtPecas, m_modoCaixa, "lblPecas");
    edtComissao->setEnabled(!p.flag(QStringLiteral("TRAVAR_COMISSAO")));

    QList<ColunaGrade> colunas{{QStringLiteral("TIPO"), QStringLiteral("P / C"), ColunaGrade::Texto, 40},
                               {QStringLiteral("CODIGO"), QStringLiteral("Código"), ColunaGrade::Inteiro, 60},
                               {QStringLiteral("REFERENCIA"), QStringLiteral("Ref."), ColunaGrade::Texto, 50},
                               {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), ColunaGrade::Texto, 300},
                               {QStringLiteral("SIGLA_COR"), QStringLiteral("Cor 1"), ColunaGrade::Texto, 60},
                               {QStringLiteral("SIGLA_ESTOFADO"), QStringLiteral("Cor 2"), ColunaGrade::Texto, 60},
                               {QStringLiteral("QTD"), QStringLiteral("Qtd."), ColunaGrade::Inteiro, 60},
                               {QStringLiteral("VALOR"), QStringLiteral("Valor Unit. R$"), ColunaGrade::Dinheiro, 90},
                               {QStringLiteral("TOTAL"), QStringLiteral("Valor Final R$"), ColunaGrade::Dinheiro, 90},
                               {QStringLiteral("COD_GERAL_P_C_P"), QString(), ColunaGrade::Inteiro, 0},
                               {QStringLiteral("UNIDADES_CAIXA"), QString(), ColunaGrade::Inteiro, 0}};
    // In box-units mode, columns 4 and 5 are computed from QTD and UNIDADES_CAIXA instead of
    // showing the two colour codes. For example, QTD 25 with 12 units a box shows 2 boxes and 1
    // piece, and a product with 0 units shows 0 in both.
    if (m_modoCaixa) {
        colunas[4] = {QStringLiteral("CAIXAS"), QStringLiteral("Caixas Completas"), ColunaGrade::Calculada, 90};
        colunas[5] = {QStringLiteral("PECAS"), QStringLiteral("Peças Únicas"), ColunaGrade::Calculada, 90};
        colunas[6].titulo = QStringLiteral("Quantidade");
        auto div = [this](int row, bool caixas) {
            const int un = tProdutosPedidos->inteiro(row, QStringLiteral("UNIDADES_CAIXA"));
            const int q = tProdutosPedidos->inteiro(row, QStringLiteral("QTD"));
            return QString::number(un > 0 ? (caixas ? q / un : q % un) : 0);
        };
        tProdutosPedidos->setCalculo(QStringLiteral("CAIXAS"), [div](int r) { return div(r, true); });
        tProdutosPedidos->setCalculo(QStringLiteral("PECAS"), [div](int r) { return div(r, false); });
    }
    tProdutosPedidos->setColunas(colunas);
    // Columns 9 and 10 stay in the model, where the box calculation reads UNIDADES_CAIXA, but are
    // never shown.
    dbgItens->setColumnHidden(9, true);
    dbgItens->setColumnHidden(10, true);
    // Each column as wide as drawn; the description takes the room the others leave.
    QHeaderView* cabecalho = dbgItens->horizontalHeader();
    cabecalho->setStretchLastSection(false);
    // Only the nine visible columns get widths. The indices here and in the stretch below follow
    // the order of the colunas list, so reordering that list means changing these numbers too.
    for (int c = 0; c < 9; ++c)
        dbgItens->setColumnWidth(c, tProdutosPedidos->colunas()[c].largura);
    cabecalho->setSectionResizeMode(3, QHeaderView::Stretch);

    // The lists are loaded before the mode is applied, because modes "A" and "V" below select the
    // order's salesman and royalty holder in them.
    carregarListas();

    lblCliente->setVisible(preVenda);
    cbCliente->setVisible(preVenda);
    if (preVenda) {
        // The customers in name order, read a page at a time as the list is scrolled or a
        // name is typed; each entry keeps the customer's code for the sale.
        ListaBusca l;
        l.select = QStringLiteral("SELECT ID_CLIENTE AS CHAVE, NOME AS ORDEM, ENDERECO, COD_CLIENTE "
                                  "FROM CLIENTE WHERE EXCLUIDO = 'N'");
        l.texto = [](const Sql& c) { return c.text(QStringLiteral("ORDEM")) + QStringLiteral(" - ") + c.text(QStringLiteral("ENDERECO")); };
        l.papeis = [](const Sql& c, QMap<int, QVariant>& p) { p[Qt::UserRole + 1] = c.text(QStringLiteral("COD_CLIENTE")); };
        l.linhaVazia = true;
        cbCliente->abrir(l);
    }
    for (QPushButton* b : {btnProdutos, btnClientes, btnConjuntos, btnPendencias, btnConsultas})
        b->setVisible(!preVenda);
    for (QPushButton* b : {btnLimpar, btnUltima, btnPonto})
        b->setVisible(preVenda);
    edtComissao->setVisible(!preVenda);
    mostrarCampo(this, lblComissao, !preVenda);
    mostrarCampo(this, lblValorReal, !preVenda);
    // Each side button is enabled only when a screen is registered under its name; otherwise it
    // stays visible but disabled.
    btnClientes->setEnabled(telaRegistrada(QStringLiteral("TFrmClientes")));
    btnPendencias->setEnabled(telaRegistrada(QStringLiteral("TFrmPendencias")));
    btnConsultas->setEnabled(telaRegistrada(QStringLiteral("TFrmConsultas")));
    btnPonto->setEnabled(telaRegistrada(QStringLiteral("TFrmPonto")));
    Confirma = false;

    // Production follows the same rule, where anything but "N" turns it on; the delivery date,
    // royalties and both colour buttons are shown only with it.
    const bool producao = p.text(QStringLiteral("UTILIZAR_PRODUCAO")) != QLatin1String("N");
    mostrarCampo(this, edtDataEntrega, producao);
    mostrarCampo(this, cbRoyalties, producao);
    mostrarCampo(this, lblRoyalties, producao);
    btnCor1->setVisible(producao);
    btnCor2->setVisible(producao);

    if (novoModo()) {
        QString titulo = QStringLiteral("Nova Venda");
        if (OP == QLatin1String("CREDIARIO")) {
            // The credit-desk title names the customer keyed by Cliente; an unknown key leaves
            // just the prefix.
            Sql c(QStringLiteral("SELECT NOME FROM CLIENTE WHERE ID_CLIENTE = :K"));
            c.bind(QStringLiteral("K"), Cliente).exec();
            titulo = QStringLiteral("Crediário - ") + (c.next() ? c.text(QStringLiteral("NOME")) : QString());
        } else if (preVenda) {
            titulo = QStringLiteral("Pré-Venda");
            // The date and commission boxes are locked in pre-sale mode; novaVenda then fills them
            // with today's date and 0,00.
            edtDataPedido->setEnabled(false);
            edtComissao->setEnabled(false);
        }
        Label1->setText(titulo);
        setWindowTitle(titulo);
        novaVenda();
        if (preVenda)
            cbCliente->setFocus();
    } else if (OP == QLatin1String("A") || OP == QLatin1String("V")) {
        const QString titulo = OP == QLatin1String("A") ? QStringLiteral("Alterar Venda") : QStringLiteral("Ver Venda");
        Label1->setText(titulo);
        setWindowTitle(titulo);
        const std::optional<Pedidos::LinhaVenda> l = Pedidos::linha(pedido);
        // When the order is not found, the header keeps its defaults, but the items are still
        // loaded and locked.
        if (l) {
            // The receipt number is zero-padded to four digits, so 37 shows as "0037"; longer
            // numbers stay whole.
            edtTalao->setText(QString::number(l->talao).rightJustified(4, u'0'));
            edtDataPedido->setDate(l->data);
            edtDataEntrega->setDate(l->entrega);
            edtObs->setText(l->obs);
            (l->formaPag == u'V' ? rbVarejo : rbAtacado)->setChecked(true);
            // A salesman id no longer in the active list is added under its bare id, so the order
            // still shows it.
            if (Pedidos::temVendedor(l->idFuncionario) && cbRepresentante->findData(l->idFuncionario) < 0)
                cbRepresentante->addItem(l->idFuncionario, l->idFuncionario); // a seller dismissed since
            selecionarChave(cbRepresentante, Pedidos::temVendedor(l->idFuncionario) ? l->idFuncionario : QString());
            selecionarChave(cbRoyalties, l->idFornecedor);
            edtComissao->setText(l->comissao.format());
            m_valorTotalExistente = QStringLiteral("R$ ") + l->valorTotal.format();
        }
        recarregarItens();
        // The items of a paid sale stay as they were paid: its receivable and stock follow them.
        pnlItem->setEnabled(false);
        for (QPushButton* b : {btnMais, btnMenos, btnCor1, btnCor2, JvXPButton7, btnProdutos, btnConjuntos})
            b->setEnabled(false);
        // View mode also locks every header box and the confirm button, which leaves the form
        // read-only.
        if (OP == QLatin1String("V")) {
            for (QWidget* w : std::initializer_list<QWidget*>{edtTalao, edtDataPedido, edtDataEntrega, rbAtacado, rbVarejo, chkFiscal,
                                                               edtCodVendedor, cbRepresentante, edtComissao, cbRoyalties, edtObs,
                                                               btnConfirmar})
                w->setEnabled(false);
        }
    }
}

void TFrmCadPedidos::novaVenda()
{
    // A picked-up pre-sale is the first sale's alone: nothing of it (its number, so its
    // discount, nor its items) passes to the sales that follow.
    if (!m_primeiraVenda) {
        auxPrevenda = QStringLiteral("0");
        auxPedidoPreVenda = 0;
    }
    m_primeiraVenda = false;
    m_preVendaTrazida = 0;
    // A new number is reserved for every sale started, including each one that follows a confirmed
    // sale on this form.
    auxCodigo = Pedidos::reservarNumero();
    Confirma = false;
    FormaPag = false;
    cbRepresentante->setCurrentIndex(0);
    cbRoyalties->setCurrentIndex(0);
    const QString padrao = tParametros().text(QStringLiteral("PADRAO_DIREITOS"));
    // A default royalty holder is applied only when PADRAO_DIREITOS is neither empty nor "0"; a
    // key not in the list leaves the placeholder.
    if (!padrao.isEmpty() && padrao != QLatin1String("0"))
        selecionarChave(cbRoyalties, padrao);
    edtDataPedido->setDate(Clock::today());
    edtDataEntrega->setDate(Clock::today());
    // With USAR_TALAO set to "N", the receipt box takes the reserved number itself; otherwise it
    // starts at "0000" for the user to fill in.
    edtTalao->setText(tParametros().text(QStringLiteral("USAR_TALAO")) == QLatin1String("N") ? QString::number(auxCodigo)
                                                                                           : QStringLiteral("0000"));
    edtObs->clear();
    edtComissao->setText(QStringLiteral("0,00"));
    edtCodVendedor->clear();
    limparLinha(false);
    recarregarItens();
    pnlCor->hide();
    pnlEstofado->hide();
    // The pre-sale is pulled in after the reset, so its dates, notes, salesman and royalty holder
    // override the defaults just set. Only the first sale can still see auxPedidoPreVenda as
    // non-zero.
    if (auxPedidoPreVenda > 0)
        trazerPreVenda();
    if (OP == QLatin1String("PREVENDA"))
        cbCliente->setFocus();
    else
        edtTalao->setFocus();
}

// A pre-sale picked up at the cash desk or the credit desk: its items move to the number this
// sale has just reserved (taken atomically, so no other workstation's sale can get it), with the
// dates, notes, salesman and royalty holder the sales terminal recorded.
void TFrmCadPedidos::trazerPreVenda()
{
    Sql q(QStringLiteral("SELECT DATA_PEDIDO, DATA_ENTREGA, ID_FUNCIONARIO, ID_FORNECEDOR, OBS FROM PEDIDO WHERE ID_PEDIDO = :K"));
    q.bind(QStringLiteral("K"), auxPedidoPreVenda).exec();
    // A pre-sale number with no PEDIDO row is ignored, and the sale stays as novaVenda left it.
    if (!q.next())
        return;
    // A pre-sale already served has no items left: this sale then starts empty, and what is
    // keyed into it is its own (left unsold it goes, as in any sale).
    if (ItensPedido::transferir(auxPedidoPreVenda, auxCodigo) > 0)
        m_preVendaTrazida = auxPedidoPreVenda;
    // A store-credit sale is made the day the credit desk serves it: its sale date and the
    // delivery reckoned from it (and so its instalment plan) are today's, not the terminal's.
    if (OP != QLatin1String("CREDIARIO")) {
        const QDate data = q.date(QStringLiteral("DATA_PEDIDO"));
        if (data.isValid())
            edtDataPedido->setDate(data);
        const QDate entrega = q.date(QStringLiteral("DATA_ENTREGA"));
        if (entrega.isValid())
            edtDataEntrega->setDate(entrega);
    }
    edtObs->setText(q.text(QStringLiteral("OBS")));
    const QString vendedor = q.text(QStringLiteral("ID_FUNCIONARIO"));
    // The salesman is taken only when it is in the list, and cbRepresentanteChange is then called
    // explicitly, the same handler a choice in the combo uses.
    if (Pedidos::temVendedor(vendedor) && cbRepresentante->findData(vendedor) >= 0) {
        selecionarChave(cbRepresentante, vendedor);
        cbRepresentanteChange();
    }
    const QString fornecedor = q.text(QStringLiteral("ID_FORNECEDOR"));
    // The royalty holder follows the same rule: an empty key or one not listed keeps the default
    // from novaVenda.
    if (!fornecedor.isEmpty() && cbRoyalties->findData(fornecedor) >= 0) {
        selecionarChave(cbRoyalties, fornecedor);
        cbRoyaltiesChange();
    }
    // Reloads the grid so it shows the items that were just moved.
    recarregarItens();
}

// ---------------------------------------------------------------- keys

bool TFrmCadPedidos::eventFilter(QObject* o, QEvent* e)
{
    // Entering the item grid closes any open colour or fabric picker.
    if (e->type() == QEvent::FocusIn && o == dbgItens) {
        pnlCor->hide();
        pnlEstofado->hide();
    } else if (e->type() == QEvent::FocusIn && o == edtComissao) {
        // While the commission box is being edited it loses its dots, dashes and slashes, so
        // "1.234,50" becomes "1234,50"; on leaving, tomarComissao takes the text.
        edtComissao->setText(semPontos(edtComissao->text()));
    } else if (e->type() == QEvent::FocusOut && o == edtComissao) {
        tomarComissao();
    } else if (e->type() == QEvent::FocusOut && (o == edtQtd || o == edtCaixas || o == edtPecas)) {
        auto* le = static_cast<QLineEdit*>(o);
        // An empty quantity, boxes or pieces box becomes "0" on leaving, so it never stays empty.
        if (le->text().isEmpty())
            le->setText(QStringLiteral("0"));
    } else if (e->type() == QEvent::FocusOut && o == edtTalao) {
        if (edtTalao->text().isEmpty())
            edtTalao->setText(QStringLiteral("0000"));
    } else if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
        // Enter in the code, quantity or price box adds the item line and is consumed here, so it
        // does not reach the dialog.
        if (enter && (o == edtCodProd || o == edtQtd || o == edtValorUnit)) {
            Adicionar();
            return true;
        }
        if (enter && o == edtCodVendedor) {
            VendedorPorCodigo();
            return true;
        }
        // Enter on the customer box moves on to the salesman code only once a customer other than
        // entry 0 is chosen; otherwise the key goes on to the default handling.
        if (enter && o == cbCliente && cbCliente->currentIndex() > 0) {
            edtCodVendedor->setFocus();
            return true;
        }
        if (enter && o == edtCodVenda) {
            CopiarVendaAnterior();
            return true;
        }
        if (k == Qt::Key_Escape && o == edtCodVenda) {
            pnlVendaAnterior->hide();
            return true;
        }
        // In the colour and fabric grids, Enter confirms the highlighted choice and Escape takes
        // no colour; both keys are consumed, so Escape does not close the dialog.
        if (o == dbgCores && (enter || k == Qt::Key_Escape)) {
            enter ? ConfirmarCor() : SemCor();
            return true;
        }
        if (o == dbgEstofados && (enter || k == Qt::Key_Escape)) {
            enter ? ConfirmarEstofado() : SemEstofado();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TFrmCadPedidos::VendaRapida()
{
    // Fills the code with "P1" and jumps straight to the price box, skipping the quantity.
    edtCodProd->setText(QStringLiteral("P1"));
    edtValorUnit->setFocus();
}

void TFrmCadPedidos::ConsumidorFinal()
{
    // Works only in pre-sale mode, the only mode where the customer box is shown.
    if (!cbCliente->isVisible())
        return;
    try {
        // Picks the entry whose key is this fixed text; a database error is shown, and the focus
        // still moves on to the salesman code.
        cbCliente->escolherChave(QStringLiteral("000.000.000-00"));
    } catch (const SqlError& e) {
        showError(e.message());
    }
    edtCodVendedor->setFocus();
}

void TFrmCadPedidos::Limpar()
{
    // Clearing closes the whole form as rejected instead of emptying its fields.
    if (askYesNo(QStringLiteral("Deseja Realmente Limpar a Venda?")))
        reject();
}

void TFrmCadPedidos::Ultima()
{
    const std::optional<PreVendas::Ultima> u = PreVendas::ultima();
    showMessage(u ? PreVendas::textoUltima(*u) : QStringLiteral("Nenhuma Pré-Venda Realizada!"));
}

void TFrmCadPedidos::ItensVendaAnterior()
{
    // Suggests the number just before this sale's, never below 0; for example, sale 121 suggests
    // 120.
    edtCodVenda->setText(QString::number(qMax(0, auxCodigo - 1)));
    pnlVendaAnterior->show();
    edtCodVenda->setFocus();
    edtCodVenda->selectAll();
}

void TFrmCadPedidos::CopiarVendaAnterior()
{
    bool ok = false;
    const int origem = edtCodVenda->text().trimmed().toInt(&ok);
    pnlVendaAnterior->hide();
    // Nothing is copied when the number is unreadable or not positive, outside a new-sale mode, or
    // when it names this sale itself.
    if (!ok || origem <= 0 || !novoModo() || origem == auxCodigo)
        return;
    try {
        ItensPedido::copiar(origem, auxCodigo);
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    recarregarItens();
    // After a copy the fiscal box is ticked and locked.
    chkFiscal->setChecked(true);
    chkFiscal->setEnabled(false);
}

void TFrmCadPedidos::AbrirProdutos()
{
    // The dialog is created by name and owned by this function; if no screen of that type is
    // registered, nothing happens.
    std::unique_ptr<QDialog> tela(criarTela(QStringLiteral("TFrmProdutos"), this));
    auto* lista = qobject_cast<TFrmProdutos*>(tela.get());
    if (!lista)
        return;
    lista->OP = QStringLiteral("CONSULTA");
    // The catalogue is told whether the box is ticked, whether or not the box is visible, unlike
    // gerencial().
    lista->gerencialDoPedido = chkFiscal->isChecked();
    openModal(lista);
    // A chosen code is taken whether or not the catalogue was accepted; an empty code leaves the
    // line as it was.
    if (!lista->codigoEscolhido.isEmpty()) {
        edtCodProd->setText(lista->codigoEscolhido);
        edtQtd->setFocus();
    }
}

void TFrmCadPedidos::AbrirConjuntos()
{
    std::unique_ptr<QDialog> tela(criarTela(QStringLiteral("TFrmConjuntos"), this));
    auto* lista = qobject_cast<TFrmConjuntos*>(tela.get());
    if (!lista)
        return;
    lista->OP = QStringLiteral("CONSULTA");
    // Unlike with the products list, a set's code is taken only when that dialog was accepted.
    if (openModal(lista) == QDialog::Accepted && !lista->CodProd.isEmpty()) {
        edtCodProd->setText(lista->CodProd);
        edtQtd->setFocus();
    }
}

void TFrmCadPedidos::AbrirItens()
{
    std::unique_ptr<QDialog> tela(criarTela(QStringLiteral("TFrmProdutoConjuntoPedido"), this));
    if (!tela)
        return;
    openModal(tela.get());
    // The picker reports its choice through the CodProd property; when it reports none, the items
    // grid is reloaded instead.
    const QString escolhido = tela->property("CodProd").toString();
    if (!escolhido.isEmpty()) {
        edtCodProd->setText(escolhido);
        edtCodProd->setFocus();
    } else {
        recarregarItens();
    }
}
