#pragma once
// What the payables tests share: a supplier, an open register holding some cash, the cash
// balance, a payable written straight into the tables, and the day statement of the register
// as its movement sources give it.

#include "Money.h"
#include "Sessao.h"
#include "TestHelpers.h"

#include <QDate>

namespace fixtures {

inline const QString Forn = QStringLiteral("11.222.333/0001-81");

inline Money m(const char* t) { return *Money::parse(QString::fromUtf8(t)); }

inline void fornecedor(const QString& chave = Forn, const QString& nome = QStringLiteral("MADEIRAS SUL"))
{
    executar("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME, NOME_FANTASIA, TIPO_PESSOA, PAGAR_ROY) VALUES (:K, :N, :N, 'J', 'N')",
             {{"K", chave}, {"N", nome}});
}

// Opens a register on `dia` holding `dinheiro` in cash.
inline void abrirCaixa(const QDate& dia, const char* dinheiro)
{
    executar("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO, VALOR_ABERT, ATUAL, ATUAL_CARTAO, "
             "ATUAL_MASTER, ATUAL_HIPER, ATUAL_CHEQUE) VALUES (:D, '08:00:00', 1, 'MARIA', :A, :A, 0, 0, 0, 0)",
             {{"D", dia}, {"A", QVariant::fromValue(m(dinheiro))}});
}

inline QString caixa()
{
    Sql q("SELECT ATUAL FROM CAIXA WHERE DATA_FECHA IS NULL");
    q.exec();
    return q.next() ? q.money(0).format() : QString();
}

// A payable with its instalments: {value, due date, payment date (null: unpaid)}.
struct P {
    const char* valor;
    QDate vencimento;
    QDate pagamento;
};
inline void pagar(int id, const QString& descricao, std::initializer_list<P> parcelas, const QString& forn = Forn)
{
    executar("INSERT INTO PAGAR (ID_PAGAR, DESCRICAO, VALOR, ID_FORNECEDOR, EXCLUIDO, SITUACAO) VALUES (:K, :D, 0, :F, 'N', 'V')",
             {{"K", id}, {"D", descricao}, {"F", forn}});
    for (const P& p : parcelas)
        executar("INSERT INTO PAGAR_DETALHE (ID_PAGAR, VALOR, DATA_VENC, DATA_PAG, FORMA_PAG) VALUES (:K, :V, :VE, :PG, :F)",
                 {{"K", id}, {"V", QVariant::fromValue(m(p.valor))}, {"VE", p.vencimento},
                  {"PG", p.pagamento.isValid() ? QVariant(p.pagamento) : QVariant(QMetaType::fromType<QDate>())},
                  {"F", p.pagamento.isValid() ? QVariant(QStringLiteral("Dinheiro")) : QVariant(QMetaType::fromType<QString>())}});
}

// The register's cash as the day statement of `dia` gives it: the opening plus the cash
// entries (ADIC_CAIXA) less the cash exits (RET_CAIXA, and the payable instalments paid that
// day without an issued cheque, of payables not deleted or kept out of their payable as the
// exit of their register).
inline QString extrato(const QDate& dia)
{
    Sql q("SELECT (SELECT VALOR_ABERT FROM CAIXA WHERE DATA_FECHA IS NULL) "
          "+ (SELECT COALESCE(SUM(VALOR), 0) FROM ADIC_CAIXA WHERE DATA_ADIC = :D AND TIPO = 'Dinheiro') "
          "- (SELECT COALESCE(SUM(VALOR), 0) FROM RET_CAIXA WHERE DATA_RET = :D AND TIPO = 'Dinheiro') "
          "- (SELECT COALESCE(SUM(PD.VALOR), 0) FROM PAGAR_DETALHE PD JOIN PAGAR P ON P.ID_PAGAR = PD.ID_PAGAR "
          "   WHERE PD.DATA_PAG = :D AND (P.EXCLUIDO = 'N' OR PD.FORA_DA_CONTA = 'S') AND PD.COD_GERAL_CHEQUE IS NULL) AS S FROM RDB$DATABASE");
    q.bind("D", dia).exec();
    q.next();
    return q.money(0).format();
}

} // namespace fixtures
