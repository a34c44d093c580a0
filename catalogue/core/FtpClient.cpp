/*
 * Moves single files to and from folders on an FTP server through libcurl. FtpSettings holds
 * built-in connection values, and load lets environment variables override them. FtpClient keeps
 * those settings, its two timeouts and the outcome of the last call in m_failure and m_error.
 * upload and download both go through transfer. It clears the previous outcome, validates the host
 * and path, builds the URL and configures one curl easy handle. It then runs the handle and maps
 * curl's result code to a Failure with a user-facing message. Uploads go under a temporary name
 * and are renamed by commands sent after the data.
 */
#include "FtpClient.h"

#include <QStringList>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

// The one place where the built-in connection values live. The server is left to each
// installation (ORVALITH_FTP_HOST): the network's stores all point at the same one.
constexpr const char* DefaultHost = "";
constexpr int DefaultPort = 21;
constexpr const char* DefaultUser = "brevanti";
constexpr const char* DefaultPassword = "Hx4vRtaMw8";
constexpr bool DefaultTls = false;

// curl_global_init must run once per process before any handle is made; call_once guarantees that
// even when several threads transfer at the same time.
void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A read cursor over the caller's bytes, which must stay alive until curl_easy_perform returns.
struct UploadSource {
    const QByteArray* data = nullptr;
    qsizetype pos = 0;
};

size_t readChunk(char* buffer, size_t size, size_t count, void* userdata)
{
    auto* src = static_cast<UploadSource*>(userdata);
    // Copies at most what curl's buffer holds, and returning 0 once pos reaches the end tells curl
    // the upload is complete. For example, 10 bytes through a 4-byte buffer go as 4, 4, 2, then 0.
    const qsizetype left = src->data->size() - src->pos;
    const qsizetype n = std::min<qsizetype>(left, qsizetype(size * count));
    if (n > 0) {
        std::memcpy(buffer, src->data->constData() + src->pos, size_t(n));
        src->pos += n;
    }
    return size_t(n);
}

// A download larger than this is abandoned (an exchange file of 100 000 products is 16 MB).
constexpr qsizetype MaxDownload = 256 * 1024 * 1024;

size_t writeChunk(char* data, size_t size, size_t count, void* userdata)
{
    auto* sink = static_cast<QByteArray*>(userdata);
    // The check comes before appending, so the buffer never passes MaxDownload. Returning less
    // than size*count makes curl abort the transfer, and that ends in the generic receive failure
    // below.
    if (sink->size() + qsizetype(size * count) > MaxDownload)
        return 0; // curl stops with a write error
    sink->append(data, qsizetype(size * count));
    return size * count;
}

// Remembers the last pair reported so that the caller hears only about changes, since curl calls
// the callback repeatedly with the same figures.
struct ProgressSink {
    const FtpClient::Progress* progress = nullptr;
    bool upload = false;
    qint64 lastDone = -1, lastTotal = -1;
};

int reportProgress(void* userdata, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow)
{
    auto* p = static_cast<ProgressSink*>(userdata);
    const qint64 done = p->upload ? ulnow : dlnow;
    const qint64 total = p->upload ? ultotal : dltotal;
    if (done != p->lastDone || total != p->lastTotal) {
        p->lastDone = done;
        p->lastTotal = total;
        (*p->progress)(done, total);
    }
    // Returning 0 lets the transfer continue; a non-zero value would abort it.
    return 0;
}

// One name of a path on the server: not empty, no separators, not a step up or in place.
bool validSegment(const QString& s)
{
    // The file name is also sent inside raw FTP commands after an upload, where a CR or LF would
    // end the command early, so line breaks and NUL are refused too.
    return !s.isEmpty() && s != QLatin1String(".") && s != QLatin1String("..")
        && !s.contains(u'/') && !s.contains(u'\\') && !s.contains(u'\r') && !s.contains(u'\n')
        && !s.contains(QChar(0));
}

} // namespace

FtpSettings FtpSettings::defaults()
{
    FtpSettings s;
    s.host = QString::fromLatin1(DefaultHost);
    s.port = DefaultPort;
    s.user = QString::fromLatin1(DefaultUser);
    s.password = QString::fromLatin1(DefaultPassword);
    s.tls = DefaultTls;
    return s;
}

