#pragma once
// What the staff tests share: employees and payment lines written straight into the tables,
// an open register with some cash, and the register's balance and movement rows read back.

#include "Money.h"
#include "Sessao.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"

#include <QDate>

namespace fixtures {

inline Money m(const char* t) { return *Money::parse(QString::fromUtf8(t)); }

inline const QString Ana = QStringLiteral("529.982.247-25");
inline const QString Bruno = QStringLiteral("111.444.777-35");
inline const QString Carla = QStringLiteral("123.456.789-09");

struct Func {
    QString chave;
    QString nome;
    const char* salario = "0,00";
    const char* inss = "0,00";
    bool vendedor = false;
    bool demitido = false;
    QString codigo = {};
};
inline void funcionario(const Func& f)
{
    executar("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, RG, SALARIO_BASE, INSS, COMISSAO, REPRESENTANTE, DEMITIDO, "
             "COD_FUNCIONARIO, SOLICITA_PONTO) VALUES (:K, :N, '1', :S, :I, 0, :R, :D, :C, 'N')",
             {{"K", f.chave}, {"N", f.nome}, {"S", QVariant::fromValue(m(f.salario))}, {"I", QVariant::fromValue(m(f.inss))},
              {"R", QString(f.vendedor ? "S" : "N")}, {"D", QString(f.demitido ? "S" : "N")}, {"C", f.codigo}});
}

// A payment line; an invalid pagamento leaves it unpaid; pedido < 0 leaves ID_PEDIDO NULL.
inline int linha(const QString& func, const QDate& venc, const char* tipo, const QString& descricao, const char* valor,
                 const QDate& pagamento = {}, int pedido = 0)
{
    Sql q("INSERT INTO FUNCIONARIO_PAGAMENTO (ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, TIPO, DESCRICAO, VALOR, DATA_PAG, ID_PEDIDO) "
          "VALUES (:F, :V, :T, :D, :VAL, :P, :PED) RETURNING COD_GERAL_F_P");
    q.bind("F", func).bind("V", venc).bind("T", QString::fromLatin1(tipo)).bind("D", descricao).bind("VAL", m(valor));
    if (pagamento.isValid())
        q.bind("P", pagamento);
    else
        q.bindNull("P", QMetaType::QDate);
    if (pedido >= 0)
        q.bind("PED", pedido);
    else
        q.bindNull("PED", QMetaType::Int);
    q.exec();
    q.next();
    return q.integer(0);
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

// The register's movement rows: "-valor" for each withdrawal, "+valor" for each addition.
inline QStringList movimentos()
{
    QStringList out;
    Sql r("SELECT VALOR FROM RET_CAIXA ORDER BY ID_RET_CAIXA");
    r.exec();
    while (r.next())
        out << u'-' + r.money(0).format();
    Sql a("SELECT VALOR FROM ADIC_CAIXA ORDER BY ID_ADIC_CAIXA");
    a.exec();
    while (a.next())
        out << u'+' + a.money(0).format();
    return out;
}

inline int pagas(const QString& func)
{
    return contar("SELECT COUNT(*) FROM FUNCIONARIO_PAGAMENTO WHERE ID_FUNCIONARIO_PAGAMENTO = :F AND DATA_PAG IS NOT NULL",
                  {{"F", func}});
}

} // namespace fixtures
