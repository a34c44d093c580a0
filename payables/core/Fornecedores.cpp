#include "Fornecedores.h"

#include "Anulacoes.h"
#include "Concurrency.h"
#include "PesquisaTexto.h"
#include "Sessao.h"

namespace Fornecedores {

namespace {

struct Coluna {
    const char* nome;
    int tamanho;
};

// This order is the order of the INSERT's columns and of colunasCadastro. Each width is where
// valor() cuts that column's text, for example 2 for ESTADO.
const QList<Coluna>& colunas()
{
    static const QList<Coluna> c = {
        {"TIPO_PESSOA", 1}, {"NOME", 90},      {"NOME_FANTASIA", 50}, {"ID_FORNECEDOR", 18}, {"FONE_1", 14},
        {"RG_INSC_EST", 20}, {"CONTATO", 20},  {"FAX", 14},           {"RAMAL", 5},          {"ENDERECO", 100},
        {"COMPLEMENTO", 20}, {"CIDADE", 30},   {"ESTADO", 2},         {"CEP", 9},            {"PAGAR_ROY", 1},
        {"OBSERVACAO", 250}, {"BANCO", 50},    {"AGENCIA", 20},       {"CONTA", 20},
    };
    return c;
}

// The constraint name is looked for in both the error's message and its database text, ignoring
// case.
bool violou(const SqlError& e, const char* indice)
{
    return e.message().contains(QLatin1String(indice), Qt::CaseInsensitive)
        || e.databaseText().contains(QLatin1String(indice), Qt::CaseInsensitive);
}

// Every text is stored upper case, at most as wide as its column.
QString valor(const Dados& d, const QString& coluna)
{
    // A column missing from the table has width 0, and left(0) yields an empty string.
    return d.value(coluna).trimmed().toUpper().left(tamanho(coluna));
}

QString textoLog(const QString& acao, const Dados& d)
{
    // The key goes into the log as it was typed, and the name as it will be stored.
    return acao + QStringLiteral(" Fornecedor de CPF / CNPJ -> ") + d.value(QStringLiteral("ID_FORNECEDOR"))
        + QStringLiteral(" (") + valor(d, QStringLiteral("NOME")) + u')';
}

// Ends in WHERE, so callers append a condition straight after it.
const QString Selecao = QStringLiteral(
    "SELECT F.ID_FORNECEDOR, F.NOME, F.NOME_FANTASIA, F.CONTATO, F.RG_INSC_EST, F.FONE_1, F.FAX, F.RAMAL, "
    "F.ENDERECO, F.COMPLEMENTO, F.CIDADE, F.ESTADO, F.CEP, F.OBSERVACAO, F.TIPO_PESSOA, F.PAGAR_ROY, "
    "F.BANCO, F.AGENCIA, F.CONTA FROM FORNECEDOR F WHERE ");

} // namespace

// Built once from colunas(), on the first call.
const QStringList& colunasCadastro()
{
    static const QStringList l = [] {
        QStringList r;
        for (const Coluna& c : colunas())
            r << QString::fromLatin1(c.nome);
        return r;
    }();
    return l;
}

// A linear search; a name that is not in the table gives 0.
int tamanho(const QString& coluna)
{
    for (const Coluna& c : colunas())
        if (coluna == QLatin1String(c.nome))
            return c.tamanho;
    return 0;
}

bool existe(const QString& chave, Database& db)
{
    Sql q(QStringLiteral("SELECT 1 FROM FORNECEDOR WHERE ID_FORNECEDOR = :K"), db);
    // Keys are cut to 18 characters, the width of ID_FORNECEDOR, just as valor() cuts them on
    // writing.
    q.bind(QStringLiteral("K"), chave.left(18)).exec();
    return q.next();
}

// Empty Dados when no row matches; otherwise only the register columns are copied, as text.
Dados ler(const QString& chave, Database& db)
{
    Sql q(QStringLiteral("SELECT * FROM FORNECEDOR WHERE ID_FORNECEDOR = :K"), db);
    q.bind(QStringLiteral("K"), chave.left(18)).exec();
    Dados d;
    if (!q.next())
        return d;
    for (const QString& c : colunasCadastro())
        d.insert(c, q.text(c));
    return d;
}

QString nome(const QString& chave, Database& db)
{
    Sql q(QStringLiteral("SELECT NOME FROM FORNECEDOR WHERE ID_FORNECEDOR = :K"), db);
    q.bind(QStringLiteral("K"), chave.left(18)).exec();
    return q.next() ? q.text(0) : QString();
}

void incluir(const Dados& d, Database& db)
{
    QStringList nomes, marcas;
    for (const QString& c : colunasCadastro()) {
        nomes << c;
        marcas << QStringLiteral(":") + c;
    }
    try {
        retryOnConflict(QStringLiteral("O fornecedor não foi gravado"), [&] {
            Transaction tx(db);
            // Checked inside the transaction. A row inserted at another workstation between this
            // check and the insert still ends as ChaveDuplicada through the PK_FORNECEDOR check
            // below.
            if (existe(valor(d, QStringLiteral("ID_FORNECEDOR")), db))
                throw ChaveDuplicada();
            Sql q(QStringLiteral("INSERT INTO FORNECEDOR (") + nomes.join(u',') + QStringLiteral(") VALUES (")
                      + marcas.join(u',') + u')',
                  db);
            for (const QString& c : colunasCadastro())
                q.bind(c, valor(d, c));
            q.exec();
            RegistrarLog(textoLog(QStringLiteral("Incluiu"), d), db);
            tx.commit();
        }, db);
    } catch (const SqlError& e) {
        if (violou(e, "PK_FORNECEDOR"))
            throw ChaveDuplicada();
        throw;
    }
}

const Cadastro& cadastro()
{
    // The pair handed to exigirRegistro: the first statement locks the supplier's row for the
    // transaction, and the second finds an ANULACAO row for it.
    static const Cadastro c{QStringLiteral("SELECT 'N' AS EXCLUIDO FROM FORNECEDOR WHERE ID_FORNECEDOR = :K WITH LOCK"),
                            QStringLiteral("SELECT FIRST 1 1 FROM ANULACAO WHERE ID_FORNECEDOR = :K")};
    return c;
}

void alterar(const QString& chaveAntiga, const Dados& d, const Dados& lido, Database& db)
{
    const QString chave = valor(d, QStringLiteral("ID_FORNECEDOR"));
    QStringList sets;
    for (const QString& c : colunasCadastro())
        sets << c + QStringLiteral(" = :") + c;
    try {
        retryOnConflict(QStringLiteral("O fornecedor não foi alterado"), [&] {
            Transaction tx(db);
            exigirRegistro(cadastro(), chaveAntiga, Escrita::Alterar, db);
            // lido is what the screen read; when it is given, the stored row is compared with it
            // over every register column before the write.
            if (!lido.isEmpty())
                exigirComoLido(lido, ler(chaveAntiga, db), colunasCadastro());
            // Re-keying onto a key that is already in use is refused before any write.
            if (chave != chaveAntiga && existe(chave, db))
                throw ChaveDuplicada();
            Sql q(QStringLiteral("UPDATE FORNECEDOR SET ") + sets.join(QStringLiteral(", "))
                      + QStringLiteral(" WHERE ID_FORNECEDOR = :ANTIGA"),
                  db);
            for (const QString& c : colunasCadastro())
                q.bind(c, valor(d, c));
            // Re-keyed or removed at another workstation meanwhile: nothing is written.
            q.bind(QStringLiteral("ANTIGA"), chaveAntiga).exec().exigirLinha();
            if (chave != chaveAntiga) {
                // Every row that names the supplier follows the new key.
                static const char* const reChaves[] = {
                    "UPDATE PAGAR SET ID_FORNECEDOR = :NOVA WHERE ID_FORNECEDOR = :ANTIGA",
                    "UPDATE ROYAULTS_PAGAMENTO SET ID_FORNECEDOR = :NOVA WHERE ID_FORNECEDOR = :ANTIGA",
                    "UPDATE SOL_COMPRA SET ID_FORNECEDOR = :NOVA WHERE ID_FORNECEDOR = :ANTIGA",
                    "UPDATE PEDIDO SET ID_FORNECEDOR = :NOVA WHERE ID_FORNECEDOR = :ANTIGA",
                    "UPDATE NOVOPEDIDO SET ID_FORNECEDOR = :NOVA WHERE ID_FORNECEDOR = :ANTIGA",
                    "UPDATE CHEQUE SET ID_FORNECEDOR_CLIENTE = :NOVA WHERE ID_FORNECEDOR_CLIENTE = :ANTIGA "
                    "AND TIPO_CHEQUE = 'E'",
                    "UPDATE PARAMETROS SET PADRAO_DIREITOS = :NOVA WHERE PADRAO_DIREITOS = :ANTIGA",
                };
                // These run in the same transaction as the supplier's own update; only cheques
                // whose TIPO_CHEQUE is 'E' are re-keyed.
                for (const char* t : reChaves)
                    Sql(QString::fromLatin1(t), db)
                        .bind(QStringLiteral("NOVA"), chave)
                        .bind(QStringLiteral("ANTIGA"), chaveAntiga)
                        .exec();
            }
            RegistrarLog(textoLog(QStringLiteral("Alterou"), d), db);
            tx.commit();
        }, db);
    } catch (const SqlError& e) {
        if (violou(e, "PK_FORNECEDOR"))
            throw ChaveDuplicada();
        throw;
    }
}

bool excluir(const QString& chave, const QString& nomeFornecedor, Database& db)
{
    // The supplier whose key equals Padrao is never deleted: false is returned without touching
    // the database. Otherwise the result of retryOnConflict is returned, which is true from a run
    // that committed.
    if (chave == Padrao)
        return false;
    return retryOnConflict(QStringLiteral("O fornecedor não foi excluído"), [&] {
        Transaction tx(db);
        exigirRegistro(cadastro(), chave, Escrita::Excluir, db);
        Sql(QStringLiteral("INSERT INTO ANULACAO (ID_FORNECEDOR) VALUES (:K)"), db).bind(QStringLiteral("K"), chave).exec();
        RegistrarLog(QStringLiteral("Excluiu Fornecedor de CPF / CNPJ -> ") + chave + QStringLiteral(" (") + nomeFornecedor + u')',
                     db);
        tx.commit();
        return true;
    }, db);
}

QList<Escolha> escolhas(bool porFantasia, Database& db)
{
    // porFantasia sorts by trade name and then by name; deleted suppliers are left out. Each
    // Escolha gets key, name and trade name in that order.
    Sql q(QStringLiteral("SELECT F.ID_FORNECEDOR, F.NOME, F.NOME_FANTASIA FROM FORNECEDOR F WHERE ")
              + Anulacoes::naoAnulado("F.ID_FORNECEDOR")
              + (porFantasia ? QStringLiteral(" ORDER BY F.NOME_FANTASIA, F.NOME") : QStringLiteral(" ORDER BY F.NOME")),
          db);
    q.exec();
    QList<Escolha> l;
    while (q.next())
        l.append({q.text(0), q.text(1), q.text(2)});
    return l;
}

QList<Escolha> todos(Database& db)
{
    // Unlike escolhas, deleted suppliers are included.
    Sql q(QStringLiteral("SELECT ID_FORNECEDOR, NOME, NOME_FANTASIA FROM FORNECEDOR ORDER BY NOME"), db);
    q.exec();
    QList<Escolha> l;
    while (q.next())
        l.append({q.text(0), q.text(1), q.text(2)});
    return l;
}

ListQuery lista(Mostrar m)
{
    ListQuery q;
    q.select = Selecao + Anulacoes::naoAnulado("F.ID_FORNECEDOR");
    // Fisicas and Juridicas narrow the list by TIPO_PESSOA 'F' or 'J' and sort by name, with the
    // key breaking ties.
    switch (m) {
    case Mostrar::PorNome: q.order = QStringLiteral("F.NOME, F.ID_FORNECEDOR"); break;
    case Mostrar::PorCodigo: q.order = QStringLiteral("F.ID_FORNECEDOR"); break;
    case Mostrar::Fisicas:
        q.select += QStringLiteral(" AND F.TIPO_PESSOA = 'F'");
        q.order = QStringLiteral("F.NOME, F.ID_FORNECEDOR");
        break;
    case Mostrar::Juridicas:
        q.select += QStringLiteral(" AND F.TIPO_PESSOA = 'J'");
        q.order = QStringLiteral("F.NOME, F.ID_FORNECEDOR");
        break;
    }
    return q;
}

const QList<CampoBusca>& camposBusca()
{
    static const QList<CampoBusca> c = {
        {"rbNome", "Nome / Razão Social", "F.NOME"},
        {"rbCpfCnpj", "CPF / CNPJ", "F.ID_FORNECEDOR"},
        {"rbRgInscEst", "R.G. / Insc. Estadual", "F.RG_INSC_EST"},
        {"rbNomeFantasia", "Nome Fantasia", "F.NOME_FANTASIA"},
        {"rbCidade", "Cidade", "F.CIDADE"},
        {"rbContato", "Contato", "F.CONTATO"},
        {"rbTelefone", "Telefone", "F.FONE_1"},
        {"rbFax", "Fax", "F.FAX"},
        {"rbRamal", "Ramal", "F.RAMAL"},
        {"rbEndereco", "Endereço", "F.ENDERECO"},
        {"rbBairro", "Bairro", "F.COMPLEMENTO"},
        {"rbEstado", "Estado", "F.ESTADO"},
        {"rbCep", "Cep", "F.CEP"},
    };
    return c;
}

ListQuery pesquisa(int campo, const QString& texto)
{
    const QList<CampoBusca>& campos = camposBusca();
    // An index outside camposBusca falls back to the first entry, so -1 or 13 both search F.NOME.
    const CampoBusca& c = campos.value(campo < 0 || campo >= campos.size() ? 0 : campo);
    const CondicaoSql cond = contemTexto(c.coluna, texto);
    ListQuery q;
    q.select = Selecao + Anulacoes::naoAnulado("F.ID_FORNECEDOR") + QStringLiteral(" AND ") + cond.texto;
    q.bind = [cond](Sql& s) { cond.aplicar(s); };
    q.order = QStringLiteral("F.NOME, F.ID_FORNECEDOR");
    return q;
}

Sql relatorio(const QString& chave, Database& db)
{
    // An empty key lists every supplier, deleted ones included. The query is returned already
    // executed, for the caller to step through.
    Sql q(QStringLiteral("SELECT * FROM FORNECEDOR")
              + (chave.isEmpty() ? QString() : QStringLiteral(" WHERE ID_FORNECEDOR = :K"))
              + QStringLiteral(" ORDER BY NOME, ID_FORNECEDOR"),
          db);
    if (!chave.isEmpty())
        q.bind(QStringLiteral("K"), chave);
    q.exec();
    return q;
}

} // namespace Fornecedores
