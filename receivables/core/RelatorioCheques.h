#pragma once
// The cheque report: the cheques not deleted whose issue date or presentation date lies in
// a period, all of them or one kind, each with its counterparty's name, and the total split
// into cleared, deposited, returned, overdue and scheduled amounts.

#include "Money.h"
#include "Sql.h"

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>

namespace RelatorioCheques {

enum class Tipo { Todos, Emitidos, Recebidos };
enum class Base { Emissao, Vencimento }; // DATA_EMISSAO or PREDATADO in the period

enum class Balde { Compensados, Depositados, Devolvidos, Atrasados, Agendados };

struct Linha {
    int codigo = 0;
    QDate emissao;
    int numero = 0;
    QString conta;
    QString banco;
    QString nome;       // supplier (emitted) or customer (received); empty when none
    Money valor;
    QDate predatado;
    QChar tipo;
    QDate compensacao;
    Balde balde = Balde::Agendados;
};

struct Totais {
    Money total, compensados, depositados, devolvidos, atrasados, agendados;
    void somar(Balde b, const Money& v);
};

struct Resultado {
    QList<Linha> linhas;
    Totais totais;
};

// The first rule that holds: cleared and not returned; deposited and not returned; deposited
// and returned; presentation date before hoje, or none (overdue); otherwise scheduled.
Balde balde(const QDate& compensacao, const QDate& devolvido, const QString& depositado, const QDate& predatado,
            const QDate& hoje);

// Rows by the date basis (issue date then presentation date, or the other way round).
Resultado ler(const QDate& de, const QDate& ate, Tipo tipo, Base base, const QDate& hoje,
              Database& db = Database::session());

} // namespace RelatorioCheques
