#include "VistaMese.h"

#include "RigaGriglia.h"
#include "core/Formato.h"
#include "core/Numeri.h"
#include "store/Registrazioni.h"
#include "store/TotaliCassa.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>

namespace {

// Shows at most as many progress repaints as a screen can: every fifth row, and not sooner
// than a frame after the last one.
constexpr qint64 intervalloRidisegnoMs = 30;

} // namespace

VistaMese::VistaMese(ArchivioDati &archivio, Messaggi &messaggi, QWidget *finestra, const Controlli &controlli)
    : QObject(finestra), m_archivio(archivio), m_messaggi(messaggi), m_finestra(finestra), m_c(controlli)
{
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
    m_totali.entrateMese = Importo();
    m_totali.usciteMese = Importo();
    PulisciGrdGesca();
    m_messaggi.cursoreAttesa();
    try {
        int r = 0;
        int c = 0;
        QElapsedTimer ultimoRidisegno;
        ultimoRidisegno.start();
        PercorriMese(m_archivio, primoGiorno, [&](const RegistrazioneCassa &registrazione) {
            const RigaGriglia riga = RigaGriglia::daRegistrazione(registrazione);
            m_totali.entrateMese += ValoreImporto(riga.entrate);
            m_totali.usciteMese += ValoreImporto(riga.uscite);
            m_c.grdGesca->aggiungiRiga(riga.celle(), ++r);
            if (++c == 5) {
                c = 0;
                if (ultimoRidisegno.elapsed() >= intervalloRidisegnoMs) {
                    m_c.grdGesca->viewport()->repaint();
                    ultimoRidisegno.restart();
                }
            }
        });
        SaveTotaliMese(primoGiorno.year(), primoGiorno.month());
        AggiornaTotaliPrecedenti(primoGiorno);
        m_messaggi.cursoreNormale();
    } catch (const std::exception &errore) {
        m_messaggi.cursoreNormale();
        RefreshTotali();
        m_messaggi.beep();
        m_messaggi.mostra(TestoErroreTabella(QStringLiteral("Zentovo"), CodiceErrore(errore)),
                          QStringLiteral("Zentovo"), Messaggi::Icona::Nessuna);
    }
}

void VistaMese::PulisciGrdGesca()
{
    CursoreAttesa attesa(m_messaggi);
    GrigliaMese *g = m_c.grdGesca;
    g->setRowCount(0); // leaves the heading alone: all entry rows at once, not one by one
    g->aggiungiRiga(QString());
}

void VistaMese::SaveTotaliMese(int anno, int mese)
{
    SalvaTotaliMese(m_archivio, {qint16(anno), qint16(mese), m_totali.entrateMese, m_totali.usciteMese});
}

void VistaMese::OpenTotaliPrecedenti(int anno, int mese)
{
    m_totali.entratePrecedenti = Importo();
    m_totali.uscitePrecedenti = Importo();
    try {
        const TotaliPrecedenti somma = SommaTotaliPrecedenti(m_archivio, anno, mese);
        m_totali.entratePrecedenti = somma.entrate;
        m_totali.uscitePrecedenti = somma.uscite;
    } catch (const std::exception &errore) {
        m_messaggi.beep();
        m_messaggi.mostra(TestoErroreTabella(QStringLiteral("Totali di Cassa"), CodiceErrore(errore)), titolo(),
                          Messaggi::Icona::Esclamazione);
    }
    m_messaggi.cursoreNormale();
}

void VistaMese::AggiornaTotaliPrecedenti(QDate primoGiorno)
{
    const QDate giornoPrima = primoGiorno.addDays(-1);
    OpenTotaliPrecedenti(giornoPrima.year(), giornoPrima.month());
    RefreshTotali();
}

void VistaMese::RefreshTotali()
{
    std::array<QString, 8> testi;
    try {
        testi = m_totali.testi();
    } catch (const ErroreImporto &) {
        // A sum beyond the currency range: the boxes say so rather than show a wrong figure.
        testi.fill(AllineaADestra(QStringLiteral("Overflow"), 14));
    }
    for (size_t i = 0; i < testi.size(); ++i)
        m_c.totali[i]->setText(testi[i]);
}

void VistaMese::grdGesca_Click()
{
    GrigliaMese *g = m_c.grdGesca;
    if (g->rigaCorrente() != 0)
        g->selezionaRighe(g->primaRigaSelezionata(), g->ultimaRigaSelezionata());
}

void VistaMese::grdGesca_DblClick()
{
    GrigliaMese *g = m_c.grdGesca;
    m_messaggi.cursoreAttesa();
    const int riga = g->rigaCorrente();
    const QString numero = g->testoCella(riga, 4).trimmed();
    if (numero.isEmpty()) {
        m_messaggi.cursoreNormale();
        return;
    }
    try {
        const auto registrazione = CercaRegistrazione(m_archivio, numero);
        if (!registrazione) {
            m_messaggi.beep();
            m_messaggi.cursoreNormale();
            return;
        }
        emit registrazioneDaModificare(*registrazione, riga);
        m_messaggi.cursoreNormale();
    } catch (const std::exception &errore) {
        m_messaggi.cursoreNormale();
        m_messaggi.beep();
        m_messaggi.mostra(QStringLiteral("Errore nella lettura dell'archivio Zentovo \r\rCodice Errore : %1")
                              .arg(CodiceErrore(errore)),
                          titolo(), Messaggi::Icona::Esclamazione);
    }
}

void VistaMese::cmdCopia_Click()
{
    QGuiApplication::clipboard()->setText(m_c.grdGesca->testoSelezione());
    m_messaggi.beep();
    m_messaggi.mostra(QStringLiteral("Le celle selezionate sono state copiate nella clipboard"),
                      m_finestra->windowTitle(), Messaggi::Icona::Esclamazione);
}
