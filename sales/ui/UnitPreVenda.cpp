/*
 * Shows a full-screen, frameless dialog with the sale total, a cash discount typed as a percentage
 * or as an amount, and the resulting subtotal. It finishes the pre-sale as cash (F1) or store
 * credit (F2), or leaves with F12. The sale comes and goes through the DadosPreVenda that
 * preVenda(this) returns: total is read from it, and registrar writes the new pre-sale number and
 * type back. Edit1 holds the discount amount, and the percentage box only writes into it. m_limite
 * is set from USAR_ACESSO_ESPECIAL each time the dialog is shown and decides whether the discount
 * limit is checked; a correct special-access password clears it.
 */
#include "UnitPreVenda.h"

#include "Clock.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "PasswordHash.h"
#include "Parametros.h"
#include "Pedidos.h"
#include "Sessao.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Drops '.', '-' and '/' before Money::parse, so "1.234,56" becomes "1234,56". A minus sign is
// lost as well.
QString semPontos(QString t)
{
    t.remove(u'.').remove(u'-').remove(u'/');
    return t;
}

// These buttons take focus only on a click, so Tab skips them. With autoDefault off, Enter in a
// line edit presses none of them.
QPushButton* botao(QWidget* pai, QLayout* l, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::ClickFocus);
    l->addWidget(b);
    return b;
}

const QString Ajuda = QStringLiteral("Opções:\n\n(F1) - Venda A Vista\n(F2) - Venda no Crediário\n(F12) - Cancelar");

} // namespace

TFrmPreVenda::TFrmPreVenda(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPreVenda"));
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowState(Qt::WindowFullScreen);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("VALOR TOTAL R$"), this));
    sLabelFX3 = new QLabel(this);
    sLabelFX3->setObjectName(QStringLiteral("sLabelFX3"));
    raiz->addWidget(sLabelFX3);
    raiz->addWidget(new QLabel(QStringLiteral("(-) DESCONTO A VISTA"), this));
    auto* desc = new QHBoxLayout;
    edtPercDesconto = new QLineEdit(this);
    edtPercDesconto->setObjectName(QStringLiteral("edtPercDesconto"));
    Edit1 = new QLineEdit(QStringLiteral("0,00"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    desc->addWidget(edtPercDesconto);
    desc->addWidget(new QLabel(QStringLiteral("%"), this));
    desc->addWidget(Edit1);
    btnAcessoEspecial = botao(this, desc, "btnAcessoEspecial", QStringLiteral("*"));
    btnAcessoEspecial->setToolTip(QStringLiteral("Acesso Especial"));
    raiz->addLayout(desc);
    sLabelFX5 = new QLabel(this);
    sLabelFX5->setObjectName(QStringLiteral("sLabelFX5"));
    raiz->addWidget(sLabelFX5);
    raiz->addWidget(new QLabel(QStringLiteral("ESCOLHA A FORMA DE FINALIZAÇÃO"), this));
    auto* b = new QHBoxLayout;
    btnAVista = botao(this, b, "btnAVista", QStringLiteral("|| (F1) - A Vista ||"));
    btnCrediario = botao(this, b, "btnCrediario", QStringLiteral("|| (F2) - Crediário ||"));
    btnCancelar = botao(this, b, "btnCancelar", QStringLiteral("|| (F12) - Cancelar ||"));
    raiz->addLayout(b);

    PanelAcessoEspecial = new QFrame(this);
    PanelAcessoEspecial->setObjectName(QStringLiteral("PanelAcessoEspecial"));
    auto* ps = new QHBoxLayout(PanelAcessoEspecial);
    edtSenha = new QLineEdit(PanelAcessoEspecial);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    ps->addWidget(edtSenha);
    auto* ok = botao(PanelAcessoEspecial, ps, "btnOkSenha", QStringLiteral("OK"));
    auto* x = botao(PanelAcessoEspecial, ps, "btnFecharSenha", QStringLiteral("x"));
    raiz->addWidget(PanelAcessoEspecial);
    PanelAcessoEspecial->hide();

    // F1 and F2 become window actions, so they work whichever widget has focus.
    for (auto [k, slot] : std::initializer_list<std::pair<int, void (TFrmPreVenda::*)()>>{
             {Qt::Key_F1, &TFrmPreVenda::AVista}, {Qt::Key_F2, &TFrmPreVenda::Crediario}}) {
        auto* a = new QAction(this);
        a->setShortcut(k);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
    }
    auto* cancelar = new QAction(this);
    cancelar->setShortcut(Qt::Key_F12);
    connect(cancelar, &QAction::triggered, this, &QDialog::reject);
    addAction(cancelar);

    connect(btnAVista, &QPushButton::clicked, this, &TFrmPreVenda::AVista);
    connect(btnCrediario, &QPushButton::clicked, this, &TFrmPreVenda::Crediario);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAcessoEspecial, &QPushButton::clicked, this, &TFrmPreVenda::AcessoEspecial);
    connect(ok, &QPushButton::clicked, this, &TFrmPreVenda::ConfirmarSenha);
    connect(x, &QPushButton::clicked, PanelAcessoEspecial, &QWidget::hide);
    // Forces capitals as the user types. setText does not emit textEdited, so the replacement does
    // not re-enter this lambda.
    connect(edtSenha, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper())
            edtSenha->setText(t.toUpper());
    });
    // Only user typing reaches here. Example: with a total of 200,00 and "10" typed, 200,00 ×
    // 10/100 puts 20,00 in Edit1. Text that does not parse leaves Edit1 unchanged, and an empty
    // box resets it to 0,00.
    connect(edtPercDesconto, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.trimmed().isEmpty()) {
            Edit1->setText(QStringLiteral("0,00"));
        } else if (const std::optional<Money> p = Money::parse(semPontos(t))) {
            Edit1->setText(total().times(p->dividedBy(100)).format());
        }
        atualizarSubtotal();
    });
    // textChanged also fires for changes made by the program, so the subtotal follows the amount
    // the percentage box writes.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { atualizarSubtotal(); });
    for (QWidget* w : std::initializer_list<QWidget*>{Edit1, edtPercDesconto, edtSenha, btnAVista, btnCrediario, btnCancelar})
        w->installEventFilter(this);
    aplicarHabitos(this, false);
}

