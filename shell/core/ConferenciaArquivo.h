#pragma once
// What the installation of an update archive asks of the archive before and while it extracts
// it (ConferenciaArquivo.cpp): whether the container reaches its own end (RAR 4 and 5, ZIP, the
// reader's own look at the last bytes), whether its compression's checksums hold, and the
// user's reason when it doesn't. Shared by ArquivoAtualizacao.cpp only.

#include <QFile>
#include <QHash>
#include <QString>

#include <archive.h>
#include <archive_entry.h>

namespace ArquivoAtualizacao::Conferencia {

struct Leitor {
    archive* a = nullptr;
    Leitor() : a(archive_read_new())
    {
        archive_read_support_format_all(a);
        archive_read_support_filter_all(a);
    }
    ~Leitor() { archive_read_free(a); }
    Leitor(const Leitor&) = delete;
    Leitor& operator=(const Leitor&) = delete;
};

// Where walking a RAR archive's blocks ends: at its end block, where the bytes ran out, or at
// a block that is not what the format writes.
enum class FimRar { Inteiro, Cortado, Danificado };

// How the compressed stream an archive comes in (tar.gz, tar.xz, tar.bz2) stands.
enum class Compressao { Integra, Cortada, Danificada, SemConferencia, Grande };

QString nomeDaEntrada(archive_entry* e);
QString caminhoRelativo(const QString& nome);
bool mesmoNome(const QString& a, const QString& b);
quint32 crc32(const char* dados, qsizetype n, quint32 crc = 0);
FimRar rar5Fim(const QString& arquivo, QHash<QString, quint32>* crcs = nullptr);
FimRar rar4Fim(const QString& arquivo, QHash<QString, quint32>* crcs = nullptr);
QString fimDoArquivo(archive* a, const QString& arquivo, qint64 noFim);
bool compressaoConferida(int filtro);
int compressaoDe(archive* a);
int compressaoPelosBytes(const QString& arquivo);
Compressao conferirCompressao(const QString& arquivo, int filtro, qint64 limite);
bool dadosConferidos(archive* a, int filtro);
QString motivoDanificado(const QString& entrada);
QString motivoDaFalha(archive* a, const QString& arquivo, qint64 limite, int filtro, const QString& entrada = {});
QString falhaAoGravar(const QFile& f, const QString& entrada);
extern const QString kTrabalho;
extern const QString kCortado;
extern const QString kCompressaoDanificada;
extern const QString kCompressaoSemConferencia;
extern const QString kDadosSemConferencia;

} // namespace ArquivoAtualizacao::Conferencia
