#include "UnitCadReceber.h"

#include "Clock.h"
#include "ComboBusca.h"
#include "DataEdit.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "Externos.h"
#include "ImpressaoRecibo.h"
#include "PagamentoVenda.h"
#include "QuantidadeEdit.h"
#include "Receber.h"
#include "Sessao.h"
#include "Telas.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace CadReceber;

namespace {

const QString ConsumidorFinal = QStringLiteral("000.000.000-00");
const QString TextoIncluso = QStringLiteral("Total Incluso no Detalhe >> R$ ");

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromUtf8(nome));
    b->setAutoDefault(false);
    return b;
}

template <class T>
T* campo(QWidget* pai, const char* nome)
{
    auto* c = new T(pai);
    c->setObjectName(QString::fromUtf8(nome));
    return c;
}

QLabel* rotulo(QWidget* pai, const QString& texto, const char* nome = nullptr)
{
    auto* l = new QLabel(texto, pai);
    if (nome)
        l->setObjectName(QString::fromUtf8(nome));
    return l;
}

QFrame* painel(QWidget* pai, const char* nome)
{
    auto* f = new QFrame(pai);
    f->setObjectName(QString::fromUtf8(nome));
    f->setFrameShape(QFrame::StyledPanel);
    f->hide();
    return f;
}

// A panel's two buttons side by side in its layout: the one that acts and the one that closes.
std::pair<QPushButton*, QPushButton*> doisBotoes(QBoxLayout* l, QWidget* pai, const char* nome1, const QString& texto1,
                                                 const char* nome2, const QString& texto2)
{
    auto* a = botao(pai, nome1, texto1);
    auto* b = botao(pai, nome2, texto2);
    l->addWidget(a);
    l->addWidget(b);
    return {a, b};
}

Money valorDe(const DinheiroEdit* e)
{
    return e->valor().value_or(Money());
}

// The menu's hidden shortcuts and visible items.
QAction* atalho(QWidget* tela, QMenuBar* menu, const QString& texto, const QKeySequence& tecla, const char* nome)
{
    auto* a = new QAction(texto, tela);
    a->setObjectName(QString::fromUtf8(nome));
    a->setShortcut(tecla);
    tela->addAction(a);
    if (menu)
        menu->addAction(a);
    return a;
}

enum Coluna { ColSituacao, ColVenc, ColConta, ColCheque, ColValor, ColPag, ColForma, ColTitular };

} // namespace

TFrmCadReceber::TFrmCadReceber(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmCadReceber"));
    setWindowTitle(QStringLiteral("Nova Conta"));
    montar();
    aplicarHabitos(this, true);
    // Installed after the shared habits, so these keys are seen here first.
    for (QWidget* w : {static_cast<QWidget*>(edtDinheiroTroco), static_cast<QWidget*>(edtSenha),
                       static_cast<QWidget*>(edtNovoLimite), static_cast<QWidget*>(JvCheckBox3)})
        w->installEventFilter(this);
}

