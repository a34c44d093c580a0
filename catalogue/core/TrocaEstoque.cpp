/*
 * Exchanges product and stock data between companies through one FTP folder per company. Sending
 * reads PRODUTO and ESTOQUE in one transaction and streams them into the file writer. It saves a
 * local copy and uploads it to the own company's folder. Receiving downloads the first partner
 * company's file, keeps a local copy, parses it and checks its sender. The import then replaces
 * that company's INTEGRACAO_PRODUTO and INTEGRACAO_ESTOQUE rows in one transaction, and also
 * replaces the product list when PRECOS_MATRIZ is "S". Progress goes stage by stage to the
 * optional m_progress callback.
 */
#include "TrocaEstoque.h"

#include "Clock.h"
#include "Concurrency.h"
#include "Dialogs.h"
#include "ParamIni.h"
#include "Produtos.h"
#include "MotivoArquivo.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

using namespace IntegracaoEstoque;

namespace {

const QString MsgInicioEnvio = QStringLiteral(
    "Será Iniciado Agora o Envio de Atualização do Estoque para as Outras Empresas na Rede, "
    "por favor, Aguarde a Mensagem de Confirmação de Conclusão do Processo!");
const QString MsgInicioRecebimento = QStringLiteral(
    "Será Iniciado Agora o Recebimento de Atualização do Estoque das Outras Empresas na Rede, "
    "por favor, Aguarde a Mensagem de Confirmação de Conclusão do Processo!");
const QString MsgErroConexaoEnvio = QStringLiteral("Erro de Conexão com o FTP!");
const QString MsgErroConexaoRecebimento = QStringLiteral("Erro de conexão com a Internet!");
const QString MsgEnviado = QStringLiteral("Arquivo Enviado com Sucesso!");
const QString MsgRecebido = QStringLiteral("Estoque para Consulta Atualizado com Sucesso!");

// Picks the lowest ID_EMPRESA whose PROPRIA equals the flag ("S" for the own company, "N" for
// partners); with several partners only that first one is used, and no match gives nullopt.
std::optional<EmpresaIntegracao> primeiraEmpresa(Database& db, const QString& propria)
{
    Sql q(QStringLiteral("SELECT ID_EMPRESA, NOME, IDENTIFICACAO FROM EMPRESA "
                         "WHERE PROPRIA = :P ORDER BY ID_EMPRESA ROWS 1"), db);
    q.bind(QStringLiteral("P"), propria).exec();
    if (!q.next())
        return std::nullopt;
    EmpresaIntegracao e;
    e.idEmpresa = q.integer(QStringLiteral("ID_EMPRESA"));
    e.nome = q.text(QStringLiteral("NOME"));
    e.identificacao = q.text(QStringLiteral("IDENTIFICACAO"));
    return e;
}

// A NULL reads as 0 (or zero, or empty): only such a value needs the second look.
std::optional<int> inteiroOuNulo(const Sql& q, int coluna)
{
    const int v = q.integer(coluna);
    if (v == 0 && q.isNull(coluna))
        return std::nullopt;
    return v;
}

std::optional<Money> dinheiroOuNulo(const Sql& q, int coluna)
{
    const Money v = q.money(coluna);
    if (v.isZero() && q.isNull(coluna))
        return std::nullopt;
    return v;
}

std::optional<QString> textoOuNulo(const Sql& q, int coluna)
{
    QString v = q.text(coluna);
    if (v.isEmpty() && q.isNull(coluna))
        return std::nullopt;
    return v;
}

// The two tables the file is made of, in the file's order, and a record from a row of each.
const QString SelectProdutos = QStringLiteral("SELECT ID_PRODUTO, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, CUSTO, EXCLUIDO "
                                              "FROM PRODUTO ORDER BY ID_PRODUTO");
// ID_CONJUNTO only orders the rows and is not selected, so it does not reach the file.
const QString SelectEstoque = QStringLiteral("SELECT ID_PRODUTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO FROM ESTOQUE "
                                             "ORDER BY ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO");

ProdutoIntegracao produtoDaLinha(const Sql& l)
{
    ProdutoIntegracao r;
    // Cells are read by position and must match SelectProdutos; the key is taken as it reads,
    // while the other cells keep NULL apart from zero or empty.
    r.idProduto = l.integer(0);
    r.descricao = textoOuNulo(l, 1);
    r.valorVenda = dinheiroOuNulo(l, 2);
    r.valorVarejo = dinheiroOuNulo(l, 3);
    r.custo = dinheiroOuNulo(l, 4);
    r.excluido = textoOuNulo(l, 5);
    return r;
}

EstoqueIntegracao estoqueDaLinha(const Sql& l)
{
    // Positions follow SelectEstoque: product, colour, fabric, ESTOQUE, SALDO; any of them may be
    // NULL.
    return {inteiroOuNulo(l, 0), inteiroOuNulo(l, 1), inteiroOuNulo(l, 2), inteiroOuNulo(l, 3), inteiroOuNulo(l, 4)};
}

void bindInteiro(Sql& q, const QString& nome, const std::optional<int>& v)
{
    // An absent value is bound as an integer NULL, so the row keeps the NULL it had in the
    // sender's file instead of becoming 0.
    if (v)
        q.bind(nome, *v);
    else
        q.bindNull(nome, QMetaType::Int);
}

} // namespace

