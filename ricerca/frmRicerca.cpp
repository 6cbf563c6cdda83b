/*
 * Searches the cash entries by text, VAT code, amount and date, and lists what it finds in a
 * window of its own. cerca() turns the fields into criteria and starts m_ricerca, whose signals
 * bring rows into m_modello in batches until finita or fallita ends the run. The count, the sums,
 * the copy and the CSV export read that model, so they cover the rows received so far. Opening a
 * result hands its date and number to VistaMese, which moves the main window to that month.
 */
#include "frmRicerca.h"

#include "cassa/CampiTesto.h"
#include "cassa/EsportazioneCsv.h"
#include "controls/AttesaLavoro.h"
#include "controls/CampoData.h"
#include "controls/Centratura.h"
#include "controls/CreaInTwip.h"
#include "controls/NomiAccessibili.h"
#include "controls/ValutaBox.h"
#include "core/Formato.h"
#include "core/Numeri.h"
#include "core/Twip.h"
#include "store/Campi.h"
#include "store/ErroreArchivio.h"

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QTableView>

#include <algorithm>

namespace {

// The choices of the amount's side, in the order of CriteriRicerca::Lato.
constexpr const char *latiImporto[] = {"Entrate o uscite", "Entrate", "Uscite"};

// No value means a sum that has no figure to show, so the label reads Overflow instead of an
// amount.
QString testoImporto(const std::optional<Importo> &importo)
{
    return importo ? FormattaCampo(importo, QString()) : QStringLiteral("Overflow");
}

} // namespace