bool TFrmCadReceber::eventFilter(QObject* o, QEvent* e)
{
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

void TFrmCadReceber::montar()
{
    auto* raiz = new QVBoxLayout(this);

    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    menu->addAction(QStringLiteral("ATALHOS:"))->setEnabled(false);
    atalho(this, nullptr, QStringLiteral("Parcelamento Automático"), Qt::Key_F2, "actParcelamento");
    atalho(this, nullptr, QStringLiteral("Registrar Recebimento"), Qt::Key_F4, "actRegistrar");
    auto* aVista = atalho(this, menu, QStringLiteral("Venda a Vista"), Qt::Key_F3, "actVendaVista");
    actConfirmar = atalho(this, menu, QStringLiteral("|| Confirma Conta  - (F10) ||"), Qt::Key_F10, "actConfirmar");
    actCancelar = atalho(this, menu, QStringLiteral("|| Cancelar Conta - (F12) ||"), Qt::Key_F12, "actCancelar");
    auto* aClientes = atalho(this, menu, QStringLiteral("|| Clientes - (Ctrl + T) ||"), QKeySequence(Qt::CTRL | Qt::Key_T),
                             "actClientes");
    raiz->setMenuBar(menu);

    Label1 = rotulo(this, QStringLiteral("Nova Conta"), "Label1");
    QFont f = Label1->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    Label1->setFont(f);
    raiz->addWidget(Label1);

    JvPanel1 = new QFrame(this);
    JvPanel1->setObjectName(QStringLiteral("JvPanel1"));
    JvPanel1->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(JvPanel1);
    int r = 0;
    g->addWidget(rotulo(JvPanel1, QStringLiteral("Código:")), r, 0);
    lblCodReceber = rotulo(JvPanel1, {}, "lblCodReceber");
    g->addWidget(lblCodReceber, r++, 1);
    g->addWidget(rotulo(JvPanel1, QStringLiteral("Cliente:")), r, 0);
    cbCliente = campo<ComboBusca>(JvPanel1, "cbCliente");
    g->addWidget(cbCliente, r, 1, 1, 3);
    auto* btnClientes = botao(JvPanel1, "JvXPButton2", QStringLiteral("Clientes"));
    g->addWidget(btnClientes, r++, 4);
    g->addWidget(rotulo(JvPanel1, QStringLiteral("Descrição:")), r, 0);
    edtDescricao = campo<QLineEdit>(JvPanel1, "edtDescricao");
    edtDescricao->setMaxLength(90);
    maiusculas(edtDescricao);
    g->addWidget(edtDescricao, r++, 1, 1, 4);
    g->addWidget(rotulo(JvPanel1, QStringLiteral("Valor Total: R$")), r, 0);
    edtValorTotal = campo<DinheiroEdit>(JvPanel1, "edtValorTotal");
    edtValorTotal->setMaxLength(18);
    g->addWidget(edtValorTotal, r, 1);
    JvLabel14 = rotulo(JvPanel1, QStringLiteral("Desconto:              % R$"), "JvLabel14");
    g->addWidget(JvLabel14, r, 2);
    edtPercDesconto = campo<DinheiroEdit>(JvPanel1, "edtPercDesconto");
    g->addWidget(edtPercDesconto, r, 3);
    edtDesconto = campo<DinheiroEdit>(JvPanel1, "edtDesconto");
    g->addWidget(edtDesconto, r++, 4);
    btnAcessoEspecial = botao(JvPanel1, "btnAcessoEspecial", QStringLiteral("Acesso Especial"));
    btnAcessoEspecial->setToolTip(QStringLiteral("Acesso Especial"));
    btnAcessoEspecial->hide();
    g->addWidget(btnAcessoEspecial, r, 4);
    lblTotalIncluso = rotulo(JvPanel1, {}, "lblTotalIncluso");
    g->addWidget(lblTotalIncluso, r++, 0, 1, 4);

    // the line being entered
    g->addWidget(rotulo(JvPanel1, QStringLiteral("Vencimento:")), r, 0);
    edtDataVenc = campo<DataEdit>(JvPanel1, "edtDataVenc");
    g->addWidget(edtDataVenc, r, 1);
    g->addWidget(rotulo(JvPanel1, QStringLiteral("Valor da Parcela: R$")), r, 2);
    edtValorParcela = campo<DinheiroEdit>(JvPanel1, "edtValorParcela");
    edtValorParcela->setMaxLength(18);
    g->addWidget(edtValorParcela, r, 3);
    JvCheckBox3 = new QCheckBox(QStringLiteral("Receber Cheque"), JvPanel1);
    JvCheckBox3->setObjectName(QStringLiteral("JvCheckBox3"));
    g->addWidget(JvCheckBox3, r++, 4);
    edtNumCheque = campo<QLineEdit>(JvPanel1, "edtNumCheque");
    edtNumCheque->setMaxLength(10);
    edtNumConta = campo<QLineEdit>(JvPanel1, "edtNumConta");
    edtNumConta->setMaxLength(10);
    edtBanco = campo<QLineEdit>(JvPanel1, "edtBanco");
    edtBanco->setMaxLength(50);
    maiusculas(edtBanco);
    edtTitular = campo<QLineEdit>(JvPanel1, "edtTitular");
    edtTitular->setMaxLength(90);
    maiusculas(edtTitular);
    g->addWidget(rotulo(JvPanel1, QStringLiteral("N.º Conta:")), r, 0);
    g->addWidget(edtNumConta, r, 1);
    g->addWidget(rotulo(JvPanel1, QStringLiteral("N.º Cheque:")), r, 2);
    g->addWidget(edtNumCheque, r++, 3);
    g->addWidget(rotulo(JvPanel1, QStringLiteral("Banco:")), r, 0);
    g->addWidget(edtBanco, r, 1);
    g->addWidget(rotulo(JvPanel1, QStringLiteral("Titular:")), r, 2);
    g->addWidget(edtTitular, r++, 3, 1, 2);
    for (QLineEdit* e : {edtNumCheque, edtNumConta, edtBanco, edtTitular})
        e->setEnabled(false);

    auto* botoesLinha = new QHBoxLayout;
    btnAdicDetalhe = botao(JvPanel1, "btnAdicDetalhe", QStringLiteral("Adicionar ao Detalhe do Pagamento"));
    btnRemDetalhe = botao(JvPanel1, "btnRemDetalhe", QStringLiteral("Remover do Detalhe do Pagamento"));
    btnRegPag = botao(JvPanel1, "btnRegPag", QStringLiteral("(F4) - Registrar Recebimento"));
    Button1 = botao(JvPanel1, "Button1", QStringLiteral("(F2) - Parcelamento Automático"));
    Button3 = botao(JvPanel1, "Button3", QStringLiteral("(F3) - Venda À Vista em Dinheiro"));
    for (QPushButton* b : {btnAdicDetalhe, btnRemDetalhe, btnRegPag, Button1, Button3})
        botoesLinha->addWidget(b);
    g->addLayout(botoesLinha, r++, 0, 1, 5);
    raiz->addWidget(JvPanel1);

    DBGrid1 = new QTableWidget(0, 8, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Situação"), QStringLiteral("Vencimento"), QStringLiteral("N.º Conta"),
                                        QStringLiteral("N.º Cheque"), QStringLiteral("Valor"), QStringLiteral("Recebimento"),
                                        QStringLiteral("Forma de Pagamento"), QStringLiteral("Titular")});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    raiz->addWidget(DBGrid1, 1);

    // ---- instalment plan
    PanelParcelamento = painel(this, "PanelParcelamento");
    {
        auto* p = new QGridLayout(PanelParcelamento);
        edtNumParcelas = campo<QLineEdit>(PanelParcelamento, "edtNumParcelas");
        edtNumParcelas->setText(QStringLiteral("0"));
        lblValorTotal = rotulo(PanelParcelamento, {}, "lblValorTotal");
        edtParcelaValor = campo<QLineEdit>(PanelParcelamento, "edtParcelaValor");
        edtParcelaValor->setReadOnly(true);
        edtData1Venc = campo<DataEdit>(PanelParcelamento, "edtData1Venc");
        edtTaxaJuros = campo<QLineEdit>(PanelParcelamento, "edtTaxaJuros");
        edtTaxaJuros->setReadOnly(true);
        lblTotalParcelamento = rotulo(PanelParcelamento, {}, "lblTotalParcelamento");
        lblTotalJuros = rotulo(PanelParcelamento, {}, "lblTotalJuros");
        lblDataUltPrestacao = rotulo(PanelParcelamento, QStringLiteral("--"), "lblDataUltPrestação");
        int l = 0;
        p->addWidget(rotulo(PanelParcelamento, QStringLiteral("Número de Parcelas:")), l, 0);
        p->addWidget(edtNumParcelas, l++, 1);
        p->addWidget(rotulo(PanelParcelamento, QStringLiteral("Valor a Parcelar: R$")), l, 0);
        p->addWidget(lblValorTotal, l++, 1);
        p->addWidget(rotulo(PanelParcelamento, QStringLiteral("Valor da Parcela: R$")), l, 0);
        p->addWidget(edtParcelaValor, l++, 1);
        p->addWidget(rotulo(PanelParcelamento, QStringLiteral("1º Vencimento:")), l, 0);
        p->addWidget(edtData1Venc, l++, 1);
        p->addWidget(rotulo(PanelParcelamento, QStringLiteral("Taxa de Juros a.m. (%):")), l, 0);
        p->addWidget(edtTaxaJuros, l++, 1);
        p->addWidget(rotulo(PanelParcelamento, QStringLiteral("Valor Total do Parcelamento: R$")), l, 0);
        p->addWidget(lblTotalParcelamento, l++, 1);
        p->addWidget(rotulo(PanelParcelamento, QStringLiteral("Valor Total do Juros: R$")), l, 0);
        p->addWidget(lblTotalJuros, l++, 1);
        p->addWidget(rotulo(PanelParcelamento, QStringLiteral("Data da Última Prestação:")), l, 0);
        p->addWidget(lblDataUltPrestacao, l++, 1);
        auto* concluir = botao(PanelParcelamento, "Button2", QStringLiteral("Concluir Parcelamento"));
        auto* fechar = botao(PanelParcelamento, "Label6", QStringLiteral("x"));
        fechar->setToolTip(QStringLiteral("Fechar Consulta"));
        p->addWidget(concluir, l, 0);
        p->addWidget(fechar, l, 1);
        connect(concluir, &QPushButton::clicked, this, &TFrmCadReceber::ConcluirParcelamento);
        connect(fechar, &QPushButton::clicked, PanelParcelamento, &QWidget::hide);
        connect(edtNumParcelas, &QLineEdit::textChanged, this, &TFrmCadReceber::recalcularPlano);
        connect(edtData1Venc, &QLineEdit::textChanged, this, &TFrmCadReceber::recalcularPlano);
    }
    raiz->addWidget(PanelParcelamento);

    // ---- payment kind
    PanelFormaPag = painel(this, "PanelFormaPag");
    {
        auto* p = new QVBoxLayout(PanelFormaPag);
        auto* grupo = new QGroupBox(QStringLiteral("   Selecione a Forma de Pagamento   "), PanelFormaPag);
        grupo->setObjectName(QStringLiteral("RadioGroup1"));
        auto* gl = new QVBoxLayout(grupo);
        const QStringList itens{QStringLiteral("Dinheiro"), QStringLiteral("Cartão de Crédito  -  Visa"),
                                QStringLiteral("Cartão de Crédito  -  Mastercard"),
                                QStringLiteral("Cartão de Crédito  -  Hipercard"), QStringLiteral("Cheque")};
        for (int i = 0; i < itens.size(); ++i) {
            auto* rb = new QRadioButton(itens[i], grupo);
            rb->setObjectName(QStringLiteral("rbForma%1").arg(i));
            gl->addWidget(rb);
            m_formas << rb;
        }
        p->addWidget(grupo);
        auto* b = new QHBoxLayout;
        const auto [ok, cancela] = doisBotoes(b, PanelFormaPag, "JvXPButton7", QStringLiteral("Confirmar"), "JvXPButton8",
                                              QStringLiteral("Cancelar"));
        p->addLayout(b);
        connect(ok, &QPushButton::clicked, this, &TFrmCadReceber::ConfirmarFormaPag);
        connect(cancela, &QPushButton::clicked, PanelFormaPag, &QWidget::hide);
    }
    raiz->addWidget(PanelFormaPag);

    // ---- cash sale
    Panel3 = painel(this, "Panel3");
    {
        auto* p = new QHBoxLayout(Panel3);
        p->addWidget(rotulo(Panel3, QStringLiteral("Dinheiro: R$")));
        edtDinheiroTroco = campo<DinheiroEdit>(Panel3, "edtDinheiroTroco");
        p->addWidget(edtDinheiroTroco);
        lblTroco = rotulo(Panel3, QStringLiteral("TROCO: R$ 0,00"), "lblTroco");
        p->addWidget(lblTroco);
        const auto [ok, cancela] = doisBotoes(p, Panel3, "JvXPButton3", QStringLiteral("Confirmar"), "JvXPButton4",
                                              QStringLiteral("Cancelar"));
        connect(edtDinheiroTroco, &QLineEdit::textChanged, this, &TFrmCadReceber::atualizarTroco);
        connect(ok, &QPushButton::clicked, this, &TFrmCadReceber::ConfirmarVendaAVista);
        connect(cancela, &QPushButton::clicked, this, [this] {
            Panel3->hide();
            edtValorParcela->setFocus();
        });
    }
    raiz->addWidget(Panel3);

    // ---- special access
    PanelAcessoEspecial = painel(this, "PanelAcessoEspecial");
    {
        auto* p = new QHBoxLayout(PanelAcessoEspecial);
        p->addWidget(rotulo(PanelAcessoEspecial, QStringLiteral("Acesso Especial")));
        edtSenha = campo<QLineEdit>(PanelAcessoEspecial, "edtSenha");
        edtSenha->setEchoMode(QLineEdit::Password);
        maiusculas(edtSenha);
        p->addWidget(edtSenha);
        const auto [ok, fechar] = doisBotoes(p, PanelAcessoEspecial, "JvXPButton15", QStringLiteral("OK"), "Label16",
                                             QStringLiteral("x"));
        connect(ok, &QPushButton::clicked, this, &TFrmCadReceber::ConfirmarAcessoEspecial);
        connect(fechar, &QPushButton::clicked, PanelAcessoEspecial, &QWidget::hide);
    }
    raiz->addWidget(PanelAcessoEspecial);

    // ---- credit limit
    PanelNovoLimite = painel(this, "PanelNovoLimite");
    {
        auto* p = new QHBoxLayout(PanelNovoLimite);
        lblLimiteAtual = rotulo(PanelNovoLimite, {}, "lblLimiteAtual");
        p->addWidget(lblLimiteAtual);
        p->addWidget(rotulo(PanelNovoLimite, QStringLiteral("Novo Limite: R$")));
        edtNovoLimite = campo<DinheiroEdit>(PanelNovoLimite, "edtNovoLimite");
        p->addWidget(edtNovoLimite);
        auto* ok = botao(PanelNovoLimite, "Button4", QStringLiteral("OK"));
        p->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, &TFrmCadReceber::ConfirmarNovoLimite);
    }
    raiz->addWidget(PanelNovoLimite);

    auto* botoes = new QHBoxLayout;
    JvXPButton5 = botao(this, "JvXPButton5", QStringLiteral("Alterar Limite"));
    JvXPButton5->hide();
    auto* calc = botao(this, "JvXPButton1", QStringLiteral("Calculadora"));
    btnConfirmar = botao(this, "btnConfirmar", QStringLiteral("Confirmar"));
    btnCancelar = botao(this, "btnCancelar", QStringLiteral("Cancelar"));
    botoes->addWidget(JvXPButton5);
    botoes->addWidget(calc);
    botoes->addStretch();
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    raiz->addLayout(botoes);

    connect(btnConfirmar, &QPushButton::clicked, this, &TFrmCadReceber::Confirmar);
    connect(btnCancelar, &QPushButton::clicked, this, &TFrmCadReceber::Cancelar);
    connect(actConfirmar, &QAction::triggered, this, [this] {
        if (btnConfirmar->isEnabled())
            Confirmar();
    });
    connect(actCancelar, &QAction::triggered, this, [this] {
        if (btnCancelar->isEnabled())
            Cancelar();
    });
    connect(findChild<QAction*>(QStringLiteral("actParcelamento")), &QAction::triggered, this, [this] {
        if (Button1->isEnabled() && JvPanel1->isEnabled())
            ParcelamentoAutomatico();
    });
    connect(findChild<QAction*>(QStringLiteral("actRegistrar")), &QAction::triggered, this, [this] {
        if (btnRegPag->isEnabled() && !btnRegPag->isHidden() && JvPanel1->isEnabled())
            RegistrarRecebimento();
    });
    connect(aVista, &QAction::triggered, this, [this] {
        if (Button3->isEnabled() && JvPanel1->isEnabled())
            VendaAVista();
    });
    connect(aClientes, &QAction::triggered, this, &TFrmCadReceber::Clientes);
    connect(btnClientes, &QPushButton::clicked, this, &TFrmCadReceber::Clientes);
    connect(calc, &QPushButton::clicked, this, [] {
        QString erro;
        if (!iniciarCalculadora(&erro) && !erro.isEmpty())
            showMessage(erro);
    });
    connect(btnAdicDetalhe, &QPushButton::clicked, this, &TFrmCadReceber::AdicionarDetalhe);
    connect(btnRemDetalhe, &QPushButton::clicked, this, &TFrmCadReceber::RemoverDetalhe);
    connect(btnRegPag, &QPushButton::clicked, this, &TFrmCadReceber::RegistrarRecebimento);
    connect(Button1, &QPushButton::clicked, this, &TFrmCadReceber::ParcelamentoAutomatico);
    connect(Button3, &QPushButton::clicked, this, &TFrmCadReceber::VendaAVista);
    connect(btnAcessoEspecial, &QPushButton::clicked, this, &TFrmCadReceber::AcessoEspecial);
    connect(JvXPButton5, &QPushButton::clicked, this, &TFrmCadReceber::AlterarLimite);
    connect(JvCheckBox3, &QCheckBox::toggled, this, [this](bool on) {
        for (QLineEdit* e : {edtNumCheque, edtNumConta, edtBanco, edtTitular})
            e->setEnabled(on);
    });
    connect(edtPercDesconto, &QLineEdit::textEdited, this, &TFrmCadReceber::percentualMudou);
    connect(edtValorTotal, &QLineEdit::editingFinished, this, [this] { abrirDetalhe(linhaAtual()); });
    connect(edtTitular, &QLineEdit::editingFinished, this, [this] {
        if (edtTitular->text().trimmed().isEmpty())
            edtTitular->setText(cbCliente->currentText().toUpper());
    });
    connect(DBGrid1, &QTableWidget::itemSelectionChanged, this, &TFrmCadReceber::linhaMudou);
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

