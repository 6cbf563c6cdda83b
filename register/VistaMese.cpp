#include "VistaMese.h"

#include "cassa/ScritturaCassa.h"

#include "core/Formato.h"
#include "store/ErroreArchivio.h"
#include "store/Registrazioni.h"
#include "store/TotaliCassa.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <utility>

namespace {

// Shows at most as many progress repaints as a screen can: every fifth row, and not sooner
// than a frame after the last one.
constexpr qint64 intervalloRidisegnoMs = 30;

} // namespace

VistaMese::VistaMese(ArchivioDati &archivio, Messaggi &messaggi, QWidget *finestra, const Controlli &controlli)
    : QObject(finestra), m_archivio(archivio), m_messaggi(messaggi), m_finestra(finestra), m_c(controlli)
{
    m_c.grdGesca->impostaModello(&m_modello);
    connect(m_c.tabMesi, &QTabBar::currentChanged, this, [this] { CaricaMese(MeseCorrente()); });
    connect(m_c.cmbAnno, &QComboBox::currentIndexChanged, this, [this] { CaricaMese(MeseCorrente()); });
    connect(m_c.grdGesca, &GrigliaMese::Click, this, &VistaMese::grdGesca_Click);
    connect(m_c.grdGesca, &GrigliaMese::DblClick, this, &VistaMese::grdGesca_DblClick);
}

QString VistaMese::titolo() const
{
    return m_finestra->windowTitle().toUpper();
}

QDate VistaMese::MeseCorrente() const
{
    return QDate(m_c.cmbAnno->currentText().toInt(), m_c.tabMesi->currentIndex() + 1, 1);
}

void VistaMese::CaricaMese(QDate primoGiorno)
{
    if (!primoGiorno.isValid())
        return; // the year list is still empty while the window is being built
    CursoreAttesa attesa(m_messaggi);
    try {
        // The first load, whichever month it asks for, ends the read made in advance.
        const std::unique_ptr<MeseAnticipato> anticipato = std::move(m_anticipato);
        if (auto letto = anticipato ? anticipato->prendi(primoGiorno) : std::nullopt) {
            m_modello.adotta(std::move(*letto));
        } else {
            QElapsedTimer ultimoRidisegno;
            ultimoRidisegno.start();
            m_modello.carica(m_archivio, primoGiorno, [&] {
                if (ultimoRidisegno.elapsed() >= intervalloRidisegnoMs) {
                    m_modello.mostraVociLette();
                    m_c.grdGesca->viewport()->repaint();
                    ultimoRidisegno.restart();
                }
            });
        }
        m_c.grdGesca->disponiRighe();
        SaveTotaliMese(primoGiorno.year(), primoGiorno.month());
        aggiornaTotaliPrecedenti();
    } catch (const std::exception &errore) {
        RefreshTotali();
        erroreTabella(QStringLiteral("Zentovo"), CodiceErrore(errore), QStringLiteral("Zentovo"),
                      Messaggi::Icona::Nessuna);
    }
}

void VistaMese::erroreTabella(const QString &tabella, int codice, const QString &titolo, Messaggi::Icona icona)
{
    if (FileDanneggiato(codice) && m_archivio.scrittureInSospeso()) {
        if (!m_erroreInSospeso)
            m_erroreInSospeso = ErroreInSospeso{tabella, codice, titolo, icona};
        return;
    }
    m_messaggi.erroreTabella(tabella, codice, titolo, icona);
}

void VistaMese::controlloSuperato()
{
    salvaTotaliInSospeso();
    // The check found the file sound, yet a read failed: that failure is no longer the check's.
    if (const auto errore = std::exchange(m_erroreInSospeso, std::nullopt))
        m_messaggi.erroreTabella(errore->tabella, errore->codice, errore->titolo, errore->icona);
}

