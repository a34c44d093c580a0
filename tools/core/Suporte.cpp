/*
 * Runs the support tools: importers for comma-separated exports of an older system (products,
 * quantities, customers, addresses, receivables), repairs over the live database, and an export of
 * products as SQL INSERT lines. Each importer first parses and checks every line into local lists
 * through Campos, refusing the whole file with a Recusado that names the line and field. Only then
 * does it write, inside gravar's transaction, checking again against the database, reporting
 * through avancar and ending with an audit row from registrar. The imports depend on order:
 * importarQuantidades matches lines to the products after product 1 in ID order, and
 * importarEnderecos and importarContasReceber find customers by the codes importarClientes stored.
 */
#include "Suporte.h"

#include "Clientes.h"
#include "Clock.h"
#include "Concurrency.h"
#include "ConsoleSuporte.h"
#include "Funcionarios.h"
#include "Receber.h"
#include "Sessao.h"
#include "TextFile1252.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <optional>

namespace Suporte {

using ArquivoLegado::Recusa;
using ArquivoLegado::Recusado;

// Only a session that is both the support login (as ConsoleSuporte::ehLoginSuporte judges it) and
// holds the UTILITARIOS permission passes; either one alone gives false.
bool permitido(const Sessao& s)
{
    return ConsoleSuporte::ehLoginSuporte(s) && s.UTILITARIOS;
}

namespace {

// The largest amount a NUMERIC(9,2) and a NUMERIC(15,2) column hold, in cents.
constexpr qint64 Limite9_2 = 999999999LL;
// Both limits are in cents: 999999999 cents is 9,999,999.99. Campos::dinheiro refuses any amount
// whose magnitude exceeds the limit it is given, so a negative amount past the limit fails just
// like a positive one.
constexpr qint64 Limite15_2 = 999999999999999LL;

// An empty Progresso is allowed, so a caller without a progress display can pass none and every
// tool still reports through here.
void avancar(const Progresso& p, int feito, int total)
{
    if (p)
        p(feito, total);
}

// All the writes of a tool and its audit row in one transaction; a change of another
// workstation met on the way runs the whole again.
template <class Escrever>
int gravar(const QString& naoFeito, Database& db, Escrever&& escrever)
{
    // retryOnConflict may call this lambda more than once, so escrever must rebuild all its own
    // state on each call, as quantidadesParaEstoque does by resetting its result. The lists the
    // importers parsed beforehand are only read. commit is reached only when escrever returns, so
    // a Recusado or SQL error thrown midway leaves the transaction uncommitted.
    return retryOnConflict(naoFeito, [&] {
        Transaction tx(db);
        const int n = escrever();
        tx.commit();
        return n;
    }, db);
}

// The audit text is "Suporte -> ", then the action, then " (n registros)". It is written on the
// same connection inside the caller's transaction, so it stands or falls with the changes.
void registrar(const QString& acao, int n, Database& db)
{
    RegistrarLog(QStringLiteral("Suporte -> ") + acao + QStringLiteral(" (%1 registros)").arg(n), db);
}

// One line of a comma layout: a field ends at the next comma (a field can't hold one); a comma
// after the last field is optional. A line with fewer fields than its layout is refused, and so
// is one with more, unless the layout leaves the fields after its last one unread (`sobras`):
// a comma inside a value would otherwise move the fields after it unnoticed.
class Campos {
public:
    Campos(const QString& linha, int numero, int esperados, bool sobras = false)
        : m_numero(numero)
    {
        m_campos = linha.split(u',');
        if (m_campos.size() > 1 && m_campos.last().trimmed().isEmpty())
            m_campos.removeLast();
        if (m_campos.size() < esperados || (!sobras && m_campos.size() > esperados))
            throw Recusado({numero, 0, QStringLiteral("a linha tem %1 campos; são esperados %2.")
                                          .arg(m_campos.size())
                                          .arg(esperados)});
    }

    int numero() const { return m_numero; }

    // A text field, between double quotes (an empty field is an empty text), blanks trimmed
    // unless `aparar` is false, no wider than `largura`.
    QString texto(int campo, int largura, bool aparar = true) const
    {
        // `campo` is 1-based, like the file's field numbers. The constructor ensured at least
        // `esperados` pieces, so callers must not ask past that. Quotes are checked after
        // trimming, so blanks outside them are allowed: a quoted value with inner blanks around
        // ABC becomes ABC when `aparar` holds, and keeps its inner blanks otherwise.
        const QString bruto = m_campos.at(campo - 1).trimmed();
        QString t;
        if (!bruto.isEmpty()) {
            // A lone double quote has size 1 and is refused, since it can't be both the opening
            // and the closing quote.
            if (bruto.size() < 2 || !bruto.startsWith(u'"') || !bruto.endsWith(u'"'))
                recusar(campo, QStringLiteral("o texto não está entre aspas."));
            t = bruto.mid(1, bruto.size() - 2);
        }
        if (aparar)
            t = t.trimmed();
        // A width of 0 means no limit. largura() returns 0 for a column the width table lacks, and
        // callers pass 0 for fields that aren't stored as text of a fixed width.
        if (largura > 0 && t.size() > largura)
            recusar(campo, QStringLiteral("o texto tem %1 caracteres; cabem %2.").arg(t.size()).arg(largura));
        return t;
    }

    // A plain field, trimmed.
    QString simples(int campo) const { return m_campos.at(campo - 1).trimmed(); }

    // A date 'YYYY-MM-DD'; an empty field is an invalid QDate when `vazia` allows it.
    QDate data(int campo, const QString& valor, bool vazia) const
    {
        // The caller passes the value it already took from the field, bare or unquoted, so one
        // check serves both date layouts.
        if (valor.isEmpty()) {
            if (!vazia)
                recusar(campo, QStringLiteral("falta a data."));
            return {};
        }
        const auto d = ArquivoLegado::dataIso(valor);
        if (!d)
            recusar(campo, QStringLiteral("\"%1\" não é uma data (AAAA-MM-DD).").arg(valor));
        return *d;
    }

    // ArquivoLegado::centavos turns the field into cents, which are then bounded both ways. With
    // Limite9_2, an amount of 10000000.00 is 1000000000 cents, one over the limit, and is refused.
    Money dinheiro(int campo, qint64 limite) const
    {
        const QString valor = simples(campo);
        const auto c = ArquivoLegado::centavos(valor);
        if (!c)
            recusar(campo, QStringLiteral("\"%1\" não é um valor (como 150.00).").arg(valor));
        if (*c > limite || *c < -limite)
            recusar(campo, QStringLiteral("o valor %1 não cabe na coluna.").arg(valor));
        return Money::fromCents(*c);
    }

