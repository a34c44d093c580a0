#include "Anulacoes.h"

#include "Sessao.h"

#include <QRegularExpression>

#include <optional>

namespace Anulacoes {

namespace {

// Every identifier placed in the statements below comes from this fixed table.
QList<Definicao> montarDefinicoes()
{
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
        Definicao c = d(Lista::Compras, "Compras", "rbCompras", "ENTRADA_MATERIA", "ID_ENTRADA", "DATA", "ID_ENTRADA");
        c.colunaTipo = QStringLiteral("TIPO");
        return c;
    };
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

// Table and column names can't be bound. A statement takes them only through here: each
// must be one of the names of its list's fixed definition (table, key, description, recycle
// bin and flag columns), never anything typed; any other text refuses the statement.
QString comNomes(const Definicao& d, const QString& modelo, const QStringList& nomes)
{
    const QStringList permitidos = {d.tabela, d.colunaChave, d.colunaDescricao, d.colunaAnulacao, d.colunaFlag};
    QString texto = modelo;
    for (int i = 0; i < nomes.size(); ++i) {
        const QString& nome = nomes[i];
        if (nome.isEmpty() || !permitidos.contains(nome))
            throw SqlError(QStringLiteral("Nome de tabela ou coluna fora da definição da lista: %1").arg(nome));
        texto.replace(u'%' + QString::number(i + 1), nome);
    }
    return texto;
}

bool ehVazio(const Definicao& d, const QString& chave)
{
    return d.chaveTexto ? chave == QLatin1String("0") : chave.trimmed().toInt() == 0;
}

} // namespace

namespace {

// Both names come from our own code and go into the statement as names: anything but a
// plain qualified name ("ALIAS.COLUMN") and a plain column name stops the program.
QString colunaDaChave(const QString& chave, const QString& coluna)
{
    static const QRegularExpression qualificado(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*\\.[A-Za-z_][A-Za-z0-9_]*$"));
    static const QRegularExpression simples(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!qualificado.match(chave).hasMatch())
        qFatal("the key %s must be a column named with its table or alias", qPrintable(chave));
    const QString resultado = coluna.isEmpty() ? chave.mid(chave.lastIndexOf(u'.') + 1) : coluna;
    if (!simples.match(resultado).hasMatch())
        qFatal("the recycle bin's column %s is not a column name", qPrintable(resultado));
    return resultado;
}

} // namespace

QString naoAnulado(const QString& chave, const QString& coluna)
{
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM ANULACAO ANL WHERE ANL.%1 = %2)")
        .arg(colunaDaChave(chave, coluna), chave);
}

QString vinculoNaoAnulado(const QString& chave, const QString& coluna)
{
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM ANULACAO ANL WHERE ANL.%1 = %2 AND ANL.%1 <> 0)")
        .arg(colunaDaChave(chave, coluna), chave);
}

const QList<Definicao>& definicoes()
{
    static const QList<Definicao> lista = montarDefinicoes();
    return lista;
}

const Definicao& definicao(Lista lista)
{
    return definicoes().at(static_cast<int>(lista));
}

