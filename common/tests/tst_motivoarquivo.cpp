/*
 * Checks that MotivoArquivo turns file failures into Portuguese reasons. It is tested from a Qt
 * error kind plus the system's error number, and from the number found again in Qt's error text.
 * It is also tested on real failed opens of QFile and QSaveFile, and on the TextFile1252 and
 * SafeFile writers, which report their reason through an out-string. Every reason from a real
 * failure is also screened for English words from the system's own messages.
 */
#include "MotivoArquivo.h"
#include "SafeFile.h"
#include "TextFile1252.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {

// Words of the system's own (English) texts that must never reach a message.
bool temPalavraDoSistema(const QString& texto)
{
    // The \b on each side makes a listed word count only on its own, not inside a longer word, and
    // case is ignored so "File" or "ERROR" count too.
    static const QRegularExpression ingles(
        QStringLiteral("\\b(such|file|directory|permission|denied|space|left|device|not|is|error|"
                       "unknown|read-only|busy|too|many|open)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return ingles.match(texto).hasMatch();
}

} // namespace

class TstMotivoArquivo : public QObject {
    Q_OBJECT
private slots:
    // The system's number decides the reason; a number with no reason of its own, or none
    // at all, gives the reason of Qt's error kind.
    void motivoPeloTipoENumero_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("motivo");
        // EACCES and EPERM share one reason, so a user sees the same text for both kinds of
        // denial.
        QTest::newRow("sem permissão") << int(QFileDevice::OpenError) << EACCES << "sem permissão";
        QTest::newRow("operação não permitida") << int(QFileDevice::OpenError) << EPERM << "sem permissão";
        QTest::newRow("disco cheio") << int(QFileDevice::ResourceError) << ENOSPC << "disco cheio";
        QTest::newRow("não encontrado") << int(QFileDevice::OpenError) << ENOENT << "arquivo ou pasta não encontrado";
        QTest::newRow("pai é arquivo") << int(QFileDevice::OpenError) << ENOTDIR << "uma parte do caminho não é uma pasta";
        QTest::newRow("em uso") << int(QFileDevice::OpenError) << EBUSY << "o arquivo está em uso ou protegido";
        QTest::newRow("disco protegido") << int(QFileDevice::OpenError) << EROFS << "o disco está protegido contra gravação";
        QTest::newRow("falha do disco") << int(QFileDevice::WriteError) << EIO << "erro de leitura/gravação no disco";
        QTest::newRow("nome longo") << int(QFileDevice::OpenError) << ENAMETOOLONG << "o nome do arquivo é longo demais";
        QTest::newRow("outro disco") << int(QFileDevice::RenameError) << EXDEV << "o arquivo não pode ser movido para outro disco";
        // Qt's kind alone.
        QTest::newRow("gravação sem número") << int(QFileDevice::WriteError) << 0 << "erro de gravação";
        QTest::newRow("leitura sem número") << int(QFileDevice::ReadError) << 0 << "erro de leitura";
        // With no number, OpenError falls back to the same text EBUSY gives.
        QTest::newRow("abertura sem número") << int(QFileDevice::OpenError) << 0 << "o arquivo está em uso ou protegido";
        QTest::newRow("recursos sem número") << int(QFileDevice::ResourceError) << 0
                                             << "faltam recursos ao sistema (disco cheio ou arquivos abertos demais)";
        // 99999 has no reason of its own, so the kind's text is used exactly as if no number were
        // given.
        QTest::newRow("número desconhecido") << int(QFileDevice::ReadError) << 99999 << "erro de leitura";
        QTest::newRow("nada conhecido") << int(QFileDevice::UnspecifiedError) << 0 << "erro no acesso ao arquivo";
    }
    void motivoPeloTipoENumero()
    {
        QFETCH(int, tipo);
        QFETCH(int, codigo);
        QFETCH(QString, motivo);
        QCOMPARE(MotivoArquivo::motivo(QFileDevice::FileError(tipo), codigo), motivo);
    }

    // Qt keeps the system's number only in its text: the number is found again from it,
    // whatever language the system speaks, and a text of no known number gives nothing.
    void numeroTiradoDoTextoDoSistema()
    {
        // qt_error_string gives the platform's text for a number, in whatever language is set, and
        // codigoDoTexto must map each text back to that number. The EXDEV case shows the text may
        // sit after a prefix.
        for (int codigo : {EACCES, ENOSPC, ENOENT, ENOTDIR, EISDIR, EROFS, EIO, EMFILE})
            QCOMPARE(MotivoArquivo::codigoDoTexto(qt_error_string(codigo)), codigo);
        QCOMPARE(MotivoArquivo::codigoDoTexto(QStringLiteral("Error renaming: ") + qt_error_string(EXDEV)), EXDEV);
        QCOMPARE(MotivoArquivo::codigoDoTexto(QString()), 0);
        QCOMPARE(MotivoArquivo::codigoDoTexto(QStringLiteral("Unknown error")), 0);
    }

    // Real failures that happen for any user, root included: the reason is the Portuguese one,
    // with none of the system's words.
    void falhasReaisDizemOMotivoEmPortugues()
    {
        QTemporaryDir dir;
        const QString arquivo = dir.filePath("arquivo.txt");
        {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString dentroDoArquivo = arquivo + QStringLiteral("/novo.txt");
        const QString naoExiste = dir.filePath("nao-existe.txt");

        struct Caso {
            const char* nome;
            QString motivo;
            QString esperado;
        };
        // Every failure is produced first and its reason read afterwards from the same object, so
        // each motivo(...) call sees the error that object's failed open left behind.
        QFile lerFaltando(naoExiste);
        QVERIFY(!lerFaltando.open(QIODevice::ReadOnly));
        QFile gravarDentroDeArquivo(dentroDoArquivo);
        QVERIFY(!gravarDentroDeArquivo.open(QIODevice::WriteOnly));
        QSaveFile salvarDentroDeArquivo(dentroDoArquivo);
        QVERIFY(!salvarDentroDeArquivo.open(QIODevice::WriteOnly));
        QFile lerPasta(dir.path());
        QVERIFY(!lerPasta.open(QIODevice::ReadOnly));
        QSaveFile salvarSobrePasta(dir.path());
        QVERIFY(!salvarSobrePasta.open(QIODevice::WriteOnly));
        QString texto1252, seguro, troca;
        QVERIFY(!TextFile1252::writeLines(dentroDoArquivo, {QStringLiteral("x")}, &texto1252));
        QVERIFY(!SafeFile::writeIfDifferent(dentroDoArquivo, "x", &seguro));
        // replace is asked to move a missing file over an existing one, so the expected reason is
        // that the source is not found.
        QVERIFY(!SafeFile::replace(naoExiste, arquivo, &troca));

        const Caso casos[] = {
            {"ler o que não existe", MotivoArquivo::motivo(lerFaltando), "arquivo ou pasta não encontrado"},
            {"gravar dentro de um arquivo", MotivoArquivo::motivo(gravarDentroDeArquivo), "uma parte do caminho não é uma pasta"},
            {"salvar dentro de um arquivo", MotivoArquivo::motivo(salvarDentroDeArquivo), "uma parte do caminho não é uma pasta"},
            {"ler uma pasta", MotivoArquivo::motivo(lerPasta), "o caminho é de uma pasta, não de um arquivo"},
            {"salvar sobre uma pasta", MotivoArquivo::motivo(salvarSobrePasta), "o caminho é de uma pasta, não de um arquivo"},
            {"texto 1252", texto1252, "uma parte do caminho não é uma pasta"},
            {"gravação segura", seguro, "uma parte do caminho não é uma pasta"},
            {"troca de nome", troca, "arquivo ou pasta não encontrado"},
        };
        for (const Caso& c : casos) {
            // The failure text names the case and the reason actually produced, so a mismatch
            // shows what came back.
            QVERIFY2(c.motivo == c.esperado, qPrintable(QStringLiteral("%1: %2").arg(QString::fromUtf8(c.nome), c.motivo)));
            QVERIFY2(!temPalavraDoSistema(c.motivo), c.nome);
        }
    }
};

QTEST_GUILESS_MAIN(TstMotivoArquivo)
#include "tst_motivoarquivo.moc"
