#pragma once
// The edit screen every register uses (TFrmCad<Entity>): a title by mode, the fields
// panel, Confirm (F10) and Cancel (F12), Enter moving between fields, and a view mode with
// everything read-only. A screen adds its fields and its Confirmar().

#include <QDialog>
#include <QString>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// Puts a stored text in its box whole. A box's limit is what may be typed in it; a text stored
// longer by another road (the migration, the union of databases, another screen) is shown and
// saved back whole: the box takes its length, so a save that did not touch it never cuts it.
void mostrarGuardado(QLineEdit* caixa, const QString& guardado);

class EditForm : public QDialog {
    Q_OBJECT
public:
    // The mode handed over by the list: 'I' new, 'A' alter, 'V' view (or a screen's own).
    const QString& OP() const { return m_op; }
    bool cancelado() const { return m_cancelado; }
    bool confirmado() const { return m_confirmado; }

public slots:
    virtual void Confirmar() = 0;
    // What the confirm button and F10 run: the shared check of the date and number boxes
    // (conferirCaixas), then Confirmar().
    void confirmarConferido();
    void Cancelar();

protected:
    EditForm(const QString& nome, const QString& op, QWidget* parent = nullptr);

    // Window title and title label by mode.
    void definirTitulos(const QString& novo, const QString& alterar, const QString& ver);
    // Menu items of Confirm and Cancel ("|| Confirmar Matéria  - (F10) ||" …).
    void definirMenu(const QString& menuConfirmar, const QString& menuCancelar);
    QFrame* painelCampos() const { return m_painel; }
    QVBoxLayout* layoutPrincipal() const { return m_layout; }
    QPushButton* botaoConfirmar() const { return m_btnConfirmar; }
    // Call at the end of the subclass constructor: habits, and the view mode.
    void finalizar();
    // View mode for a form whose panel holds tabs or lists to look at: after finalizar(), the
    // panel is usable again and only `leitura` (the data pages, the type buttons) is read only.
    void verSoLeitura(const QList<QWidget*>& leitura);
    // Call from the subclass destructor: closing a dialog still shown moves the focus out
    // of a box, and nothing of the subclass (already gone by then) may answer its signals
    // or its events.
    void soltarCampos();

    // Whether `e` is a box of this form being left for another of its controls, the event its
    // leaving check (a CPF, say) runs on: not when the focus goes to "Cancelar" (the form is
    // being given up), nor when the whole window loses the keyboard (it closes, or a message
    // box or another window comes up over it).
    bool saindoDaCaixa(QEvent* e) const;
    // Controls whose choice empties the box being left (the person type, for the CPF/CNPJ
    // box): leaving the box for one of them is no leaving check either.
    void semConferenciaRumoA(const QList<QWidget*>& controles) { m_semConferencia = controles; }
    // A validation failure: its message, and the focus back on the field. Returns false.
    bool falha(QWidget* campo, const QString& mensagem);
    // Runs the writes of a confirmation in one transaction; a database refusal is shown and
    // nothing stays written. Met by another workstation's change, the writes are run again
    // from the start (they must set nothing outside the database but their results).
    // Returns true when everything was committed.
    bool gravar(const std::function<void()>& escritas);
    // Closes as confirmed.
    void concluir();

    void showEvent(QShowEvent* e) override;

private:
    QString m_op;
    bool m_cancelado = false;
    bool m_confirmado = false;
    bool m_abriu = false;
    QList<QWidget*> m_semConferencia;
    QVBoxLayout* m_layout = nullptr;
    QLabel* m_titulo = nullptr;
    QFrame* m_painel = nullptr;
    QPushButton* m_btnConfirmar = nullptr;
    QPushButton* m_btnCancelar = nullptr;
    class QAction* m_actConfirmar = nullptr;
    class QAction* m_actCancelar = nullptr;
};
