// Start-up: single instance, Param.ini, the first-run form, the required folders and files,
// the connection, the update install and the splash that runs it all.

#include "ArquivoAtualizacao.h"
#include "Dialogs.h"
#include "InstanciaUnica.h"
#include "Sessao.h"
#include "StartUp.h"
#include "TestDatabase.h"
#include "UnitDM.h"
#include "UnitLocalizaBD.h"
#include "UnitSplash.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include <archive.h>
#include <archive_entry.h>
#include <lzma.h>

namespace {

void gravaArquivo(const QString& caminho, const QByteArray& conteudo)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

struct Entrada {
    QString nome;
    QByteArray dados;
    unsigned tipo = AE_IFREG;
};

quint32 crc32(const QByteArray& b)
{
    quint32 c = 0xffffffffu;
    for (char ch : b) {
        c ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
}

QByteArray le32(quint32 v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b += char((v >> (8 * i)) & 0xff);
    return b;
}

// A RAR 5 number: seven bits a byte, lowest first.
QByteArray vint(quint64 v)
{
    QByteArray b;
    do {
        const quint8 c = v & 0x7f;
        v >>= 7;
        b += char(v ? c | 0x80 : c);
    } while (v);
    return b;
}

// A RAR 5 block: CRC32 of what follows it, the header's size, the header.
QByteArray blocoRar5(const QByteArray& cabecalho)
{
    const QByteArray corpo = vint(cabecalho.size()) + cabecalho;
    return le32(crc32(corpo)) + corpo;
}

// The block that closes a RAR 5 archive.
QByteArray fimRar5()
{
    return blocoRar5(vint(5) + vint(0) + vint(0));
}

// A RAR 5 archive written byte by byte, its files stored (not compressed) from a Unix host:
// signature, main header, each entry's header and data, and with `fim` the end block.
QByteArray rar5(const QList<Entrada>& entradas, bool fim = true, bool comCrc = true)
{
    QByteArray b("Rar!\x1a\x07\x01\x00", 8);
    b += blocoRar5(vint(1) + vint(0) + vint(0));
    for (const Entrada& e : entradas) {
        const bool pasta = e.tipo == AE_IFDIR;
        QByteArray nome = e.nome.toUtf8();
        if (nome.endsWith('/'))
            nome.chop(1);
        // Header flag 0x0002: the data's size follows (none for a folder); file flags 0x0001:
        // a folder, 0x0004: the data's CRC32 is given.
        QByteArray h = vint(2) + vint(0x0002);
        if (pasta)
            h += vint(0) + vint(0x0001) + vint(0) + vint(040755);
        else
            h += vint(e.dados.size()) + vint(comCrc ? 0x0004 : 0) + vint(e.dados.size()) + vint(0100644)
                + (comCrc ? le32(crc32(e.dados)) : QByteArray());
        h += vint(0) /* stored */ + vint(1) /* Unix */ + vint(nome.size()) + nome;
        b += blocoRar5(h);
        if (!pasta)
            b += e.dados;
    }
    if (fim)
        b += fimRar5();
    return b;
}

QByteArray le16(quint16 v)
{
    return QByteArray(1, char(v & 0xff)) + char(v >> 8);
}

// A RAR 4 block: the low half of the CRC32 of its header (type onwards), then the header.
QByteArray blocoRar4(quint8 tipo, quint16 flags, const QByteArray& resto)
{
    const QByteArray h = QByteArray(1, char(tipo)) + le16(flags) + le16(quint16(7 + resto.size())) + resto;
    return le16(quint16(crc32(h) & 0xffff)) + h;
}

// The block that closes a RAR 4 archive.
QByteArray fimRar4()
{
    return blocoRar4(0x7b, 0x4000, {});
}

// A RAR 4 archive written byte by byte, its files stored from a Unix host: marker, archive
// header, each file's header and data, and with `fim` the end block.
QByteArray rar4(const QList<Entrada>& entradas, bool fim = true)
{
    QByteArray b("Rar!\x1a\x07\x00", 7);
    b += blocoRar4(0x73, 0, QByteArray(6, '\0'));
    for (const Entrada& e : entradas) {
        const bool pasta = e.tipo == AE_IFDIR;
        QByteArray nome = e.nome.toUtf8();
        if (nome.endsWith('/'))
            nome.chop(1);
        const QByteArray dados = pasta ? QByteArray() : e.dados;
        // Packed and unpacked size, host 3 (Unix), data CRC32, DOS time (1980-01-01), version
        // 2.9, method 0x30 (stored), name size, mode, name.
        const QByteArray resto = le32(quint32(dados.size())) + le32(quint32(dados.size())) + char(3) + le32(crc32(dados))
            + le32(0x21u << 16) + char(29) + char(0x30) + le16(quint16(nome.size())) + le32(pasta ? 040755 : 0100644) + nome;
        // 0x8000: data follows the header; 0x00e0: a folder.
        b += blocoRar4(0x74, pasta ? 0x80e0 : 0x8000, resto) + dados;
    }
    if (fim)
        b += fimRar4();
    return b;
}

// Bytes compressed whole by gzip (a tar cut short before it was compressed), bzip2, or xz without
// a check of its data (as `xz --check=none` makes it).
QByteArray comprimido(const QByteArray& b, const char* como)
{
    if (qstrcmp(como, "xz-sem-check") == 0) {
        QByteArray out(int(lzma_stream_buffer_bound(size_t(b.size()))), '\0');
        size_t usado = 0;
        if (lzma_easy_buffer_encode(6, LZMA_CHECK_NONE, nullptr, reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size()),
                                    reinterpret_cast<uint8_t*>(out.data()), &usado, size_t(out.size()))
            != LZMA_OK)
            return {};
        out.truncate(qsizetype(usado));
        return out;
    }
    archive* a = archive_write_new();
    archive_write_set_format_raw(a);
    if (qstrcmp(como, "bzip2") == 0)
        archive_write_add_filter_bzip2(a);
    else
        archive_write_add_filter_gzip(a);
    QByteArray out(b.size() + 4096, '\0');
    size_t usado = 0;
    archive_write_open_memory(a, out.data(), size_t(out.size()), &usado);
    archive_entry* en = archive_entry_new();
    archive_entry_set_pathname(en, "x");
    archive_entry_set_filetype(en, AE_IFREG);
    archive_entry_set_size(en, b.size());
    archive_write_header(a, en);
    archive_write_data(a, b.constData(), size_t(b.size()));
    archive_entry_free(en);
    archive_write_close(a);
    archive_write_free(a);
    out.truncate(qsizetype(usado));
    return out;
}

// Writes an archive with libarchive's writer ("zip", "zip-store": without compression, "tar",
// "tar.gz", "tar.xz", "tar.bz2" or "tar.Z"), or by hand ("rar4", "rar5", "rar5-sem-crc": its files
// without their CRC32, "tar.xz-sem-check": the
// tar compressed by xz without a check of its data, "tar.bz2-com-folga": padded with 1 MB of
// zeros after its end before bzip2 compresses it, "texto": no archive at all).
void escreveArquivo(const QString& caminho, const char* formato, const QList<Entrada>& entradas)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    if (qstrcmp(formato, "texto") == 0) {
        gravaArquivo(caminho, "notas da versão nova\n");
        return;
    }
    if (qstrcmp(formato, "tar.bz2-com-folga") == 0) {
        escreveArquivo(caminho, "tar", entradas);
        gravaArquivo(caminho, comprimido(le(caminho) + QByteArray(1 << 20, '\0'), "bzip2"));
        return;
    }
    if (qstrcmp(formato, "tar.xz-sem-check") == 0) {
        escreveArquivo(caminho, "tar", entradas);
        gravaArquivo(caminho, comprimido(le(caminho), "xz-sem-check"));
        return;
    }
    if (qstrcmp(formato, "rar5-sem-crc") == 0) {
        gravaArquivo(caminho, rar5(entradas, true, false));
        return;
    }
    if (qstrcmp(formato, "rar5") == 0 || qstrcmp(formato, "rar4") == 0) {
        gravaArquivo(caminho, qstrcmp(formato, "rar5") == 0 ? rar5(entradas) : rar4(entradas));
        return;
    }
    archive* a = archive_write_new();
    if (qstrncmp(formato, "zip", 3) == 0) {
        archive_write_set_format_zip(a);
        if (qstrcmp(formato, "zip-store") == 0)
            archive_write_zip_set_compression_store(a);
    } else {
        archive_write_set_format_pax_restricted(a);
        if (qstrcmp(formato, "tar.gz") == 0)
            archive_write_add_filter_gzip(a);
        else if (qstrcmp(formato, "tar.xz") == 0)
            archive_write_add_filter_xz(a);
        else if (qstrcmp(formato, "tar.bz2") == 0)
            archive_write_add_filter_bzip2(a);
        else if (qstrcmp(formato, "tar.Z") == 0)
            archive_write_add_filter_compress(a);
    }
    QCOMPARE(archive_write_open_filename(a, QFile::encodeName(caminho).constData()), ARCHIVE_OK);
    for (const Entrada& e : entradas) {
        archive_entry* en = archive_entry_new();
        archive_entry_set_pathname(en, e.nome.toUtf8().constData());
        archive_entry_set_filetype(en, e.tipo);
        archive_entry_set_perm(en, 0644);
        if (e.tipo == AE_IFLNK) {
            archive_entry_set_symlink(en, "/etc/passwd");
            archive_entry_set_size(en, 0);
        } else {
            archive_entry_set_size(en, e.dados.size());
        }
        QCOMPARE(archive_write_header(a, en), ARCHIVE_OK);
        if (e.tipo == AE_IFREG)
            archive_write_data(a, e.dados.constData(), size_t(e.dados.size()));
        archive_entry_free(en);
    }
    archive_write_close(a);
    archive_write_free(a);
}