bool podeEnviarDados(const Sessao& sessao)
{
    // Sending needs the session's INCLUI flag; receiving needs its ALTERA flag.
    return sessao.INCLUI;
}

bool podeReceberDados(const Sessao& sessao)
{
    return sessao.ALTERA;
}

StockExchange::StockExchange(Database& db)
    : m_db(db)
{
}

QString StockExchange::localFile() const
{
    // An empty m_folder falls back to the program folder; the file name is the same either way, so
    // sending and receiving share one local file.
    const QString folder = m_folder.isEmpty() ? programFolder() : m_folder;
    return QDir(folder).filePath(QString::fromLatin1(ArquivoIntegracaoEstoque));
}

void StockExchange::progresso(EtapaTroca e, qint64 feito, qint64 total) const
{
    // With no callback set, progress reports are dropped.
    if (m_progress)
        m_progress(e, feito, total);
}

std::optional<EmpresaIntegracao> StockExchange::empresaPropria() const
{
    return primeiraEmpresa(m_db, QStringLiteral("S"));
}

std::optional<EmpresaIntegracao> StockExchange::empresaParceira() const
{
    return primeiraEmpresa(m_db, QStringLiteral("N"));
}

std::optional<QString> StockExchange::pastaRemota(const EmpresaIntegracao& empresa)
{
    const QString id = empresa.identificacao.trimmed();
    // Trimmed identifications that are empty, "." or "..", or that hold a slash, a backslash or a
    // character below 0x20, are refused, so the folder name stays one path segment; " LOJA2 "
    // gives PastaIntegracao + "LOJA2".
    if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String("..") || id.contains(u'/')
        || id.contains(u'\\'))
        return std::nullopt;
    for (QChar c : id)
        if (c.unicode() < 0x20)
            return std::nullopt;
    return QString::fromLatin1(PastaIntegracao) + id;
}

ArquivoIntegracao StockExchange::lerDados(int idEmpresa) const
{
    ArquivoIntegracao a;
    // Date and time come from one Clock::now() reading, so they describe the same instant.
    const QDateTime agora = Clock::now();
    a.data = agora.date();
    a.hora = agora.time();
    a.idEmpresa = idEmpresa;

    // Both tables from one snapshot.
    Transaction leitura(m_db);
    // Rows as they are read, cells by position in the order of the select list.
    Sql(SelectProdutos, m_db).forEach([&a](const Sql& l) { a.produtos.append(produtoDaLinha(l)); });
    Sql(SelectEstoque, m_db).forEach([&a](const Sql& l) { a.estoque.append(estoqueDaLinha(l)); });
    // The whole file is held in memory here, unlike montarArquivo, which streams rows into the
    // writer.
    leitura.commit();
    return a;
}

std::optional<QByteArray> StockExchange::montarArquivo(QString* erro) const
{
    const auto propria = empresaPropria();
    if (!propria) {
        if (erro)
            *erro = QStringLiteral("Nenhuma empresa própria cadastrada (Própria = S)! O arquivo não foi gerado.");
        return std::nullopt;
    }
    // Without an own company the reason goes to erro when it is given, and no file is built.
    return montarArquivo(propria->idEmpresa, erro);
}

