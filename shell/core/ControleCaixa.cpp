#include "ControleCaixa.h"

#include "Clock.h"
#include "Concurrency.h"
#include "Dialogs.h"
#include "Helpers.h"
#include "Sessao.h"

EstadoCaixa& estadoCaixa()
{
    static EstadoCaixa e;
    return e;
}

namespace {

ResultadoCaixa mover(QChar tipo, const Money& valor, Database& db)
{
    Transaction tx(db);
    reservarCaixaAberto(db);
    Sql abertos(QStringLiteral("SELECT COUNT(*) AS N FROM CAIXA WHERE DATA_FECHA IS NULL"), db);
    abertos.exec();
    abertos.next();
    const int n = abertos.integer(QStringLiteral("N"));
    if (n == 0)
        return ResultadoCaixa::SemCaixaAberto;
    if (n > 1)
        return ResultadoCaixa::MaisDeUmCaixaAberto;

    int linhas = 0;
    if (tipo == u'+') {
        linhas = Sql(QStringLiteral("UPDATE CAIXA SET ATUAL = COALESCE(ATUAL, 0) + :V WHERE DATA_FECHA IS NULL"), db)
                     .bind(QStringLiteral("V"), valor)
                     .exec()
                     .rowsAffected();
    } else {
        linhas = Sql(QStringLiteral("UPDATE CAIXA SET ATUAL = COALESCE(ATUAL, 0) - :V "
                                    "WHERE DATA_FECHA IS NULL AND COALESCE(ATUAL, 0) >= :V"),
                     db)
                     .bind(QStringLiteral("V"), valor)
                     .exec()
                     .rowsAffected();
        if (linhas == 0)
            return ResultadoCaixa::SaldoInsuficiente;
        estadoCaixa().SaldoCaixa = true;
    }
    tx.commit();
    return linhas == 1 ? ResultadoCaixa::Sucesso : ResultadoCaixa::SemCaixaAberto;
}

} // namespace

const QString& sqlCaixaAberto()
{
    static const QString s =
        QStringLiteral("(SELECT MAX(CX.ID_CAIXA) FROM CAIXA CX WHERE CX.DATA_FECHA IS NULL HAVING COUNT(*) = 1)");
    return s;
}

bool deCaixaAnterior(const QDate& data, int idCaixa, Database& db)
{
    if (idCaixa <= 0)
        return data < Clock::today();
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
    CaixaSucesso = false;
    estado.SaldoCaixa = false;

    // The amount as typed: '.', '-' and '/' are dropped, the comma is the decimal separator.
    const std::optional<Money> m = Money::parse(qev::TiraPontoTracoBarra(valor));
    if (!m || (tipo != u'+' && tipo != u'-')) {
        showError(QStringLiteral("'%1' não é um valor válido!").arg(valor));
        return ResultadoCaixa::ValorInvalido;
    }

    // Another workstation changing the register at the same moment makes the database refuse
    // ours; the movement is then tried again against the balance it left.
    ResultadoCaixa r = ResultadoCaixa::SemCaixaAberto;
    try {
        r = retryOnConflict(QStringLiteral("O saldo do CAIXA não foi alterado"), [&] {
            estado.SaldoCaixa = false;
            return mover(tipo, *m, db);
        }, db);
    } catch (const SqlError&) {
        estado.SaldoCaixa = false;
        throw;
    }
    estado.SaldoCaixa = false;

    if (r == ResultadoCaixa::Sucesso) {
        CaixaSucesso = true;
        if (mostraSucesso == QLatin1String("S"))
            showMessage(QStringLiteral("Operação Realizada com Sucesso, Saldo do CAIXA Atualizado!"));
    }
    avisarResultadoCaixa(r);
    return r;
}

void avisarResultadoCaixa(ResultadoCaixa r)
{
    switch (r) {
    case ResultadoCaixa::Sucesso:
        break;
    case ResultadoCaixa::SaldoInsuficiente:
        showMessage(QStringLiteral("Saldo Insuficiente no CAIXA!"));
        break;
    case ResultadoCaixa::SemCaixaAberto:
        showMessage(QStringLiteral("Não há CAIXA aberto! Nenhuma movimentação foi feita."));
        break;
    case ResultadoCaixa::MaisDeUmCaixaAberto:
        showMessage(QStringLiteral("Há mais de um CAIXA aberto! Nenhuma movimentação foi feita."));
        break;
    case ResultadoCaixa::ValorInvalido:
        break;
    }
}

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
