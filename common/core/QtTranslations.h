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

// The program's language whatever the machine's locale says: Brazilian Portuguese is the
// default locale of everything built afterwards (the calendars' month and day names, the
// charts' numbers, the standard dialogs), and Qt's own texts are installed as above. Called
// first thing by each program that shows a window.
void usarPortuguesDoBrasil(QCoreApplication& app);