// Everything under a folder, links not followed: path → "arquivo:<bytes>", "pasta" or "vínculo:<destino>".
QMap<QString, QByteArray> retrato(const QString& pasta, const QStringList& fora = {})
{
    QMap<QString, QByteArray> r;
    QDirIterator it(pasta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString c = it.next();
        const QString rel = QDir(pasta).relativeFilePath(c);
        if (std::any_of(fora.begin(), fora.end(), [&](const QString& f) { return rel.startsWith(f); }))
            continue;
        const QFileInfo fi(c);
        if (fi.isSymLink())
            r[rel] = "vínculo:" + fi.symLinkTarget().toUtf8();
        else if (fi.isDir())
            r[rel] = "pasta";
        else
            r[rel] = "arquivo:" + le(c);
    }
    return r;
}

// Where entry k of an archive written by escreveArquivo lies in its bytes: its header, and its
// data from `inicio` up to `fim` (for a zip entry, compressed, up to its data descriptor).
struct Lugar {
    qsizetype cabecalho = -1, inicio = -1, fim = -1;
};
Lugar lugarDaEntrada(const QString& formato, const QByteArray& bytes, const QList<Entrada>& entradas, qsizetype k)
{
    Lugar l;
    if (formato.startsWith("rar")) {
        const auto rar = [&](qsizetype n) { return (formato == "rar5" ? rar5(entradas.mid(0, n), false) : rar4(entradas.mid(0, n), false)).size(); };
        l.cabecalho = rar(k);
        l.fim = rar(k + 1);
        l.inicio = l.fim - entradas[k].dados.size();
    } else if (formato == "tar") {
        l.cabecalho = bytes.indexOf(entradas[k].nome.toLatin1()) / 512 * 512;
        l.inicio = l.cabecalho + 512;
        l.fim = l.inicio + entradas[k].dados.size();
    } else {
        const QByteArray local("PK\x03\x04", 4);
        for (qsizetype i = 0, at = -1; i <= k; ++i)
            l.cabecalho = at = bytes.indexOf(local, at + 1);
        const auto le16 = [&](qsizetype p) { return qsizetype(quint8(bytes[p]) | quint8(bytes[p + 1]) << 8); };
        l.inicio = l.cabecalho + 30 + le16(l.cabecalho + 26) + le16(l.cabecalho + 28);
        l.fim = bytes.indexOf(local, l.inicio);
        if (l.fim < 0)
            l.fim = bytes.indexOf(QByteArray("PK\x01\x02", 4), l.inicio);
        const qsizetype descritor = bytes.lastIndexOf(QByteArray("PK\x07\x08", 4), l.fim);
        if (descritor >= l.inicio)
            l.fim = descritor;
    }
    return l;
}

// Bytes that don't compress: a zip entry made of them keeps its size.
QByteArray bytesVariados(int n)
{
    QByteArray b(n, '\0');
    quint32 x = 2463534242u;
    for (char& c : b) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    return b;
}

