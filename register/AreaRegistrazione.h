#pragma once

#include "RigaIva.h"
#include "VistaMese.h"
#include "cassa/CampiRegistrazione.h"
#include "core/Messaggi.h"
#include "store/ArchivioDati.h"

#include <QObject>

#include <optional>

// The entry area of the main window: the fields of one entry, their checks and numbering, and
// the buttons that insert, modify and delete entries.
class AreaRegistrazione : public QObject {
    Q_OBJECT

public:
    // `finestra` gives the caption that titles the messages; an entry's date must fall in `anni`,
    // which the window keeps up to date.
    AreaRegistrazione(ArchivioDati &archivio, Messaggi &messaggi, VistaMese &vista, QWidget *finestra,
                      const ControlliRegistrazione &controlli, const AnniGestiti &anni);

    // The number of a new entry; none when the last number in use is the highest there is (the
    // message said so).
    std::optional<qint32> NumeroProCas();
    bool verifica_campi_necessari();
    void azzera_campi();
    void CaricaOperazioni();
    void AggiungiConto();

    void cmdIns_Click();
    void cmdVar_Click();
    void cmdCanc_Click();

    // The entry found by a double click on the grid's `riga`, loaded for modification.
    void caricaRegistrazione(const RegistrazioneCassa &registrazione, int riga);
    int RigaInModifica() const { return m_rigaInModifica; }

    RigaIva &rigaIva() { return *m_rigaIva; }

    CampiRegistrazione campi() const;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    QString titolo() const;
    void erroreTabella(const QString &tabella, int codice);
    void impostaModoModifica(bool modifica);
    // Moves the view to the month of `data` through the year list and the tabs.
    bool spostaAlMeseDi(QDate data);

    ArchivioDati &m_archivio;
    Messaggi &m_messaggi;
    VistaMese &m_vista;
    QWidget *m_finestra;
    ControlliRegistrazione m_c;
    const AnniGestiti &m_anni;
    int m_rigaInModifica = -1;
    // The number of the entry loaded for modification, shown in txtNumProg.
    std::optional<qint32> m_numeroInModifica;
    RigaIva *m_rigaIva;
};
