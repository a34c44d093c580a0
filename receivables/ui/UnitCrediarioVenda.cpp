// The store-credit desk: the credit gate, the supervisor's special access and the hand-off of new
// credit sales and credit pre-sales to the order form.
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
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace CrediarioTela;

// ===================================================================== credit gate and credit sales

bool TFrmCrediario::passaPortao()
{
    // When the gate is disarmed, every sale passes without reading the customer's block. A right
    // special-access password disarms it.
    if (!m_portaoArmado)
        return true;
    Crediario::Bloqueio b = Crediario::Bloqueio::Nenhum;
    try {
        // Reads the customer's purchase block as of today. A database error counts as a refusal,
        // so no sale opens on a block that could not be read.
        b = Crediario::bloqueioCompra(m_cliente.id, Clock::today());
    } catch (const SqlError& e) {
        showError(e.message());
        return false;
    }
    if (b == Crediario::Bloqueio::Nenhum)
        return true;
    // Any result other than Nenhum is shown as its message and stops the sale.
    showError(Crediario::mensagemBloqueio(b));
    return false;
}

void TFrmCrediario::btnAdicionarClick()
{
    // Runs only with a confirmed customer and Panel1 showing. Zero as the pre-sale number means a
    // fresh credit sale.
    if (!m_cliente.valido || Panel1->isHidden())
        return;
    if (passaPortao())
        abrirVenda(0);
}

void TFrmCrediario::abrirVenda(int pedidoPreVenda)
{
    // The order form is created only if it is registered; otherwise a notice is shown and nothing
    // opens.
    if (!telaRegistrada(QStringLiteral("TFrmCadPedidos"))) {
        showMessage(QStringLiteral("A tela de Vendas ainda não está disponível nesta versão do Orvalith 4."));
        return;
    }
    QDialog* d = criarTela(QStringLiteral("TFrmCadPedidos"), this);
    if (!d)
        return;
    // The order form gets the credit mode and the customer. It gets the pre-sale number only when
    // that number is positive.
    d->setProperty("OP", QStringLiteral("CREDIARIO"));
    d->setProperty("Cliente", m_cliente.id);
    if (pedidoPreVenda > 0)
        d->setProperty("auxPedidoPreVenda", pedidoPreVenda);
    openModal(d);
    // The form is modal, so it has closed before it is deleted. The instalments are then reloaded
    // to show what the sale may have added.
    delete d;
    recarregarParcelas();
}

void TFrmCrediario::atenderPreVenda(int codigo)
{
    Crediario::PreVendaCrediario pv;
    try {
        pv = Crediario::preVendaCrediario(codigo);
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    if (!pv.achada) {
        showMessage(QStringLiteral("Pré-Venda do Tipo Crediário Não Encontrada!"));
        return;
    }
    // Order matters: first the question, then the pre-sale's customer is opened and confirmed, and
    // only then is the gate checked. That way the gate judges that customer rather than whoever
    // was on screen before.
    if (!askYesNo(Crediario::perguntaPreVenda(pv)))
        return;
    if (!abrirClientePorChave(pv.idCliente, pv.codCliente))
        return;
    if (passaPortao())
        abrirVenda(pv.idVenda);
}

bool TFrmCrediario::abrirClientePorChave(const QString& idCliente, const QString& codigo)
{
    // The flag is up only while the three search boxes are reset, and it is down again before the
    // search runs.
    m_mudandoBusca = true;
    Edit1->clear();
    Edit3->clear();
    Edit2->setText(codigo);
    m_mudandoBusca = false;
    buscar(Crediario::Busca::Codigo, codigo);
    int linha = -1;
    // The scan keeps the last row whose ID_CLIENTE matches, since a search by code may list more
    // than one customer.
    for (int r = 0; r < m_clientes->rowCount(); ++r)
        if (m_clientes->texto(r, QStringLiteral("ID_CLIENTE")) == idCliente)
            linha = r;
    if (linha < 0) {
        showMessage(QStringLiteral("Cliente Não Encontrado!"));
        JvXPButton1Click();
        return false;
    }
    DBGrid1->selectRow(linha);
    btnConfirmarClick();
    // Confirming can still leave no customer loaded. The method succeeds only if the customer now
    // confirmed is the one asked for and Panel1 is showing.
    return m_cliente.valido && m_cliente.id == idCliente && !Panel1->isHidden();
}

QWidget* TFrmCrediario::montarPainelAcesso(QWidget* pai)
{
    QVBoxLayout* corpo = nullptr;
    QFrame* painel = painelSobreposto(pai, QStringLiteral("PanelAcessoEspecial"), QStringLiteral("Acesso Especial"), &corpo,
                                      [this] { PanelAcessoEspecial->hide(); });
    painel->findChild<QPushButton*>(QStringLiteral("PanelAcessoEspecialFechar"))->setToolTip(QStringLiteral("Cancelar"));
    auto* linha = new QHBoxLayout;
    edtSenha = edicao(painel, QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha->installEventFilter(this);
    JvXPButton15 = botaoTela(painel, QStringLiteral("JvXPButton15"), QStringLiteral("Ok"));
    JvXPButton15->setToolTip(QStringLiteral("Ok"));
    linha->addWidget(edtSenha);
    linha->addWidget(JvXPButton15);
    corpo->addLayout(linha);
    connect(JvXPButton15, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton15Click);
    // Enter in the password box does the same as Ok.
    connect(edtSenha, &QLineEdit::returnPressed, this, &TFrmCrediario::JvXPButton15Click);
    return painel;
}

void TFrmCrediario::JvXPButton4Click()
{
    if (!m_cliente.valido)
        return;
    edtSenha->clear();
    mostrarSobre(PanelAcessoEspecial);
    edtSenha->setFocus();
}

void TFrmCrediario::JvXPButton15Click()
{
    const QString senha = edtSenha->text();
    // The box is cleared and the panel hidden before the check. Whatever the outcome, neither the
    // typed password nor the panel stays on screen.
    edtSenha->clear();
    PanelAcessoEspecial->hide();
    bool certa = false;
    try {
        // The second argument labels the customer, for example code 15 and name Ana give "(C15)
        // Ana". A database error ends the attempt without a verdict.
        certa = Crediario::acessoEspecial(senha, QStringLiteral("(C") + m_cliente.codigo + QStringLiteral(") ") + m_cliente.nome);
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    if (certa) {
        showMessage(QStringLiteral("Acesso Autorizado!"));
        // From here on, this form's sales and pre-sales skip the block check, and the button is
        // hidden so access is not asked again.
        m_portaoArmado = false;
        JvXPButton4->hide();
    } else {
        showMessage(QStringLiteral("Senha de Aceso Especial Incorreta!"));
    }
}
