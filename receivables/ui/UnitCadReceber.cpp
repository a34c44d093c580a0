// The receivable entry form: how it is opened in each mode, its keys, and its confirmation and
// Cancel. Its panels live beside it: the screen's making (UnitCadReceberTela), the payment
// lines (UnitCadReceberLinhas), their payment and the cash sale (UnitCadReceberPagamento), the
// instalment plan (UnitCadReceberParcelamento), the discount and the limits
// (UnitCadReceberLimites).

#include "UnitCadReceber.h"

#include "CadReceberComum.h"
#include "Clock.h"
#include "ComboBusca.h"
#include "ConferenciaCaixas.h"
#include "DataEdit.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "ImpressaoRecibo.h"
#include "PagamentoVenda.h"
#include "Receber.h"
#include "Sessao.h"
#include "Telas.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace CadReceber;
using namespace CadReceberTela;

TFrmCadReceber::TFrmCadReceber(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmCadReceber"));
    setWindowTitle(QStringLiteral("Nova Conta"));
    montar();
    aplicarHabitos(this, true);
    // Each line in the colour of its status (overdue, to fall due, paid), not the zebra.
    DBGrid1->setItemDelegate(new ColorirPorLinha(
        [this](int linha) {
            const QTableWidgetItem* it = DBGrid1->item(linha, 0);
            return it && it->background().style() != Qt::NoBrush ? it->background().color() : QColor();
        },
        DBGrid1));
    // Installed after the shared habits, so these keys are seen here first.
    for (QWidget* w : {static_cast<QWidget*>(edtDinheiroTroco), static_cast<QWidget*>(edtSenha),
                       static_cast<QWidget*>(edtNovoLimite), static_cast<QWidget*>(JvCheckBox3)})
        w->installEventFilter(this);
}

bool TFrmCadReceber::eventFilter(QObject* o, QEvent* e)
{
    // The cash tendered, left empty, takes the total's text (before the box shows "0,00").
    if (o == edtDinheiroTroco && e->type() == QEvent::FocusOut && edtDinheiroTroco->text().trimmed().isEmpty())
        edtDinheiroTroco->setText(edtValorTotal->text());
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, e);
    const int tecla = static_cast<QKeyEvent*>(e)->key();
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    const bool esc = tecla == Qt::Key_Escape;
    if (o == edtDinheiroTroco && (enter || esc)) {
        if (enter)
            ConfirmarVendaAVista();
        else {
            Panel3->hide();
            edtValorParcela->setFocus();
        }
        return true;
    }
    if (o == edtSenha && (enter || esc)) {
        if (enter)
            ConfirmarAcessoEspecial();
        else
            PanelAcessoEspecial->hide();
        return true;
    }
    if (o == edtNovoLimite && enter) {
        ConfirmarNovoLimite();
        return true;
    }
    if (o == JvCheckBox3 && enter) {
        if (edtNumConta->isEnabled())
            edtNumConta->setFocus();
        else
            btnAdicDetalhe->setFocus();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TFrmCadReceber::keyPressEvent(QKeyEvent* e)
{
    // Esc closes the panel on show; it never throws the receivable away (Cancel does).
    if (e->key() == Qt::Key_Escape) {
        for (QFrame* p : {PanelParcelamento, PanelFormaPag, Panel3, PanelAcessoEspecial, PanelNovoLimite})
            p->hide();
        return;
    }
    QDialog::keyPressEvent(e);
}

TFrmCadReceber::~TFrmCadReceber()
{
    // A new receivable's number taken by a form that was never shown to the end: its key row
    // goes when nothing was written under it (Cancel takes care of the rest).
    if (m_lanc && m_lanc->novoReceber() && !m_confirmado && !m_cancelado) {
        try {
            if (m_lanc->quantasLinhas() == 0)
                Receber::descartarNovo(m_lanc->idReceber());
        } catch (const SqlError&) {
        }
    }
}

int TFrmCadReceber::idReceber() const
{
    return m_lanc ? m_lanc->idReceber() : m_idDado;
}

void TFrmCadReceber::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    aplicarFundo(this);
    if (!m_iniciado && !iniciar())
        QMetaObject::invokeMethod(this, [this] { QDialog::reject(); }, Qt::QueuedConnection);
}

