/*
 * Writes orders, order items, receivables and five more tables to one fixed-width text file, and
 * merges a file's orders, items and receivables into another database. secoes() fixes each
 * section's marker line, its SELECT and its field layout, and both directions walk those sections
 * in the same order. exportar writes marker then records into a partial file and moves it to the
 * dated name only when every section is written. lerArquivo checks a file's bytes and keeps the
 * three imported sections with a SHA-256 digest. faltantes and importadoEm let the caller check
 * references and earlier imports of that digest, and gravar writes the kept records under freshly
 * reserved keys with one log row in one transaction.
 */
#include "UniaoBD.h"

#include "Clock.h"
#include "SafeFile.h"
#include "Sessao.h"
#include "TextFile1252.h"
#include "MotivoArquivo.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <map>
#include <set>

namespace UniaoBD {

using ArquivoFixo::Campo;
using ArquivoFixo::Layout;
using ArquivoFixo::Tipo;

namespace {

// One-letter aliases for the field types, so each layout table below keeps one field per short
// entry.
constexpr Tipo T = Tipo::Texto;
constexpr Tipo I = Tipo::Inteiro;
constexpr Tipo M = Tipo::Dinheiro;
constexpr Tipo D = Tipo::Data;

// Builds a Layout from (column, width, type) triples in the order given. That order is the
// record's field order, and it must also be the column order of the section's SELECT, because
// exportar reads the cursor by position.
Layout layout(std::initializer_list<std::tuple<const char*, int, Tipo>> campos)
{
    Layout l;
    for (const auto& [coluna, largura, tipo] : campos)
        l.append(Campo{QString::fromLatin1(coluna), largura, tipo});
    return l;
}

// Positions of the imported sections' fields, by column.
int indice(const Layout& l, const char* coluna)
{
    // Linear search by column name. It asserts in debug builds and returns -1 when the name is
    // absent, so every name passed in by this file is one of the layout columns above.
    for (int i = 0; i < l.size(); ++i)
        if (l[i].coluna == QLatin1String(coluna))
            return i;
    Q_ASSERT(false);
    return -1;
}

// Positions in the vector secoes() returns, in its order. SecDetalhe is also the first section the
// import does not take apart, so "k < SecDetalhe" picks the three imported sections.
enum { SecPedidos, SecItens, SecReceber, SecDetalhe };

// A null variant becomes a null QString, otherwise its text.
QString textoOuNulo(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// Binds SQL NULL for a null field, otherwise the field's text.
void ligarTexto(Sql& q, const char* nome, const QVariant& v)
{
    if (v.isNull())
        q.bindNull(QString::fromLatin1(nome));
    else
        q.bind(QString::fromLatin1(nome), v.toString());
}

// Binds a NULL typed as Int for a null field, otherwise the value as a 64-bit integer.
void ligarInteiro(Sql& q, const char* nome, const QVariant& v)
{
    if (v.isNull())
        q.bindNull(QString::fromLatin1(nome), QMetaType::Int);
    else
        q.bind(QString::fromLatin1(nome), qint64(v.toLongLong()));
}

// Binds a NULL typed as Double for a null field, otherwise the Money the variant carries.
void ligarDinheiro(Sql& q, const char* nome, const QVariant& v)
{
    if (v.isNull())
        q.bindNull(QString::fromLatin1(nome), QMetaType::Double);
    else
        q.bind(QString::fromLatin1(nome), v.value<Money>());
}

// Binds a NULL typed as QDate for a null field, otherwise the field's date.
void ligarData(Sql& q, const char* nome, const QVariant& v)
{
    if (v.isNull())
        q.bindNull(QString::fromLatin1(nome), QMetaType::QDate);
    else
        q.bind(QString::fromLatin1(nome), v.toDate());
}

// One-letter flags the Part writes as they stand, an empty one as empty text.
void ligarFlag(Sql& q, const char* nome, const QVariant& v)
{
    // Unlike the other binders it never calls bindNull; a null field goes through bind as a null
    // QString.
    q.bind(QString::fromLatin1(nome), textoOuNulo(v));
}

// A statement's parameter filled from a field of the file's record.
struct Ligacao {
    // The statement's named parameter, without its colon.
    const char* parametro;
    // The layout column whose value fills it, looked up with indice.
    const char* coluna;
    // One of the binders above, which picks the bound type and how a null field is bound.
    void (*ligar)(Sql&, const char*, const QVariant&);
};

// Binds every listed parameter from the record's fields, looking each column's position up again
// for every record. Parameters not listed, such as the new keys, are bound by the caller.
void ligarCampos(Sql& q, const Layout& l, const QVector<QVariant>& campos, std::initializer_list<Ligacao> ligacoes)
{
    for (const Ligacao& x : ligacoes)
        x.ligar(q, x.parametro, campos[indice(l, x.coluna)]);
}

// The keys the import reserves, each with its complete statements.
enum class Chaves { Pedido, Receber };

// The three statements needed to reserve a block of one table's keys.
struct TextosChaves {
    const char* maior;   // the table's highest key
    const char* atual;   // the generator's value
    const char* bloco;   // the generator moved on by :D
};

// The texts are built once. Any value other than Chaves::Pedido gets the receivable texts.
const TextosChaves& textos(Chaves k)
{
    static const TextosChaves pedido{"SELECT MAX(ID_PEDIDO) AS M FROM PEDIDO",
                                     "SELECT GEN_ID(GEN_ID_PEDIDO, 0) AS K FROM RDB$DATABASE",
                                     "SELECT GEN_ID(GEN_ID_PEDIDO, CAST(:D AS BIGINT)) AS K FROM RDB$DATABASE"};
    static const TextosChaves receber{"SELECT MAX(ID_RECEBER) AS M FROM RECEBER",
                                      "SELECT GEN_ID(GEN_ID_RECEBER, 0) AS K FROM RDB$DATABASE",
                                      "SELECT GEN_ID(GEN_ID_RECEBER, CAST(:D AS BIGINT)) AS K FROM RDB$DATABASE"};
    return k == Chaves::Pedido ? pedido : receber;
}

// Reserves `quantos` keys of a generator in one step, all above the table's highest key
// (rows brought in from elsewhere may stand above the generator); gives the first.
int reservarChaves(Chaves k, int quantos, Database& db)
{
    // No records to write means no reservation. The generator is left as it is, and 0 is returned
    // for a block that is never used.
    if (quantos <= 0)
        return 0;
    const TextosChaves& t = textos(k);
    Sql maior(QString::fromLatin1(t.maior), db);
    maior.exec();
    maior.next();
    const qint64 m = maior.int64(QStringLiteral("M"));
    Sql atual(QString::fromLatin1(t.atual), db);
    atual.exec();
    atual.next();
    // The generator's current value, read without moving it (an increment of 0).
    const qint64 agora = atual.int64(QStringLiteral("K"));
    // One increment that carries the generator past the table's highest key and takes the
    // block: the last `quantos` values it returns are ours alone, whatever other
    // workstations take meanwhile.
    const qint64 passo = std::max<qint64>(0, m - agora) + quantos;
    Sql bloco(QString::fromLatin1(t.bloco), db);
    bloco.bind(QStringLiteral("D"), passo).exec();
    bloco.next();
    // The increment returns the generator's value after the step, so the block is its last
    // `quantos` values. If another workstation had taken 3 keys in between, the call returns 128
    // and the block is 124 to 128.
    return int(bloco.int64(QStringLiteral("K")) - quantos + 1);
}

// True when the query yields a row. The key is bound as text when the variant holds a QString,
// otherwise as a 64-bit integer, so text references and numeric references share this one helper.
bool existe(const QString& sql, const QVariant& valor, Database& db)
{
    Sql q(sql, db);
    if (valor.typeId() == QMetaType::QString)
        q.bind(QStringLiteral("K"), valor.toString());
    else
        q.bind(QStringLiteral("K"), qint64(valor.toLongLong()));
    q.exec();
    return q.next();
}

} // namespace

// Built once on first use. Each entry holds the marker line that opens the section, the SELECT
// whose columns fill the records, and the layout whose widths give the fixed record. The orders
// and receivables queries leave out rows without an order date or without a value, and every query
// is ordered by its key, so an export of unchanged data writes the same lines.
const QVector<Secao>& secoes()
{
    static const QVector<Secao> s{
        {QStringLiteral("[PEDIDOS]"),
         QStringLiteral("SELECT ID_PEDIDO, DATA_PEDIDO, DATA_ENTREGA, FORMA_PAG, ID_FUNCIONARIO, OBS, ENTREGUE, "
                        "ID_FORNECEDOR, COMISSAO, USUARIO, TALAO, CREDIARIO, "
                        "COD_CLIENTE FROM PEDIDO WHERE DATA_PEDIDO IS NOT NULL ORDER BY ID_PEDIDO"),
         layout({{"ID_PEDIDO", 5, I}, {"DATA_PEDIDO", 10, D}, {"DATA_ENTREGA", 10, D}, {"FORMA_PAG", 1, T},
                 {"ID_FUNCIONARIO", 14, T}, {"OBS", 200, T}, {"ENTREGUE", 1, T}, {"ID_FORNECEDOR", 18, T},
                 {"COMISSAO", 6, M}, {"USUARIO", 10, T}, {"TALAO", 5, I}, {"CREDIARIO", 1, T}, {"COD_CLIENTE", 4, T}})},
        {QStringLiteral("[ITENS DOS PEDIDOS]"),
         QStringLiteral("SELECT COD_GERAL_P_C_P, ID_PEDIDO, ID_CONJUNTO, ID_PRODUTO, QTD, VALOR, ID_COR, "
                        "ID_ESTOFADO FROM PRODUTO_CONJUNTO_PEDIDO ORDER BY COD_GERAL_P_C_P"),
         layout({{"COD_GERAL_P_C_P", 5, I}, {"ID_PEDIDO", 5, I}, {"ID_CONJUNTO", 5, I}, {"ID_PRODUTO", 5, I},
                 {"QTD", 5, I}, {"VALOR", 18, M}, {"ID_COR", 5, I}, {"ID_ESTOFADO", 5, I}})},
        {QStringLiteral("[CONTAS A RECEBER]"),
         QStringLiteral("SELECT ID_RECEBER, DESCRICAO, VALOR, ID_CLIENTE, ID_PEDIDO, CONSUMIDOR, CREDIARIO, EXCLUIDO, "
                        "SITUACAO, DESCONTO FROM RECEBER WHERE VALOR IS NOT NULL ORDER BY ID_RECEBER"),
         layout({{"ID_RECEBER", 5, I}, {"DESCRICAO", 90, T}, {"VALOR", 18, M}, {"ID_CLIENTE", 18, T},
                 {"ID_PEDIDO", 5, I}, {"CONSUMIDOR", 90, T}, {"CREDIARIO", 1, T}, {"EXCLUIDO", 1, T},
                 {"SITUACAO", 1, T}, {"DESCONTO", 18, M}})},
        {QStringLiteral("[DETALHE DAS CONTAS A RECEBER]"),
         QStringLiteral("SELECT ID_RECEBER_DETALHE, ID_RECEBER, VALOR, COD_GERAL_CHEQUE, DATA_VENC, DATA_PAG, USUARIO, "
                        "FORMA_PAG, DATA_BAIXA, CREDIARIO, COMPUTAR, "
                        "TALAO FROM RECEBER_DETALHE ORDER BY ID_RECEBER_DETALHE"),
         layout({{"ID_RECEBER_DETALHE", 5, I}, {"ID_RECEBER", 5, I}, {"VALOR", 18, M}, {"COD_GERAL_CHEQUE", 5, I},
                 {"DATA_VENC", 10, D}, {"DATA_PAG", 10, D}, {"USUARIO", 10, T}, {"FORMA_PAG", 30, T},
                 {"DATA_BAIXA", 10, D}, {"CREDIARIO", 1, T}, {"COMPUTAR", 1, T}, {"TALAO", 5, I}})},
        {QStringLiteral("[CHEQUES]"),
         QStringLiteral("SELECT COD_GERAL_CHEQUE, ID_CONTA, ID_CHEQUE, BANCO, ID_FORNECEDOR_CLIENTE, VALOR, "
                        "DATA_EMISSAO, DATA_COMPENSACAO, HISTORICO, TIPO_CHEQUE, PREDATADO, REPASSADO, TITULAR, "
                        "EXCLUIDO, SITUACAO, DEPOSITADO, DEVOLVIDO FROM CHEQUE ORDER BY COD_GERAL_CHEQUE"),
         layout({{"COD_GERAL_CHEQUE", 5, I}, {"ID_CONTA", 10, T}, {"ID_CHEQUE", 5, I}, {"BANCO", 50, T},
                 {"ID_FORNECEDOR_CLIENTE", 18, T}, {"VALOR", 18, M}, {"DATA_EMISSAO", 10, D},
                 {"DATA_COMPENSACAO", 10, D}, {"HISTORICO", 100, T}, {"TIPO_CHEQUE", 1, T}, {"PREDATADO", 10, D},
                 {"REPASSADO", 90, T}, {"TITULAR", 90, T}, {"EXCLUIDO", 1, T}, {"SITUACAO", 1, T},
                 {"DEPOSITADO", 90, T}, {"DEVOLVIDO", 10, D}})},
        {QStringLiteral("[ENTREGA DE PRODUTOS]"),
         QStringLiteral("SELECT ID_REPASSE, DATA, REPASSADO, CONCLUIDO FROM REPASSE ORDER BY ID_REPASSE"),
         layout({{"ID_REPASSE", 5, I}, {"DATA", 10, D}, {"REPASSADO", 1, T}, {"CONCLUIDO", 1, T}})},
        {QStringLiteral("[DETALHE DAS ENTREGAS DE PRODUTOS]"),
         QStringLiteral("SELECT COD_GERAL_R_P, ID_REPASSE, ID_PEDIDO, ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, "
                        "QTD FROM REPASSE_PEDIDO ORDER BY COD_GERAL_R_P"),
         layout({{"COD_GERAL_R_P", 5, I}, {"ID_REPASSE", 5, I}, {"ID_PEDIDO", 5, I}, {"ID_PRODUTO", 5, I},
                 {"ID_CONJUNTO", 5, I}, {"ID_COR", 5, I}, {"ID_ESTOFADO", 5, I}, {"QTD", 5, I}})},
        {QStringLiteral("[CLIENTES]"),
         QStringLiteral("SELECT ID_CLIENTE, RG_INSC_EST, NOME, CONTATO, FONE_1, FONE_2, FAX, RAMAL, ENDERECO, "
                        "COMPLEMENTO, CIDADE, ESTADO, CEP, OBSERVACAO, TIPO_PESSOA, NOME_FANTASIA, ID_FUNCIONARIO, "
                        "DATA_CADASTRO, SPC, DATA_NASCIMENTO, ORG_EXP, DATA_EXPED, NACIONALIDADE, NATURALIDADE, "
                        "PROFISSAO, EST_CIVIL, EMPRESA, END_TRABALHO, CARGO, RENDA, LIMITE, PAI, MAE, CONJUGE, "
                        "CPF_CONJUGE, DATA_NASCIMENTO_CONJUGE, CASA_PROPRIA, ALUGUEL, REF_COM_1, REF_COM_2, REF_COM_3, "
                        "REF_COM_1_FONE, REF_COM_2_FONE, REF_COM_3_FONE, REF_BANC_1, REF_BANC_2, REF_BANC_1_FONE, "
                        "REF_BANC_2_FONE, AVAL, AVAL_CLIENTE_LOJA, AVAL_ENDERECO, AVAL_BAIRRO, AVAL_CIDADE, AVAL_CPF, "
                        "AVAL_RG, AVAL_ORG_EXP, AVAL_PROFISSAO, AVAL_FONE, AVAL_EMPRESA, AVAL_END_TRABALHO, USUARIO, "
                        "RESTANTE, DATA_SALDO, COD_CLIENTE, INCLUSAO_SPC, RETIRADA_SPC, EXCLUIDO, SITUACAO, "
                        "MOTIVO_CANCELAMENTO FROM CLIENTE ORDER BY ID_CLIENTE"),
         layout({{"ID_CLIENTE", 18, T},
                 {"RG_INSC_EST", 20, T},
                 {"NOME", 90, T},
                 {"CONTATO", 20, T},
                 {"FONE_1", 13, T},
                 {"FONE_2", 13, T},
                 {"FAX", 13, T},
                 {"RAMAL", 5, T},
                 {"ENDERECO", 100, T},
                 {"COMPLEMENTO", 20, T},
                 {"CIDADE", 30, T},
                 {"ESTADO", 2, T},
                 {"CEP", 9, T},
                 {"OBSERVACAO", 250, T},
                 {"TIPO_PESSOA", 1, T},
                 {"NOME_FANTASIA", 50, T},
                 {"ID_FUNCIONARIO", 14, T},
                 {"DATA_CADASTRO", 10, D},
                 {"SPC", 1, T},
                 {"DATA_NASCIMENTO", 10, D},
                 {"ORG_EXP", 6, T},
                 {"DATA_EXPED", 10, D},
                 {"NACIONALIDADE", 30, T},
                 {"NATURALIDADE", 30, T},
                 {"PROFISSAO", 30, T},
                 {"EST_CIVIL", 20, T},
                 {"EMPRESA", 50, T},
                 {"END_TRABALHO", 90, T},
                 {"CARGO", 30, T},
                 {"RENDA", 8, M},
                 {"LIMITE", 8, M},
                 {"PAI", 90, T},
                 {"MAE", 90, T},
                 {"CONJUGE", 90, T},
                 {"CPF_CONJUGE", 14, T},
                 {"DATA_NASCIMENTO_CONJUGE", 10, D},
                 {"CASA_PROPRIA", 2, T},
                 {"ALUGUEL", 8, M},
                 {"REF_COM_1", 90, T},
                 {"REF_COM_2", 90, T},
                 {"REF_COM_3", 90, T},
                 {"REF_COM_1_FONE", 13, T},
                 {"REF_COM_2_FONE", 13, T},
                 {"REF_COM_3_FONE", 13, T},
                 {"REF_BANC_1", 90, T},
                 {"REF_BANC_2", 90, T},
                 {"REF_BANC_1_FONE", 13, T},
                 {"REF_BANC_2_FONE", 13, T},
                 {"AVAL", 90, T},
                 {"AVAL_CLIENTE_LOJA", 2, T},
                 {"AVAL_ENDERECO", 90, T},
                 {"AVAL_BAIRRO", 30, T},
                 {"AVAL_CIDADE", 50, T},
                 {"AVAL_CPF", 18, T},
                 {"AVAL_RG", 20, T},
                 {"AVAL_ORG_EXP", 6, T},
                 {"AVAL_PROFISSAO", 30, T},
                 {"AVAL_FONE", 13, T},
                 {"AVAL_EMPRESA", 90, T},
                 {"AVAL_END_TRABALHO", 90, T},
                 {"USUARIO", 10, T},
                 {"RESTANTE", 18, M},
                 {"DATA_SALDO", 10, D},
                 {"COD_CLIENTE", 4, T},
                 {"INCLUSAO_SPC", 10, D},
                 {"RETIRADA_SPC", 10, D},
                 {"EXCLUIDO", 1, T},
                 {"SITUACAO", 1, T},
                 {"MOTIVO_CANCELAMENTO", 250, T}})},
    };
    return s;
}

// The widest record over all sections, each record's width being the sum of its field widths as
// ArquivoFixo::largura gives it.
int maiorRegistro()
{
    int m = 0;
    for (const Secao& s : secoes())
        m = std::max(m, ArquivoFixo::largura(s.layout));
    return m;
}

QString nomeArquivo(const QString& pasta, const QDate& dia)
{
    // The name is "exportacaobd" followed by day, month and four-digit year, so two exports into
    // the same folder on the same day target the same file name.
    return QDir(pasta).filePath(QStringLiteral("exportacaobd") + dia.toString(QStringLiteral("ddMMyyyy"))
                                + QStringLiteral(".orvalith4"));
}

// Reads every section from the database in order and writes the marker, then one fixed-width line
// per row. The file is written as `<name>.parcial` and moved onto the dated name only at the end,
// so a failed export leaves no dated file of its own. The result carries the file name, the record
// count of each section, or the error text.
ResultadoExportacao exportar(const QString& pasta, Database& db)
{
    ResultadoExportacao r;
    const QFileInfo info(pasta);
    // A missing folder is reported before any file is touched.
    if (!info.isDir()) {
        r.erro = QStringLiteral("A pasta \"%1\" não existe.").arg(pasta);
        return r;
    }
    r.arquivo = nomeArquivo(pasta, Clock::today());
    const QString parcial = r.arquivo + QStringLiteral(".parcial");
    // Partial files left by earlier exports that stopped midway are deleted before this one
    // starts.
    SafeFile::removeLeftovers(pasta, {QStringLiteral("exportacaobd*.orvalith4.parcial")});

    QFile f(parcial);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        r.erro = QStringLiteral("Não foi possível criar o arquivo \"%1\": %2").arg(r.arquivo, MotivoArquivo::motivo(f));
        return r;
    }
    // Every failure after the file is open goes through here: the partial file is closed and
    // deleted, and r is returned with erro set.
    auto falha = [&](const QString& erro) {
        f.close();
        QFile::remove(parcial);
        r.erro = erro;
        return r;
    };
    // Each line is encoded as Windows-1252 and ended with CR LF. The result is true only when
    // every byte was written.
    auto escrever = [&](const QString& linha) {
        const QByteArray b = TextFile1252::encode(linha) + QByteArrayLiteral("\r\n");
        return f.write(b) == b.size();
    };

