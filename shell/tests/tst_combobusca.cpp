// The pick list read a page at a time: walking it down, up from a customer chosen far
// down, Home and End, choosing by key and searching by typing must offer exactly the rows of
// the whole list in its order.

#include "ComboBusca.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

namespace {

// 500 customers, keys out of name order, names repeated (ties settled by key), ten without
// a name and some deleted.
void encherClientes()
{
    const QString digitos = QStringLiteral(
        "(SELECT 0 AS X FROM RDB$DATABASE UNION ALL SELECT 1 FROM RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE "
        "UNION ALL SELECT 3 FROM RDB$DATABASE UNION ALL SELECT 4 FROM RDB$DATABASE UNION ALL SELECT 5 FROM RDB$DATABASE "
        "UNION ALL SELECT 6 FROM RDB$DATABASE UNION ALL SELECT 7 FROM RDB$DATABASE UNION ALL SELECT 8 FROM RDB$DATABASE "
        "UNION ALL SELECT 9 FROM RDB$DATABASE)");
    Sql(QStringLiteral("INSERT INTO CLIENTE (ID_CLIENTE, NOME, ENDERECO, EXCLUIDO) "
                       "SELECT LPAD(MOD(I * 367, 1000), 4, '0'), "
                       "IIF(MOD(I, 50) = 7, NULL, SUBSTRING('ABCDEFGHIJ' FROM MOD(I, 10) + 1 FOR 1) || 'NOME ' "
                       "|| LPAD(MOD(I * 37, 20), 2, '0')), 'RUA ' || I, IIF(MOD(I, 13) = 0, 'S', 'N') "
                       "FROM (SELECT A.X * 100 + B.X * 10 + C.X AS I FROM ")
        + digitos + QStringLiteral(" A, ") + digitos + QStringLiteral(" B, ") + digitos + QStringLiteral(" C) N WHERE I < 500"))
        .exec();
}

QStringList esperadas()
{
    return linhasDe("SELECT ID_CLIENTE FROM CLIENTE WHERE EXCLUIDO = 'N' ORDER BY NOME, ID_CLIENTE");
}

ListaBusca lista(bool vazia)
{
    ListaBusca l;
    l.select = QStringLiteral("SELECT ID_CLIENTE, NOME, ENDERECO, ID_CLIENTE AS CHAVE, NOME AS ORDEM "
                              "FROM CLIENTE WHERE EXCLUIDO = 'N'");
    l.texto = [](const Sql& q) { return q.text(QStringLiteral("NOME")) + QStringLiteral(" - ") + q.text(QStringLiteral("ENDERECO")); };
    l.papeis = [](const Sql& q, QMap<int, QVariant>& p) { p[Qt::UserRole + 1] = q.text(QStringLiteral("ENDERECO")); };
    l.linhaVazia = vazia;
    return l;
}

// Every key the combo holds, after reading on to the list's end.
QStringList chaves(ComboBusca& cb, int desde)
{
    while (cb.model()->canFetchMore({}))
        cb.model()->fetchMore({});
    QStringList out;
    for (int i = desde; i < cb.count(); ++i)
        out << cb.itemData(i).toString();
    return out;
}

QString nomeDe(const QString& chave)
{
    return linhasDe("SELECT NOME FROM CLIENTE WHERE ID_CLIENTE = :K", {{"K", chave}}).value(0);
}

} // namespace

