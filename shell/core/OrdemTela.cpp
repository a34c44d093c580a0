/*
 * Reads and writes each user's saved list order in the USUARIO column named after the screen. It
 * also turns a '/'-separated search text into a single OR condition. Column names are pasted into
 * the SQL text, so colunaValida lets through only the fixed names from colunasOrdem. The login and
 * the index are bound as values.
 */
#include "OrdemTela.h"

const QStringList& colunasOrdem()
{
    static const QStringList cols = {
        "ORD_CLIENTES", "ORD_RECEBER", "ORD_CHEQUES", "ORD_PRODUTOS", "ORD_CONJUNTOS", "ORD_MATERIAS",
        "ORD_COR1", "ORD_COR2", "ORD_PRODUTOS_COR1", "ORD_PRODUTOS_COR2", "ORD_CONJUNTOS_COR1",
        "ORD_CONJUNTOS_COR2", "ORD_CONJUNTOS_PRODUTOS", "ORD_COR1_PRODUTOS", "ORD_COR2_PRODUTOS",
        "ORD_PRODUTOS_MATERIAS", "ORD_PEDIDOS", "ORD_PEDIDOS_ITENS", "ORD_FORNECEDORES", "ORD_PAGAR",
        "ORD_PAG_ROYALTIES", "ORD_FUNCIONARIOS", "ORD_PAG_FUNCIONARIOS", "ORD_OS", "ORD_OS_ITENS",
        "ORD_DESEMPENHO", "ORD_REPASSE", "ORD_REPASSE_ITENS"};
    return cols;
}

namespace {
QString colunaValida(const QString& tela)
{
    // Upper-cased first, so "ord_clientes" passes as ORD_CLIENTES. An unknown name throws before
    // any statement is built.
    const QString c = tela.toUpper();
    if (!colunasOrdem().contains(c))
        throw SqlError(QStringLiteral("Coluna de ordenação desconhecida: %1").arg(tela));
    return c;
}
} // namespace

int OrdenarTela(const QString& tela, const QString& login, Database& db)
{
    const QString col = colunaValida(tela);
    Sql q(QStringLiteral("SELECT ") + col + QStringLiteral(" AS ORDEM FROM USUARIO WHERE LOGIN = :LOGIN"), db);
    q.bind(QStringLiteral("LOGIN"), login).exec();
    // A login with no USUARIO row gives 0.
    return q.next() ? q.integer(QStringLiteral("ORDEM")) : 0;
}

void SalvarOrdemTela(const QString& tela, const QString& login, int indice, Database& db)
{
    const QString col = colunaValida(tela);
    Sql(QStringLiteral("UPDATE USUARIO SET ") + col + QStringLiteral(" = :ORDEM WHERE LOGIN = :LOGIN"), db)
        .bind(QStringLiteral("ORDEM"), indice)
        .bind(QStringLiteral("LOGIN"), login)
        .exec();
}

CondicaoSql FormataConsultaMutipla(const QString& texto, const QString& campo, const QString& prefixo)
{
    CondicaoSql c;
    QStringList partes;
    int n = 0;
    for (const QString& termo : texto.split(u'/')) {
        const QString t = termo.trimmed();
        if (t.isEmpty())
            continue;
        const CondicaoSql busca = contemTexto(campo, t, prefixo + QString::number(n++));
        partes << busca.texto;
        c.valores += busca.valores;
    }
    if (!partes.isEmpty())
        c.texto = u'(' + partes.join(QStringLiteral(" OR ")) + u')';
    return c;
}
