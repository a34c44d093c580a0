// The back office's loads: the payables, purchases, batches, employees and payment lists as
// their screens open them, the time-clock book and report, the month's payroll (the report
// and its generation) and the confirmation of a product purchase.

#include "Medicao.h"

#include "Anulacoes.h"
#include "CargaVendas.h"
#include "Clock.h"
#include "Compras.h"
#include "Funcionarios.h"
#include "PagFuncionarios.h"
#include "Pagar.h"
#include "PlanoConsulta.h"
#include "Ponto.h"
#include "RelatoriosPessoal.h"
#include "Repasses.h"

#include <QDate>
#include <QSqlQuery>

namespace {

// The fixture's year ends on this day: its last month is the payroll's.
const QDate kFim = diaDaCargaVendas();

QString primeiroValor(const QString& sql)
{
    Sql q(sql);
    q.exec();
    return q.next() ? q.text(0) : QString();
}

void medirListas()
{
    // The list shows a payable late once its open instalment has fallen due: it reads today.
    const Valores hoje{{QStringLiteral("HOJE"), Clock::today()}};
    lista(QStringLiteral("Contas a pagar: lista"), [] { return Pagar::lista(); }, hoje);
    lista(QStringLiteral("Contas a pagar: a pagar"), [] { return Pagar::lista(Pagar::Mostrar::APagar); }, hoje);
    lista(QStringLiteral("Compras de produtos: lista"), [] { return Compras::lista(Compras::Tipo::Produto); },
          {{QStringLiteral("TIPO"), QStringLiteral("P")}});
    lista(QStringLiteral("Repasses: lista"), [] { return Repasses::lista(); });
    lista(QStringLiteral("Repasses: lista por data"), [] { return Repasses::lista(Repasses::OrdemLista::Data); });
    lista(QStringLiteral("Funcionários: lista"), [] { return Funcionarios::lista(false); },
          {{QStringLiteral("DEMIT"), QStringLiteral("N")}});
    lista(QStringLiteral("Pagamentos de funcionários: lista"), [] { return PagFuncionarios::lista(); });
}

// The book opens on a day (every employee) or on one employee (all of his rows); the
// report reads one employee's month, or every employee's in turn.
void medirPonto()
{
    const QString chave = primeiroValor(QStringLiteral(
        "SELECT FIRST 1 ID_FUNCIONARIO FROM FUNCIONARIO WHERE SOLICITA_PONTO = 'S' AND DEMITIDO = 'N' ORDER BY COD_FUNCIONARIO"));
    const QDate dia = kFim.addDays(-3);
    lista(QStringLiteral("Livro de ponto: um dia"), [dia] { return Ponto::lista({QString(), dia}); }, {{QStringLiteral("DIA"), dia}});
    lista(QStringLiteral("Livro de ponto: um funcionário"), [chave] { return Ponto::lista({chave, QDate()}); },
          {{QStringLiteral("K"), chave}});

    const QDate de(kFim.year(), kFim.month(), 1);
    const Ponto::Config cfg = Ponto::Config::ler();
    const QString puro = QStringLiteral(
        "SELECT ID_PONTO, ID_FUNCIONARIO, TIPO, DATA_DEFINIDA, HORA_DEFINIDA, DATA, HORA, OBS, MARCACAO_AUTO, ABONADO "
        "FROM PONTO WHERE ID_FUNCIONARIO = :K AND DATA >= :DE AND DATA <= :ATE ORDER BY DATA, ID_PONTO");
    const QString cabecalho = QStringLiteral(
        "SELECT NOME, CARGA_HORARIA_DIA, CARGA_HORARIA_SAB, CARGA_HORARIA_DOM FROM FUNCIONARIO WHERE ID_FUNCIONARIO = :K");
    auto umPuro = [=](const QString& k) {
        return sqlPuro(Database::session(), cabecalho, {{QStringLiteral("K"), k}})
            + sqlPuro(Database::session(), puro, {{QStringLiteral("K"), k}, {QStringLiteral("DE"), de}, {QStringLiteral("ATE"), kFim}});
    };
    carga(QStringLiteral("Relatório de ponto: um funcionário, um mês"),
          [=] { return qint64(Ponto::relatorio(chave, de, kFim, false, cfg).dias.size()); }, [=] { return umPuro(chave); });
    // Every employee's month at once, as "Imprimir Todos os Funcionários" reads it; bare, the
    // same rows in one statement written by hand: each active employee with his punches of
    // the month (or alone), by name, key, day and row.
    const QString todos = QStringLiteral(
        "SELECT F.ID_FUNCIONARIO, F.NOME, F.CARGA_HORARIA_DIA, F.CARGA_HORARIA_SAB, F.CARGA_HORARIA_DOM, P.ID_PONTO, "
        "P.TIPO, P.DATA_DEFINIDA, P.HORA_DEFINIDA, P.DATA, P.HORA, P.OBS, P.MARCACAO_AUTO, P.ABONADO "
        "FROM FUNCIONARIO F LEFT JOIN PONTO P ON P.ID_FUNCIONARIO = F.ID_FUNCIONARIO AND P.DATA BETWEEN :DE AND :ATE "
        "WHERE F.DEMITIDO = 'N' ORDER BY F.NOME, F.ID_FUNCIONARIO, P.DATA, P.ID_PONTO");
    const Valores mes{{QStringLiteral("DE"), de}, {QStringLiteral("ATE"), kFim}};
    carga(QStringLiteral("Relatório de ponto: todos, um mês"), [=] {
        qint64 n = 0;
        for (const Ponto::RelatorioFuncionario& r : Ponto::relatorios(de, kFim, false, cfg))
            n += r.dias.size();
        return n;
    }, [=] { return sqlPuro(Database::session(), todos, mes); }, planoDaConsulta(todos));
}

// The payroll report checks the month was generated, then sums each employee's lines by
// kind; bare, the month's lines with their employee. Generating again replaces the month's
// unpaid salary and INSS lines; bare, the same lock, delete and inserts in one transaction.
void medirFolha(Database& db)
{
    const int mes = kFim.month(), ano = kFim.year();
    const QDate de(ano, mes, 1);
    carga(QStringLiteral("Folha de pagamento: relatório do mês"), [=] {
        return qint64(RelatoriosPessoal::semFolha(mes, ano).size() + RelatoriosPessoal::folha(mes, ano).size());
    }, [=] {
        // The report's two reads: who has no salary line in the month, then each employee's
        // lines summed by kind, the recycle bin's lines and lines of an annulled order left out.
        const Valores v{{QStringLiteral("PADRAO"), Funcionarios::Padrao},
                        {QStringLiteral("FOLHA"), PagFuncionarios::DescricaoFolha},
                        {QStringLiteral("INSS"), PagFuncionarios::DescricaoInss},
                        {QStringLiteral("INICIO"), de},
                        {QStringLiteral("FIM"), kFim}};
        return sqlPuro(Database::session(),
                       QStringLiteral("SELECT F.NOME FROM FUNCIONARIO F WHERE F.DEMITIDO = 'N' AND F.ID_FUNCIONARIO <> :PADRAO AND ")
                           + Anulacoes::naoAnulado("F.ID_FUNCIONARIO")
                           + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM FUNCIONARIO_PAGAMENTO FP "
                                            "WHERE FP.ID_FUNCIONARIO_PAGAMENTO = F.ID_FUNCIONARIO AND FP.DESCRICAO = :FOLHA "
                                            "AND FP.DATA_VENC BETWEEN :INICIO AND :FIM AND ")
                           + Anulacoes::naoAnulado("FP.COD_GERAL_F_P") + QStringLiteral(") ORDER BY F.NOME"),
                       v)
            + sqlPuro(Database::session(),
                      QStringLiteral("SELECT F.NOME, M.BRUTO, M.EXTRAS, M.DESCONTOS, M.INSS FROM FUNCIONARIO F "
                                     "LEFT JOIN (SELECT FP.ID_FUNCIONARIO_PAGAMENTO AS ID, "
                                     "SUM(CASE WHEN FP.TIPO = '+' AND FP.DESCRICAO = :FOLHA THEN FP.VALOR ELSE 0 END) AS BRUTO, "
                                     "SUM(CASE WHEN FP.TIPO = '+' AND FP.DESCRICAO <> :FOLHA THEN FP.VALOR ELSE 0 END) AS EXTRAS, "
                                     "SUM(CASE WHEN FP.TIPO = '-' AND FP.DESCRICAO <> :INSS THEN FP.VALOR ELSE 0 END) AS DESCONTOS, "
                                     "SUM(CASE WHEN FP.TIPO = '-' AND FP.DESCRICAO = :INSS THEN FP.VALOR ELSE 0 END) AS INSS "
                                     "FROM FUNCIONARIO_PAGAMENTO FP WHERE FP.DATA_VENC BETWEEN :INICIO AND :FIM AND ")
                          + Anulacoes::naoAnulado("FP.COD_GERAL_F_P") + QStringLiteral(" AND ")
                          + Anulacoes::vinculoNaoAnulado("FP.ID_PEDIDO")
                          + QStringLiteral(" GROUP BY FP.ID_FUNCIONARIO_PAGAMENTO) M ON M.ID = F.ID_FUNCIONARIO "
                                           "WHERE F.DEMITIDO = 'N' AND F.REPRESENTANTE = 'N' AND F.ID_FUNCIONARIO <> :PADRAO "
                                           "ORDER BY F.NOME, F.ID_FUNCIONARIO"),
                      v);
    });
    carga(QStringLiteral("Folha de pagamento: gerar o mês de novo"), [=] {
        int gerados = 0;
        if (PagFuncionarios::gerarFolha(kFim, 5, true, &gerados) != PagFuncionarios::Geracao::Gerada)
            qFatal("the payroll was not generated");
        return qint64(gerados);
    }, [&db, de] {
        // The rule's work: under the payroll's lock; an employee whose month was paid keeps
        // his lines and gets none; the recycle bin's employees and salary lines left out.
        QSqlDatabase h = db.handle();
        h.transaction();
        QSqlQuery q(h);
        q.exec(QStringLiteral("UPDATE OR INSERT INTO TRAVA (NOME) VALUES ('FOLHA_PAGAMENTO') MATCHING (NOME)"));
        q.prepare(QStringLiteral("DELETE FROM FUNCIONARIO_PAGAMENTO X WHERE X.DESCRICAO IN (?, ?) AND X.DATA_VENC BETWEEN ? AND ? "
                                 "AND X.DATA_PAG IS NULL AND NOT EXISTS (SELECT 1 FROM FUNCIONARIO_PAGAMENTO P "
                                 "WHERE P.ID_FUNCIONARIO_PAGAMENTO = X.ID_FUNCIONARIO_PAGAMENTO AND P.DESCRICAO = ? "
                                 "AND P.DATA_VENC BETWEEN ? AND ? AND P.DATA_PAG IS NOT NULL)"));
        for (const QVariant& v : {QVariant(PagFuncionarios::DescricaoFolha), QVariant(PagFuncionarios::DescricaoInss),
                                  QVariant(de), QVariant(kFim), QVariant(PagFuncionarios::DescricaoFolha), QVariant(de),
                                  QVariant(kFim)})
            q.addBindValue(v);
        q.exec();
        // The discounts first, while "no salary line this month" still tells who is due one.
        const QString devidos = QStringLiteral(
            "FROM FUNCIONARIO F WHERE F.DEMITIDO = 'N' AND F.ID_FUNCIONARIO <> '000.000.000-00' "
            "AND NOT EXISTS (SELECT 1 FROM ANULACAO A WHERE A.ID_FUNCIONARIO = F.ID_FUNCIONARIO) "
            "AND NOT EXISTS (SELECT 1 FROM FUNCIONARIO_PAGAMENTO FP WHERE FP.ID_FUNCIONARIO_PAGAMENTO = F.ID_FUNCIONARIO "
            "AND FP.DESCRICAO = ? AND FP.DATA_VENC BETWEEN ? AND ? "
            "AND NOT EXISTS (SELECT 1 FROM ANULACAO A WHERE A.COD_GERAL_F_P = FP.COD_GERAL_F_P))");
        q.prepare(QStringLiteral("INSERT INTO FUNCIONARIO_PAGAMENTO (ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, TIPO, DESCRICAO, VALOR) "
                                 "SELECT F.ID_FUNCIONARIO, ?, '-', ?, CAST(F.SALARIO_BASE * F.INSS / 100 AS NUMERIC(15,2)) ")
                  + devidos + QStringLiteral(" AND F.INSS > 0"));
        for (const QVariant& v : {QVariant(de.addDays(4)), QVariant(PagFuncionarios::DescricaoInss),
                                  QVariant(PagFuncionarios::DescricaoFolha), QVariant(de), QVariant(kFim)})
            q.addBindValue(v);
        q.exec();
        q.prepare(QStringLiteral("INSERT INTO FUNCIONARIO_PAGAMENTO (ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, TIPO, DESCRICAO, VALOR) "
                                 "SELECT F.ID_FUNCIONARIO, ?, '+', ?, F.SALARIO_BASE ")
                  + devidos);
        for (const QVariant& v : {QVariant(de.addDays(4)), QVariant(PagFuncionarios::DescricaoFolha),
                                  QVariant(PagFuncionarios::DescricaoFolha), QVariant(de), QVariant(kFim)})
            q.addBindValue(v);
        q.exec();
        const qint64 n = q.numRowsAffected();
        q.finish();
        h.commit();
        return n;
    });
}