void VistaMese::SaveTotaliMese(int anno, int mese)
{
    // Nothing is written before the archive's check has passed, and the window does not wait
    // for it: the month's totals are shown from memory and stored once it has passed.
    if (m_archivio.scrittureInSospeso()) {
        const QDate primoGiorno(anno, mese, 1);
        if (!m_totaliInSospeso.contains(primoGiorno))
            m_totaliInSospeso << primoGiorno;
        return;
    }
    const TotaliRegistro &totali = m_modello.mese().totali();
    SalvaTotaliMese(m_archivio, {qint16(anno), qint16(mese), totali.entrateMese, totali.usciteMese});
}

void VistaMese::salvaTotaliInSospeso()
{
    if (m_totaliInSospeso.isEmpty())
        return;
    // Summed again when stored: an entry written meanwhile has moved the totals of its month.
    try {
        RiallineaTotaliMesi(m_archivio, std::exchange(m_totaliInSospeso, {}));
    } catch (const std::exception &errore) {
        m_messaggi.erroreTabella(QStringLiteral("Totali di Cassa"), CodiceErrore(errore), titolo());
    }
}

void VistaMese::OpenTotaliPrecedenti()
{
    try {
        m_modello.caricaTotaliPrecedenti(m_archivio);
    } catch (const std::exception &errore) {
        erroreTabella(QStringLiteral("Totali di Cassa"), CodiceErrore(errore), titolo());
    }
}

void VistaMese::aggiornaTotaliPrecedenti()
{
    OpenTotaliPrecedenti();
    RefreshTotali();
}

std::array<QString, 8> VistaMese::testiTotali() const
{
    std::array<QString, 8> testi;
    try {
        testi = m_modello.mese().totali().testi();
    } catch (const ErroreImporto &) {
        // A sum beyond the currency range: the boxes say so rather than show a wrong figure.
        testi.fill(AllineaADestra(QStringLiteral("Overflow"), 14));
    }
    return testi;
}

void VistaMese::RefreshTotali()
{
    const std::array<QString, 8> testi = testiTotali();
    for (size_t i = 0; i < testi.size(); ++i)
        m_c.totali[i]->setText(testi[i]);
}

bool VistaMese::mostraRegistrazione(QDate data, qint32 numero)
{
    const int anno = m_c.cmbAnno->findText(QString::number(data.year()));
    if (anno < 0 || !m_c.cmbAnno->isEnabled() || !m_c.tabMesi->isEnabled() || !m_c.grdGesca->isEnabled())
        return false;
    m_c.cmbAnno->setCurrentIndex(anno);
    m_c.tabMesi->setCurrentIndex(data.month() - 1);
    for (int riga = 0; riga < m_modello.rowCount(); ++riga) {
        if (m_modello.numero(riga) == numero) {
            m_c.grdGesca->selezionaRighe(riga + 1, riga + 1);
            m_c.grdGesca->scrollTo(m_modello.index(riga, 0));
            return true;
        }
    }
    return false;
}

void VistaMese::grdGesca_Click()
{
    GrigliaMese *g = m_c.grdGesca;
    if (g->rigaCorrente() != 0)
        g->selezionaRighe(g->primaRigaSelezionata(), g->ultimaRigaSelezionata());
}

void VistaMese::grdGesca_DblClick()
{
    CursoreAttesa attesa(m_messaggi);
    const std::optional<qint32> numero = m_c.grdGesca->numeroCorrente();
    if (!numero)
        return;
    try {
        const auto registrazione = CercaRegistrazione(m_archivio, *numero);
        if (!registrazione) {
            m_messaggi.beep();
            return;
        }
        emit registrazioneDaModificare(*registrazione, m_c.grdGesca->rigaCorrente());
    } catch (const std::exception &errore) {
        m_messaggi.avvisa(QStringLiteral("Errore nella lettura dell'archivio Zentovo \r\rCodice Errore : %1")
                              .arg(CodiceErrore(errore)),
                          titolo());
    }
}

void VistaMese::cmdCopia_Click()
{
    QGuiApplication::clipboard()->setText(m_c.grdGesca->testoSelezione());
    m_messaggi.avvisa(QStringLiteral("Le celle selezionate sono state copiate nella clipboard"),
                      m_finestra->windowTitle());
}