    // Throws Recusado with this line and the 1-based field. Because it never returns, callers may
    // dereference an optional right after the check that calls it.
    [[noreturn]] void recusar(int campo, const QString& motivo) const { throw Recusado({m_numero, campo, motivo}); }

private:
    // The raw pieces of the line, untrimmed; each accessor trims the piece it reads.
    QStringList m_campos;
    int m_numero;
};

// Gives 0 when the table reports no width for the column, which Campos::texto reads as unbounded.
int largura(const QHash<QString, int>& larguras, const QString& coluna)
{
    return larguras.value(coluna, 0);
}

// A CPF or CNPJ key: 11 or 14 digits once dots, dashes and slashes are taken out.
bool documentoValido(const QString& chave)
{
    // Keeps only digits and fails at once on any other character than '.', '-' or '/', blanks
    // included, since callers pass trimmed text. A masked CNPJ leaves 14 digits and passes; an
    // empty key leaves none and fails.
    QString d;
    for (QChar c : chave) {
        if (c.isDigit())
            d += c;
        else if (c != u'.' && c != u'-' && c != u'/')
            return false;
    }
    return d.size() == 11 || d.size() == 14;
}

// The customer a code names, inside the import's transaction; empty when none does.
class ClientesPorCodigo {
public:
    // Keeps a reference to db, so every lookup runs on the import's connection and sees the rows
    // written earlier in the same transaction.
    explicit ClientesPorCodigo(Database& db)
        : m_db(db)
    {
    }
    QString chave(const QString& codigo)
    {
        // A miss is cached too, as an empty key, so a code absent from CLIENTE is queried only
        // once however often it repeats. The importers' second pass, which asks again for each
        // code while writing, is answered from this cache.
        auto it = m_cache.constFind(codigo);
        if (it != m_cache.constEnd())
            return *it;
        // If several rows share COD_CLIENTE, the first row the query returns is the one used.
        Sql q(QStringLiteral("SELECT ID_CLIENTE FROM CLIENTE WHERE COD_CLIENTE = :C"), m_db);
        q.bind(QStringLiteral("C"), codigo).exec();
        const QString k = q.next() ? q.text(0) : QString();
        m_cache.insert(codigo, k);
        return k;
    }

private:
    Database& m_db;
    QHash<QString, QString> m_cache;
};

void naoVazio(const QStringList& linhas)
{
    if (linhas.isEmpty())
        throw Recusado({0, 0, QStringLiteral("O arquivo não tem nenhum registro.")});
}

} // namespace

// ------------------------------------------------------------------ products

int importarProdutos(const QStringList& linhas, const Progresso& p, Database& db)
{
    // Each line has exactly four fields, and field 1 is not read. Field 2 is the description,
    // bounded by the width of PRODUTO.DESCRICAO; field 3 is a quoted integer quantity; field 4 is
    // the price. Every line is parsed before any write, so one bad line refuses the file with
    // nothing written.
    naoVazio(linhas);
    const QHash<QString, int> larguras = ArquivoLegado::largurasTexto(QStringLiteral("PRODUTO"), db);
    struct Produto {
        QString descricao;
        int quantidade;
        Money preco;
    };
    QList<Produto> produtos;
    for (int i = 0; i < linhas.size(); ++i) {
        const Campos c(linhas[i], i + 1, 4);
        Produto pr;
        pr.descricao = c.texto(2, largura(larguras, QStringLiteral("DESCRICAO")));
        const QString qtd = c.texto(3, 0);
        const auto q = ArquivoLegado::inteiro(qtd);
        if (!q)
            c.recusar(3, QStringLiteral("\"%1\" não é uma quantidade.").arg(qtd));
        // Reached only when q holds a value, since recusar throws.
        pr.quantidade = *q;
        // The price is bounded as a NUMERIC(15,2) value.
        pr.preco = c.dinheiro(4, Limite15_2);
        produtos << pr;
    }
    return gravar(QStringLiteral("Os produtos não foram importados"), db, [&] {
        // The quantity goes to CARREGO, which importarQuantidades overwrites and
        // quantidadesParaEstoque later reads. The same price fills both VALOR_VENDA and
        // VALOR_VAREJO, while AVISAR and REFERENCIA get fixed values. ID_PRODUTO is not in the
        // column list.
        Sql ins(QStringLiteral("INSERT INTO PRODUTO (DESCRICAO, CARREGO, AVISAR, REFERENCIA, VALOR_VENDA, VALOR_VAREJO) "
                               "VALUES (:D, :Q, 0, '0', :V1, :V2)"),
                db);
        for (int i = 0; i < produtos.size(); ++i) {
            ins.bind(QStringLiteral("D"), produtos[i].descricao)
                .bind(QStringLiteral("Q"), produtos[i].quantidade)
                .bind(QStringLiteral("V1"), produtos[i].preco)
                .bind(QStringLiteral("V2"), produtos[i].preco)
                .exec();
            // Progress counts the rows written out of the parsed total.
            avancar(p, i + 1, produtos.size());
        }
        registrar(QStringLiteral("Importou Banco de Dados de Produtos"), produtos.size(), db);
        return int(produtos.size());
    });
}

int importarQuantidades(const QStringList& linhas, const Progresso& p, Database& db)
{
    naoVazio(linhas);
    QList<int> quantidades;
    for (int i = 0; i < linhas.size(); ++i) {
        // Characters past the tenth are ignored, and a shorter line uses all it has.
        const QString valor = linhas[i].left(10).trimmed();
        const auto q = ArquivoLegado::inteiro(valor);
        if (!q)
            throw Recusado({i + 1, 1, QStringLiteral("\"%1\" não é uma quantidade.").arg(valor)});
        quantidades << *q;
    }
    return gravar(QStringLiteral("As quantidades não foram importadas"), db, [&] {
        // The products as the product import wrote them: after the default product 1.
        Sql chaves(QStringLiteral("SELECT ID_PRODUTO FROM PRODUTO WHERE ID_PRODUTO > 1 ORDER BY ID_PRODUTO"), db);
        chaves.exec();
        QList<int> produtos;
        while (chaves.next())
            produtos << chaves.integer(0);
        // The product list is read inside the transaction, so the check happens here. The refusal
        // names the first line that has no product.
        if (quantidades.size() > produtos.size())
            throw Recusado({int(produtos.size()) + 1, 0,
                            QStringLiteral("não há produto para esta linha (o cadastro tem %1 produtos importados).")
                                .arg(produtos.size())});
        Sql up(QStringLiteral("UPDATE PRODUTO SET CARREGO = :Q WHERE ID_PRODUTO = :K"), db);
        for (int i = 0; i < quantidades.size(); ++i) {
            up.bind(QStringLiteral("Q"), quantidades[i]).bind(QStringLiteral("K"), produtos[i]).exec();
            avancar(p, i + 1, quantidades.size());
        }
        registrar(QStringLiteral("Importou Quantidades de Produtos (3)"), quantidades.size(), db);
        return int(quantidades.size());
    });
}

// ------------------------------------------------------------------ customers

namespace {

// How each field is read: Codigo is quoted text kept untrimmed and NULL when blank, Chave a quoted
// CPF or CNPJ, Spc a remark turned into 'N' or 'S', Data a bare date, DataTexto a quoted date,
// Dinheiro an amount, and Aluguel an amount that also sets CASA_PROPRIA.
enum class Tipo { Codigo, Texto, Chave, Spc, Data, DataTexto, Dinheiro, Aluguel };

// `campo` is the 1-based field number in the line. `coluna` names the CLIENTE column used both for
// the width lookup and as the parameter name bound in the insert.
struct CampoCliente {
    int campo;
    const char* coluna;   // for Aluguel: ALUGUEL (CASA_PROPRIA follows)
    Tipo tipo;
};

// The customer line's fields, in file order (fields 4 and 24 and those after 44 are not read).
const CampoCliente camposCliente[] = {
    {1, "COD_CLIENTE", Tipo::Codigo},        {2, "NOME", Tipo::Texto},
    {3, "SPC", Tipo::Spc},                   {5, "ID_CLIENTE", Tipo::Chave},
    {6, "DATA_NASCIMENTO", Tipo::Data},      {7, "RG_INSC_EST", Tipo::Texto},
    {8, "NACIONALIDADE", Tipo::Texto},       {9, "NATURALIDADE", Tipo::Texto},
    {10, "PROFISSAO", Tipo::Texto},          {11, "EST_CIVIL", Tipo::Texto},
    {12, "EMPRESA", Tipo::Texto},            {13, "CARGO", Tipo::Texto},
    {14, "RENDA", Tipo::Dinheiro},           {15, "LIMITE", Tipo::Dinheiro},
    {16, "PAI", Tipo::Texto},                {17, "MAE", Tipo::Texto},
    {18, "CONJUGE", Tipo::Texto},            {19, "CPF_CONJUGE", Tipo::Texto},
    {20, "DATA_NASCIMENTO_CONJUGE", Tipo::DataTexto},
    {21, "ALUGUEL", Tipo::Aluguel},          {22, "CEP", Tipo::Texto},
    {23, "COMPLEMENTO", Tipo::Texto},        {25, "CIDADE", Tipo::Texto},
    {26, "CONTATO", Tipo::Texto},            {27, "REF_COM_1", Tipo::Texto},
    {28, "REF_COM_1_FONE", Tipo::Texto},     {29, "REF_COM_2", Tipo::Texto},
    {30, "REF_COM_2_FONE", Tipo::Texto},     {31, "REF_COM_3", Tipo::Texto},
    {32, "REF_COM_3_FONE", Tipo::Texto},     {33, "REF_BANC_1", Tipo::Texto},
    {34, "REF_BANC_1_FONE", Tipo::Texto},    {35, "REF_BANC_2", Tipo::Texto},
    {36, "REF_BANC_2_FONE", Tipo::Texto},    {37, "AVAL", Tipo::Texto},
    {38, "AVAL_BAIRRO", Tipo::Texto},        {39, "AVAL_CIDADE", Tipo::Texto},
    {40, "AVAL_CPF", Tipo::Texto},           {41, "AVAL_RG", Tipo::Texto},
    {42, "AVAL_PROFISSAO", Tipo::Texto},     {43, "AVAL_FONE", Tipo::Texto},
    {44, "AVAL_EMPRESA", Tipo::Texto},
};
// A line must hold at least this many fields, since 44 is the highest field number in
// camposCliente. The constructor's `sobras` lets it hold more.
constexpr int CamposCliente = 44;

} // namespace

// Reads each line into one value per column and checks keys and codes for repeats within the file.
// Inside the transaction it checks them against CLIENTE, then inserts every row. Addresses are not
// set here; importarEnderecos fills them later by code.
int importarClientes(const QStringList& linhas, const Progresso& p, Database& db)
{
    naoVazio(linhas);
    const QHash<QString, int> larguras = ArquivoLegado::largurasTexto(QStringLiteral("CLIENTE"), db);

    // colunas is built in the same walk as each line's values below, with CASA_PROPRIA right after
    // ALUGUEL, so colunas[k] names v[k] for every k. Changing one walk without the other would
    // bind values under the wrong names.
    QStringList colunas;
    for (const CampoCliente& f : camposCliente) {
        colunas << QString::fromLatin1(f.coluna);
        if (f.tipo == Tipo::Aluguel)
            colunas << QStringLiteral("CASA_PROPRIA");
    }

    using Linha = QList<QVariant>;   // the values in the order of `colunas`; Money as Money
    // clientes, chaves and codigos run in parallel: index i belongs to line i + 1.
    QList<Linha> clientes;
    QList<QString> chaves, codigos;
    // These map each key and trimmed code to the first line that held it, so a refusal can cite
    // that line.
    QHash<QString, int> linhaDaChave, linhaDoCodigo;
    for (int i = 0; i < linhas.size(); ++i) {
        // The old system's customer line goes on past the fields read; those are left alone.
        const Campos c(linhas[i], i + 1, CamposCliente, true);
        Linha v;
        QString chave, codigo;
        for (const CampoCliente& f : camposCliente) {
            const QString coluna = QString::fromLatin1(f.coluna);
            switch (f.tipo) {
            case Tipo::Codigo: {
                // The code keeps its blanks (no trimming), so it is stored as written, and a
                // customer found later by code must match it exactly. A blank code goes in as
                // NULL.
                codigo = c.texto(f.campo, largura(larguras, coluna), false);
                v << (codigo.trimmed().isEmpty() ? QVariant() : QVariant(codigo));
                break;
            }
            case Tipo::Texto:
                v << c.texto(f.campo, largura(larguras, coluna));
                break;
            case Tipo::Chave:
                chave = c.texto(f.campo, largura(larguras, coluna));
                if (!documentoValido(chave))
                    c.recusar(f.campo, QStringLiteral("\"%1\" não é um CPF (11 dígitos) nem um CNPJ (14 dígitos).").arg(chave));
                v << chave;
                break;
            case Tipo::Spc: {
                const QString obs = c.texto(f.campo, 0);
                // An empty remark or exactly NADA CONSTA gives 'N'; any other remark gives 'S'.
                v << QString(obs.isEmpty() || obs == QLatin1String("NADA CONSTA") ? QStringLiteral("N") : QStringLiteral("S"));
                break;
            }
            case Tipo::Data:
                // An empty date becomes an invalid QDate, which the insert binds as NULL.
                v << c.data(f.campo, c.simples(f.campo), true);
                break;
            case Tipo::DataTexto: {
                const QDate d = c.data(f.campo, c.texto(f.campo, 0), true);
                // Unlike Data, an empty value here is stored as a fixed date rather than left
                // NULL.
                v << (d.isValid() ? d : QDate(1900, 1, 1));
                break;
            }
            case Tipo::Dinheiro:
                v << QVariant::fromValue(c.dinheiro(f.campo, Limite9_2));
                break;
            case Tipo::Aluguel: {
                const Money aluguel = c.dinheiro(f.campo, Limite9_2);
                v << QVariant::fromValue(aluguel);
                // A rent of zero marks the house as the customer's own ('S'); any other amount,
                // negative included, gives 'N'.
                v << QString(aluguel.isZero() ? QStringLiteral("S") : QStringLiteral("N"));
                break;
            }
            }
        }
        // The repeat checks run only after every field is read, so a line with a bad field is
        // refused for that field first. A repeated key is reported on field 5, where ID_CLIENTE
        // sits. Codes compare trimmed, so two codes that differ only in blanks clash, while blank
        // codes never do.
        if (linhaDaChave.contains(chave))
            c.recusar(5, QStringLiteral("o CPF / CNPJ %1 já está na linha %2.").arg(chave).arg(linhaDaChave.value(chave)));
        linhaDaChave.insert(chave, i + 1);
        const QString codigoComparado = codigo.trimmed();
        if (!codigoComparado.isEmpty()) {
            if (linhaDoCodigo.contains(codigoComparado))
                c.recusar(1, QStringLiteral("o código %1 já está na linha %2.").arg(codigo).arg(linhaDoCodigo.value(codigoComparado)));
            linhaDoCodigo.insert(codigoComparado, i + 1);
        }
        clientes << v;
        chaves << chave;
        codigos << codigo;
    }

    // The columns above, each bound by its own name.
    static const QString texto = QStringLiteral(
        "INSERT INTO CLIENTE (COD_CLIENTE, NOME, SPC, ID_CLIENTE, DATA_NASCIMENTO, RG_INSC_EST, NACIONALIDADE, "
        "NATURALIDADE, PROFISSAO, EST_CIVIL, EMPRESA, CARGO, RENDA, LIMITE, PAI, MAE, CONJUGE, CPF_CONJUGE, "
        "DATA_NASCIMENTO_CONJUGE, ALUGUEL, CASA_PROPRIA, CEP, COMPLEMENTO, CIDADE, CONTATO, REF_COM_1, "
        "REF_COM_1_FONE, REF_COM_2, REF_COM_2_FONE, REF_COM_3, REF_COM_3_FONE, REF_BANC_1, REF_BANC_1_FONE, "
        "REF_BANC_2, REF_BANC_2_FONE, AVAL, AVAL_BAIRRO, AVAL_CIDADE, AVAL_CPF, AVAL_RG, AVAL_PROFISSAO, "
        "AVAL_FONE, AVAL_EMPRESA) VALUES (:COD_CLIENTE, :NOME, :SPC, :ID_CLIENTE, :DATA_NASCIMENTO, "
        ":RG_INSC_EST, :NACIONALIDADE, :NATURALIDADE, :PROFISSAO, :EST_CIVIL, :EMPRESA, :CARGO, :RENDA, "
        ":LIMITE, :PAI, :MAE, :CONJUGE, :CPF_CONJUGE, :DATA_NASCIMENTO_CONJUGE, :ALUGUEL, :CASA_PROPRIA, :CEP, "
        ":COMPLEMENTO, :CIDADE, :CONTATO, :REF_COM_1, :REF_COM_1_FONE, :REF_COM_2, :REF_COM_2_FONE, "
        ":REF_COM_3, :REF_COM_3_FONE, :REF_BANC_1, :REF_BANC_1_FONE, :REF_BANC_2, :REF_BANC_2_FONE, :AVAL, "
        ":AVAL_BAIRRO, :AVAL_CIDADE, :AVAL_CPF, :AVAL_RG, :AVAL_PROFISSAO, :AVAL_FONE, :AVAL_EMPRESA)");

    return gravar(QStringLiteral("Os clientes não foram importados"), db, [&] {
        // Codes are taken one workstation at a time, as the customer register takes them.
        serializeCheck(QStringLiteral("CLIENTE.COD_CLIENTE"), db);
        // Every line is checked against CLIENTE before the first insert. A key or code already
        // registered refuses that line on field 5 or 1, and since the lambda throws before commit,
        // nothing is written.
        Sql chaveExiste(QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE ID_CLIENTE = :K"), db);
        Sql codigoExiste(QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE COD_CLIENTE = :C"), db);
        for (int i = 0; i < clientes.size(); ++i) {
            chaveExiste.bind(QStringLiteral("K"), chaves[i]).exec();
            chaveExiste.next();
            if (chaveExiste.integer(0) > 0)
                throw Recusado({i + 1, 5, QStringLiteral("o cliente %1 já está cadastrado.").arg(chaves[i])});
            if (!codigos[i].trimmed().isEmpty()) {
                codigoExiste.bind(QStringLiteral("C"), codigos[i]).exec();
                codigoExiste.next();
                if (codigoExiste.integer(0) > 0)
                    throw Recusado({i + 1, 1, QStringLiteral("o código %1 já pertence a outro cliente.").arg(codigos[i])});
            }
        }
        // The statement's parameters carry the column names, so binding by colunas[k] doesn't
        // depend on the column order in its text.
        Sql ins(texto, db);
        for (int i = 0; i < clientes.size(); ++i) {
            const Linha& v = clientes[i];
            for (int k = 0; k < v.size(); ++k) {
                const QString& nome = colunas[k];
                const QVariant& x = v[k];
                // Binds by the value's type: Money through its own overload, a QDate as a date or
                // as NULL when invalid, a null QVariant (a blank code) as NULL text, and anything
                // else as text.
                if (x.metaType() == QMetaType::fromType<Money>())
                    ins.bind(nome, x.value<Money>());
                else if (x.typeId() == QMetaType::QDate)
                    x.toDate().isValid() ? void(ins.bind(nome, x.toDate())) : void(ins.bindNull(nome, QMetaType::QDate));
                else if (x.isNull())
                    ins.bindNull(nome, QMetaType::QString);
                else
                    ins.bind(nome, x.toString());
            }
            ins.exec();
            avancar(p, i + 1, clientes.size());
        }
        registrar(QStringLiteral("Importou Banco de Dados de Clientes (Sem Endereços)"), clientes.size(), db);
        return int(clientes.size());
    });
}

// There are four fields: the customer code, untrimmed as importarClientes stored it, then the
// work, home and guarantor addresses. Each line updates the customer whose COD_CLIENTE equals the
// code exactly, so customers must be imported first.
int importarEnderecos(const QStringList& linhas, const Progresso& p, Database& db)
{
    naoVazio(linhas);
    const QHash<QString, int> larguras = ArquivoLegado::largurasTexto(QStringLiteral("CLIENTE"), db);
    struct Endereco {
        QString codigo, trabalho, casa, avalista;
    };
    QList<Endereco> enderecos;
    for (int i = 0; i < linhas.size(); ++i) {
        const Campos c(linhas[i], i + 1, 4);
        Endereco e;
        e.codigo = c.texto(1, largura(larguras, QStringLiteral("COD_CLIENTE")), false);
        e.trabalho = c.texto(2, largura(larguras, QStringLiteral("END_TRABALHO")));
        e.casa = c.texto(3, largura(larguras, QStringLiteral("ENDERECO")));
        e.avalista = c.texto(4, largura(larguras, QStringLiteral("AVAL_ENDERECO")));
        enderecos << e;
    }
    return gravar(QStringLiteral("Os endereços não foram importados"), db, [&] {
        ClientesPorCodigo clientes(db);
        // All codes are resolved before the first UPDATE, so a missing one refuses the file with
        // no row changed. The loop below asks for each code again and is answered from
        // ClientesPorCodigo's cache without a second query.
        for (int i = 0; i < enderecos.size(); ++i)
            if (clientes.chave(enderecos[i].codigo).isEmpty())
                throw Recusado({i + 1, 1, QStringLiteral("nenhum cliente tem o código \"%1\".").arg(enderecos[i].codigo)});
        Sql up(QStringLiteral("UPDATE CLIENTE SET END_TRABALHO = :T, ENDERECO = :E, AVAL_ENDERECO = :A "
                              "WHERE ID_CLIENTE = :K"),
               db);
        for (int i = 0; i < enderecos.size(); ++i) {
            const Endereco& e = enderecos[i];
            up.bind(QStringLiteral("T"), e.trabalho)
                .bind(QStringLiteral("E"), e.casa)
                .bind(QStringLiteral("A"), e.avalista)
                .bind(QStringLiteral("K"), clientes.chave(e.codigo))
                .exec();
            avancar(p, i + 1, enderecos.size());
        }
        registrar(QStringLiteral("Importou Banco de Dados de Clientes (Apenas Endereços)"), enderecos.size(), db);
        return int(enderecos.size());
    });
}

// There are six fields: customer code, user, account date, due date, payment date and amount. The
// account date is only checked and kept as written to group lines. Due and payment dates may be
// empty.
int importarContasReceber(const QStringList& linhas, const Progresso& p, Database& db)
{
    naoVazio(linhas);
    const QHash<QString, int> larguras = ArquivoLegado::largurasTexto(QStringLiteral("RECEBER_DETALHE"), db);
    const QHash<QString, int> largurasCliente = ArquivoLegado::largurasTexto(QStringLiteral("CLIENTE"), db);
    struct Parcela {
        QString codigo, usuario, conta;   // conta: the account's date as written
        QDate vencimento, pagamento;
        Money valor;
    };
    QList<Parcela> parcelas;
    for (int i = 0; i < linhas.size(); ++i) {
        const Campos c(linhas[i], i + 1, 6);
        Parcela x;
        x.codigo = c.texto(1, largura(largurasCliente, QStringLiteral("COD_CLIENTE")), false);
        x.usuario = c.texto(2, largura(larguras, QStringLiteral("USUARIO")));
        x.conta = c.simples(3);
        // The parsed date is discarded. Only its form is checked, because the text itself is what
        // groups lines below.
        c.data(3, x.conta, true);
        x.vencimento = c.data(4, c.simples(4), true);
        x.pagamento = c.data(5, c.simples(5), true);
        x.valor = c.dinheiro(6, Limite15_2);
        parcelas << x;
    }
    return gravar(QStringLiteral("As contas a receber não foram importadas"), db, [&] {
        ClientesPorCodigo clientes(db);
        for (int i = 0; i < parcelas.size(); ++i)
            if (clientes.chave(parcelas[i].codigo).isEmpty())
                throw Recusado({i + 1, 1, QStringLiteral("nenhum cliente tem o código \"%1\".").arg(parcelas[i].codigo)});
        Sql conta(QStringLiteral("UPDATE RECEBER SET DESCRICAO = :D, VALOR = 0, ID_CLIENTE = :C, ID_PEDIDO = 0, "
                                 "CREDIARIO = 'S' WHERE ID_RECEBER = :K"),
                  db);
        Sql parcela(QStringLiteral("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, DATA_PAG, USUARIO, FORMA_PAG, "
                                   "DATA_BAIXA, CREDIARIO, COMPUTAR, TALAO) "
                                   "VALUES (:K, :V, :VENC, :PAG, :U, :F, :BAIXA, 'S', 'S', NULL)"),
                    db);
        // An empty date is bound as NULL. The payment date also fills DATA_BAIXA, so a paid parcel
        // is settled on the day it was paid and an unpaid one stays open.
        const auto data = [](Sql& q, const QString& nome, const QDate& d) {
            d.isValid() ? void(q.bind(nome, d)) : void(q.bindNull(nome, QMetaType::QDate));
        };
        int contas = 0;
        int id = 0;
        for (int i = 0; i < parcelas.size(); ++i) {
            const Parcela& x = parcelas[i];
            // Consecutive lines with the same code, user and account text make one account, and
            // only the line before is compared, so an account's parcels must be adjacent in the
            // file. Example: codes A, A, B, A with equal user and account text give three
            // accounts, the last A apart from the first.
            const bool nova = i == 0 || x.codigo != parcelas[i - 1].codigo || x.usuario != parcelas[i - 1].usuario
                              || x.conta != parcelas[i - 1].conta;
            if (nova) {
                // The id from Receber::novoReceber names the RECEBER row the UPDATE then fills
                // with the customer, a fixed description, VALOR 0 and CREDIARIO 'S'. Every later
                // parcel of the group uses that id.
                id = Receber::novoReceber(db);
                conta.bind(QStringLiteral("D"), QStringLiteral("(CONTA DERIVADA DO SISTEMA ANTIGO)"))
                    .bind(QStringLiteral("C"), clientes.chave(x.codigo))
                    .bind(QStringLiteral("K"), id)
                    .exec();
                ++contas;
            }
            parcela.bind(QStringLiteral("K"), id).bind(QStringLiteral("V"), x.valor);
            data(parcela, QStringLiteral("VENC"), x.vencimento);
            data(parcela, QStringLiteral("PAG"), x.pagamento);
            data(parcela, QStringLiteral("BAIXA"), x.pagamento);
            parcela.bind(QStringLiteral("U"), x.usuario).bind(QStringLiteral("F"), Receber::Dinheiro).exec();
            avancar(p, i + 1, parcelas.size());
        }
        // Logged directly rather than through registrar so both counts appear: accounts created
        // and parcels written. The return value counts parcels.
        RegistrarLog(QStringLiteral("Suporte -> Importou Banco de Dados de Contas a Receber (%1 contas, %2 parcelas)")
                         .arg(contas)
                         .arg(parcelas.size()),
                     db);
        return int(parcelas.size());
    });
}

// ------------------------------------------------------------------ repairs

int corrigirFotosFuncionarios(const QString& pastaPrograma, const Progresso& p, Database& db)
{
    // An employee whose key has exactly eleven digits gets FOTO set to img/func/<digits>.jpg under
    // the program folder, but only when that file exists.
    const QString pasta = QDir(pastaPrograma).filePath(QStringLiteral("img/func"));
    // canonicalFilePath is empty when the folder doesn't exist, and then no employee is changed.
    // It is resolved once so each photo's resolved path can be checked against it.
    const QString pastaReal = QFileInfo(pasta).canonicalFilePath();
    return gravar(QStringLiteral("As fotos não foram corrigidas"), db, [&] {
        Sql todos(QStringLiteral("SELECT ID_FUNCIONARIO FROM FUNCIONARIO ORDER BY ID_FUNCIONARIO"), db);
        todos.exec();
        Sql up(QStringLiteral("UPDATE FUNCIONARIO SET FOTO = :F WHERE ID_FUNCIONARIO = :K"), db);
        int n = 0;
        int feito = 0;
        while (todos.next()) {
            const QString chave = todos.text(0);
            const QString d = Funcionarios::digitos(chave);
            // Progress counts every employee, changed or not; the number returned and logged
            // counts only those updated.
            avancar(p, ++feito, todos.rowCount());
            // Only a CPF's eleven digits name a file, and only one inside img/func.
            static const QRegularExpression onze(QStringLiteral("^\\d{11}$"));
            if (!onze.match(d).hasMatch() || pastaReal.isEmpty())
                continue;
            const QString arquivo = QDir(pasta).filePath(d + QStringLiteral(".jpg"));
            const QFileInfo info(arquivo);
            // The photo's resolved path must start with the folder's resolved path plus '/', so a
            // link leading outside img/func is skipped. The value stored is the unresolved path
            // under the program folder.
            if (!info.isFile() || !info.canonicalFilePath().startsWith(pastaReal + u'/'))
                continue;
            up.bind(QStringLiteral("F"), arquivo).bind(QStringLiteral("K"), chave).exec();
            ++n;
        }
        registrar(QStringLiteral("Corrigiu Endereçamento de Imagens de Funcionários"), n, db);
        return n;
    });
}

// Reopens the parcels marked as remaining balance where Receber::sqlEmSaldoDevedor still holds,
// drops the mark everywhere else, and zeroes every customer's RESTANTE and DATA_SALDO. It then
// recomputes the statuses of the receivables and customers touched. It returns the number of
// customers whose RESTANTE was nonzero.
int zerarSaldosRestantes(const Progresso& p, Database& db)
{
    return gravar(QStringLiteral("Os saldos restantes não foram zerados"), db, [&] {
        // The lines the balances hold open again, read before the balances go: a rolled line
        // whose balance was refinanced is owed in the new plan and stays closed. The
        // receivables whose debts open again, and their customers, then get the status of
        // their lines.
        const QString mantidas = QStringLiteral("EXISTS (SELECT 1 FROM RECEBER R WHERE R.ID_RECEBER = D.ID_RECEBER AND ")
                                 + Receber::sqlEmSaldoDevedor(QStringLiteral("D"), QStringLiteral("R")) + u')';
        // This query filters on SALDO_DEVEDOR = 'S', which the next two UPDATEs clear, so it must
        // run first or it would find nothing to refresh.
        Sql contas(QStringLiteral("SELECT DISTINCT D.ID_RECEBER, R.ID_CLIENTE FROM RECEBER_DETALHE D "
                                  "JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER WHERE D.SALDO_DEVEDOR = 'S' AND ")
                       + Receber::sqlEmSaldoDevedor(QStringLiteral("D"), QStringLiteral("R")),
                   db);
        QList<int> reabertas;
        QSet<QString> donos;
        contas.forEach([&](const Sql& c) {
            reabertas << c.integer(0);
            // A receivable without a customer still gets its own status refreshed but adds no
            // owner.
            if (!c.isNull(1))
                donos.insert(c.text(1));
        });
        // Reopening clears the payment, cash, settlement and talão fields and the mark itself, and
        // sets COMPUTAR to 'S'. `mantidas` applies the same rule as the query above, so the
        // parcels reopened belong to the receivables just listed.
        Sql(QStringLiteral("UPDATE RECEBER_DETALHE D SET DATA_BAIXA = NULL, ID_CAIXA = NULL, COMPUTAR = 'S', FORMA_PAG = NULL, "
                           "TALAO = NULL, DATA_PAG = NULL, SALDO_DEVEDOR = NULL WHERE D.SALDO_DEVEDOR = 'S' AND ")
                + mantidas,
            db)
            .exec();
        // A mark left on a line of a customer without a balance (rows copied from elsewhere)
        // holds nothing: it goes with the balances.
        Sql(QStringLiteral("UPDATE RECEBER_DETALHE SET SALDO_DEVEDOR = NULL WHERE SALDO_DEVEDOR = 'S'"), db).exec();
        Sql clientes(QStringLiteral("UPDATE CLIENTE SET RESTANTE = 0, DATA_SALDO = NULL WHERE RESTANTE <> 0"), db);
        clientes.exec();
        const int n = clientes.rowsAffected();
        // Each listed receivable is refreshed once, since the query yields one row per receivable.
        // Then each distinct customer, gathered in a QSet, is refreshed once.
        for (int id : reabertas)
            Receber::atualizarSituacao(QString(), id, db);
        for (const QString& c : donos)
            Receber::atualizarSituacao(c, 0, db);
        // The whole run is a single progress step, reported as done.
        avancar(p, n, n);
        registrar(QStringLiteral("Zerou Saldos Restantes de Todos os Clientes"), n, db);
        return n;
    });
}

namespace {

// The rows a code is given to, and the code's column.
enum class Cadastro { Clientes, Funcionarios };

// Holds three SQL texts per register: one to find rows without a code, one to give a code, and a
// lock name.
struct Codigos {
    const char* semCodigo;  // the rows without a code, in name order
    const char* dar;        // gives :C to the row :K while it still has none
    // The name passed to serializeCheck before any code of this register is handed out.
    const char* trava;
};

// The array is indexed by the Cadastro value, so its rows must stay in the enum's order: Clientes
// first, then Funcionarios.
const Codigos& codigosDe(Cadastro c)
{
    static const Codigos porCadastro[] = {
        {"SELECT ID_CLIENTE FROM CLIENTE WHERE COD_CLIENTE IS NULL ORDER BY NOME, ID_CLIENTE",
         "UPDATE CLIENTE SET COD_CLIENTE = :C WHERE ID_CLIENTE = :K AND COD_CLIENTE IS NULL", "CLIENTE.COD_CLIENTE"},
        {"SELECT ID_FUNCIONARIO FROM FUNCIONARIO WHERE COD_FUNCIONARIO IS NULL ORDER BY NOME, ID_FUNCIONARIO",
         "UPDATE FUNCIONARIO SET COD_FUNCIONARIO = :C WHERE ID_FUNCIONARIO = :K AND COD_FUNCIONARIO IS NULL",
         "FUNCIONARIO.COD_FUNCIONARIO"},
    };
    return porCadastro[static_cast<int>(c)];
}

// Gives codes after the highest held to the rows without one, in name order.
// `proximo` tells the code the register would give next.
int atribuirCodigos(Cadastro cadastro, const std::function<QString(Database&)>& proximo, const QString& acao,
                    const Progresso& p, Database& db)
{
    const Codigos& c = codigosDe(cadastro);
    return gravar(QStringLiteral("Os códigos não foram atribuídos"), db, [&] {
        serializeCheck(QString::fromLatin1(c.trava), db);
        // The first code is what the register would give next, read after the lock, and codes then
        // rise by one per row. Example: if proximo gives 0042 and three rows lack a code, they get
        // 0042, 0043 and 0044 in name order.
        const int primeiro = proximo(db).toInt();
        Sql novos(QString::fromLatin1(c.semCodigo), db);
        novos.exec();
        // Codes have four digits, so the last one given may be at most 9999. Starting from 9990,
        // ten rows end at 9999 and pass, while eleven would end at 10000 and throw
        // CodigosEsgotados before any update.
        if (novos.rowCount() > 0 && primeiro + novos.rowCount() - 1 > 9999)
            throw CodigosEsgotados();
        Sql up(QString::fromLatin1(c.dar), db);
        int n = 0;
        while (novos.next()) {
            // Each code is zero-padded to four digits, so 7 becomes 0007. The UPDATE's IS NULL
            // condition only fills a row still without a code.
            up.bind(QStringLiteral("C"), QStringLiteral("%1").arg(primeiro + n, 4, 10, QLatin1Char('0')))
                .bind(QStringLiteral("K"), novos.text(0))
                .exec();
            ++n;
            avancar(p, n, novos.rowCount());
        }
        registrar(acao, n, db);
        return n;
    });
}

} // namespace

int codigosClientesNovos(const Progresso& p, Database& db)
{
    // The lambda adapts Clientes::proximoCodigo to the call atribuirCodigos makes after taking the
    // lock on CLIENTE.COD_CLIENTE.
    return atribuirCodigos(Cadastro::Clientes, [](Database& d) { return Clientes::proximoCodigo(d); },
                           QStringLiteral("Atribuiu Código a Clientes Novos"), p, db);
}

int codigosFuncionariosNovos(const Progresso& p, Database& db)
{
    // The same for employees, with Funcionarios::proximoCodigo and the lock on
    // FUNCIONARIO.COD_FUNCIONARIO.
    return atribuirCodigos(Cadastro::Funcionarios, [](Database& d) { return Funcionarios::proximoCodigo(d); },
                           QStringLiteral("Atribuiu Código a Funcionários Novos"), p, db);
}

int atualizarSituacoes(const Progresso& p, Database& db)
{
    // The status rule of the receivables, for every row at once: 'O' nothing open on live
    // receivables, 'A' something open due before today, else 'V'.
    return gravar(QStringLiteral("As situações não foram atualizadas"), db, [&] {
        // The customer UPDATE has no WHERE, so every customer is rewritten, and rowsAffected (the
        // count returned) is the number of customers.
        Sql clientes(QStringLiteral(
                         "UPDATE CLIENTE C SET SITUACAO = CASE "
                         "WHEN NOT EXISTS (SELECT 1 FROM RECEBER R JOIN RECEBER_DETALHE D ON D.ID_RECEBER = R.ID_RECEBER "
                         "WHERE R.ID_CLIENTE = C.ID_CLIENTE AND R.EXCLUIDO = 'N' AND D.DATA_BAIXA IS NULL) THEN 'O' "
                         "WHEN EXISTS (SELECT 1 FROM RECEBER R JOIN RECEBER_DETALHE D ON D.ID_RECEBER = R.ID_RECEBER "
                         "WHERE R.ID_CLIENTE = C.ID_CLIENTE AND R.EXCLUIDO = 'N' AND D.DATA_BAIXA IS NULL "
                         "AND D.DATA_VENC < :HOJE) THEN 'A' ELSE 'V' END"),
                     db);
        // Today comes from Clock. A parcel due today is not late, since the test is DATA_VENC <
        // :HOJE.
        clientes.bind(QStringLiteral("HOJE"), Clock::today()).exec();
        const int n = clientes.rowsAffected();
        // The same rule per receivable. A receivable whose EXCLUIDO isn't 'N' matches no open
        // parcel and so gets 'O'. These rows are not counted in the result.
        Sql(QStringLiteral("UPDATE RECEBER X SET SITUACAO = CASE "
                           "WHEN NOT EXISTS (SELECT 1 FROM RECEBER R JOIN RECEBER_DETALHE D ON D.ID_RECEBER = R.ID_RECEBER "
                           "WHERE R.ID_RECEBER = X.ID_RECEBER AND R.EXCLUIDO = 'N' AND D.DATA_BAIXA IS NULL) THEN 'O' "
                           "WHEN EXISTS (SELECT 1 FROM RECEBER R JOIN RECEBER_DETALHE D ON D.ID_RECEBER = R.ID_RECEBER "
                           "WHERE R.ID_RECEBER = X.ID_RECEBER AND R.EXCLUIDO = 'N' AND D.DATA_BAIXA IS NULL "
                           "AND D.DATA_VENC < :HOJE) THEN 'A' ELSE 'V' END"),
            db)
            .bind(QStringLiteral("HOJE"), Clock::today())
            .exec();
        avancar(p, n, n);
        registrar(QStringLiteral("Atualizou Situação de Clientes"), n, db);
        return n;
    });
}

// Creates stock rows with zero stock and balance for every colour-by-fabric pair linked to a live
// product or set that lacks its row. Example: a product linked to 2 colours and 3 fabrics, holding
// none of those rows, gains 6. Products with EXCLUIDO 'S' or listed in ANULACAO are left out, and
// a NULL EXCLUIDO counts as live.
int criarLinhasEstoque(const Progresso& p, Database& db)
{
    // One statement per kind: every colour and fabric linked to a live product (set) without
    // its row. DISTINCT: a link held twice still makes one row.
    const QString produtos = QStringLiteral(
        "INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) "
        "SELECT DISTINCT P.ID_PRODUTO, 0, CP.ID_COR, CE.ID_ESTOFADO, 0, 0 FROM PRODUTO P "
        "JOIN COR_PRODUTO CP ON CP.ID_PRODUTO = P.ID_PRODUTO "
        "JOIN COR_ESTOFADO CE ON CE.ID_PRODUTO = P.ID_PRODUTO "
        "WHERE COALESCE(P.EXCLUIDO, 'N') <> 'S' "
        "AND NOT EXISTS (SELECT 1 FROM ANULACAO ANL WHERE ANL.ID_PRODUTO = P.ID_PRODUTO) "
        "AND NOT EXISTS (SELECT 1 FROM ESTOQUE E WHERE E.ID_PRODUTO = P.ID_PRODUTO AND COALESCE(E.ID_CONJUNTO, 0) = 0 "
        "AND E.ID_COR = CP.ID_COR AND E.ID_ESTOFADO = CE.ID_ESTOFADO)");
    const QString conjuntos = QStringLiteral(
        "INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) "
        "SELECT DISTINCT 0, J.ID_CONJUNTO, CP.ID_COR, CE.ID_ESTOFADO, 0, 0 FROM CONJUNTO J "
        "JOIN COR_PRODUTO CP ON CP.ID_CONJUNTO = J.ID_CONJUNTO "
        "JOIN COR_ESTOFADO CE ON CE.ID_CONJUNTO = J.ID_CONJUNTO "
        "WHERE NOT EXISTS (SELECT 1 FROM ANULACAO ANL WHERE ANL.ID_CONJUNTO = J.ID_CONJUNTO) "
        "AND NOT EXISTS (SELECT 1 FROM ESTOQUE E WHERE E.ID_CONJUNTO = J.ID_CONJUNTO AND COALESCE(E.ID_PRODUTO, 0) = 0 "
        "AND E.ID_COR = CP.ID_COR AND E.ID_ESTOFADO = CE.ID_ESTOFADO)");
    return gravar(QStringLiteral("O estoque não foi atualizado"), db, [&] {
        Sql a(produtos, db);
        a.exec();
        avancar(p, 1, 2);
        Sql b(conjuntos, db);
        b.exec();
        avancar(p, 2, 2);
        // The count is the rows inserted by both statements together.
        const int n = a.rowsAffected() + b.rowsAffected();
        registrar(QStringLiteral("Atualizou Estoque de Produtos e Conjuntos"), n, db);
        return n;
    });
}

// Links colour 1 and fabric 1 to each product in PRODUTO that lacks the link, with ID_CONJUNTO 0,
// so sets are not touched. This provides the colour 1 / fabric 1 pair that quantidadesParaEstoque
// tries first once its stock row exists.
int vincularCorEstofadoPadrao(const Progresso& p, Database& db)
{
    return gravar(QStringLiteral("O estoque não foi atualizado"), db, [&] {
        Sql cores(QStringLiteral("INSERT INTO COR_PRODUTO (ID_COR, ID_PRODUTO, ID_CONJUNTO) "
                                 "SELECT 1, P.ID_PRODUTO, 0 FROM PRODUTO P WHERE NOT EXISTS "
                                 "(SELECT 1 FROM COR_PRODUTO C WHERE C.ID_PRODUTO = P.ID_PRODUTO AND C.ID_COR = 1)"),
                  db);
        cores.exec();
        avancar(p, 1, 2);
        Sql estofados(QStringLiteral("INSERT INTO COR_ESTOFADO (ID_ESTOFADO, ID_PRODUTO, ID_CONJUNTO) "
                                     "SELECT 1, P.ID_PRODUTO, 0 FROM PRODUTO P WHERE NOT EXISTS "
                                     "(SELECT 1 FROM COR_ESTOFADO C WHERE C.ID_PRODUTO = P.ID_PRODUTO AND C.ID_ESTOFADO = 1)"),
                      db);
        estofados.exec();
        avancar(p, 2, 2);
        const int n = cores.rowsAffected() + estofados.rowsAffected();
        registrar(QStringLiteral("Atualizou Estoques (1)"), n, db);
        return n;
    });
}

// Copies each product's CARREGO into SALDO of its stock. It returns how many rows were set and a
// list of the products with a nonzero quantity that found no row.
QuantidadesEstoque quantidadesParaEstoque(const Progresso& p, Database& db)
{
    QuantidadesEstoque r;
    gravar(QStringLiteral("O estoque não foi atualizado"), db, [&] {
        r = {}; // a run again after a conflict starts over
        Sql produtos(QStringLiteral("SELECT ID_PRODUTO, CARREGO, DESCRICAO FROM PRODUTO WHERE CARREGO IS NOT NULL ORDER BY ID_PRODUTO"),
                     db);
        produtos.exec();
        // ROWS 1: a product's colour 1 / fabric 1 row held twice takes the quantity once.
        Sql up(QStringLiteral("UPDATE ESTOQUE SET SALDO = :Q WHERE ID_PRODUTO = :K AND COALESCE(ID_CONJUNTO, 0) = 0 "
                              "AND ID_COR = 1 AND ID_ESTOFADO = 1 ROWS 1"),
               db);
        Sql linhas(QStringLiteral("SELECT ID_COR, ID_ESTOFADO FROM ESTOQUE WHERE ID_PRODUTO = :K AND COALESCE(ID_CONJUNTO, 0) = 0 "
                                  "GROUP BY ID_COR, ID_ESTOFADO"),
                   db);
        Sql unica(QStringLiteral("UPDATE ESTOQUE SET SALDO = :Q WHERE ID_PRODUTO = :K AND COALESCE(ID_CONJUNTO, 0) = 0 "
                                 "AND ID_COR IS NOT DISTINCT FROM :C AND ID_ESTOFADO IS NOT DISTINCT FROM :E ROWS 1"),
                  db);
        int feito = 0;
        while (produtos.next()) {
            const int produto = produtos.integer(0);
            const int quantidade = produtos.integer(1);
            // The colour 1 / fabric 1 row is tried first. The single-pair fallback runs only when
            // that UPDATE changes nothing.
            up.bind(QStringLiteral("Q"), quantidade).bind(QStringLiteral("K"), produto).exec();
            int postas = up.rowsAffected();
            if (postas == 0) {
                // Without a colour 1 / fabric 1 row the quantity goes to the product's stock when
                // that stock is a single row; among several colours it has no place of its own.
                linhas.bind(QStringLiteral("K"), produto).exec();
                // The GROUP BY makes rowCount count distinct colour/fabric pairs, so one pair held
                // on several rows counts once and ROWS 1 sets only one of them. With zero pairs or
                // several, nothing is set.
                if (linhas.rowCount() == 1 && linhas.next()) {
                    unica.bind(QStringLiteral("Q"), quantidade).bind(QStringLiteral("K"), produto);
                    // A NULL colour or fabric is bound as NULL and matched by IS NOT DISTINCT
                    // FROM, which matches NULL where = would not.
                    for (const auto& [coluna, nome] : {std::pair{0, "C"}, std::pair{1, "E"}}) {
                        if (linhas.isNull(coluna))
                            unica.bindNull(QString::fromLatin1(nome), QMetaType::Int);
                        else
                            unica.bind(QString::fromLatin1(nome), linhas.integer(coluna));
                    }
                    unica.exec();
                    postas = unica.rowsAffected();
                }
            }
            // A zero quantity needing no place is not reported. Each entry reads "id - description
            // (quantity)".
            if (postas == 0 && quantidade != 0)
                r.naoAtualizados << QStringLiteral("%1 - %2 (%3)").arg(produto).arg(produtos.text(2)).arg(quantidade);
            r.linhas += postas;
            avancar(p, ++feito, produtos.rowCount());
        }
        registrar(QStringLiteral("Atualizou Estoques (2)"), r.linhas, db);
        return r.linhas;
    });
    // gravar's own return value is dropped: r carries both the count and the list, as filled by
    // the run that committed.
    return r;
}

// ------------------------------------------------------------------ export

namespace {

// A text value of an SQL statement: between apostrophes, each apostrophe doubled.
QString literal(const QString& s)
{
    // Doubling apostrophes keeps the text one literal: O'Brien becomes 'O''Brien'.
    QString t = s;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

QString textoOuNulo(const Sql& q, const char* coluna)
{
    // Gives either the word NULL or the column's text as a quoted literal. Numeric columns read
    // this way, such as ID_PRODUTO and UNIDADES_CAIXA, also come out quoted.
    return q.isNull(QString::fromLatin1(coluna)) ? QStringLiteral("NULL") : literal(q.text(QString::fromLatin1(coluna)));
}

QString numeroOuNulo(const Sql& q, const char* coluna)
{
    const QString c = QString::fromLatin1(coluna);
    if (q.isNull(c))
        return QStringLiteral("NULL");
    // Builds the number from cents with the sign set apart, so amounts under one unit keep their
    // sign: -5 cents gives -0.05 and 12345 gives 123.45. There are always two decimals and no
    // thousands separator.
    const qint64 centavos = q.money(c).cents();
    const qint64 a = centavos < 0 ? -centavos : centavos;
    return QStringLiteral("%1%2.%3").arg(centavos < 0 ? QStringLiteral("-") : QString()).arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

// Writes one INSERT per product other than 1, in ID order, carrying the product's own ID. CARREGO
// is always '0', so quantities are not exported.
int exportarProdutos(const QString& arquivo, const Progresso& p, Database& db)
{
    // The default product 1 is in every database, so its line is left out: the file runs
    // whole on a new one.
    Sql q(QStringLiteral("SELECT ID_PRODUTO, DESCRICAO, VALOR_VENDA, AVISAR, VALOR_VAREJO, PAGAR_ROY, REFERENCIA, "
                         "SIT_TRIBUT, DATA_CADASTRO, UN_MEDIDA, UNIDADES_CAIXA, MACARRAO, CUSTO "
                         "FROM PRODUTO WHERE ID_PRODUTO <> 1 ORDER BY ID_PRODUTO"),
          db);
    q.exec();
    QStringList linhas;
    int feito = 0;
    while (q.next()) {
        // DATA_CADASTRO is written month first (MM/dd/yyyy) as a quoted literal, or as NULL.
        const QString data = q.isNull(QStringLiteral("DATA_CADASTRO"))
                                 ? QStringLiteral("NULL")
                                 : literal(q.date(QStringLiteral("DATA_CADASTRO")).toString(QStringLiteral("MM/dd/yyyy")));
        linhas << QStringLiteral("INSERT INTO PRODUTO (ID_PRODUTO,DESCRICAO,CARREGO,VALOR_VENDA,AVISAR,VALOR_VAREJO,"
                                 "PAGAR_ROY,REFERENCIA,SIT_TRIBUT,DATA_CADASTRO,UN_MEDIDA,UNIDADES_CAIXA,MACARRAO,CUSTO) VALUES (")
                      + QStringList{textoOuNulo(q, "ID_PRODUTO"), textoOuNulo(q, "DESCRICAO"), literal(QStringLiteral("0")),
                                    numeroOuNulo(q, "VALOR_VENDA"), textoOuNulo(q, "AVISAR"), numeroOuNulo(q, "VALOR_VAREJO"),
                                    textoOuNulo(q, "PAGAR_ROY"), textoOuNulo(q, "REFERENCIA"), textoOuNulo(q, "SIT_TRIBUT"),
                                    data, textoOuNulo(q, "UN_MEDIDA"), textoOuNulo(q, "UNIDADES_CAIXA"),
                                    textoOuNulo(q, "MACARRAO"), numeroOuNulo(q, "CUSTO")}
                            .join(u',')
                      + QStringLiteral(");");
        avancar(p, ++feito, q.rowCount());
    }
    QString erro;
    // If the file can't be written, the error text is thrown as std::runtime_error before
    // registrar, so no audit row is written. This function is not wrapped in gravar, since it only
    // reads from the database.
    if (!TextFile1252::writeLines(arquivo, linhas, &erro))
        throw std::runtime_error(erro.toStdString());
    registrar(QStringLiteral("Exportou Produtos"), linhas.size(), db);
    return int(linhas.size());
}

} // namespace Suporte
