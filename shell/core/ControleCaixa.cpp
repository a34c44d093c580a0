/*
 * Moves money in and out of the open CAIXA row and reports the outcome. moverSaldoCaixa picks the
 * statement pair of one balance column, reserves the open row, checks that exactly one register is
 * open and runs the conditional update. ControleCaixa parses the typed amount, runs a cash
 * movement under retryOnConflict and tells the user the result through avisarResultadoCaixa.
 * sqlCaixaAberto and deCaixaAnterior let other statements tie movements to the open register, and
 * Analisa_iRetorno turns printer codes into dialogs.
 */
#include "ControleCaixa.h"

#include "Clock.h"
#include "Concurrency.h"
#include "Dialogs.h"
#include "Helpers.h"
#include "Sessao.h"

// A function-local static, so there is one instance for the process, built on the first call.
EstadoCaixa& estadoCaixa()
{
    static EstadoCaixa e;
    return e;
}

namespace {

// The two fixed statements of each balance's column: adding to it, and taking from it only
// while it holds the amount (the check and the change are one statement, so two workstations
// never both take the last of a balance, and a balance never goes below zero).
#define ORV_SALDO(COL)                                                                          \
    {QStringLiteral("UPDATE CAIXA SET " COL " = COALESCE(" COL ", 0) + :V WHERE DATA_FECHA IS NULL"), \
     QStringLiteral("UPDATE CAIXA SET " COL " = COALESCE(" COL ", 0) - :V "                          \
                    "WHERE DATA_FECHA IS NULL AND COALESCE(" COL ", 0) >= :V")}

// The two statements of one balance column: somar serves tipo '+', tirar serves any other tipo.
struct ComandosSaldo
{
    QString somar;
    QString tirar;
};

// Each pair is built once, on first use. Visa maps to ATUAL_CARTAO, Master to ATUAL_MASTER and so
// on; Dinheiro, and any value outside the listed cases, ends at ATUAL.
const ComandosSaldo& comandos(SaldoCaixa saldo)
{
    static const ComandosSaldo dinheiro ORV_SALDO("ATUAL");
    static const ComandosSaldo visa ORV_SALDO("ATUAL_CARTAO");
    static const ComandosSaldo master ORV_SALDO("ATUAL_MASTER");
    static const ComandosSaldo hiper ORV_SALDO("ATUAL_HIPER");
    static const ComandosSaldo cheque ORV_SALDO("ATUAL_CHEQUE");
    switch (saldo) {
    case SaldoCaixa::Visa:
        return visa;
    case SaldoCaixa::Master:
        return master;
    case SaldoCaixa::Hiper:
        return hiper;
    case SaldoCaixa::Cheque:
        return cheque;
    case SaldoCaixa::Dinheiro:
        break;
    }
    return dinheiro;
}

#undef ORV_SALDO

} // namespace

ResultadoCaixa moverSaldoCaixa(SaldoCaixa saldo, QChar tipo, const Money& valor, Database& db)
{
    Transaction tx(db);
    // The open row is reserved before it is counted, so the count and the update below run while
    // this transaction holds that row.
    reservarCaixaAberto(db);
    Sql abertos(QStringLiteral("SELECT COUNT(*) AS N FROM CAIXA WHERE DATA_FECHA IS NULL"), db);
    abertos.exec();
    abertos.next();
    const int n = abertos.integer(QStringLiteral("N"));
    if (n == 0)
        return ResultadoCaixa::SemCaixaAberto;
    if (n > 1)
        return ResultadoCaixa::MaisDeUmCaixaAberto;

    const ComandosSaldo& c = comandos(saldo);
    int linhas = 0;
    // Only '+' adds; every other tipo takes out, so validating tipo is the caller's job.
    if (tipo == u'+') {
        linhas = Sql(c.somar, db).bind(QStringLiteral("V"), valor).exec().rowsAffected();
    } else {
        linhas = Sql(c.tirar, db).bind(QStringLiteral("V"), valor).exec().rowsAffected();
        // With exactly one open row counted, zero rows changed can only mean the balance check
        // failed: ATUAL 50 and V 80 leave the WHERE false. This return comes before tx.commit().
        if (linhas == 0)
            return ResultadoCaixa::SaldoInsuficiente;
    }
    tx.commit();
    // An addition that changed no row is reported as SemCaixaAberto.
    return linhas == 1 ? ResultadoCaixa::Sucesso : ResultadoCaixa::SemCaixaAberto;
}

