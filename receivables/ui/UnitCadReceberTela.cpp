// The receivable entry form's making: its menu of keys, the header and the line being entered,
// the line grid and the buttons, and the wiring between them. Each panel that shows on call is
// made by its own file, in the order it takes on the screen.

#include "UnitCadReceber.h"

#include "CadReceberComum.h"
#include "ComboBusca.h"
#include "DataEdit.h"
#include "Dialogs.h"
#include "Externos.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <tuple>

using namespace CadReceberTela;

namespace {

// The menu's hidden shortcuts and visible items.
QAction* atalho(QWidget* tela, QMenuBar* menu, const QString& texto, const QKeySequence& tecla, const char* nome)
{
    // Each action belongs to the form and is added to it, so its key works anywhere in the window;
    // with a null menu it has no visible item.
    auto* a = new QAction(texto, tela);
    a->setObjectName(QString::fromUtf8(nome));
    a->setShortcut(tecla);
    tela->addAction(a);
    if (menu)
        menu->addAction(a);
    return a;
}

} // namespace

void TFrmCadReceber::montar()
{
    // The vertical root holds, top to bottom, the menu bar, the title, the header panel, the grid
    // with its side panels, and the bottom buttons.
    auto* raiz = new QVBoxLayout(this);

    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    // A disabled caption that only heads the visible shortcuts.
    menu->addAction(QStringLiteral("ATALHOS:"))->setEnabled(false);
    // F2 and F4 stay off the menu; their actions are fetched again by object name when they are
    // connected further down.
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
    // The title is 1.4 times the default size, so a 10-point font becomes 14.
    f.setPointSizeF(f.pointSizeF() * 1.4);
    Label1->setFont(f);
    raiz->addWidget(Label1);

    JvPanel1 = new QFrame(this);
    JvPanel1->setObjectName(QStringLiteral("JvPanel1"));
    JvPanel1->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(JvPanel1);
    // r counts grid rows: the r++ on the last widget of a row moves the next pair down.
    int r = 0;
    g->addWidget(rotulo(JvPanel1, QStringLiteral("Código:")), r, 0);
    lblCodReceber = rotulo(JvPanel1, {}, "lblCodReceber");
    g->addWidget(lblCodReceber, r++, 1);
    g->addWidget(rotulo(JvPanel1, QStringLiteral("Cliente:")), r, 0);
    cbCliente = campo<ComboBusca>(JvPanel1, "cbCliente");
    // The customer box spans columns 1 to 3, leaving column 4 to the Clientes button.
    g->addWidget(cbCliente, r, 1, 1, 3);
    auto* btnClientes = botao(JvPanel1, "JvXPButton2", QStringLiteral("Clientes"));
    g->addWidget(btnClientes, r++, 4);
    g->addWidget(rotulo(JvPanel1, QStringLiteral("Descrição:")), r, 0);
    edtDescricao = campo<QLineEdit>(JvPanel1, "edtDescricao");
    // The description holds at most 90 characters.
    edtDescricao->setMaxLength(90);
    maiusculas(edtDescricao);
    g->addWidget(edtDescricao, r++, 1, 1, 4);
    g->addWidget(rotulo(JvPanel1, QStringLiteral("Valor Total: R$")), r, 0);
    edtValorTotal = campo<DinheiroEdit>(JvPanel1, "edtValorTotal");
    edtValorTotal->setColuna(QStringLiteral("RECEBER"), QStringLiteral("VALOR"));
    edtValorTotal->setMaxLength(18);
    g->addWidget(edtValorTotal, r, 1);
    JvLabel14 = rotulo(JvPanel1, QStringLiteral("Desconto:              % R$"), "JvLabel14");
    g->addWidget(JvLabel14, r, 2);
    edtPercDesconto = campo<DinheiroEdit>(JvPanel1, "edtPercDesconto");
    edtPercDesconto->setProperty("rotulo", QStringLiteral("Desconto (%)"));
    g->addWidget(edtPercDesconto, r, 3);
    edtDesconto = campo<DinheiroEdit>(JvPanel1, "edtDesconto");
    edtDesconto->setProperty("rotulo", QStringLiteral("Desconto (R$)"));
    edtDesconto->setColuna(QStringLiteral("RECEBER"), QStringLiteral("DESCONTO"));
    g->addWidget(edtDesconto, r++, 4);
    btnAcessoEspecial = botao(JvPanel1, "btnAcessoEspecial", QStringLiteral("Acesso Especial"));
    btnAcessoEspecial->setToolTip(QStringLiteral("Acesso Especial"));
    // Starts hidden; nothing in this method shows it.
    btnAcessoEspecial->hide();
    g->addWidget(btnAcessoEspecial, r, 4);
    lblTotalIncluso = rotulo(JvPanel1, {}, "lblTotalIncluso");
    // The included-total caption spans columns 0 to 3 of the row that holds the special-access
    // button.
    g->addWidget(lblTotalIncluso, r++, 0, 1, 4);

    // the line being entered
    g->addWidget(rotulo(JvPanel1, QStringLiteral("Vencimento:")), r, 0);
    edtDataVenc = campo<DataEdit>(JvPanel1, "edtDataVenc");
    g->addWidget(edtDataVenc, r, 1);
    g->addWidget(rotulo(JvPanel1, QStringLiteral("Valor da Parcela: R$")), r, 2);
    edtValorParcela = campo<DinheiroEdit>(JvPanel1, "edtValorParcela");
    edtValorParcela->setColuna(QStringLiteral("RECEBER_DETALHE"), QStringLiteral("VALOR"));
    edtValorParcela->setMaxLength(18);
    g->addWidget(edtValorParcela, r, 3);
    // Ticking it enables the cheque boxes through habilitarCheque, and the F2 plan reads it to
    // give its first instalment the cheque.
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
    // The cheque's captions are the boxes' buddies: they are enabled and disabled with them.
    auto rotuloCheque = [&](const QString& texto, QLineEdit* caixa) {
        QLabel* l = rotulo(JvPanel1, texto);
        l->setBuddy(caixa);
        return l;
    };
    g->addWidget(rotuloCheque(QStringLiteral("N.º Conta:"), edtNumConta), r, 0);
    g->addWidget(edtNumConta, r, 1);
    g->addWidget(rotuloCheque(QStringLiteral("N.º Cheque:"), edtNumCheque), r, 2);
    g->addWidget(edtNumCheque, r++, 3);
    g->addWidget(rotuloCheque(QStringLiteral("Banco:"), edtBanco), r, 0);
    g->addWidget(edtBanco, r, 1);
    g->addWidget(rotuloCheque(QStringLiteral("Titular:"), edtTitular), r, 2);
    g->addWidget(edtTitular, r++, 3, 1, 2);
    // Runs after the buddies are set, because habilitarCheque finds the captions through them; the
    // boxes start disabled to match the unticked box.
    habilitarCheque(false);

    // The line's buttons on two rows, so that the form fits a 1024-pixel screen.
    auto* botoesLinha = new QGridLayout;
    btnAdicDetalhe = botao(JvPanel1, "btnAdicDetalhe", QStringLiteral("Adicionar ao Detalhe do Pagamento"));
    btnRemDetalhe = botao(JvPanel1, "btnRemDetalhe", QStringLiteral("Remover do Detalhe do Pagamento"));
    btnRegPag = botao(JvPanel1, "btnRegPag", QStringLiteral("(F4) - Registrar Recebimento"));
    Button1 = botao(JvPanel1, "Button1", QStringLiteral("(F2) - Parcelamento Automático"));
    Button3 = botao(JvPanel1, "Button3", QStringLiteral("(F3) - Venda À Vista em Dinheiro"));
    botoesLinha->addWidget(btnAdicDetalhe, 0, 0);
    botoesLinha->addWidget(btnRemDetalhe, 0, 1);
    botoesLinha->addWidget(btnRegPag, 0, 2);
    botoesLinha->addWidget(Button1, 1, 0);
    botoesLinha->addWidget(Button3, 1, 1);
    // The two-row button grid spans all five columns of the header grid.
    g->addLayout(botoesLinha, r++, 0, 1, 5);
    raiz->addWidget(JvPanel1);

    // Eight columns; the last, index 7, holds the holder's name.
    DBGrid1 = new QTableWidget(0, 8, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Situação"), QStringLiteral("Vencimento"), QStringLiteral("N.º Conta"),
                                        QStringLiteral("N.º Cheque"), QStringLiteral("Valor"), QStringLiteral("Recebimento"),
                                        QStringLiteral("Forma de Pagamento"), QStringLiteral("Titular")});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The lines are only shown here, never edited in the grid.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Each column as wide as its title and figures, the holder's name taking what is left: the
    // lines show whole beside the cash panel on a small screen.
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DBGrid1->horizontalHeader()->setSectionResizeMode(7, QHeaderView::Stretch);
    DBGrid1->verticalHeader()->hide();

    // The legend of the line colours.
    auto* legenda = new QHBoxLayout;
    // One swatch and caption for each situation letter, with the colour that corDaSituacao gives
    // for that letter.
    for (const auto& [nome, situacao, texto] : {std::tuple{"shpOk", u'O', "OK"}, std::tuple{"shpVencer", u'V', "A Vencer"},
                                                std::tuple{"shpAtrasado", u'A', "Atrasada"}}) {
        auto* forma = rotulo(this, {}, nome);
        forma->setFixedSize(28, 16);
        forma->setStyleSheet(QStringLiteral("background:%1; border:1px solid gray;").arg(corDaSituacao(QChar(situacao)).name()));
        legenda->addWidget(forma);
        legenda->addWidget(rotulo(this, QString::fromUtf8(texto)));
    }
    legenda->addStretch();

    // The lines on the left, with the kind of payment and the cash tendered under them; the
    // other panels that open on call beside them, on the right, so that an open panel keeps
    // the form within the screen.
    auto* meio = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    auto* direita = new QVBoxLayout;
    esquerda->addWidget(DBGrid1, 1);
    esquerda->addLayout(legenda);
    // Each column's panels stack in the order of these calls.
    montarParcelamento(direita);
    montarFormaPag(esquerda);
    montarVendaAVista(esquerda);
    montarAcessoEspecial(direita);
    montarNovoLimite(direita);
    // The stretch keeps the right-hand panels at the top.
    direita->addStretch();
    meio->addLayout(esquerda, 1);
    meio->addLayout(direita);
    raiz->addLayout(meio, 1);

    auto* botoes = new QHBoxLayout;
    JvXPButton5 = botao(this, "JvXPButton5", QStringLiteral("Alterar Limite"));
    // Starts hidden, like the special-access button.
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
    // The keys act only while the matching button is enabled, so F10 and F12 cannot do what the
    // buttons refuse.
    connect(actConfirmar, &QAction::triggered, this, [this] {
        if (btnConfirmar->isEnabled())
            Confirmar();
    });
    connect(actCancelar, &QAction::triggered, this, [this] {
        if (btnCancelar->isEnabled())
            Cancelar();
    });
    // F2 also needs the header panel enabled; the action is found by the name atalho gave it.
    connect(findChild<QAction*>(QStringLiteral("actParcelamento")), &QAction::triggered, this, [this] {
        if (Button1->isEnabled() && JvPanel1->isEnabled())
            ParcelamentoAutomatico();
    });
    connect(findChild<QAction*>(QStringLiteral("actRegistrar")), &QAction::triggered, this, [this] {
        // F4 also requires that the button has not been hidden explicitly, as isHidden reports.
        if (btnRegPag->isEnabled() && !btnRegPag->isHidden() && JvPanel1->isEnabled())
            RegistrarRecebimento();
    });
    connect(aVista, &QAction::triggered, this, [this] {
        if (Button3->isEnabled() && JvPanel1->isEnabled())
            VendaAVista();
    });
    // Ctrl+T and the Clientes button run the same slot with no guard.
    connect(aClientes, &QAction::triggered, this, &TFrmCadReceber::Clientes);
    connect(btnClientes, &QPushButton::clicked, this, &TFrmCadReceber::Clientes);
    connect(calc, &QPushButton::clicked, this, [] {
        // A failed start shows a message only when one came back.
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
    connect(JvCheckBox3, &QCheckBox::toggled, this, &TFrmCadReceber::habilitarCheque);
    // textEdited fires only on the user's typing, not on setText, so a change made in code to the
    // percentage does not run percentualMudou.
    connect(edtPercDesconto, &QLineEdit::textEdited, this, &TFrmCadReceber::percentualMudou);
    // Leaving the total box calls abrirDetalhe with the current grid line.
    connect(edtValorTotal, &QLineEdit::editingFinished, this, [this] { abrirDetalhe(linhaAtual()); });
    connect(edtTitular, &QLineEdit::editingFinished, this, [this] {
        // A holder left blank takes the chosen customer's name in capitals.
        if (edtTitular->text().trimmed().isEmpty())
            edtTitular->setText(cbCliente->currentText().toUpper());
    });
    connect(DBGrid1, &QTableWidget::itemSelectionChanged, this, &TFrmCadReceber::linhaMudou);
}

// Enables or disables the four cheque boxes and every caption in JvPanel1 whose buddy is one of
// them; other captions keep their state.
void TFrmCadReceber::habilitarCheque(bool on)
{
    const QList<QLineEdit*> caixas{edtNumCheque, edtNumConta, edtBanco, edtTitular};
    for (QLineEdit* e : caixas)
        e->setEnabled(on);
    for (QLabel* l : JvPanel1->findChildren<QLabel*>())
        if (caixas.contains(qobject_cast<QLineEdit*>(l->buddy())))
            l->setEnabled(on);
}