void TFrmCadReceber::carregarClientes(const QString& escolher)
{
    // The customers in name order (or trade-name order), read a page at a time as the list
    // is scrolled or a name is typed, opened on the customer to choose; the drop-down's hint
    // names key, name and trade name.
    // With the trade name shown first, a customer without one is shown (and sorted, and found
    // by typing) by name: the list runs in the order of the text it shows.
    const bool fantasia = tParametros().flag(QStringLiteral("INVERTER_RAZAO_FANTASIA"));
    ListaBusca l;
    // Either way the columns run key, name, trade name.
    l.select = fantasia ? QStringLiteral("SELECT ID_CLIENTE AS CHAVE, NOME, NOME_FANTASIA, "
                                         "COALESCE(NULLIF(NOME_FANTASIA, ''), NOME) AS ORDEM FROM CLIENTE WHERE EXCLUIDO = 'N'")
                        : QStringLiteral("SELECT ID_CLIENTE AS CHAVE, NOME AS ORDEM, NOME_FANTASIA "
                                         "FROM CLIENTE WHERE EXCLUIDO = 'N'");
    l.texto = [fantasia](const Sql& q) {
        const QString fant = q.text(2);
        return fantasia && !fant.isEmpty() ? fant : q.text(1);
    };
    l.papeis = [](const Sql& q, QMap<int, QVariant>& p) {
        p[Qt::ToolTipRole] = q.text(0) + QStringLiteral(" / ") + q.text(1) + QStringLiteral(" / ") + q.text(2);
    };
    cbCliente->abrir(l, escolher);
}

QString TFrmCadReceber::clienteEscolhido() const
{
    return cbCliente->chaveEscolhida();
}

void TFrmCadReceber::escolherCliente(const QString& id)
{
    cbCliente->escolherChave(id);
}

bool TFrmCadReceber::iniciar()
{
    if (m_iniciado)
        return true;
    m_iniciado = true;
    m_venda = pagamentoVenda(this);
    if (m_venda)
        m_op = m_venda->crediario ? ModoCrediario : ModoNovo;
    const QVariant op = property("OP");
    if (m_op.isEmpty() && op.isValid())
        m_op = op.toString();
    edtDataVenc->setData(Clock::today());
    m_limiteDesconto = tParametros().flag(QStringLiteral("USAR_ACESSO_ESPECIAL"));
    btnAcessoEspecial->setVisible(m_limiteDesconto);
    try {
        if (m_op == ModoAlterar || m_op == ModoVer) {
            const int id = property("idReceber").toInt();
            Sql q(QStringLiteral("SELECT DESCRICAO, VALOR, DESCONTO, ID_CLIENTE FROM RECEBER WHERE ID_RECEBER = :K"));
            q.bind(QStringLiteral("K"), id).exec();
            if (!q.next()) {
                showMessage(QStringLiteral("Esta Conta a Receber não existe mais!"));
                return false;
            }
            m_lanc = Lancamento::existente(m_op, id);
            const QString t = m_op == ModoAlterar ? QStringLiteral("Alterar Conta a Receber") : QStringLiteral("Ver Conta a Receber");
            Label1->setText(t);
            setWindowTitle(t);
            lblCodReceber->setText(QString::number(id));
            edtDescricao->setText(q.text(QStringLiteral("DESCRICAO")));
            edtValorTotal->setValor(q.money(QStringLiteral("VALOR")));
            edtDesconto->setValor(q.money(QStringLiteral("DESCONTO")));
            carregarClientes(q.text(QStringLiteral("ID_CLIENTE")));
            if (m_op == ModoVer) {
                JvPanel1->setEnabled(false);
                btnConfirmar->setEnabled(false);
            }
        } else if (m_op == ModoNovo || m_op == ModoCrediario) {
            if (m_op == ModoNovo) {
                Label1->setText(QStringLiteral("Nova Conta a Receber"));
                carregarClientes(m_venda && !m_venda->idCliente.isEmpty() ? m_venda->idCliente : ConsumidorFinal);
                edtPercDesconto->setFocus();
                // No discount unless the pre-sale brings one.
                edtDesconto->setValor(Money());
                if (m_venda && m_venda->idPrevenda > 0) {
                    Sql pv(QStringLiteral("SELECT DESCONTO FROM PREVENDA WHERE ID_PREVENDA = :P"));
                    pv.bind(QStringLiteral("P"), m_venda->idPrevenda).exec();
                    if (pv.rowCount() == 1 && pv.next())
                        edtDesconto->setValor(pv.money(0));
                }
            } else {
                JvXPButton5->show();
                Label1->setText(m_venda && !m_venda->titulo.isEmpty() ? m_venda->titulo : QStringLiteral("Crediário"));
                Button3->setEnabled(false);
                carregarClientes(m_venda ? m_venda->idCliente : QString());
                cbCliente->setEnabled(false);
                btnRegPag->hide();
                edtDescricao->setText(QStringLiteral("(CREDIÁRIO)"));
                edtValorTotal->setEnabled(false);
                edtDescricao->setFocus();
            }
            setWindowTitle(Label1->text());
            if (m_venda) {
                if (!m_venda->crediario)
                    edtDescricao->setText(QStringLiteral("(VENDA)"));
                edtValorTotal->setValor(m_venda->total);
                edtValorTotal->setReadOnly(true);
            }
            m_lanc = Lancamento::novo(m_op, m_venda);
            lblCodReceber->setText(QString::number(m_lanc->idReceber()));
        } else {
            showMessage(QStringLiteral("Modo de abertura inválido!"));
            return false;
        }
    } catch (const SqlError& e) {
        showError(e.message());
        return false;
    }
    abrirDetalhe();
    return true;
}

