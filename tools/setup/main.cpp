// orvalith4-setup: makes a new database from the schema scripts, or prepares a whole
// program folder on first use (database, Param.ini, pictures).
//
//   orvalith4-setup --database FILE            a new database at FILE
//   orvalith4-setup --folder DIR               DIR/BANCO DE DADOS/QEV.GDB, DIR/Param.ini, DIR/img/…
//                                              (whatever already exists is kept; a database
//                                              left incomplete by a setup cut short is built again)
// The first user's password (login ADMIN) is read from ORVALITH_ADMIN_PASSWORD, or asked.

#include "DatabaseCreator.h"
#include "FimPedido.h"
#include "FirebirdEnv.h"
#include "ParamIni.h"

#include <QColor>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTextStream>

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

QTextStream& out()
{
    // Created once on first use and shared by every message, so prompts and reports go to stdout
    // in the order they are written; callers flush before waiting for input.
    static QTextStream s(stdout);
    return s;
}

QString readPasswordFromTerminal(const QString& prompt)
{
    out() << prompt << Qt::flush;
    termios old{};
    // Echo is turned off only when stdin is a terminal whose settings could be read; piped input
    // is read as it comes, with nothing changed.
    const bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    QTextStream in(stdin);
    const QString line = in.readLine();
    // The old settings come back right after the line is read, and a newline is printed because
    // the user's Enter was not echoed.
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        out() << "\n" << Qt::flush;
    }
    return line;
}

QString adminPassword()
{
    // The variable wins whenever it is set, even to an empty value; the blank check below applies
    // only to typed passwords.
    if (qEnvironmentVariableIsSet("ORVALITH_ADMIN_PASSWORD"))
        return qEnvironmentVariable("ORVALITH_ADMIN_PASSWORD");
    // Three tries: a blank or whitespace-only first entry, or two entries that differ, each use
    // one up. A valid entry is returned untrimmed.
    for (int i = 0; i < 3; ++i) {
        const QString a = readPasswordFromTerminal(QStringLiteral("Senha do usuário ADMIN: "));
        const QString b = readPasswordFromTerminal(QStringLiteral("Repita a senha: "));
        if (a.trimmed().isEmpty())
            out() << "A senha não pode ficar vazia.\n";
        else if (a != b)
            out() << "As senhas não conferem.\n";
        else
            return a;
    }
    // An empty string after three failed tries.
    return {};
}

// A database that a setup cut short left behind is built again; a complete one is kept.
// `newOnly`: the command asked for a new database, so finding a complete one is an error.
bool ensureDatabase(const QString& path, const QString& programFolder, bool newOnly)
{
    QString error;
    // adminPassword is passed as a function, not called here, so the prompt appears only if ensure
    // invokes it.
    const auto outcome =
        DatabaseCreator::ensure(ConnectionSettings::load(programFolder, path), adminPassword, &error);
    switch (outcome) {
    case DatabaseCreator::Outcome::Kept:
        // Only --database calls with newOnly, so an existing complete database is an error there
        // but a success under --folder.
        if (newOnly) {
            out() << "Já existe um banco de dados em " << path << "\n";
            return false;
        }
        return true;
    case DatabaseCreator::Outcome::Created:
        out() << "Banco de dados criado: " << path << "\n";
        return true;
    case DatabaseCreator::Outcome::Rebuilt:
        out() << "O banco de dados em " << path << " estava incompleto; foi guardado como " << path
              << ".incompleto e criado de novo.\n";
        return true;
    case DatabaseCreator::Outcome::Failed:
        // Failed falls through to the shared message after the switch, which reports the text
        // ensure left in error.
        break;
    }
    out() << "Não foi possível criar o banco de dados: " << error << "\n";
    return false;
}

// The program's own pictures: the main picture, its screen background and the photo placeholder.
bool drawPicture(const QString& path, const QSize& size, const QColor& top, const QColor& bottom, const QString& title)
{
    // An existing picture is kept and counts as success, so pictures replaced by the user survive
    // a second setup.
    if (QFileInfo::exists(path))
        return true;
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(img.rect(), g);
    if (!title.isEmpty()) {
        QFont f = p.font();
        // The title is one eighth of the image height: 600 / 8 = 75 pixels for the main picture.
        f.setPixelSize(size.height() / 8);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(255, 255, 255, 200));
        p.drawText(img.rect(), Qt::AlignCenter, title);
    } else {
        // A plain silhouette for "no photo".
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(170, 170, 170));
        p.setPen(Qt::NoPen);
        const int w = size.width(), h = size.height();
        // For the 240x320 placeholder the head is centred at (120,128) with radius 48. The body is
        // centred at (120,373) with radii 96 and 160, so only its top part, from y 213 down, falls
        // inside the image.
        p.drawEllipse(QPoint(w / 2, h * 2 / 5), w / 5, w / 5);
        p.drawEllipse(QPoint(w / 2, h + h / 6), w * 2 / 5, h / 2);
    }
    p.end();
    return img.save(path, "JPG");
}

