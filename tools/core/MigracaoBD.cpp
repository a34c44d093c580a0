/*
 * Reads customers, suppliers, products and receivables from an old Firebird database opened on its
 * own connection, or from two fixed-width DOS exports. Each reader turns every source row into a
 * Registro, a column list with matching values, and checks every field through Origem. Origem
 * throws Recusa naming the row and field, and the public readers catch it and return no Dados with
 * that text. gravar() then deletes the old rows except the kept defaults, inserts everything with
 * one statement per table, writes a log row and commits, all in one transaction.
 */
#include "MigracaoBD.h"

#include "ArquivoFixo.h"
#include "Helpers.h"
#include "Sessao.h"
#include "TextFile1252.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <iterator>

namespace MigracaoBD {

namespace {

// The kept final consumer's key: a source customer with this document is left out, and gravar's
// delete spares its CLIENTE row.
const QString ConsumidorFinal = QStringLiteral("000.000.000-00");
// The same text as ConsumidorFinal, but it marks the default supplier that FORNECEDOR keeps.
const QString FornecedorPadrao = QStringLiteral("000.000.000-00");
// Written for a blank birth or inclusion date of a Net customer, and for every DOS birth date,
// instead of NULL.
const QDate DataVazia(1900, 1, 1);
// Registration date given to every DOS customer and to every product from either source, whose
// sources carry none.
const QDate DataCadastroDos(2010, 1, 1);

// Texts of the source are read up to one character past this, wider than any target column.
constexpr int MaiorTexto = 400;

// A refusal of the source, thrown while it is read and caught where the reading began.
struct Recusa {
    // Already the whole message for the user; the catch copies it into *erro unchanged.
    QString texto;
};

// The largest amount a NUMERIC(p,2) column holds, plus one cent, in Money units.
qint64 limite(int precisao)
{
    // Starts at one whole unit and multiplies by ten once per integer digit (the precision minus
    // two decimals). For precisao 9 the loop runs 7 times, giving 10 000 000,00, one cent above 9
    // 999 999,99.
    qint64 l = Money::Scale;
    for (int i = 0; i < precisao - 2; ++i)
        l *= 10;
    return l;
}

// Where a value comes from, for a refusal: "CLIENTE do banco antigo, registro 12 (MARIA)".
struct Origem {
    QString onde;

    [[noreturn]] void recusar(const QString& campo, const QString& motivo) const
    {
        // Throws rather than returns, so the first bad field of any row stops the whole read.
        throw Recusa{QStringLiteral("%1, campo %2: %3").arg(onde, campo, motivo)};
    }

    QString texto(const QString& campo, const QString& valor, int largura) const
    {
        // Trimmed before counting and returned trimmed, so blanks at either end never count
        // against the width.
        const QString t = qev::AllTrim(valor);
        // Counted as the database counts them: an emoji is one character, not two.
        const qsizetype n = t.toUcs4().size();
        // The source was read only up to 401 characters, so past 400 the true length is unknown
        // and the message says "more than" instead of giving the count.
        if (n > MaiorTexto)
            recusar(campo, QStringLiteral("\"%1\" tem mais de %2 caracteres; cabem %3.").arg(t.left(60)).arg(MaiorTexto).arg(largura));
        if (n > largura)
            recusar(campo, QStringLiteral("\"%1\" tem %2 caracteres; cabem %3.").arg(t.left(60)).arg(n).arg(largura));
        return t;
    }

    // Blank: the default given (or none).
    std::optional<QDate> data(const QString& campo, const QString& valor, std::optional<QDate> vazia) const
    {
        const QString t = qev::AllTrim(valor);
        if (t.isEmpty())
            return vazia;
        // Text that lerData can't read as a date is refused, not defaulted, so only a truly blank
        // field gets the default.
        const auto d = ArquivoFixo::lerData(t);
        if (!d)
            recusar(campo, QStringLiteral("\"%1\" não é uma data (dd/mm/aaaa).").arg(t));
        return d;
    }

    // Blank: zero.
    Money dinheiro(const QString& campo, const QString& valor, int precisao) const
    {
        const QString t = qev::AllTrim(valor);
        if (t.isEmpty())
            return Money();
        const auto m = ArquivoFixo::lerDinheiro(t);
        if (!m)
            recusar(campo, QStringLiteral("\"%1\" não é um valor.").arg(t));
        // Both directions are checked against the same bound. With precisao 15, a value of ±10 000
        // 000 000 000,00 or beyond is refused.
        if (m->units() >= limite(precisao) || m->units() <= -limite(precisao))
            recusar(campo, QStringLiteral("o valor %1 é grande demais.").arg(t));
        return *m;
    }

