// Photo capture form: the frame written as a bitmap, a camera that can't start, a stopped
// camera writing nothing, and the photo taken by itself for the time-clock punch.

#include "Dialogs.h"
#include "Sessao.h"
#include "TestHelpers.h"
#include "UnitCaptura.h"
#include "WidgetDialogs.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

class TstCaptura : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        definirFonteCaptura({});
        Sessao::atual().FotoOculta = false;
    }

    void confirmarGravaOQuadro()
    {
        QTemporaryDir dir;
        QImage origem(40, 30, QImage::Format_RGB32);
        origem.fill(QColor(10, 200, 30));
        origem.save(dir.filePath("camera.png"));
        // The factory captures dir by reference, so it must only be called while dir still exists.
        // The simulated source serves the 40x30 green PNG saved just above, which is why the
        // bitmap is later checked for that size and colour.
        definirFonteCaptura([&] { return std::make_unique<FonteSimulada>(dir.filePath("camera.png")); });
        TFrmCaptura c;
        c.Camera->FichierImage = dir.filePath("12345678909.bmp");
        // A camera that has not been started writes nothing, so the bitmap named here must not
        // exist yet.
        QVERIFY(!c.Camera->CaptureImageDisque());   // stopped: nothing written
        QVERIFY(!QFile::exists(c.Camera->FichierImage));
        // Showing the form is what starts the camera: Actif is only checked once mostrar has run.
        mostrar(c);
        QVERIFY(c.Camera->Actif());
        QVERIFY(c.windowTitle().endsWith("12345678909.bmp"));
        achar<QPushButton>(&c, "btnConfirmar")->click();
        QCOMPARE(c.result(), int(QDialog::Accepted));
        QVERIFY(c.Camera->CaptureImageDisque());
        const QImage escrita(c.Camera->FichierImage, "BMP");
        QCOMPARE(escrita.size(), QSize(40, 30));
        QCOMPARE(escrita.pixelColor(5, 5), QColor(10, 200, 30));
        // Confirming leaves only the bitmap, with no ".tmp" file next to it.
        QVERIFY(!QFile::exists(c.Camera->FichierImage + ".tmp"));
    }

    void semCameraAvisaENaoGrava()
    {
        QTemporaryDir dir;
        ScriptedDialogs d;
        // The source points at a file that was never created, so the camera cannot start.
        // ScriptedDialogs records the warning instead of showing it.
        definirFonteCaptura([&] { return std::make_unique<FonteSimulada>(dir.filePath("nao-existe.png")); });
        TFrmCaptura c;
        c.Camera->FichierImage = dir.filePath("x.bmp");
        mostrar(c);
        QCOMPARE(d.messages(), QStringList{"Ocorreu um erro ao tentar ativar a Camera!\n"
                                           "Certifique-se de que a câmera esteja conectada e corretamente configurada."});
        // The warning does not close the form: the user still has to cancel it.
        QVERIFY(c.isVisible());
        achar<QPushButton>(&c, "btnCancelar")->click();
        QCOMPARE(c.result(), int(QDialog::Rejected));
        QVERIFY(!c.Camera->CaptureImageDisque());
        QVERIFY(!QFile::exists(dir.filePath("x.bmp")));
    }

    void fotoOcultaConfirmaSozinha()
    {
        QTemporaryDir dir;
        definirFonteCaptura([] { return std::make_unique<FonteSimulada>(); });
        Sessao::atual().FotoOculta = true;
        TFrmCaptura c;
        c.Camera->FichierImage = dir.filePath("ponto.bmp");
        // With FotoOculta set, openModal returns Accepted without any click, because the form
        // confirms by itself.
        QCOMPARE(openModal(&c), int(QDialog::Accepted));
        QVERIFY(c.Camera->CaptureImageDisque());
        QVERIFY(!QImage(dir.filePath("ponto.bmp")).isNull());
    }
};

QTEST_MAIN(TstCaptura)
#include "tst_captura.moc"
