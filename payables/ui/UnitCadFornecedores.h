#pragma once
// Supplier editor: new ('I'), alter ('A') and view ('V'). The person type picks the captions
// and the document mask; the document number and the state registration are checked as the
// parameters ask; the confirm checks run in their order; a new supplier may be followed by
// another without closing.

#include "EditForm.h"
#include "Fornecedores.h"

#include <QHash>
#include <QString>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;

class TFrmCadFornecedores : public EditForm {
    Q_OBJECT
public:
    // `chave`: the supplier altered or viewed (empty for a new one).
    TFrmCadFornecedores(const QString& op, const QString& chave, QWidget* parent = nullptr);
    ~TFrmCadFornecedores() override;

    // The key of the last supplier saved (for the list to stand on it).
    QString chaveGravada;

public slots:
    void Confirmar() override;
    // The person type: 'F' or 'J'.
    void escolherTipo(QChar tipo);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void montar();
    void carregar();
    void limparParaOutro();
    void sairDocumento();
    void sairInscricao();
    QChar tipo() const;
    QString digitosDocumento() const;
    QString documentoDigitado() const; // formatted, or empty while incomplete
    bool documentoValido() const;
    bool inscricaoValida() const;
    QLineEdit* texto(const QString& coluna) const { return m_textos.value(coluna); }

    QString m_chaveOriginal;
    Fornecedores::Dados m_lido; // the supplier as read when the screen opened
    // The registration, state and person type read for an alteration.
    QString m_rgLido, m_ufLido;
    QChar m_tipoLido;
    bool Doc = false;
    bool Doc2 = false;
    QHash<QString, QLineEdit*> m_textos;

    QFrame* pnlTipo = nullptr;
    QFrame* pnlDados = nullptr;
    QRadioButton* rbPF = nullptr;
    QRadioButton* rbPJ = nullptr;
    QLabel* lblCpf_Cnpj = nullptr;
    QLabel* lblNome = nullptr;
    QLabel* lblRG_InscEst = nullptr;
    QLineEdit* edtCpf_Cnpj = nullptr;
    QCheckBox* chkPagarRoy = nullptr;
};