const QString& sqlCaixaAberto()
{
    // HAVING COUNT(*) = 1 drops the one aggregate row when none or two registers are open, so the
    // subquery gives NULL; with register 7 alone open it gives 7.
    static const QString s =
        QStringLiteral("(SELECT MAX(CX.ID_CAIXA) FROM CAIXA CX WHERE CX.DATA_FECHA IS NULL HAVING COUNT(*) = 1)");
    return s;
}

bool deCaixaAnterior(const QDate& data, int idCaixa, Database& db)
{
    // A movement naming no register is judged by its date alone: yesterday's is earlier, today's
    // is not.
    if (idCaixa <= 0)
        return data < Clock::today();
    // RDB$DATABASE has one row, so the open key comes back once. A movement of register 12 with
    // register 15 open gives K 15, hence true.
    Sql q(QStringLiteral("SELECT ") + sqlCaixaAberto() + QStringLiteral(" AS K FROM RDB$DATABASE"), db);
    q.exec();
    return !q.next() || q.integer(QStringLiteral("K")) != idCaixa;
}

void reservarCaixaAberto(Database& db)
{
    Sql(QStringLiteral("UPDATE CAIXA SET ID_CAIXA = ID_CAIXA WHERE DATA_FECHA IS NULL"), db).exec();
}

ResultadoCaixa ControleCaixa(QChar tipo, const QString& valor, const QString& mostraSucesso, Database& db)
{
    EstadoCaixa& estado = estadoCaixa();
    bool& CaixaSucesso = Sessao::atual().CaixaSucesso;
    // Both flags are cleared first, so an early return or exception leaves them false.
    CaixaSucesso = false;
    estado.SaldoCaixa = false;

    // The amount as typed: '.', '-' and '/' are dropped, the comma is the decimal separator.
    const std::optional<Money> m = Money::parse(qev::TiraPontoTracoBarra(valor));
    // A typed minus is removed with the other marks, so the direction comes from tipo alone;
    // "1.234,56" reaches Money::parse as "1234,56".
    if (!m || (tipo != u'+' && tipo != u'-')) {
        showError(QStringLiteral("'%1' não é um valor válido!").arg(valor));
        return ResultadoCaixa::ValorInvalido;
    }

    // Another workstation changing the register at the same moment makes the database refuse
    // ours; the movement is then tried again against the balance it left.
    ResultadoCaixa r = ResultadoCaixa::SemCaixaAberto;
    try {
        // retryOnConflict may run the lambda more than once; each run clears SaldoCaixa first.
        // Only the cash balance is moved here.
        r = retryOnConflict(QStringLiteral("O saldo do CAIXA não foi alterado"), [&] {
            estado.SaldoCaixa = false;
            const ResultadoCaixa feito = moverSaldoCaixa(SaldoCaixa::Dinheiro, tipo, *m, db);
            // During the call: the cash covered the withdrawal.
            estado.SaldoCaixa = tipo == u'-' && feito == ResultadoCaixa::Sucesso;
            return feito;
        }, db);
    } catch (const SqlError&) {
        estado.SaldoCaixa = false;
        throw;
    }
    estado.SaldoCaixa = false;

    if (r == ResultadoCaixa::Sucesso) {
        CaixaSucesso = true;
        // Only the exact text "S" confirms a success.
        if (mostraSucesso == QLatin1String("S"))
            showMessage(QStringLiteral("Operação Realizada com Sucesso, Saldo do CAIXA Atualizado!"));
    }
    // Called with no forma, so a short balance gets the cash wording.
    avisarResultadoCaixa(r);
    return r;
}

