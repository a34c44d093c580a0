/*
 * Builds the dialog shell every register screen shares: a menu bar with a disabled caption and the
 * F10/F12 actions, a bold title, a stretching fields panel and a Confirmar/Cancelar row. The
 * button and F10 both go through confirmarConferido, which runs the shared box check (except in
 * view mode) and then the subclass's Confirmar. That Confirmar reports problems with falha, writes
 * through gravar and closes with concluir. A subclass calls finalizar at the end of its
 * constructor and soltarCampos in its destructor.
 */
#include "EditForm.h"

#include "Concurrency.h"
#include "ConferenciaCaixas.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "Sql.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

EditForm::EditForm(const QString& nome, const QString& op, QWidget* parent)
    : QDialog(parent)
    , m_op(op)
{
    setObjectName(nome);
    m_layout = new QVBoxLayout(this);

    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    menu->addAction(QStringLiteral("ATALHOS:"))->setEnabled(false);
    m_actConfirmar = new QAction(QStringLiteral("|| Confirmar - (F10) ||"), this);
    m_actConfirmar->setObjectName(QStringLiteral("actConfirmar"));
    m_actConfirmar->setShortcut(QKeySequence(Qt::Key_F10));
    m_actCancelar = new QAction(QStringLiteral("|| Cancelar - (F12) ||"), this);
    m_actCancelar->setObjectName(QStringLiteral("actCancelar"));
    m_actCancelar->setShortcut(QKeySequence(Qt::Key_F12));
    // F10 follows the button's state, so it does nothing once finalizar has disabled Confirmar in
    // view mode.
    connect(m_actConfirmar, &QAction::triggered, this, [this] {
        if (m_btnConfirmar->isEnabled())
            confirmarConferido();
    });
    connect(m_actCancelar, &QAction::triggered, this, &EditForm::Cancelar);
    menu->addAction(m_actConfirmar);
    menu->addAction(m_actCancelar);
    // The actions are also added to the dialog itself, whose actions() list is what the shortcut
    // helpers look through.
    addAction(m_actConfirmar);
    addAction(m_actCancelar);
    m_layout->setMenuBar(menu);

    m_titulo = new QLabel(this);
    m_titulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = m_titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    m_titulo->setFont(f);
    m_layout->addWidget(m_titulo);

    m_painel = new QFrame(this);
    m_painel->setObjectName(QStringLiteral("pnlCampos"));
    m_painel->setFrameShape(QFrame::StyledPanel);
    m_layout->addWidget(m_painel, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    m_btnConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    m_btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    // With autoDefault off, neither button becomes the default when it takes the focus.
    m_btnConfirmar->setAutoDefault(false);
    m_btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    m_btnCancelar->setAutoDefault(false);
    connect(m_btnConfirmar, &QPushButton::clicked, this, &EditForm::confirmarConferido);
    connect(m_btnCancelar, &QPushButton::clicked, this, &EditForm::Cancelar);
    botoes->addWidget(m_btnConfirmar);
    botoes->addWidget(m_btnCancelar);
    m_layout->addLayout(botoes);
}

void EditForm::confirmarConferido()
{
    // A date that is not a date, or a number its column can't hold, stops the confirmation
    // before the screen's own checks and before anything is written.
    if (m_op != QLatin1String("V") && !conferirCaixas(this))
        return;
    Confirmar();
}

void EditForm::definirTitulos(const QString& novo, const QString& alterar, const QString& ver)
{
    // Any mode other than "I" or "A", a screen's own included, gets the view title.
    const QString t = m_op == QLatin1String("I") ? novo : m_op == QLatin1String("A") ? alterar : ver;
    setWindowTitle(t);
    m_titulo->setText(t);
}

void EditForm::definirMenu(const QString& menuConfirmar, const QString& menuCancelar)
{
    m_actConfirmar->setText(menuConfirmar);
    m_actCancelar->setText(menuCancelar);
}

void EditForm::soltarCampos()
{
    const QList<QWidget*> campos = findChildren<QWidget*>();
    // Covers every descendant widget: each one's connections to this form go, and so does this
    // form's event filter on it.
    for (QWidget* w : campos) {
        disconnect(w, nullptr, this, nullptr);
        w->removeEventFilter(this);
    }
}

void mostrarGuardado(QLineEdit* caixa, const QString& guardado)
{
    // Only unmasked boxes are widened, since a mask fixes its own length. With a limit of 40 and
    // 55 stored characters, the limit becomes 55.
    if (caixa->inputMask().isEmpty() && guardado.size() > caixa->maxLength())
        caixa->setMaxLength(int(guardado.size()));
    caixa->setText(guardado);
}

void EditForm::finalizar()
{
    aplicarHabitos(this, true);
    if (m_op == QLatin1String("V")) {
        // Disabling the panel disables every field inside it at once.
        m_painel->setEnabled(false);
        m_btnConfirmar->setEnabled(false);
        m_actConfirmar->setEnabled(false);
    }
}

void EditForm::verSoLeitura(const QList<QWidget*>& leitura)
{
    if (m_op != QLatin1String("V"))
        return;
    m_painel->setEnabled(true);
    for (QWidget* w : leitura)
        if (w)
            w->setEnabled(false);
}

void EditForm::showEvent(QShowEvent* e)
{
    // The background is reapplied on each show, while the first-field choice is made only on the
    // first one.
    QDialog::showEvent(e);
    aplicarFundo(this);
    // The buttons were built before the screen's fields and lead the Tab order, so a form
    // that names no first field would open on Confirmar, and the first word typed would press
    // it: it opens on its first field.
    if (m_abriu)
        return;
    m_abriu = true;
    QWidget* foco = focusWidget();
    // A focus the subclass already placed on a field is kept.
    if (foco && foco != m_btnConfirmar && foco != m_btnCancelar)
        return;
    // Walks the focus chain from after Cancelar and stops on reaching the dialog, so the loop
    // cannot go round forever.
    for (QWidget* w = m_btnCancelar->nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (w->window() == this && w != m_btnConfirmar && w != m_btnCancelar && w->isEnabled() && w->isVisibleTo(this)
            && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
}

bool EditForm::saindoDaCaixa(QEvent* e) const
{
    if (e->type() != QEvent::FocusOut || !isVisible())
        return false;
    const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
    if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason)
        return false;
    // The widget taking the focus is already the application's focus widget while the old
    // one gets its FocusOut.
    QWidget* destino = QApplication::focusWidget();
    return destino != m_btnCancelar && !m_semConferencia.contains(destino);
}

void EditForm::Cancelar()
{
    // The flag is set before reject(), so cancelado() is already true for whoever reacts to the
    // closing.
    m_cancelado = true;
    reject();
}

bool EditForm::falha(QWidget* campo, const QString& mensagem)
{
    showMessage(mensagem);
    // With a null field only the message is shown.
    if (campo)
        campo->setFocus();
    return false;
}

bool EditForm::gravar(const std::function<void()>& escritas)
{
    try {
        // retryOnConflict may run the lambda again, and each attempt opens its own Transaction and
        // commits only after every write.
        retryOnConflict(QStringLiteral("O registro não foi gravado"), [&] {
            Transaction tx;
            escritas();
            tx.commit();
        });
        return true;
    } catch (const SqlError& e) {
        // A SqlError that escapes the retries is shown, and the caller gets false.
        showError(e.message());
        return false;
    }
}

void EditForm::concluir()
{
    // The flag is set before accept(), for the same reason as in Cancelar.
    m_confirmado = true;
    accept();
}
