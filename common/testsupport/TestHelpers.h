#pragma once
// What the screen and database tests share: finding a screen's controls by objectName,
// showing a window, binding a statement's values, reading counts, rows and the audit trail
// back, a few fixture rows and a script for the modal screens a test drives. The logged-in
// user of a test's session is the shell's (shell/testsupport/SessaoTeste.h).
//
// Header only. The modal script needs common/ui's WidgetDialogs.h: it is there in the tests
// that have that header on their include path (every subsystem's tests do).

#include "Sql.h"
#include "TesteProtegido.h"

#include <QDialog>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <utility>

// ---- controls

// A screen that reads the database on a thread of its own says so through an invokable
// lendo(): the window of `w` is waited for (its events run meanwhile) until its read is
// shown, as the user looks at the screen once it has filled. Up to 30 s.
inline void esperarLeitura(QObject* w)
{
    auto* janela = qobject_cast<QWidget*>(w) ? static_cast<QWidget*>(w)->window() : nullptr;
    if (!janela || janela->metaObject()->indexOfMethod("lendo()") < 0)
        return;
    const auto lendo = [janela] {
        bool r = false;
        QMetaObject::invokeMethod(janela, "lendo", Qt::DirectConnection, Q_RETURN_ARG(bool, r));
        return r;
    };
    for (int i = 0; i < 3000 && lendo(); ++i)
        QTest::qWait(10);
    if (lendo())
        falharTeste(QStringLiteral("a leitura de %1 não terminou").arg(janela->objectName()));
}

// The child of `w` (a screen, a dialog, a panel) named `nome`, once the screen's read is
// shown; a missing one fails the test function with the name, as nothing after it in that
// function could pass.
template <typename T>
T* achar(QObject* w, const QString& nome)
{
    esperarLeitura(w);
    T* c = w->findChild<T*>(nome);
    if (!c)
        falharTeste(QStringLiteral("controle %1 não encontrado em %2").arg(nome, w->objectName()));
    return c;
}

inline QLineEdit* caixa(QWidget* w, const QString& nome) { return achar<QLineEdit>(w, nome); }
inline void clicar(QWidget* w, const QString& nome) { achar<QPushButton>(w, nome)->click(); }

// Shows a screen and waits until it is the active window, as the user finds it.
inline void mostrar(QWidget& w)
{
    w.show();
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w))
        qWarning("window not active");
}

// ---- statements with values

// The values for a statement's :placeholders, as a test writes them: {{"K", chave}, {"D", "MESA"}}.
using Valores = std::initializer_list<std::pair<const char*, QVariant>>;

// Binds each value with the Sql::bind of its type: int, qint64, text, date, time, date and
// time, bytes, Money (QVariant::fromValue); a null variant binds a NULL of its type. Any
// other type fails the test function, as the statement could not run as meant.
inline Sql& ligar(Sql& q, Valores valores)
{
    for (const auto& [nome, v] : valores) {
        const QString n = QString::fromLatin1(nome);
        if (v.metaType() == QMetaType::fromType<Money>())
            q.bind(n, v.value<Money>());
        else if (v.isNull())
            q.bindNull(n, QMetaType::Type(v.typeId()));
        else if (v.typeId() == QMetaType::Int)
            q.bind(n, v.toInt());
        else if (v.typeId() == QMetaType::LongLong)
            q.bind(n, qint64(v.toLongLong()));
        else if (v.typeId() == QMetaType::QString)
            q.bind(n, v.toString());
        else if (v.typeId() == QMetaType::QDate)
            q.bind(n, v.toDate());
        else if (v.typeId() == QMetaType::QTime)
            q.bind(n, v.toTime());
        else if (v.typeId() == QMetaType::QDateTime)
            q.bind(n, v.toDateTime());
        else if (v.typeId() == QMetaType::QByteArray)
            q.bind(n, v.toByteArray());
        else
            falharTeste(QStringLiteral("sem como ligar :%1 do tipo %2").arg(n, QString::fromLatin1(v.typeName())));
    }
    return q;
}