    Documento documento(const QString& campo, const QString& valor) const
    {
        // Gives the masked key and the kind of person. A character other than a digit or . - /
        // blank, or a digit count other than 11 or 14, refuses the row.
        const auto d = mascararDocumento(valor);
        if (!d)
            recusar(campo, QStringLiteral("o documento \"%1\" não tem 11 (CPF) nem 14 (CNPJ) dígitos.").arg(qev::AllTrim(valor)));
        return *d;
    }
};

// An empty text becomes a null variant, which ligar binds as SQL NULL.
QVariant nuloSeVazio(const QString& s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// A missing date likewise becomes a null variant, and so NULL in the statement.
QVariant dataOuNulo(const std::optional<QDate>& d)
{
    return d ? QVariant(*d) : QVariant();
}

void ligar(Sql& q, const QString& nome, const QVariant& v)
{
    // Picks the bind overload from the variant's type. Money is tested by metatype before the
    // built-in ids; Int and LongLong both go in as qint64; anything else, QString included, goes
    // in as text.
    if (!v.isValid() || v.isNull())
        q.bindNull(nome);
    else if (v.metaType() == QMetaType::fromType<Money>())
        q.bind(nome, v.value<Money>());
    else if (v.typeId() == QMetaType::QDate)
        q.bind(nome, v.toDate());
    else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        q.bind(nome, qint64(v.toLongLong()));
    else
        q.bind(nome, v.toString());
}

// The complete INSERT of each record the migration writes, found by its table and column
// list; the records' column lists are this file's own.
QString textoInsert(const QString& tabela, const QStringList& colunas)
{
    // An entry matches only on the exact comma-joined column list, order included. There are two
    // CLIENTE entries because the Net and DOS readers build different lists.
    static const struct {
        const char* tabela;
        const char* colunas;
        const char* texto;
    } insercoes[] = {
        {"CLIENTE", "NOME,NOME_FANTASIA,TIPO_PESSOA,RG_INSC_EST,CEP,COMPLEMENTO,CIDADE,CONTATO,OBSERVACAO,ESTADO,FONE_1,FAX,ENDERECO,SPC,ID_CLIENTE,DATA_NASCIMENTO,NACIONALIDADE,NATURALIDADE,EST_CIVIL,EMPRESA,CARGO,RENDA,LIMITE,PAI,MAE,DATA_CADASTRO,ORG_EXP",
         "INSERT INTO CLIENTE (NOME,NOME_FANTASIA,TIPO_PESSOA,RG_INSC_EST,CEP,COMPLEMENTO,CIDADE"
         ",CONTATO,OBSERVACAO,ESTADO,FONE_1,FAX,ENDERECO,SPC,ID_CLIENTE,DATA_NASCIMENTO,NACIONALIDADE"
         ",NATURALIDADE,EST_CIVIL,EMPRESA,CARGO,RENDA,LIMITE,PAI,MAE,DATA_CADASTRO"
         ",ORG_EXP) VALUES (:P0,:P1,:P2,:P3,:P4,:P5,:P6,:P7,:P8,:P9,:P10,:P11,:P12,:P13,:P14,:P15,:P16"
         ",:P17,:P18,:P19,:P20,:P21,:P22,:P23,:P24,:P25,:P26)"},
        {"CLIENTE", "COD_CLIENTE,NOME,NOME_FANTASIA,SPC,TIPO_PESSOA,ID_CLIENTE,DATA_NASCIMENTO,RG_INSC_EST,PAI,CEP,COMPLEMENTO,CIDADE,CONTATO,DATA_CADASTRO,OBSERVACAO,ESTADO,FONE_1,FAX,ENDERECO",
         "INSERT INTO CLIENTE (COD_CLIENTE,NOME,NOME_FANTASIA,SPC,TIPO_PESSOA,ID_CLIENTE,DATA_NASCIM"
         "ENTO,RG_INSC_EST,PAI,CEP,COMPLEMENTO,CIDADE,CONTATO,DATA_CADASTRO,OBSERVACAO,ESTADO,FONE_1"
         ",FAX,ENDERECO) VALUES (:P0,:P1,:P2,:P3,:P4,:P5,:P6,:P7,:P8,:P9,:P10,:P11,:P12,:P13,:P14,:P"
         "15,:P16,:P17,:P18)"},
        {"FORNECEDOR", "NOME,NOME_FANTASIA,TIPO_PESSOA,RG_INSC_EST,CEP,COMPLEMENTO,CIDADE,CONTATO,OBSERVACAO,ESTADO,FONE_1,FAX,ENDERECO,ID_FORNECEDOR",
         "INSERT INTO FORNECEDOR (NOME,NOME_FANTASIA,TIPO_PESSOA,RG_INSC_EST,CEP,COMPLEMENTO,CIDADE"
         ",CONTATO,OBSERVACAO,ESTADO,FONE_1,FAX,ENDERECO,ID_FORNECEDOR) VALUES (:P0,:P1,:P2,:P3,:P4"
         ",:P5,:P6,:P7,:P8,:P9,:P10,:P11,:P12,:P13)"},
        {"PRODUTO", "DESCRICAO,CUSTO,VALOR_VENDA,VALOR_VAREJO,CARREGO,AVISAR,REFERENCIA,SIT_TRIBUT,DATA_CADASTRO,UN_MEDIDA,UNIDADES_CAIXA,MACARRAO",
         "INSERT INTO PRODUTO (DESCRICAO,CUSTO,VALOR_VENDA,VALOR_VAREJO,CARREGO,AVISAR,REFERENCIA,SI"
         "T_TRIBUT,DATA_CADASTRO,UN_MEDIDA,UNIDADES_CAIXA,MACARRAO) VALUES (:P0,:P1,:P2,:P3,:P4,:P5,"
         ":P6,:P7,:P8,:P9,:P10,:P11) RETURNING ID_PRODUTO"},
    };
    // Joined with commas and no blanks, the same form the entries above use.
    const QString lista = colunas.join(u',');
    for (const auto& i : insercoes)
        if (tabela == QLatin1String(i.tabela) && lista == QLatin1String(i.colunas))
            return QString::fromLatin1(i.texto);
    // A record whose list matches no entry stops the program here, so a reader that gains a column
    // needs its statement added above.
    qFatal("no insert for %s (%s)", qPrintable(tabela), qPrintable(lista));
}

void inserir(Sql& q, const Registro& r)
{
    // Binds values by position as :P0, :P1 and so on, the placeholders of the texts above. If
    // valores is shorter than colunas, value() gives an invalid variant, which binds as NULL.
    for (int i = 0; i < r.colunas.size(); ++i)
        ligar(q, QStringLiteral("P%1").arg(i), r.valores.value(i));
    q.exec();
}

// Keys and codes are each taken once: the source's second use of one is refused. The kept
// final consumer (and default supplier) stand for a source row with their key, which is left out.
struct Unicos {
    // Both sets live for one reader's run. Customers share one instance across their read;
    // suppliers get their own.
    QSet<QString> chaves, codigos;
};

// Adds a customer or supplier row unless it is the kept default; refuses a repeated key or code.
void acrescentar(QVector<Registro>& destino, Registro r, const QString& chave, const QString& codigo, Unicos& u,
                 const Origem& o, const QString& campoChave, const QString& padrao)
{
    // The default is skipped before its key is recorded, so a source holding it more than once is
    // not refused.
    if (chave == padrao)
        return;
    if (u.chaves.contains(chave))
        o.recusar(campoChave, QStringLiteral("o documento %1 aparece mais de uma vez.").arg(chave));
    u.chaves.insert(chave);
    // An empty code, as every Net customer has, skips the code checks altogether.
    if (!codigo.isEmpty()) {
        // The final consumer, kept in the new database, already holds code 0000.
        if (codigo == QLatin1String("0000"))
            o.recusar(QStringLiteral("código"), QStringLiteral("o código 0000 é o do Consumidor Final, que já está no banco "
                                                              "de dados; dê outro código a este cliente."));
        if (u.codigos.contains(codigo))
            o.recusar(QStringLiteral("código"), QStringLiteral("o código %1 aparece mais de uma vez.").arg(codigo));
        u.codigos.insert(codigo);
    }
    destino.append(std::move(r));
}

Registro produtoPadrao(const QString& descricao, const Money& custo, const Money& venda, const Money& varejo,
                       const QString& unidade)
{
    Registro r;
    // This list must equal the PRODUTO entry of textoInsert, and the values below follow it one
    // for one.
    r.colunas = QStringList{QStringLiteral("DESCRICAO"), QStringLiteral("CUSTO"), QStringLiteral("VALOR_VENDA"),
                            QStringLiteral("VALOR_VAREJO"), QStringLiteral("CARREGO"), QStringLiteral("AVISAR"),
                            QStringLiteral("REFERENCIA"), QStringLiteral("SIT_TRIBUT"), QStringLiteral("DATA_CADASTRO"),
                            QStringLiteral("UN_MEDIDA"), QStringLiteral("UNIDADES_CAIXA"), QStringLiteral("MACARRAO")};
    // Every migrated product gets the same CARREGO, AVISAR, REFERENCIA, SIT_TRIBUT, UNIDADES_CAIXA
    // and MACARRAO. Only the description, prices and unit vary.
    r.valores = {descricao,
                 QVariant::fromValue(custo),
                 QVariant::fromValue(venda),
                 QVariant::fromValue(varejo),
                 qint64(0),
                 qint64(0),
                 QStringLiteral("0000"),
                 QStringLiteral("01"),
                 DataCadastroDos,
                 unidade,
                 qint64(1),
                 QStringLiteral("N")};
    return r;
}

// The whole part of a stock figure ("12,75" is 12).
qint64 parteInteira(const Money& m)
{
    // Integer division truncates toward zero, so -3,5 gives -3, not -4.
    return m.units() / Money::Scale;
}

// ---- the Net Informática database

// How the bytes of a source column are decoded, from the character set the column names.
enum class Codificacao { Win1252, Utf8, Latin1 };

// The columns a statement reads, in its select list's order, each with its decoding.
using Colunas = QVector<Codificacao>;

// A source text as the source program showed it; a date as dd/mm/yyyy.
QString textoOrigem(const QVariant& v, Codificacao c)
{
    // A null column reads as an empty text, which the Origem checks then treat as blank.
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    // The statements cast text columns to binary blobs, so they arrive as raw bytes and are
    // decoded here with the set verificar chose.
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        switch (c) {
        case Codificacao::Utf8: return QString::fromUtf8(b);
        case Codificacao::Latin1: return QString::fromLatin1(b);
        case Codificacao::Win1252: return TextFile1252::decode(b);
        }
        return QString();
    }
    // Dates are rendered dd/MM/yyyy, the form Origem::data reads back; a timestamp keeps only its
    // date.
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    default: break;
    }
    // Everything else, including the numbers sent as VARCHAR, is taken as the driver's text.
    return v.toString();
}

// A source number, read with four decimals ("12,0000", "150,5000"), as the source program
// showed it: "12", "150,5".
QString numeroOrigem(const QVariant& v)
{
    // Trailing zeros are dropped only after a comma. "100" stays 100, while "0,0000" loses its
    // zeros and then its comma and becomes "0".
    QString t = qev::AllTrim(v.toString());
    if (t.contains(u',')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u','))
            t.chop(1);
    }
    return t;
}

