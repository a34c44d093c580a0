#pragma once
// Installation of the update archive (any format libarchive reads: rar, zip, tar …) into
// the program's folder, in two steps so that the folder is never left half-updated:
//
//  1. prepara(): every entry is extracted into a folder of its own (.atualizacao/novos)
//     and checked — its name, its kind, its checksum as the format keeps it, its size
//     within the limits — and the place of each file in the program's folder is checked.
//     Until this has passed for the whole archive, nothing in the program's folder changes.
//  2. instala(): the files are moved in, keeping their folders; a file they replace is
//     set aside (.atualizacao/anteriores) until the update is concluded. When a move
//     fails, everything moved so far is put back as it was.
//
// Refused whole, before anything is written: a name that would leave the folder (an
// absolute path, a drive letter, a ".." step), a link or device entry, a name given
// twice, a file that would replace the installation's own settings or data (Param.ini,
// Conexao.ini, firebird/, BANCO DE DADOS/, img/ — in any folder) or the updater's own
// folders, a place in the program's folder reached through a link, a damaged entry, an
// archive that does not end the way its format ends a whole one (cut short between two
// entries, as an interrupted download leaves it), a compressed stream (gzip, xz, bzip2)
// whose own checksums or end don't agree over the whole file (the archive's reader stops at
// the archive's end and never reads them), a compression that keeps no such checksum, an
// archive whose files' data nothing checks (a plain tar or cpio, a RAR 5 file whose header
// gives no CRC32), and an entry or archive beyond the size limits. The reason given (erro())
// is this program's own: an archive cut short is told as such, one the reader fails on
// otherwise (a RAR header whose CRC doesn't agree among them) as damaged; the reader's own
// text goes to the log.
//
// A process killed while moving files leaves the set-aside files behind; the next
// installation in that folder first puts them back.

#include <QString>
#include <QStringList>

#include <vector>

namespace ArquivoAtualizacao {

struct Limites {
    qint64 porArquivo = qint64(512) * 1024 * 1024;
    qint64 total = qint64(1024) * 1024 * 1024;
};

// True when an entry name stays inside the folder it is extracted into.
bool nomeSeguro(const QString& nome);

// True when a path (folders separated by '/') names the installation's own settings or
// data, or the updater's folders: an archive may not replace them.
bool nomeProtegido(const QString& caminho);

class Instalacao {
public:
    Instalacao(const QString& arquivo, const QString& pastaPrograma, Limites limites = {});
    ~Instalacao();
    Instalacao(const Instalacao&) = delete;
    Instalacao& operator=(const Instalacao&) = delete;

    // Step 1. False (with erro()) when the archive is refused; the program's folder is
    // then as it was (after putting back what an earlier installation cut short left).
    bool prepara();
    // The files of the archive, paths relative to the program's folder, in archive order.
    const QStringList& arquivos() const { return m_arquivos; }

    // Step 2. False (with erro()) when a file could not be moved in; everything moved so
    // far has then been put back.
    bool instala();
    // Puts back everything instala() moved in (a later step of the update failed).
    void desfaz();
    // The update stands: the set-aside files and the extraction folder are removed.
    void conclui();

    QString erro() const { return m_erro; }

private:
    struct Movido {
        QString destino;
        QString anterior; // empty when the file is new
    };
    QString trabalho() const;
    QString novos() const;
    QString anteriores() const;
    bool extrai();
    qint64 limiteDescompactado() const;
    bool verificaDestinos();
    void recuperaInterrompida();

    QString m_arquivo;
    QString m_pasta;
    Limites m_limites;
    QStringList m_arquivos;
    std::vector<Movido> m_movidos;
    QStringList m_pastasCriadas;
    bool m_preparada = false;
    bool m_concluida = false;
    QString m_erro;
};

} // namespace ArquivoAtualizacao
