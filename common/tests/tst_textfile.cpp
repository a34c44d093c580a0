/*
 * Checks that TextFile1252 writes each line as Windows-1252 bytes followed by CR LF and reads the
 * same lines back, turns characters it cannot encode into '?', and splits on both CR LF and bare
 * LF, keeping an unterminated last line.
 */
#include "TextFile1252.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TstTextFile : public QObject {
    Q_OBJECT
private slots:
    void writesWindows1252WithCrLf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("barra.txt");
        QVERIFY(TextFile1252::writeLines(path, {"SOFÁ 3 LUGARES", "AÇÃO", "€ 10"}));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The last line also ends in CR LF, so no byte is left over.
        QCOMPARE(bytes, QByteArray("SOF\xC1 3 LUGARES\r\nA\xC7\xC3O\r\n\x80 10\r\n"));
        const auto back = TextFile1252::readLines(path);
        QVERIFY(back.has_value());
        QCOMPARE(*back, QStringList({"SOFÁ 3 LUGARES", "AÇÃO", "€ 10"}));
    }

    void unmappableBecomesQuestionMark()
    {
        QCOMPARE(TextFile1252::encode(QString::fromUtf8("a\u4e2db")), QByteArray("a?b"));
    }

    void readsLastLineWithoutNewlineAndBareLf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("x.txt");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Mixes CR LF, bare LF and no final line end.
        f.write("um\r\ndois\ntr\xEAs");
        f.close();
        QCOMPARE(*TextFile1252::readLines(path), QStringList({"um", "dois", "três"}));
        // A missing file gives no value, not an empty list.
        QVERIFY(!TextFile1252::readLines(dir.filePath("nada.txt")).has_value());
    }
};

QTEST_GUILESS_MAIN(TstTextFile)
#include "tst_textfile.moc"
