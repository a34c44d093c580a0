#include "PagFuncionarios.h"

#include "Anulacoes.h"
#include "Clock.h"
#include "Concurrency.h"
#include "ControleCaixa.h"
#include "Funcionarios.h"
#include "PesquisaTexto.h"
#include "Receber.h"
#include "Sessao.h"

namespace PagFuncionarios {

namespace {

// Lines not annulled, for a WHERE over FUNCIONARIO_PAGAMENTO FP.
QString naoAnuladas()
{
    return Anulacoes::naoAnulado("FP.COD_GERAL_F_P") + QStringLiteral(" AND ")
           + Anulacoes::vinculoNaoAnulado("FP.ID_PEDIDO");
}

QString mesTexto(int mes)
{
    return QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
}

// Money of the register for an employee: out (positive) with its withdrawal row, in
// (negative) with its addition row. Throws Recusa when the register refuses.
void moverCaixa(const Money& saida, const QString& descricao, Database& db)
{
    if (saida.isZero())
        return;
    const bool sai = !saida.isNegative();
    const Money valor = sai ? saida : -saida;
    if (ControleCaixa(sai ? u'-' : u'+', valor.format(), QStringLiteral("N"), db) != ResultadoCaixa::Sucesso)
        throw Recusa();
    if (sai)
        Receber::registrarRetirada(valor, descricao, Receber::Dinheiro, db, Receber::Origem::Funcionarios);
    else
        Receber::registrarAdicao(valor, descricao, Receber::Dinheiro, db, Receber::Origem::Funcionarios);
}

// A line's kind: '+' credit, anything else a discount.
QChar tipoDe(const QString& t)
{
    return t.startsWith(u'+') ? u'+' : u'-';
}

// What a paid line took out of the register: its value for a credit, minus it for a discount.
Money saidaDe(QChar tipo, const Money& valor)
{
    return tipo == u'+' ? valor : -valor;
}

QString nomeDe(const QString& funcionario, Database& db)
{
    Sql q(QStringLiteral("SELECT NOME FROM FUNCIONARIO WHERE ID_FUNCIONARIO = :K"), db);
    q.bind(QStringLiteral("K"), funcionario).exec();
    return q.next() ? q.text(0) : QString();
}

const QString ColunasLinhas = QStringLiteral(
    "SELECT FP.COD_GERAL_F_P, FP.ID_FUNCIONARIO_PAGAMENTO, FP.DATA_VENC, FP.TIPO, FP.DESCRICAO, FP.VALOR, "
    "FP.DATA_PAG, FP.ID_PEDIDO, F.NOME, F.SALARIO_BASE, F.REPRESENTANTE, F.COMISSAO, F.INSS FROM FUNCIONARIO_PAGAMENTO FP ");
const QString SelecaoLinhas =
    ColunasLinhas + QStringLiteral("JOIN FUNCIONARIO F ON F.ID_FUNCIONARIO = FP.ID_FUNCIONARIO_PAGAMENTO WHERE ");

// A line as a write by key finds it (exigirRegistro): its row locked, deleted when annulled or
// when its order is.
const Cadastro& cadastro()
{
    static const Cadastro c{
        QStringLiteral("SELECT 'N' AS EXCLUIDO FROM FUNCIONARIO_PAGAMENTO WHERE COD_GERAL_F_P = :K WITH LOCK"),
        QStringLiteral("SELECT FIRST 1 1 FROM FUNCIONARIO_PAGAMENTO FP WHERE FP.COD_GERAL_F_P = :K AND NOT (")
            + naoAnuladas() + u')'};
    return c;
}

} // namespace

std::optional<int> lerMes(const QString& texto)
{
    bool ok = false;
    const int m = texto.trimmed().toInt(&ok);
    if (!ok || m < 1 || m > 12)
        return std::nullopt;
    return m;
}

ListQuery lista(Filtro f, const QString& texto, Ordem o)
{
    ListQuery q;
    // The employee's name as each line keeps it (NOME_FUNCIONARIO, always F.NOME) orders the
    // lines as his own name would.
    q.order = o == Ordem::Alfabetica ? QStringLiteral("FP.NOME_FUNCIONARIO, FP.DATA_VENC, FP.COD_GERAL_F_P")
                                     : QStringLiteral("FP.DATA_VENC, FP.NOME_FUNCIONARIO, FP.COD_GERAL_F_P");
    q.bind = [](Sql&) {};
    if (texto.isEmpty() || f == Filtro::Todos) {
        // Every line, read in the order of its index on the due date and that name (or the
        // name and the due date): the first page comes without reading or sorting the rest of
        // the history. The outer join keeps the lines as the driving table; a line of a key
        // no employee has is still left out.
        q.select = ColunasLinhas
                   + QStringLiteral("LEFT JOIN FUNCIONARIO F ON F.ID_FUNCIONARIO = FP.ID_FUNCIONARIO_PAGAMENTO "
                                    "WHERE F.ID_FUNCIONARIO IS NOT NULL AND ")
                   + naoAnuladas();
        return q;
    }
    // A search: the database starts where the condition narrows most (an employee's lines
    // through his key) and sorts what it finds.
    q.select = SelecaoLinhas + naoAnuladas();
    switch (f) {
    case Filtro::Mes: {
        const std::optional<int> m = lerMes(texto);
        if (!m)
            throw std::invalid_argument("not a month");
        q.select += QStringLiteral(" AND EXTRACT(MONTH FROM FP.DATA_VENC) = :MES");
        q.order = QStringLiteral("FP.DATA_VENC, FP.COD_GERAL_F_P");
        const int mes = *m;
        q.bind = [mes](Sql& s) { s.bind(QStringLiteral("MES"), mes); };
        return q;
    }
    case Filtro::Valor: {
        const std::optional<Money> v = Money::parse(texto);
        if (!v)
            throw std::invalid_argument("not an amount");
        q.select += QStringLiteral(" AND FP.VALOR = :VALOR");
        q.order = QStringLiteral("FP.DATA_VENC, FP.COD_GERAL_F_P");
        const Money valor = *v;
        q.bind = [valor](Sql& s) { s.bind(QStringLiteral("VALOR"), valor); };
        return q;
    }
    default:
        break;
    }
    const QString coluna = f == Filtro::Funcionario ? QStringLiteral("F.NOME")
                           : f == Filtro::Cpf       ? QStringLiteral("F.ID_FUNCIONARIO")
                                                    : QStringLiteral("FP.DESCRICAO");
    const CondicaoSql c = contemTexto(coluna, texto.left(90));
    q.select += QStringLiteral(" AND ") + c.texto;
    q.bind = [c](Sql& s) { c.aplicar(s); };
    return q;
}

std::optional<Linha> ler(int codigo, Database& db)
{
    Sql q(SelecaoLinhas + QStringLiteral("FP.COD_GERAL_F_P = :K"), db);
    q.bind(QStringLiteral("K"), codigo).exec();
    if (!q.next())
        return std::nullopt;
    Linha l;
    l.codigo = q.integer(QStringLiteral("COD_GERAL_F_P"));
    l.funcionario = q.text(QStringLiteral("ID_FUNCIONARIO_PAGAMENTO"));
    l.nome = q.text(QStringLiteral("NOME"));
    l.vencimento = q.date(QStringLiteral("DATA_VENC"));
    l.tipo = tipoDe(q.text(QStringLiteral("TIPO")));
    l.descricao = q.text(QStringLiteral("DESCRICAO"));
    l.valor = q.money(QStringLiteral("VALOR"));
    l.pagamento = q.date(QStringLiteral("DATA_PAG"));
    l.pedido = q.integer(QStringLiteral("ID_PEDIDO"));
    return l;
}

TotaisMes totaisMes(const QString& funcionario, int mes, Database& db)
{
    Sql q(QStringLiteral("SELECT "
                         "SUM(CASE WHEN FP.DATA_PAG IS NULL AND FP.TIPO = '+' THEN FP.VALOR "
                         "         WHEN FP.DATA_PAG IS NULL AND FP.TIPO = '-' THEN -FP.VALOR ELSE 0 END) AS A_PAGAR, "
                         "SUM(CASE WHEN FP.DATA_PAG IS NOT NULL AND FP.TIPO = '+' THEN FP.VALOR "
                         "         WHEN FP.DATA_PAG IS NOT NULL AND FP.TIPO = '-' THEN -FP.VALOR ELSE 0 END) AS PAGO "
                         "FROM FUNCIONARIO_PAGAMENTO FP WHERE FP.ID_FUNCIONARIO_PAGAMENTO = :FUNC "
                         "AND EXTRACT(MONTH FROM FP.DATA_VENC) = :MES AND ")
              + naoAnuladas(),
          db);
    q.bind(QStringLiteral("FUNC"), funcionario).bind(QStringLiteral("MES"), mes).exec();
    TotaisMes t;
    if (q.next()) {
        t.aPagar = q.money(QStringLiteral("A_PAGAR"));
        t.pago = q.money(QStringLiteral("PAGO"));
    }
    return t;
}

Money pagarMes(const QString& funcionario, const QString& nome, int mes, Database& db)
{
    return retryOnConflict(QStringLiteral("O pagamento não foi registrado"), [&] {
        Transaction tx(db);
        // Exactly the lines summed here become paid: one added meanwhile stays open.
        Sql linhas(QStringLiteral("SELECT FP.COD_GERAL_F_P, FP.TIPO, FP.VALOR FROM FUNCIONARIO_PAGAMENTO FP "
                                  "WHERE FP.ID_FUNCIONARIO_PAGAMENTO = :FUNC AND EXTRACT(MONTH FROM FP.DATA_VENC) = :MES "
                                  "AND FP.DATA_PAG IS NULL AND ")
                       + naoAnuladas() + QStringLiteral(" ORDER BY FP.COD_GERAL_F_P"),
                   db);
        linhas.bind(QStringLiteral("FUNC"), funcionario).bind(QStringLiteral("MES"), mes).exec();
        Money total;
        QList<int> codigos;
        while (linhas.next()) {
            codigos << linhas.integer(0);
            total += saidaDe(tipoDe(linhas.text(1)), linhas.money(2));
        }
        if (total.isZero())
            return Money();
        Sql marcar(QStringLiteral("UPDATE FUNCIONARIO_PAGAMENTO SET DATA_PAG = :HOJE "
                                  "WHERE COD_GERAL_F_P = :K AND DATA_PAG IS NULL"),
                   db);
        for (int k : codigos) {
            marcar.bind(QStringLiteral("HOJE"), Clock::today()).bind(QStringLiteral("K"), k).exec();
            if (marcar.rowsAffected() != 1)
                throw SqlError::conflict(QStringLiteral("O pagamento não foi registrado"));
        }
        moverCaixa(total, QStringLiteral("PAGAMENTO DE FUNCIONÁRIO - ") + nome + QStringLiteral(" (")
                              + funcionario + QStringLiteral(") - MÊS ") + mesTexto(mes),
                   db);
        RegistrarLog(QStringLiteral("Registrou Pagamento de Funcionário de Código -> ") + funcionario + u'(' + nome + u')', db);
        tx.commit();
        return total;
    }, db);
}

int incluir(const Linha& l, Database& db)
{
    return retryOnConflict(QStringLiteral("O pagamento não foi cadastrado"), [&] {
        Transaction tx(db);
        Sql q(QStringLiteral("INSERT INTO FUNCIONARIO_PAGAMENTO (ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, TIPO, DESCRICAO, VALOR) "
                             "VALUES (:F, :V, :T, :D, :VAL) RETURNING COD_GERAL_F_P"),
              db);
        q.bind(QStringLiteral("F"), l.funcionario)
            .bind(QStringLiteral("V"), l.vencimento)
            .bind(QStringLiteral("T"), QString(l.tipo))
            .bind(QStringLiteral("D"), l.descricao.left(90))
            .bind(QStringLiteral("VAL"), l.valor)
            .exec();
        q.next();
        const int codigo = q.integer(0);
        RegistrarLog(QStringLiteral("Incluiu Detalhe de Pagamento de Funcionário de Valor -> R$ ") + l.valor.format()
                         + QStringLiteral(" (") + l.descricao + u')',
                     db);
        tx.commit();
        return codigo;
    }, db);
}

void alterar(int codigo, const Linha& nova, const Linha& lida, Database& db)
{
    retryOnConflict(QStringLiteral("O pagamento não foi alterado"), [&] {
        Transaction tx(db);
        // The line's row held until the end, so no one changes it meanwhile; it must still be
        // there, not deleted, and paid or open as the editor read it.
        exigirRegistro(cadastro(), codigo, Escrita::Alterar, db);
        Sql atual(QStringLiteral("SELECT TIPO, VALOR, DATA_PAG FROM FUNCIONARIO_PAGAMENTO WHERE COD_GERAL_F_P = :K"), db);
        atual.bind(QStringLiteral("K"), codigo).exec();
        if (!atual.next())
            throw RegistroAusente();
        const bool pago = !atual.isNull(2);
        if (pago != lida.pago())
            throw RegistroAusente();
        Sql(QStringLiteral("UPDATE FUNCIONARIO_PAGAMENTO SET ID_FUNCIONARIO_PAGAMENTO = :F, DATA_VENC = :V, TIPO = :T, "
                           "DESCRICAO = :D, VALOR = :VAL WHERE COD_GERAL_F_P = :K"),
            db)
            .bind(QStringLiteral("F"), nova.funcionario)
            .bind(QStringLiteral("V"), nova.vencimento)
            .bind(QStringLiteral("T"), QString(nova.tipo))
            .bind(QStringLiteral("D"), nova.descricao.left(90))
            .bind(QStringLiteral("VAL"), nova.valor)
            .bind(QStringLiteral("K"), codigo)
            .exec();
        if (pago) {
            const Money diferenca = saidaDe(nova.tipo, nova.valor) - saidaDe(tipoDe(atual.text(0)), atual.money(1));
            moverCaixa(diferenca,
                       QStringLiteral("ALTERAÇÃO DE PAGAMENTO DE FUNCIONÁRIO N.º ") + QString::number(codigo)
                           + QStringLiteral(" - ") + nomeDe(nova.funcionario, db) + QStringLiteral(" (") + nova.descricao + u')',
                       db);
        }
        RegistrarLog(QStringLiteral("Alterou Detalhe de Pagamento de Funcionário de Valor -> R$ ") + nova.valor.format()
                         + QStringLiteral(" (") + nova.descricao + u')',
                     db);
        tx.commit();
    }, db);
}

void excluir(int codigo, bool pagoLido, Database& db)
{
    retryOnConflict(QStringLiteral("O pagamento não foi excluído"), [&] {
        Transaction tx(db);
        // One deletion at a time per line: the line's row is held and its mark checked under
        // that lock; the line must be paid or open as the list showed it.
        exigirRegistro(cadastro(), codigo, Escrita::Excluir, db);
        const std::optional<Linha> l = ler(codigo, db);
        if (!l || l->pago() != pagoLido)
            throw RegistroAusente();
        if (l->pago()) {
            // Undo what the payment did: a credit's money comes back, a discount's goes out.
            moverCaixa(-saidaDe(l->tipo, l->valor),
                       QStringLiteral("EXCLUSÃO DE PAGAMENTO DE FUNCIONÁRIO N.º ") + QString::number(codigo)
                           + QStringLiteral(" - ") + l->nome + QStringLiteral(" (") + l->descricao + u')',
                       db);
        }
        Sql(QStringLiteral("INSERT INTO ANULACAO (COD_GERAL_F_P) VALUES (:K)"), db).bind(QStringLiteral("K"), codigo).exec();
        RegistrarLog(QStringLiteral("Excluiu Pagamento de Funcionário de CPF -> ") + QString::number(codigo)
                         + QStringLiteral(" (") + l->nome + u')',
                     db);
        tx.commit();
    }, db);
}

QString recusaRestauracao(const QString& chave, Database& db)
{
    bool ok = false;
    const int codigo = chave.trimmed().toInt(&ok);
    if (!ok)
        return {};
    // Another live line of the same employee, description and month (the one generated
    // after this one was deleted).
    Sql q(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIO_PAGAMENTO X JOIN FUNCIONARIO_PAGAMENTO O "
                         "ON O.ID_FUNCIONARIO_PAGAMENTO = X.ID_FUNCIONARIO_PAGAMENTO AND O.DESCRICAO = X.DESCRICAO "
                         "AND O.COD_GERAL_F_P <> X.COD_GERAL_F_P "
                         "AND EXTRACT(YEAR FROM O.DATA_VENC) = EXTRACT(YEAR FROM X.DATA_VENC) "
                         "AND EXTRACT(MONTH FROM O.DATA_VENC) = EXTRACT(MONTH FROM X.DATA_VENC) AND ")
              + Anulacoes::naoAnulado("O.COD_GERAL_F_P")
              + QStringLiteral(" WHERE X.COD_GERAL_F_P = :K AND X.DESCRICAO IN (:FOLHA, :INSS)"),
          db);
    q.bind(QStringLiteral("K"), codigo).bind(QStringLiteral("FOLHA"), DescricaoFolha).bind(QStringLiteral("INSS"), DescricaoInss).exec();
    return q.next() && q.integer(0) > 0 ? TextoFolhaGeradaDeNovo : QString();
}