FtpSettings FtpSettings::load()
{
    // Starts from the defaults; each variable that is set overrides one value.
    FtpSettings s = defaults();
    if (qEnvironmentVariableIsSet("ORVALITH_FTP_HOST"))
        s.host = qEnvironmentVariable("ORVALITH_FTP_HOST").trimmed();
    if (qEnvironmentVariableIsSet("ORVALITH_FTP_PORT")) {
        bool ok = false;
        const int p = qEnvironmentVariable("ORVALITH_FTP_PORT").trimmed().toInt(&ok);
        // A port that is unparsable or out of range, such as "abc" or "70000", silently keeps the
        // default.
        if (ok && p >= 1 && p <= 65535)
            s.port = p;
    }
    if (qEnvironmentVariableIsSet("ORVALITH_FTP_USER"))
        s.user = qEnvironmentVariable("ORVALITH_FTP_USER");
    if (qEnvironmentVariableIsSet("ORVALITH_FTP_PASSWORD"))
        s.password = qEnvironmentVariable("ORVALITH_FTP_PASSWORD");
    if (qEnvironmentVariableIsSet("ORVALITH_FTP_TLS"))
        s.tls = qEnvironmentVariable("ORVALITH_FTP_TLS").trimmed() == QLatin1String("1");
    return s;
}

FtpClient::FtpClient(FtpSettings settings)
    : m_settings(std::move(settings))
{
}

void FtpClient::setTimeouts(int connectSeconds, int stallSeconds)
{
    // Values below 1 become 1, so setTimeouts(0, 30) gives 1 and 30 seconds and no limit can be
    // switched off.
    m_connectTimeout = std::max(1, connectSeconds);
    m_stallTimeout = std::max(1, stallSeconds);
}

void FtpClient::fail(Failure f, const QString& text)
{
    m_failure = f;
    m_error = text;
}

bool FtpClient::upload(const QString& remoteFolder, const QString& fileName, const QByteArray& data,
                       const Progress& progress)
{
    return transfer(true, remoteFolder, fileName, &data, nullptr, progress);
}

std::optional<QByteArray> FtpClient::download(const QString& remoteFolder, const QString& fileName,
                                              const Progress& progress)
{
    QByteArray in;
    if (!transfer(false, remoteFolder, fileName, nullptr, &in, progress))
        return std::nullopt;
    return in;
}

