#include "ArvoreAlertas.h"
#include "Anulacoes.h"

#include "Money.h"
#include "Parametros.h"

#include <functional>

namespace ArvoreAlertas {

namespace {

QString data(const Sql& q, const QString& coluna)
{
    return q.date(coluna).toString(QStringLiteral("dd/MM/yyyy"));
}

QString valor(const Sql& q, const QString& coluna)
{
    return q.money(coluna).format();
}

// Runs one section's statement (with :DATA bound when it has it) and turns each row into
// its line.
QStringList linhas(const QString& sql, const QDate& hoje, Database& db, const std::function<QString(const Sql&)>& linha,
                   const char* parametro = "DATA", const QDate& valorParametro = {})
{
    Sql q(sql, db);
    if (parametro)
        q.bind(QString::fromLatin1(parametro), valorParametro.isValid() ? valorParametro : hoje);
    q.exec();
    QStringList l;
    while (q.next())
        l << linha(q);
    return l;
}

QString contado(const QString& titulo, const QStringList& l)
{
    return titulo + QStringLiteral(" (") + QString::number(l.size()) + u')';
}

} // namespace

Arvore montar(const Parametros& p, const QDate& hoje, Database& db)
{
    Arvore a;
    a.raiz = QStringLiteral("------------------------- Alertas para Hoje (") + hoje.toString(QStringLiteral("dd/MM/yyyy"))
             + QStringLiteral(") -------------------------");
    const bool producao = p.flag(QStringLiteral("UTILIZAR_PRODUCAO"));

    auto secaoContada = [&](const QString& titulo, const QStringList& l) {
        a.secoes.append({contado(titulo, l), l});
        if (!l.isEmpty())
            a.alertas = true;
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
    secaoContada(QStringLiteral("Contas a Receber"),
                 linhas(QStringLiteral("SELECT C.NOME, RD.VALOR, RD.DATA_VENC "
                                       "FROM RECEBER_DETALHE RD "
                                       "JOIN RECEBER R ON R.ID_RECEBER = RD.ID_RECEBER "
                                       "LEFT JOIN CLIENTE C ON C.ID_CLIENTE = R.ID_CLIENTE "
                                       "WHERE RD.DATA_BAIXA IS NULL AND RD.COMPUTAR = 'S' "
                                       "AND COALESCE(R.EXCLUIDO, 'N') = 'N' "
                                       "AND ") + Anulacoes::naoAnulado("R.ID_RECEBER") + QStringLiteral(" "
                                       "AND RD.DATA_VENC <= :DATA "
                                       "ORDER BY RD.DATA_VENC, RD.ID_RECEBER_DETALHE"),
                        hoje, db, linhaConta));

    // Payable instalments not paid, due up to today.
    secaoContada(QStringLiteral("Contas a Pagar"),
                 linhas(QStringLiteral("SELECT F.NOME, PD.VALOR, PD.DATA_VENC "
                                       "FROM PAGAR_DETALHE PD "
                                       "JOIN PAGAR P ON P.ID_PAGAR = PD.ID_PAGAR "
                                       "LEFT JOIN FORNECEDOR F ON F.ID_FORNECEDOR = P.ID_FORNECEDOR "
                                       "WHERE PD.DATA_PAG IS NULL "
                                       "AND COALESCE(P.EXCLUIDO, 'N') = 'N' "
                                       "AND ") + Anulacoes::naoAnulado("P.ID_PAGAR") + QStringLiteral(" "
                                       "AND PD.DATA_VENC <= :DATA "
                                       "ORDER BY PD.DATA_VENC, PD.ID_PAGAR_DETALHE"),
                        hoje, db, linhaConta));

    // Customers (one row per name) whose last order with a receivable is AVISO_CLIENTES
    // days old or more.
    {
        const int dias = p.integer(QStringLiteral("AVISO_CLIENTES"));
        const QStringList l = linhas(
            QStringLiteral("SELECT C.NOME, MAX(P.DATA_PEDIDO) AS ULT_PEDIDO "
                           "FROM CLIENTE C "
                           "JOIN RECEBER R ON R.ID_CLIENTE = C.ID_CLIENTE "
                           "JOIN PEDIDO P ON P.ID_PEDIDO = R.ID_PEDIDO "
                           "WHERE COALESCE(C.EXCLUIDO, 'N') = 'N' "
                           "AND ") + Anulacoes::naoAnulado("C.ID_CLIENTE") + QStringLiteral(" "
                           "AND COALESCE(R.EXCLUIDO, 'N') = 'N' "
                           "AND ") + Anulacoes::naoAnulado("P.ID_PEDIDO") + QStringLiteral(" "
                           "GROUP BY C.NOME "
                           "HAVING MAX(P.DATA_PEDIDO) <= :LIMITE "
                           "ORDER BY C.NOME"),
            hoje, db,
            [](const Sql& q) {
                return q.text(QStringLiteral("NOME")) + QStringLiteral(" - ") + QStringLiteral(" (Última compra: ")
                       + data(q, QStringLiteral("ULT_PEDIDO")) + u')';
            },
            "LIMITE", hoje.addDays(-dias));
        a.secoes.append({QStringLiteral("Clientes sem Comprar a mais de ") + QString::number(dias) + QStringLiteral(" dias"), l});
        if (!l.isEmpty())
            a.alertas = true;
    }

    // Orders of a customer whose delivery is due and not registered.
    if (!p.flag(QStringLiteral("ENTREGA_AUTO"))) {
        secaoContada(QStringLiteral("Pedidos Pendentes de Entrega"),
                     linhas(QStringLiteral("SELECT P.ID_PEDIDO, P.DATA_ENTREGA, MAX(C.NOME) AS NOME "
                                           "FROM PEDIDO P "
                                           "JOIN RECEBER R ON R.ID_PEDIDO = P.ID_PEDIDO "
                                           "JOIN CLIENTE C ON C.ID_CLIENTE = R.ID_CLIENTE "
                                           "WHERE P.DATA_ENTREGA <= :DATA "
                                           "AND COALESCE(P.ENTREGUE, 'N') <> 'S' "
                                           "AND ") + Anulacoes::naoAnulado("P.ID_PEDIDO") + QStringLiteral(" "
                                           "AND COALESCE(R.EXCLUIDO, 'N') = 'N' "
                                           "GROUP BY P.ID_PEDIDO, P.DATA_ENTREGA "
                                           "ORDER BY P.DATA_ENTREGA, P.ID_PEDIDO"),
                            hoje, db, [](const Sql& q) {
                                return QStringLiteral("Venda N.º ") + q.text(QStringLiteral("ID_PEDIDO")) + QStringLiteral(" (")
                                       + q.text(QStringLiteral("NOME")) + QStringLiteral(" - ")
                                       + QStringLiteral(" Entrega Pendente Desde: ") + data(q, QStringLiteral("DATA_ENTREGA")) + u')';
                            }));
    }

    if (producao) {
        secaoContada(QStringLiteral("Matéria-Prima em Final de Estoque"),
                     linhas(QStringLiteral("SELECT DESCRICAO, QTD_ESTOQUE FROM MATERIA "
                                           "WHERE QTD_ESTOQUE <= AVISAR "
                                           "AND ") + Anulacoes::naoAnulado("MATERIA.ID_MATERIA") + QStringLiteral(" "
                                           "ORDER BY DESCRICAO"),
                            hoje, db,
                            [](const Sql& q) {
                                return q.text(QStringLiteral("DESCRICAO")) + QStringLiteral(" (")
                                       + q.money(QStringLiteral("QTD_ESTOQUE")).format(3) + u')';
                            },
                            nullptr));
    }

    secaoContada(QStringLiteral("Cheques Atrasados"),
                 linhas(QStringLiteral("SELECT ID_CHEQUE, ID_CONTA, BANCO, VALOR, PREDATADO FROM CHEQUE "
                                       "WHERE SITUACAO = 'A' AND COALESCE(EXCLUIDO, 'N') = 'N' "
                                       "AND ") + Anulacoes::naoAnulado("CHEQUE.COD_GERAL_CHEQUE") + QStringLiteral(" "
                                       "ORDER BY PREDATADO, COD_GERAL_CHEQUE"),
                        hoje, db,
                        [](const Sql& q) {
                            return QStringLiteral("N.º ") + q.text(QStringLiteral("ID_CHEQUE")) + QStringLiteral("/Conta: ")
                                   + q.text(QStringLiteral("ID_CONTA")) + u'/' + q.text(QStringLiteral("BANCO"))
                                   + QStringLiteral("/R$ ") + valor(q, QStringLiteral("VALOR")) + QStringLiteral(" (Desde: ")
                                   + data(q, QStringLiteral("PREDATADO")) + u')';
                        },
                        nullptr));

    if (producao) {
        secaoContada(QStringLiteral("OS não Concluídas"),
                     linhas(QStringLiteral("SELECT ID_OS, ID_CELULA, DATA FROM OS "
                                           "WHERE COALESCE(CONCLUIDO, 'N') = 'N' AND COALESCE(EXCLUIDO, 'N') = 'N' "
                                           "AND ") + Anulacoes::naoAnulado("OS.ID_OS") + QStringLiteral(" "
                                           "ORDER BY DATA, ID_OS"),
                            hoje, db,
                            [](const Sql& q) {
                                return QStringLiteral("OS: ") + q.text(QStringLiteral("ID_OS")) + QStringLiteral(" / Celula: ")
                                       + q.text(QStringLiteral("ID_CELULA")) + QStringLiteral(" (Desde: ")
                                       + data(q, QStringLiteral("DATA")) + u')';
                            },
                            nullptr));
        secaoContada(QStringLiteral("Produções não Concluídas"),
                     linhas(QStringLiteral("SELECT ID_REPASSE, DATA FROM REPASSE "
                                           "WHERE COALESCE(CONCLUIDO, 'N') = 'N' "
                                           "AND ") + Anulacoes::naoAnulado("REPASSE.ID_REPASSE") + QStringLiteral(" "
                                           "ORDER BY DATA, ID_REPASSE"),
                            hoje, db,
                            [](const Sql& q) {
                                return QStringLiteral("Repasse: ") + q.text(QStringLiteral("ID_REPASSE"))
                                       + QStringLiteral(" (Desde: ") + data(q, QStringLiteral("DATA")) + u')';
                            },
                            nullptr));
    }

    // Employee payment lines due and unpaid; lines deleted, or of a deleted sale, are left out.
    secaoContada(QStringLiteral("Pagamentos de Funcionários"),
                 linhas(QStringLiteral("SELECT F.NOME, FP.VALOR, FP.DATA_VENC "
                                       "FROM FUNCIONARIO_PAGAMENTO FP "
                                       "JOIN FUNCIONARIO F ON F.ID_FUNCIONARIO = FP.ID_FUNCIONARIO_PAGAMENTO "
                                       "WHERE FP.DATA_PAG IS NULL AND FP.DATA_VENC <= :DATA "
                                       "AND ") + Anulacoes::naoAnulado("FP.COD_GERAL_F_P") + QStringLiteral(" "
                                       "AND ") + Anulacoes::vinculoNaoAnulado("FP.ID_PEDIDO") + QStringLiteral(" "
                                       "AND ") + Anulacoes::naoAnulado("F.ID_FUNCIONARIO") + QStringLiteral(" "
                                       "ORDER BY FP.DATA_VENC, FP.COD_GERAL_F_P"),
                        hoje, db, linhaPagamento));

    // Royalty entries due and unpaid, with the holder's name.
    secaoContada(QStringLiteral("Pagamentos de Direitos"),
                 linhas(QStringLiteral("SELECT F.NOME, RP.VALOR, RP.DATA_VENC "
                                       "FROM ROYAULTS_PAGAMENTO RP "
                                       "LEFT JOIN FORNECEDOR F ON F.ID_FORNECEDOR = RP.ID_FORNECEDOR "
                                       "WHERE RP.DATA_PAG IS NULL AND RP.DATA_VENC <= :DATA "
                                       "AND ") + Anulacoes::naoAnulado("RP.COD_GERAL_ROY_P") + QStringLiteral(" "
                                       "AND ") + Anulacoes::vinculoNaoAnulado("RP.ID_PEDIDO") + QStringLiteral(" "
                                       "ORDER BY RP.DATA_VENC, RP.COD_GERAL_ROY_P"),
                        hoje, db, linhaPagamento));

    return a;
}

} // namespace ArvoreAlertas