Money TFrmPreVenda::total() const
{
    const DadosPreVenda* d = preVenda(this);
    // With no hand-off, the total is a default Money, and that is what the total and subtotal
    // show.
    return d ? d->total : Money();
}

bool TFrmPreVenda::descontoLegivel() const { return Money::parse(semPontos(Edit1->text())).has_value(); }

// An unreadable amount counts as zero here, so callers that must refuse it check descontoLegivel
// first.
Money TFrmPreVenda::desconto() const { return Money::parse(semPontos(Edit1->text())).value_or(Money()).rounded(2); }

void TFrmPreVenda::atualizarSubtotal()
{
    // An empty Edit1 shows the whole total; otherwise it shows the total less the discount rounded
    // to cents.
    sLabelFX5->setText(QStringLiteral("SUBTOTAL R$ ")
                       + (Edit1->text().isEmpty() ? total().format() : (total() - desconto()).format()));
}

void TFrmPreVenda::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    sLabelFX3->setText(total().format());
    // Read at every show, so special access granted earlier lasts only until the dialog is shown
    // again.
    m_limite = tParametros().flag(QStringLiteral("USAR_ACESSO_ESPECIAL"));
    btnAcessoEspecial->setVisible(m_limite);
    atualizarSubtotal();
    Edit1->setFocus();
}