// Runs a statement with its values bound.
inline void executar(const QString& sql, Valores valores)
{
    Sql q(sql);
    ligar(q, valores).exec();
}

// Statement text with %1, %2 … filled in with names (tables, columns) the test takes from
// its own fixed lists. Only a bare name is taken: anything else fails the test function, so no
// value reaches the text this way; values are bound.
inline QString comNomes(const QString& modelo, const QStringList& nomes)
{
    static const QRegularExpression nomeSql(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QString texto = modelo;
    for (const QString& nome : nomes) {
        if (!nomeSql.match(nome).hasMatch())
            falharTeste(QStringLiteral("não é nome de tabela ou coluna: ") + nome);
        texto = texto.arg(nome);
    }
    return texto;
}

// ---- reading the database back

// The first column of the first row: a COUNT, a key, a generator's value; the statement's
// values, if any, bound.
inline int contar(const QString& sql, Valores valores, Database& db = Database::session())
{
    Sql q(sql, db);
    ligar(q, valores).exec();
    q.next();
    return q.integer(q.columns().first());
}

inline int contar(const QString& sql, Database& db = Database::session()) { return contar(sql, {}, db); }

// The audit trail's texts (LOG.OPERACAO), oldest first.
inline QStringList logs()
{
    Sql q("SELECT OPERACAO FROM LOG ORDER BY ID_LOG");
    q.exec();
    QStringList out;
    while (q.next())
        out << q.text("OPERACAO");
    return out;
}

// How many audit rows carry exactly this text.
inline int contaLog(const QString& operacao)
{
    Sql q("SELECT COUNT(*) AS N FROM LOG WHERE OPERACAO = :O");
    q.bind("O", operacao).exec();
    q.next();
    return q.integer("N");
}

// Every row of a query, its columns' values joined by '|' ("null" for NULL), in the query's
// order; the statement's values, if any, bound.
inline QStringList linhasDe(const QString& sql, Valores valores = {})
{
    Sql q(sql);
    ligar(q, valores).exec();
    QStringList out;
    while (q.next()) {
        QStringList v;
        for (int i = 0; i < q.columns().size(); ++i)
            v << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString());
        out << v.join(u'|');
    }
    return out;
}

// What the kept table of open receivable lines (PARCELA_ABERTA) gets wrong against the lines
// themselves: "falta …" for an open line it lacks or holds otherwise, "sobra …" for a row of
// no open line; empty when the two agree.
inline QStringList parcelasAbertasDivergentes()
{
    const QStringList devidas = linhasDe(
        "SELECT D.ID_RECEBER_DETALHE, D.ID_RECEBER, R.ID_CLIENTE, D.DATA_VENC FROM RECEBER_DETALHE D "
        "LEFT JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER WHERE D.DATA_BAIXA IS NULL AND D.DATA_VENC IS NOT NULL");
    const QStringList mantidas = linhasDe("SELECT ID_RECEBER_DETALHE, ID_RECEBER, ID_CLIENTE, DATA_VENC FROM PARCELA_ABERTA");
    QStringList out;
    for (const QString& l : devidas)
        if (!mantidas.contains(l))
            out << "falta " + l;
    for (const QString& l : mantidas)
        if (!devidas.contains(l))
            out << "sobra " + l;
    return out;
}

// ---- fixture rows

// Runs an INSERT … RETURNING <key> with the description bound as :D; gives the new key.
inline int inserir(const QString& sql, const QString& descricao)
{
    Sql q(sql);
    q.bind("D", descricao).exec();
    q.next();
    return q.value(0).toInt();
}

// Runs an INSERT (no values from outside) in a transaction of its own, committed, with
// "RETURNING <chave>" appended; gives the new key.
inline int inserirRetornando(const QString& sql, const QString& chave)
{
    Sql q(sql + QStringLiteral(" RETURNING ") + chave);
    {
        Transaction tx;
        q.exec();
        tx.commit();
    }
    q.next();
    return q.integer(chave);
}