void TFrmCadReceber::abrirDetalhe(int manterLinha)
{
    DBGrid1->setRowCount(0);
    m_somaLinhas = Money();
    if (!m_lanc)
        return;
    const QDate hoje = Clock::today();
    try {
        Sql q(QStringLiteral("SELECT D.ID_RECEBER_DETALHE, D.DATA_VENC, D.VALOR, D.DATA_PAG, D.FORMA_PAG, D.DATA_BAIXA, "
                             "C.ID_CONTA, C.ID_CHEQUE, C.TITULAR FROM RECEBER_DETALHE D "
                             "LEFT JOIN CHEQUE C ON C.COD_GERAL_CHEQUE = D.COD_GERAL_CHEQUE "
                             "WHERE D.ID_RECEBER = :R ORDER BY D.ID_RECEBER, D.ID_RECEBER_DETALHE"));
        q.bind(QStringLiteral("R"), m_lanc->idReceber()).exec();
        int alvo = -1;
        while (q.next()) {
            const int row = DBGrid1->rowCount();
            DBGrid1->insertRow(row);
            const int id = q.integer(0);
            const QChar sit = Receber::situacaoLinha(q.date(1), q.date(5), hoje);
            const Money valor = q.money(2);
            m_somaLinhas += valor;
            const QStringList cel{Receber::textoSituacao(sit),
                                  q.date(1).toString(QStringLiteral("dd/MM/yyyy")),
                                  q.text(6),
                                  q.isNull(7) ? QString() : q.text(7),
                                  valor.format(),
                                  q.isNull(3) ? QString() : q.date(3).toString(QStringLiteral("dd/MM/yyyy")),
                                  q.text(4),
                                  q.text(8)};
            const QColor cor = sit == u'A' ? QColor(0xFF, 0x22, 0x22) : sit == u'V' ? QColor(0xF3, 0xFF, 0xA4) : QColor(0x9F, 0xFF, 0x9F);
            for (int c = 0; c < cel.size(); ++c) {
                auto* it = new QTableWidgetItem(cel[c]);
                it->setBackground(cor);
                if (c == 0) {
                    it->setData(Qt::UserRole, id);
                    it->setData(Qt::UserRole + 1, q.isNull(3) ? QVariant() : QVariant(q.date(3)));
                }
                DBGrid1->setItem(row, c, it);
            }
            if (id == manterLinha)
                alvo = row;
        }
        if (DBGrid1->rowCount() > 0)
            DBGrid1->selectRow(alvo >= 0 ? alvo : DBGrid1->rowCount() - 1);
    } catch (const SqlError& e) {
        showError(e.message());
    }
    if (!edtValorTotal->text().isEmpty())
        lblTotalIncluso->setText(TextoIncluso + m_somaLinhas.format());
    linhaMudou();
}