    try {
        for (int k = 0; k < secoes().size(); ++k) {
            const Secao& s = secoes()[k];
            // The import takes apart the records of the first three sections only: a value too
            // wide for its field there refuses the export. In the others it is written whole.
            const bool lida = k < SecDetalhe;
            if (!escrever(s.marcador))
                return falha(QStringLiteral("Não foi possível gravar o arquivo: %1").arg(MotivoArquivo::motivo(f)));
            // Each section reads its rows through a cursor. Value i is column i of the SELECT and
            // is converted by the type of layout field i.
            auto cursor = Sql(s.consulta, db).openCursor();
            int n = 0;
            QVector<QVariant> valores(s.layout.size());
            while (cursor->next()) {
                for (int i = 0; i < s.layout.size(); ++i) {
                    const QVariant v = cursor->value(i);
                    // A NULL column is kept as a null variant, and montarLinha decides how that
                    // field is written.
                    if (v.isNull()) {
                        valores[i] = QVariant();
                        continue;
                    }
                    switch (s.layout[i].tipo) {
                    case Tipo::Texto:
                        // A text column that arrives as raw bytes is decoded as UTF-8. Any other
                        // text comes through the cursor's own text conversion.
                        valores[i] = v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray())
                                                                         : cursor->text(i);
                        break;
                    case Tipo::Dinheiro: valores[i] = QVariant::fromValue(cursor->money(i)); break;
                    case Tipo::Inteiro: valores[i] = v.toLongLong(); break;
                    case Tipo::Data: valores[i] = v.toDate(); break;
                    }
                }
                QString erro;
                auto linha = ArquivoFixo::montarLinha(s.layout, valores, &erro, !lida);
                // A line montarLinha accepted must still fit LinhaMaxima, the same limit
                // lerArquivo passes to lerLinhas. The export therefore never writes a line its
                // import would refuse for its length.
                if (linha && linha->size() > LinhaMaxima) {
                    erro = QStringLiteral("o registro teria %1 caracteres; o arquivo aceita até %2.")
                               .arg(linha->size())
                               .arg(LinhaMaxima);
                    linha.reset();
                }
                // The refusal names the section marker, the 1-based record number within that
                // section, and the first field (each section's key) with its value, so the row can
                // be found in the database.
                if (!linha)
                    return falha(QStringLiteral("%1, registro %2 (%3 %4): %5\nNada foi exportado.")
                                     .arg(s.marcador)
                                     .arg(n + 1)
                                     .arg(s.layout[0].coluna, ArquivoFixo::textoCampo(s.layout[0], valores[0]), erro));
                if (!escrever(*linha))
                    return falha(QStringLiteral("Não foi possível gravar o arquivo: %1").arg(MotivoArquivo::motivo(f)));
                ++n;
            }
            // One count per section, in section order.
            r.linhas << n;
        }
    } catch (const SqlError& e) {
        // A query that fails midway deletes the partial file like any write error.
        return falha(e.message());
    }
    // Flushing before close makes a late write error surface here, while the partial file can
    // still be discarded.
    if (!f.flush()) {
        return falha(QStringLiteral("Não foi possível gravar o arquivo: %1").arg(MotivoArquivo::motivo(f)));
    }
    f.close();
    QString erro;
    // Only a complete, flushed file reaches the dated name. If the move fails, the partial file is
    // deleted and the error is returned.
    if (!SafeFile::replace(parcial, r.arquivo, &erro)) {
        QFile::remove(parcial);
        r.erro = QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(r.arquivo, erro);
        return r;
    }
    r.ok = true;
    return r;
}

