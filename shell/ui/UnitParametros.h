#pragma once
// The parameters editor (TFrmParametros): every installation setting of the single
// PARAMETROS row on nine tabs. "Atualizar" checks the company CNPJ (when the stored row
// asks for document checks), rewrites the row with its audit row and refreshes the
// session's copy; "Fechar" leaves without writing. The support tab (TabSheet7) is shown
// only to the support login ZELADOR.
//
// Opened by name: registrarTelaParametros() at start-up, then abrirTela("TFrmParametros").

#include "ParametrosEdicao.h"

#include <QDialog>
#include <QHash>
#include <functional>

class DinheiroEdit;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;
class QToolButton;
class QuantidadeEdit;

class TFrmParametros : public QDialog {
    Q_OBJECT
public:
    explicit TFrmParametros(QWidget* parent = nullptr);

    // The row was read; without it "Atualizar" stays disabled (a save would blank the row).
    bool carregado() const { return m_carregado; }

    // The login that sees the support tab.
    static QString loginSuporte() { return QStringLiteral("ZELADOR"); }

public slots:
    void Atualizar();
    void Fechar();
    // "Solicitar Senha para Fechar o Sistema": the password box is enabled while ticked.
    void JvCheckBox10Click();
    // The logo's file-name button: the picture chosen goes into the file-name edit.
    void JvFilenameEdit1ButtonClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void montarEmpresariais(QWidget* aba);
    void montarOpcionais(QWidget* aba);
    void montarImpressao(QWidget* aba);
    void montarConfiguracoes(QWidget* aba);
    void montarAparencia(QWidget* aba);
    void montarOpcionais2(QWidget* aba);
    void montarSuporte(QWidget* aba);
    void montarOpcionais3(QWidget* aba);
    void montarInternet(QWidget* aba);
    QCheckBox* flag(QBoxLayout* destino, const char* coluna, const char* nome, const QString& legenda);

    void tRoyaltiesOpen();
    void tParametrosAfterOpen();
    ParametrosEdicao::Linha lerControles() const;
    // The boxes of whole numbers: the payroll day is a day of the month, the others fit their
    // columns. False, after naming the box, when one doesn't.
    bool conferirInteiros();

    QTabWidget* PageControl1 = nullptr;
    QPushButton* btnAtualizar = nullptr;
    QPushButton* btnFechar = nullptr;

    // Empresariais
    QLineEdit* Edit1 = nullptr;           // EMPRESA
    QLineEdit* edtNomeFantasia = nullptr; // NOME_FANTASIA
    QLineEdit* MaskEdit1 = nullptr;       // CNPJ
    QLineEdit* Edit3 = nullptr;           // ENDERECO
    QLineEdit* Edit4 = nullptr;           // MUNICIPIO
    QLineEdit* Edit5 = nullptr;           // ESTADO
    QLineEdit* MaskEdit2 = nullptr;       // FONE1
    QLineEdit* MaskEdit3 = nullptr;       // FONE2
    QLineEdit* edtEmail = nullptr;        // EMAIL
    QLineEdit* edtSlogan = nullptr;       // SLOGAN
    QLineEdit* JvFilenameEdit1 = nullptr; // LOGO
    QToolButton* btnLogo = nullptr;
    QPlainTextEdit* Memo1 = nullptr;      // INFORMACOES

    // Impressão
    QuantidadeEdit* edtLargura = nullptr;
    QuantidadeEdit* edtComprimento = nullptr;
    QuantidadeEdit* edtlargura2 = nullptr;
    QuantidadeEdit* edtComprimento2 = nullptr;

    // Configurações
    QLineEdit* edtDataFolhaPag = nullptr;
    DinheiroEdit* edtPercRoy = nullptr;
    QLineEdit* edtSenha = nullptr;
    QTimeEdit* edtHoraEntra1 = nullptr;
    QTimeEdit* edtTolAtraso = nullptr;
    DinheiroEdit* edtTaxaJuros = nullptr;
    DinheiroEdit* edtMulta = nullptr;
    DinheiroEdit* edtTaxaJurosFinanc = nullptr;
    QLineEdit* edtAcessoEspecial = nullptr;
    QLineEdit* edtAliquotaPadrao = nullptr;
    QComboBox* cbRoyalties = nullptr;

    // Aparência
    QComboBox* ComboBox1 = nullptr;

    // Opcionais 2
    QLineEdit* edtAvisoCliente = nullptr;
    DinheiroEdit* edtLimiteDesconto = nullptr;
    QLineEdit* edtClienteAtraso = nullptr;

    // Opcionais 3
    QPlainTextEdit* Memo2 = nullptr; // COBRANCA_PADRAO
    QPlainTextEdit* Memo3 = nullptr; // COBRANCA_PADRAO_2
    QTimeEdit* edtEnvioEstoque = nullptr;
    QTimeEdit* edtRecebEstoque = nullptr;

    // Internet
    QLineEdit* edtProxyEnd = nullptr;
    QLineEdit* edtProxyPorta = nullptr;

    // The flag columns' check boxes, by column.
    QHash<QString, QCheckBox*> m_flags;

    ParametrosEdicao::Linha m_carregada; // the row as read when the screen opened
    bool m_carregado = false;
};

// Choosing the logo picture. The default opens the file dialog with the filter
// "Imagens Para Logotipo (*.jpg *.bmp)"; a test puts its own chooser (empty: the dialog).
// The chooser returns the path chosen, or an empty text when the user gave up.
using EscolhaArquivoLogo = std::function<QString(QWidget* parent, const QString& atual)>;
void setEscolhaArquivoLogo(EscolhaArquivoLogo escolha);

// Registers the screen under the name "TFrmParametros" (shell/ui/Telas.h).
void registrarTelaParametros();
