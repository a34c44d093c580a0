#pragma once
// Customer editor: new ('I'), alter ('A') and view ('V'). Five pages (required data,
// additional data, references, purchase history, cheque history), the person type, the
// confirm checks in their order, the photo with its kept versions, the guarantor picked among
// the customers, and the consultation web pages.

#include "Clientes.h"
#include "EditForm.h"
#include "FotosCliente.h"

#include <QHash>
#include <QString>

class DataEdit;
class HistoricoComprasCliente;
class DinheiroEdit;
class QCheckBox;
class ComboBusca;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class TFrmCadClientes : public EditForm {
    Q_OBJECT
public:
    // `chave`: the customer altered or viewed (empty for a new one).
    TFrmCadClientes(const QString& op, const QString& chave, QWidget* parent = nullptr);
    ~TFrmCadClientes() override;

    // The key the customer was saved under (for the list to stand on it).
    QString chaveGravada;

public slots:
    void Confirmar() override;
    void reject() override;
    // The person type: 'F' or 'J'.
    void escolherTipo(QChar tipo);
    void CapturarFoto();
    void ExcluirFoto();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void montar();
    void carregar();
    void sairChave();
    void sairInscricao();
    void mostrarFoto(const QString& caminho);
    void escolherAvalista(int indice);
    void clienteDaLoja(bool marcado);
    QChar tipo() const;
    QString digitosChave() const;
    QString chaveDigitada() const;   // formatted, or empty while incomplete
    bool chaveValida() const;
    bool inscricaoValida() const;
    QLineEdit* texto(const QString& coluna) const { return m_textos.value(coluna); }

    QString m_chaveOriginal;
    Clientes::Dados m_lido; // the customer as read when the screen opened
    QString m_rgOriginal, m_ufOriginal;
    bool Doc = false;
    bool Doc2 = false;
    FotosCliente m_fotos;
    QString m_fotoMostrada;          // the file the photo box shows; empty: the placeholder
    QHash<QString, QLineEdit*> m_textos;   // plain and masked text boxes by column

    QRadioButton* rbPF = nullptr;
    QRadioButton* rbPJ = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QFrame* pnlDadosNecessarios = nullptr;
    QLabel* lblCpf_Cnpj = nullptr;
    QLabel* lblNome = nullptr;
    QLabel* lblRG_InscEst = nullptr;
    QLineEdit* edtCpf_Cnpj = nullptr;
    DataEdit* edtDataExped = nullptr;
    DataEdit* edtDataCadastro = nullptr;
    DataEdit* edtDataInclusao = nullptr;
    DataEdit* edtDataRetirada = nullptr;
    DataEdit* edtDataNasc = nullptr;
    DataEdit* edtDataNascConjuge = nullptr;
    DinheiroEdit* edtLimiteCredito = nullptr;
    DinheiroEdit* edtRenda = nullptr;
    DinheiroEdit* edtAluguel = nullptr;
    QCheckBox* chkSPC = nullptr;
    QFrame* ShapeSPC = nullptr;
    QCheckBox* chkCasaPropria = nullptr;
    QCheckBox* chkClienteLoja = nullptr;
    ComboBusca* cbCliente = nullptr;
    QComboBox* cbRepresentante = nullptr;
    QLabel* lblCodCliente = nullptr;
    QLabel* lblUsuario = nullptr;
    QLabel* lblCliente1 = nullptr;
    HistoricoComprasCliente* historicoCompras = nullptr; // the page "Histórico de Compras"
    QLabel* lblCliente2 = nullptr;
    QLabel* Foto = nullptr;
    QPushButton* btnAlterarImg = nullptr;
    QPushButton* btnExcluirImg = nullptr;
};
