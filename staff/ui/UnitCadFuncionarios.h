#pragma once
// Employee editor: new ('I'), alter ('A') and view ('V'). Four pages (required data, the
// time-clock schedule, the time-clock history, the financial history), the CPF check, the
// running code, the photo with its kept versions (Cancel puts the files back), and the
// time-clock password, which is stored hashed and never shown.

#include "EditForm.h"
#include "Funcionarios.h"
#include "FotosCliente.h"

#include <QHash>
#include <QString>

class DataEdit;
class DinheiroEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimeEdit;
class RowModel;

class TFrmCadFuncionarios : public EditForm {
    Q_OBJECT
public:
    // `chave`: the employee altered or viewed (empty for a new one).
    TFrmCadFuncionarios(const QString& op, const QString& chave, QWidget* parent = nullptr);
    ~TFrmCadFuncionarios() override;

    // The key the employee was saved under (for the list to stand on it).
    QString chaveGravada;

public slots:
    void Confirmar() override;
    void reject() override;
    void CapturarFoto();
    void ExcluirFoto();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void montar();
    void carregar();
    void carregarHistorico(const QString& chave);
    void sairCpf();
    void mostrarFoto(const QString& caminho);
    void vendedor(bool marcado);
    void solicitaPonto(bool marcado);
    QString cpfDigitado() const;   // formatted, or empty while incomplete
    QString digitosCpf() const;
    QLineEdit* texto(const QString& coluna) const { return m_textos.value(coluna); }

    QString m_chaveOriginal;
    Funcionarios::Dados m_lido; // the employee as read when the screen opened
    bool Doc = false;
    FotosCliente m_fotos;
    QString m_fotoMostrada;          // the file the photo box shows; empty: the placeholder
    QHash<QString, QLineEdit*> m_textos;
    QHash<QString, QTimeEdit*> m_horas;

    QTabWidget* PageControl1 = nullptr;
    QLineEdit* edtCPF = nullptr;
    QLineEdit* edtSenhaPonto = nullptr;
    DinheiroEdit* edtSalario = nullptr;
    DinheiroEdit* edtInss = nullptr;
    DinheiroEdit* edtComissao = nullptr;
    DataEdit* edtDataAdmissao = nullptr;
    DataEdit* edtAssCarteira = nullptr;
    DataEdit* edtDataDemissao = nullptr;
    QCheckBox* chkVendedor = nullptr;
    QCheckBox* chkSolicitaPonto = nullptr;
    QCheckBox* chkSolicitaPontoSab = nullptr;
    QCheckBox* chkSolicitaPontoDom = nullptr;
    QLabel* lblCodFuncionario = nullptr;
    QLabel* lblFuncionarioPonto = nullptr;
    QLabel* Foto = nullptr;
    QPushButton* btnAlterarImg = nullptr;
    QPushButton* btnExcluirImg = nullptr;
    QTableView* DBGridHistoricoFinanc = nullptr;
    RowModel* m_historico = nullptr;
    QLabel* lblTotalAPagar = nullptr;
    QLabel* lblTotalPago = nullptr;
};