// Checks a whole export file and returns its imported sections, or nullopt with the reason in erro
// (when erro is given). The reasons cover an empty file, a wrong first line, out-of-order markers,
// short or unreadable records, orders without a key or date, a repeated order key, and a truncated
// end. Items and receivables that point at orders outside the file are counted and dropped instead
// of refusing the file.
std::optional<Conteudo> lerArquivo(const QByteArray& bytes, QString* erro)
{
    auto recusa = [&](const QString& texto) -> std::optional<Conteudo> {
        if (erro)
            *erro = texto;
        return std::nullopt;
    };
    if (bytes.isEmpty())
        return recusa(QStringLiteral("O arquivo está vazio."));
    // lerLinhas enforces the same LinhaMaxima the export keeps and reports its own refusal through
    // erro.
    const auto linhas = ArquivoFixo::lerLinhas(bytes, LinhaMaxima, erro);
    if (!linhas)
        return std::nullopt;
    const QVector<Secao>& sec = secoes();
    if (linhas->isEmpty() || linhas->first() != sec[SecPedidos].marcador)
        return recusa(ArquivoFixo::naLinha(1, QStringLiteral("o arquivo não começa com %1; não é uma exportação de banco de dados.")
                                                  .arg(sec[SecPedidos].marcador)));

    Conteudo c;
    // A hex SHA-256 of the exact bytes identifies the file. textoLog writes it into the log and
    // importadoEm looks it up to spot a second import of the same file.
    c.resumo = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();

    const Layout& lp = sec[SecPedidos].layout;
    const Layout& li = sec[SecItens].layout;
    const Layout& lr = sec[SecReceber].layout;
    // Field positions are looked up once, outside the per-line loop.
    const int pChave = indice(lp, "ID_PEDIDO");
    const int pData = indice(lp, "DATA_PEDIDO");
    const int iPedido = indice(li, "ID_PEDIDO");
    const int rPedido = indice(lr, "ID_PEDIDO");

    // Order keys already read. The orders section comes first, so every order key is known before
    // any item or receivable is read.
    QSet<int> chavesPedidos;
    int secao = SecPedidos;
    for (int n = 1; n < linhas->size(); ++n) {
        const QString& linha = linhas->at(n);
        // Line numbers in messages are 1-based. Index 0 is the [PEDIDOS] line that was checked
        // above.
        const int numero = n + 1;
        // A marker: the next one in order, or one out of its place.
        const int marcador = [&] {
            for (int k = 0; k < sec.size(); ++k)
                if (linha == sec[k].marcador)
                    return k;
            return -1;
        }();
        if (marcador >= 0) {
            // Markers must come one after another, with none skipped or repeated. Example: after
            // [PEDIDOS] a [CHEQUES] line is refused, with [ITENS DOS PEDIDOS] named as the
            // expected marker. After the last marker, "o fim" is named instead. Any line equal to
            // a marker's text counts as that marker.
            if (marcador != secao + 1)
                return recusa(ArquivoFixo::naLinha(numero, QStringLiteral("o marcador %1 está fora de ordem; esperava-se %2.")
                                                               .arg(linha, secao + 1 < sec.size() ? sec[secao + 1].marcador
                                                                                                  : QStringLiteral("o fim"))));
            secao = marcador;
            continue;
        }
        // The sections the import doesn't read: each record whole (a value wider than its
        // field makes it longer, never shorter).
        if (secao >= SecDetalhe) {
            const int largura = ArquivoFixo::largura(sec[secao].layout);
            // Only a lower bound is checked here, because these records are not parsed.
            if (linha.size() < largura)
                return recusa(ArquivoFixo::naLinha(numero, QStringLiteral("o registro de %1 tem %2 caracteres; deveria ter "
                                                                          "ao menos %3. O arquivo está incompleto ou danificado.")
                                                               .arg(sec[secao].marcador)
                                                               .arg(linha.size())
                                                               .arg(largura)));
            continue;
        }
        QString e;
        // lerRegistro returns the typed fields of the current section's layout, or fills e with a
        // message that names the line and the field.
        const auto campos = ArquivoFixo::lerRegistro(sec[secao].layout, linha, numero, true, &e);
        if (!campos)
            return recusa(e);
        switch (secao) {
        case SecPedidos: {
            const QVariant chave = campos->at(pChave);
            // An order needs a positive key and a date, and its key may appear only once, because
            // gravar maps each file key to exactly one new number.
            if (chave.isNull() || chave.toLongLong() <= 0)
                return recusa(QStringLiteral("Linha %1, campo ID_PEDIDO: o pedido não tem número.").arg(numero));
            if (campos->at(pData).isNull())
                return recusa(QStringLiteral("Linha %1, campo DATA_PEDIDO: o pedido não tem data.").arg(numero));
            const int k = int(chave.toLongLong());
            if (chavesPedidos.contains(k))
                return recusa(QStringLiteral("Linha %1, campo ID_PEDIDO: o pedido %2 aparece mais de uma vez no arquivo.")
                                  .arg(numero)
                                  .arg(k));
            chavesPedidos.insert(k);
            // The line number is kept with the fields, so later checks can name the line.
            c.pedidos.append(Pedido{numero, k, *campos});
            break;
        }
        case SecItens: {
            const QVariant p = campos->at(iPedido);
            // An item whose order is missing or not among the file's orders could not get a new
            // order number, so it is only counted.
            if (p.isNull() || !chavesPedidos.contains(int(p.toLongLong())))
                ++c.itensDeFora;
            else
                c.itens.append(Item{numero, *campos});
            break;
        }
        case SecReceber: {
            const QVariant p = campos->at(rPedido);
            // A receivable with no order or with order 0 is kept as it is. One whose order is not
            // in the file is only counted and left out.
            if (!p.isNull() && p.toLongLong() != 0 && !chavesPedidos.contains(int(p.toLongLong())))
                ++c.receberDeFora;
            else
                c.receber.append(Receber{numero, *campos});
            break;
        }
        }
    }
    // Whole: every marker, at least one customer (every database holds the final consumer),
    // and the last record ended by its line break as the export ends every line.
    if (secao + 1 < sec.size())
        return recusa(QStringLiteral("O arquivo termina antes do marcador %1 (linha %2); está incompleto.")
                          .arg(sec[secao + 1].marcador)
                          .arg(linhas->size() + 1));
    // The last marker is followed by no record, and the customers section must hold at least one.
    if (linhas->last() == sec.last().marcador)
        return recusa(QStringLiteral("O arquivo termina no marcador %1, sem nenhum cliente; está incompleto.")
                          .arg(sec.last().marcador));
    // lerLinhas may accept a last line without a break, so the raw bytes are checked for it here.
    if (!bytes.endsWith('\n'))
        return recusa(ArquivoFixo::naLinha(int(linhas->size()), QStringLiteral("o último registro não termina com a quebra de "
                                                                               "linha; o arquivo está incompleto.")));
    return c;
}

