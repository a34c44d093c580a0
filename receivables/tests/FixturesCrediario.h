#pragma once
// What the store-credit desk's tests share: the day they run on, a customer key, money as
// typed, an instalment row, and typing into and reading the desk's controls.

#include "Clock.h"
#include "Money.h"
#include "Sessao.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"

#include <QDate>
#include <QLabel>
#include <QTest>

namespace crediario {

inline const QDate Hoje(2026, 6, 15);
inline const QString K = QStringLiteral("111.111.111-11");

inline Money m(const char* t) { return *Money::parse(QString::fromLatin1(t)); }

// A store-credit instalment that counts, written by ANA; returns its key.
inline int parcela(int idReceber, const QDate& venc, const char* valor)
{
    Sql q("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, CREDIARIO, COMPUTAR, USUARIO) "
          "VALUES (:R, :V, :D, 'S', 'S', 'ANA') RETURNING ID_RECEBER_DETALHE");
    ligar(q, {{"R", idReceber}, {"V", QVariant::fromValue(m(valor))}, {"D", venc}}).exec();
    q.next();
    return q.integer("ID_RECEBER_DETALHE");
}

// ANA at a normal workstation, without full access, on Hoje at `hora`.
inline void sessaoDoCrediario(const QTime& hora)
{
    todosOsDireitos();
    Sessao::atual().usuario = "ANA";
    Sessao::atual().auxTipoPC = "NORMA";
    Sessao::atual().ACESSO_TOTAL = false;
    Sessao::atual().PARAMETROS = false;
    Clock::setFixed(QDateTime(Hoje, hora));
}

inline QString texto(QWidget* w, const char* nome) { return achar<QLabel>(w, nome)->text(); }

// Replaces the text of an edit as the clerk types it.
inline void digitar(QWidget* w, const char* nome, const QString& t)
{
    QLineEdit* e = caixa(w, nome);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, t);
}

} // namespace crediario
