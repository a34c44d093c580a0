#pragma once
// One-file FTP transfers (upload and download) for the stock exchange between stores.
//
// The server, port, account and password are settings: built-in defaults, each of which the
// environment may override (ORVALITH_FTP_HOST, ORVALITH_FTP_PORT, ORVALITH_FTP_USER,
// ORVALITH_FTP_PASSWORD, ORVALITH_FTP_TLS = 1 for FTPS with explicit TLS). None of these
// values ever appears in an error text: the texts name what failed, not where.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

struct FtpSettings {
    QString host;           // name or IPv4 address; empty: not configured
    int port = 21;
    QString user;
    QString password;
    bool tls = false;       // FTPS: AUTH TLS on the control connection, protected data connections

    // The built-in values.
    static FtpSettings defaults();
    // The built-in values with the environment's overrides applied. A variable that is set
    // replaces its value (a port that is not a number from 1 to 65535 is ignored).
    static FtpSettings load();
};

class FtpClient {
public:
    enum class Failure {
        None,
        NotConfigured,  // no server set
        BadPath,        // a folder or file name that can't name one place on the server
        Connection,     // the server could not be reached, refused the login or the TLS session
        Folder,         // the remote folder is missing or can't be entered (or created)
        FileMissing,    // download: no such file in the folder
        Transfer,       // the transfer itself failed or stalled
    };
    // Bytes moved so far and the total when known (0 when not).
    using Progress = std::function<void(qint64 done, qint64 total)>;

    explicit FtpClient(FtpSettings settings = FtpSettings::load());

    // Stores data as remoteFolder/fileName, replacing a file of that name. remoteFolder is an
    // absolute folder ("/integracao/orvalith/centro"); folders missing on the way are created.
    bool upload(const QString& remoteFolder, const QString& fileName, const QByteArray& data,
                const Progress& progress = {});
    // Fetches remoteFolder/fileName whole; nullopt on failure.
    std::optional<QByteArray> download(const QString& remoteFolder, const QString& fileName,
                                       const Progress& progress = {});

    Failure failure() const { return m_failure; }
    // The last failure in Portuguese, for the user; never names the server or the account.
    QString errorText() const { return m_error; }

    // Seconds allowed to connect, and seconds a transfer may stand still before it is abandoned.
    void setTimeouts(int connectSeconds, int stallSeconds);

    const FtpSettings& settings() const { return m_settings; }

private:
    bool transfer(bool isUpload, const QString& remoteFolder, const QString& fileName,
                  const QByteArray* out, QByteArray* in, const Progress& progress);
    void fail(Failure f, const QString& text);

    FtpSettings m_settings;
    Failure m_failure = Failure::None;
    QString m_error;
    int m_connectTimeout = 30;
    int m_stallTimeout = 60;
};