frmRicerca::frmRicerca(ArchivioDati &archivio, Messaggi &messaggi, VistaMese &vista, QWidget *finestraPrincipale)
    : QDialog(finestraPrincipale), m_messaggi(messaggi), m_vista(vista), m_ricerca(archivio.percorso())
{
    setObjectName(QStringLiteral("frmRicerca"));
    setWindowTitle(QStringLiteral("Cerca registrazioni"));
    // Not modal, so the main window can be used while the results stay listed, and shows the entry
    // picked here.
    setModal(false);
    resize(DaTwip(10590), DaTwip(6720));

    ControlliRicerca &c = m_c;
    // Numbers are twips: left, top, width, height. txtTesto starts at 1320 and is 5400 wide, so it
    // ends at 6720, just before lblCodiceIva at 6900. The amount boxes also need m_messaggi, which
    // is why CreaInTwip makes them between the calls.
    CreaControlli(this, Voce(c.lblTesto, "lblTesto", {120, 150, 1200, 255}, "&Testo"),
                  Voce(c.txtTesto, "txtTesto", {1320, 120, 5400, 315}),
                  Voce(c.lblCodiceIva, "lblCodiceIva", {6900, 150, 1000, 255}, "Codice &Iva"),
                  Voce(c.txtCodiceIva, "txtCodiceIva", {7920, 120, 600, 315}),
                  Voce(c.lblImportoDa, "lblImportoDa", {120, 570, 1200, 255}, "I&mporto da"));
    c.txtImportoDa = CreaInTwip<ValutaBox>(this, "txtImportoDa", {1320, 540, 1455, 315}, m_messaggi);
    CreaControlli(this, Voce(c.lblImportoA, "lblImportoA", {2880, 570, 300, 255}, "a"));
    c.txtImportoA = CreaInTwip<ValutaBox>(this, "txtImportoA", {3240, 540, 1455, 315}, m_messaggi);
    CreaControlli(this, Voce(c.cmbLato, "cmbLato", {4860, 540, 1860, 315}, nullptr, "Importo in"),
                  Voce(c.lblDal, "lblDal", {120, 990, 1200, 255}, "&Date dal"),
                  Voce(c.txtDal, "txtDal", {1320, 960, 1335, 315}), Voce(c.lblAl, "lblAl", {2880, 990, 300, 255}, "al"),
                  Voce(c.txtAl, "txtAl", {3240, 960, 1335, 315}, nullptr, "Date fino al"),
                  Voce(c.cmdCerca, "cmdCerca", {9000, 120, 1335, 375}, "&Cerca"),
                  Voce(c.grdRisultati, "grdRisultati", {120, 1440, 10350, 4200}, nullptr, "Registrazioni trovate"),
                  Voce(c.lblTrovate, "lblTrovate", {120, 5760, 3900, 255}),
                  Voce(c.lblTotaleEntrate, "lblTotaleEntrate", {4080, 5760, 3000, 255}),
                  Voce(c.lblTotaleUscite, "lblTotaleUscite", {7200, 5760, 3270, 255}),
                  Voce(c.cmdCopia, "cmdCopia", {120, 6180, 1335, 375}, "C&opia"),
                  Voce(c.cmdEsporta, "cmdEsporta", {1560, 6180, 2100, 375}, "&Esporta in CSV…"),
                  Voce(c.cmdChiudi, "cmdChiudi", {9135, 6180, 1335, 375}, "Chiudi"));
    for (ValutaBox *importo : {c.txtImportoDa, c.txtImportoA}) {
        importo->leggiProprieta(ValutaBox::proprietaImporto());
        // A box left empty sets no bound; written as 0,00 it would find only amounts of zero.
        importo->setVuotoSeLasciatoVuoto(true);
    }
    // The label beside this box is only "a", which says nothing when read aloud alone.
    c.txtImportoA->setAccessibleName(QStringLiteral("Importo fino a"));
    c.txtCodiceIva->setMaxLength(3);
    for (const char *lato : latiImporto)
        c.cmbLato->addItem(QString::fromUtf8(lato));
    // The buddy gives each label's underlined letter a target: Alt+T moves the focus to txtTesto.
    c.lblTesto->setBuddy(c.txtTesto);
    c.lblCodiceIva->setBuddy(c.txtCodiceIva);
    c.lblImportoDa->setBuddy(c.txtImportoDa);
    c.lblDal->setBuddy(c.txtDal);
    c.txtTesto->setToolTip(QStringLiteral("Parte della descrizione, senza badare a maiuscole e accenti"));

    QTableView *g = c.grdRisultati;
    g->setModel(&m_modello);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::ExtendedSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for the next control instead of walking through its cells.
    g->setTabKeyNavigation(false);
    g->setWordWrap(false);
    g->verticalHeader()->hide();
    // One fixed height for the rows, the font height plus 4 pixels, so none is measured by its
    // contents as batches arrive.
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 4);
    for (size_t i = 0; i < ColonneRicerca.size(); ++i)
        g->setColumnWidth(int(i), DaTwip(ColonneRicerca[i].larghezzaTwip));

    const std::initializer_list<QWidget *> ordine = {c.txtTesto, c.txtCodiceIva, c.txtImportoDa, c.txtImportoA,
                                                     c.cmbLato,  c.txtDal,       c.txtAl,        c.cmdCerca,
                                                     g,          c.cmdCopia,     c.cmdEsporta,   c.cmdChiudi};
    // Links each control to the one before it, hence the start at the second: twelve controls make
    // eleven links. The pairs must run from first to last, or a later link would undo an earlier
    // one.
    for (auto w = ordine.begin() + 1; w != ordine.end(); ++w)
        QWidget::setTabOrder(*(w - 1), *w);

    connect(c.cmdCerca, &QPushButton::clicked, this, &frmRicerca::cerca);
    connect(c.cmdCopia, &QPushButton::clicked, this, &frmRicerca::copia);
    connect(c.cmdEsporta, &QPushButton::clicked, this, &frmRicerca::esporta);
    connect(c.cmdChiudi, &QPushButton::clicked, this, &QWidget::close);
    connect(g, &QTableView::doubleClicked, this, &frmRicerca::mostraRisultato);
    // Ctrl+F here goes back to the text to search, ready to be typed over.
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] {
        m_c.txtTesto->setFocus(Qt::ShortcutFocusReason);
        m_c.txtTesto->selectAll();
    });
    // Active only while the list itself has the focus, so Ctrl+C in a text field still copies that
    // field's text.
    connect(new QShortcut(QKeySequence::Copy, g, nullptr, nullptr, Qt::WidgetShortcut), &QShortcut::activated, this,
            &frmRicerca::copia);

    connect(&m_ricerca, &RicercaRegistrazioni::trovate, this,
            [this](quint64, const QList<RegistrazioneCassa> &registrazioni) {
                // Taken before the rows are added: only the first batch with rows sets the current
                // row, and later ones leave the user's choice where it is.
                const bool primi = m_modello.quante() == 0;
                m_modello.aggiungi(registrazioni);
                if (primi && m_modello.quante() > 0)
                    m_c.grdRisultati->setCurrentIndex(m_modello.index(0, 0));
                aggiornaConteggio();
            });
    connect(&m_ricerca, &RicercaRegistrazioni::finita, this, [this] {
        // Cleared before the count is written, or the label would go on saying that the search is
        // running.
        m_inCorso = false;
        aggiornaConteggio();
        // A screen reader says how the search went without the user looking for it.
        QAccessibleEvent esito(m_c.lblTrovate, QAccessible::Alert);
        QAccessible::updateAccessibility(&esito);
    });
    // The rows received before the failure stay in the list, and the count is brought up to date
    // before the message opens.
    connect(&m_ricerca, &RicercaRegistrazioni::fallita, this, [this](quint64, int codice) {
        m_inCorso = false;
        aggiornaConteggio();
        m_messaggi.erroreTabella(QStringLiteral("Zentovo"), codice, titolo());
    });

    NominaControlli(this);
    aggiornaConteggio();
    CentraDopoMostrata(this);
}

