/*
 * Decides which screen a workstation lands in after login. portaoCaixa keeps Abriu as a three-step
 * state across calls: it reads the open registers, closes one left open on an earlier day, and
 * sends the user to open one when none or several are open. executar runs that gate with the
 * session's original PC type, then opens the time-clock screen and the screen of a CAIXA, VENDA or
 * CREDI workstation, and reports whether any of them was shown.
 */
#include "DespachoPC.h"

#include "Clock.h"
#include "Concurrency.h"
#include "Dialogs.h"
#include "Sessao.h"
#include "Sql.h"

namespace {

// An empty std::function is never called and counts as a screen not shown.
bool abre(const std::function<bool()>& tela)
{
    return tela && tela();
}

struct CaixasAbertos {
    int quantos = 0;
    int id = 0;
    QDate abertura;
    QString usuario;
};

// quantos is the row count; the other fields come from the first row only, so with two open
// registers they describe just one of them.
CaixasAbertos lerCaixasAbertos()
{
    Sql q(QStringLiteral("SELECT ID_CAIXA, DATA_ABERT, USUARIO FROM CAIXA WHERE DATA_ABERT IS NOT NULL AND DATA_FECHA IS NULL"));
    q.exec();
    CaixasAbertos c;
    c.quantos = q.rowCount();
    if (q.next()) {
        c.id = q.integer(QStringLiteral("ID_CAIXA"));
        c.abertura = q.date(QStringLiteral("DATA_ABERT"));
        c.usuario = q.text(QStringLiteral("USUARIO"));
    }
    return c;
}

void pedeAbertura(const TelasDespacho& telas)
{
    showMessage(QStringLiteral("Necessário Abrir o Caixa para Funcionamento do Sistema!"));
    abre(telas.caixa);
}

} // namespace

void DespachoPC::portaoCaixa(const TelasDespacho& telas, Sessao& s)
{
    // Once Abriu reaches 2, this object's gate never reads the database again.
    if (s.ModoPonto || Abriu > 1)
        return;
    if (s.auxTipoPC != QLatin1String("CAIXA") && s.auxTipoPC != QLatin1String("NORMA"))
        return;

    // After the user was sent to open a register, only a count of exactly one lets the gate pass;
    // otherwise the request is repeated.
    if (Abriu == 1) {
        if (lerCaixasAbertos().quantos == 1) {
            Abriu = 2;
            return;
        }
        pedeAbertura(telas);
        return;
    }

    if (s.tParametros.flag(QStringLiteral("VERIF_AUTO")) && telas.alertas)
        telas.alertas();
    // A register of another day is closed here; the second look then finds none open.
    for (int volta = 0; volta < 2; ++volta) {
        const CaixasAbertos c = lerCaixasAbertos();
        if (c.quantos == 1 && c.abertura != Clock::today()) {
            showMessage(QStringLiteral("O Caixe se encontra Aberto em uma data Diferente de Hoje, ele será fechado "
                                       "Automáticamente agora!\nRealize uma Nova Abertura para Utilizar o Sistema!"));
            fechaCaixaDeOutroDia(c.id);
            continue; // Abriu stays 0
        }
        if (c.quantos == 1) {
            showMessage(QStringLiteral("AVISO!!!  O Caixa se Encontra Aberto para o Usuário:     ") + c.usuario
                        + QStringLiteral("     Se não for você, Favor Registrar o Fechamento do Caixa!"));
            Abriu = 2;
            return;
        }
        // None, or more than one.
        pedeAbertura(telas);
        Abriu = 1;
        return;
    }
}

bool DespachoPC::fechaCaixaDeOutroDia(int idCaixa, Database& db)
{
    return retryOnConflict(QStringLiteral("O caixa aberto em outra data não foi fechado"), [&] {
        Transaction tx(db);
        Sql fecha(QStringLiteral("UPDATE CAIXA SET DATA_FECHA = DATA_ABERT, HORA_FECHA = :HORA, VALOR_FECHA = ("
                                 "COALESCE(ATUAL, 0) + COALESCE(ATUAL_CARTAO, 0) + COALESCE(ATUAL_MASTER, 0) + "
                                 "COALESCE(ATUAL_HIPER, 0) + COALESCE(ATUAL_CHEQUE, 0)) "
                                 "WHERE ID_CAIXA = :ID AND DATA_FECHA IS NULL"),
                  db);
        fecha.bind(QStringLiteral("HORA"), QTime(0, 0, 0)).bind(QStringLiteral("ID"), idCaixa).exec();
        // Because of DATA_FECHA IS NULL in the WHERE, a second closing changes no row, so fechou
        // is false and no second audit row is written.
        const bool fechou = fecha.rowsAffected() > 0;
        if (fechou)
            RegistrarLog(QStringLiteral("Caixa Fechado Automáticamente!"), db);
        tx.commit();
        return fechou;
    }, db);
}

bool DespachoPC::executar(const TelasDespacho& telas, Sessao& s)
{
    portaoCaixa(telas, s);

    bool dedicada = false;
    if (s.ModoPonto)
        dedicada = abre(telas.ponto) || dedicada;

    if (s.ACESSO_TOTAL)
        s.auxTipoPC = QStringLiteral("NORMA");

    if (s.auxTipoPC == QLatin1String("CAIXA"))
        dedicada = abre(telas.caixa) || dedicada;
    else if (s.auxTipoPC == QLatin1String("VENDA"))
        dedicada = abre(telas.preVenda) || dedicada;
    else if (s.auxTipoPC == QLatin1String("CREDI"))
        dedicada = abre(telas.crediario) || dedicada;
    return dedicada;
}