namespace {

// The kind's letter in ANULACAO.TIPO_ENTRADA, from the kind as the list names it.
std::optional<QString> letraCompra(const QString& tipo)
{
    if (tipo == CompraMateria)
        return QStringLiteral("M");
    if (tipo == CompraProduto)
        return QStringLiteral("P");
    return std::nullopt;
}

Sql listarCompras()
{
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
    if (!letra || !ok || id == 0)
        return false;
    Transaction tx;
    Sql marca(QStringLiteral("SELECT ID_ANULACAO FROM ANULACAO WHERE ID_ENTRADA = :K AND TIPO_ENTRADA = :T "
                             "ORDER BY ID_ANULACAO"));
    marca.bind(QStringLiteral("K"), id).bind(QStringLiteral("T"), *letra).exec();
    if (!marca.next())
        return false;
    if (Sql(QStringLiteral("DELETE FROM ANULACAO WHERE ID_ANULACAO = :ID"))
            .bind(QStringLiteral("ID"), marca.integer(QStringLiteral("ID_ANULACAO")))
            .exec()
            .rowsAffected()
        == 0)
        return false;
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
    QString texto = comNomes(d, QStringLiteral("SELECT T.%1, T.%2 FROM %3 T WHERE T.%1 IN "
                                               "(SELECT A.%4 FROM ANULACAO A WHERE A.%4 <> :VAZIO)"),
                             {d.colunaChave, d.colunaDescricao, d.tabela, d.colunaAnulacao});
    if (!d.colunaFlag.isEmpty())
        texto += comNomes(d, QStringLiteral(" AND COALESCE(T.%1, 'N') <> 'S'"), {d.colunaFlag});
    texto += comNomes(d, QStringLiteral(" ORDER BY T.%1"), {d.colunaChave});
    Sql q(texto);
    if (d.chaveTexto)
        q.bind(QStringLiteral("VAZIO"), QStringLiteral("0"));
    else
        q.bind(QStringLiteral("VAZIO"), 0);
    q.exec();
    return q;
}

QString textoRestauracao(Lista lista, const QString& chave, const QString& tipo)
{
    QString coluna = definicao(lista).colunaChave;
    if (lista == Lista::Compras)
        coluna = tipo == CompraProduto ? QStringLiteral("ID_ENTRADA_PRODUTO") : QStringLiteral("ID_ENTRADA_MATERIA");
    return QStringLiteral("Restaurou Informação -> (") + coluna + u'-' + chave + u')';
}

bool restauracaoBloqueada(Lista lista, const QString& chave)
{
    if (lista != Lista::PagamentoFuncionarios)
        return false;
    bool ok = false;
    const int codigo = chave.trimmed().toInt(&ok);
    if (!ok)
        return false;
    Sql q(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIO_PAGAMENTO WHERE COD_GERAL_F_P = :K AND DATA_PAG IS NOT NULL"));
    q.bind(QStringLiteral("K"), codigo).exec();
    q.next();
    return q.integer(0) > 0;
}

bool restaurar(Lista lista, const QString& chave, const QString& tipo)
{
    if (lista == Lista::Compras)
        return restaurarCompra(chave, tipo);
    const Definicao& d = definicao(lista);
    Transaction tx;
    bool restaurado = false;

    if (restauracaoBloqueada(lista, chave))
        return false;

    if (!d.colunaFlag.isEmpty()) {
        // A record deleted by its own flag stays deleted: removing a mark would not bring it back.
        Sql vivo(comNomes(d, QStringLiteral("SELECT %1 FROM %2 WHERE %1 = :K AND COALESCE(%3, 'N') <> 'S'"),
                          {d.colunaChave, d.tabela, d.colunaFlag}));
        if (!bindChave(vivo, d, chave))
            return false;
        if (vivo.exec().isEmpty())
            return false;
    }
    if (!ehVazio(d, chave)) {
        Sql marca(comNomes(d, QStringLiteral("SELECT ID_ANULACAO FROM ANULACAO WHERE %1 = :K ORDER BY ID_ANULACAO"),
                           {d.colunaAnulacao}));
        if (!bindChave(marca, d, chave))
            return false;
        marca.exec();
        if (marca.next()) {
            restaurado = Sql(QStringLiteral("DELETE FROM ANULACAO WHERE ID_ANULACAO = :ID"))
                             .bind(QStringLiteral("ID"), marca.integer(QStringLiteral("ID_ANULACAO")))
                             .exec()
                             .rowsAffected()
                > 0;
        }
    }
    if (!restaurado)
        return false;

    RegistrarLog(textoRestauracao(lista, chave));
    tx.commit();
    return true;
}

} // namespace Anulacoes