std::optional<QByteArray> StockExchange::montarArquivo(int idEmpresa, QString* erro) const
{
    // Each row is written as it is read: neither the rows nor the lines are held.
    const QDateTime agora = Clock::now();
    QByteArray out;
    IntegracaoEstoque::EscritorArquivo w(out);
    // The writer is called in a fixed order: inicio, each product, marcaEstoque, each stock row,
    // fim; a refusal at any step leaves its reason in erro and returns no bytes.
    if (!w.inicio(agora.date(), agora.time(), idEmpresa, erro))
        return std::nullopt;
    bool feito = true;
    // Both tables from one snapshot.
    Transaction leitura(m_db);
    // After a refusal the remaining rows are only read past.
    Sql(SelectProdutos, m_db).forEach([&](const Sql& l) { feito = feito && w.produto(produtoDaLinha(l), erro); });
    // After a refused product the stock rows are not read at all.
    if (!feito)
        return std::nullopt;
    w.marcaEstoque();
    Sql(SelectEstoque, m_db).forEach([&](const Sql& l) { feito = feito && w.estoque(estoqueDaLinha(l), erro); });
    leitura.commit();
    if (!feito)
        return std::nullopt;
    w.fim();
    return out;
}

bool StockExchange::enviarDados()
{
    if (!podeEnviarDados()) {
        showWarning(QStringLiteral("Usuário sem permissão para Enviar Dados!"));
        return false;
    }
    showMessage(MsgInicioEnvio);

    QByteArray bytes;
    QString pasta;
    // Only SqlError is caught here: a database failure while building becomes an error dialog, and
    // nothing is written or sent.
    try {
        // Montando starts as 0 of 0 and is reported 1 of 1 only after the local file is written.
        progresso(EtapaTroca::Montando, 0, 0);
        const auto propria = empresaPropria();
        if (!propria) {
            showWarning(QStringLiteral("Nenhuma empresa própria cadastrada (Própria = S)! O arquivo não foi enviado."));
            return false;
        }
        const auto p = pastaRemota(*propria);
        if (!p) {
            showWarning(QStringLiteral("Identificação inválida para a pasta da empresa no FTP: \"%1\"! O arquivo não foi enviado.")
                            .arg(propria->identificacao));
            return false;
        }
        pasta = *p;
        QString erro;
        const auto montado = montarArquivo(propria->idEmpresa, &erro);
        if (!montado) {
            showWarning(erro + QStringLiteral(" O arquivo não foi enviado."));
            return false;
        }
        bytes = *montado;
    } catch (const SqlError& e) {
        showError(e.message());
        return false;
    }

    QSaveFile arquivo(localFile());
    // QSaveFile replaces the target only on commit, so a short write or a failed commit leaves any
    // earlier local file unchanged.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size() || !arquivo.commit()) {
        showError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(localFile(), MotivoArquivo::motivo(arquivo)));
        return false;
    }
    progresso(EtapaTroca::Montando, 1, 1);

    // FTP settings set on the object take precedence over the stored ones.
    FtpClient ftp(m_ftp ? *m_ftp : FtpSettings::load());
    const bool ok = ftp.upload(pasta, QString::fromLatin1(ArquivoIntegracaoEstoque), bytes,
                               [this](qint64 feito, qint64 total) { progresso(EtapaTroca::Enviando, feito, total); });
    if (!ok) {
        // A connection failure shows the fixed text as a plain message; any other failure shows
        // the client's error text as an error.
        if (ftp.failure() == FtpClient::Failure::Connection)
            showMessage(MsgErroConexaoEnvio);
        else
            showError(ftp.errorText());
        return false;
    }
    showMessage(MsgEnviado);
    return true;
}