void registrarNaLixeira()
{
    Anulacoes::registrarRegraRestauracao(Anulacoes::Lista::PagamentoFuncionarios,
                                         [](const QString& chave) { return recusaRestauracao(chave); });
}

// ---- the monthly payroll

QDate vencimentoFolha(int dia, int mes, int ano)
{
    const int ultimo = mes == 2 ? 28 : QDate(ano, mes, 1).daysInMonth();
    return QDate(ano, mes, qBound(1, dia, ultimo));
}

Money descontoInss(const Money& salario, const Money& percentual)
{
    return salario.scaledBy(percentual.units(), 100 * Money::Scale).rounded(2, Rounding::HalfAwayFromZero);
}

Geracao gerarFolha(const QDate& hoje, int diaFolha, bool regerar, int* gerados, Database& db)
{
    if (gerados)
        *gerados = 0;
    if (diaFolha < 1 || diaFolha > 31)
        return Geracao::DiaInvalido;
    const QDate inicio(hoje.year(), hoje.month(), 1);
    const QDate fim(hoje.year(), hoje.month(), inicio.daysInMonth());
    const QDate vencimento = vencimentoFolha(diaFolha, hoje.month(), hoje.year());
    const QString elegiveis = QStringLiteral("F.DEMITIDO = 'N' AND F.ID_FUNCIONARIO <> :PADRAO AND ")
                              + Anulacoes::naoAnulado("F.ID_FUNCIONARIO");
    return retryOnConflict(QStringLiteral("A folha de pagamento não foi gerada"), [&] {
        Transaction tx(db);
        serializeCheck(QStringLiteral("FOLHA_PAGAMENTO"), db);
        if (regerar) {
            // The month's unpaid salary and INSS lines go, except those of an employee whose
            // salary line was paid already (and not deleted since): he is not generated again.
            Sql(QStringLiteral("DELETE FROM FUNCIONARIO_PAGAMENTO X WHERE X.DESCRICAO IN (:FOLHA, :INSS) "
                               "AND X.DATA_VENC BETWEEN :INICIO AND :FIM AND X.DATA_PAG IS NULL "
                               "AND NOT EXISTS (SELECT 1 FROM FUNCIONARIO_PAGAMENTO P "
                               "WHERE P.ID_FUNCIONARIO_PAGAMENTO = X.ID_FUNCIONARIO_PAGAMENTO AND P.DESCRICAO = :FOLHA "
                               "AND P.DATA_VENC BETWEEN :INICIO AND :FIM AND P.DATA_PAG IS NOT NULL AND ")
                    + Anulacoes::naoAnulado("P.COD_GERAL_F_P") + u')',
                db)
                .bind(QStringLiteral("FOLHA"), DescricaoFolha)
                .bind(QStringLiteral("INSS"), DescricaoInss)
                .bind(QStringLiteral("INICIO"), inicio)
                .bind(QStringLiteral("FIM"), fim)
                .exec();
        }
        // Whether an employee has a live line of the month with the description named.
        const auto semLinha = [](const char* descricao) {
            return QStringLiteral("NOT EXISTS (SELECT 1 FROM FUNCIONARIO_PAGAMENTO FP "
                                  "WHERE FP.ID_FUNCIONARIO_PAGAMENTO = F.ID_FUNCIONARIO AND FP.DESCRICAO = ")
                   + QLatin1String(descricao) + QStringLiteral(" AND FP.DATA_VENC BETWEEN :INICIO AND :FIM AND ")
                   + Anulacoes::naoAnulado("FP.COD_GERAL_F_P") + u')';
        };
        // Who is due the month's salary line: each active employee without one.
        const QString semFolha = semLinha(":FOLHA");
        // With no one to generate for, what was deleted above is rolled back with the transaction.
        Sql conta(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(IIF(") + semFolha
                      + QStringLiteral(", 1, 0)), 0) FROM FUNCIONARIO F WHERE ") + elegiveis,
                  db);
        conta.bind(QStringLiteral("PADRAO"), Funcionarios::Padrao)
            .bind(QStringLiteral("FOLHA"), DescricaoFolha)
            .bind(QStringLiteral("INICIO"), inicio)
            .bind(QStringLiteral("FIM"), fim)
            .exec();
        conta.next();
        if (conta.integer(0) == 0)
            return Geracao::SemFuncionarios;
        const int n = conta.integer(1);
        if (n == 0)
            // Regenerating a month whose every salary line was paid writes nothing (and the
            // transaction takes back whatever the deletion above removed).
            return regerar ? Geracao::JaPaga : Geracao::JaGerada;
        // Each one's salary line, then his INSS line when his rate is above zero and the month
        // has no live INSS line of his yet (his salary line alone may have been deleted), in
        // the order of the names. The discount is the salary times the rate, to four decimals and then to the
        // cent, both halves away from zero (descontoInss).
        Sql(QStringLiteral("INSERT INTO FUNCIONARIO_PAGAMENTO (ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, TIPO, DESCRICAO, VALOR) "
                           "SELECT F.ID_FUNCIONARIO, :V, L.TIPO, L.DESCRICAO, "
                           "IIF(L.TIPO = '+', COALESCE(F.SALARIO_BASE, 0), "
                           "CAST(CAST(COALESCE(F.SALARIO_BASE, 0) * F.INSS * 0.01 AS NUMERIC(18,4)) AS NUMERIC(18,2))) "
                           "FROM FUNCIONARIO F CROSS JOIN "
                           "(SELECT '+' AS TIPO, CAST(:FOLHA AS VARCHAR(90)) AS DESCRICAO FROM RDB$DATABASE UNION ALL "
                           "SELECT '-', CAST(:INSS AS VARCHAR(90)) FROM RDB$DATABASE) L WHERE ")
                + elegiveis + QStringLiteral(" AND ") + semFolha
                + QStringLiteral(" AND (L.TIPO = '+' OR (F.INSS > 0 AND ") + semLinha(":INSS")
                + QStringLiteral(")) ORDER BY F.NOME, F.ID_FUNCIONARIO, L.TIPO"),
            db)
            .bind(QStringLiteral("V"), vencimento)
            .bind(QStringLiteral("PADRAO"), Funcionarios::Padrao)
            .bind(QStringLiteral("FOLHA"), DescricaoFolha)
            .bind(QStringLiteral("INSS"), DescricaoInss)
            .bind(QStringLiteral("INICIO"), inicio)
            .bind(QStringLiteral("FIM"), fim)
            .exec();
        tx.commit();
        if (gerados)
            *gerados = n;
        return Geracao::Gerada;
    }, db);
}

} // namespace PagFuncionarios