// Catalogue rows with nothing but a description (and what the table can't do without).
inline int novaCor(const QString& nome) { return inserir("INSERT INTO COR (COR, SIGLA) VALUES (:D, 'S') RETURNING ID_COR", nome); }
inline int novoEstofado(const QString& nome)
{
    return inserir("INSERT INTO ESTOFADO (COR, SIGLA) VALUES (:D, 'S') RETURNING ID_ESTOFADO", nome);
}
inline int novaMateria(const QString& descricao)
{
    return inserir("INSERT INTO MATERIA (DESCRICAO, QTD_ESTOQUE, UN_MEDIDA) VALUES (:D, 5, 'MT') RETURNING ID_MATERIA", descricao);
}
inline int novoProduto(const QString& descricao)
{
    return inserir("INSERT INTO PRODUTO (DESCRICAO, VALOR_VENDA) VALUES (:D, 10) RETURNING ID_PRODUTO", descricao);
}

// The stock network: a store, and the products and stock rows a partner store sent
// (prices as typed, "1.234,56").
inline void empresaDaRede(int id, const QString& nome, bool propria)
{
    Sql("INSERT INTO EMPRESA (ID_EMPRESA, NOME, IDENTIFICACAO, PROPRIA, MATRIZ) VALUES (:I, :N, 'x', :P, 'N')")
        .bind("I", id).bind("N", nome).bindFlag("P", propria).exec();
}

inline void produtoDaLoja(int loja, int id, const QString& descricao, const QString& venda, const QString& varejo,
                          const QString& excluido)
{
    Sql("INSERT INTO INTEGRACAO_PRODUTO (ID_EMPRESA, ID_PRODUTO, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, CUSTO, EXCLUIDO) "
        "VALUES (:E, :P, :D, :V1, :V2, 0, :X)")
        .bind("E", loja).bind("P", id).bind("D", descricao)
        .bind("V1", *Money::parse(venda)).bind("V2", *Money::parse(varejo)).bind("X", excluido).exec();
}

inline void estoqueDaLoja(int loja, int id, int cor, int est, int saldo)
{
    Sql("INSERT INTO INTEGRACAO_ESTOQUE (ID_EMPRESA, ID_PRODUTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (:E, :P, :C, 1, :Q, :S)")
        .bind("E", loja).bind("P", id).bind("C", cor).bind("Q", est).bind("S", saldo).exec();
}

// ---- modal screens

#if __has_include("WidgetDialogs.h")
#include "WidgetDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

// Drives the modal screens a test opens: each runs what the test scripted for its
// objectName (if anything) and gives back the result it was left with. `abertas` lists
// the objectNames in the order they were opened. The real opener is back afterwards.
struct Roteiro {
    QHash<QString, std::function<void(QDialog*)>> telas;
    QStringList abertas;
    Roteiro()
    {
        setModalOpener([this](QDialog* d) -> int {
            abertas << d->objectName();
            auto it = telas.find(d->objectName());
            if (it != telas.end())
                (*it)(d);
            return d->result();
        });
    }
    ~Roteiro() { setModalOpener({}); }
    Roteiro(const Roteiro&) = delete;
    Roteiro& operator=(const Roteiro&) = delete;
};

// The real message boxes for the life of the object (where a test looks at where the
// keyboard goes once a box is gone), each answered with OK as soon as it is up. `vistas`
// lists their texts.
class CaixasReais {
public:
    CaixasReais()
        : m_anterior(&Dialogs::current())
    {
        Dialogs::install(&m_caixas);
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caixa || !caixa->isVisible() || m_respondida == caixa)
                return;
            m_respondida = caixa;
            vistas << caixa->text();
            caixa->defaultButton() ? caixa->defaultButton()->click() : caixa->button(QMessageBox::Ok)->click();
        });
        m_timer.start();
    }
    ~CaixasReais() { Dialogs::install(m_anterior); }
    CaixasReais(const CaixasReais&) = delete;
    CaixasReais& operator=(const CaixasReais&) = delete;
    QStringList vistas;

private:
    Dialogs* m_anterior;
    WidgetDialogs m_caixas;
    QTimer m_timer;
    QPointer<QMessageBox> m_respondida;
};
#endif
