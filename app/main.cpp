#include "PreferenzeUtente.h"
#include "avvio/Avvio.h"
#include "avvio/TraduzioniQt.h"
#include "controls/AiutoPittura.h"
#include "controls/CampiUnaRiga.h"
#include "controls/CaratteriSchermo.h"
#include "controls/MessaggiQt.h"
#include "core/OrdineLettura.h"
#include "frmZentovo.h"
#include "riga/RigaDiComando.h"
#include "splash/frmBrelina.h"

#include <QApplication>
#include <QDir>
#include <QProcess>

#include <thread>

namespace {

// The seconds the splash stays on: 3, unless ZENTOVO_ATTESA_SPLASH says otherwise. Only the
// start-up benchmark sets it, to 0, to time the start without the splash.
int attesaSplash()
{
    bool letta = false;
    const int secondi = qEnvironmentVariableIntValue("ZENTOVO_ATTESA_SPLASH", &letta);
    return letta && secondi >= 0 ? secondi : 3;
}

// The program started again as this run was started, once this run has let go of everything,
// its lock included: declared before the start, it ends after it.
struct RiavvioAllaFine {
    bool richiesto = false;
    ~RiavvioAllaFine()
    {
        if (richiesto)
            QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
    }
};

} // namespace

int main(int argc, char *argv[])
{
    const RigaDiComando riga(argc, argv);
    if (riga.senzaFinestra())
        return riga.esegui(argc, argv);
    ImpostaLinguaItaliana();
    // On another core while the window is built; joined before the program ends.
    const std::jthread ordine(PreparaOrdineLettura);
    QApplication app(argc, argv);
    LimitaAiutoPittura();
    QApplication::setApplicationName(QStringLiteral("Zentovo"));
    CampiSuUnaRiga(app);
    InstallaTraduzioniQt(app);
    SostituisciCaratteriMancanti();
    // The windows are laid out in twips for the classic dialog font: the controls they give no
    // font of their own use it, so their captions fit as laid out.
    QApplication::setFont(CarattereSchermo(QStringLiteral("MS Sans Serif"), 8.25));
    MessaggiQt messaggi;
    const QDir cartella(QCoreApplication::applicationDirPath());

    // A splash shown for no time at all is not seen: it is left out.
    if (const int attesa = attesaSplash(); attesa > 0)
        clsViewPicture(messaggi).Brelina(cartella.filePath(QStringLiteral("LOGOINI.JPG")), attesa);

    RiavvioAllaFine riavvio;
    Avvio avvio(riga.percorsoArchivio(), messaggi);
    ArchivioDati *archivio = avvio.apri();
    if (!archivio)
        return 1;
    const QDate oggi = QDate::currentDate();
    // Read on another core while the window is built.
    auto meseAnticipato = frmZentovo::anticipaMeseDiAvvio(*archivio, oggi);
    frmZentovo finestra(*archivio, messaggi);
    avvio.controlla(finestra, finestra.vista());
    finestra.avvia(oggi, std::move(meseAnticipato));
    const PreferenzeUtente preferenze;
    finestra.impostaPreferenze(preferenze);
    // The check may have ended during a start-up message, before the window is shown.
    if (avvio.controllo().inutilizzabile()) {
        riavvio.richiesto = avvio.daRiavviare();
        return riavvio.richiesto ? 0 : 1;
    }
    finestra.showMaximized();
    const int esito = app.exec();
    riavvio.richiesto = avvio.daRiavviare();
    return esito;
}
