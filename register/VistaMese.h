#pragma once

#include "GrigliaMese.h"
#include "cassa/MeseAnticipato.h"
#include "cassa/ModelloGrigliaMese.h"
#include "core/Messaggi.h"
#include "store/ArchivioDati.h"
#include "store/Record.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QList>
#include <QTabBar>

#include <array>
#include <memory>
#include <optional>

// The month shown: the grid of its entries, the month tabs and year list that choose it, and
// the totals area. The entries and the running totals live in the month model; the controls
// only show them.
class VistaMese : public QObject {
    Q_OBJECT

public:
    struct Controlli {
        GrigliaMese *grdGesca;
        QTabBar *tabMesi;
        QComboBox *cmbAnno;
        // txtEntrateMese, txtUsciteMese, txtSaldoFineMese, txtEntrateMeseP, txtUsciteMeseP,
        // txtEntrateGenerali, txtUsciteGenerali, txtSaldo
        std::array<QLineEdit *, 8> totali;
    };

    // `finestra` gives the caption that titles the messages.
    VistaMese(ArchivioDati &archivio, Messaggi &messaggi, QWidget *finestra, const Controlli &controlli);

    // The first day of the month chosen by the tabs and the year list.
    QDate MeseCorrente() const;
    void CaricaMese(QDate primoGiorno);
    // The next load takes this month instead of reading it, when it is the same month.
    void anticipa(std::unique_ptr<MeseAnticipato> mese) { m_anticipato = std::move(mese); }
    void SaveTotaliMese(int anno, int mese);
    // Called once the archive's check has passed: stores the totals of the months opened while
    // it ran, summed again from their entries, and shows a failure of a read held back meanwhile.
    void controlloSuperato();
    // The failure of a read or write of a table, as the main window shows it: a damaged file
    // found before the archive's check has passed is the check's to say, once, with the copy it
    // offers, and is held back until the check passes.
    void erroreTabella(const QString &tabella, int codice, const QString &titolo,
                       Messaggi::Icona icona = Messaggi::Icona::Esclamazione);
    // The totals brought forward to the month shown, summed again.
    void OpenTotaliPrecedenti();
    // The same, then shown with the others; the grid and the month totals stay as they are.
    void aggiornaTotaliPrecedenti();
    void RefreshTotali();
    // The eight texts of the totals area as RefreshTotali writes them, in the order of
    // Controlli::totali.
    std::array<QString, 8> testiTotali() const;

    // Shows the month of `data` as the user's own choice of year and month would (each change
    // loads the month), then selects the row of entry `numero` and brings it into view. False,
    // with nothing changed, while the year list or the tabs cannot be used (an entry is being
    // modified) or when the year is not in the list; false too when the month has no such entry.
    bool mostraRegistrazione(QDate data, qint32 numero);

    void grdGesca_Click();
    void grdGesca_DblClick();
    void cmdCopia_Click();

    const MeseRegistro &mese() const { return m_modello.mese(); }
    ModelloGrigliaMese &modello() { return m_modello; }
    const Controlli &controlli() const { return m_c; }

signals:
    // A double click found the entry of `riga`.
    void registrazioneDaModificare(const RegistrazioneCassa &registrazione, int riga);

private:
    QString titolo() const;
    void salvaTotaliInSospeso();

    ArchivioDati &m_archivio;
    Messaggi &m_messaggi;
    QWidget *m_finestra;
    Controlli m_c;
    ModelloGrigliaMese m_modello;
    std::unique_ptr<MeseAnticipato> m_anticipato;
    // Months opened before the check of the archive passed, whose totals are yet to be stored.
    QList<QDate> m_totaliInSospeso;
    struct ErroreInSospeso {
        QString tabella;
        int codice;
        QString titolo;
        Messaggi::Icona icona;
    };
    std::optional<ErroreInSospeso> m_erroreInSospeso;
};
