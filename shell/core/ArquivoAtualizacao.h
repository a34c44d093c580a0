#pragma once
// Extraction of the update archive (any format libarchive reads: rar, zip, tar …).
// Files are extracted without their folder names into one folder, as the update
// expects; an archive with an entry that would leave the folder (an absolute path, a
// drive letter, a ".." step) or with a link or device entry is refused whole, before
// anything is written.

#include <QString>
#include <QStringList>

namespace ArquivoAtualizacao {

struct Resultado {
    bool ok = false;
    QString erro;          // why the archive was refused or could not be extracted
    QStringList arquivos;  // names written into the folder, in the archive's order
};

// True when an entry name stays inside the folder it is extracted into.
bool nomeSeguro(const QString& nome);

Resultado extrairSemPastas(const QString& arquivo, const QString& pastaDestino);

} // namespace ArquivoAtualizacao
