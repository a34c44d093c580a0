// The real message boxes and modal forms hand the keyboard back: once a form that showed its
// success and closed itself is gone, the window that opened it is active again, so its keys
// (F-keys, Ctrl+X) answer without a click.

#include "TestHelpers.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

class TstFoco : public QObject {
    Q_OBJECT
private slots:
    void voltaParaQuemAbriu_data()
    {
        QTest::addColumn<bool>("porUmForm");
        QTest::newRow("a mensagem de um form que então fecha") << true;
        QTest::newRow("a mensagem da própria tela") << false;
    }
    void voltaParaQuemAbriu()
    {
        QFETCH(bool, porUmForm);
        CaixasReais caixas;
        QDialog lista;
        lista.setObjectName("lista");
        auto* l = new QVBoxLayout(&lista);
        l->addWidget(new QPushButton(QStringLiteral("Incluir (F2)"), &lista));
        int incluir = 0, sair = 0;
        for (auto [tecla, vezes] : {std::pair{QKeySequence(Qt::Key_F2), &incluir}, std::pair{QKeySequence(Qt::CTRL | Qt::Key_X), &sair}}) {
            auto* acao = new QAction(&lista);
            acao->setShortcut(tecla);
            lista.addAction(acao);
            connect(acao, &QAction::triggered, &lista, [vezes = vezes] { ++*vezes; });
        }
        lista.show();
        lista.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&lista));

        if (porUmForm) {
            // The form the list opens: it says it saved, then closes itself.
            QDialog form;
            auto* nome = new QLineEdit(&form);
            (new QVBoxLayout(&form))->addWidget(nome);
            QTimer::singleShot(0, &form, [&] {
                showMessage(QStringLiteral("Operação Executada com Sucesso!"));
                form.accept();
            });
            QCOMPARE(openModal(&form), int(QDialog::Accepted));
        } else {
            showMessage(QStringLiteral("Venda Realizada com Sucesso!"));
        }
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&lista));
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_F2);
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(caixas.vistas.size(), 1);
        QCOMPARE(incluir, 1);
        QCOMPARE(sair, 1);
    }
};

QTEST_MAIN(TstFoco)
#include "tst_foco.moc"