// A program folder as an update finds it: the program, an old one, its settings and data,
// a file the update replaces and one in a folder.
QString pastaInstalada(const QTemporaryDir& d)
{
    const QString pasta = d.filePath("programa");
    gravaArquivo(QDir(pasta).filePath("Orvalith 4.exe"), "VELHO");
    gravaArquivo(QDir(pasta).filePath("old.exe"), "MAIS VELHO");
    gravaArquivo(QDir(pasta).filePath("Param.ini"), "/dados/QEV.GDB\r\nNORMA\r\n");
    gravaArquivo(QDir(pasta).filePath("dados/Param.ini"), "antigo");
    gravaArquivo(QDir(pasta).filePath("leiame.txt"), "notas velhas");
    gravaArquivo(QDir(pasta).filePath("lib/plugin.so"), "plugin velho");
    gravaArquivo(QDir(pasta).filePath("BANCO DE DADOS/QEV.GDB"), "banco");
    return pasta;
}

// A program folder with the pictures start-up requires and a database copied from the tests' template.
void preparaPasta(const QString& pasta, const QString& tipoPC = QStringLiteral("NORMA"))
{
    for (const QString& f : StartUp::arquivosNecessarios())
        gravaArquivo(QDir(pasta).filePath(f), "jpg");
    const QString banco = QDir(pasta).filePath(QStringLiteral("BANCO DE DADOS/QEV.GDB"));
    QDir().mkpath(QFileInfo(banco).absolutePath());
    QFile::remove(banco);
    QVERIFY(QFile::copy(TestDatabase::templatePath(), banco));
    QFile::setPermissions(banco, QFile::ReadOwner | QFile::WriteOwner);
    gravaArquivo(QDir(pasta).filePath(QStringLiteral("Param.ini")), (banco + "\r\n" + tipoPC + "\r\nCAIXA01\r\n").toLocal8Bit());
}

} // namespace

Q_DECLARE_METATYPE(Entrada)

