/*
 * Works over ANULACAO, the recycle bin: a record counts as deleted while some ANULACAO row holds
 * its key in the column for its kind, and rows of other kinds hold 0 there. The list definitions
 * (montarDefinicoes) and their statements (textos) are two tables indexed by the value of Lista.
 * naoAnulado and vinculoNaoAnulado produce NOT EXISTS fragments that other statements, such as the
 * alert lists, embed to hide marked records. listar shows the marked records of one kind.
 * restaurar checks refusals and, for kinds with a deletion flag, that the record is still live,
 * then removes one mark and writes the audit row in one transaction. Purchases span two tables and
 * take their own path through listarCompras and restaurarCompra.
 */
#include "Anulacoes.h"

#include "Sessao.h"

#include <QHash>
#include <QRegularExpression>

#include <optional>

namespace Anulacoes {

namespace {

// The lists: captions, names and the columns they show (their statements are in textos()).
QList<Definicao> montarDefinicoes()
{
    // Builds one Definicao. texto means the key column is read as text (chaveTexto), and flag
    // names the column that deletes the record by itself, empty when the kind has none.
    const auto d = [](Lista l, const char* titulo, const char* nome, const char* tabela, const char* chave,
                      const char* descricao, const char* anulacao, bool texto = false, const char* flag = "") {
        return Definicao{l,
                         QString::fromUtf8(titulo),
                         QString::fromUtf8(nome),
                         QString::fromLatin1(tabela),
                         QString::fromLatin1(chave),
                         QString::fromLatin1(descricao),
                         QString::fromLatin1(anulacao),
                         texto,
                         QString::fromLatin1(flag)};
    };
    // Both kinds of purchase in one list (see listarCompras): key, date and kind.
    const auto compras = [&] {
        // Purchases also name colunaTipo, the kind column that listarCompras produces, since a key
        // alone does not tell which entry table it belongs to.
        Definicao c = d(Lista::Compras, "Compras", "rbCompras", "ENTRADA_MATERIA", "ID_ENTRADA", "DATA", "ID_ENTRADA");
        c.colunaTipo = QStringLiteral("TIPO");
        return c;
    };
    // The order here must match Lista, because definicao reads this list by the enum's integer
    // value.
    return {
        d(Lista::Clientes, "Clientes", "rbClientes", "CLIENTE", "ID_CLIENTE", "NOME", "ID_CLIENTE", true, "EXCLUIDO"),
        d(Lista::Usuarios, "Usuários", "rbUsuarios", "USUARIO", "ID_USUARIO", "LOGIN", "ID_USUARIO"),
        d(Lista::Materias, "Matéria-Prima", "rbMateriaPrima", "MATERIA", "ID_MATERIA", "DESCRICAO", "ID_MATERIA"),
        d(Lista::Funcionarios, "Funcionários", "rbFuncionarios", "FUNCIONARIO", "ID_FUNCIONARIO", "NOME", "ID_FUNCIONARIO",
          true, "DEMITIDO"),
        compras(),
        d(Lista::Cores, "Cores de Produtos", "rbCoresProdutos", "COR", "ID_COR", "COR", "ID_COR"),
        d(Lista::PagamentoFuncionarios, "Pagamento de Funcionários", "rbPagamentoFuncionarios", "FUNCIONARIO_PAGAMENTO",
          "COD_GERAL_F_P", "ID_FUNCIONARIO_PAGAMENTO", "COD_GERAL_F_P"),
        d(Lista::Fornecedores, "Fornecedores", "rbFornecedores", "FORNECEDOR", "ID_FORNECEDOR", "NOME", "ID_FORNECEDOR", true),
        d(Lista::Caixa, "Caixa", "rbCaixa", "CAIXA", "ID_CAIXA", "DATA_ABERT", "ID_CAIXA"),
        d(Lista::Cheques, "Cheques", "rbCheques", "CHEQUE", "COD_GERAL_CHEQUE", "VALOR", "COD_GERAL_CHEQUE"),
        d(Lista::Pagar, "Contas a Pagar", "rbContasPagar", "PAGAR", "ID_PAGAR", "DESCRICAO", "ID_PAGAR"),
        d(Lista::Receber, "Contas a Receber", "rbContasReceber", "RECEBER", "ID_RECEBER", "DESCRICAO", "ID_RECEBER"),
        d(Lista::Pedidos, "Pedidos", "rbPedidos", "PEDIDO", "ID_PEDIDO", "DATA_PEDIDO", "ID_PEDIDO"),
        d(Lista::Conjuntos, "Conjuntos", "rbConjuntos", "CONJUNTO", "ID_CONJUNTO", "DESCRICAO", "ID_CONJUNTO"),
        d(Lista::Repasse, "Repasse de Produção", "rbRepasse", "REPASSE", "ID_REPASSE", "DATA", "ID_REPASSE"),
        d(Lista::Produtos, "Produtos", "rbProdutos", "PRODUTO", "ID_PRODUTO", "DESCRICAO", "ID_PRODUTO", false, "EXCLUIDO"),
    };
}

// Binds the key with the type of its column; false when an integer key is not a number.
bool bindChave(Sql& q, const Definicao& d, const QString& chave)
{
    // Text keys are bound unchanged. Integer keys are trimmed and converted first, so ' 12 ' binds
    // 12 and '12a' returns false.
    if (d.chaveTexto) {
        q.bind(QStringLiteral("K"), chave);
        return true;
    }
    bool ok = false;
    const int id = chave.trimmed().toInt(&ok);
    if (!ok)
        return false;
    q.bind(QStringLiteral("K"), id);
    return true;
}

// The complete statements of each list, in the order of Lista: its marked records, the mark
// of one record and, for a kind deleted by its own flag, whether the record is still live.
struct Textos {
    // All marked records of the kind, keyed and described; the mark query of one key returns its
    // bin rows in ID_ANULACAO order; vivo is null for kinds without a flag.
    const char* lista;
    const char* marca;
    const char* vivo;
};

const Textos& textos(Lista lista)
{
    // Indexed by the value of Lista, like definicoes(). The Compras slot is null because its
    // statements live in listarCompras and restaurarCompra. In each list statement, '<> :VAZIO'
    // keeps bin rows of other kinds, which hold 0, from marking a record keyed 0.
    static const Textos porLista[] = {
        {"SELECT T.ID_CLIENTE, T.NOME FROM CLIENTE T WHERE T.ID_CLIENTE IN "
         "(SELECT A.ID_CLIENTE FROM ANULACAO A WHERE A.ID_CLIENTE <> :VAZIO) "
         "AND COALESCE(T.EXCLUIDO, 'N') <> 'S' ORDER BY T.ID_CLIENTE",
         "SELECT ID_ANULACAO FROM ANULACAO WHERE ID_CLIENTE = :K ORDER BY ID_ANULACAO",
         "SELECT ID_CLIENTE FROM CLIENTE WHERE ID_CLIENTE = :K AND COALESCE(EXCLUIDO, 'N') <> 'S'"},
        {"SELECT T.ID_USUARIO, T.LOGIN FROM USUARIO T WHERE T.ID_USUARIO IN "
         "(SELECT A.ID_USUARIO FROM ANULACAO A WHERE A.ID_USUARIO <> :VAZIO) "
         "ORDER BY T.ID_USUARIO",
         "SELECT ID_ANULACAO FROM ANULACAO WHERE ID_USUARIO = :K ORDER BY ID_ANULACAO",
         nullptr},
        {"SELECT T.ID_MATERIA, T.DESCRICAO FROM MATERIA T WHERE T.ID_MATERIA IN "
         "(SELECT A.ID_MATERIA FROM ANULACAO A WHERE A.ID_MATERIA <> :VAZIO) "
         "ORDER BY T.ID_MATERIA",
         "SELECT ID_ANULACAO FROM ANULACAO WHERE ID_MATERIA = :K ORDER BY ID_ANULACAO",
         nullptr},
        {"SELECT T.ID_FUNCIONARIO, T.NOME FROM FUNCIONARIO T WHERE T.ID_FUNCIONARIO IN "
         "(SELECT A.ID_FUNCIONARIO FROM ANULACAO A WHERE A.ID_FUNCIONARIO <> :VAZIO) "
         "AND COALESCE(T.DEMITIDO, 'N') <> 'S' ORDER BY T.ID_FUNCIONARIO",
         "SELECT ID_ANULACAO FROM ANULACAO WHERE ID_FUNCIONARIO = :K ORDER BY ID_ANULACAO",
         "SELECT ID_FUNCIONARIO FROM FUNCIONARIO WHERE ID_FUNCIONARIO = :K AND COALESCE(DEMITIDO, 'N') <> 'S'"},
        {nullptr, nullptr, nullptr}, // Compras: two tables, see listarCompras and restaurarCompra
        {"SELECT T.ID_COR, T.COR FROM COR T WHERE T.ID_COR IN "
         "(SELECT A.ID_COR FROM ANULACAO A WHERE A.ID_COR <> :VAZIO) "
         "ORDER BY T.ID_COR",
         "SELECT ID_ANULACAO FROM ANULACAO WHERE ID_COR = :K ORDER BY ID_ANULACAO",
         nullptr},
        {"SELECT T.COD_GERAL_F_P, T.ID_FUNCIONARIO_PAGAMENTO FROM FUNCIONARIO_PAGAMENTO T WHERE T.COD_GERAL_F_P IN "
         "(SELECT A.COD_GERAL_F_P FROM ANULACAO A WHERE A.COD_GERAL_F_P <> :VAZIO) "
         "ORDER BY T.COD_GERAL_F_P",
         "SELECT ID_ANULACAO FROM ANULACAO WHERE COD_GERAL_F_P = :K ORDER BY ID_ANULACAO",
         nullptr},
        {"SELECT T.ID_FORNECEDOR, T.NOME FROM FORNECEDOR T WHERE T.ID_FORNECEDOR IN "
         "(SELECT A.ID_FORNECEDOR FROM ANULACAO A WHERE A.ID_FORNECEDOR <> :VAZIO) "
         "ORDER BY T.ID_FORNECEDOR",
         "SELECT ID_ANULACAO FROM ANULACAO WHERE ID_FORNECEDOR = :K ORDER BY ID_ANULACAO",
         nullptr},
        {"SELECT T.ID_CAIXA, T.DATA_ABERT FROM CAIXA T WHERE T.ID_CAIXA IN "
         "(SELECT A.ID_CAIXA FROM ANULACAO A WHERE A.ID_CAIXA <> :VAZIO) "
         "ORDER BY T.ID_CAIXA",
         "SELECT ID_ANULACAO FROM ANULACAO WHERE ID_CAIXA = :K ORDER BY ID_ANULACAO",
         nullptr},
        {"SELECT T.COD_GERAL_CHEQUE, T.VALOR FROM CHEQUE T WHERE T.COD_GERAL_CHEQUE IN "
         "(SELECT A.COD_GERAL_CHEQUE FROM ANULACAO A WHERE A.COD_GERAL_CHEQUE <> :VAZIO) "
         "ORDER BY T.COD_GERAL_CHEQUE",
         "SELECT ID_ANULACAO FROM ANULACAO WHERE COD_GERAL_CHEQUE = :K ORDER BY ID_ANULACAO",
         nullptr},
        {"SELECT T.ID_PAGAR, T.DESCRICAO FROM PAGAR T WHERE T.ID_PAGAR IN "
         "(SELECT A.ID_PAGAR FROM ANULACAO A WHERE A.ID_PAGAR <> :VAZIO) "
         "ORDER BY T.ID_PAGAR",
         "SELECT ID_ANULACAO FROM ANULACAO WHERE ID_PAGAR = :K ORDER BY ID_ANULACAO",
         nullptr},
        {"SELECT T.ID_RECEBER, T.DESCRICAO FROM RECEBER T WHERE T.ID_RECEBER IN "
         "(SELECT A.ID_RECEBER FROM ANULACAO A WHERE A.ID_RECEBER <> :VAZIO) "
         "ORDER BY T.ID_RECEBER",
         "SELECT ID_ANULACAO FROM ANULACAO WHERE ID_RECEBER = :K ORDER BY ID_ANULACAO",
         nullptr},
        {"SELECT T.ID_PEDIDO, T.DATA_PEDIDO FROM PEDIDO T WHERE T.ID_PEDIDO IN "
         "(SELECT A.ID_PEDIDO FROM ANULACAO A WHERE A.ID_PEDIDO <> :VAZIO) "
         "ORDER BY T.ID_PEDIDO",
         "SELECT ID_ANULACAO FROM ANULACAO WHERE ID_PEDIDO = :K ORDER BY ID_ANULACAO",
         nullptr},
        {"SELECT T.ID_CONJUNTO, T.DESCRICAO FROM CONJUNTO T WHERE T.ID_CONJUNTO IN "
         "(SELECT A.ID_CONJUNTO FROM ANULACAO A WHERE A.ID_CONJUNTO <> :VAZIO) "
         "ORDER BY T.ID_CONJUNTO",
         "SELECT ID_ANULACAO FROM ANULACAO WHERE ID_CONJUNTO = :K ORDER BY ID_ANULACAO",
         nullptr},
        {"SELECT T.ID_REPASSE, T.DATA FROM REPASSE T WHERE T.ID_REPASSE IN "
         "(SELECT A.ID_REPASSE FROM ANULACAO A WHERE A.ID_REPASSE <> :VAZIO) "
         "ORDER BY T.ID_REPASSE",
         "SELECT ID_ANULACAO FROM ANULACAO WHERE ID_REPASSE = :K ORDER BY ID_ANULACAO",
         nullptr},
        {"SELECT T.ID_PRODUTO, T.DESCRICAO FROM PRODUTO T WHERE T.ID_PRODUTO IN "
         "(SELECT A.ID_PRODUTO FROM ANULACAO A WHERE A.ID_PRODUTO <> :VAZIO) "
         "AND COALESCE(T.EXCLUIDO, 'N') <> 'S' ORDER BY T.ID_PRODUTO",
         "SELECT ID_ANULACAO FROM ANULACAO WHERE ID_PRODUTO = :K ORDER BY ID_ANULACAO",
         "SELECT ID_PRODUTO FROM PRODUTO WHERE ID_PRODUTO = :K AND COALESCE(EXCLUIDO, 'N') <> 'S'"},
    };
    return porLista[static_cast<int>(lista)];
}

bool ehVazio(const Definicao& d, const QString& chave)
{
    // True for the kind's empty key: exactly '0' for text keys, and any text whose trimmed integer
    // value is 0 for integer keys. Non-numeric text also converts to 0 there, so restaurar removes
    // no mark for it.
    return d.chaveTexto ? chave == QLatin1String("0") : chave.trimmed().toInt() == 0;
}

} // namespace

namespace {

// Both names come from our own code and go into the statement as names: anything but a
// plain qualified name ("ALIAS.COLUMN") and a plain column name stops the program.
QString colunaDaChave(const QString& chave, const QString& coluna)
{
    // Qualified means exactly one dot between two identifiers, for example 'P.ID_PAGAR'.
    static const QRegularExpression qualificado(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*\\.[A-Za-z_][A-Za-z0-9_]*$"));
    static const QRegularExpression simples(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // qFatal ends the program, so a malformed name shows up as soon as the fragment is first built
    // and never reaches the database.
    if (!qualificado.match(chave).hasMatch())
        qFatal("the key %s must be a column named with its table or alias", qPrintable(chave));
    // Without an explicit coluna, the bin column is the part after the dot: 'F.ID_FORNECEDOR'
    // gives 'ID_FORNECEDOR'.
    const QString resultado = coluna.isEmpty() ? chave.mid(chave.lastIndexOf(u'.') + 1) : coluna;
    if (!simples.match(resultado).hasMatch())
        qFatal("the recycle bin's column %s is not a column name", qPrintable(resultado));
    return resultado;
}

} // namespace

// Example: naoAnulado("P.ID_PAGAR") gives NOT EXISTS (SELECT 1 FROM ANULACAO ANL WHERE
// ANL.ID_PAGAR = P.ID_PAGAR).
QString naoAnulado(const QString& chave, const QString& coluna)
{
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM ANULACAO ANL WHERE ANL.%1 = %2)")
        .arg(colunaDaChave(chave, coluna), chave);
}

// Example: vinculoNaoAnulado("FP.ID_PEDIDO") keeps a line whose ID_PEDIDO is NULL or 0 outright,
// and any other line only while no bin row holds that ID_PEDIDO.
QString vinculoNaoAnulado(const QString& chave, const QString& coluna)
{
    // A row without a link is kept before the bin is looked at: every bin row of another
    // kind holds 0 in this column, so a probe for 0 would read them all, row after row.
    return QStringLiteral("(COALESCE(%2, 0) = 0 OR NOT EXISTS (SELECT 1 FROM ANULACAO ANL WHERE ANL.%1 = %2))")
        .arg(colunaDaChave(chave, coluna), chave);
}

// Built on the first call and kept for the program's life.
const QList<Definicao>& definicoes()
{
    static const QList<Definicao> lista = montarDefinicoes();
    return lista;
}

const Definicao& definicao(Lista lista)
{
    // The position equals the enum value, which the order in montarDefinicoes guarantees.
    return definicoes().at(static_cast<int>(lista));
}

namespace {

// The kind's letter in ANULACAO.TIPO_ENTRADA, from the kind as the list names it.
std::optional<QString> letraCompra(const QString& tipo)
{
    // Any other kind text, including the empty one, has no letter and makes restaurarCompra
    // refuse.
    if (tipo == CompraMateria)
        return QStringLiteral("M");
    if (tipo == CompraProduto)
        return QStringLiteral("P");
    return std::nullopt;
}

Sql listarCompras()
{
    // Each branch keeps the entries that have a bin row with their own letter, and 'A.ID_ENTRADA
    // <> 0' keeps an entry keyed 0 from matching bin rows of other kinds. The kind names are bound
    // as :TM and :TP and cast to VARCHAR(20). Each row then carries the name that comes back to
    // restaurar as tipo, and both branches share one column type.
    Sql q(QStringLiteral(
        "SELECT X.ID_ENTRADA, X.DATA, X.TIPO FROM ("
        "SELECT EM.ID_ENTRADA_MATERIA AS ID_ENTRADA, EM.DATA, CAST(:TM AS VARCHAR(20)) AS TIPO FROM ENTRADA_MATERIA EM "
        "WHERE EXISTS (SELECT 1 FROM ANULACAO A WHERE A.ID_ENTRADA = EM.ID_ENTRADA_MATERIA AND A.TIPO_ENTRADA = 'M' "
        "AND A.ID_ENTRADA <> 0) "
        "UNION ALL "
        "SELECT EP.ID_ENTRADA_PRODUTO, EP.DATA, CAST(:TP AS VARCHAR(20)) FROM ENTRADA_PRODUTO EP "
        "WHERE EXISTS (SELECT 1 FROM ANULACAO A WHERE A.ID_ENTRADA = EP.ID_ENTRADA_PRODUTO AND A.TIPO_ENTRADA = 'P' "
        "AND A.ID_ENTRADA <> 0)"
        ") X ORDER BY X.ID_ENTRADA, X.TIPO"));
    q.bind(QStringLiteral("TM"), CompraMateria).bind(QStringLiteral("TP"), CompraProduto).exec();
    return q;
}

bool restaurarCompra(const QString& chave, const QString& tipo)
{
    const std::optional<QString> letra = letraCompra(tipo);
    bool ok = false;
    const int id = chave.trimmed().toInt(&ok);
    // An unknown kind, a non-numeric key or key 0 restores nothing.
    if (!letra || !ok || id == 0)
        return false;
    Transaction tx;
    // Only the lowest-numbered mark for this entry and letter is removed, so an entry marked twice
    // stays listed until it is restored again.
    Sql marca(QStringLiteral("SELECT ID_ANULACAO FROM ANULACAO WHERE ID_ENTRADA = :K AND TIPO_ENTRADA = :T "
                             "ORDER BY ID_ANULACAO"));
    marca.bind(QStringLiteral("K"), id).bind(QStringLiteral("T"), *letra).exec();
    if (!marca.next())
        return false;
    // Zero deleted rows means the mark was already gone; the function returns false with no audit
    // row and no commit.
    if (Sql(QStringLiteral("DELETE FROM ANULACAO WHERE ID_ANULACAO = :ID"))
            .bind(QStringLiteral("ID"), marca.integer(QStringLiteral("ID_ANULACAO")))
            .exec()
            .rowsAffected()
        == 0)
        return false;
    // The audit row is written before the commit, so the delete and the audit row are committed
    // together.
    RegistrarLog(textoRestauracao(Lista::Compras, chave, tipo));
    tx.commit();
    return true;
}

} // namespace

Sql listar(Lista lista)
{
    if (lista == Lista::Compras)
        return listarCompras();
    const Definicao& d = definicao(lista);
    // The rows of other kinds hold 0 in this column: a record keyed 0 is never taken as marked.
    Sql q(QString::fromLatin1(textos(lista).lista));
    // VAZIO takes the type of the key column: text '0' for text keys, integer 0 otherwise.
    if (d.chaveTexto)
        q.bind(QStringLiteral("VAZIO"), QStringLiteral("0"));
    else
        q.bind(QStringLiteral("VAZIO"), 0);
    q.exec();
    return q;
}

QString textoRestauracao(Lista lista, const QString& chave, const QString& tipo)
{
    // Example: Lista::Pagar with key '15' gives 'Restaurou Informação -> (ID_PAGAR-15)'.
    QString coluna = definicao(lista).colunaChave;
    // Any tipo other than CompraProduto, including the empty one, names the raw-material entry
    // column.
    if (lista == Lista::Compras)
        coluna = tipo == CompraProduto ? QStringLiteral("ID_ENTRADA_PRODUTO") : QStringLiteral("ID_ENTRADA_MATERIA");
    return QStringLiteral("Restaurou Informação -> (") + coluna + u'-' + chave + u')';
}

bool restauracaoBloqueada(Lista lista, const QString& chave)
{
    // Only employee payment lines can be blocked here; other lists and non-numeric keys are never
    // blocked by this check.
    if (lista != Lista::PagamentoFuncionarios)
        return false;
    bool ok = false;
    const int codigo = chave.trimmed().toInt(&ok);
    if (!ok)
        return false;
    // Blocked as soon as any line with this code has a payment date. With three lines under one
    // code of which one was paid, COUNT gives 1 and the restore is refused.
    Sql q(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIO_PAGAMENTO WHERE COD_GERAL_F_P = :K AND DATA_PAG IS NOT NULL"));
    q.bind(QStringLiteral("K"), codigo).exec();
    q.next();
    return q.integer(0) > 0;
}

namespace {

QHash<int, RegraRestauracao>& regras()
{
    // Function-local static keyed by the integer value of Lista, shared by every caller.
    static QHash<int, RegraRestauracao> r;
    return r;
}

} // namespace

void registrarRegraRestauracao(Lista lista, RegraRestauracao regra)
{
    // insert replaces an earlier rule for the same list, so each list keeps at most one rule.
    regras().insert(static_cast<int>(lista), std::move(regra));
}

// Empty text means the restore may go ahead. The built-in block for paid employee lines is checked
// before any registered rule, and a missing or empty rule allows the restore.
QString recusaRestauracao(Lista lista, const QString& chave)
{
    if (restauracaoBloqueada(lista, chave))
        return TextoRestauracaoBloqueada;
    const auto r = regras().constFind(static_cast<int>(lista));
    return r != regras().cend() && *r ? (*r)(chave) : QString();
}

bool restaurar(Lista lista, const QString& chave, const QString& tipo)
{
    if (lista == Lista::Compras)
        return restaurarCompra(chave, tipo);
    const Definicao& d = definicao(lista);
    // Opened before the checks, so the refusal queries, the live check and the delete all run
    // inside this one transaction.
    Transaction tx;
    bool restaurado = false;

    if (!recusaRestauracao(lista, chave).isEmpty())
        return false;

    if (!d.colunaFlag.isEmpty()) {
        // A record deleted by its own flag stays deleted: removing a mark would not bring it back.
        Sql vivo(QString::fromLatin1(textos(lista).vivo));
        // A key that cannot be bound, or a record that its own flag marks as deleted, gives false.
        if (!bindChave(vivo, d, chave))
            return false;
        if (vivo.exec().isEmpty())
            return false;
    }
    // The empty key is skipped, so a key of 0 never deletes a bin row that belongs to another
    // kind.
    if (!ehVazio(d, chave)) {
        Sql marca(QString::fromLatin1(textos(lista).marca));
        if (!bindChave(marca, d, chave))
            return false;
        marca.exec();
        // The lowest ID_ANULACAO goes first, and only one mark is removed per call.
        if (marca.next()) {
            restaurado = Sql(QStringLiteral("DELETE FROM ANULACAO WHERE ID_ANULACAO = :ID"))
                             .bind(QStringLiteral("ID"), marca.integer(QStringLiteral("ID_ANULACAO")))
                             .exec()
                             .rowsAffected()
                > 0;
        }
    }
    // With no mark, an empty key or a delete that affected no row, the function returns false
    // without an audit row.
    if (!restaurado)
        return false;

    // The audit row names the kind's key column, for example 'Restaurou Informação ->
    // (ID_CLIENTE-7)'.
    RegistrarLog(textoRestauracao(lista, chave));
    tx.commit();
    return true;
}

} // namespace Anulacoes