QString saldoInsuficiente(const QString& forma)
{
    if (forma.isEmpty() || forma == QLatin1String("Dinheiro"))
        return QStringLiteral("Saldo Insuficiente no CAIXA!");
    // The kind's money already left the register (withdrawn or converted into cash): it comes
    // back by the conversion from cash, or by deleting the withdrawal in the register.
    return QStringLiteral("Saldo Insuficiente em ") + forma
           + QStringLiteral(" no CAIXA! Esse Valor já foi Retirado ou Convertido em Dinheiro.\n"
                            "Devolva-o ao CAIXA em \"Operações Financeiras\" (Converter Dinheiro -> ")
           + forma + QStringLiteral(") ou Exclua a Retirada na Tela do CAIXA, e Tente Novamente. Nada foi Alterado.");
}

void avisarResultadoCaixa(ResultadoCaixa r, const QString& forma)
{
    switch (r) {
    case ResultadoCaixa::Sucesso:
        break;
    case ResultadoCaixa::SaldoInsuficiente:
        showMessage(saldoInsuficiente(forma));
        break;
    case ResultadoCaixa::SemCaixaAberto:
        showMessage(QStringLiteral("Não há CAIXA aberto! Nenhuma movimentação foi feita."));
        break;
    case ResultadoCaixa::MaisDeUmCaixaAberto:
        showMessage(QStringLiteral("Há mais de um CAIXA aberto! Nenhuma movimentação foi feita."));
        break;
    case ResultadoCaixa::ValorInvalido:
        // Nothing here because ControleCaixa shows its own error before returning ValorInvalido.
        break;
    }
}

// Searches the table in order for the code: erro picks an Error dialog titled "Erro", otherwise an
// Info dialog titled "Atenção". A code not in the table shows nothing.
void Analisa_iRetorno(int iRetorno)
{
    struct Linha {
        int codigo;
        bool erro;
        const char* texto;
    };
    static const Linha tabela[] = {
        {0, true, "Erro de Comunicação !"},
        {-1, true, "Erro de Execução na Função. Verifique!"},
        {-2, true, "Parâmetro Inválido !"},
        {-3, false, "Alíquota não programada !"},
        {-4, false, "Arquivo BemaFI32.INI não encontrado. Verifique!"},
        {-5, true, "Erro ao Abrir a Porta de Comunicação"},
        {-6, false, "Impressora Desligada ou Desconectada"},
        {-7, false, "Banco Não Cadastrado no Arquivo BemaFI32.ini"},
        {-8, true, "Erro ao Criar ou Gravar no Arquivo Retorno.txt ou Status.txt"},
        {-18, false, "Não foi possível abrir arquivo INTPOS.001 !"},
        {-19, false, "Parâmetro diferentes !"},
        {-20, false, "Transação cancelada pelo Operador !"},
        {-21, false, "A Transação não foi aprovada !"},
        {-22, false, "Não foi possível terminal a Impressão !"},
        {-23, false, "Não foi possível terminal a Operação !"},
        {-24, false, "Forma de pagamento não programada."},
        {-25, false, "Totalizador não fiscal não programado."},
        {-26, false, "Transação já Efetuada !"},
        {-28, false, "Não há Informações para serem Impressas !"},
    };
    for (const Linha& l : tabela) {
        if (l.codigo == iRetorno) {
            Dialogs::current().message(QString::fromUtf8(l.texto), l.erro ? MessageKind::Error : MessageKind::Info,
                                       l.erro ? QStringLiteral("Erro") : QStringLiteral("Atenção"));
            return;
        }
    }
}