Money TFrmCadReceber::total() const
{
    return valorDe(edtValorTotal);
}

Money TFrmCadReceber::desconto() const
{
    return valorDe(edtDesconto);
}

bool TFrmCadReceber::tratar(const Recusa& r)
{
    mostrar(r);
    if (!r.campo.isEmpty())
        if (auto* w = findChild<QWidget*>(r.campo))
            w->setFocus();
    return false;
}

bool TFrmCadReceber::executar(const std::function<void()>& passo)
{
    try {
        passo();
        return true;
    } catch (const Recusa& r) {
        return tratar(r);
    } catch (const SqlError& e) {
        showError(e.message());
        return false;
    }
}

CadReceber::Cabecalho TFrmCadReceber::cabecalho() const
{
    return {edtDescricao->text(), total(), desconto(), clienteEscolhido()};
}

void TFrmCadReceber::Clientes()
{
    if (m_op == ModoVer || !cbCliente->isEnabled())
        return;
    abrirTela(QStringLiteral("TFrmClientes"), this);
    try {
        carregarClientes(clienteEscolhido());
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

// ---- confirmation and cancel

void TFrmCadReceber::Confirmar()
{
    if (!m_lanc || m_op == ModoVer)
        return;
    // A date that is no calendar date, or an amount its column can't hold, stops the
    // confirmation before its own checks and before anything is written.
    if (!conferirCaixas(this))
        return;
    bool feito = false;
    if (!executar([&] {
            if (DBGrid1->rowCount() > 0 && !clienteEscolhido().isEmpty() && !edtDescricao->text().trimmed().isEmpty()
                && total() > Money() && !descontoPermitido())
                return;
            if (m_op == ModoAlterar) {
                m_lanc->confirmarAlteracao(cabecalho());
                showMessage(QStringLiteral("Conta Alterada com Sucesso!"));
            } else {
                m_lanc->confirmarNovo(cabecalho());
                imprimirComprovante();
                showMessage(QStringLiteral("Conta a Receber Cadastrada com Sucesso!"));
            }
            feito = true;
        })
        || !feito)
        return;
    m_confirmado = true;
    accept();
}

void TFrmCadReceber::imprimirComprovante()
{
    if (!m_venda || !m_lanc)
        return;
    try {
        imprimirReciboCompra(*m_venda, m_lanc->idReceber());
    } catch (const SqlError& e) {
        // The receivable is already confirmed: a receipt that could not be read is told, not
        // taken for a failed sale.
        showError(e.message());
    }
}

void TFrmCadReceber::Cancelar()
{
    // The register refusing to give some money back undoes nothing: the form stays.
    if (m_lanc && !m_confirmado && !executar([&] { m_lanc->cancelar(); }))
        return;
    m_cancelado = true;
    m_op.clear();
    setProperty("OP", QString());
    QDialog::reject();
}

void TFrmCadReceber::reject()
{
    // Esc or closing the window is a Cancel.
    Cancelar();
}

void registrarTelaCadReceber()
{
    registrarTela(QStringLiteral("TFrmCadReceber"), [](QWidget* p) { return new TFrmCadReceber(p); });
}
