// Customer photo files: numbered versions while an editor is open, put back on Cancel, kept
// to the last on Confirm; stored paths used only inside img/cli.

#include "FotosCliente.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A small JPEG of one colour; its colour tells which picture a file holds.
QString foto(const QString& caminho, QColor cor)
{
    // Eight by eight pixels is enough because only the centre pixel at (4, 4) is ever read back.
    // Saving as JPG makes the stored colour approximate, so colours are always compared through
    // parecida.
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(cor);
    img.save(caminho, "JPG");
    return caminho;
}

QColor corDe(const QString& caminho)
{
    return QImage(caminho).pixelColor(4, 4);
}

// Each channel may differ by less than 20, which absorbs JPEG loss. For example, blue read back as
// (3, 0, 250) still matches Qt::blue.
bool parecida(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 20 && qAbs(a.green() - b.green()) < 20 && qAbs(a.blue() - b.blue()) < 20;
}

// Lists only plain files in img/cli, sorted by name, so any numbered version left behind after
// Cancel or Confirm shows up as an extra entry.
QStringList arquivosCli(const QString& pasta)
{
    return QDir(pasta + "/img/cli").entryList(QDir::Files, QDir::Name);
}

// Each test gets a fresh temporary folder holding img/cli and a white placeholder at
// img/nofoto.jpg. QTemporaryDir removes the folder when Pasta leaves scope.
struct Pasta {
    QTemporaryDir dir;
    Pasta()
    {
        QDir(dir.path()).mkpath("img/cli");
        foto(dir.path() + "/img/nofoto.jpg", Qt::white);
    }
    QString p() const { return dir.path(); }
    // A capture as the camera leaves it in the program's folder.
    QString captura(QColor cor) const { return foto(p() + "/12345678909.jpg", cor); }
};

} // namespace

class TstFotosCliente : public QObject {
    Q_OBJECT
private slots:
    void duasCapturasECancelar_data()
    {
        QTest::addColumn<bool>("tinhaFoto");
        QTest::newRow("cliente com foto") << true;
        QTest::newRow("cliente novo") << false;
    }
    void duasCapturasECancelar()
    {
        QFETCH(bool, tinhaFoto);
        Pasta pasta;
        FotosCliente f(pasta.p());
        // Writes the stored photo straight at the path atual reports, so this customer starts with
        // a red picture before any capture.
        if (tinhaFoto)
            foto(f.atual("12345678909"), Qt::red);
        QVERIFY(f.guardarCaptura("12345678909", pasta.captura(Qt::green)));
        QVERIFY(f.guardarCaptura("12345678909", pasta.captura(Qt::blue)));
        // After two captures in a row, the path atual reports must hold the latest one, blue, not
        // the first.
        QVERIFY(parecida(corDe(f.atual("12345678909")), Qt::blue));
        f.cancelar();
        if (tinhaFoto) {
            QCOMPARE(arquivosCli(pasta.p()), QStringList{"12345678909.jpg"});
            QVERIFY(parecida(corDe(f.atual("12345678909")), Qt::red));
        } else {
            // A customer never saved leaves no photo behind.
            QCOMPARE(arquivosCli(pasta.p()), QStringList{});
        }
        // In both rows, the capture the camera left in the program folder is expected to be gone,
        // even after Cancel.
        QVERIFY(!QFile::exists(pasta.p() + "/12345678909.jpg"));
    }

    void duasCapturasEConfirmar()
    {
        Pasta pasta;
        FotosCliente f(pasta.p());
        foto(f.atual("12345678909"), Qt::red);
        f.guardarCaptura("12345678909", pasta.captura(Qt::green));
        f.guardarCaptura("12345678909", pasta.captura(Qt::blue));
        // gravar is expected to return the same path atual gives for the key, here when it is
        // handed that path itself.
        QCOMPARE(f.gravar("12345678909", f.atual("12345678909")), f.atual("12345678909"));
        f.confirmar("12345678909");
        QCOMPARE(arquivosCli(pasta.p()), QStringList{"12345678909.jpg"});
        QVERIFY(parecida(corDe(f.atual("12345678909")), Qt::blue));
    }

    void semFotoGravaOPadrao()
    {
        Pasta pasta;
        FotosCliente f(pasta.p());
        foto(f.atual("12345678909"), Qt::red);
        // "Excluir Foto" then Confirm: the placeholder becomes the photo.
        QCOMPARE(f.gravar("12345678909", QString()), f.atual("12345678909"));
        f.confirmar("12345678909");
        // The white comes from the placeholder Pasta created, and it replaces the earlier red
        // photo.
        QVERIFY(parecida(corDe(f.atual("12345678909")), Qt::white));
        QCOMPARE(arquivosCli(pasta.p()), QStringList{"12345678909.jpg"});
    }

    void chaveTrocadaDevolveAOutra()
    {
        Pasta pasta;
        FotosCliente f(pasta.p());
        // Captured under one key, then saved under another: the first key's files go back.
        f.guardarCaptura("12345678909", pasta.captura(Qt::green));
        f.gravar("52998224725", f.atual("12345678909"));
        f.confirmar("52998224725");
        // Only the second key's file remains, so no version under the first key stays in img/cli.
        QCOMPARE(arquivosCli(pasta.p()), QStringList{"52998224725.jpg"});
        QVERIFY(parecida(corDe(f.atual("52998224725")), Qt::green));
    }

    void caminhoSeguro()
    {
        Pasta pasta;
        FotosCliente f(pasta.p());
        const QString dentro = foto(f.atual("12345678909"), Qt::red);
        const QString fora = foto(pasta.p() + "/img/outra.jpg", Qt::red);
        QFile lixo(f.atual("11144477735"));
        QVERIFY(lixo.open(QIODevice::WriteOnly));
        lixo.write("not a picture");
        lixo.close();
        // A file inside img/cli comes back as its canonical path. Each case below must give an
        // empty string: a file outside img/cli, a path that climbs out with .., a file that is not
        // a picture, a path outside this temporary folder, and a key with no file written.
        QCOMPARE(f.caminhoSeguro(dentro), QFileInfo(dentro).canonicalFilePath());
        QCOMPARE(f.caminhoSeguro(fora), QString());
        QCOMPARE(f.caminhoSeguro(pasta.p() + "/img/cli/../outra.jpg"), QString());
        QCOMPARE(f.caminhoSeguro(f.atual("11144477735")), QString());
        QCOMPARE(f.caminhoSeguro("C:\\QEV\\img\\cli\\12345678909.jpg"), QString());
        QCOMPARE(f.caminhoSeguro(f.atual("00000000000")), QString());
    }
};

QTEST_MAIN(TstFotosCliente)
#include "tst_fotoscliente.moc"