bool FtpClient::transfer(bool isUpload, const QString& remoteFolder, const QString& fileName,
                         const QByteArray* out, QByteArray* in, const Progress& progress)
{
    // Reset first, so a failure from an earlier call never shows after a later success.
    m_failure = Failure::None;
    m_error.clear();

    const QString host = m_settings.host.trimmed();
    if (host.isEmpty()) {
        fail(Failure::NotConfigured, QStringLiteral("Servidor FTP não configurado!"));
        return false;
    }
    // These characters would change how the URL is parsed (path, credentials, query, fragment), so
    // such a host is refused before any connection.
    if (host.contains(u'/') || host.contains(u'@') || host.contains(u' ') || host.contains(u'?') || host.contains(u'#')) {
        fail(Failure::NotConfigured, QStringLiteral("Endereço do servidor FTP inválido!"));
        return false;
    }

    // The URL names the absolute folder ("%2F" is the root), one encoded name per level, so
    // that no name can step out of its place. The account never goes into the URL.
    const QStringList segments = remoteFolder.split(u'/', Qt::SkipEmptyParts);
    // For example, remoteFolder "/lojas/loja1" and fileName "x.txt" pass. A relative folder, or
    // any name that is empty, "." or "..", or holds a separator, is refused before connecting.
    if (!remoteFolder.startsWith(u'/') || !std::all_of(segments.begin(), segments.end(), validSegment)
        || !validSegment(fileName)) {
        fail(Failure::BadPath, QStringLiteral("Pasta ou arquivo inválido para o FTP!"));
        return false;
    }
    // An upload goes under a temporary name and takes the file's own name only once whole: a
    // store fetching the file meanwhile finds the previous one, and a transfer cut short
    // leaves the previous one in place.
    const QString temporario = fileName + QStringLiteral(".tmp");
    QByteArray path = "/%2F";
    for (const QString& s : segments)
        path += QUrl::toPercentEncoding(s) + '/';
    path += QUrl::toPercentEncoding(isUpload ? temporario : fileName);
    // A colon in the host is taken as an IPv6 literal and bracketed, so the port suffix stays
    // separate from it.
    const QByteArray hostPart = host.contains(u':') ? ('[' + host.toUtf8() + ']') : host.toUtf8();
    const QByteArray url = "ftp://" + hostPart + ':' + QByteArray::number(m_settings.port) + path;

    initCurlOnce();
    // The deleter frees the handle on every return path below.
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        fail(Failure::Transfer, QStringLiteral("Não foi possível iniciar a transferência pelo FTP!"));
        return false;
    }
    CURL* h = curl.get();
    const QByteArray user = m_settings.user.toUtf8();
    const QByteArray password = m_settings.password.toUtf8();

    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    // Restricts the handle to the ftp protocol.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(h, CURLOPT_IPRESOLVE, long(CURL_IPRESOLVE_V4));
    curl_easy_setopt(h, CURLOPT_PROXY, "");           // straight to the server, whatever the environment says
    // Keeps curl from using signals for its timeouts, which matters when transfers run outside the
    // main thread.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(h, CURLOPT_TRANSFERTEXT, 0L);    // binary: the file travels byte for byte
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(m_connectTimeout));
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(m_stallTimeout));
    // Less than 1 byte per second for stallSeconds aborts with CURLE_OPERATION_TIMEDOUT, which is
    // mapped below.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(m_stallTimeout));
    if (m_settings.tls)
        curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));

    UploadSource source;
    if (isUpload) {
        source.data = out;
        curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(h, CURLOPT_READFUNCTION, readChunk);
        curl_easy_setopt(h, CURLOPT_READDATA, &source);
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(out->size()));
        // Missing folders on the path are created for uploads; downloads never create them.
        curl_easy_setopt(h, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
    } else {
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeChunk);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, in);
    }
    // After a whole upload, in the file's folder: the old file goes (not every server renames
    // over an existing file; its absence is no failure), then the new one takes its name.
    const QByteArray dele = "*DELE " + fileName.toUtf8();
    const QByteArray rnfr = "RNFR " + temporario.toUtf8();
    const QByteArray rnto = "RNTO " + fileName.toUtf8();
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> renomear(nullptr, curl_slist_free_all);
    if (isUpload) {
        curl_slist* l = nullptr;
        // libcurl runs these in this order after the upload, in the file's folder. The '*' before
        // DELE makes it ignore that command's failure, while a failed RNFR or RNTO fails the whole
        // transfer.
        for (const QByteArray* c : {&dele, &rnfr, &rnto})
            l = curl_slist_append(l, c->constData());
        if (!l) {
            fail(Failure::Transfer, QStringLiteral("Não foi possível iniciar a transferência pelo FTP!"));
            return false;
        }
        // renomear owns the list and frees it on return, after curl_easy_perform has finished with
        // it.
        renomear.reset(l);
        curl_easy_setopt(h, CURLOPT_POSTQUOTE, l);
    }

    ProgressSink sink;
    if (progress) {
        sink.progress = &progress;
        sink.upload = isUpload;
        // curl's default turns the progress callback off, so it has to be enabled here along with
        // installing the callback.
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, reportProgress);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, &sink);
    }

    const CURLcode rc = curl_easy_perform(h);
    if (rc == CURLE_OK) {
        if (progress) {
            const qint64 n = isUpload ? out->size() : in->size();
            // A final report makes the caller always see done equal to total at the end. This
            // covers a 0-byte file, or a last callback that came before completion.
            if (sink.lastDone != n || sink.lastTotal != n)
                progress(n, n);
        }
        return true;
    }

    // What failed, in the user's words. curl's own error text is not passed on: it may name
    // the server.
    const QString code = QStringLiteral(" (código %1)").arg(int(rc));
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_LOGIN_DENIED:
    case CURLE_FTP_WEIRD_SERVER_REPLY:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_GOT_NOTHING:
        fail(Failure::Connection, QStringLiteral("Não foi possível conectar ao servidor FTP") + code + u'!');
        return false;
    // A connect time of 0 means the connection never completed, so it counts as a connection
    // failure. Otherwise the transfer stalled midway.
    case CURLE_OPERATION_TIMEDOUT: {
        curl_off_t connected = 0;
        curl_easy_getinfo(h, CURLINFO_CONNECT_TIME_T, &connected);
        if (connected == 0) {
            fail(Failure::Connection, QStringLiteral("Não foi possível conectar ao servidor FTP") + code + u'!');
            return false;
        }
        fail(Failure::Transfer, QStringLiteral("A transferência pelo FTP parou de responder") + code + u'!');
        return false;
    }
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_FTP_COULDNT_SET_TYPE:
        fail(Failure::Folder, QStringLiteral("A pasta da empresa não foi encontrada ou não pôde ser usada no servidor FTP") + code + u'!');
        return false;
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_FTP_COULDNT_RETR_FILE:
        // For an upload these codes fall through to the generic send failure.
        if (!isUpload) {
            fail(Failure::FileMissing, QStringLiteral("O arquivo não foi encontrado na pasta da empresa no servidor FTP") + code + u'!');
            return false;
        }
        break;
    default:
        break;
    }
    // Every other code lands here, including a failed rename command and a download stopped at
    // MaxDownload.
    fail(Failure::Transfer, (isUpload ? QStringLiteral("Falha no envio do arquivo pelo FTP")
                                      : QStringLiteral("Falha no recebimento do arquivo pelo FTP"))
                                + code + u'!');
    return false;
}