int TFrmCadReceber::linhaAtual() const
{
    const int r = DBGrid1->currentRow();
    if (r < 0 || r >= DBGrid1->rowCount() || !DBGrid1->item(r, 0))
        return 0;
    return DBGrid1->item(r, 0)->data(Qt::UserRole).toInt();
}

void TFrmCadReceber::linhaMudou()
{
    const int r = DBGrid1->currentRow();
    const bool tem = DBGrid1->rowCount() > 0 && r >= 0;
    QDate pago;
    if (tem && DBGrid1->item(r, 0))
        pago = DBGrid1->item(r, 0)->data(Qt::UserRole + 1).toDate();
    btnRegPag->setEnabled(tem && !pago.isValid());
    btnRemDetalhe->setEnabled(tem && (!pago.isValid() || pago == Clock::today()));
}

Money TFrmCadReceber::total() const
{
    return valorDe(edtValorTotal);
}

Money TFrmCadReceber::desconto() const
{
    return valorDe(edtDesconto);
}

void TFrmCadReceber::percentualMudou()
{
    if (edtPercDesconto->text().trimmed().isEmpty())
        edtDesconto->setValor(Money());
    else
        edtDesconto->setValor(descontoPorPercentual(total(), valorDe(edtPercDesconto)));
}

bool TFrmCadReceber::tratar(const Recusa& r)
{
    mostrar(r);
    if (!r.campo.isEmpty())
        if (auto* w = findChild<QWidget*>(r.campo))
            w->setFocus();
    return false;
}

