#pragma once
// One copy of the program per program folder: a lock file in the folder, held while the
// program runs, and a local socket through which a second launch tells the running copy
// (which then comes to the front) before it ends.

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

class InstanciaUnica : public QObject {
    Q_OBJECT
public:
    explicit InstanciaUnica(const QString& pastaPrograma, QObject* parent = nullptr);
    ~InstanciaUnica() override;

    // Takes the lock, waiting up to esperaMs for it (a copy restarted by log-off waits for
    // the old one to end). False when another running copy holds it. A folder where no
    // lock can be written at all doesn't stop the program (qWarning).
    bool adquirir(int esperaMs = 0);
    // Lets go of the lock and stops listening (before the program restarts itself).
    void liberar();
    bool adquirida() const { return m_adquirida; }

    // From a second launch: tells the running copy. False when it couldn't be reached.
    bool avisarPrimeira(int esperaMs = 2000);

    QString arquivoTrava() const;
    QString nomeServidor() const;

signals:
    // Another launch of the program happened while this copy runs.
    void outraInstancia();

private:
    void escutar();

    QString m_pasta;
    std::unique_ptr<QLockFile> m_trava;
    QLocalServer* m_servidor = nullptr;
    bool m_adquirida = false;
};
