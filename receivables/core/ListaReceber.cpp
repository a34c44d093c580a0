#include "ListaReceber.h"

#include "Anulacoes.h"
#include "CadReceber.h"
#include "Cheques.h"
#include "Clock.h"
#include "Concurrency.h"
#include "ControleCaixa.h"
#include "Sessao.h"
#include "PesquisaTexto.h"
#include "Receber.h"
#include "Sessao.h"

namespace ListaReceber {

namespace {

QString colunas()
{
    return QStringLiteral("SELECT R.ID_RECEBER, R.DESCRICAO, R.VALOR, R.ID_CLIENTE, R.ID_PEDIDO, R.CONSUMIDOR, "
                          "R.CREDIARIO, R.EXCLUIDO, R.SITUACAO, R.DESCONTO, C.NOME AS CLIENTE "
                          "FROM RECEBER R LEFT JOIN CLIENTE C ON C.ID_CLIENTE = R.ID_CLIENTE AND ")
           + Anulacoes::naoAnulado("C.ID_CLIENTE")
           // A row holding only its number is a receivable still being entered.
           + QStringLiteral(" WHERE R.EXCLUIDO = 'N' AND R.DESCRICAO IS NOT NULL");
}

struct Linha {
    int id = 0;
    int cheque = 0;
    QDate baixa;
};

// Whether a line of the receivable was settled in a register before the open one (a closed
// shift of today, or a register closed after midnight): its entry stays in that register's
// statement, so the receivable is no longer deleted here, as with a line of an earlier day.
bool recebidaEmCaixaAnterior(int idReceber, Database& db)
{
    Sql l(QStringLiteral("SELECT DATA_BAIXA, ID_CAIXA FROM RECEBER_DETALHE WHERE ID_RECEBER = :R AND DATA_BAIXA IS NOT NULL"), db);
    l.bind(QStringLiteral("R"), idReceber).exec();
    while (l.next())
        if (deCaixaAnterior(l.date(0), l.integer(1), db))
            return true;
    return false;
}

} // namespace

const QList<CampoBusca>& camposBusca()
{
    static const QList<CampoBusca> c = {
        {Campo::Codigo, QStringLiteral("rbCodigo"), QStringLiteral("Código")},
        {Campo::Descricao, QStringLiteral("rbDescricao"), QStringLiteral("Descrição da Conta")},
        {Campo::Valor, QStringLiteral("rbValor"), QStringLiteral("Valor")},
        {Campo::Cliente, QStringLiteral("rbCliente"), QStringLiteral("Cliente")},
    };
    return c;
}

ListQuery lista(const Selecao& s)
{
    QString onde;
    CondicaoSql busca;
    qint64 codigo = 0;
    Money valor;
    QString cliente;
    switch (s.visao) {
    case Visao::Normal:
        onde = QStringLiteral(" AND R.CREDIARIO = 'N'");
        break;
    case Visao::Todas:
        break;
    // Received is a line settled with money; to receive a line not settled (a request the
    // cash desk has not settled included) or one the customer's debt balance holds.
    case Visao::Recebidas:
        onde = QStringLiteral(" AND EXISTS (SELECT 1 FROM RECEBER_DETALHE D WHERE D.ID_RECEBER = R.ID_RECEBER AND ")
               + Receber::sqlRecebida(QStringLiteral("D")) + u')';
        break;
    case Visao::AReceber:
        onde = QStringLiteral(" AND EXISTS (SELECT 1 FROM RECEBER_DETALHE D WHERE D.ID_RECEBER = R.ID_RECEBER AND ")
               + Receber::sqlDevida(QStringLiteral("D"), QStringLiteral("R")) + u')';
        break;
    case Visao::Busca: {
        const QString t = s.texto.trimmed();
        // An empty box, or the "0,00" the value option leaves in it, lists every receivable.
        const bool todas = t.isEmpty() || t == QLatin1String("0,00");
        switch (s.campo) {
        case Campo::Codigo: {
            if (todas)
                break;
            bool ok = false;
            codigo = t.toLongLong(&ok);
            // Not a number: no receivable has it.
            onde = ok ? QStringLiteral(" AND R.ID_RECEBER = :K") : QStringLiteral(" AND 1 = 0");
            break;
        }
        case Campo::Descricao:
            if (!todas) {
                busca = contemTexto(QStringLiteral("R.DESCRICAO"), t.left(TamanhoBusca));
                onde = QStringLiteral(" AND ") + busca.texto;
            }
            break;
        case Campo::Valor: {
            const std::optional<Money> m = Money::parse(t.isEmpty() ? QStringLiteral("0") : t);
            if (!m) {
                onde = QStringLiteral(" AND 1 = 0");
            } else if (*m != Money()) {
                valor = *m;
                onde = QStringLiteral(" AND R.VALOR = :V");
            }
            break;
        }
        case Campo::Cliente:
            cliente = t;
            onde = QStringLiteral(" AND R.ID_CLIENTE = :C");
            break;
        }
        break;
    }
    }
    ListQuery q;
    q.select = colunas() + onde;
    q.order = QStringLiteral("R.ID_RECEBER");
    q.bind = [onde, codigo, valor, cliente, busca](Sql& sql) {
        if (onde.contains(QLatin1String(":K")))
            sql.bind(QStringLiteral("K"), codigo);
        if (onde.contains(QLatin1String(":V")))
            sql.bind(QStringLiteral("V"), valor);
        if (onde.contains(QLatin1String(":C")))
            sql.bind(QStringLiteral("C"), cliente);
        busca.aplicar(sql);
    };
    return q;
}

QString auxStatus(const QString& situacao)
{
    if (situacao.size() != 1)
        return {};
    const QChar c = situacao.at(0);
    if (c != u'A' && c != u'V' && c != u'O')
        return {};
    return Receber::textoSituacao(c);
}

bool regraExclusao(bool temPedido, const QList<QDate>& baixas, const QDate& hoje)
{
    if (temPedido)
        return false;
    for (const QDate& b : baixas)
        if (b.isValid() && b != hoje)
            return false;
    return true;
}

bool podeExcluir(int idReceber, Database& db)
{
    Sql r(QStringLiteral("SELECT ID_PEDIDO FROM RECEBER WHERE ID_RECEBER = :R AND EXCLUIDO = 'N'"), db);
    r.bind(QStringLiteral("R"), idReceber).exec();
    if (!r.next())
        return false;
    const bool temPedido = !r.value(QStringLiteral("ID_PEDIDO")).isNull();
    Sql l(QStringLiteral("SELECT DATA_BAIXA FROM RECEBER_DETALHE WHERE ID_RECEBER = :R AND DATA_BAIXA IS NOT NULL"), db);
    l.bind(QStringLiteral("R"), idReceber).exec();
    QList<QDate> baixas;
    while (l.next())
        baixas << l.date(QStringLiteral("DATA_BAIXA"));
    return regraExclusao(temPedido, baixas, Clock::today()) && !recebidaEmCaixaAnterior(idReceber, db);
}

bool temLinhaAPagar(int idReceber, Database& db)
{
    Sql l(QStringLiteral("SELECT COUNT(*) AS N FROM RECEBER_DETALHE WHERE ID_RECEBER = :R AND DATA_PAG IS NULL"), db);
    l.bind(QStringLiteral("R"), idReceber).exec();
    l.next();
    return l.integer(QStringLiteral("N")) > 0;
}

Exclusao excluir(int idReceber, Database& db)
{
    return retryOnConflict(QStringLiteral("A Conta a Receber não foi excluída"), [&] {
        Transaction tx(db);
        // Flagging the row first takes its lock: a second workstation deleting the same
        // receivable waits here and then finds it gone, so no money is given back twice.
        Sql flag(QStringLiteral("UPDATE RECEBER SET EXCLUIDO = 'S' WHERE ID_RECEBER = :R AND EXCLUIDO = 'N'"), db);
        flag.bind(QStringLiteral("R"), idReceber).exec();
        if (flag.rowsAffected() == 0)
            return Exclusao::NaoEncontrada;

        Sql cab(QStringLiteral("SELECT ID_PEDIDO, ID_CLIENTE, DESCRICAO FROM RECEBER WHERE ID_RECEBER = :R"), db);
        cab.bind(QStringLiteral("R"), idReceber).exec();
        cab.next();
        const bool temPedido = !cab.value(QStringLiteral("ID_PEDIDO")).isNull();
        const QString idCliente = cab.text(QStringLiteral("ID_CLIENTE"));
        const QString descricao = cab.text(QStringLiteral("DESCRICAO"));

        Sql q(QStringLiteral("SELECT ID_RECEBER_DETALHE, COD_GERAL_CHEQUE, DATA_BAIXA "
                             "FROM RECEBER_DETALHE WHERE ID_RECEBER = :R ORDER BY ID_RECEBER, ID_RECEBER_DETALHE"),
              db);
        q.bind(QStringLiteral("R"), idReceber).exec();
        QList<Linha> linhas;
        QList<QDate> baixas;
        while (q.next()) {
            Linha l;
            l.id = q.integer(QStringLiteral("ID_RECEBER_DETALHE"));
            l.cheque = q.integer(QStringLiteral("COD_GERAL_CHEQUE"));
            l.baixa = q.date(QStringLiteral("DATA_BAIXA"));
            linhas << l;
            baixas << l.baixa;
        }
        const QDate hoje = Clock::today();
        if (!regraExclusao(temPedido, baixas, hoje) || recebidaEmCaixaAnterior(idReceber, db))
            return Exclusao::Recusada;
        // A cheque the cheque register already cleared, passed on, returned or deleted took its
        // money out of the cheque balance there: taking it out again here, and deleting the
        // cheque, would leave the register short and the cheque's road unrecorded.
        for (const Linha& l : linhas)
            if (Cheques::foraDoSaldo(l.cheque, db))
                return Exclusao::ChequeFora;

        for (const Linha& l : linhas) {
            // Only a line settled today brought money into the register open now (the row
            // rule leaves no other settled line).
            if (l.baixa == hoje) {
                try {
                    CadReceber::estornarPagamento(l.id, db);
                } catch (const CadReceber::Recusa& r) {
                    CadReceber::mostrar(r);
                    return Exclusao::CaixaRecusou;
                }
            }
            if (l.cheque > 0)
                Sql(QStringLiteral("DELETE FROM CHEQUE WHERE COD_GERAL_CHEQUE = :C"), db)
                    .bind(QStringLiteral("C"), l.cheque)
                    .exec();
        }
        Sql(QStringLiteral("DELETE FROM RECEBER_DETALHE WHERE ID_RECEBER = :R"), db).bind(QStringLiteral("R"), idReceber).exec();
        Receber::atualizarSituacao(idCliente, idReceber, db);
        RegistrarLog(QStringLiteral("Excluiu Conta a Receber de Código -> ") + QString::number(idReceber)
                         + QStringLiteral(" (") + descricao + u')',
                     db);
        tx.commit();
        return Exclusao::Excluida;
    }, db);
}

} // namespace ListaReceber
