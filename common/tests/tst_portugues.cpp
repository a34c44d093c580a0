// Brazilian Portuguese whatever the machine's locale (the tests run under C.UTF-8): once the
// program has set its language, a date box's calendar names its months and days in Portuguese
// and a chart writes its numbers with a decimal comma.

#include "GraficoMeses.h"
#include "QtTranslations.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

class TstPortugues : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCOMPARE(QLocale::system().name(), QString("C"));
        usarPortuguesDoBrasil(*qApp);
    }

    void calendario()
    {
        QDateEdit data;
        data.setCalendarPopup(true);
        data.setDate(QDate(2026, 12, 14));
        data.show();
        QCalendarWidget* c = data.calendarWidget();
        c->setSelectedDate(data.date());
        c->show();
        QCOMPARE(c->findChild<QToolButton*>("qt_calendar_monthbutton")->text(), QString("dezembro"));
        // The header row of the month's grid: the Brazilian week, Sunday to Saturday.
        auto* grade = c->findChild<QTableView*>("qt_calendar_calendarview");
        QStringList dias;
        for (int col = 0; col < grade->model()->columnCount(); ++col)
            dias << grade->model()->index(0, col).data().toString();
        dias.removeAll(QString());
        QCOMPARE(dias.size(), 7);
        QCOMPARE(dias.join(' '), QString("dom. seg. ter. qua. qui. sex. sáb."));
    }

    void numerosDoGrafico()
    {
        GraficoMeses g;
        g.resize(800, 500);
        g.definir("Vendas", {{"Janeiro", 2.5, Qt::red, {}}}, "R$");
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QStringList rotulos;
        for (QGraphicsItem* i : g.findChild<QChartView*>()->scene()->items())
            if (auto* t = dynamic_cast<QGraphicsTextItem*>(i))
                rotulos << t->toPlainText();
        // The value axis runs from 0 to 2,75.
        QVERIFY2(rotulos.contains("2,75"), qPrintable(rotulos.join(" | ")));
        for (const QString& r : rotulos)
            QVERIFY2(!r.contains(QRegularExpression("\\d\\.\\d")), qPrintable(r));
    }
};

QTEST_MAIN(TstPortugues)
#include "tst_portugues.moc"
