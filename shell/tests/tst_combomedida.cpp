// A combo that measures its entries once must ask for exactly the sizes a plain QComboBox asks
// for, whatever happens to it before and after it first shows.

#include "ComboMedida.h"

#include <QApplication>
#include <QFormLayout>
#include <QStandardItemModel>
#include <QTest>

#include <functional>

namespace {

using Passo = std::function<void(QComboBox*)>;

QStringList nomes(int n, int desde = 0)
{
    QStringList out;
    for (int i = desde; i < desde + n; ++i)
        out << QStringLiteral("CLIENTE %1 %2").arg(i).arg(QString(i % 17, u'W'));
    return out;
}

// A form holding the combo beside a label, as the screens lay them out.
struct Forma {
    QWidget janela;
    QComboBox* combo;
    explicit Forma(QComboBox* c)
        : combo(c)
    {
        auto* l = new QFormLayout(&janela);
        l->addRow(QStringLiteral("Cliente:"), c);
    }
};

// Counts the texts read from the model, which is what measuring costs.
class ModeloContado : public QStandardItemModel {
public:
    mutable int leituras = 0;
    QVariant data(const QModelIndex& i, int papel) const override
    {
        if (papel == Qt::DisplayRole)
            ++leituras;
        return QStandardItemModel::data(i, papel);
    }
};

} // namespace

class TstComboMedida : public QObject {
    Q_OBJECT
private slots:
    void sameSizesAsPlainCombo_data()
    {
        QTest::addColumn<QList<Passo>>("passos");
        const Passo encher = [](QComboBox* c) { c->addItems(nomes(200)); };
        const Passo mostrar = [](QComboBox* c) {
            c->window()->show();
            QApplication::processEvents();
        };
        const Passo perguntar = [](QComboBox* c) {
            c->sizeHint();
            c->minimumSizeHint();
        };
        const Passo maisLongo = [](QComboBox* c) { c->addItem(QStringLiteral("UM NOME MUITO MAIS LONGO QUE TODOS OS OUTROS DA LISTA")); };
        const Passo tirarLongos = [](QComboBox* c) {
            while (c->count() > 3)
                c->removeItem(c->count() - 1);
        };
        const Passo trocarTexto = [](QComboBox* c) { c->setItemText(0, QStringLiteral("OUTRO NOME BEM MAIS COMPRIDO DO QUE ANTES, E MAIS")); };
        const Passo fonte = [](QComboBox* c) {
            QFont f = c->font();
            f.setPointSize(f.pointSize() + 6);
            c->setFont(f);
            QApplication::processEvents();
        };
        const Passo fonteDaJanela = [](QComboBox* c) {
            QFont f = c->window()->font();
            f.setPointSize(f.pointSize() + 4);
            c->window()->setFont(f);
            QApplication::processEvents();
        };
        const Passo seguirSempre = [](QComboBox* c) { c->setSizeAdjustPolicy(QComboBox::AdjustToContents); };
        const Passo minimo = [](QComboBox* c) { c->setMinimumContentsLength(12); };
        const Passo semMinimo = [](QComboBox* c) { c->setMinimumContentsLength(0); };
        const Passo vazio = [](QComboBox* c) { c->setPlaceholderText(QStringLiteral("S E L E C I O N E     U M     C L I E N T E   A G O R A")); };
        const Passo icone = [](QComboBox* c) { c->setIconSize(QSize(40, 40)); };
        const Passo outroModelo = [](QComboBox* c) {
            auto* m = new QStandardItemModel(c);
            for (const QString& n : nomes(5, 1000))
                m->appendRow(new QStandardItem(n + n));
            c->setModel(m);
        };
        const Passo estilo = [](QComboBox* c) {
            c->window()->setStyleSheet(QStringLiteral("QComboBox { padding: 3px; }"));
            QApplication::processEvents();
        };
        const Passo politica = [](QComboBox* c) { c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon); };
        const Passo limpar = [](QComboBox* c) { c->clear(); };
        const Passo esperar = [](QComboBox*) {
            QTest::qWait(40);   // the resize QComboBox schedules after its entries change
        };