class TstStartUp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Prepares the embedded engine (FIREBIRD) and the template database once.
        TestDatabase::templatePath();
    }

    void umaSoInstanciaPorPasta()
    {
        QTemporaryDir d;
        InstanciaUnica primeira(d.path());
        QVERIFY(primeira.adquirir());
        QSignalSpy chamada(&primeira, &InstanciaUnica::outraInstancia);

        InstanciaUnica segunda(d.path());
        QVERIFY(!segunda.adquirir());
        QVERIFY(segunda.avisarPrimeira());
        QVERIFY(chamada.wait(3000));

        // Another program folder is another installation.
        QTemporaryDir outra;
        InstanciaUnica terceira(outra.path());
        QVERIFY(terceira.adquirir());

        // Once the first lets go (log-off restarts the program), the lock can be taken.
        primeira.liberar();
        QVERIFY(segunda.adquirir(1000));
    }

    void paramIniLinhasQueFaltam_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QStringList>("linhas");
        QTest::newRow("três linhas") << QByteArray("/dados/QEV.GDB\r\nCAIXA\r\nSERVIDOR\r\n") << QStringList{"/dados/QEV.GDB", "CAIXA", "SERVIDOR"};
        QTest::newRow("só o banco (primeira execução)") << QByteArray("/dados/QEV.GDB\r\n") << QStringList{"/dados/QEV.GDB", "", ""};
        QTest::newRow("sem fim de linha") << QByteArray("srv:/d/QEV.GDB\nVENDA") << QStringList{"srv:/d/QEV.GDB", "VENDA", ""};
        QTest::newRow("vazio") << QByteArray() << QStringList{"", "", ""};
    }
    void paramIniLinhasQueFaltam()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QStringList, linhas);
        QTemporaryDir d;
        StartUp s(d.path());
        QVERIFY(!s.temParamIni());
        gravaArquivo(d.filePath("Param.ini"), conteudo);
        QVERIFY(s.temParamIni());
        s.carregaParamIni();
        QCOMPARE(s.linhasParamIni(), linhas);
    }

    void primeiraExecucaoLimpaCaminho_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("aspas e letra de unidade") << "\"C:\\Meus Dados\\QEV.GDB\"" << "C:\\Meus Dados\\QEV.GDB";
        QTest::newRow("sem aspas") << "C:\\QEV\\BANCO DE DADOS\\QEV.GDB" << "C:\\QEV\\BANCO DE DADOS\\QEV.GDB";
        QTest::newRow("aspas sem unidade") << "\"/home/loja/meus dados/QEV.GDB\"" << "/home/loja/meus dados/QEV.GDB";
        // A server of two letters has its colon in third position: nothing to take off.
        QTest::newRow("servidor de duas letras") << "s1:/dados/QEV.GDB" << "s1:/dados/QEV.GDB";
        QTest::newRow("uma aspa só") << "\"C:\\QEV.GDB" << "\"C:\\QEV.GDB";
    }
    void primeiraExecucaoLimpaCaminho()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, esperado);
        QCOMPARE(LimpaCaminhoBanco(digitado), esperado);

        // Leaving the edit does the same on the form.
        QTemporaryDir d;
        TFrmLocalizaBD f(d.path());
        f.JvFilenameEdit1->setText(digitado);
        emit f.JvFilenameEdit1->editingFinished();
        QCOMPARE(f.JvFilenameEdit1->text(), esperado);
    }

    void primeiraExecucaoGravaUmaLinha()
    {
        QTemporaryDir d;
        ScriptedDialogs dlg;
        TFrmLocalizaBD f(d.path());

        f.JvXPButton1->click();
        QCOMPARE(dlg.messages(), QStringList{"Caminho Inválido!"});
        QVERIFY(!QFileInfo::exists(d.filePath("Param.ini")));
        QCOMPARE(f.result(), int(QDialog::Rejected));

        dlg.clear();
        f.JvFilenameEdit1->setText("\"/srv/meus dados/QEV.GDB\"");
        f.JvXPButton1->click();
        QCOMPARE(dlg.messages(), QStringList{"Localização do Banco de Dados Registrada com Sucesso! O Sistema Precisa Ser Reiniciado!"});
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(le(d.filePath("Param.ini")), QByteArray("/srv/meus dados/QEV.GDB\r\n"));

        // The next launch reads it with an empty PC type.
        StartUp s(d.path());
        s.carregaParamIni();
        QCOMPARE(s.param().database, QString("/srv/meus dados/QEV.GDB"));
        QVERIFY(s.param().tipoPC.isEmpty());
    }

    void primeiraExecucaoCancelada()
    {
        QTemporaryDir d;
        ScriptedDialogs dlg;
        TFrmLocalizaBD f(d.path());
        f.JvFilenameEdit1->setText("/srv/QEV.GDB");
        f.JvXPButton2->click();
        QCOMPARE(dlg.messages(), QStringList{"O Sistema Não Pode Ser Iniciado sem um Banco de Dados!"});
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QVERIFY(!QFileInfo::exists(d.filePath("Param.ini")));
    }

    void pastasCriadasEArquivosExigidos()
    {
        QTemporaryDir d;
        ScriptedDialogs dlg;
        gravaArquivo(d.filePath("Param.ini"), (d.filePath("BANCO DE DADOS/QEV.GDB") + "\r\nNORMA\r\n").toLocal8Bit());
        gravaArquivo(d.filePath("atual.txt"), "x");
        StartUp s(d.path());
        s.carregaParamIni();

        s.limpezaTemporarios();
        QVERIFY(!QFileInfo::exists(d.filePath("atual.txt")));

        QVERIFY(!s.verificaArquivosEPastas());
        QVERIFY(s.falhou());
        for (const QString& p : StartUp::pastasNecessarias())
            QVERIFY2(QFileInfo(d.filePath(p)).isDir(), qPrintable(p));
        const QString cauda = kTailArquivoFaltando;
        QCOMPARE(dlg.messages(), (QStringList{
                                      "Arquivo  >>   nofoto.jpg   << não encontrado!" + cauda,
                                      "Arquivo  >>   Orvalith4.jpg   << não encontrado!" + cauda,
                                      "Arquivo  >>   Orvalith4_Tela.jpg   << não encontrado!" + cauda,
                                      "Arquivo de Banco de Dados  >>   QEV.GDB   << não encontrado!" + cauda,
                                  }));

        // Everything in place: no message.
        dlg.clear();
        for (const QString& f : StartUp::arquivosNecessarios())
            gravaArquivo(d.filePath(f), "jpg");
        gravaArquivo(d.filePath("BANCO DE DADOS/QEV.GDB"), "db");
        StartUp outra(d.path());
        outra.carregaParamIni();
        QVERIFY(outra.verificaArquivosEPastas());
        QVERIFY(dlg.messages().isEmpty());

        // A database on a server isn't looked for on this machine.
        gravaArquivo(d.filePath("Param.ini"), "servidor:/dados/QEV.GDB\r\n");
        StartUp rede(d.path());
        rede.carregaParamIni();
        QVERIFY(rede.verificaArquivosEPastas());
    }

    void bancoLocalOuServidor_data()
    {
        QTest::addColumn<QString>("linha");
        QTest::addColumn<bool>("local");
        QTest::newRow("caminho") << "/home/loja/QEV.GDB" << true;
        QTest::newRow("unidade") << "C:\\QEV\\BANCO DE DADOS\\QEV.GDB" << true;
        QTest::newRow("relativo") << "BANCO DE DADOS/QEV.GDB" << true;
        QTest::newRow("servidor") << "servidor:/dados/QEV.GDB" << false;
        QTest::newRow("servidor e porta") << "192.168.0.2/3050:C:\\QEV\\QEV.GDB" << false;
        QTest::newRow("vazio") << "" << false;
    }
    void bancoLocalOuServidor()
    {
        QFETCH(QString, linha);
        QFETCH(bool, local);
        QCOMPARE(StartUp::bancoLocal(linha), local);
    }

    void motivoConexao_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("senha") << "Your user name and password are not defined. Ask your database administrator to set up a Firebird login."
                               << "O usuário ou a senha do banco de dados foram recusados (confira o arquivo Conexao.ini da pasta do programa).";
        QTest::newRow("servidor") << "Unable to complete network request to host \"srv\". Failed to establish a connection."
                                  << "O servidor do banco de dados não respondeu: srv:/dados/QEV.GDB";
        QTest::newRow("arquivo") << "I/O error during \"open\" operation for file \"/dados/QEV.GDB\" Error while trying to open file No such file or directory"
                                 << "O arquivo do banco de dados não foi encontrado ou não pôde ser aberto: srv:/dados/QEV.GDB";
        QTest::newRow("não é banco") << "file /dados/QEV.GDB is not a valid database"
                                     << "O arquivo srv:/dados/QEV.GDB não é um banco de dados que este programa possa abrir.";
        QTest::newRow("outro") << "internal Firebird consistency check"
                               << "O banco de dados srv:/dados/QEV.GDB não pôde ser aberto.";
    }
    void motivoConexao()
    {
        QFETCH(QString, motor);
        QFETCH(QString, motivo);
        QCOMPARE(::motivoConexao(motor, "srv:/dados/QEV.GDB"), motivo);
    }

    void conexao()
    {
        QTemporaryDir d;
        ScriptedDialogs dlg;
        {
            gravaArquivo(d.filePath("Param.ini"), d.filePath("nao-existe.fdb").toLocal8Bit() + "\r\nNORMA\r\n");
            StartUp s(d.path());
            s.carregaParamIni();
            TDM dm;
            QVERIFY(!s.iniciaBancoDeDados(dm));
            QVERIFY(s.falhou());
            QCOMPARE(dlg.messages().size(), 1);
            QVERIFY(dlg.messages()[0].startsWith("Servidor de Banco de Dados Firebird não iniciado!\n\nInicie Manualmente no: \n"));
            // The reason in plain words, never the engine's own text.
            QVERIFY2(dlg.messages()[0].endsWith("\n\nO arquivo do banco de dados não foi encontrado ou não pôde ser aberto: "
                                                + QDir::toNativeSeparators(d.filePath("nao-existe.fdb"))),
                     qPrintable(dlg.messages()[0]));
            QVERIFY(!Database::hasSession());
        }
        dlg.clear();
        preparaPasta(d.path());
        StartUp s(d.path());
        s.carregaParamIni();
        TDM dm;
        QVERIFY(s.iniciaBancoDeDados(dm));
        QVERIFY(dlg.messages().isEmpty());
        QCOMPARE(&Database::session(), &dm.Conexao);
        Sql q("SELECT SCRIPT FROM PARAMETROS");
        q.exec();
        QVERIFY(q.next());
        QVERIFY(q.integer("SCRIPT") >= 232);
    }

    void nomesDeEntradaSeguros_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("seguro");
        QTest::newRow("arquivo") << "new.exe" << true;
        QTest::newRow("em pasta") << "versao/new.exe" << true;
        QTest::newRow("ponto no nome") << "..new.exe" << true;
        QTest::newRow("sobe") << "../new.exe" << false;
        QTest::newRow("sobe no meio") << "a/../../new.exe" << false;
        QTest::newRow("sobe com barra invertida") << "a\\..\\..\\new.exe" << false;
        QTest::newRow("absoluto") << "/usr/bin/new.exe" << false;
        QTest::newRow("unidade") << "C:\\QEV\\new.exe" << false;
        QTest::newRow("vazio") << "" << false;
    }
    void nomesDeEntradaSeguros()
    {
        QFETCH(QString, nome);
        QFETCH(bool, seguro);
        QCOMPARE(ArquivoAtualizacao::nomeSeguro(nome), seguro);
    }

    // A whole archive installs, whichever of the formats it comes in.
    void atualizacaoInstalada_data()
    {
        QTest::addColumn<QString>("formato");
        QTest::newRow("zip") << "zip";
        QTest::newRow("tar.gz") << "tar.gz";
        QTest::newRow("tar.xz") << "tar.xz";
        QTest::newRow("tar.bz2") << "tar.bz2";
        QTest::newRow("tar.bz2 com folga depois do fim") << "tar.bz2-com-folga";
        QTest::newRow("rar4") << "rar4";
        QTest::newRow("rar5") << "rar5";
    }
    void atualizacaoInstalada()
    {
        QFETCH(QString, formato);
        QTemporaryDir d;
        ScriptedDialogs dlg;
        const QString programa = d.filePath("bin/Orvalith 4.exe");
        gravaArquivo(programa, "VELHO");
        gravaArquivo(d.filePath("bin/old.exe"), "MAIS VELHO");
        gravaArquivo(d.filePath("leiame.txt"), "notas velhas");
        // The entries keep their folders.
        escreveArquivo(d.filePath("Atualizador/new.rar"), formato.toLatin1().constData(),
                       {{"new.exe", "NOVO"}, {"leiame.txt", "notas"}, {"versao/", {}, AE_IFDIR}, {"versao/lib/x.so", "x"}});
        StartUp s(d.path());
        s.setArquivoPrograma(programa);
        QVERIFY(s.temAtualizacao());
        QVERIFY2(s.instalaAtualizacao(), qPrintable(dlg.messages().join(" | ")));
        QCOMPARE(le(programa), QByteArray("NOVO"));
        QCOMPARE(le(d.filePath("bin/old.exe")), QByteArray("VELHO"));
        QCOMPARE(le(d.filePath("leiame.txt")), QByteArray("notas"));
        QCOMPARE(le(d.filePath("versao/lib/x.so")), QByteArray("x"));
        QVERIFY(!QFileInfo::exists(d.filePath("new.exe")));
        QVERIFY(!QFileInfo::exists(d.filePath(".atualizacao")));
        QVERIFY(!s.temAtualizacao());
        QVERIFY(QFileInfo(programa).isExecutable());
        QCOMPARE(dlg.messages(), (QStringList{
                                      "O atualizador encontrou uma versão mais atual do Orvalith 4\n\nA versão será instalada "
                                      "automáticamente agora, por favor, aguarde a mensagem de conclusão da atualização!",
                                      "O Sistema foi atualizado com Sucesso! A próxima inicialização já iniciará na versão atualizada!",
                                  }));
    }

    // A refused archive changes nothing in the program's folder, byte for byte, and nothing
    // outside it; it is set aside so that the next launch starts normally.
    void atualizacaoRecusada_data()
    {
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QList<Entrada>>("entradas");
        QTest::addColumn<QString>("vinculo");
        const QList<Entrada> ok{{"leiame.txt", "notas novas"}, {"lib/plugin.so", "plugin novo"}, {"new.exe", "NOVO"}};
        QTest::newRow("sai da pasta") << "tar.gz" << QList<Entrada>{{"new.exe", "NOVO"}, {"../fora.txt", "invasor"}} << "";
        QTest::newRow("caminho absoluto") << "tar.gz" << QList<Entrada>{{"new.exe", "NOVO"}, {QDir::tempPath() + "/orv-fora.txt", "invasor"}} << "";
        QTest::newRow("vínculo no arquivo") << "tar.gz" << QList<Entrada>{{"new.exe", "NOVO"}, {"atalho", {}, AE_IFLNK}} << "";
        QTest::newRow("sem o programa") << "tar.gz" << QList<Entrada>{{"outro.exe", "NOVO"}} << "";
        QTest::newRow("programa só em subpasta") << "zip" << QList<Entrada>{{"versao/new.exe", "NOVO"}} << "";
        QTest::newRow("Param.ini em subpasta") << "zip" << QList<Entrada>{{"new.exe", "NOVO"}, {"dados/Param.ini", "invasor"}} << "";
        QTest::newRow("Param.ini") << "zip" << QList<Entrada>{{"new.exe", "NOVO"}, {"param.INI", "invasor"}} << "";
        QTest::newRow("Conexao.ini") << "zip" << QList<Entrada>{{"new.exe", "NOVO"}, {"Conexao.ini", "User=x"}} << "";
        QTest::newRow("banco de dados") << "zip" << QList<Entrada>{{"new.exe", "NOVO"}, {"BANCO DE DADOS/QEV.GDB", "x"}} << "";
        QTest::newRow("motor") << "zip" << QList<Entrada>{{"new.exe", "NOVO"}, {"firebird/firebird.conf", "x"}} << "";
        QTest::newRow("figuras") << "zip" << QList<Entrada>{{"new.exe", "NOVO"}, {"img\\nofoto.jpg", "x"}} << "";
        QTest::newRow("nome repetido") << "zip" << QList<Entrada>{{"new.exe", "NOVO"}, {"new.exe", "OUTRO"}} << "";
        // The second entry's bytes are damaged inside the archive: its checksum fails.
        QTest::newRow("segunda entrada danificada") << "zip-store|dano:lib/plugin.so" << ok << "";
        // Damaged or cut inside an entry: the reader itself fails, and the user is told why in
        // the system's words.
        const QList<Entrada> grande{{"new.exe", bytesVariados(3000)}, {"leiame.txt", "notas novas"}, {"lib/plugin.so", "plugin novo"}};
        QTest::newRow("zip com uma entrada corrompida") << "zip|dano:new.exe" << grande << "";
        QTest::newRow("zip cortado no meio de uma entrada") << "zip|dentro:new.exe" << grande << "";
        QTest::newRow("zip cortado no meio de um cabeçalho") << "zip|dentro-cabecalho:leiame.txt" << grande << "";
        // Stored without compression: the reader itself doesn't check their CRC.
        QTest::newRow("rar5 com uma entrada corrompida") << "rar5|dano:new.exe" << grande << "";
        QTest::newRow("rar5 cortado no meio de uma entrada") << "rar5|dentro:new.exe" << grande << "";
        QTest::newRow("rar4 com uma entrada corrompida") << "rar4|dano:new.exe" << grande << "";
        QTest::newRow("rar4 cortado no meio de uma entrada") << "rar4|dentro:new.exe" << grande << "";
        // A plain tar keeps no checksum of its files' data: whole, cut or changed, it is refused.
        QTest::newRow("tar") << "tar" << grande << "";
        QTest::newRow("tar com um byte trocado") << "tar|dano:new.exe" << grande << "";
        QTest::newRow("tar cortado no meio de uma entrada") << "tar|dentro:new.exe" << grande << "";
        // Nor a RAR 5 whose files' headers give no CRC32 (the reader doesn't check a stored file).
        QTest::newRow("rar5 sem o CRC dos arquivos") << "rar5-sem-crc" << ok << "";
        QTest::newRow("tar.gz cortado") << "tar.gz|metade" << grande << "";
        // The tar inside is whole; only the compression's own trailer tells.
        QTest::newRow("tar.gz com o CRC do fim trocado") << "tar.gz|dano-fim" << grande << "";
        QTest::newRow("tar.gz sem os últimos bytes") << "tar.gz|menos4" << grande << "";
        QTest::newRow("tar.xz sem os últimos bytes") << "tar.xz|menos4" << grande << "";
        // One bit of the stream's combined CRC, after its last block; zeros after the tar's end
        // keep the reader from the stream's end, so only reading the stream to its end tells.
        QTest::newRow("tar.bz2 com o CRC do fluxo trocado") << "tar.bz2-com-folga|dano-crc-bz2" << grande << "";
        // A compression that keeps no checksum of its own.
        QTest::newRow("tar.Z") << "tar.Z" << ok << "";
        QTest::newRow("tar.xz sem conferência") << "tar.xz-sem-check" << ok << "";
        QTest::newRow("não é um arquivo compactado") << "texto" << ok << "";
        // A byte of a file's header changed in a whole archive: damaged, not cut short.
        QTest::newRow("rar5 com um cabeçalho danificado") << "rar5|dano-cabecalho:leiame.txt" << grande << "";
        QTest::newRow("rar4 com um cabeçalho danificado") << "rar4|dano-cabecalho:leiame.txt" << grande << "";
        QTest::newRow("arquivo vazio") << "zip|vazio" << ok << "";
        // Cut short where an entry ends, as an interrupted download leaves it: the format's
        // own end is missing, whatever was read before it.
        const QList<Entrada> primeiroOPrograma{{"new.exe", "NOVO"}, {"leiame.txt", "notas novas"}, {"lib/plugin.so", "plugin novo"}};
        // A tar cut short and then compressed: the compression is whole, the tar is not.
        QTest::newRow("tar cortado depois da primeira entrada") << "tar>gz|leiame.txt" << primeiroOPrograma << "";
        QTest::newRow("tar sem os blocos do fim") << "tar>gz|fim" << primeiroOPrograma << "";
        QTest::newRow("zip cortado depois da primeira entrada") << "zip|leiame.txt" << primeiroOPrograma << "";
        QTest::newRow("zip sem o diretório do fim") << "zip|fim" << primeiroOPrograma << "";
        QTest::newRow("rar5 cortado depois da primeira entrada") << "rar5|leiame.txt" << primeiroOPrograma << "";
        QTest::newRow("rar5 sem o bloco do fim") << "rar5|fim" << primeiroOPrograma << "";
        // The second of four entries ends in the very bytes of the end block, and the archive
        // is cut right after it: only walking the headers tells it is not the end.
        QTest::newRow("rar5 cortado depois de uma entrada que termina como o fim")
            << "rar5|lib/plugin.so"
            << QList<Entrada>{{"new.exe", "NOVO"}, {"leiame.txt", "notas novas" + fimRar5()}, {"lib/plugin.so", "plugin novo"},
                              {"versao/x.txt", "x"}}
            << "";
        QTest::newRow("rar4 cortado depois da primeira entrada") << "rar4|leiame.txt" << primeiroOPrograma << "";
        QTest::newRow("rar4 cortado depois de uma entrada que termina como o fim")
            << "rar4|lib/plugin.so"
            << QList<Entrada>{{"new.exe", "NOVO"}, {"leiame.txt", "notas novas" + fimRar4()}, {"lib/plugin.so", "plugin novo"},
                              {"versao/x.txt", "x"}}
            << "";
        // Links planted in the program's folder: a folder and a file.
        QTest::newRow("pasta vínculo") << "zip" << ok << "lib";
        QTest::newRow("arquivo vínculo") << "zip" << ok << "leiame.txt";
    }
    void atualizacaoRecusada()
    {
        QFETCH(QString, formato);
        QFETCH(QList<Entrada>, entradas);
        QFETCH(QString, vinculo);
        QTemporaryDir d;
        const QString pasta = pastaInstalada(d);
        const QString programa = QDir(pasta).filePath("Orvalith 4.exe");
        const QString novoRar = QDir(pasta).filePath("Atualizador/new.rar");
        const QString corte = formato.section(u'|', 1);
        formato = formato.section(u'|', 0, 0);
        // "tar>gz": a tar, cut as below, then compressed whole by gzip.
        const bool gzipDepois = formato == "tar>gz";
        const QString escrito = gzipDepois ? QStringLiteral("tar") : formato;
        escreveArquivo(novoRar, escrito.toLatin1().constData(), entradas);
        if (!corte.isEmpty()) {
            // Cut where the named entry begins ("dentro:": in the middle of its data or
            // "dentro-cabecalho:" of its header), where the last entry's data ends ("fim"), halfway
            // or at the start; "dano:" changes a byte in the middle of the entry's data.
            QByteArray bytes = le(novoRar);
            const QString nome = corte.section(u':', 1);
            qsizetype k = 0;
            while (k < entradas.size() && entradas[k].nome != (nome.isEmpty() ? corte : nome))
                ++k;
            const Lugar lugar = k < entradas.size() ? lugarDaEntrada(escrito, bytes, entradas, k) : Lugar{};
            qsizetype at = -1;
            if (corte.startsWith("dentro:") || corte.startsWith("dano:")) {
                at = (lugar.inicio + lugar.fim) / 2;
                QVERIFY(lugar.inicio < at && at < lugar.fim);
            } else if (corte.startsWith("dentro-cabecalho:") || corte.startsWith("dano-cabecalho:")) {
                at = lugar.cabecalho + 10;
            } else if (corte == "dano-fim") {
                at = bytes.size() - 8;   // a gzip member's CRC32
            } else if (corte == "dano-crc-bz2") {
                at = bytes.size() - 3;   // inside the combined CRC, which only padding bits follow
            } else if (corte == "menos4") {
                at = bytes.size() - 4;
            } else if (corte == "metade") {
                at = bytes.size() / 2;
            } else if (corte == "vazio") {
                at = 0;
            } else if (corte != "fim") {
                at = lugar.cabecalho;
            } else if (formato.startsWith("rar")) {
                // Where the end block would begin.
                at = (formato == "rar5" ? rar5(entradas, false) : rar4(entradas, false)).size();
            } else if (escrito == "tar") {
                at = bytes.size();
                while (at >= 512 && bytes.mid(at - 512, 512).count('\0') == 512)
                    at -= 512;
            } else {
                at = bytes.indexOf(QByteArray("PK\x01\x02", 4));
            }
            QVERIFY((at > 0 || corte == "vazio") && at < bytes.size());
            if (corte.startsWith("dano"))
                bytes[at] = char(bytes[at] ^ (corte == "dano-crc-bz2" ? 0x01 : 0x55));
            else
                bytes.truncate(at);
            gravaArquivo(novoRar, gzipDepois ? comprimido(bytes, "gzip") : bytes);
        }
        const QString fora = d.filePath("fora");
        gravaArquivo(QDir(fora).filePath("plugin.so"), "de fora");
        gravaArquivo(QDir(fora).filePath("leiame.txt"), "de fora");
        if (!vinculo.isEmpty()) {
            const QString alvo = QDir(pasta).filePath(vinculo);
            QVERIFY(QFileInfo(alvo).isDir() ? QDir(alvo).removeRecursively() : QFile::remove(alvo));
            QVERIFY(QFile::link(vinculo == "lib" ? fora : QDir(fora).filePath("leiame.txt"), alvo));
        }
        const auto antes = retrato(pasta, {"Atualizador"});
        const auto foraAntes = retrato(fora);

        ScriptedDialogs dlg;
        StartUp s(pasta);
        s.setArquivoPrograma(programa);
        QVERIFY(!s.instalaAtualizacao());
        QVERIFY(s.falhou());
        QCOMPARE(retrato(pasta, {"Atualizador"}), antes);
        QCOMPARE(retrato(fora), foraAntes);
        QVERIFY(!QFileInfo::exists(d.filePath("fora.txt")));
        QVERIFY(!QFileInfo::exists(QDir::tempPath() + "/orv-fora.txt"));
        // Set aside: the next launch starts normally.
        QVERIFY(!s.temAtualizacao());
        QVERIFY(QFileInfo::exists(QDir(pasta).filePath("Atualizador/new.rar.invalido")));
        QCOMPARE(dlg.messages().size(), 2);
        QVERIFY(dlg.messages()[1].startsWith("Não foi possível instalar a atualização do Orvalith 4: "));
        // An archive cut short is told as such, one damaged as damaged, in the system's words:
        // none of the reader's own (English) text reaches the user.
        const QString msg = dlg.messages()[1].section(QStringLiteral("\n\nO arquivo de atualização foi separado"), 0, 0);
        // A kind refused as such names the kinds accepted.
        const QString aceitos = QStringLiteral("(use RAR, ZIP, 7z, tar.gz, tar.xz ou tar.bz2)");
        if (formato == "tar" || formato == "rar5-sem-crc")
            QVERIFY2(msg.contains("não guarda uma conferência do conteúdo") && msg.contains(aceitos), qPrintable(msg));
        else if (corte.startsWith("dano"))
            QVERIFY2(msg.contains("o arquivo está danificado: ") && !msg.contains("termina antes do fim"), qPrintable(msg));
        else if (formato == "tar.Z" || formato == "tar.xz-sem-check")
            QVERIFY2(msg.contains("não permite conferir se ele está íntegro") && msg.contains(aceitos), qPrintable(msg));
        else if (formato == "texto")
            QVERIFY2(msg.contains("não é um arquivo compactado (RAR, ZIP, 7z, tar.gz, tar.xz ou tar.bz2)"), qPrintable(msg));
        else if (!corte.isEmpty())
            QVERIFY2(msg.contains("o arquivo está danificado: termina antes do fim (a cópia ou o download foi interrompido)"), qPrintable(msg));
        static const QRegularExpression ingles(
            QStringLiteral("truncat|damaged|decompress|fail|unrecogni|unexpected|premature|invalid|error|empty|header|record|"
                           "archive|bad crc|should be|gzip|ustar|deflat"),
            QRegularExpression::CaseInsensitiveOption);
        QVERIFY2(!msg.contains(ingles), qPrintable(msg));
    }

    // A compressed archive damaged anywhere after its first bytes — one bit, or a run of bytes
    // overwritten — is refused and changes nothing, however the damage falls (where the data
    // still decompresses, the compression's own checksum tells), unless what it gives is still
    // exactly what was packed.
    void atualizacaoCompactadaDanificada_data()
    {
        QTest::addColumn<QString>("formato");
        QTest::newRow("tar.gz") << "tar.gz";
        QTest::newRow("tar.xz") << "tar.xz";
        QTest::newRow("tar.bz2") << "tar.bz2";
    }
    void atualizacaoCompactadaDanificada()
    {
        QFETCH(QString, formato);
        QTemporaryDir d;
        const QString pasta = pastaInstalada(d);
        const auto antes = retrato(pasta);
        // Text that compresses well: the decompressor rarely finds a change wrong by itself.
        QByteArray texto;
        for (int i = 0; i < 400; ++i)
            texto += "linha " + QByteArray::number(i % 37) + " do programa novo\n";
        const QString limpo = d.filePath("limpo");
        escreveArquivo(limpo, formato.toLatin1().constData(), {{"new.exe", texto}, {"leiame.txt", "notas novas"}});
        const QByteArray bytes = le(limpo);
        {
            ArquivoAtualizacao::Instalacao i(limpo, pasta);
            QVERIFY2(i.prepara(), qPrintable(i.erro()));
        }
        QCOMPARE(retrato(pasta), antes);
        // The first bytes name the compression; past them every bit counts.
        const qsizetype inicio = formato == "tar.gz" ? 10 : formato == "tar.xz" ? 12 : 4;
        QRandomGenerator sorte(quint32(qHash(formato)));
        QStringList instalados;
        for (int k = 0; k < 60; ++k) {
            QByteArray dano = bytes;
            QString como;
            if (k < 50) {
                const qsizetype at = inicio + qsizetype(sorte.bounded(int(bytes.size() - inicio)));
                const int bit = int(sorte.bounded(8));
                dano[at] = char(dano[at] ^ (1 << bit));
                como = QStringLiteral("bit %1 of byte %2").arg(bit).arg(at);
            } else {
                const qsizetype at = inicio + qsizetype(sorte.bounded(int(bytes.size() - inicio - 16)));
                for (int j = 0; j < 16; ++j)
                    dano[at + j] = char(sorte.bounded(256));
                como = QStringLiteral("16 bytes at %1").arg(at);
            }
            if (dano == bytes)
                continue;
            const QString arquivo = d.filePath(QStringLiteral("dano%1").arg(k));
            gravaArquivo(arquivo, dano);
            ArquivoAtualizacao::Instalacao i(arquivo, pasta);
            if (i.prepara()) {
                // Bits the decompressor never uses (a bzip2 table's) change nothing: what would be
                // installed must then be exactly what was packed.
                if (le(QDir(pasta).filePath(".atualizacao/novos/new.exe")) != texto
                    || le(QDir(pasta).filePath(".atualizacao/novos/leiame.txt")) != "notas novas")
                    instalados << como;
                continue;
            }
            QVERIFY2(i.erro().startsWith("o arquivo está danificado") || i.erro().contains("não confere")
                         || i.erro().contains("incompleto"),
                     qPrintable(como + ": " + i.erro()));
            QCOMPARE(retrato(pasta), antes);
        }
        QVERIFY2(instalados.isEmpty(), qPrintable("accepted: " + instalados.join(", ")));
    }

    // A move that fails halfway puts back every file already moved; an entry beyond the
    // size limit is refused before anything moves.
    void atualizacaoDesfeitaNaFalha()
    {
        QTemporaryDir d;
        const QString pasta = pastaInstalada(d);
        const QString rar = d.filePath("new.rar");
        escreveArquivo(rar, "zip", {{"leiame.txt", "notas novas"}, {"novo/a.txt", "a"}, {"extra/c.txt", "c"}});
        const auto antes = retrato(pasta);
        {
            ArquivoAtualizacao::Instalacao i(rar, pasta, {5, 1000});
            QVERIFY(!i.prepara());
            QVERIFY2(i.erro().contains("leiame.txt"), qPrintable(i.erro()));
            QCOMPARE(retrato(pasta), antes);
        }
        ArquivoAtualizacao::Instalacao i(rar, pasta);
        QVERIFY2(i.prepara(), qPrintable(i.erro()));
        QCOMPARE(i.arquivos(), (QStringList{"leiame.txt", "novo/a.txt", "extra/c.txt"}));
        QCOMPARE(retrato(pasta, {".atualizacao"}), antes);
        // A file takes the third entry's folder after the checks: its move fails.
        gravaArquivo(QDir(pasta).filePath("extra"), "no caminho");
        QVERIFY(!i.instala());
        QVERIFY(!i.erro().isEmpty());
        QFile::remove(QDir(pasta).filePath("extra"));
        QCOMPARE(retrato(pasta), antes);
    }

    // An installation killed while moving files left the replaced files set aside: the
    // next one puts them back before it starts.
    void atualizacaoInterrompidaEhDesfeita()
    {
        QTemporaryDir d;
        const QString pasta = pastaInstalada(d);
        const auto antes = retrato(pasta);
        // What the killed installation left: leiame.txt already replaced, its old one set aside.
        gravaArquivo(QDir(pasta).filePath(".atualizacao/anteriores/leiame.txt"), "notas velhas");
        gravaArquivo(QDir(pasta).filePath(".atualizacao/novos/lib/plugin.so"), "plugin novo");
        gravaArquivo(QDir(pasta).filePath("leiame.txt"), "notas novas");
        const QString rar = d.filePath("new.rar");
        escreveArquivo(rar, "zip", {{"../fora.txt", "x"}});
        ArquivoAtualizacao::Instalacao i(rar, pasta);
        QVERIFY(!i.prepara());
        QCOMPARE(retrato(pasta), antes);
    }

    void splashCompleto()
    {
        QTemporaryDir d;
        preparaPasta(d.path());
        gravaArquivo(d.filePath("atual.txt"), "x");
        ScriptedDialogs dlg;
        StartUp s(d.path());
        TDM dm;
        {
            TFrmSplash splash(s, dm);
            QCOMPARE(splash.exec(), int(QDialog::Accepted));
            QVERIFY(!splash.falhou());
            QCOMPARE(splash.ProgBar->value(), 100);
            for (QLabel* l : {splash.Label2, splash.Label3, splash.Label6, splash.Label4}) {
                QVERIFY(l->font().bold() && l->font().underline());
                QVERIFY(l->styleSheet().contains("#008000"));
            }
            QVERIFY(splash.Memo1->toPlainText().endsWith("\nNORMA\nCAIXA01"));
        }
        QVERIFY(dlg.messages().isEmpty());
        QVERIFY(!QFileInfo::exists(d.filePath("atual.txt")));
        QCOMPARE(&Database::session(), &dm.Conexao);
        QCOMPARE(s.param().tipoPC, QString("NORMA"));
    }

    void splashComDoisArquivosFaltando()
    {
        QTemporaryDir d;
        preparaPasta(d.path());
        QFile::remove(d.filePath("img/nofoto.jpg"));
        QFile::remove(d.filePath("img/Orvalith4_Tela.jpg"));
        ScriptedDialogs dlg;
        StartUp s(d.path());
        TDM dm;
        TFrmSplash splash(s, dm);
        QCOMPARE(splash.exec(), int(QDialog::Rejected));
        QVERIFY(splash.falhou());
        QCOMPARE(dlg.messages(), (QStringList{
                                      "Arquivo  >>   nofoto.jpg   << não encontrado!" + kTailArquivoFaltando,
                                      "Arquivo  >>   Orvalith4_Tela.jpg   << não encontrado!" + kTailArquivoFaltando,
                                  }));
        // No connection after a failed check.
        QVERIFY(!dm.Conexao.isOpen());
    }

    void splashComAtualizacaoNaoRodaOsPassos()
    {
        QTemporaryDir d;
        preparaPasta(d.path());
        gravaArquivo(d.filePath("atual.txt"), "x");
        const QString programa = d.filePath("Orvalith 4.exe");
        gravaArquivo(programa, "VELHO");
        escreveArquivo(d.filePath("Atualizador/new.rar"), "zip", {{"new.exe", "NOVO"}});
        ScriptedDialogs dlg;
        StartUp s(d.path());
        s.setArquivoPrograma(programa);
        TDM dm;
        TFrmSplash splash(s, dm);
        QCOMPARE(splash.exec(), int(QDialog::Rejected));
        QVERIFY(splash.atualizou());
        QCOMPARE(le(programa), QByteArray("NOVO"));
        QCOMPARE(splash.ProgBar->value(), 0);
        QVERIFY(QFileInfo::exists(d.filePath("atual.txt")));
        QVERIFY(!dm.Conexao.isOpen());
        QCOMPARE(dlg.messages().size(), 2);
    }
};

QTEST_MAIN(TstStartUp)
#include "tst_startup.moc"
