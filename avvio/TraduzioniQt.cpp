#include "TraduzioniQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

struct TestoQt {
    const char *contesto; // the class of Qt that shows it
    const char *inglese;
    const char *italiano;
};

// What Qt's Italian file leaves in English in the dialogs the program opens.
constexpr TestoQt testiMancanti[] = {
    // The print dialog: its Options tab, and the list of pages of its Copies tab.
    {"QPrintSettingsOutput", "Double Sided Printing", "Stampa fronte/retro"},
    {"QPrintSettingsOutput", "Off", "No"},
    {"QPrintSettingsOutput", "Long side binding", "Rilegatura sul lato lungo"},
    {"QPrintSettingsOutput", "Short side binding", "Rilegatura sul lato corto"},
    {"QPrintSettingsOutput", "Pages", "Pagine"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. "
     "E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "Indicare pagine o intervalli separati da virgole; un intervallo è dato da due numeri separati da un "
     "trattino. Per esempio 3,5-7,9 stampa le pagine 3, 5, 6, 7 e 9."},
    {"QPrintDialog", "Invalid Pages Definition", "Pagine non valide"},
    {"QPrintDialog",
     "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to define ranges "
     "and make sure ranges do not intersect with each other.",
     "%1 non è scritto correttamente. Separare pagine e intervalli con ',', indicare gli intervalli con '-' e "
     "fare in modo che non si sovrappongano."},
    {"QPrintDialog", "Duplex Settings Conflicts", "Conflitti nella stampa fronte/retro"},
    {"QPrintDialog", "There are conflicts in duplex settings. Do you want to fix them?",
     "Le impostazioni della stampa fronte/retro sono in conflitto. Correggerle?"},
    // The printer's properties: the tab of its own options and their conflicts.
    {"QPrintPropertiesWidget", "Advanced", "Avanzate"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "Alcune opzioni sono in conflitto: correggerle."},
    {"QPrintPropertiesDialog", "Page Setup Conflicts", "Conflitti nell'impostazione pagina"},
    {"QPrintPropertiesDialog", "There are conflicts in page setup options. Do you want to fix them?",
     "Le opzioni dell'impostazione pagina sono in conflitto. Correggerle?"},
    {"QPrintPropertiesDialog", "Advanced Option Conflicts", "Conflitti nelle opzioni avanzate"},
    {"QPrintPropertiesDialog", "There are conflicts in some advanced options. Do you want to fix them?",
     "Alcune opzioni avanzate sono in conflitto. Correggerle?"},
    {"QPPDOptionsModel", "Name", "Nome"},
    {"QPPDOptionsModel", "Value", "Valore"},
    // The kind of an entry in the file dialog.
    {"QAbstractFileIconProvider", "Drive", "Unità"},
    {"QAbstractFileIconProvider", "Folder", "Cartella"},
    {"QAbstractFileIconProvider", "Shortcut", "Collegamento"},
    {"QAbstractFileIconProvider", "Unknown", "Sconosciuto"},
};

// The table above as a translation. A table compiled in rather than a .qm file of our own: a
// score of texts needs no tool in the build and no file beside the program that could go
// missing.
class TraduzioniMancanti : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char *contesto, const char *testo, const char *, int) const override
    {
        for (const TestoQt &voce : testiMancanti)
            if (qstrcmp(voce.contesto, contesto) == 0 && qstrcmp(voce.inglese, testo) == 0)
                return QString::fromUtf8(voce.italiano);
        return {};
    }
    bool isEmpty() const override { return false; }
};

} // namespace

void ImpostaLinguaItaliana()
{
    // The file dialog writes its dates and sizes in the system's language, which Qt reads from the
    // environment once, the first time any locale is made: made first here, with Italian in
    // LC_ALL, it keeps it. The variable is put back before the application sets the C library's
    // locale from the environment, and before any program is started with it.
    const bool impostata = qEnvironmentVariableIsSet("LC_ALL");
    const QByteArray prima = qgetenv("LC_ALL");
    qputenv("LC_ALL", QByteArrayLiteral("it_IT.UTF-8"));
    QLocale::system();
    if (impostata)
        qputenv("LC_ALL", prima);
    else
        qunsetenv("LC_ALL");
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}

bool InstallaTraduzioniQt(QCoreApplication &applicazione, const QString &cartella)
{
    // Owned by the application, so they last as long as the texts they give.
    auto *traduttore = new QTranslator(&applicazione);
    if (!traduttore->load(QStringLiteral("qtbase_it"),
                          cartella.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : cartella)) {
        delete traduttore;
        return false;
    }
    // Qt asks the translation installed last first: Qt's own file, then ours only for the texts
    // that file has none for, so a newer Qt's own Italian takes over.
    QCoreApplication::installTranslator(new TraduzioniMancanti(&applicazione));
    return QCoreApplication::installTranslator(traduttore);
}