CadReceber::Cabecalho TFrmCadReceber::cabecalho() const
{
    return {edtDescricao->text(), total(), desconto(), clienteEscolhido()};
}

// ---- lines

void TFrmCadReceber::AdicionarDetalhe()
{
    if (!m_lanc)
        return;
    const std::optional<Money> v = edtValorParcela->valor();
    NovaLinha l;
    l.valor = v.value_or(Money());
    l.vencimento = edtDataVenc->data();
    if (JvCheckBox3->isChecked())
        l.cheque = CadReceber::Cheque{edtNumCheque->text(), edtNumConta->text(), edtBanco->text(), edtTitular->text()};
    try {
        const int id = m_lanc->adicionarLinha(l, clienteEscolhido(), edtDescricao->text());
        abrirDetalhe(id);
        if (l.cheque)
            btnRegPag->setEnabled(false);
    } catch (const Recusa& r) {
        tratar(r);
        return;
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    for (QLineEdit* e : {static_cast<QLineEdit*>(edtValorParcela), edtNumCheque, edtNumConta, edtBanco, edtTitular})
        e->clear();
    edtDataVenc->setData(Clock::today());
    edtDataVenc->setFocus();
}

void TFrmCadReceber::RemoverDetalhe()
{
    const int id = linhaAtual();
    if (!m_lanc || id == 0)
        return;
    try {
        m_lanc->removerLinha(id, edtDescricao->text());
    } catch (const Recusa& r) {
        tratar(r);
    } catch (const SqlError& e) {
        showError(e.message());
    }
    abrirDetalhe();
}

void TFrmCadReceber::RegistrarRecebimento()
{
    if (linhaAtual() == 0 || m_op == ModoCrediario)
        return;
    m_formas.first()->setChecked(true);
    PanelFormaPag->show();
    m_formas.first()->setFocus();
}

void TFrmCadReceber::ConfirmarFormaPag()
{
    QString forma;
    for (int i = 0; i < m_formas.size(); ++i)
        if (m_formas[i]->isChecked())
            forma = Receber::formasPagamento().value(i);
    const int id = linhaAtual();
    PanelFormaPag->hide();
    if (forma.isEmpty() || id == 0 || !m_lanc)
        return;
    try {
        m_lanc->pagarLinha(id, forma);
    } catch (const Recusa& r) {
        tratar(r);
    } catch (const SqlError& e) {
        showError(e.message());
    }
    abrirDetalhe(id);
}

// ---- instalment plan

void TFrmCadReceber::ParcelamentoAutomatico()
{
    if (!m_lanc || m_op == ModoVer)
        return;
    m_aParcelar = total() - desconto() - m_somaLinhas;
    lblValorTotal->setText(m_aParcelar.format());
    edtTaxaJuros->setText(tParametros().money(QStringLiteral("JUROS_VENDA")).format());
    {
        const QSignalBlocker b(edtData1Venc);
        edtData1Venc->setData(primeiroVencimento(tParametros().flag(QStringLiteral("PADRAO_PARC_COM_ENTRADA")), Clock::today()));
    }
    PanelParcelamento->show();
    edtNumParcelas->setText(QStringLiteral("1"));
    recalcularPlano();
    edtNumParcelas->setFocus();
    edtNumParcelas->selectAll();
}

void TFrmCadReceber::recalcularPlano()
{
    bool ok = false;
    const int n = edtNumParcelas->text().trimmed().toInt(&ok);
    const QDate primeiro = edtData1Venc->data();
    if (!ok || n < 1 || !primeiro.isValid()) {
        m_plano.reset();
        edtParcelaValor->setText(QStringLiteral("0,00"));
        lblTotalJuros->setText(QStringLiteral("0,00"));
        lblTotalParcelamento->setText(QStringLiteral("0,00"));
        lblDataUltPrestacao->setText(QStringLiteral("--"));
        return;
    }
    const Money taxa = Money::parse(edtTaxaJuros->text()).value_or(Money());
    m_plano = calcularPlano(m_aParcelar, taxa, n, primeiro, Clock::today());
    edtParcelaValor->setText(m_plano->valorParcela.format());
    lblTotalJuros->setText(m_plano->juros.format());
    lblTotalParcelamento->setText(m_plano->total.format());
    lblDataUltPrestacao->setText(m_plano->ultimoVencimento.toString(QStringLiteral("dd/MM/yyyy")));
}

void TFrmCadReceber::ConcluirParcelamento()
{
    if (!m_lanc)
        return;
    bool ok = false;
    const int n = edtNumParcelas->text().trimmed().toInt(&ok);
    const QString recusa = recusaPlano(m_aParcelar, ok ? n : 0, edtData1Venc->data(), Clock::today());
    if (!recusa.isEmpty() || !m_plano) {
        showMessage(recusa.isEmpty() ? QStringLiteral("Número de Parcelas Inválido!") : recusa);
        edtNumParcelas->setFocus();
        return;
    }
    QList<NovaLinha> linhas;
    for (const Parcela& p : m_plano->parcelas) {
        NovaLinha l{p.valor, p.vencimento, std::nullopt};
        // The cheque fields serve a single line: with the box ticked the first instalment is
        // that cheque and the others have none, which the line check refuses.
        if (JvCheckBox3->isChecked())
            l.cheque = linhas.isEmpty() ? CadReceber::Cheque{edtNumCheque->text(), edtNumConta->text(), edtBanco->text(),
                                                              edtTitular->text()}
                                        : CadReceber::Cheque{};
        linhas << l;
    }
    try {
        m_lanc->adicionarLinhas(linhas, clienteEscolhido(), edtDescricao->text());
    } catch (const Recusa& r) {
        tratar(r);
        return;
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    PanelParcelamento->hide();
    abrirDetalhe();
    DBGrid1->setFocus();
}

// ---- cash sale

void TFrmCadReceber::VendaAVista()
{
    if (!m_lanc || m_op == ModoCrediario || m_op == ModoVer)
        return;
    edtDinheiroTroco->setValor(total() - desconto());
    Panel3->show();
    atualizarTroco();
    edtDinheiroTroco->setFocus();
}

void TFrmCadReceber::atualizarTroco()
{
    if (edtDinheiroTroco->text().trimmed().isEmpty()) {
        lblTroco->setText(QStringLiteral("TROCO: R$ 0,00"));
        return;
    }
    lblTroco->setText(QStringLiteral("TROCO: R$ ") + (valorDe(edtDinheiroTroco) - (total() - desconto())).format());
}

void TFrmCadReceber::ConfirmarVendaAVista()
{
    if (!m_lanc || Panel3->isHidden())
        return;
    if (!descontoPermitido())
        return;
    JvCheckBox3->setChecked(false);
    const Money valor = total() - desconto();
    try {
        if (clienteEscolhido().isEmpty())
            escolherCliente(ConsumidorFinal);
        m_lanc->adicionarLinhaPaga({valor, Clock::today(), std::nullopt}, Receber::Dinheiro, clienteEscolhido(),
                                   edtDescricao->text());
    } catch (const Recusa& r) {
        tratar(r);
        return;
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    Panel3->hide();
    abrirDetalhe();
    Confirmar();
}

// ---- discount and limits

bool TFrmCadReceber::descontoPermitido()
{
    if (!m_limiteDesconto)
        return true;
    const Money limite = tParametros().money(QStringLiteral("LIMITE_DESCONTO"));
    if (!descontoExcedeLimite(total(), desconto(), limite))
        return true;
    showError(msgLimiteDesconto(limite));
    edtDesconto->setFocus();
    return false;
}

void TFrmCadReceber::AcessoEspecial()
{
    edtSenha->clear();
    PanelAcessoEspecial->show();
    edtSenha->setFocus();
}

void TFrmCadReceber::ConfirmarAcessoEspecial()
{
    bool ok = false;
    try {
        ok = acessoEspecial(edtSenha->text(), tParametros().text(QStringLiteral("ACESSO_ESPECIAL")));
    } catch (const SqlError& e) {
        showError(e.message());
    }
    edtSenha->clear();
    PanelAcessoEspecial->hide();
    if (ok) {
        showMessage(QStringLiteral("Acesso Autorizado!"));
        btnAcessoEspecial->hide();
        m_limiteDesconto = false;
    } else {
        showMessage(QStringLiteral("Senha de Aceso Especial Incorreta!"));
    }
}

void TFrmCadReceber::AlterarLimite()
{
    const QString id = clienteEscolhido();
    if (id.isEmpty())
        return;
    lblLimiteAtual->setText(QStringLiteral("Limite Atual: R$ ") + limiteCliente(id).format());
    edtNovoLimite->clear();
    PanelNovoLimite->show();
    edtNovoLimite->setFocus();
}

void TFrmCadReceber::ConfirmarNovoLimite()
{
    const QString id = clienteEscolhido();
    const std::optional<Money> novo = edtNovoLimite->valor();
    if (id.isEmpty() || !novo || novo->isNegative()) {
        showMessage(QStringLiteral("Limite Inválido!"));
        edtNovoLimite->setFocus();
        return;
    }
    try {
        if (!alterarLimite(id, *novo))
            return;
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    showMessage(QStringLiteral("Limite Alterado com Sucesso!"));
    PanelNovoLimite->hide();
    btnConfirmar->setFocus();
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
    try {
        if (m_lanc->quantasLinhas() > 0 && !clienteEscolhido().isEmpty() && !edtDescricao->text().trimmed().isEmpty()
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
    } catch (const Recusa& r) {
        tratar(r);
        return;
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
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
    if (m_lanc && !m_confirmado) {
        try {
            m_lanc->cancelar();
        } catch (const Recusa& r) {
            // The register refused to give some money back: nothing was undone, the form stays.
            tratar(r);
            return;
        } catch (const SqlError& e) {
            showError(e.message());
            return;
        }
    }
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