bool StockExchange::receberDados()
{
    if (!podeReceberDados()) {
        showWarning(QStringLiteral("Usuário sem permissão para Receber Dados!"));
        return false;
    }
    showMessage(MsgInicioRecebimento);

    std::optional<EmpresaIntegracao> parceira;
    try {
        parceira = empresaParceira();
    } catch (const SqlError& e) {
        showError(e.message());
        return false;
    }
    if (!parceira) {
        showWarning(QStringLiteral("Nenhuma outra empresa cadastrada (Própria = N)! Nada foi recebido."));
        return false;
    }
    const auto pasta = pastaRemota(*parceira);
    if (!pasta) {
        showWarning(QStringLiteral("Identificação inválida para a pasta da empresa no FTP: \"%1\"! Nada foi recebido.")
                        .arg(parceira->identificacao));
        return false;
    }

    // The earlier local file is removed before downloading, so after a failed download no older
    // file remains under that name.
    QFile::remove(localFile());
    FtpClient ftp(m_ftp ? *m_ftp : FtpSettings::load());
    const auto bytes = ftp.download(*pasta, QString::fromLatin1(ArquivoIntegracaoEstoque),
                                    [this](qint64 feito, qint64 total) { progresso(EtapaTroca::Recebendo, feito, total); });
    if (!bytes) {
        if (ftp.failure() == FtpClient::Failure::Connection)
            showMessage(MsgErroConexaoRecebimento);
        else
            showError(ftp.errorText());
        return false;
    }
    // The received file stays in the program's folder, as it came.
    QSaveFile local(localFile());
    // The copy is saved on a best-effort basis: a failed write is cancelled, and the import still
    // runs from the downloaded bytes.
    if (local.open(QIODevice::WriteOnly) && local.write(*bytes) == bytes->size())
        local.commit();
    else
        local.cancelWriting();

    const ResultadoImportacao r = importar(*bytes, *parceira);
    switch (r.situacao) {
    case Importacao::Feita:
        showMessage(MsgRecebido);
        return true;
    case Importacao::ErroBanco:
        showError(r.mensagem);
        return false;
    case Importacao::ArquivoInvalido:
    case Importacao::RemetenteErrado:
        showWarning(r.mensagem);
        return false;
    }
    // Reached only for a situacao outside the four cases listed.
    return false;
}

StockExchange::ResultadoImportacao StockExchange::importar(const QByteArray& bytes, const EmpresaIntegracao& remetente)
{
    ResultadoImportacao r;
    QString erro;
    // A file that does not parse changes nothing in the database; the parser's reason goes into
    // the message.
    const auto arquivo = lerArquivo(bytes, &erro);
    if (!arquivo) {
        r.situacao = Importacao::ArquivoInvalido;
        r.mensagem = QStringLiteral("O arquivo recebido está incompleto ou danificado: %1. Nenhum dado foi alterado!").arg(erro);
        return r;
    }
    r.idEmpresa = arquivo->idEmpresa;
    // The company code inside the file must equal the partner's key in EMPRESA; a file in the
    // partner's folder with another code is refused before any write.
    if (arquivo->idEmpresa != remetente.idEmpresa) {
        r.situacao = Importacao::RemetenteErrado;
        r.mensagem = QStringLiteral("O arquivo recebido da pasta \"%1\" é da empresa de código %2, e não da empresa %3 "
                                    "(código %4). Nenhum dado foi alterado!")
                         .arg(remetente.identificacao)
                         .arg(arquivo->idEmpresa)
                         .arg(remetente.nome)
                         .arg(remetente.idEmpresa);
        return r;
    }
    try {
        // A SqlError that leaves retryOnConflict is reported as ErroBanco; the counts below are
        // filled only when the import went through.
        retryOnConflict(QStringLiteral("O estoque recebido não foi gravado"), [&] { importarDentro(*arquivo, remetente); }, m_db);
    } catch (const SqlError& e) {
        r.situacao = Importacao::ErroBanco;
        r.mensagem = e.message();
        return r;
    }
    r.produtos = arquivo->produtos.size();
    r.estoques = arquivo->estoque.size();
    return r;
}