// Lists the references in the file that the target database lacks, one entry per missing value as
// "<label> <value>", in kind order and then in the order first met in the file. For example, items
// naming product 7 twice and a missing product 9 give a single "Produto 9". Items' order keys are
// not looked up, since gravar renumbers them.
QStringList faltantes(const Conteudo& c, Database& db)
{
    const QVector<Secao>& sec = secoes();
    const Layout& lp = sec[SecPedidos].layout;
    const Layout& li = sec[SecItens].layout;
    const Layout& lr = sec[SecReceber].layout;

    struct Busca {
        QString rotulo;
        QString sql;
    };
    // What each kind of reference is looked up by; its values, in file order, once each.
    const Busca buscas[] = {
        {QStringLiteral("Produto"), QStringLiteral("SELECT 1 FROM PRODUTO WHERE ID_PRODUTO = :K")},
        {QStringLiteral("Conjunto"), QStringLiteral("SELECT 1 FROM CONJUNTO WHERE ID_CONJUNTO = :K")},
        {QStringLiteral("Cor"), QStringLiteral("SELECT 1 FROM COR WHERE ID_COR = :K")},
        {QStringLiteral("Estofado"), QStringLiteral("SELECT 1 FROM ESTOFADO WHERE ID_ESTOFADO = :K")},
        {QStringLiteral("Cliente"), QStringLiteral("SELECT 1 FROM CLIENTE WHERE ID_CLIENTE = :K")},
        {QStringLiteral("Cliente de código"), QStringLiteral("SELECT 1 FROM CLIENTE WHERE COD_CLIENTE = :K")},
        {QStringLiteral("Funcionário"), QStringLiteral("SELECT 1 FROM FUNCIONARIO WHERE ID_FUNCIONARIO = :K")},
        {QStringLiteral("Fornecedor"), QStringLiteral("SELECT 1 FROM FORNECEDOR WHERE ID_FORNECEDOR = :K")},
    };
    // Indexed like buscas, so the numbers passed to anota below must follow the order of buscas.
    QVector<QVector<QVariant>> valores(std::size(buscas));
    QVector<QSet<QString>> vistos(std::size(buscas));
    // Skips null fields and keeps each value once, comparing the values by their text.
    auto anota = [&](int k, const QVariant& v) {
        if (v.isNull())
            return;
        const QString t = v.toString();
        if (!vistos[k].contains(t)) {
            vistos[k].insert(t);
            valores[k] << v;
        }
    };
    for (const Item& i : c.itens) {
        anota(0, i.campos[indice(li, "ID_PRODUTO")]);
        anota(1, i.campos[indice(li, "ID_CONJUNTO")]);
        anota(2, i.campos[indice(li, "ID_COR")]);
        anota(3, i.campos[indice(li, "ID_ESTOFADO")]);
    }
    for (const Receber& r : c.receber)
        anota(4, r.campos[indice(lr, "ID_CLIENTE")]);
    for (const Pedido& p : c.pedidos) {
        anota(5, p.campos[indice(lp, "COD_CLIENTE")]);
        anota(6, p.campos[indice(lp, "ID_FUNCIONARIO")]);
        anota(7, p.campos[indice(lp, "ID_FORNECEDOR")]);
    }
    QStringList falta;
    // One query per distinct value of each kind.
    for (int k = 0; k < int(std::size(buscas)); ++k)
        for (const QVariant& v : valores[k])
            if (!existe(buscas[k].sql, v, db))
                falta << buscas[k].rotulo + u' ' + v.toString();
    return falta;
}

