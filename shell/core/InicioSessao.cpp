/*
 * Runs the checks and side jobs of session start. Version strings are compared part by part as
 * numbers: verificaVersao refuses a program older than ULTIMA_VERSAO and starts the external
 * updater, while registraVersao never lowers that value. verificaScript checks the database script
 * level, and carregaImagens fills the session's images from MODELO_IMG and LOGO. marcaAtrasados
 * marks overdue customers and cheques in one retried transaction, on a background connection when
 * one is to be had, and confereSenhaFechar checks the close password.
 */
#include "InicioSessao.h"

#include "Clock.h"
#include "Concurrency.h"
#include "Dialogs.h"
#include "Parametros.h"
#include "PasswordHash.h"
#include "Sessao.h"
#include "Sql.h"
#include "TrabalhoDeFundo.h"

#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>

#include <memory>

namespace InicioSessao {

namespace {

// Every digit anywhere in a part counts and other characters are skipped, so "4.1b.2" gives 4, 1,
// 2, 0. The n < 1e9 test stops a long part from growing further, and the list is padded to four
// entries.
QList<qint64> partes(const QString& versao)
{
    QList<qint64> r;
    for (const QString& p : versao.split(u'.')) {
        qint64 n = 0;
        for (const QChar c : p) {
            if (c.isDigit() && n < 1'000'000'000)
                n = n * 10 + c.digitValue();
        }
        r << n;
    }
    while (r.size() < 4)
        r << 0;
    return r;
}

} // namespace

int comparaVersoes(const QString& a, const QString& b)
{
    const QList<qint64> pa = partes(a), pb = partes(b);
    const qsizetype n = std::max(pa.size(), pb.size());
    for (qsizetype i = 0; i < n; ++i) {
        const qint64 x = i < pa.size() ? pa[i] : 0;
        const qint64 y = i < pb.size() ? pb[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

QString atualizadorExterno(const QString& pasta)
{
    const QDir dir(QDir(pasta).filePath(QStringLiteral("Atualizador")));
    // Looks in the Atualizador subfolder of pasta, trying the bare name before the .exe one; the
    // first executable file found wins.
    for (const char* nome : {"Tervalume", "Tervalume.exe"}) {
        const QFileInfo f(dir.filePath(QLatin1String(nome)));
        if (f.isFile() && f.isExecutable())
            return f.absoluteFilePath();
    }
    return {};
}

bool iniciaAtualizador(const QString& pasta, QString* erro)
{
    const QString programa = atualizadorExterno(pasta);
    if (programa.isEmpty()) {
        if (erro)
            *erro = QStringLiteral("O atualizador (Tervalume) não foi encontrado na pasta %1.\n\nInstale a versão mais "
                                   "atual do Orvalith 4 nesta máquina.")
                        .arg(QDir::toNativeSeparators(QDir(pasta).filePath(QStringLiteral("Atualizador"))));
        return false;
    }
    // Started detached with its own folder as working directory, and not waited for.
    if (!QProcess::startDetached(programa, {}, QFileInfo(programa).absolutePath())) {
        if (erro)
            *erro = QStringLiteral("O atualizador %1 não pôde ser iniciado.").arg(QDir::toNativeSeparators(programa));
        return false;
    }
    return true;
}

bool verificaVersao(const Parametros& p, const QString& versaoPrograma, const QString& pasta)
{
    const QString ultima = p.text(QStringLiteral("ULTIMA_VERSAO")).trimmed();
    // An empty ULTIMA_VERSAO never blocks, and a program equal to it or newer passes.
    if (ultima.isEmpty() || comparaVersoes(versaoPrograma, ultima) >= 0)
        return true;
    showMessage(QStringLiteral("A Versão Mais Atual Utilizada recentemente foi a ") + ultima
                + QStringLiteral(" - Atualize a Versão desta Máquina!"));
    QString erro;
    if (!iniciaAtualizador(pasta, &erro))
        showWarning(erro);
    // The program is refused whether or not the updater started.
    return false;
}

bool registraVersao(Parametros& p, const QString& versaoPrograma, Database& db)
{
    // Only the first 20 characters are compared and stored.
    const QString minha = versaoPrograma.left(20);
    QString registrada;
    const bool registrou = retryOnConflict(QStringLiteral("A versão do programa não foi registrada"), [&] {
        Transaction tx(db);
        // The read follows serializeCheck in the same transaction; on a conflict retryOnConflict
        // runs the whole lambda again and reads anew.
        serializeCheck(QStringLiteral("PARAMETROS.ULTIMA_VERSAO"), db);
        Sql q(QStringLiteral("SELECT ULTIMA_VERSAO FROM PARAMETROS"), db);
        q.exec();
        registrada = q.next() ? q.text(0).trimmed() : QString();
        if (!registrada.isEmpty() && comparaVersoes(minha, registrada) < 0) {
            tx.commit();
            return false;
        }
        // An equal version is not written again.
        if (registrada != minha)
            Sql(QStringLiteral("UPDATE PARAMETROS SET ULTIMA_VERSAO = :V"), db).bind(QStringLiteral("V"), minha).exec();
        tx.commit();
        return true;
    }, db);
    // registrada holds what the last attempt read.
    p.set(QStringLiteral("ULTIMA_VERSAO"), registrou ? minha : registrada);
    return registrou;
}

bool verificaScript(const Parametros& p)
{
    // The stored SCRIPT level must be at least the program's VersaoBDEXE, or the check fails.
    if (p.integer(QStringLiteral("SCRIPT")) >= Sessao::VersaoBDEXE)
        return true;
    showMessage(QStringLiteral("Versão do Banco de Dados desatualizado, para atualização, Entre em contato com a Brevanti!"));
    return false;
}

QImage imagemEmbutida(bool principal, const QSize& tamanho)
{
    // A vertical gradient, dark blue for the main image and light grey for the other one, used
    // when MODELO_IMG is "0".
    QImage img(tamanho, QImage::Format_RGB32);
    QPainter pt(&img);
    QLinearGradient g(0, 0, 0, tamanho.height());
    if (principal) {
        g.setColorAt(0, QColor(32, 74, 135));
        g.setColorAt(1, QColor(12, 30, 60));
    } else {
        g.setColorAt(0, QColor(226, 232, 240));
        g.setColorAt(1, QColor(190, 200, 215));
    }
    pt.fillRect(img.rect(), g);
    return img;
}

bool carregaImagens(const Parametros& p, const QString& pasta, Sessao& s)
{
    const QDir dir(pasta);
    const QString modelo = p.text(QStringLiteral("MODELO_IMG"));
    // A file that fails to load leaves the session's image as it was.
    const auto carrega = [&](QImage& destino, const QString& arquivo) {
        QImage img;
        if (img.load(dir.filePath(arquivo)))
            destino = img;
    };
    // A MODELO_IMG other than "0", "1" or "2" leaves both images untouched.
    if (modelo == QLatin1String("0")) {
        s.imgPrincipal = imagemEmbutida(true);
        s.imgPadrao = imagemEmbutida(false);
    } else if (modelo == QLatin1String("1")) {
        carrega(s.imgPrincipal, QStringLiteral("img/Orvalith4.jpg"));
        carrega(s.imgPadrao, QStringLiteral("img/Orvalith4_Tela.jpg"));
    } else if (modelo == QLatin1String("2")) {
        carrega(s.imgPrincipal, QStringLiteral("img/ModeloExclusivo.jpg"));
        carrega(s.imgPadrao, QStringLiteral("img/ModeloExclusivo_Tela.jpg"));
    }
    const QString logo = p.text(QStringLiteral("LOGO")).trimmed();
    if (logo.isEmpty())
        return false;
    QImage img;
    // A relative LOGO path is taken from pasta; the result is true only when a logo was loaded.
    if (!img.load(QFileInfo(logo).isAbsolute() ? logo : dir.filePath(logo)))
        return false;
    s.imgLogo = img;
    return true;
}

QString comandoClientesAtrasados()
{
    // One UPDATE over the customers still 'V' (their status index): each is marked when it has
    // an open line already due, one seek of the open lines by customer and due date however
    // long the customer's history of receivables.
    return QStringLiteral("UPDATE CLIENTE C SET C.SITUACAO = 'A' WHERE C.SITUACAO = 'V' AND EXISTS ("
                          "SELECT 1 FROM PARCELA_ABERTA P WHERE P.ID_CLIENTE = C.ID_CLIENTE AND P.DATA_VENC < :DATA)");
}

QString comandoChequesAtrasados()
{
    // Read from the cheques still to clear (SITUACAO 'V'): the dates are kept off their own
    // indexes, whose ranges (every cheque presented before today, every cheque not cleared)
    // hold the whole history of cleared, returned and overdue cheques.
    return QStringLiteral("UPDATE CHEQUE SET SITUACAO = 'A' WHERE SITUACAO = 'V' AND PREDATADO + 0 < :DATA "
                          "AND DATA_COMPENSACAO + 0 IS NULL");
}

Marcas marcaAtrasados(const QDate& hoje, const QString& clienteAtraso, Database& db)
{
    bool ok = false;
    int dias = clienteAtraso.trimmed().toInt(&ok);
    // A negative grace would mark customers whose instalments are not due yet.
    if (!ok || dias < 0)
        dias = 0;
    // Two workstations starting together mark the same customers: the second waits for the
    // first and runs again over what the first left (already 'A', so nothing more to do).
    return retryOnConflict(QStringLiteral("Os clientes e cheques em atraso não foram marcados"), [&] {
        Transaction tx(db);
        Marcas m;
        // The grace shifts only the customers' date: with clienteAtraso "5" and hoje the 10th,
        // DATA is the 5th, so a line due on the 4th marks its customer and one due on the 5th does
        // not. Cheques use hoje itself.
        m.clientes = Sql(comandoClientesAtrasados(), db).bind(QStringLiteral("DATA"), hoje.addDays(-dias)).exec().rowsAffected();
        m.cheques = Sql(comandoChequesAtrasados(), db).bind(QStringLiteral("DATA"), hoje).exec().rowsAffected();
        tx.commit();
        return m;
    }, db);
}

void marcaAtrasadosAoFundo(TrabalhoDeFundo& fundo, Database& db, QObject* contexto, const QDate& hoje,
                           const QString& clienteAtraso, std::function<void(const Marcas&, const QString& erro)> pronta)
{
    // The result lives in a shared Marcas, so the work, run on its own connection propria, and the
    // completion, run later, see the same object.
    auto marcas = std::make_shared<Marcas>();
    fundo.rodar(db, QStringLiteral("atrasados"), contexto,
                [marcas, hoje, clienteAtraso](Database& propria) { *marcas = marcaAtrasados(hoje, clienteAtraso, propria); },
                [marcas, &db, hoje, clienteAtraso, pronta = std::move(pronta)](bool semConexao, const QString& erro) {
                    if (!semConexao)
                        return pronta(*marcas, erro);
                    // No second connection to be had: marked here, as before.
                    try {
                        pronta(marcaAtrasados(hoje, clienteAtraso, db), QString());
                    } catch (const SqlError& e) {
                        pronta(Marcas(), e.message());
                    }
                });
}

bool confereSenhaFechar(const QString& digitada, const QString& guardada)
{
    // No close password set: leaving with the box empty closes, as before.
    if (guardada.isEmpty())
        return digitada.isEmpty();
    // The typed text is upper-cased before the check, so typing in lower or upper case gives the
    // same result.
    return PasswordHash::confere(digitada.toUpper(), guardada);
}

} // namespace InicioSessao
