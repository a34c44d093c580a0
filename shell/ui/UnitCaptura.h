#pragma once
// Photo capture: the camera panel TCamera and the small form TFrmCaptura that every photo of
// the system goes through (customers, employees, time-clock punches):
//
//   TFrmCaptura captura(this);
//   captura.Camera->FichierImage = pasta + "/12345678909.bmp";
//   if (openModal(&captura) == QDialog::Accepted && captura.Camera->CaptureImageDisque())
//       qev::ConverteParaJpeg(pasta + "/12345678909");      // then move the .jpg where it belongs
//
// The picture comes from a capture source: the machine's camera through Qt Multimedia when it
// has one, otherwise a stand-in that shows a generated picture or a picture file the user
// chooses. Tests install their own source.

#include <QDialog>
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;

// Where the live picture comes from.
class FonteCaptura : public QObject {
    Q_OBJECT
public:
    // Starts the picture; false with the reason when it can't.
    virtual bool iniciar(QString* erro) = 0;
    virtual void parar() = 0;
    // The latest picture (null while stopped or before the first frame).
    virtual QImage quadro() const = 0;
    // A stand-in can take its picture from a file the user picks.
    virtual bool aceitaArquivo() const { return false; }
    virtual bool usarArquivo(const QString& caminho) { Q_UNUSED(caminho); return false; }

signals:
    void quadroNovo();
};

// The stand-in: a generated picture, or the picture of a file.
class FonteSimulada : public FonteCaptura {
    Q_OBJECT
public:
    explicit FonteSimulada(const QString& arquivo = {});
    bool iniciar(QString* erro) override;
    void parar() override { m_ativa = false; }
    QImage quadro() const override { return m_ativa ? m_imagem : QImage(); }
    bool aceitaArquivo() const override { return true; }
    bool usarArquivo(const QString& caminho) override;

private:
    QString m_arquivo;
    QImage m_imagem;
    bool m_ativa = false;
};

using FabricaFonteCaptura = std::function<std::unique_ptr<FonteCaptura>()>;
// The source new cameras use; empty puts back the default (the camera when the machine has
// one, else the stand-in).
void definirFonteCaptura(FabricaFonteCaptura fabrica);
std::unique_ptr<FonteCaptura> criarFonteCaptura();

// The camera panel: shows the live picture while active and writes the current frame.
class TCamera : public QWidget {
    Q_OBJECT
public:
    explicit TCamera(QWidget* parent = nullptr);
    ~TCamera() override;

    QString FichierImage = QStringLiteral("Imagen.bmp");   // where CaptureImageDisque writes

    bool Actif() const { return m_ativa; }
    // Starts or stops the picture; starting throws std::runtime_error with the reason.
    void setActif(bool ativo);
    // Writes the current frame as a bitmap under FichierImage; false (and no file) while
    // stopped or without a frame.
    bool CaptureImageDisque();
    FonteCaptura* fonte() const { return m_fonte.get(); }

private:
    void mostrarQuadro();
    std::unique_ptr<FonteCaptura> m_fonte;
    QLabel* m_visor = nullptr;
    bool m_ativa = false;
};

class TFrmCaptura : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCaptura(QWidget* parent = nullptr);
    ~TFrmCaptura() override;

    TCamera* Camera = nullptr;
    QPushButton* btnConfirmar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnArquivo = nullptr;   // stand-in source only

    // How long a photo taken without the user (the time-clock punch) waits for the camera's
    // first picture before giving up (the form then closes as cancelled). Tests shorten it.
    static constexpr int EsperaPrimeiroQuadroPadrao = 5000;
    static void definirEsperaPrimeiroQuadro(int ms);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void confirmarNoPrimeiroQuadro();
    bool m_mostrado = false;
};