// Refuses a source that lacks the table or the column, or whose column's characters this
// program can't read. Gives the column's decoding (a column that is not a text reads as digits).
Codificacao verificar(Database& origem, const QString& tabela, const QString& coluna)
{
    // Looks the column up in the system tables to learn its field type and character set name in
    // one row.
    Sql q(QStringLiteral("SELECT F.RDB$FIELD_TYPE, TRIM(CS.RDB$CHARACTER_SET_NAME) FROM RDB$RELATION_FIELDS RF "
                         "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                         "LEFT JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
                         "WHERE RF.RDB$RELATION_NAME = :T AND RF.RDB$FIELD_NAME = :C"),
          origem);
    q.bind(QStringLiteral("T"), tabela).bind(QStringLiteral("C"), coluna).exec();
    if (q.next()) {
        // CHAR, VARCHAR and text blobs name a set; NONE holds the Windows code page's bytes.
        static const int Textos[] = {14, 37, 261};
        // Only byte values are ever decoded, so for non-text columns, and for texts without a set,
        // the choice has no effect.
        if (std::find(std::begin(Textos), std::end(Textos), q.integer(0)) == std::end(Textos) || q.isNull(1))
            return Codificacao::Latin1;
        const QString conjunto = q.text(1).toUpper();
        if (conjunto == QLatin1String("UTF8") || conjunto == QLatin1String("UNICODE_FSS"))
            return Codificacao::Utf8;
        if (conjunto == QLatin1String("ISO8859_1") || conjunto == QLatin1String("ASCII"))
            return Codificacao::Latin1;
        // NONE and OCTETS carry no encoding of their own and are read as Windows-1252 bytes.
        if (conjunto == QLatin1String("NONE") || conjunto == QLatin1String("OCTETS") || conjunto == QLatin1String("WIN1252"))
            return Codificacao::Win1252;
        // Any other set refuses the source before any of its rows are read.
        throw Recusa{QStringLiteral("A coluna %1 da tabela %2 do banco de dados antigo usa o conjunto de caracteres %3, "
                                    "que a migração não lê.")
                         .arg(coluna, tabela, conjunto)};
    }
    // No such column: whether the table exists decides which of the two messages is thrown.
    Sql t(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :T"), origem);
    t.bind(QStringLiteral("T"), tabela).exec();
    if (!t.next())
        throw Recusa{QStringLiteral("O banco de dados antigo não tem a tabela %1; não é um banco da Net Informática.")
                         .arg(tabela)};
    throw Recusa{QStringLiteral("A tabela %1 do banco de dados antigo não tem a coluna %2.").arg(tabela, coluna)};
}

// One decoding per name, in the order given. Callers append check-only columns (CLIFOR, TIPO,
// PRODUTO, DPRSTATUS) after the selected ones, so cod[i] still matches column i of the select
// list.
Colunas verificar(Database& origem, const char* tabela, const QStringList& colunas)
{
    Colunas c;
    for (const QString& coluna : colunas)
        c.append(verificar(origem, QString::fromLatin1(tabela), coluna));
    return c;
}

// The source's statements read every column as the source program showed it: a text as its
// bytes, decoded here by the character set its column names (see Colunas), a number with a
// decimal comma, a date as it stands. Texts are read up to one character longer than the
// widest column they are written to (400), so one too long still reaches the refusal that
// names its field, and no character is lost or refused on the way.
const QString SqlClientes = QStringLiteral(
    "SELECT CAST(SUBSTRING(NOME FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(CPFCGC FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(NOMEFANT FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(INSCEST FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(ENDERECO FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(BAIRRO FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(CIDADE FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(ESTADO FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(CEP FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(FONE FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(FAX FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(CONTATO FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "REPLACE(CAST(CAST(LIMCRE AS NUMERIC(18,4)) AS VARCHAR(40)), '.', ','), "
    "CAST(SUBSTRING(EMPRESADP FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "REPLACE(CAST(CAST(SALARIO AS NUMERIC(18,4)) AS VARCHAR(40)), '.', ','), "
    "CAST(SUBSTRING(IDENTIDADE FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(ORGAO FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "DTNASC, "
    "CAST(SUBSTRING(CIVIL FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(PAI FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(MAE FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(NACIONALID FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(NATURALID FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(CARGO FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "INCLUSAO, "
    "CAST(SUBSTRING(OBSERV1 FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY) "
    "FROM CLIENTE WHERE CLIFOR <> 'F' ORDER BY NOME");
// The supplier rows of CLIENTE: only CLIFOR 'F'. SqlClientes takes the rows where CLIFOR differs
// from 'F'.
const QString SqlFornecedores = QStringLiteral(
    "SELECT CAST(SUBSTRING(NOME FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(CPFCGC FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(NOMEFANT FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(INSCEST FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(ENDERECO FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(BAIRRO FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(CIDADE FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(ESTADO FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(CEP FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(FONE FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(FAX FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(CONTATO FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(IDENTIDADE FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(OBSERV1 FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY) "
    "FROM CLIENTE WHERE CLIFOR = 'F' ORDER BY NOME");
// The inner join with SALDO means a product of TIPO 'A' without a SALDO row is not read. Rows come
// in code order, which the refusal numbers follow.
const QString SqlProdutos = QStringLiteral(
    "SELECT CAST(SUBSTRING(P.COD_COMPL FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "CAST(SUBSTRING(P.DESCRICAO FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "REPLACE(CAST(CAST(P.PRCOMPRA AS NUMERIC(18,4)) AS VARCHAR(40)), '.', ','), "
    "REPLACE(CAST(CAST(P.PRECO AS NUMERIC(18,4)) AS VARCHAR(40)), '.', ','), "
    "REPLACE(CAST(CAST(P.PRECO2 AS NUMERIC(18,4)) AS VARCHAR(40)), '.', ','), "
    "CAST(SUBSTRING(P.COMPLEM1 FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "REPLACE(CAST(CAST(S.FISICOOF AS NUMERIC(18,4)) AS VARCHAR(40)), '.', ','), "
    "REPLACE(CAST(CAST(S.FISICOGR AS NUMERIC(18,4)) AS VARCHAR(40)), '.', ',') "
    "FROM PRODUTOS P, SALDO S WHERE P.COD_COMPL = S.PRODUTO AND P.TIPO = 'A' ORDER BY P.COD_COMPL");
// Titles with DPRSTATUS 'C' are skipped. The customer is identified by its document text, matched
// later against the read customers.
const QString SqlContas = QStringLiteral(
    "SELECT CAST(SUBSTRING(DPRCLIENTE FROM 1 FOR 401) AS BLOB SUB_TYPE BINARY), "
    "DTVENCIMEN, "
    "DTQUITACAO, "
    "REPLACE(CAST(CAST(VALORPAGAR AS NUMERIC(18,4)) AS VARCHAR(40)), '.', ',') "
    "FROM TITREC WHERE DPRSTATUS <> 'C'");

// Runs on the source connection passed in, not on the session's.
Sql consultar(Database& origem, const QString& texto)
{
    Sql q(texto, origem);
    q.exec();
    return q;
}

QString falhaAbertura(const QString& arquivo, const QString& motivo)
{
    // The engine's text is searched for its on-disk structure wording to tell an old file format
    // from any other failure. Both messages keep the engine's text on a second line.
    if (motivo.contains(QLatin1String("on-disk structure"), Qt::CaseInsensitive))
        return QStringLiteral("O arquivo \"%1\" é de uma versão antiga do banco de dados, que este programa não abre. "
                              "Converta-o (backup e restauração) com a versão do Firebird em que foi criado e tente de novo.\n%2")
            .arg(arquivo, motivo);
    return QStringLiteral("Não foi possível abrir \"%1\" como banco de dados.\n%2").arg(arquivo, motivo);
}

// What the customers and suppliers of the source's CLIENTE share, read alike into the same
// columns of both registers: names, kind of person, identity (RG for a person, the state
// registration for a company), address, phones, contact and notes. `v` reads a source column.
Registro pessoaNet(const Origem& org, const std::function<QString(const char*)>& v, const Documento& doc)
{
    // A person (11-digit document, F) takes the RG from IDENTIDADE; a company takes INSCEST. The
    // readers append their own columns after these 13.
    const bool pessoa = doc.tipoPessoa == QLatin1String("F");
    Registro r;
    r.colunas = QStringList{"NOME", "NOME_FANTASIA", "TIPO_PESSOA", "RG_INSC_EST", "CEP", "COMPLEMENTO", "CIDADE",
                            "CONTATO", "OBSERVACAO", "ESTADO", "FONE_1", "FAX", "ENDERECO"};
    // Each width is the target column's, and a refusal names the source column: BAIRRO fills
    // COMPLEMENTO, FONE fills FONE_1, OBSERV1 fills OBSERVACAO.
    r.valores = {org.texto("NOME", v("NOME"), 90),
                 org.texto("NOMEFANT", v("NOMEFANT"), 50),
                 doc.tipoPessoa,
                 pessoa ? org.texto("IDENTIDADE", v("IDENTIDADE"), 20) : org.texto("INSCEST", v("INSCEST"), 20),
                 org.texto("CEP", v("CEP"), 9),
                 org.texto("BAIRRO", v("BAIRRO"), 20),
                 org.texto("CIDADE", v("CIDADE"), 30),
                 org.texto("CONTATO", v("CONTATO"), 20),
                 org.texto("OBSERV1", v("OBSERV1"), 250),
                 org.texto("ESTADO", v("ESTADO"), 2),
                 org.texto("FONE", v("FONE"), 14),
                 org.texto("FAX", v("FAX"), 14),
                 org.texto("ENDERECO", v("ENDERECO"), 100)};
    return r;
}

void lerClientesNet(Database& o, Dados& d, Unicos& u)
{
    const QStringList cols{"NOME", "CPFCGC", "NOMEFANT", "INSCEST", "ENDERECO", "BAIRRO", "CIDADE", "ESTADO", "CEP",
                           "FONE", "FAX", "CONTATO", "LIMCRE", "EMPRESADP", "SALARIO", "IDENTIDADE", "ORGAO", "DTNASC",
                           "CIVIL", "PAI", "MAE", "NACIONALID", "NATURALID", "CARGO", "INCLUSAO", "OBSERV1"};
    // CLIFOR is only checked for existence. Its decoding lands past the selected columns and is
    // never indexed.
    const Colunas cod = verificar(o, "CLIENTE", cols + QStringList{"CLIFOR"});
    Sql q = consultar(o, SqlClientes);
    int n = 0;
    while (q.next()) {
        ++n;
        // Finds a column by name in cols, whose order is the select list's, and decodes it with
        // that column's set.
        auto v = [&](const char* c) {
            const int i = cols.indexOf(QLatin1String(c));
            return textoOrigem(q.value(i), cod[i]);
        };
        // n counts rows as read, so the number in a refusal is the row's place in name order, not
        // a source key.
        const Origem org{QStringLiteral("Cliente %1 do banco antigo (%2)").arg(n).arg(qev::AllTrim(v("NOME")).left(40))};
        // The document is read first: it decides the kind of person and becomes ID_CLIENTE, the
        // key checked for repeats.
        const Documento doc = org.documento(QStringLiteral("CPFCGC"), v("CPFCGC"));
        Registro r = pessoaNet(org, v, doc);
        r.colunas << QStringList{"SPC", "ID_CLIENTE", "DATA_NASCIMENTO", "NACIONALIDADE", "NATURALIDADE", "EST_CIVIL",
                                 "EMPRESA", "CARGO", "RENDA", "LIMITE", "PAI", "MAE", "DATA_CADASTRO", "ORG_EXP"};
        // Blank dates become DataVazia, never NULL. SALARIO fills RENDA and LIMCRE fills LIMITE,
        // both read straight from the number text with numeroOrigem and refused from 10 000 000,00
        // upward.
        r.valores << QVector<QVariant>{QStringLiteral("N"),
                                       doc.chave,
                                       dataOuNulo(org.data("DTNASC", v("DTNASC"), DataVazia)),
                                       org.texto("NACIONALID", v("NACIONALID"), 30),
                                       org.texto("NATURALID", v("NATURALID"), 30),
                                       org.texto("CIVIL", v("CIVIL"), 20),
                                       org.texto("EMPRESADP", v("EMPRESADP"), 50),
                                       org.texto("CARGO", v("CARGO"), 30),
                                       QVariant::fromValue(org.dinheiro("SALARIO", numeroOrigem(q.value(cols.indexOf("SALARIO"))), 9)),
                                       QVariant::fromValue(org.dinheiro("LIMCRE", numeroOrigem(q.value(cols.indexOf("LIMCRE"))), 9)),
                                       org.texto("PAI", v("PAI"), 90),
                                       org.texto("MAE", v("MAE"), 90),
                                       dataOuNulo(org.data("INCLUSAO", v("INCLUSAO"), DataVazia)),
                                       org.texto("ORGAO", v("ORGAO"), 6)};
        // A customer carrying the final consumer's document is dropped here. Its titles still pass
        // lerContasNet, because chavesDe adds that key.
        acrescentar(d.clientes, std::move(r), doc.chave, QString(), u, org, QStringLiteral("CPFCGC"), ConsumidorFinal);
    }
}

void lerFornecedoresNet(Database& o, Dados& d)
{
    const QStringList cols{"NOME", "CPFCGC", "NOMEFANT", "INSCEST", "ENDERECO", "BAIRRO", "CIDADE", "ESTADO", "CEP",
                           "FONE", "FAX", "CONTATO", "IDENTIDADE", "OBSERV1"};
    const Colunas cod = verificar(o, "CLIENTE", cols + QStringList{"CLIFOR"});
    Sql q = consultar(o, SqlFornecedores);
    // A fresh Unicos, so a document may belong to both a customer and a supplier; only repeats
    // among suppliers are refused.
    Unicos u;
    int n = 0;
    while (q.next()) {
        ++n;
        auto v = [&](const char* c) {
            const int i = cols.indexOf(QLatin1String(c));
            return textoOrigem(q.value(i), cod[i]);
        };
        const Origem org{QStringLiteral("Fornecedor %1 do banco antigo (%2)").arg(n).arg(qev::AllTrim(v("NOME")).left(40))};
        const Documento doc = org.documento(QStringLiteral("CPFCGC"), v("CPFCGC"));
        Registro r = pessoaNet(org, v, doc);
        r.colunas << QStringLiteral("ID_FORNECEDOR");
        r.valores << doc.chave;
        acrescentar(d.fornecedores, std::move(r), doc.chave, QString(), u, org, QStringLiteral("CPFCGC"), FornecedorPadrao);
    }
}

void lerProdutosNet(Database& o, Dados& d)
{
    // In the select list's order: COD_COMPL, DESCRICAO, the three prices, COMPLEM1, the two stocks.
    const Colunas cod = verificar(o, "PRODUTOS", {"COD_COMPL", "DESCRICAO", "PRCOMPRA", "PRECO", "PRECO2", "COMPLEM1", "TIPO"})
                            .mid(0, 6)
        + verificar(o, "SALDO", {"FISICOOF", "FISICOGR", "PRODUTO"}).mid(0, 2);
    Sql q = consultar(o, SqlProdutos);
    int n = 0;
    while (q.next()) {
        ++n;
        // Columns are taken by position here, in SqlProdutos' order.
        auto v = [&](int i) { return textoOrigem(q.value(i), cod[i]); };
        auto numero = [&](int i) { return numeroOrigem(q.value(i)); };
        const Origem org{QStringLiteral("Produto %1 do banco antigo (código %2)").arg(n).arg(qev::AllTrim(v(0)))};
        // Description and complement are joined as "DESC (COMP)" and checked together against 90
        // characters. With a blank complement the result ends in " ()".
        const QString descricao = qev::AllTrim(v(1)) + QStringLiteral(" (") + qev::AllTrim(v(5)) + u')';
        Produto p;
        p.produto = produtoPadrao(org.texto(QStringLiteral("DESCRICAO e COMPLEM1"), descricao, 90),
                                  org.dinheiro(QStringLiteral("PRCOMPRA"), numero(2), 15),
                                  org.dinheiro(QStringLiteral("PRECO"), numero(3), 15),
                                  org.dinheiro(QStringLiteral("PRECO2"), numero(4), 15), QStringLiteral("UN"));
        // Stocks are checked with 12 digits, then truncated to whole units: FISICOOF "12,75"
        // becomes estoque 12, and FISICOGR fills saldo the same way.
        p.estoque = parteInteira(org.dinheiro(QStringLiteral("FISICOOF"), numero(6), 12));
        p.saldo = parteInteira(org.dinheiro(QStringLiteral("FISICOGR"), numero(7), 12));
        d.produtos.append(p);
    }
}

void lerContasNet(Database& o, Dados& d, const QSet<QString>& clientes)
{
    const QStringList cols{"DPRCLIENTE", "DTVENCIMEN", "DTQUITACAO", "VALORPAGAR"};
    const Colunas cod = verificar(o, "TITREC", cols + QStringList{"DPRSTATUS"});
    Sql q = consultar(o, SqlContas);
    int n = 0;
    while (q.next()) {
        ++n;
        auto v = [&](int i) { return textoOrigem(q.value(i), cod[i]); };
        const Origem org{QStringLiteral("Título %1 do banco antigo (cliente %2)").arg(n).arg(qev::AllTrim(v(0)))};
        Conta c;
        // Masked the same way as the customers' documents, so "12345678909" matches a customer
        // read as "123.456.789-09".
        c.cliente = org.documento(QStringLiteral("DPRCLIENTE"), v(0)).chave;
        if (!clientes.contains(c.cliente))
            org.recusar(QStringLiteral("DPRCLIENTE"), QStringLiteral("nenhum cliente tem o documento %1.").arg(c.cliente));
        // Blank dates stay absent here, with no DataVazia default, and are written as NULL.
        c.vencimento = org.data(QStringLiteral("DTVENCIMEN"), v(1), std::nullopt);
        c.quitacao = org.data(QStringLiteral("DTQUITACAO"), v(2), std::nullopt);
        // VALORPAGAR is read as number text directly; its decoding in cod is not used.
        c.valor = org.dinheiro(QStringLiteral("VALORPAGAR"), numeroOrigem(q.value(3)), 15);
        d.contas.append(c);
    }
}

QSet<QString> chavesDe(const QVector<Registro>& clientes, const QString& coluna)
{
    // Seeded with the final consumer, whose row is not among the read customers but stays in the
    // database.
    QSet<QString> s{ConsumidorFinal};
    for (const Registro& r : clientes)
        s.insert(r.valores.value(r.colunas.indexOf(coluna)).toString());
    return s;
}

// ---- the DOS exports

// Positions of CLIENTE.txt (1-based) and of PRODUTO.txt.
const ArquivoFixo::Layout& layoutClienteDos()
{
    using ArquivoFixo::Campo;
    // Each field gives its name, width, type and 1-based start. lerTextosDos reads them by index
    // in this order: 0 is COD_CLIENTE, 8 is the document, 14 is OBSERVACAO.
    static const ArquivoFixo::Layout l{
        Campo{"COD_CLIENTE", 4, ArquivoFixo::Tipo::Texto, 2},     Campo{"NOME", 50, ArquivoFixo::Tipo::Texto, 6},
        Campo{"NOME_FANTASIA", 50, ArquivoFixo::Tipo::Texto, 56}, Campo{"ENDERECO", 50, ArquivoFixo::Tipo::Texto, 106},
        Campo{"COMPLEMENTO", 20, ArquivoFixo::Tipo::Texto, 156},  Campo{"CIDADE", 20, ArquivoFixo::Tipo::Texto, 180},
        Campo{"ESTADO", 2, ArquivoFixo::Tipo::Texto, 200},        Campo{"CEP", 8, ArquivoFixo::Tipo::Texto, 202},
        Campo{"documento", 18, ArquivoFixo::Tipo::Texto, 210},    Campo{"RG_INSC_EST", 15, ArquivoFixo::Tipo::Texto, 228},
        Campo{"FONE_1", 12, ArquivoFixo::Tipo::Texto, 243},       Campo{"FAX", 12, ArquivoFixo::Tipo::Texto, 255},
        Campo{"CONTATO", 20, ArquivoFixo::Tipo::Texto, 270},      Campo{"PAI", 60, ArquivoFixo::Tipo::Texto, 536},
        Campo{"OBSERVACAO", 250, ArquivoFixo::Tipo::Texto, 656},
    };
    return l;
}

const ArquivoFixo::Layout& layoutProdutoDos()
{
    using ArquivoFixo::Campo;
    // lerTextosDos reads these by index 0 to 6 in this order. Positions between the fields are not
    // read.
    static const ArquivoFixo::Layout l{
        Campo{"descrição", 35, ArquivoFixo::Tipo::Texto, 6},   Campo{"unidade", 4, ArquivoFixo::Tipo::Texto, 41},
        Campo{"valor de venda", 22, ArquivoFixo::Tipo::Texto, 69}, Campo{"valor de varejo", 22, ArquivoFixo::Tipo::Texto, 91},
        Campo{"estoque", 22, ArquivoFixo::Tipo::Texto, 165},   Campo{"custo", 22, ArquivoFixo::Tipo::Texto, 307},
        Campo{"saldo", 22, ArquivoFixo::Tipo::Texto, 632},
    };
    return l;
}

// Longest line a DOS export may hold: its records carry fields beyond those read.
constexpr int MaiorLinhaDos = 4096;

// The record lines (1, 3, 5 …) of an export with their numbers; blank record lines (a file's
// end) are left out.
QVector<QPair<int, QString>> registrosDos(const QByteArray& bytes, const QString& arquivo)
{
    QString erro;
    // When lerLinhas refuses the bytes, its message follows the file name with its first letter
    // lowered, so the two read as one sentence.
    const auto linhas = ArquivoFixo::lerLinhas(bytes, MaiorLinhaDos, &erro);
    if (!linhas)
        throw Recusa{arquivo + QStringLiteral(", ") + erro.left(1).toLower() + erro.mid(1)};
    QVector<QPair<int, QString>> out;
    // Only even indexes are taken, that is the 1st, 3rd and 5th lines. They are numbered from 1,
    // so a refusal names the line as an editor counts it.
    for (int i = 0; i < linhas->size(); i += 2)
        if (!qev::Empty(linhas->at(i)))
            out.append({i + 1, linhas->at(i)});
    // An empty export would empty the customers (or products) for nothing.
    if (out.isEmpty())
        throw Recusa{QStringLiteral("O arquivo %1 não tem nenhum registro.").arg(arquivo)};
    return out;
}

QVector<QVariant> camposDos(const ArquivoFixo::Layout& l, const QString& arquivo, const QString& linha, int numero)
{
    // A record cut short would read its missing fields as blanks (and a customer without a
    // document gets a made-up one): it is refused.
    const int largura = ArquivoFixo::largura(l);
    // largura is the last position the layout reaches. A shorter line is refused with both numbers
    // before any field is read.
    if (linha.size() < largura)
        throw Recusa{QStringLiteral("%1, linha %2: o registro tem %3 caracteres, mas seus campos vão até a posição %4; "
                                    "o registro está incompleto.")
                         .arg(arquivo)
                         .arg(numero)
                         .arg(linha.size())
                         .arg(largura)};
    QString erro;
    // lerRegistro's error text is thrown unchanged as the refusal.
    const auto c = ArquivoFixo::lerRegistro(l, linha, numero, false, &erro);
    if (!c)
        throw Recusa{erro};
    return *c;
}

} // namespace

std::optional<Documento> mascararDocumento(const QString& texto)
{
    QString digitos;
    for (QChar ch : texto) {
        // Only ASCII digits count; digits of other scripts refuse the text like any other
        // character. Dots, dashes, slashes and blanks are skipped.
        if (ch.isDigit() && ch.unicode() < 0x80)
            digitos += ch;
        else if (ch != u'.' && ch != u'-' && ch != u'/' && ch != u' ')
            return std::nullopt;
    }
    // "12345678909" becomes 123.456.789-09 with F. Fourteen digits such as 11222333000144 become
    // 11.222.333/0001-44 with J. Empty text has 0 digits and is refused.
    if (digitos.size() == 11)
        return Documento{digitos.mid(0, 3) + u'.' + digitos.mid(3, 3) + u'.' + digitos.mid(6, 3) + u'-' + digitos.mid(9, 2),
                         QStringLiteral("F")};
    if (digitos.size() == 14)
        return Documento{digitos.mid(0, 2) + u'.' + digitos.mid(2, 3) + u'.' + digitos.mid(5, 3) + u'/' + digitos.mid(8, 4)
                             + u'-' + digitos.mid(12, 2),
                         QStringLiteral("J")};
    return std::nullopt;
}

std::optional<Dados> lerBancoNet(const QString& arquivo, const QString& pastaPrograma, QString* erro)
{
    // Checked before opening, so a wrong path gets its own message instead of the engine's.
    if (!QFileInfo::exists(arquivo)) {
        if (erro)
            *erro = QStringLiteral("O arquivo \"%1\" não existe.").arg(arquivo);
        return std::nullopt;
    }
    // A connection of its own, apart from the session's, closed on every way out of this function
    // after it opens.
    Database origem(QStringLiteral("Migracao"));
    QString motivo;
    // Settings come from the program folder, with the chosen file as the database.
    if (!origem.open(ConnectionSettings::load(pastaPrograma, arquivo), &motivo)) {
        if (erro)
            *erro = falhaAbertura(arquivo, motivo);
        return std::nullopt;
    }
    // What is being read, for a failure of the engine's: its words stay in the program's log.
    QString lendo = QStringLiteral("dos clientes");
    try {
        Dados d;
        Unicos u;
        // Customers are read before the titles: lerContasNet checks each title's document against
        // their keys.
        lerClientesNet(origem, d, u);
        lendo = QStringLiteral("dos fornecedores");
        lerFornecedoresNet(origem, d);
        lendo = QStringLiteral("dos produtos");
        lerProdutosNet(origem, d);
        lendo = QStringLiteral("dos títulos a receber");
        lerContasNet(origem, d, chavesDe(d.clientes, QStringLiteral("ID_CLIENTE")));
        origem.close();
        return d;
    } catch (const Recusa& r) {
        if (erro)
            *erro = r.texto;
    } catch (const SqlError& e) {
        qWarning("MigracaoBD: %s", qPrintable(e.databaseText().isEmpty() ? e.message() : e.databaseText()));
        if (erro)
            *erro = QStringLiteral("O banco de dados antigo não pôde ser lido: a leitura %1 parou num valor que este "
                                   "programa não reconhece. Nada foi alterado.")
                        .arg(lendo);
    }
    origem.close();
    return std::nullopt;
}

QString acharArquivo(const QString& pasta, const QString& nome)
{
    const QDir dir(pasta);
    // The name is matched without regard to case, so cliente.txt or CLIENTE.TXT is found too; the
    // first match in entryList's order is used.
    for (const QString& f : dir.entryList(QDir::Files))
        if (f.compare(nome, Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    return QString();
}

std::optional<Dados> lerArquivosDos(const QString& pasta, QString* erro)
{
    QByteArray bytes[2];
    const QString nomes[2] = {QStringLiteral("CLIENTE.txt"), QStringLiteral("PRODUTO.txt")};
    for (int i = 0; i < 2; ++i) {
        const QString caminho = acharArquivo(pasta, nomes[i]);
        QFile f(caminho);
        // A missing or unreadable file stops the read before anything is parsed. Both files are
        // read whole into memory.
        if (caminho.isEmpty() || !f.open(QIODevice::ReadOnly)) {
            if (erro)
                *erro = QStringLiteral("O arquivo %1 não foi encontrado na pasta \"%2\".").arg(nomes[i], pasta);
            return std::nullopt;
        }
        bytes[i] = f.readAll();
    }
    // Parsing works on bytes alone, so lerTextosDos can also be called with texts from elsewhere.
    return lerTextosDos(bytes[0], bytes[1], erro);
}

std::optional<Dados> lerTextosDos(const QByteArray& clientes, const QByteArray& produtos, QString* erro)
{
    try {
        Dados d;
        Unicos u;
        // Counts customers without a document so each gets a different made-up CPF.
        int semDocumento = 0;
        for (const auto& [numero, linha] : registrosDos(clientes, QStringLiteral("CLIENTE.txt"))) {
            const QVector<QVariant> c = camposDos(layoutClienteDos(), QStringLiteral("CLIENTE.txt"), linha, numero);
            auto v = [&](int i) { return c[i].toString(); };
            const Origem org{QStringLiteral("CLIENTE.txt, linha %1").arg(numero)};
            Documento doc;
            // A document that is blank once dots, dashes and slashes are removed counts as
            // missing.
            if (qev::Empty(qev::TiraPontoTracoBarra(v(8)))) {
                // No document: a made-up CPF from the import's running number.
                ++semDocumento;
                // The counter is padded to 11 digits, so the third such customer gets
                // 000.000.000-03. It starts at 1, so it never yields the final consumer's key. A
                // made-up number equal to a real document in the file is refused as a repeat.
                doc = *mascararDocumento(QStringLiteral("%1").arg(semDocumento, 11, 10, QLatin1Char('0')));
            } else {
                doc = org.documento(QStringLiteral("documento (posições 210-227)"), v(8));
            }
            const QString codigo = v(0);
            Registro r;
            r.colunas = QStringList{"COD_CLIENTE", "NOME", "NOME_FANTASIA", "SPC", "TIPO_PESSOA", "ID_CLIENTE",
                                    "DATA_NASCIMENTO", "RG_INSC_EST", "PAI", "CEP", "COMPLEMENTO", "CIDADE", "CONTATO",
                                    "DATA_CADASTRO", "OBSERVACAO", "ESTADO", "FONE_1", "FAX", "ENDERECO"};
            // Values follow layoutClienteDos' indexes. DATA_NASCIMENTO is always DataVazia and
            // DATA_CADASTRO always DataCadastroDos, since the layout reads neither.
            r.valores = {nuloSeVazio(codigo), v(1), v(2), QStringLiteral("N"), doc.tipoPessoa, doc.chave, DataVazia,
                         v(9), v(13), v(7), v(4), v(5), v(12), DataCadastroDos, v(14), v(6), v(10), v(11), v(3)};
            // Unlike Net customers, the code is checked here too: a repeated code or 0000 is
            // refused.
            acrescentar(d.clientes, std::move(r), doc.chave, codigo, u, org, QStringLiteral("documento"), ConsumidorFinal);
        }
        for (const auto& [numero, linha] : registrosDos(produtos, QStringLiteral("PRODUTO.txt"))) {
            const QVector<QVariant> c = camposDos(layoutProdutoDos(), QStringLiteral("PRODUTO.txt"), linha, numero);
            auto v = [&](int i) { return c[i].toString(); };
            const Origem org{QStringLiteral("PRODUTO.txt, linha %1").arg(numero)};
            // An empty result falls back to UN.
            const QString unidade = qev::ConverteDinheiro(v(1));
            Produto p;
            // Each field label carries the layout's positions, so a refusal points the user at the
            // columns of that line.
            p.produto = produtoPadrao(v(0), org.dinheiro(QStringLiteral("custo (posições 307-328)"), v(5), 15),
                                      org.dinheiro(QStringLiteral("valor de venda (posições 69-90)"), v(2), 15),
                                      org.dinheiro(QStringLiteral("valor de varejo (posições 91-112)"), v(3), 15),
                                      unidade.isEmpty() ? QStringLiteral("UN") : unidade);
            p.estoque = parteInteira(org.dinheiro(QStringLiteral("estoque (posições 165-186)"), v(4), 12));
            p.saldo = parteInteira(org.dinheiro(QStringLiteral("saldo (posições 632-653)"), v(6), 12));
            d.produtos.append(p);
        }
        return d;
    } catch (const Recusa& r) {
        if (erro)
            *erro = r.texto;
    }
    return std::nullopt;
}

Resultado gravar(const Dados& d, const QString& origem, const std::function<void(int, int)>& progresso, Database& db)
{
    // total counts the records to insert, not the deletes, so the callback reaches total exactly
    // when the last title is written.
    const int total = int(d.clientes.size() + d.fornecedores.size() + d.produtos.size() + d.contas.size());
    int feitos = 0;
    auto avanca = [&] {
        ++feitos;
        if (progresso)
            progresso(feitos, total);
    };

    Resultado r;
    // Everything below runs in one transaction, committed only at the end after the log row. An
    // exception from any statement leaves commit() uncalled.
    Transaction tx(db);
    // The old data goes first: customers and suppliers except the kept defaults, products except
    // ID 1, their stock rows, and all receivables with their installments.
    Sql(QStringLiteral("DELETE FROM CLIENTE WHERE ID_CLIENTE <> :K"), db).bind(QStringLiteral("K"), ConsumidorFinal).exec();
    Sql(QStringLiteral("DELETE FROM FORNECEDOR WHERE ID_FORNECEDOR <> :K"), db).bind(QStringLiteral("K"), FornecedorPadrao).exec();
    Sql(QStringLiteral("DELETE FROM PRODUTO WHERE ID_PRODUTO <> 1"), db).exec();
    // IS DISTINCT FROM also removes stock rows whose ID_PRODUTO is NULL, which "<> 1" would keep.
    Sql(QStringLiteral("DELETE FROM ESTOQUE WHERE ID_PRODUTO IS DISTINCT FROM 1"), db).exec();
    Sql(QStringLiteral("DELETE FROM RECEBER"), db).exec();
    Sql(QStringLiteral("DELETE FROM RECEBER_DETALHE"), db).exec();

    if (!d.clientes.isEmpty()) {
        // One statement, built from the first record's columns, serves all records, so every
        // record of a list must carry the same column list. Each reader builds one list per table.
        Sql q(textoInsert(QStringLiteral("CLIENTE"), d.clientes.first().colunas), db);
        for (const Registro& c : d.clientes) {
            inserir(q, c);
            ++r.clientes;
            avanca();
        }
    }
    if (!d.fornecedores.isEmpty()) {
        Sql q(textoInsert(QStringLiteral("FORNECEDOR"), d.fornecedores.first().colunas), db);
        for (const Registro& f : d.fornecedores) {
            inserir(q, f);
            ++r.fornecedores;
            avanca();
        }
    }
    if (!d.produtos.isEmpty()) {
        Sql q(textoInsert(QStringLiteral("PRODUTO"), d.produtos.first().produto.colunas), db);
        Sql estoque(QStringLiteral("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) "
                                   "VALUES (:P, 0, 1, 1, :E, :S)"),
                    db);
        for (const Produto& p : d.produtos) {
            inserir(q, p.produto);
            // The insert returns ID_PRODUTO as a row; next() moves onto it before int64(0) reads
            // it.
            q.next();
            // The stock row goes under the key the product's insert returned.
            estoque.bind(QStringLiteral("P"), q.int64(0)).bind(QStringLiteral("E"), p.estoque).bind(QStringLiteral("S"), p.saldo).exec();
            ++r.produtos;
            avanca();
        }
    }
    if (!d.contas.isEmpty()) {
        // Each title becomes a RECEBER header with value 0 and one RECEBER_DETALHE installment
        // that carries the amount.
        Sql conta(QStringLiteral("INSERT INTO RECEBER (DESCRICAO, VALOR, ID_CLIENTE, ID_PEDIDO, CREDIARIO) "
                                 "VALUES ('(CONTA DERIVADA DO SISTEMA ANTIGO)', 0, :C, 0, 'S') RETURNING ID_RECEBER"),
                  db);
        Sql parcela(QStringLiteral("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, DATA_PAG, USUARIO, FORMA_PAG, "
                                   "DATA_BAIXA, CREDIARIO, COMPUTAR, TALAO) VALUES (:K, :V, :VENC, :PAG, 'SISTEMA', :F, "
                                   ":BAIXA, 'S', 'S', NULL)"),
                    db);
        for (const Conta& c : d.contas) {
            // The same two statements are rebound and run for each title; the returned ID_RECEBER
            // links the installment to its header.
            conta.bind(QStringLiteral("C"), c.cliente).exec();
            conta.next();
            parcela.bind(QStringLiteral("K"), conta.int64(0)).bind(QStringLiteral("V"), c.valor);
            ligar(parcela, QStringLiteral("VENC"), dataOuNulo(c.vencimento));
            ligar(parcela, QStringLiteral("PAG"), dataOuNulo(c.quitacao));
            // A paid title's date fills both DATA_PAG and DATA_BAIXA, and it gets "Dinheiro" as
            // payment form. An open title has all three NULL.
            ligar(parcela, QStringLiteral("BAIXA"), dataOuNulo(c.quitacao));
            ligar(parcela, QStringLiteral("F"), c.quitacao ? QVariant(QStringLiteral("Dinheiro")) : QVariant());
            parcela.exec();
            ++r.contas;
            avanca();
        }
    }
    // The log row is written through db inside the same transaction, so it is kept only if the
    // migration commits.
    RegistrarLog(QStringLiteral("Migrou Banco de Dados (%1): %2 clientes, %3 fornecedores, %4 produtos, %5 contas")
                     .arg(origem)
                     .arg(r.clientes)
                     .arg(r.fornecedores)
                     .arg(r.produtos)
                     .arg(r.contas),
                 db);
    tx.commit();
    return r;
}

} // namespace MigracaoBD
