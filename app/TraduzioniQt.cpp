#include "TraduzioniQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool InstallaTraduzioniQt(QCoreApplication &applicazione, const QString &cartella)
{
    // Owned by the application, so it lasts as long as the texts it gives.
    auto *traduttore = new QTranslator(&applicazione);
    if (!traduttore->load(QStringLiteral("qtbase_it"),
                          cartella.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : cartella)) {
        delete traduttore;
        return false;
    }
    return QCoreApplication::installTranslator(traduttore);
}
