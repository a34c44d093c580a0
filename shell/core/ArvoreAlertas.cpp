#include "ArvoreAlertas.h"
#include "Anulacoes.h"

#include "Money.h"
#include "Parametros.h"

#include <functional>

namespace ArvoreAlertas {

// One section's rows: SELECT <campos> <corpo> [<agrupar>] ORDER BY <ordem>, with :<parametro>
// bound to <valor> when it has one. The count runs over the same FROM and WHERE, unless
// <contagem> gives a statement of its own (same parameter) whose one value is that count. A
// section whose node shows no count only asks whether it has a row: <existe> is a FROM and
// WHERE (same parameter) with a row exactly when the section has one, read up to its first row.
struct Consulta {
    QString campos;
    QString corpo;
    QString agrupar;
    QString ordem;
    const char* parametro = nullptr;
    QDate valor;
    std::function<QString(const Sql&)> linha;
    QString existe;
    QString contagem;
};

namespace {

QString data(const Sql& q, const QString& coluna)
{
    return q.date(coluna).toString(QStringLiteral("dd/MM/yyyy"));
}

QString valor(const Sql& q, const QString& coluna)
{
    return q.money(coluna).format();
}

void vincular(Sql& q, const Consulta& c)
{
    if (c.parametro)
        q.bind(QString::fromLatin1(c.parametro), c.valor);
}

int contar(const Consulta& c, Database& db)
{
    if (!c.existe.isEmpty()) {
        Sql q(QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 ") + c.existe + u')', db);
        vincular(q, c);
        q.exec();
        return q.next() ? 1 : 0;
    }
    // A grouped section counts its groups; the others count their rows straight from the
    // tables, without building a single line.
    Sql q(!c.contagem.isEmpty() ? c.contagem
          : c.agrupar.isEmpty() ? QStringLiteral("SELECT COUNT(*) ") + c.corpo
                              : QStringLiteral("SELECT COUNT(*) FROM (SELECT ") + c.campos + u' ' + c.corpo + u' ' + c.agrupar + QStringLiteral(") T"),
          db);
    vincular(q, c);
    q.exec();
    return q.next() ? q.value(0).toInt() : 0;
}

QString contado(const QString& titulo, int n)
{
    return titulo + QStringLiteral(" (") + QString::number(n) + u')';
}

} // namespace

QStringList linhas(const Secao& secao, Database& db)
{
    QStringList l;
    if (!secao.consulta)
        return l;
    const Consulta& c = *secao.consulta;
    Sql q(QStringLiteral("SELECT ") + c.campos + u' ' + c.corpo + (c.agrupar.isEmpty() ? QString() : u' ' + c.agrupar)
              + QStringLiteral(" ORDER BY ") + c.ordem,
          db);
    vincular(q, c);
    q.exec();
    l.reserve(secao.quantidade);
    while (q.next())
        l << c.linha(q);
    return l;
}

Arvore montar(const Parametros& p, const QDate& hoje, Database& db)
{
    Arvore a;
    a.raiz = QStringLiteral("------------------------- Alertas para Hoje (") + hoje.toString(QStringLiteral("dd/MM/yyyy"))
             + QStringLiteral(") -------------------------");
    const bool producao = p.flag(QStringLiteral("UTILIZAR_PRODUCAO"));

    // Adds a section titled `titulo` (or "titulo (N)" when `comContagem`) over `c`.
    auto secao = [&](const QString& titulo, Consulta c, bool comContagem = true) {
        auto consulta = std::make_shared<const Consulta>(std::move(c));
        const int n = contar(*consulta, db);
        a.secoes.append({comContagem ? contado(titulo, n) : titulo, n, consulta});
        if (n > 0)
            a.alertas = true;
    };
    // Sections whose statement compares a date with :DATA = today.
    auto ateHoje = [&](QString campos, QString corpo, QString ordem, std::function<QString(const Sql&)> linha) {
        return Consulta{std::move(campos), std::move(corpo), {}, std::move(ordem), "DATA", hoje, std::move(linha)};
    };
    auto semParametro = [](QString campos, QString corpo, QString ordem, std::function<QString(const Sql&)> linha) {
        return Consulta{std::move(campos), std::move(corpo), {}, std::move(ordem), nullptr, {}, std::move(linha)};
    };
    auto linhaConta = [](const Sql& q) {
        return q.text(QStringLiteral("NOME")) + QStringLiteral(" - ") + QStringLiteral(" (R$ ") + valor(q, QStringLiteral("VALOR"))
               + QStringLiteral(" Desde: ") + data(q, QStringLiteral("DATA_VENC")) + u')';
    };
    auto linhaPagamento = [](const Sql& q) {
        return q.text(QStringLiteral("NOME")) + QStringLiteral(" (R$ ") + valor(q, QStringLiteral("VALOR"))
               + QStringLiteral(" Desde: ") + data(q, QStringLiteral("DATA_VENC")) + u')';
    };

    // Receivable instalments not settled, counted in the customer's credit, due up to today.
    // Counted per receivable first, from the open lines due (read through their due-date index),
    // so that each receivable (its flag, the recycle bin) is looked at once however many of its
    // instalments are due, and no customer is read: a store where most instalments are overdue
    // counts them in a fraction of the time a look-up per instalment takes. The count is the
    // number of lines the section lists.
    {
        Consulta c = ateHoje(QStringLiteral("C.NOME, RD.VALOR, RD.DATA_VENC"),
                             QStringLiteral("FROM RECEBER_DETALHE RD "
                                            "JOIN RECEBER R ON R.ID_RECEBER = RD.ID_RECEBER "
                                            "LEFT JOIN CLIENTE C ON C.ID_CLIENTE = R.ID_CLIENTE "
                                            "WHERE RD.DATA_BAIXA IS NULL AND RD.COMPUTAR = 'S' "
                                            "AND COALESCE(R.EXCLUIDO, 'N') = 'N' "
                                            "AND ") + Anulacoes::naoAnulado("R.ID_RECEBER") + QStringLiteral(" "
                                            "AND RD.DATA_VENC <= :DATA"),
                             QStringLiteral("RD.DATA_VENC, RD.ID_RECEBER_DETALHE"), linhaConta);
        c.contagem = QStringLiteral("SELECT SUM(X.N) FROM (SELECT RD.ID_RECEBER + 0 AS ID_RECEBER, COUNT(*) AS N "
                                    "FROM RECEBER_DETALHE RD WHERE RD.DATA_BAIXA IS NULL AND RD.COMPUTAR = 'S' "
                                    "AND RD.DATA_VENC <= :DATA GROUP BY 1) X "
                                    "JOIN RECEBER R ON R.ID_RECEBER = X.ID_RECEBER "
                                    "WHERE COALESCE(R.EXCLUIDO, 'N') = 'N' AND ")
                     + Anulacoes::naoAnulado("R.ID_RECEBER");
        secao(QStringLiteral("Contas a Receber"), std::move(c));
    }

    // Payable instalments not paid, due up to today.
    secao(QStringLiteral("Contas a Pagar"),
          ateHoje(QStringLiteral("F.NOME, PD.VALOR, PD.DATA_VENC"),
                  QStringLiteral("FROM PAGAR_DETALHE PD "
                                 "JOIN PAGAR P ON P.ID_PAGAR = PD.ID_PAGAR "
                                 "LEFT JOIN FORNECEDOR F ON F.ID_FORNECEDOR = P.ID_FORNECEDOR "
                                 "WHERE PD.DATA_PAG IS NULL "
                                 "AND COALESCE(P.EXCLUIDO, 'N') = 'N' "
                                 "AND ") + Anulacoes::naoAnulado("P.ID_PAGAR") + QStringLiteral(" "
                                 "AND PD.DATA_VENC <= :DATA"),
                  QStringLiteral("PD.DATA_VENC, PD.ID_PAGAR_DETALHE"), linhaConta));

    // Customers (one row per name) whose last order with a receivable is AVISO_CLIENTES
    // days old or more. Its node shows no count. The name is grouped as an expression: grouped
    // as the bare column, the engine walks the customers in the order of the name's index,
    // fetching each one apart, which takes seconds on a year of sales instead of one sort.
    // Building the tree only asks whether there is such a name: an order old enough whose
    // customer's name has no order after the limit, which is found among the first orders
    // looked at instead of grouping every customer of the store.
    {
        const int dias = p.integer(QStringLiteral("AVISO_CLIENTES"));
        // A customer's purchases: orders with a receivable, none of the three deleted.
        const QString compras = QStringLiteral(
            "FROM CLIENTE C JOIN RECEBER R ON R.ID_CLIENTE = C.ID_CLIENTE JOIN PEDIDO P ON P.ID_PEDIDO = R.ID_PEDIDO "
            "WHERE COALESCE(C.EXCLUIDO, 'N') = 'N' AND NOT EXISTS (SELECT 1 FROM ANULACAO ANL WHERE ANL.ID_CLIENTE = C.ID_CLIENTE) "
            "AND COALESCE(R.EXCLUIDO, 'N') = 'N' AND NOT EXISTS (SELECT 1 FROM ANULACAO ANL WHERE ANL.ID_PEDIDO = P.ID_PEDIDO)");
        Consulta c{QStringLiteral("C.NOME || '' AS NOME, MAX(P.DATA_PEDIDO) AS ULT_PEDIDO"), compras,
                   QStringLiteral("GROUP BY 1 HAVING MAX(P.DATA_PEDIDO) <= :LIMITE"), QStringLiteral("1"), "LIMITE",
                   hoje.addDays(-dias),
                   [](const Sql& q) {
                       return q.text(QStringLiteral("NOME")) + QStringLiteral(" - ") + QStringLiteral(" (Última compra: ")
                              + data(q, QStringLiteral("ULT_PEDIDO")) + u')';
                   }};
        c.existe = QStringLiteral(
            "FROM CLIENTE C JOIN RECEBER R ON R.ID_CLIENTE = C.ID_CLIENTE JOIN PEDIDO P ON P.ID_PEDIDO = R.ID_PEDIDO "
            "WHERE COALESCE(C.EXCLUIDO, 'N') = 'N' AND NOT EXISTS (SELECT 1 FROM ANULACAO ANL WHERE ANL.ID_CLIENTE = C.ID_CLIENTE) "
            "AND COALESCE(R.EXCLUIDO, 'N') = 'N' AND NOT EXISTS (SELECT 1 FROM ANULACAO ANL WHERE ANL.ID_PEDIDO = P.ID_PEDIDO) "
            "AND P.DATA_PEDIDO <= :LIMITE AND NOT EXISTS (SELECT 1 "
            "FROM CLIENTE C2 JOIN RECEBER R2 ON R2.ID_CLIENTE = C2.ID_CLIENTE JOIN PEDIDO P2 ON P2.ID_PEDIDO = R2.ID_PEDIDO "
            "WHERE COALESCE(C2.EXCLUIDO, 'N') = 'N' AND NOT EXISTS (SELECT 1 FROM ANULACAO ANL WHERE ANL.ID_CLIENTE = C2.ID_CLIENTE) "
            "AND COALESCE(R2.EXCLUIDO, 'N') = 'N' AND NOT EXISTS (SELECT 1 FROM ANULACAO ANL WHERE ANL.ID_PEDIDO = P2.ID_PEDIDO) "
            "AND C2.NOME IS NOT DISTINCT FROM C.NOME AND P2.DATA_PEDIDO > :LIMITE)");
        secao(QStringLiteral("Clientes sem Comprar a mais de ") + QString::number(dias) + QStringLiteral(" dias"), std::move(c),
              false);
    }

    // Orders of a customer whose delivery is due and not registered.
    if (!p.flag(QStringLiteral("ENTREGA_AUTO"))) {
        Consulta c = ateHoje(QStringLiteral("P.ID_PEDIDO, P.DATA_ENTREGA, MAX(C.NOME) AS NOME"),
                             QStringLiteral("FROM PEDIDO P "
                                            "JOIN RECEBER R ON R.ID_PEDIDO = P.ID_PEDIDO "
                                            "JOIN CLIENTE C ON C.ID_CLIENTE = R.ID_CLIENTE "
                                            "WHERE P.DATA_ENTREGA <= :DATA "
                                            "AND (P.ENTREGUE IS NULL OR P.ENTREGUE < 'S' OR P.ENTREGUE > 'S') "
                                            "AND ") + Anulacoes::naoAnulado("P.ID_PEDIDO") + QStringLiteral(" "
                                            "AND COALESCE(R.EXCLUIDO, 'N') = 'N'"),
                             QStringLiteral("P.DATA_ENTREGA, P.ID_PEDIDO"), [](const Sql& q) {
                                 return QStringLiteral("Venda N.º ") + q.text(QStringLiteral("ID_PEDIDO")) + QStringLiteral(" (")
                                        + q.text(QStringLiteral("NOME")) + QStringLiteral(" - ")
                                        + QStringLiteral(" Entrega Pendente Desde: ") + data(q, QStringLiteral("DATA_ENTREGA")) + u')';
                             });
        c.agrupar = QStringLiteral("GROUP BY P.ID_PEDIDO, P.DATA_ENTREGA");
        secao(QStringLiteral("Pedidos Pendentes de Entrega"), std::move(c));
    }

    if (producao) {
        secao(QStringLiteral("Matéria-Prima em Final de Estoque"),
              semParametro(QStringLiteral("DESCRICAO, QTD_ESTOQUE"),
                           QStringLiteral("FROM MATERIA WHERE QTD_ESTOQUE <= AVISAR AND ")
                               + Anulacoes::naoAnulado("MATERIA.ID_MATERIA"),
                           QStringLiteral("DESCRICAO"), [](const Sql& q) {
                               return q.text(QStringLiteral("DESCRICAO")) + QStringLiteral(" (")
                                      + q.money(QStringLiteral("QTD_ESTOQUE")).format(3) + u')';
                           }));
    }

    secao(QStringLiteral("Cheques Atrasados"),
          semParametro(QStringLiteral("ID_CHEQUE, ID_CONTA, BANCO, VALOR, PREDATADO"),
                       QStringLiteral("FROM CHEQUE WHERE SITUACAO = 'A' AND COALESCE(EXCLUIDO, 'N') = 'N' AND ")
                           + Anulacoes::naoAnulado("CHEQUE.COD_GERAL_CHEQUE"),
                       QStringLiteral("PREDATADO, COD_GERAL_CHEQUE"), [](const Sql& q) {
                           return QStringLiteral("N.º ") + q.text(QStringLiteral("ID_CHEQUE")) + QStringLiteral("/Conta: ")
                                  + q.text(QStringLiteral("ID_CONTA")) + u'/' + q.text(QStringLiteral("BANCO"))
                                  + QStringLiteral("/R$ ") + valor(q, QStringLiteral("VALOR")) + QStringLiteral(" (Desde: ")
                                  + data(q, QStringLiteral("PREDATADO")) + u')';
                       }));

    // Not concluded: unset or 'N', written so that the CONCLUIDO index finds them.
    if (producao) {
        secao(QStringLiteral("OS não Concluídas"),
              semParametro(QStringLiteral("ID_OS, ID_CELULA, DATA"),
                           QStringLiteral("FROM OS WHERE (CONCLUIDO IS NULL OR CONCLUIDO = 'N') AND COALESCE(EXCLUIDO, 'N') = 'N' AND ")
                               + Anulacoes::naoAnulado("OS.ID_OS"),
                           QStringLiteral("DATA, ID_OS"), [](const Sql& q) {
                               return QStringLiteral("OS: ") + q.text(QStringLiteral("ID_OS")) + QStringLiteral(" / Celula: ")
                                      + q.text(QStringLiteral("ID_CELULA")) + QStringLiteral(" (Desde: ")
                                      + data(q, QStringLiteral("DATA")) + u')';
                           }));
        secao(QStringLiteral("Produções não Concluídas"),
              semParametro(QStringLiteral("ID_REPASSE, DATA"),
                           QStringLiteral("FROM REPASSE WHERE (CONCLUIDO IS NULL OR CONCLUIDO = 'N') AND ")
                               + Anulacoes::naoAnulado("REPASSE.ID_REPASSE"),
                           QStringLiteral("DATA, ID_REPASSE"), [](const Sql& q) {
                               return QStringLiteral("Repasse: ") + q.text(QStringLiteral("ID_REPASSE"))
                                      + QStringLiteral(" (Desde: ") + data(q, QStringLiteral("DATA")) + u')';
                           }));
    }

    // Employee payment lines due and unpaid; lines deleted, or of a deleted sale, are left out.
    secao(QStringLiteral("Pagamentos de Funcionários"),
          ateHoje(QStringLiteral("F.NOME, FP.VALOR, FP.DATA_VENC"),
                  QStringLiteral("FROM FUNCIONARIO_PAGAMENTO FP "
                                 "JOIN FUNCIONARIO F ON F.ID_FUNCIONARIO = FP.ID_FUNCIONARIO_PAGAMENTO "
                                 "WHERE FP.DATA_PAG IS NULL AND FP.DATA_VENC <= :DATA "
                                 "AND ") + Anulacoes::naoAnulado("FP.COD_GERAL_F_P") + QStringLiteral(" "
                                 "AND ") + Anulacoes::vinculoNaoAnulado("FP.ID_PEDIDO") + QStringLiteral(" "
                                 "AND ") + Anulacoes::naoAnulado("F.ID_FUNCIONARIO"),
                  QStringLiteral("FP.DATA_VENC, FP.COD_GERAL_F_P"), linhaPagamento));

    // Royalty entries due and unpaid, with the holder's name.
    secao(QStringLiteral("Pagamentos de Direitos"),
          ateHoje(QStringLiteral("F.NOME, RP.VALOR, RP.DATA_VENC"),
                  QStringLiteral("FROM ROYAULTS_PAGAMENTO RP "
                                 "LEFT JOIN FORNECEDOR F ON F.ID_FORNECEDOR = RP.ID_FORNECEDOR "
                                 "WHERE RP.DATA_PAG IS NULL AND RP.DATA_VENC <= :DATA "
                                 "AND ") + Anulacoes::naoAnulado("RP.COD_GERAL_ROY_P") + QStringLiteral(" "
                                 "AND ") + Anulacoes::vinculoNaoAnulado("RP.ID_PEDIDO"),
                  QStringLiteral("RP.DATA_VENC, RP.COD_GERAL_ROY_P"), linhaPagamento));

    return a;
}

std::function<void()>& Montador::antesDeContar()
{
    static std::function<void()> f;
    return f;
}

void Montador::montar(const Parametros& p, const QDate& hoje, const Database& db, QObject* contexto,
                      std::function<void(const Resultado&)> pronta)
{
    auto r = std::make_shared<Resultado>();
    m_fundo.rodar(
        db, QStringLiteral("alertas"), contexto,
        [r, p, hoje](Database& propria) {
            if (const auto& antes = antesDeContar())
                antes();
            r->arvore = ArvoreAlertas::montar(p, hoje, propria);
        },
        [r, pronta = std::move(pronta)](bool semConexao, const QString& erro) {
            r->semConexao = semConexao;
            r->erro = erro;
            pronta(*r);
        });
}

} // namespace ArvoreAlertas
