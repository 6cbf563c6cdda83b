#pragma once

#include <QString>

class QCoreApplication;

// Qt's own texts (the print and file dialogs, the context menu of a text box) in Italian, as
// the rest of the program speaks. Loads qtbase_it.qm from `cartella`, by default where Qt keeps
// its translations; false when the file is missing or unreadable, and Qt then speaks English:
// the program works the same.
bool InstallaTraduzioniQt(QCoreApplication &applicazione, const QString &cartella = {});