QString textoLog(const ResultadoImportacao& r, const QByteArray& resumo)
{
    // importadoEm finds this row by the fixed opening words and by the digest at the end. Changing
    // either text stops a second import of the same file from being recognised.
    return QStringLiteral("Importou União de Bancos de Dados: %1 pedidos, %2 itens, %3 contas a receber (arquivo %4)")
        .arg(r.pedidos)
        .arg(r.itens)
        .arg(r.receber)
        .arg(QString::fromLatin1(resumo));
}

// The date of the most recent log row (highest ID_LOG) that recorded an import of the file with
// this digest, or nullopt when there is none.
std::optional<QDate> importadoEm(const QByteArray& resumo, Database& db)
{
    Sql q(QStringLiteral("SELECT FIRST 1 DATA FROM LOG WHERE OPERACAO STARTING WITH :P AND OPERACAO CONTAINING :R "
                         "ORDER BY ID_LOG DESC"),
          db);
    q.bind(QStringLiteral("P"), QStringLiteral("Importou União de Bancos de Dados"))
        .bind(QStringLiteral("R"), QString::fromLatin1(resumo))
        .exec();
    if (!q.next())
        return std::nullopt;
    return q.date(QStringLiteral("DATA"));
}

// Writes a checked file's orders, items and receivables, and the log row, inside one transaction
// that is committed only after the last insert. File keys are not reused. Orders and receivables
// get new keys from reserved blocks, and the items and receivables follow the new order numbers.
ResultadoImportacao gravar(const Conteudo& c, Database& db)
{
    const QVector<Secao>& sec = secoes();
    const Layout& lp = sec[SecPedidos].layout;
    const Layout& li = sec[SecItens].layout;
    const Layout& lr = sec[SecReceber].layout;

    ResultadoImportacao r;
    Transaction tx(db);
    // Both blocks are reserved before any insert, so each new key is known when its row is
    // written.
    const int primeiroPedido = reservarChaves(Chaves::Pedido, c.pedidos.size(), db);
    const int primeiroReceber = reservarChaves(Chaves::Receber, c.receber.size(), db);
    r.primeiroPedido = primeiroPedido;

    // Maps each order key in the file to its new number. Example: with primeiroPedido 121, the
    // third order of the file (n = 2) with file key 57 becomes order 123, and novoNumero[57] =
    // 123.
    QHash<int, int> novoNumero;
    Sql pedido(QStringLiteral("INSERT INTO PEDIDO (ID_PEDIDO, DATA_PEDIDO, DATA_ENTREGA, FORMA_PAG, ID_FUNCIONARIO, OBS, "
                              "ENTREGUE, ID_FORNECEDOR, COMISSAO, USUARIO, TALAO, CREDIARIO, COD_CLIENTE) VALUES (:K, :DP, "
                              ":DE, :FP, :FU, :OBS, :EN, :FO, :CO, :US, :TA, :CR, :CC)"),
               db);
    for (int n = 0; n < c.pedidos.size(); ++n) {
        const Pedido& p = c.pedidos[n];
        const int k = primeiroPedido + n;
        novoNumero.insert(p.chaveArquivo, k);
        pedido.bind(QStringLiteral("K"), k);
        ligarCampos(pedido, lp, p.campos,
                    {{"DP", "DATA_PEDIDO", ligarData},
                     {"DE", "DATA_ENTREGA", ligarData},
                     {"FP", "FORMA_PAG", ligarFlag},
                     {"FU", "ID_FUNCIONARIO", ligarTexto},
                     {"OBS", "OBS", ligarTexto},
                     {"EN", "ENTREGUE", ligarFlag},
                     {"FO", "ID_FORNECEDOR", ligarTexto},
                     {"CO", "COMISSAO", ligarDinheiro},
                     {"US", "USUARIO", ligarTexto},
                     {"TA", "TALAO", ligarInteiro},
                     {"CR", "CREDIARIO", ligarFlag},
                     {"CC", "COD_CLIENTE", ligarTexto}});
        pedido.exec();
        ++r.pedidos;
    }

    // The item's own key from the file is not among the inserted columns.
    Sql item(QStringLiteral("INSERT INTO PRODUTO_CONJUNTO_PEDIDO (ID_PEDIDO, ID_CONJUNTO, ID_PRODUTO, QTD, VALOR, ID_COR, "
                            "ID_ESTOFADO) VALUES (:P, :CJ, :PR, :Q, :V, :COR, :EST)"),
             db);
    for (const Item& i : c.itens) {
        // Every item lerArquivo kept has its order in the file, so the lookup finds that order's
        // new number.
        item.bind(QStringLiteral("P"), novoNumero.value(int(i.campos[indice(li, "ID_PEDIDO")].toLongLong())));
        ligarCampos(item, li, i.campos,
                    {{"CJ", "ID_CONJUNTO", ligarInteiro},
                     {"PR", "ID_PRODUTO", ligarInteiro},
                     {"Q", "QTD", ligarInteiro},
                     {"V", "VALOR", ligarDinheiro},
                     {"COR", "ID_COR", ligarInteiro},
                     {"EST", "ID_ESTOFADO", ligarInteiro}});
        item.exec();
        ++r.itens;
    }

    Sql receber(QStringLiteral("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO, VALOR, ID_CLIENTE, ID_PEDIDO, CONSUMIDOR, "
                               "CREDIARIO, EXCLUIDO, SITUACAO, DESCONTO) VALUES (:K, :D, :V, :C, :P, :CO, :CR, :EX, :SI, "
                               ":DS)"),
                db);
    for (int n = 0; n < c.receber.size(); ++n) {
        const Receber& rc = c.receber[n];
        // Receivables are numbered consecutively from the start of their block, in file order. The
        // detail section is not imported, so no detail rows refer to the file's receivable keys.
        receber.bind(QStringLiteral("K"), primeiroReceber + n);
        ligarCampos(receber, lr, rc.campos,
                    {{"D", "DESCRICAO", ligarTexto},
                     {"V", "VALOR", ligarDinheiro},
                     {"C", "ID_CLIENTE", ligarTexto},
                     {"CO", "CONSUMIDOR", ligarTexto},
                     {"CR", "CREDIARIO", ligarFlag},
                     {"EX", "EXCLUIDO", ligarFlag},
                     {"SI", "SITUACAO", ligarFlag},
                     {"DS", "DESCONTO", ligarDinheiro}});
        // No order stays NULL, order 0 (an account without a sale) stays 0, an order of the
        // file takes its new number.
        const QVariant p = rc.campos[indice(lr, "ID_PEDIDO")];
        if (p.isNull())
            receber.bindNull(QStringLiteral("P"), QMetaType::Int);
        else if (p.toLongLong() == 0)
            receber.bind(QStringLiteral("P"), 0);
        else
            receber.bind(QStringLiteral("P"), novoNumero.value(int(p.toLongLong())));
        receber.exec();
        ++r.receber;
    }
    // The log row is written inside the same transaction, before the commit. Its digest is
    // therefore recorded only together with the rows it describes.
    RegistrarLog(textoLog(r, c.resumo), db);
    tx.commit();
    // Returns the counts of each kind written and the first new order number, so the caller can
    // report where the merged orders start.
    return r;
}

} // namespace UniaoBD