bool TFrmPreVenda::eventFilter(QObject* o, QEvent* e)
{
    // On entry, the separators are stripped for editing. On exit, the text is parsed as it stands
    // and re-formatted, and empty or unparseable text becomes 0,00.
    if (e->type() == QEvent::FocusIn && (o == Edit1 || o == edtPercDesconto)) {
        auto* le = static_cast<QLineEdit*>(o);
        le->setText(semPontos(le->text()));
    } else if (e->type() == QEvent::FocusOut && (o == Edit1 || o == edtPercDesconto)) {
        auto* le = static_cast<QLineEdit*>(o);
        const std::optional<Money> v = Money::parse(le->text());
        le->setText(le->text().isEmpty() || !v ? QStringLiteral("0,00") : v->format());
    } else if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
        // A button receives Enter only after a click gave it focus, and Enter then shows the help
        // text instead of pressing it.
        if (enter && (o == btnAVista || o == btnCrediario || o == btnCancelar)) {
            showMessage(Ajuda);
            return true;
        }
        if (o == edtSenha && enter) {
            ConfirmarSenha();
            return true;
        }
        if (o == edtSenha && k == Qt::Key_Escape) {
            PanelAcessoEspecial->hide();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

bool TFrmPreVenda::registrar(QChar tipo, const Money& d, const QString& destino)
{
    // Without the hand-off, nothing is written, no message is shown and the dialog stays open.
    DadosPreVenda* dados = preVenda(this);
    if (!dados)
        return false;
    try {
        // idPrevenda and tipo are written only after PreVendas::registrar returns, so a failed
        // registration leaves the hand-off untouched and the dialog open.
        dados->idPrevenda = PreVendas::registrar(dados->idPedido, tipo, d, dados->total, dados->obs);
        dados->tipo = tipo;
    } catch (const SqlError& e) {
        showError(e.message());
        return false;
    }
    showMessage(QStringLiteral("Pré-Venda Concluída com Sucesso!\n\nPRÉ-VENDA N.º: %1\n\nENCAMINHE O CLIENTE ATÉ O %2!")
                    .arg(dados->idPrevenda)
                    .arg(destino));
    // Accepted only after the message, so the caller finds the hand-off already filled.
    accept();
    return true;
}

void TFrmPreVenda::AVista()
{
    if (!descontoLegivel()) {
        showError(QStringLiteral("Desconto Inválido!"));
        Edit1->setFocus();
        return;
    }
    const Money d = desconto();
    // LIMITE_DESCONTO is a percentage of the total. Example: with a total of 123,45 and a limit of
    // 7, the limit is 8,6415, kept as 8,64. Typing 7 % writes 8,64 into Edit1, which passes, while
    // 8,65 is refused.
    const Money limite = tParametros().money(QStringLiteral("LIMITE_DESCONTO"));
    // The discount is kept in cents: the limit is too, so that the limit's own percentage
    // typed in the box (rounded to the cent) is not refused by a fraction of a cent.
    if (m_limite && d > total().times(limite.dividedBy(100)).rounded(2)) {
        showError(QStringLiteral("Operação Não Aprovada - Limite de Desconto Excedido! O Limite Máximo Permitido é de ") + limite.format()
                  + QStringLiteral("%"));
        Edit1->setFocus();
        return;
    }
    registrar(u'A', d, QStringLiteral("CAIXA"));
}

void TFrmPreVenda::Crediario()
{
    const DadosPreVenda* dados = preVenda(this);
    try {
        // The overdue check runs only when USAR_ACESSO_ESPECIAL is set and a hand-off exists. An
        // SQL error in it stops the sale.
        if (tParametros().flag(QStringLiteral("USAR_ACESSO_ESPECIAL")) && dados
            && PreVendas::clienteEmAtraso(dados->idCliente, Clock::today())) {
            showError(QStringLiteral("Erro ao Realizar Venda - Encaminhe o Cliente a Gerência!"));
            return;
        }
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    // Credit sales take no discount: any non-zero or unreadable amount is reset to 0,00, and the
    // salesperson must press F2 again.
    if (!descontoLegivel() || !desconto().isZero()) {
        showMessage(QStringLiteral("Desconto não Autorizado em Vendas no Crediário!"));
        Edit1->setText(QStringLiteral("0,00"));
        return;
    }
    registrar(u'C', Money(), QStringLiteral("CREDIÁRIO"));
}

void TFrmPreVenda::AcessoEspecial()
{
    // The password box is cleared each time the panel opens.
    edtSenha->clear();
    PanelAcessoEspecial->show();
    edtSenha->setFocus();
}

void TFrmPreVenda::ConfirmarSenha()
{
    const QString gravada = tParametros().text(QStringLiteral("ACESSO_ESPECIAL"));
    // One an older program kept in clear is compared as typed (the box types capitals).
    const bool certa = PasswordHash::confere(edtSenha->text(), gravada);
    // The box is cleared and the panel hidden whether or not the password matched.
    edtSenha->clear();
    PanelAcessoEspecial->hide();
    if (certa) {
        showMessage(QStringLiteral("Acesso Autorizado!"));
        btnAcessoEspecial->hide();
        // Lifts the discount limit for this showing only, since showEvent reads the parameter
        // again.
        m_limite = false;
    } else {
        showMessage(QStringLiteral("Senha de Aceso Especial Incorreta!"));
    }
}