QString frmRicerca::titolo() const
{
    return windowTitle().toUpper();
}

// Reads the fields into criteria. An amount or date left blank stays without a value and sets no
// bound; one that cannot be read gives a message, takes the focus and makes the result empty.
std::optional<CriteriRicerca> frmRicerca::criteri()
{
    CriteriRicerca criteri;
    criteri.testo = m_c.txtTesto->text();
    criteri.codiceIva = m_c.txtCodiceIva->text().trimmed();
    // The list position is the enum value, so the two orders must match. With nothing chosen the
    // index is -1, raised to 0, "Entrate o uscite".
    criteri.lato = CriteriRicerca::Lato(qMax(m_c.cmbLato->currentIndex(), 0));
    const auto importo = [this](ValutaBox *box, std::optional<Importo> &valore) {
        if (box->Text().trimmed().isEmpty())
            return true;
        try {
            valore = ValoreImporto(box->Text());
            return true;
        } catch (const ErroreImporto &) {
            m_messaggi.avvisa(QStringLiteral("Importo non valido"), titolo());
            box->setFocus();
            return false;
        }
    };
    // Only an untouched mask counts as blank. With just the day typed, the text differs from
    // DataVuota and goes to LeggiData, which has to accept it as a date.
    const auto leggiData = [this](CampoData *campo, std::optional<QDate> &valore) {
        const QString testo = campo->testoMaschera();
        if (testo == DataVuota)
            return true;
        valore = LeggiData(testo);
        if (valore)
            return true;
        m_messaggi.avvisa(QStringLiteral("Data non valida"), titolo());
        campo->setFocus();
        return false;
    };
    // The checks stop at the first failure, so the user gets one message at a time, for the first
    // wrong field in this order.
    if (!importo(m_c.txtImportoDa, criteri.importoDa) || !importo(m_c.txtImportoA, criteri.importoA) ||
        !leggiData(m_c.txtDal, criteri.dal) || !leggiData(m_c.txtAl, criteri.al))
        return std::nullopt;
    return criteri;
}

// The criteria come first, so a wrong field leaves the previous results in place. The model is
// emptied and the flag set before avvia(), so that whatever the search reports finds them ready.
void frmRicerca::cerca()
{
    const std::optional<CriteriRicerca> c = criteri();
    if (!c)
        return;
    m_modello.svuota();
    m_inCorso = true;
    m_ricerca.avvia(*c);
    aggiornaConteggio();
}

