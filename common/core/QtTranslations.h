#pragma once
// Qt's own texts (the print, page and file dialogs, the standard buttons) in Brazilian
// Portuguese: Qt's translation of its base module for pt_BR, from Qt's translations folder
// (Debian's qt6-translations-l10n) or a "translations" folder beside the program. Without
// it the program runs on with Qt's English texts.

#include <QString>
#include <QStringList>

class QCoreApplication;

// Loads and installs the translation from the first folder that has it; `pastas` empty means
// the usual ones above. Returns whether one was installed.
bool installQtTranslations(QCoreApplication& app, const QStringList& pastas = {});
