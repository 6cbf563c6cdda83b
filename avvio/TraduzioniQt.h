#pragma once

#include <QString>

class QCoreApplication;

// What Qt writes by itself in its dialogs (the dates and sizes of the file dialog, the names of
// months and days) in Italian, whatever language the system is set to. Called before the
// application is made: Qt reads the system's language once, at its first use. The program's
// own amounts and dates have formats of their own and stay as they are.
void ImpostaLinguaItaliana();

// Qt's own texts (the print and file dialogs, the context menu of a text box) in Italian, as
// the rest of the program speaks. Loads qtbase_it.qm from `cartella`, by default where Qt keeps
// its translations, and behind it the few texts that file leaves in English; false when the
// file is missing or unreadable, and Qt then speaks English: the program works the same.
bool InstallaTraduzioniQt(QCoreApplication &applicazione, const QString &cartella = {});
