/*
 * Runs the cash operations screen. The user picks an operation listed by Caixa, types an amount
 * and notes, may pick or add a cash type, and confirms. Confirming checks the register limits,
 * asks Caixa for a refusal text, asks the user to confirm conversions, and calls Caixa::executar;
 * the screen closes when that reports the operation done. The type list is rebuilt from
 * Caixa::tipos at start and after a new type is saved, keeping the chosen type when it still
 * exists.
 */
#include "UnitRetiraDinheiro.h"

#include "Caixa.h"
#include "ConferenciaCaixas.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "QuantidadeEdit.h"
#include "Telas.h"
#include "TelaLeitura.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {
const QString NenhumTipo = QStringLiteral("N E N H U M     T I P O     S E L E C I O N A D O");
}

TFrmRetiraDinheiro::TFrmRetiraDinheiro(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmRetiraDinheiro"));
    setWindowTitle(QStringLiteral("Operações Financeiras"));
    auto* raiz = new QVBoxLayout(this);

    RadioGroup1 = new QGroupBox(QStringLiteral("Operação"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* lr = new QVBoxLayout(RadioGroup1);
    m_operacoes = new QButtonGroup(this);
    const QStringList& textos = Caixa::textosOperacoes();
    for (int i = 0; i < textos.size(); ++i) {
        auto* rb = new QRadioButton(textos[i], RadioGroup1);
        rb->setObjectName(QStringLiteral("rbOperacao%1").arg(i));
        // The button id equals its position in textosOperacoes, which JvXPButton7Click casts to
        // Caixa::Operacao; checkedId gives -1 while none is checked.
        m_operacoes->addButton(rb, i);
        lr->addWidget(rb);
    }
    raiz->addWidget(RadioGroup1);

    auto* form = new QFormLayout;
    edtValor = new DinheiroEdit(this);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    form->addRow(QStringLiteral("Valor:"), edtValor);
    MemoObs = new QPlainTextEdit(this);
    MemoObs->setObjectName(QStringLiteral("MemoObs"));
    MemoObs->setMaximumHeight(70);
    // The notes are typed in upper case, as they are kept.
    connect(MemoObs, &QPlainTextEdit::textChanged, this, [this] {
        const QString texto = MemoObs->toPlainText();
        const QString maiusculo = texto.toUpper();
        if (texto == maiusculo)
            return;
        // The cursor position is saved before the rewrite moves it. It is restored clamped to the
        // new length, so it never points past the end.
        QTextCursor c = MemoObs->textCursor();
        const int pos = c.position();
        // The blocker keeps textChanged from re-entering this slot while the text is replaced.
        const QSignalBlocker bloqueio(MemoObs);
        MemoObs->setPlainText(maiusculo);
        c = MemoObs->textCursor();
        c.setPosition(qMin(pos, int(maiusculo.size())));
        MemoObs->setTextCursor(c);
    });
    form->addRow(QStringLiteral("Observações:"), MemoObs);
    auto* linhaTipo = new QHBoxLayout;
    cbTipo = new QComboBox(this);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbTipo->setMinimumWidth(320);
    linhaTipo->addWidget(cbTipo, 1);
    btnMais = botaoTela(this, QStringLiteral("btnMais"), QStringLiteral("+"));
    btnMais->setToolTip(QStringLiteral("Cadastrar Novo Tipo"));
    linhaTipo->addWidget(btnMais);
    form->addRow(QStringLiteral("Tipo:"), linhaTipo);
    raiz->addLayout(form);

    pnlTipo = new QFrame(this);
    pnlTipo->setObjectName(QStringLiteral("pnlTipo"));
    pnlTipo->setFrameShape(QFrame::StyledPanel);
    auto* lt = new QFormLayout(pnlTipo);
    edtTipo = new QLineEdit(pnlTipo);
    edtTipo->setObjectName(QStringLiteral("edtTipo"));
    edtTipo->setMaxLength(100);
    lt->addRow(QStringLiteral("Tipo:"), edtTipo);
    // The new-type panel stays hidden until "+" is pressed.
    pnlTipo->hide();
    raiz->addWidget(pnlTipo);

    auto* botoes = new QHBoxLayout;
    JvXPButton3 = botaoTela(this, QStringLiteral("JvXPButton3"), QStringLiteral("Rotinas Fiscais"));
    JvXPButton7 = botaoTela(this, QStringLiteral("JvXPButton7"), QStringLiteral("Confirmar"));
    JvXPButton6 = botaoTela(this, QStringLiteral("JvXPButton6"), QStringLiteral("Cancelar"));
    botoes->addWidget(JvXPButton3);
    botoes->addStretch(1);
    botoes->addWidget(JvXPButton7);
    botoes->addWidget(JvXPButton6);
    raiz->addLayout(botoes);

    // Until an operation is chosen there is nothing to confirm.
    for (QWidget* w : {static_cast<QWidget*>(JvXPButton7), static_cast<QWidget*>(edtValor), static_cast<QWidget*>(MemoObs)})
        w->setEnabled(false);

    connect(m_operacoes, &QButtonGroup::idClicked, this, &TFrmRetiraDinheiro::RadioGroup1Click);
    connect(JvXPButton7, &QPushButton::clicked, this, &TFrmRetiraDinheiro::JvXPButton7Click);
    connect(JvXPButton6, &QPushButton::clicked, this, &QDialog::reject);
    connect(JvXPButton3, &QPushButton::clicked, this, &TFrmRetiraDinheiro::JvXPButton3Click);
    connect(btnMais, &QPushButton::clicked, this, &TFrmRetiraDinheiro::btnMaisClick);
    edtValor->installEventFilter(this);
    MemoObs->installEventFilter(this);
    edtTipo->installEventFilter(this);
    aplicarHabitos(this, false);
    aplicarFundo(this);

    try {
        carregarTipos();
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

int TFrmRetiraDinheiro::operacao() const { return m_operacoes->checkedId(); }

void TFrmRetiraDinheiro::carregarTipos()
{
    // The chosen type's id is kept so it can be selected again after the reload.
    const QVariant antes = cbTipo->currentData();
    cbTipo->clear();
    // The no-type entry holds an invalid QVariant, which JvXPButton7Click reads as no type.
    cbTipo->addItem(NenhumTipo, QVariant());
    for (const Caixa::Tipo& t : Caixa::tipos())
        cbTipo->addItem(QString::number(t.id) + QStringLiteral("/") + t.descricao, t.id);
    // With no previous choice, index 0 is selected; a previous id no longer in the list (findData
    // gives -1) also falls back to 0.
    const int i = antes.isValid() ? cbTipo->findData(antes) : 0;
    cbTipo->setCurrentIndex(i >= 0 ? i : 0);
}

void TFrmRetiraDinheiro::RadioGroup1Click(int)
{
    // Any operation click enables confirming and resets the amount and notes, so switching
    // operation starts a fresh entry.
    for (QWidget* w : {static_cast<QWidget*>(JvXPButton7), static_cast<QWidget*>(edtValor), static_cast<QWidget*>(MemoObs)})
        w->setEnabled(true);
    edtValor->setValor(Money());
    MemoObs->clear();
    edtValor->setFocus();
    edtValor->selectAll();
}

void TFrmRetiraDinheiro::JvXPButton7Click()
{
    const int i = operacao();
    // Both guards stop a call made before an operation is chosen, including one from eventFilter.
    if (i < 0 || !JvXPButton7->isEnabled())
        return;
    // An amount the register's columns can't hold is refused before anything else.
    if (!conferirCaixas(edtValor))
        return;
    const auto op = static_cast<Caixa::Operacao>(i);
    // An empty amount counts as zero, which recusaEntrada can then refuse.
    const Money valor = edtValor->valor().value_or(Money());
    const QString obs = MemoObs->toPlainText().toUpper().trimmed();
    const QString recusa = Caixa::recusaEntrada(op, valor, obs);
    if (!recusa.isEmpty()) {
        showMessage(recusa);
        // Focus goes to the amount when it is zero or below, otherwise to the notes.
        if (valor <= Money())
            edtValor->setFocus();
        else
            MemoObs->setFocus();
        return;
    }
    // A conversion needs a yes before executar runs; a no leaves the screen open with its entries.
    if (Caixa::ehConversao(op) && !askYesNo(Caixa::perguntaConversao(op, valor)))
        return;
    std::optional<int> idTipo;
    // Only a real type id is passed; the no-type entry leaves idTipo empty.
    if (cbTipo->currentData().isValid())
        idTipo = cbTipo->currentData().toInt();
    try {
        const Caixa::Resultado r = Caixa::executar(op, valor, obs, idTipo);
        if (!r.mensagem.isEmpty())
            showMessage(r.mensagem);
        // The message shows even when the operation was not done; only a done operation closes the
        // screen with accept.
        if (r.feita)
            accept();
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

void TFrmRetiraDinheiro::JvXPButton3Click()
{
    // When no screen is registered under that name, the user gets a message instead.
    if (!telaRegistrada(QStringLiteral("TFrmRotinasFiscais"))) {
        showMessage(QStringLiteral("A tela de Rotinas Fiscais ainda não está disponível nesta versão do Orvalith 4."));
        return;
    }
    abrirTela(QStringLiteral("TFrmRotinasFiscais"), this);
}

void TFrmRetiraDinheiro::btnMaisClick()
{
    edtTipo->clear();
    pnlTipo->show();
    edtTipo->setFocus();
}

void TFrmRetiraDinheiro::gravarTipo()
{
    const QString texto = edtTipo->text().trimmed();
    // Empty or blank text is ignored and the panel stays open.
    if (texto.isEmpty())
        return;
    try {
        const int id = Caixa::novoTipo(texto);
        pnlTipo->hide();
        // The reload keeps the previous choice, and then the new id is selected if it appears in
        // the list.
        carregarTipos();
        const int i = cbTipo->findData(id);
        if (i >= 0)
            cbTipo->setCurrentIndex(i);
        cbTipo->setFocus();
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

bool TFrmRetiraDinheiro::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
        if (o == edtValor && enter) {
            JvXPButton7Click();
            return true;
        }
        // Enter in the notes adds no line; it moves focus to Confirmar.
        if (o == MemoObs && enter) {
            JvXPButton7->setFocus();
            return true;
        }
        if (o == edtTipo && enter) {
            gravarTipo();
            return true;
        }
        // Escape in the type box hides the panel without saving the type.
        if (o == edtTipo && k == Qt::Key_Escape) {
            pnlTipo->hide();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
