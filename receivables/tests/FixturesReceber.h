#pragma once
// What the receivable entry form's tests share: a customer, an open register and its five
// balances, money as typed.

#include "Money.h"
#include "Sessao.h"
#include "TestHelpers.h"

#include <QDate>

namespace fixtures {

inline const QDate Hoje(2026, 6, 15);
inline const QString Cli = QStringLiteral("123.456.789-09");

inline Money m(const char* t) { return *Money::parse(QString::fromUtf8(t)); }

inline void cliente(const QString& chave, const char* limite = "0")
{
    executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, EXCLUIDO, SPC, SITUACAO, TIPO_PESSOA, LIMITE) "
             "VALUES (:K, 'ANA', '0007', 'N', 'N', 'O', 'F', :L)",
             {{"K", chave}, {"L", QVariant::fromValue(m(limite))}});
}

// Opens a register today holding `dinheiro` in cash and nothing else.
inline void abrirCaixa(const char* dinheiro = "0")
{
    executar("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO, VALOR_ABERT, ATUAL, ATUAL_CARTAO, "
             "ATUAL_MASTER, ATUAL_HIPER, ATUAL_CHEQUE) VALUES (:D, '08:00:00', 1, 'MARIA', 0, :A, 0, 0, 0, 0)",
             {{"D", Hoje}, {"A", QVariant::fromValue(m(dinheiro))}});
}

// ATUAL|ATUAL_CARTAO|ATUAL_MASTER|ATUAL_HIPER|ATUAL_CHEQUE of the open register.
inline QString caixa()
{
    Sql q("SELECT ATUAL, ATUAL_CARTAO, ATUAL_MASTER, ATUAL_HIPER, ATUAL_CHEQUE FROM CAIXA WHERE DATA_FECHA IS NULL");
    q.exec();
    if (!q.next())
        return {};
    QStringList v;
    for (int i = 0; i < 5; ++i)
        v << q.money(i).format();
    return v.join('|');
}

// Sets parameter columns (names from the test's own list) and reloads the session's copy.
inline void parametros(Valores v)
{
    for (const auto& [coluna, valor] : v)
        executar(comNomes("UPDATE PARAMETROS SET %1 = :V", {QString::fromLatin1(coluna)}), {{"V", valor}});
    tParametros().carregar();
}

// Value, due date, payment date and kind of each line of a receivable, in the order written.
inline QString linhasDoReceber(int id)
{
    return linhasDe("SELECT VALOR, DATA_VENC, DATA_PAG, FORMA_PAG FROM RECEBER_DETALHE WHERE ID_RECEBER = :R "
                    "ORDER BY ID_RECEBER_DETALHE",
                    {{"R", id}})
        .join(" ; ");
}

} // namespace fixtures