void StockExchange::importarDentro(const ArquivoIntegracao& a, const EmpresaIntegracao& remetente)
{
    // Each product and each stock row counts as one step: 120 products and 300 stock rows give a
    // total of 420.
    const qint64 total = a.produtos.size() + a.estoque.size();
    qint64 feito = 0;
    progresso(EtapaTroca::Importando, 0, total);

    // The deletes, inserts, company update and log entry below share this transaction, committed
    // only at the end.
    Transaction tx(m_db);
    const int empresa = a.idEmpresa;
    // The company's earlier integration rows are removed first, so the tables hold only what this
    // file brings.
    Sql(QStringLiteral("DELETE FROM INTEGRACAO_PRODUTO WHERE ID_EMPRESA = :E"), m_db).bind(QStringLiteral("E"), empresa).exec();
    Sql(QStringLiteral("DELETE FROM INTEGRACAO_ESTOQUE WHERE ID_EMPRESA = :E"), m_db).bind(QStringLiteral("E"), empresa).exec();

    Sql par(QStringLiteral("SELECT PRECOS_MATRIZ FROM PARAMETROS"), m_db);
    par.exec();
    // With no PARAMETROS row, or any value other than "S", only the integration tables are
    // written.
    const bool precosMatriz = par.next() && par.text(QStringLiteral("PRECOS_MATRIZ")) == QLatin1String("S");

    if (precosMatriz) {
        // No product is saved while the list is replaced: a save waits for the receive, and
        // then finds the products it brought (a receive waits for a save in progress).
        serializeCheck(Produtos::travaProdutos, m_db);
        // New products take keys above every key the file brings, also those created on other
        // workstations while this receive runs: the generator is raised before the file's
        // products go in (a generator stands outside transactions, so every workstation sees
        // it at once). It is never lowered: keys of products gone may be named by old orders.
        int maiorChave = 0;
        for (const ProdutoIntegracao& p : a.produtos)
            maiorChave = std::max(maiorChave, p.idProduto);
        Sql atual(QStringLiteral("SELECT GEN_ID(GEN_ID_PRODUTO, 0) AS V FROM RDB$DATABASE"), m_db);
        atual.exec();
        atual.next();
        const qint64 valor = atual.int64(QStringLiteral("V"));
        // With the generator at 500 and the largest file key at 530, it is raised by 30 to 530; at
        // 600 it stays as it is.
        if (valor < maiorChave) // another workstation's key taken in between only raises it further
            Sql(QStringLiteral("SELECT GEN_ID(GEN_ID_PRODUTO, CAST(:D AS BIGINT)) AS V FROM RDB$DATABASE"), m_db)
                .bind(QStringLiteral("D"), qint64(maiorChave) - valor)
                .exec();

        // The product list becomes the file's. The colour links of the products go with it;
        // those of sets stay, and so do the links a product editor open on another
        // workstation has written under the key it took for a product not saved yet (no
        // product stands under that key). Stock rows stay: each product keeps its key, so
        // they still fit.
        Sql(QStringLiteral("DELETE FROM COR_PRODUTO WHERE COALESCE(ID_CONJUNTO, 0) = 0 "
                           "AND EXISTS (SELECT 1 FROM PRODUTO P WHERE P.ID_PRODUTO = COR_PRODUTO.ID_PRODUTO)"),
            m_db).exec();
        Sql(QStringLiteral("DELETE FROM COR_ESTOFADO WHERE COALESCE(ID_CONJUNTO, 0) = 0 "
                           "AND EXISTS (SELECT 1 FROM PRODUTO P WHERE P.ID_PRODUTO = COR_ESTOFADO.ID_PRODUTO)"),
            m_db).exec();
        // Every product goes, so a local product missing from the file is gone afterwards; the
        // file's products are inserted below under their own keys.
        Sql(QStringLiteral("DELETE FROM PRODUTO"), m_db).exec();
    }

    // Each statement is prepared once and bound again for every row.
    Sql insIntegracao(QStringLiteral("INSERT INTO INTEGRACAO_PRODUTO (ID_EMPRESA, ID_PRODUTO, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, CUSTO, EXCLUIDO) "
                                     "VALUES (:E, :P, :D, :V1, :V2, :C, :X)"), m_db);
    Sql insProduto(QStringLiteral("INSERT INTO PRODUTO (ID_PRODUTO, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, CUSTO, EXCLUIDO) "
                                  "VALUES (:P, :D, :V1, :V2, :C, :X)"), m_db);
    // Each new product gets links to colour 1 and fabric 1 with set key 0, the same pair used for
    // the default stock row below.
    Sql insCor(QStringLiteral("INSERT INTO COR_PRODUTO (ID_COR, ID_PRODUTO, ID_CONJUNTO) VALUES (1, :P, 0)"), m_db);
    Sql insEstofado(QStringLiteral("INSERT INTO COR_ESTOFADO (ID_ESTOFADO, ID_PRODUTO, ID_CONJUNTO) VALUES (1, :P, 0)"), m_db);
    Sql temEstoque(QStringLiteral("SELECT COUNT(*) AS N FROM ESTOQUE WHERE ID_PRODUTO = :P"), m_db);
    Sql insEstoque(QStringLiteral("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, SALDO, ESTOQUE) "
                                  "VALUES (:P, 0, 1, 1, 0, 0)"), m_db);
    Sql insIntegracaoEstoque(QStringLiteral("INSERT INTO INTEGRACAO_ESTOQUE (ID_EMPRESA, ID_PRODUTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) "
                                            "VALUES (:E, :P, :C, :F, :Q, :S)"), m_db);

    for (const ProdutoIntegracao& p : a.produtos) {
        // A NULL price or cost becomes zero and a NULL text becomes empty, in both the integration
        // row and the product.
        const Money venda = p.valorVenda.value_or(Money::zero());
        const Money varejo = p.valorVarejo.value_or(Money::zero());
        const Money custo = p.custo.value_or(Money::zero());
        const QString descricao = p.descricao.value_or(QString());
        const QString excluido = p.excluido.value_or(QString());
        insIntegracao.bind(QStringLiteral("E"), empresa)
            .bind(QStringLiteral("P"), p.idProduto)
            .bind(QStringLiteral("D"), descricao)
            .bind(QStringLiteral("V1"), venda)
            .bind(QStringLiteral("V2"), varejo)
            .bind(QStringLiteral("C"), custo)
            .bind(QStringLiteral("X"), excluido)
            .exec();
        if (precosMatriz) {
            insProduto.bind(QStringLiteral("P"), p.idProduto)
                .bind(QStringLiteral("D"), descricao)
                .bind(QStringLiteral("V1"), venda)
                .bind(QStringLiteral("V2"), varejo)
                .bind(QStringLiteral("C"), custo)
                .bind(QStringLiteral("X"), excluido)
                .exec();
            insCor.bind(QStringLiteral("P"), p.idProduto).exec();
            insEstofado.bind(QStringLiteral("P"), p.idProduto).exec();
            temEstoque.bind(QStringLiteral("P"), p.idProduto).exec();
            // The zero stock row is added only when the product has no stock row at all, so
            // stocked products keep their rows and balances.
            if (!temEstoque.next() || temEstoque.integer(0) == 0)
                insEstoque.bind(QStringLiteral("P"), p.idProduto).exec();
        }
        progresso(EtapaTroca::Importando, ++feito, total);
    }

    for (const EstoqueIntegracao& e : a.estoque) {
        insIntegracaoEstoque.bind(QStringLiteral("E"), empresa);
        bindInteiro(insIntegracaoEstoque, QStringLiteral("P"), e.idProduto);
        bindInteiro(insIntegracaoEstoque, QStringLiteral("C"), e.idCor);
        bindInteiro(insIntegracaoEstoque, QStringLiteral("F"), e.idEstofado);
        bindInteiro(insIntegracaoEstoque, QStringLiteral("Q"), e.estoque);
        bindInteiro(insIntegracaoEstoque, QStringLiteral("S"), e.saldo);
        insIntegracaoEstoque.exec();
        progresso(EtapaTroca::Importando, ++feito, total);
    }

    // The stored last-update date and time are those from the file header, not the time of
    // receipt.
    Sql(QStringLiteral("UPDATE EMPRESA SET DATA_ULT_ATU = :D, HORA_ULT_ATU = :H WHERE ID_EMPRESA = :E"), m_db)
        .bind(QStringLiteral("D"), a.data)
        .bind(QStringLiteral("H"), a.hora)
        .bind(QStringLiteral("E"), empresa)
        .exec();

    // The log entry is written through m_db before the commit, inside the same transaction.
    RegistrarLog(QStringLiteral("Recebeu Atualização do Estoque da Empresa de Código -> %1 (%2)")
                     .arg(remetente.idEmpresa)
                     .arg(remetente.nome),
                 m_db);
    tx.commit();
}
