/*
 * Tests the about form: the version summary it fills in once shown, the link that opens that
 * version's release notes through a replaceable URL opener, the message given when the opener
 * fails, and closing with OK.
 */
#include "Dialogs.h"
#include "Externos.h"
#include "Helpers.h"
#include "TestHelpers.h"
#include "UnitSobre.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

class TstSobre : public QObject {
    Q_OBJECT
private slots:
    // Clears the opener after each test, so a lambda that captures a test's local list is never
    // called once that list is gone.
    void cleanup() { setAbridorUrl({}); }

    void showsTheVersionAndOpensItsReleaseNotes()
    {
        QCoreApplication::setApplicationVersion("4.0.0.1");
        TFrmSobre f;
        auto* resumo = achar<QLabel>(&f, "lblMelhorias");
        // Before the form is shown, the label still holds placeholder text.
        QCOMPARE(resumo->text(), QString("Versão do dia XX/XX/XXXXX - [0] MELHORIAS - [0] CORREÇÕES"));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(achar<QComboBox>(&f, "ComboBox1")->currentText(), QString("4.1.0.120"));
        QCOMPARE(resumo->text(), QString("Versão do dia 17/04/2010 - [9] Melhorias \\|/ [3] Correções"));
        QCOMPARE(achar<QLabel>(&f, "lblVersao")->text(), QString("Versão Atual: Orvalith 4 de 17/04/2010"));
        QVERIFY(achar<QLabel>(&f, "lblVersaoArquivo")->text().endsWith(qev::GetVersaoArq()));

        QList<QUrl> abertos;
        setAbridorUrl([&](const QUrl& u) { abertos << u; return true; });
        auto* link = achar<QLabel>(&f, "Label8");
        QCOMPARE(link->text(), QString("Quero ver os detalhes desta atualização acima"));
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(abertos.size(), 1);
        QCOMPARE(abertos[0], QUrl(TFrmSobre::site() + "/version/Orvalith/410120.pdf"));
        QVERIFY(abertos[0].isValid());
        QCOMPARE(TFrmSobre::enderecoNotas("4.2-1/7").fileName(), QString("4217.pdf"));
        // No browser: the user is told the page could not be opened.
        {
            ScriptedDialogs d;
            setAbridorUrl([](const QUrl&) { return false; });
            QTest::mouseClick(link, Qt::LeftButton);
            // The message names the same URL, because the link still points to that version.
            QCOMPARE(d.messages(), QStringList{enderecoNaoAberto(abertos[0])});
        }

        achar<QPushButton>(&f, "btnOK")->click();
        QVERIFY(!f.isVisible());
        QCOMPARE(f.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TstSobre)
#include "tst_sobre.moc"