// A product purchase of three lines with its payable of one instalment, as the purchase
// screen and the payable's entry form write it; bare, the same rows in the same number of
// transactions.
void medirCompra(Database& db)
{
    const QString fornecedor = primeiroValor(QStringLiteral(
        "SELECT FIRST 1 ID_FORNECEDOR FROM FORNECEDOR WHERE ID_FORNECEDOR <> '000.000.000-00' ORDER BY ID_FORNECEDOR"));
    const QList<int> produtos = {2, 3, 4};
    carga(QStringLiteral("Compra de produtos: três linhas e a confirmação"), [=] {
        const Compras::Tipo t = Compras::Tipo::Produto;
        const int id = Compras::reservarCodigo(t);
        for (int p : produtos)
            Compras::adicionarLinha(t, id, p, Money::fromCents(200), Money::fromCents(15000));
        const Compras::Cabecalho c{kFim, Money(), Money(), 123};
        const Money total = Compras::total(Compras::linhas(t, id), c.frete, c.encargos);
        Transaction tx;
        Pagar::Lancamento l = Pagar::Lancamento::novo();
        l.adicionar({total, kFim.addMonths(1), std::nullopt});
        const int idPagar = l.confirmar({Compras::descricaoPagar(t), total, fornecedor});
        Compras::gravarNova(t, id, c, idPagar, total, Database::session());
        tx.commit();
        return qint64(produtos.size());
    }, [&db, fornecedor, produtos] {
        QSqlDatabase h = db.handle();
        QSqlQuery q(h);
        q.exec(QStringLiteral("SELECT GEN_ID(GEN_ID_ENTRADA_PRODUTO, 1) FROM RDB$DATABASE"));
        q.next();
        const int id = q.value(0).toInt();
        for (int p : produtos) {
            h.transaction();
            q.prepare(QStringLiteral("INSERT INTO ITENS_ENTRADA_PRODUTO (ID_ENTRADA_PRODUTO, ID_PRODUTO, QTD, VALOR) VALUES (?, ?, 2, 150)"));
            q.addBindValue(id);
            q.addBindValue(p);
            q.exec();
            h.commit();
        }
        h.transaction();
        q.exec(QStringLiteral("SELECT GEN_ID(GEN_ID_PAGAR, 1) FROM RDB$DATABASE"));
        q.next();
        const int pagar = q.value(0).toInt();
        q.prepare(QStringLiteral("INSERT INTO PAGAR (ID_PAGAR, DESCRICAO, VALOR, ID_FORNECEDOR, EXCLUIDO, SITUACAO) "
                                 "VALUES (?, '(COMPRA DE PRODUTO)', 450, ?, 'N', 'V')"));
        q.addBindValue(pagar);
        q.addBindValue(fornecedor);
        q.exec();
        q.prepare(QStringLiteral("INSERT INTO PAGAR_DETALHE (ID_PAGAR, VALOR, DATA_VENC) VALUES (?, 450, ?)"));
        q.addBindValue(pagar);
        q.addBindValue(kFim.addMonths(1));
        q.exec();
        for (int p : produtos) {
            q.prepare(QStringLiteral("UPDATE OR INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) "
                                     "VALUES (?, 0, 1, 1, 2, 2) MATCHING (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO)"));
            q.addBindValue(p);
            q.exec();
        }
        q.prepare(QStringLiteral("INSERT INTO ENTRADA_PRODUTO (ID_ENTRADA_PRODUTO, DATA, ID_PAGAR, FRETE, ENCARGOS, NOTA_FISCAL) "
                                 "VALUES (?, ?, ?, 0, 0, 123)"));
        q.addBindValue(id);
        q.addBindValue(kFim);
        q.addBindValue(pagar);
        q.exec();
        for (int i = 0; i < 3; ++i) {
            q.prepare(QStringLiteral("INSERT INTO LOG (USUARIO, OPERACAO, DATA, HORA) VALUES ('ADMIN', 'COMPRA', CURRENT_DATE, CURRENT_TIME)"));
            q.exec();
        }
        q.finish();
        h.commit();
        return qint64(produtos.size());
    });
}

} // namespace

void medirFabrica(Database& db)
{
    medirListas();
    medirPonto();
    medirFolha(db);
    medirCompra(db);
}
