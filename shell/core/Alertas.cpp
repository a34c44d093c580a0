#include "Alertas.h"
#include "Anulacoes.h"

#include "Dialogs.h"
#include "Money.h"
#include "PesquisaTexto.h"

#include <QHash>

namespace Alertas {

namespace {

using B = Busca;

// The SQL side of a list: its statement without ORDER BY, its default order, its search
// order and, for each filter choice, the column (or condition) it searches. All of it is
// fixed here; typed values only ever reach the statements bound.
struct Consulta {
    // Statement up to the end of its WHERE conditions, ending in a space and holding no ORDER BY,
    // so it can be extended by a search or used whole as the derived table of the count.
    QString base;
    // Order of the default list, appended only by consultar.
    QString ordem;
    // Order appended after a value, text or key search; a date search appends no order at all.
    QString ordemBusca;
    QStringList colunas;   // one per filter choice, same order as DefinicaoAlerta::filtros
};

struct Membro {
    DefinicaoAlerta def;
    Consulta sql;
};

// A key column read as text, so that a key search finds the typed digits anywhere in it.
QString comoTexto(const QString& coluna)
{
    // Example: comoTexto("P.ID_PAGAR") gives CAST(P.ID_PAGAR AS VARCHAR(20)), which the key search
    // then matches as text.
    return QStringLiteral("CAST(%1 AS VARCHAR(20))").arg(coluna);
}

QList<Membro> montarMembros()
{
    QList<Membro> m;

    // Payables: open instalments due up to today. A payable deleted by its flag, or recorded
    // in ANULACAO, does not alert. The supplier's name comes from the suppliers that are not
    // annulled, as the register shows them.
    m.append({{TipoAlerta::Pagar, QStringLiteral("TFrmPagarConsulta"),
               QStringLiteral("Consulta - Contas a Pagar no Dia e Atrasadas"), QStringLiteral("ID_PAGAR"),
               QStringLiteral("DATA_VENC"), QStringLiteral("atraso"),
               {{QStringLiteral("rbCodigo"), QStringLiteral("Código"), B::Codigo},
                {QStringLiteral("rbConta"), QStringLiteral("Conta"), B::Texto},
                {QStringLiteral("rbValor"), QStringLiteral("Valor da Parcela"), B::Valor}},
               QStringLiteral("Mostrar Todas  - Organizar Por Data de Vencimento"),
               QStringLiteral("Acessou Consulta de Contas a Pagar Atrasadas"),
               QStringLiteral("Tentou Localizar Conta a Pagar Atrasada de "),
               QStringLiteral(") CONTAS A PAGAR para Hoje ou Atrasada(s)!"), true, false},
              {QStringLiteral(
                   "SELECT P.ID_PAGAR, P.DESCRICAO, P.VALOR AS VALOR_TOTAL, P.ID_FORNECEDOR, P.ID_ENTRADA_MATERIA, "
                   "PD.ID_PAGAR_DETALHE, PD.VALOR AS VALOR_PARC, PD.COD_GERAL_CHEQUE, PD.DATA_VENC, PD.DATA_PAG, "
                   "F.NOME AS FORNECEDOR "
                   "FROM PAGAR P "
                   "JOIN PAGAR_DETALHE PD ON PD.ID_PAGAR = P.ID_PAGAR "
                   "LEFT JOIN FORNECEDOR F ON F.ID_FORNECEDOR = P.ID_FORNECEDOR "
                   "AND ") + Anulacoes::naoAnulado("F.ID_FORNECEDOR") + QStringLiteral(" "
                   "WHERE ") + Anulacoes::naoAnulado("P.ID_PAGAR") + QStringLiteral(" "
                   "AND COALESCE(P.EXCLUIDO, 'N') <> 'S' "
                   "AND PD.DATA_VENC <= :DATA AND PD.DATA_PAG IS NULL "),
               QStringLiteral("ORDER BY PD.DATA_VENC, P.DESCRICAO"), QStringLiteral("ORDER BY P.ID_PAGAR"),
               {comoTexto(QStringLiteral("P.ID_PAGAR")), QStringLiteral("P.DESCRICAO"), QStringLiteral("PD.VALOR")}}});

    // Receivables: the same shape over RECEBER and RECEBER_DETALHE, with the customer's name.
    // An instalment is due until its money is settled: one requested at the credit desk and not
    // settled at the cash desk is still listed.
    m.append({{TipoAlerta::Receber, QStringLiteral("TFrmReceberConsulta"),
               QStringLiteral("Consulta - Contas a Receber no Dia e Atrasadas"), QStringLiteral("ID_RECEBER"),
               QStringLiteral("DATA_VENC"), QStringLiteral("atraso"),
               {{QStringLiteral("rbCodigo"), QStringLiteral("Código"), B::Codigo},
                {QStringLiteral("rbConta"), QStringLiteral("Conta"), B::Texto},
                {QStringLiteral("rbValor"), QStringLiteral("Valor da Parcela"), B::Valor}},
               QStringLiteral("Mostrar Todas  - Organizar Por Data de Vencimento"),
               QStringLiteral("Acessou Consulta de Contas a Receber Atrasadas"),
               QStringLiteral("Tentou Localizar Conta a Receber Atrasada de "),
               QStringLiteral(") CONTAS A RECEBER para Hoje ou Atrasada(s)!"), true, false},
              {QStringLiteral(
                   "SELECT R.ID_RECEBER, R.DESCRICAO, R.VALOR AS VALOR_TOTAL, R.ID_CLIENTE, R.ID_PEDIDO, "
                   "RD.ID_RECEBER_DETALHE, RD.VALOR AS VALOR_PARC, RD.COD_GERAL_CHEQUE, RD.DATA_VENC, RD.DATA_PAG, "
                   "C.NOME AS CLIENTE "
                   "FROM RECEBER R "
                   "JOIN RECEBER_DETALHE RD ON RD.ID_RECEBER = R.ID_RECEBER "
                   "LEFT JOIN CLIENTE C ON C.ID_CLIENTE = R.ID_CLIENTE "
                   "AND ") + Anulacoes::naoAnulado("C.ID_CLIENTE") + QStringLiteral(" "
                   "WHERE ") + Anulacoes::naoAnulado("R.ID_RECEBER") + QStringLiteral(" "
                   "AND COALESCE(R.EXCLUIDO, 'N') <> 'S' "
                   "AND RD.DATA_VENC <= :DATA AND RD.DATA_BAIXA IS NULL "),
               QStringLiteral("ORDER BY RD.DATA_VENC, R.DESCRICAO"), QStringLiteral("ORDER BY R.ID_RECEBER"),
               {comoTexto(QStringLiteral("R.ID_RECEBER")), QStringLiteral("R.DESCRICAO"), QStringLiteral("RD.VALOR")}}});

    // Cheques not cleared yet (deleted ones left out), counted from the pre-dated day.
    m.append({{TipoAlerta::Cheques, QStringLiteral("TFrmChequesConsulta"),
               QStringLiteral("Consulta - Cheques a Compensar no Dia e Não Compensados"),
               QStringLiteral("COD_GERAL_CHEQUE"), QStringLiteral("PREDATADO"), QStringLiteral("atraso"),
               {{QStringLiteral("rbCodigo"), QStringLiteral("Código"), B::Codigo},
                {QStringLiteral("rbDataEmissao"), QStringLiteral("Data de Emissão"), B::Data}},
               QStringLiteral("Mostrar Todas  - Organizar Por Data de Vencimento"),
               QStringLiteral("Acessou Consulta de Cheques"),
               QStringLiteral("Tentou Localizar Cheque Não Compensado de "),
               QStringLiteral(") CHEQUES NÃO COMPENSADOS para Hoje ou Atrasado(s)!"), false, true},
              {QStringLiteral(
                   "SELECT COD_GERAL_CHEQUE, ID_CONTA, ID_CHEQUE, BANCO, ID_FORNECEDOR_CLIENTE, VALOR, DATA_EMISSAO, "
                   "DATA_COMPENSACAO, HISTORICO, TIPO_CHEQUE, PREDATADO "
                   "FROM CHEQUE "
                   "WHERE ") + Anulacoes::naoAnulado("CHEQUE.COD_GERAL_CHEQUE") + QStringLiteral(" "
                   "AND COALESCE(EXCLUIDO, 'N') <> 'S' "
                   "AND DATA_COMPENSACAO IS NULL "),
               QStringLiteral("ORDER BY DATA_EMISSAO"), QStringLiteral("ORDER BY DATA_EMISSAO"),
               {comoTexto(QStringLiteral("COD_GERAL_CHEQUE")), QStringLiteral("DATA_EMISSAO")}}});

    // Raw materials at or below their warning level.
    m.append({{TipoAlerta::FinalEstoque, QStringLiteral("TFrmFinalEstoqueConsulta"),
               QStringLiteral("Consulta - Final de Estoque (Matéria-Prima)"), QStringLiteral("ID_MATERIA"), {}, {},
               {{QStringLiteral("rbCodigo"), QStringLiteral("Código"), B::Codigo},
                {QStringLiteral("rbDescricao"), QStringLiteral("Descrição"), B::Texto}},
               QStringLiteral("Mostrar Todas  - Organizar Por Código"),
               QStringLiteral("Acessou Consulta de Final de Estoque de Matéria-Prima"),
               QStringLiteral("Tentou Localizar Final de Estoque de Matéria-Prima de "),
               QStringLiteral(") MATERIA(S)-PRIMA em Final de Estoque!"), false, false},
              {QStringLiteral("SELECT M.ID_MATERIA, M.DESCRICAO, M.QTD_ESTOQUE, M.AVISAR "
                              "FROM MATERIA M "
                              "WHERE ") + Anulacoes::naoAnulado("M.ID_MATERIA") + QStringLiteral(" "
                              "AND M.QTD_ESTOQUE <= M.AVISAR "),
               QStringLiteral("ORDER BY M.DESCRICAO"), QStringLiteral("ORDER BY M.DESCRICAO"),
               {comoTexto(QStringLiteral("M.ID_MATERIA")), QStringLiteral("M.DESCRICAO")}}});

    // Orders not delivered. ENTREGUE stays unset until the delivery is registered, so an
    // unset flag counts as not delivered; a number reserved for an order that was never
    // confirmed (no order date) is not an order.
    m.append({{TipoAlerta::EntregaPedido, QStringLiteral("TFrmEntregaPedidoConsulta"),
               QStringLiteral("Consulta - Entrega de Pedidos (Pendentes)"), QStringLiteral("ID_PEDIDO"),
               QStringLiteral("DATA_ENTREGA"), QStringLiteral("atraso"),
               {{QStringLiteral("rbCodigo"), QStringLiteral("Código"), B::Codigo},
                {QStringLiteral("rbDataPedido"), QStringLiteral("Data do Pedido"), B::Data}},
               QStringLiteral("Mostrar Todas  - Organizar Por Data de Vencimento"),
               QStringLiteral("Acessou Consulta de Entrega de Pedidos"),
               QStringLiteral("Tentou Localizar Entrega de Pedidos de "),
               QStringLiteral(") ENTREGA(S) DE PEDIDO Programadas ou Atrasada(s)!"), false, true},
              {QStringLiteral("SELECT P.ID_PEDIDO, P.DATA_PEDIDO, P.DATA_ENTREGA, P.ENTREGUE "
                              "FROM PEDIDO P "
                              "WHERE ") + Anulacoes::naoAnulado("P.ID_PEDIDO") + QStringLiteral(" "
                              "AND (P.ENTREGUE IS NULL OR P.ENTREGUE < 'S' OR P.ENTREGUE > 'S') "
                              "AND P.DATA_PEDIDO IS NOT NULL "),
               QStringLiteral("ORDER BY P.DATA_PEDIDO, P.DATA_ENTREGA"),
               QStringLiteral("ORDER BY P.DATA_PEDIDO, P.DATA_ENTREGA"),
               {comoTexto(QStringLiteral("P.ID_PEDIDO")), QStringLiteral("P.DATA_PEDIDO")}}});

    // Employee payment lines due up to today and unpaid. A line is left out when it was
    // deleted (ANULACAO.COD_GERAL_F_P) or belongs to a deleted sale (ANULACAO.ID_PEDIDO,
    // whose 0 only means "no sale"); a line without a sale reads as 0. The name choice
    // looks in the employee's name and in the line's description.
    m.append({{TipoAlerta::PagFuncionarios, QStringLiteral("TFrmPagFuncionariosConsulta"),
               QStringLiteral("Consulta - Pagamento de Funcionários para o Dia e Atrasados"),
               QStringLiteral("COD_GERAL_F_P"), QStringLiteral("DATA_VENC"), QStringLiteral("atraso"),
               {{QStringLiteral("rbCPF"), QStringLiteral("CPF do Funcionário"), B::Texto},
                {QStringLiteral("rbNome"), QStringLiteral("Nome do Funcionário"), B::Texto},
                {QStringLiteral("rbValor"), QStringLiteral("Valor"), B::Valor}},
               QStringLiteral("Mostrar Todas  - Organizar Por Código"),
               QStringLiteral("Acessou Consulta de Pagamento de Funcionários Atrasados"),
               QStringLiteral("Tentou Localizar Pagamento de Funcionário Atrasado de "),
               QStringLiteral(") PAGAMENTO(S) DE FUNCIONÁRIO para Hoje ou Atrasado(s)!"), true, false},
              {QStringLiteral(
                   "SELECT F.ID_FUNCIONARIO, F.NOME, FP.COD_GERAL_F_P, FP.ID_FUNCIONARIO_PAGAMENTO, FP.DESCRICAO, "
                   "FP.TIPO, FP.DATA_VENC, FP.DATA_PAG, FP.VALOR, FP.ID_PEDIDO "
                   "FROM FUNCIONARIO F "
                   "JOIN FUNCIONARIO_PAGAMENTO FP ON F.ID_FUNCIONARIO = FP.ID_FUNCIONARIO_PAGAMENTO "
                   "WHERE ") + Anulacoes::naoAnulado("F.ID_FUNCIONARIO") + QStringLiteral(" "
                   "AND ") + Anulacoes::naoAnulado("FP.COD_GERAL_F_P") + QStringLiteral(" "
                   "AND ") + Anulacoes::vinculoNaoAnulado("FP.ID_PEDIDO") + QStringLiteral(" "
                   "AND FP.DATA_VENC <= :DATA AND FP.DATA_PAG IS NULL "),
               QStringLiteral("ORDER BY FP.TIPO, F.NOME"), QStringLiteral("ORDER BY FP.TIPO, F.NOME"),
               {QStringLiteral("F.ID_FUNCIONARIO"), QStringLiteral("F.NOME|FP.DESCRICAO"), QStringLiteral("FP.VALOR")}}});

    // Production batches not concluded, counted from the day they started. Unset or any mark
    // but 'S', written so that the CONCLUIDO index finds them.
    m.append({{TipoAlerta::Producao, QStringLiteral("TFrmProducaoConsulta"),
               QStringLiteral("Consulta - Produção (Não Concluída)"), QStringLiteral("ID_REPASSE"),
               QStringLiteral("DATA"), QStringLiteral("inicio"),
               {{QStringLiteral("rbCodigo"), QStringLiteral("Código"), B::Codigo},
                {QStringLiteral("rbDataInicio"), QStringLiteral("Data do Início"), B::Data}},
               QStringLiteral("Mostrar Todas  - Organizar Por Data de Vencimento"),
               QStringLiteral("Acessou Consulta de Repasse de Produção"),
               QStringLiteral("Tentou Localizar Consulta de Produção de "),
               QStringLiteral(") PRODUÇÃO(ÕES) em Andamento não Concluída(s)!"), false, true},
              {QStringLiteral("SELECT R.ID_REPASSE, R.DATA, R.CONCLUIDO "
                              "FROM REPASSE R "
                              "WHERE ") + Anulacoes::naoAnulado("R.ID_REPASSE") + QStringLiteral(" "
                              "AND (R.CONCLUIDO IS NULL OR R.CONCLUIDO < 'S' OR R.CONCLUIDO > 'S') "),
               QStringLiteral("ORDER BY R.ID_REPASSE"), QStringLiteral("ORDER BY R.ID_REPASSE"),
               {comoTexto(QStringLiteral("R.ID_REPASSE")), QStringLiteral("R.DATA")}}});

    return m;
}

// Built on the first call and kept for the program's life; C++ initialises a function-local static
// only once, even when two threads reach it together.
const QList<Membro>& membros()
{
    static const QList<Membro> m = montarMembros();
    return m;
}

// Linear search over the seven entries; a value that is not found gives the first entry (payables)
// rather than failing.
const Membro& membro(TipoAlerta tipo)
{
    for (const Membro& m : membros())
        if (m.def.tipo == tipo)
            return m;
    return membros().first();
}

} // namespace

const QList<TipoAlerta>& todos()
{
    // Derived once from membros(), so the notice order always follows the order of montarMembros.
    static const QList<TipoAlerta> t = [] {
        QList<TipoAlerta> l;
        for (const Membro& m : membros())
            l << m.def.tipo;
        return l;
    }();
    return t;
}

const DefinicaoAlerta& definicao(TipoAlerta tipo)
{
    return membro(tipo).def;
}

// Runs base plus default order; a list without :DATA gets no date bind.
Sql consultar(TipoAlerta tipo, Database& db)
{
    const Membro& m = membro(tipo);
    Sql q(m.sql.base + m.sql.ordem, db);
    if (m.def.usaData)
        q.bind(QStringLiteral("DATA"), Clock::today());
    q.exec();
    return q;
}

std::optional<Sql> pesquisar(TipoAlerta tipo, int filtro, const QString& texto, const QDate& data, Database& db)
{
    const Membro& m = membro(tipo);
    // An index outside the choices falls back to the first one. For cheques, which have two
    // choices, filtro 5 becomes 0: the key search on CAST(COD_GERAL_CHEQUE AS VARCHAR(20)).
    if (filtro < 0 || filtro >= m.def.filtros.size())
        filtro = 0;
    const Busca busca = m.def.filtros[filtro].busca;
    const QString coluna = m.sql.colunas[filtro];

    // The search starts from the default rows, so every default condition (not annulled, not
    // settled, due by today) still narrows the result.
    QString instrucao = m.sql.base;
    std::optional<Money> valor;
    // Stays default-constructed unless the text or key branch fills it; aplicar is still called on
    // it for every kind of search.
    CondicaoSql contem;
    switch (busca) {
    // Compares the column with :DATA_BUSCA, bound below from data; no order follows, so the rows
    // come in the database's order.
    case Busca::Data:
        instrucao += QStringLiteral("AND ") + coluna + QStringLiteral(" = :DATA_BUSCA ");
        break;
    case Busca::Valor:
        // Blank text adds no condition, so the search returns every default row in search order.
        if (!texto.trimmed().isEmpty()) {
            // Read as an amount such as '1.234,56'. Text that does not parse makes the whole
            // search return std::nullopt before any statement runs.
            valor = Money::parse(texto);
            if (!valor)
                return std::nullopt;
            instrucao += QStringLiteral("AND ") + coluna + QStringLiteral(" = :VALOR ");
        }
        instrucao += m.sql.ordemBusca;
        break;
    case Busca::Texto:
    case Busca::Codigo: {
        // One column entry may name several columns separated by '|'. 'F.NOME|FP.DESCRICAO'
        // becomes two columns for the employee-name choice. The condition text and its binds under
        // the TEXTO prefix come from contemTexto.
        contem = contemTexto(coluna.split(u'|'), texto, QStringLiteral("TEXTO"));
        instrucao += QStringLiteral("AND ") + contem.texto + u' ' + m.sql.ordemBusca;
        break;
    }
    }

    // The binds follow the placeholders added above: DATA for lists with usaData, DATA_BUSCA only
    // for a date search, VALOR only when an amount was parsed, and the text binds through contem.
    Sql q(instrucao, db);
    if (m.def.usaData)
        q.bind(QStringLiteral("DATA"), Clock::today());
    if (busca == Busca::Data)
        q.bind(QStringLiteral("DATA_BUSCA"), data);
    if (valor)
        q.bind(QStringLiteral("VALOR"), *valor);
    contem.aplicar(q);
    q.exec();
    return q;
}

int contarAlerta(TipoAlerta tipo, Database& db)
{
    // The rows of the default statement, counted by the database.
    const Membro& m = membro(tipo);
    // The base carries no ORDER BY, which lets it stand as a derived table. With the same date
    // bound, the count equals the number of rows consultar returns.
    Sql q(QStringLiteral("SELECT COUNT(*) AS N FROM (") + m.sql.base + QStringLiteral(")"), db);
    if (m.def.usaData)
        q.bind(QStringLiteral("DATA"), Clock::today());
    q.exec();
    // A count that yields no row reads as 0.
    return q.next() ? q.integer(0) : 0;
}

// Example: a data three days before hoje gives d = 3 and 'Atraso de 3 dia(s)'; a data two days
// after gives d = -2 and 'Resta(m) 2 dia(s) de Prazo'. The raw-material list has an empty
// campoDias and always gives empty text.
QString textoDias(TipoAlerta tipo, const QDate& data, const QDate& hoje)
{
    if (definicao(tipo).campoDias.isEmpty() || !data.isValid() || !hoje.isValid())
        return {};
    // daysTo counts whole days from data to hoje, positive when data is the earlier date.
    const qint64 d = data.daysTo(hoje);
    const bool producao = tipo == TipoAlerta::Producao;
    if (d > 0)
        return (producao ? QStringLiteral("Inciciada a %1 dia(s) atrás") : QStringLiteral("Atraso de %1 dia(s)")).arg(d);
    if (d == 0)
        return producao ? QStringLiteral("Iniciada Hoje") : QStringLiteral("Prazo para Hoje");
    return QStringLiteral("Resta(m) %1 dia(s) de Prazo").arg(-d);
}

QString linhaAviso(TipoAlerta tipo, int quantidade)
{
    // Example: three payables give 'AVISO --> Existe(m) (3) CONTAS A PAGAR para Hoje ou
    // Atrasada(s)!'; the ending supplies the closing parenthesis.
    return QStringLiteral("AVISO --> Existe(m) (") + QString::number(quantidade) + definicao(tipo).finalAviso;
}

QString textoAvisoPendencias(Database& db)
{
    QStringList linhas;
    // One COUNT query per list. A SqlError from any of them leaves the function, and no partial
    // notice is returned.
    for (TipoAlerta t : todos()) {
        const int n = contarAlerta(t, db);
        if (n > 0)
            linhas << linhaAviso(t, n);
    }
    // Lines are joined without a trailing break; when no list is pending the result is the empty
    // string.
    return linhas.join(u'\n');
}

void AlertasLembretes()
{
    try {
        // Counts on the session database through the default argument.
        const QString texto = textoAvisoPendencias();
        if (!texto.isEmpty())
            showMessage(texto);
    } catch (const SqlError& e) {
        // A failure of any count replaces the whole notice with a single error message.
        showError(e.message());
    }
}

// Returns the same function-local static on every call, so one assignment is seen by every later
// caller; it starts empty.
std::function<void()>& antesDeContarAviso()
{
    static std::function<void()> f;
    return f;
}

} // namespace Alertas