bool prepareFolder(const QString& dirPath)
{
    QDir dir(dirPath);
    if (!dir.mkpath(QStringLiteral(".")))
        return false;
    // Only the root folder's failure stops the setup; the results for the subfolders are not
    // checked.
    for (const char* sub : {"img", "img/cracha", "img/func", "img/cli", "img/pnt", "BANCO DE DADOS", "BANCO DE DADOS/Backups"})
        dir.mkpath(QLatin1String(sub));

    // && stops at the first picture that can't be saved, so the later ones are not attempted.
    bool ok = drawPicture(dir.filePath(QStringLiteral("img/Orvalith4.jpg")), {1024, 600}, QColor(32, 74, 135), QColor(12, 30, 60), QStringLiteral("Orvalith 4"))
        && drawPicture(dir.filePath(QStringLiteral("img/Orvalith4_Tela.jpg")), {1024, 768}, QColor(226, 232, 240), QColor(190, 200, 215), QString())
        && drawPicture(dir.filePath(QStringLiteral("img/nofoto.jpg")), {240, 320}, QColor(235, 235, 235), QColor(210, 210, 210), QString());
    if (!ok) {
        out() << "Não foi possível gravar as figuras em " << dir.filePath(QStringLiteral("img")) << "\n";
        return false;
    }

    const QString ini = dir.filePath(QStringLiteral("Param.ini"));
    // A database already named in Param.ini is used; otherwise the folder's default path is.
    QString database = ParamIni::read(ini).database;
    if (database.isEmpty())
        database = dir.absoluteFilePath(QStringLiteral("BANCO DE DADOS/QEV.GDB"));
    // The database is ensured only when it is a local file; otherwise this step is skipped.
    if (DatabaseCreator::isLocalFile(database) && !ensureDatabase(database, dir.absolutePath(), false))
        return false;
    // Param.ini is written only when absent, and only after the database step succeeded, so
    // existing settings are never overwritten.
    if (!QFileInfo::exists(ini)) {
        ParamIni p{database, QStringLiteral("NORMA"), QStringLiteral("SERVIDOR")};
        if (!p.write(ini)) {
            out() << "Não foi possível gravar " << ini << "\n";
            return false;
        }
    }
    out() << "Pasta do programa pronta: " << dir.absolutePath() << "\n";
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // SIGTERM and SIGINT end the program, whenever they come.
    FimPedido::instalar();
    // The offscreen platform lets QImage and QPainter draw without a display; a platform the user
    // set is left alone.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser cl;
    cl.setApplicationDescription(QStringLiteral("Cria o banco de dados e prepara a pasta do Orvalith 4."));
    cl.addHelpOption();
    QCommandLineOption dbOpt(QStringLiteral("database"), QStringLiteral("Cria um banco de dados novo."), QStringLiteral("arquivo"));
    QCommandLineOption folderOpt(QStringLiteral("folder"), QStringLiteral("Prepara a pasta do programa."), QStringLiteral("pasta"));
    cl.addOption(dbOpt);
    cl.addOption(folderOpt);
    cl.process(app);

    // --folder takes precedence when both options are given; with --database alone the base is the
    // file's folder.
    const QString base = cl.isSet(folderOpt) ? cl.value(folderOpt)
                         : cl.isSet(dbOpt)   ? QFileInfo(cl.value(dbOpt)).absolutePath()
                                             : QString();
    if (base.isEmpty()) {
        // showHelp exits the process with code 2, so nothing below runs without one of the
        // options.
        cl.showHelp(2);
    }
    QDir().mkpath(base);
    QString error;
    // The Firebird environment is prepared under the base folder before any database work; a
    // failure ends with code 1.
    if (!FirebirdEnv::prepare(base, &error)) {
        out() << error << "\n";
        return 1;
    }
    if (cl.isSet(folderOpt))
        return prepareFolder(cl.value(folderOpt)) ? 0 : 1;
    const QString path = QFileInfo(cl.value(dbOpt)).absoluteFilePath();
    // The database's own folder serves as the program folder, and newOnly refuses one that already
    // exists complete.
    return ensureDatabase(path, QFileInfo(path).absolutePath(), true) ? 0 : 1;
}