void frmRicerca::aggiornaConteggio()
{
    // Written again after each batch as well as at the start and end, so the figures grow while
    // the search runs. Only a count of 1 takes the singular; 0 takes the plural.
    const qsizetype quante = m_modello.quante();
    QString trovate = quante == 1
                          ? QStringLiteral("1 registrazione trovata")
                          : QStringLiteral("%1 registrazioni trovate").arg(FormattaNumero(qint64(quante), u"#,##0"));
    if (m_inCorso)
        trovate = QStringLiteral("Ricerca in corso… %1").arg(trovate);
    m_c.lblTrovate->setText(trovate);
    m_c.lblTotaleEntrate->setText(QStringLiteral("Entrate: %1").arg(testoImporto(m_modello.totaleEntrate())));
    m_c.lblTotaleUscite->setText(QStringLiteral("Uscite: %1").arg(testoImporto(m_modello.totaleUscite())));
    // A screen reader hears the count and the sums themselves.
    for (QLabel *etichetta : {m_c.lblTrovate, m_c.lblTotaleEntrate, m_c.lblTotaleUscite})
        etichetta->setAccessibleName(etichetta->text());
}

// Opens the current row's entry in the main window. It beeps when there is no current row, and
// also when the view cannot show the entry, for instance while another is being modified or its
// year is not in the list.
void frmRicerca::mostraRisultato()
{
    const QModelIndex corrente = m_c.grdRisultati->currentIndex();
    if (!corrente.isValid()) {
        m_messaggi.beep();
        return;
    }
    const RegistrazioneCassa &r = m_modello.registrazione(corrente.row());
    if (!m_vista.mostraRegistrazione(r.dataRegistrazione, r.numeroProgressivo))
        m_messaggi.beep();
}

void frmRicerca::copia()
{
    QList<int> righe;
    for (const QModelIndex &riga : m_c.grdRisultati->selectionModel()->selectedRows())
        righe << riga.row();
    // The selection comes in no promised order; sorted, rows picked as 5, 2, 9 are copied as 2, 5,
    // 9, the way the list shows them.
    std::sort(righe.begin(), righe.end());
    // With nothing selected the clipboard keeps what it had.
    if (righe.isEmpty()) {
        m_messaggi.beep();
        return;
    }
    QGuiApplication::clipboard()->setText(m_modello.testoRighe(righe));
}

// Exports every row in the model, whatever is selected.
void frmRicerca::esporta()
{
    const QString cartella = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString file = m_sceltaFile->fileDaSalvare(QStringLiteral("Esporta le registrazioni trovate in CSV"),
                                                     QDir(cartella).filePath(QStringLiteral("Zentovo-ricerca.csv")),
                                                     QStringLiteral("File CSV (*.csv)"));
    // An empty name means that no file was chosen, so nothing is written and no message appears.
    if (file.isEmpty())
        return;
    const TestiAttesa testi{windowTitle(), QStringLiteral("Esportazione in CSV in corso...")};
    // The job holds its own copy of the rows and the path, so batches from a search still running
    // do not change what is being written. A false result from EsportaCsv brings up the message
    // with the file and the reason.
    if (!AttendiLavoro(this, m_messaggi, testi, {},
                       [registrazioni = m_modello.registrazioni(), file](LavoroInDisparte::Lavoro &) {
                           return EsportaCsv(registrazioni, file);
                       })
             .prendi())
        m_messaggi.avvisa(QStringLiteral("Impossibile scrivere il file\r%1\r\r%2")
                              .arg(QDir::toNativeSeparators(file), MotivoFileNonScritto()),
                          titolo(), Messaggi::Icona::Esclamazione);
}

// The keypad's Enter carries KeypadModifier, which is masked out so that both Enter keys act
// alike; with Ctrl, Shift or Alt held the key is not taken here.
void frmRicerca::keyPressEvent(QKeyEvent *evento)
{
    // Enter searches from the fields and shows the result from the list; a focused button
    // has taken its own Enter before it gets here.
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) &&
        (evento->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (m_c.grdRisultati->hasFocus())
            mostraRisultato();
        else
            cerca();
        // Ends here so that QDialog does not also press its default button.
        return;
    }
    // Other keys keep the dialog's usual behaviour, such as Escape closing it.
    QDialog::keyPressEvent(evento);
}
