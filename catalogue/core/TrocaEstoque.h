#pragma once
// The stock exchange between the stores of one business ("Enviar Dados" and "Receber Dados"
// on the main window's integration page).
//
// Sending writes envioestoque.orvalith4 in the program's folder from this store's PRODUTO and
// ESTOQUE tables and uploads it into this store's folder on the FTP server. Receiving fetches
// the partner store's file, reads and checks it whole, and only then, in one transaction,
// replaces that store's rows in INTEGRACAO_PRODUTO and INTEGRACAO_ESTOQUE, stamps its EMPRESA
// row with the file's date and time and, on a branch that takes the head office's prices
// (PARAMETROS.PRECOS_MATRIZ = 'S'), replaces the local product list by the file's, each
// product under the key the file gives it.

#include "ArquivoIntegracaoEstoque.h"
#include "FtpClient.h"
#include "Sessao.h"
#include "Sql.h"

#include <QString>

#include <functional>
#include <optional>

// Rights: sending needs INCLUI; receiving, which replaces rows (and on a branch the whole
// product list), needs ALTERA. The screens enable their buttons with these.
bool podeEnviarDados(const Sessao& sessao = Sessao::atual());
bool podeReceberDados(const Sessao& sessao = Sessao::atual());

// A row of EMPRESA as the exchange uses it.
struct EmpresaIntegracao {
    int idEmpresa = 0;
    QString nome;
    QString identificacao;   // the store's folder name on the server
};

enum class EtapaTroca {
    Montando,     // reading the tables and writing the file
    Enviando,     // upload (bytes)
    Recebendo,    // download (bytes)
    Importando,   // records written
};

// done of total in the given step (total 0 when unknown). The main window's gauge hooks it.
using ProgressoTroca = std::function<void(EtapaTroca etapa, qint64 feito, qint64 total)>;

class StockExchange {
public:
    explicit StockExchange(Database& db = Database::session());

    void setFtpSettings(const FtpSettings& s) { m_ftp = s; }
    // Where envioestoque.orvalith4 is written and fetched to; the program's folder by default.
    void setLocalFolder(const QString& folder) { m_folder = folder; }
    void setProgress(ProgressoTroca p) { m_progress = std::move(p); }

    QString localFile() const;

    // --- The two commands, with their messages through the dialog seam. True when done.
    bool enviarDados();
    bool receberDados();

    // --- Their parts.

    // This installation's own store: the first EMPRESA row (by key) with PROPRIA = 'S'.
    std::optional<EmpresaIntegracao> empresaPropria() const;
    // The partner store fetched by "Receber Dados": the first row (by key) with PROPRIA = 'N'.
    std::optional<EmpresaIntegracao> empresaParceira() const;
    // The store's folder on the server; nullopt when IDENTIFICACAO can't name a single folder.
    static std::optional<QString> pastaRemota(const EmpresaIntegracao& empresa);

    // The file's contents from this database, stamped with the clock's date and time.
    IntegracaoEstoque::ArquivoIntegracao lerDados(int idEmpresa) const;
    // The file's bytes for the own store; nullopt with the reason in *erro.
    std::optional<QByteArray> montarArquivo(QString* erro = nullptr) const;

    enum class Importacao { Feita, ArquivoInvalido, RemetenteErrado, ErroBanco };
    struct ResultadoImportacao {
        Importacao situacao = Importacao::Feita;
        QString mensagem;      // the text for the user when not done
        int idEmpresa = 0;     // the sender named by the file, when it could be read
        int produtos = 0, estoques = 0;
    };
    // Reads and checks the file whole; then, when its store number is remetente's, loads it in
    // one transaction (copy rows, EMPRESA stamp, the product list when PRECOS_MATRIZ = 'S',
    // the audit row). Anything short of that changes nothing.
    ResultadoImportacao importar(const QByteArray& arquivo, const EmpresaIntegracao& remetente);

private:
    void progresso(EtapaTroca e, qint64 feito, qint64 total) const;
    std::optional<QByteArray> montarArquivo(int idEmpresa, QString* erro) const;
    void importarDentro(const IntegracaoEstoque::ArquivoIntegracao& a, const EmpresaIntegracao& remetente);

    Database& m_db;
    std::optional<FtpSettings> m_ftp;
    QString m_folder;
    ProgressoTroca m_progress;
};
