#pragma once
// Why a file could not be opened, read or written, in the user's words. The system's own
// text (English under a C locale) is never what the user is told: Qt's error kind and the
// system's error number become a short reason in Portuguese, to follow the message's frame
// ("Não foi possível gravar o arquivo X: disco cheio").

#include <QFileDevice>
#include <QString>

namespace MotivoArquivo {

// The reason for a failure of kind `erro` whose system error number (errno) is `codigo`;
// 0 when the system gave none. A number without a reason of its own gives the kind's reason.
QString motivo(QFileDevice::FileError erro, int codigo = 0);

// The reason for the last failure of `f`.
QString motivo(const QFileDevice& f);

// The reason for a failed system call that left `codigo` in errno.
QString motivoSistema(int codigo);

// The system error number behind Qt's text for a failure (what qt_error_string gives for
// it), or 0 when the text is none of the numbers this knows.
int codigoDoTexto(const QString& textoDoSistema);

} // namespace MotivoArquivo
