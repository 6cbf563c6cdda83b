#pragma once

#include "controls/CreaInTwip.h"
#include "core/Calendario.h"
#include "core/Messaggi.h"
#include "print/SceltaStampante.h"
#include "register/AreaRegistrazione.h"
#include "register/VistaMese.h"
#include "store/ArchivioDati.h"

#include <QDate>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <memory>

class AzioniZentovo;
class GuidaZentovo;
class MenuGriglia;
class PreferenzeUtente;
class VistaModerna;
class frmRicerca;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class ValutaBox;

// The main window's controls, each made once from the window's tables.
struct ControlliZentovo {
    QScrollArea *vsSfondo = nullptr; // the scrolling work area
    QFrame *Frame2 = nullptr;
    VistaMese::Controlli mese{}; // grid, month tabs, year list, totals
    ControlliRegistrazione registrazione;
    QLabel *lblIva = nullptr;
    QLabel *lblImponibileIva = nullptr;
    QLabel *lblImpostaIva = nullptr;
    QLabel *lblDataDoc = nullptr;
    QFrame *pnlControlli = nullptr; // the command bar
    QPushButton *cmdEsci = nullptr;
    QPushButton *cmdStampa = nullptr;
    QPushButton *cmdServizi = nullptr;
    QPushButton *cmdCodiciIva = nullptr;
    QPushButton *cmdSituazioneIva = nullptr;
    QPushButton *cmdInfo = nullptr;
    QPushButton *cmdCopia = nullptr;
    QLabel *Label7 = nullptr; // "Anno"
    // The totals area by row (month, brought forward, general) and column (receipts, payments,
    // balance): each row's caption, and each box with the letter before it (none for the
    // balance brought forward).
    std::array<QLabel *, 3> etichetteTotali{};
    std::array<QLineEdit *, 9> lettereTotali{};
    std::array<QLineEdit *, 9> caselleTotali{};
};

// The main window: month grid, entry area, totals and the command bar.
class frmZentovo : public QMainWindow {
    Q_OBJECT

public:
    frmZentovo(ArchivioDati &archivio, Messaggi &messaggi, QWidget *parent = nullptr);
    ~frmZentovo() override;

    // Where the user's choice of view is kept: without it the window opens in the classic
    // view and a choice lasts for this run.
    void impostaPreferenze(const PreferenzeUtente &preferenze);
    // "Vista moderna": the work area filling the window, with a menu bar of every command.
    void impostaVistaModerna(bool moderna);
    bool vistaModerna() const;
    // Every window and text larger or smaller (IngrandimentoSchermo), kept for the user.
    void ingrandimento(void (*cambia)());

    // The month of `oggi` that a start shows, read in advance on another core while the window
    // is built: given to avvia, it spares the start its reading.
    static std::unique_ptr<MeseAnticipato> anticipaMeseDiAvvio(ArchivioDati &archivio, QDate oggi);
    // The start-up sequence from the caption on; `oggi` chooses the month shown.
    void avvia(QDate oggi, std::unique_ptr<MeseAnticipato> meseAnticipato = {});

    void Carica_parametri_predefiniti();
    void ImpostaGestioni();
    // Brings the control into the work area's visible part; without margins it is only just
    // brought in.
    enum class Margini { Con, Senza };
    void GestisciScoll(QWidget *controllo, Margini margini = Margini::Con);
    void cmdStampa_Click();
    // The print dialog the print button opens: the system's unless a test gives its own.
    void impostaSceltaStampante(SceltaStampante &scelta) { m_sceltaStampante = &scelta; }
    void cmdServizi_Click();
    // "Cerca registrazioni…" (Ctrl+F, also in the grid's menu): the search window, made at
    // the first use and kept, shown again over this window with the text to search focused.
    void apriRicerca();
    // The search window once it has been opened.
    frmRicerca *ricerca() const;
    // "Copie di sicurezza…" (Ctrl+Maiusc+B, also in the grid's menu): the copies window; a copy
    // restored there is shown at once.
    void apriCopie();

    const ControlliZentovo &controlli() const { return m_c; }
    // The years this archive is kept for, as read at start and extended by the user.
    const AnniGestiti &anniGestiti() const { return m_anni; }
    VistaMese &vista() { return *m_vista; }
    MenuGriglia &menuGriglia() { return *m_menuGriglia; }
    const AzioniZentovo &azioni() const { return *m_azioni; }
    GuidaZentovo &guida() { return *m_guida; }
    AreaRegistrazione &area() { return *m_area; }
    bool gestioneIva() const { return m_gestioneIva; }
    const QString &codiceIvaStandard() const { return m_codiceIvaStandard; }
    bool ivaTrimestrale() const { return m_ivaTrimestrale; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // A year after the managed ones is offered to the user: Sì extends the range to it for
    // this archive, No leaves the range as it is and the question comes back at the next start.
    void proponiAnnoCorrente(int anno);
    // Everything shown read again from the archive's file, which now holds a copy restored.
    void mostraArchivioRipristinato();
    void creaAreaLavoro();
    void creaBarraComandi();
    // The window's commands, from their one table, into the grid's menu.
    void creaAzioni();
    // The modern view's work area and command bar over the window's central part as it is now.
    void disponiVistaModerna();
    // The classic work area and command bar for the window's size: the designed places, the
    // work area scrolling where the window is smaller.
    void disponiVistaClassica();
    // A choice of the user's not kept for the next start is said, once a run.
    void preferenzaSalvata(bool salvata);
    ValutaBox *importo(QWidget *contenitore, const char *nome, PostoTwip posto);

    ArchivioDati &m_archivio;
    Messaggi &m_messaggi;
    VistaMese *m_vista = nullptr;
    AreaRegistrazione *m_area = nullptr;
    MenuGriglia *m_menuGriglia = nullptr;
    std::unique_ptr<AzioniZentovo> m_azioni;
    GuidaZentovo *m_guida = nullptr;
    std::unique_ptr<VistaModerna> m_vistaModerna;
    const PreferenzeUtente *m_preferenze = nullptr;
    bool m_preferenzaNonSalvataDetta = false;
    QPointer<frmRicerca> m_ricerca;

    AnniGestiti m_anni;

    // Parameters
    bool m_gestioneIva = false;
    QString m_codiceIvaStandard;
    bool m_ivaTrimestrale = false;

    ControlliZentovo m_c;
    QPointer<QWidget> m_controlloAttivo; // the last control of the window that had the focus
    SceltaStampanteQt m_dialogoStampa;
    SceltaStampante *m_sceltaStampante = &m_dialogoStampa;
};