class TstComboBusca : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setKeyboardInputInterval(60000); }

    void percorrerALista()
    {
        TestDatabase t;
        encherClientes();
        const QStringList todas = esperadas();
        QVERIFY(todas.size() > 400);

        ComboBusca cb;
        cb.abrir(lista(true));
        QCOMPARE(cb.count(), 201);   // the empty entry and one page
        QCOMPARE(cb.currentIndex(), 0);
        QCOMPARE(cb.chaveEscolhida(), QString());
        // The arrow past the last row read reads the next page.
        cb.setCurrentIndex(200);
        QTest::keyClick(&cb, Qt::Key_Down);
        QCOMPARE(cb.chaveEscolhida(), todas[200]);
        QCOMPARE(chaves(cb, 1), todas);

        // Chosen far down: the window starts there, and going up reads the rows before it.
        cb.abrir(lista(true));
        QVERIFY(cb.escolherChave(todas[350]));
        QCOMPARE(cb.currentIndex(), 1);
        QCOMPARE(cb.currentData(Qt::UserRole + 1).toString(), linhasDe("SELECT ENDERECO FROM CLIENTE WHERE ID_CLIENTE = :K",
                                                                        {{"K", todas[350]}}).value(0));
        for (int i = 349; i >= 0; --i) {
            QTest::keyClick(&cb, Qt::Key_Up);
            QCOMPARE(cb.chaveEscolhida(), todas[i]);
        }
        QCOMPARE(chaves(cb, 1), todas);

        cb.abrir(lista(false));
        QCOMPARE(cb.currentIndex(), -1);
        QTest::keyClick(&cb, Qt::Key_End);
        QCOMPARE(cb.chaveEscolhida(), todas.last());
        QTest::keyClick(&cb, Qt::Key_Home);
        QCOMPARE(cb.chaveEscolhida(), todas.first());
        // Up from the last page, then the whole list from the chosen row's window.
        QTest::keyClick(&cb, Qt::Key_End);
        for (int i = todas.size() - 2; i >= todas.size() - 260; --i) {
            QTest::keyClick(&cb, Qt::Key_Up);
            QCOMPARE(cb.chaveEscolhida(), todas[i]);
        }
        QCOMPARE(chaves(cb, 0), todas.mid(todas.size() - 400));
        cb.showPopup();
        cb.hidePopup();
    }

    void escolherEProcurar()
    {
        TestDatabase t;
        encherClientes();
        const QStringList todas = esperadas();
        const QString excluida = linhasDe("SELECT FIRST 1 ID_CLIENTE FROM CLIENTE WHERE EXCLUIDO = 'S'").value(0);

        ComboBusca cb;
        cb.abrir(lista(true));
        QVERIFY(cb.escolherChave(todas[10]));
        QVERIFY(!cb.escolherChave(excluida));
        QCOMPARE(cb.currentIndex(), 0);
        QVERIFY(cb.escolherChave(todas[300]));
        QVERIFY(!cb.escolherChave(QStringLiteral("NAO EXISTE")));
        QCOMPARE(cb.currentIndex(), 0);

        // Opened on a key: that customer is chosen; an unknown or deleted key opens at the start.
        cb.abrir(lista(false), todas[420]);
        QCOMPARE(cb.chaveEscolhida(), todas[420]);
        QTest::keyClick(&cb, Qt::Key_Up);
        QCOMPARE(cb.chaveEscolhida(), todas[419]);
        cb.abrir(lista(false), excluida);
        QCOMPARE(cb.currentIndex(), -1);
        QCOMPARE(cb.itemData(0).toString(), todas.first());
        cb.abrir(lista(true));

        // Typing finds the first name with the text, case aside; the same letter again goes on
        // to the next one; a text no name starts with changes nothing.
        auto primeira = [&](const QString& inicio) {
            return linhasDe("SELECT FIRST 1 ID_CLIENTE FROM CLIENTE WHERE EXCLUIDO = 'N' AND NOME STARTING WITH :T "
                            "ORDER BY NOME, ID_CLIENTE",
                            {{"T", inicio}}).value(0);
        };
        int ativados = 0;
        connect(&cb, &QComboBox::activated, &cb, [&] { ++ativados; });
        QTest::keyClicks(&cb, "hnome 1");
        QCOMPARE(cb.chaveEscolhida(), primeira("HNOME 1"));
        QVERIFY(ativados >= 1);
        cb.procurar(QStringLiteral("H"), true);   // a new search from the row after
        const int h = todas.indexOf(primeira("HNOME 1"));
        QCOMPARE(cb.chaveEscolhida(), todas[h + 1]);
        QVERIFY(!cb.procurar(QStringLiteral("Z")));
        QCOMPARE(cb.chaveEscolhida(), todas[h + 1]);

        QApplication::setKeyboardInputInterval(0);
        cb.setCurrentIndex(0);
        QTest::keyClick(&cb, Qt::Key_J);
        const QString j = primeira("J");
        QCOMPARE(cb.chaveEscolhida(), j);
        QTest::keyClick(&cb, Qt::Key_J);
        QCOMPARE(cb.chaveEscolhida(), todas[todas.indexOf(j) + 1]);
        // The last J wraps to the first.
        cb.escolherChave(todas.last());
        QVERIFY(nomeDe(todas.last()).startsWith('J'));
        QTest::keyClick(&cb, Qt::Key_J);
        QCOMPARE(cb.chaveEscolhida(), j);
        QApplication::setKeyboardInputInterval(60000);
    }

    // A list of integer keys shown first in each entry ("1234/NAME"): the keys keep their
    // type, the first entry its own text and key, typing finds the start of a key, and the
    // wheel goes on past the rows read.
    void chaveInteiraBuscadaPeloInicio()
    {
        TestDatabase t;
        Sql(QStringLiteral("DELETE FROM PRODUTO")).exec();
        // 450 products, descriptions out of key order and repeated, some deleted.
        for (int i = 0; i < 450; ++i) {
            Sql q(QStringLiteral("INSERT INTO PRODUTO (ID_PRODUTO, DESCRICAO, EXCLUIDO) VALUES (:I, :D, :E)"));
            q.bind(QStringLiteral("I"), 1000 + (i * 367) % 1000)
                .bind(QStringLiteral("D"), QStringLiteral("PRODUTO %1").arg(i % 150, 3, 10, QLatin1Char('0')))
                .bind(QStringLiteral("E"), i % 17 == 0 ? QStringLiteral("S") : QStringLiteral("N"))
                .exec();
        }
        const QStringList todas = linhasDe("SELECT ID_PRODUTO FROM PRODUTO WHERE EXCLUIDO = 'N' ORDER BY DESCRICAO, ID_PRODUTO");
        ListaBusca l;
        l.select = QStringLiteral("SELECT ID_PRODUTO, DESCRICAO, ID_PRODUTO AS CHAVE, DESCRICAO AS ORDEM FROM PRODUTO "
                                  "WHERE EXCLUIDO = 'N'");
        l.texto = [](const Sql& q) { return q.text(QStringLiteral("ID_PRODUTO")) + u'/' + q.text(QStringLiteral("DESCRICAO")); };
        l.linhaVazia = true;
        l.textoVazio = QStringLiteral("T O D O S");
        l.chaveVazia = 0;
        l.buscaNaChave = true;

        ComboBusca cb;
        cb.abrir(l);
        QCOMPARE(cb.itemText(0), QStringLiteral("T O D O S"));
        QCOMPARE(cb.currentData(), QVariant(0));
        QCOMPARE(cb.findData(todas[5].toInt()), 6);
        QCOMPARE(chaves(cb, 1), todas);

        // From a row far down, up across the pages and End, with the keys bound as integers.
        cb.abrir(l, todas[390]);
        QCOMPARE(cb.chaveEscolhida(), todas[390]);
        for (int i = 389; i >= 150; --i)
            QTest::keyClick(&cb, Qt::Key_Up);
        QCOMPARE(cb.chaveEscolhida(), todas[150]);
        QTest::keyClick(&cb, Qt::Key_End);
        QCOMPARE(cb.chaveEscolhida(), todas.last());
        QTest::keyClick(&cb, Qt::Key_Home);
        QCOMPARE(cb.currentIndex(), 0);

        // Typing: the first entry in the list's order whose key starts with the text; the
        // same letter again, the next such entry further down, wherever it stands.
        QStringList com15;
        for (const QString& k : todas)
            if (k.startsWith(QLatin1String("15")))
                com15 << k;
        QVERIFY(com15.size() > 2);
        QVERIFY(cb.procurar(QStringLiteral("15")));
        QCOMPARE(cb.chaveEscolhida(), com15[0]);
        QVERIFY(cb.procurar(QStringLiteral("15"), true));
        QCOMPARE(cb.chaveEscolhida(), com15[1]);
        QVERIFY(!cb.procurar(QStringLiteral("9")));
        QCOMPARE(cb.chaveEscolhida(), com15[1]);
        cb.escolherChave(com15.last());
        QVERIFY(cb.procurar(QStringLiteral("15"), true));   // past the last, back to the first
        QCOMPARE(cb.chaveEscolhida(), com15[0]);

        // The wheel past the last row read reads the next page, and back up past the first.
        cb.abrir(l);
        cb.setCurrentIndex(200);
        QWheelEvent abaixo(QPointF(5, 5), cb.mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                           Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&cb, &abaixo);
        QCOMPARE(cb.chaveEscolhida(), todas[200]);
        cb.abrir(l, todas[300]);
        QWheelEvent acima(QPointF(5, 5), cb.mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&cb, &acima);
        QCOMPARE(cb.chaveEscolhida(), todas[299]);
    }
};

QTEST_MAIN(TstComboBusca)
#include "tst_combobusca.moc"