        QTest::newRow("filled, then shown") << QList<Passo>{encher, mostrar};
        QTest::newRow("asked while empty, filled, shown") << QList<Passo>{perguntar, encher, mostrar};
        QTest::newRow("asked, more entries, shown") << QList<Passo>{encher, perguntar, maisLongo, mostrar};
        QTest::newRow("entries added after showing") << QList<Passo>{encher, mostrar, maisLongo, perguntar};
        QTest::newRow("entries removed after showing") << QList<Passo>{encher, mostrar, tirarLongos, perguntar};
        QTest::newRow("an entry's text changed") << QList<Passo>{encher, perguntar, trocarTexto, mostrar, trocarTexto};
        QTest::newRow("font changed after showing") << QList<Passo>{encher, mostrar, fonte, maisLongo};
        QTest::newRow("window's font changed") << QList<Passo>{encher, perguntar, fonteDaJanela, mostrar, fonteDaJanela};
        QTest::newRow("following its contents always")
            << QList<Passo>{seguirSempre, encher, mostrar, maisLongo, esperar, tirarLongos, esperar, trocarTexto};
        QTest::newRow("minimum length of contents") << QList<Passo>{encher, minimo, mostrar, maisLongo, semMinimo, perguntar};
        QTest::newRow("placeholder text") << QList<Passo>{encher, perguntar, vazio, mostrar};
        QTest::newRow("icon size") << QList<Passo>{encher, mostrar, icone};
        QTest::newRow("model replaced") << QList<Passo>{encher, perguntar, outroModelo, mostrar, outroModelo};
        QTest::newRow("style sheet") << QList<Passo>{encher, perguntar, maisLongo, estilo, mostrar, maisLongo, estilo};
        QTest::newRow("sizing policy changed") << QList<Passo>{encher, mostrar, maisLongo, politica, minimo, maisLongo, seguirSempre};
        QTest::newRow("emptied") << QList<Passo>{encher, mostrar, limpar, perguntar, encher};
    }

    void sameSizesAsPlainCombo()
    {
        QFETCH(QList<Passo>, passos);
        Forma simples(new QComboBox);
        Forma medida(new ComboMedida);
        for (int i = 0; i < passos.size(); ++i) {
            passos[i](simples.combo);
            passos[i](medida.combo);
            const QByteArray onde = "after step " + QByteArray::number(i);
            QVERIFY2(medida.combo->sizeHint() == simples.combo->sizeHint(), onde);
            QVERIFY2(medida.combo->minimumSizeHint() == simples.combo->minimumSizeHint(), onde);
            QVERIFY2(medida.janela.sizeHint() == simples.janela.sizeHint(), onde);
            QVERIFY2(medida.janela.minimumSizeHint() == simples.janela.minimumSizeHint(), onde);
        }
        QCOMPARE(medida.janela.size(), simples.janela.size());
        QCOMPARE(medida.combo->size(), simples.combo->size());
    }

    // The point of it: a form showing 200 entries reads their texts once, not three times.
    void measuresOnceOnShow()
    {
        auto lido = [](QComboBox* c) {
            Forma f(c);
            auto* m = new ModeloContado;
            for (const QString& n : nomes(200))
                m->appendRow(new QStandardItem(n));
            c->setModel(m);
            m->leituras = 0;
            f.janela.show();
            QApplication::processEvents();
            const QSize s = c->sizeHint();
            return std::pair(m->leituras, s);
        };
        const auto [simples, tamanhoSimples] = lido(new QComboBox);
        const auto [medida, tamanhoMedida] = lido(new ComboMedida);
        QCOMPARE(tamanhoMedida, tamanhoSimples);
        QVERIFY2(medida <= simples / 2, qPrintable(QStringLiteral("%1 against %2").arg(medida).arg(simples)));
    }
};

QTEST_MAIN(TstComboMedida)
#include "tst_combomedida.moc"
