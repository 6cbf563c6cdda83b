/*
 * Lists the archive's safety copies, makes a new one on request and puts a chosen one in place of
 * the archive. The table is filled at once from names and folder, then a background job describes
 * the copies one by one and hands each result back to its row. m_copie and m_lette run parallel to
 * the table's rows, and a copy can be restored only once it has been read and found whole. A
 * restore verifies the copy, keeps the present archive, writes the new file beside it, swaps the
 * two and only then prunes old copies. Making and restoring a copy both end by building the list
 * again.
 */
#include "frmCopie.h"

#include "cassa/CopieArchivio.h"
#include "controls/AttesaLavoro.h"
#include "controls/Centratura.h"
#include "controls/CreaInTwip.h"
#include "controls/NomiAccessibili.h"
#include "core/Formato.h"
#include "core/SostituzioneFile.h"
#include "store/Registrazioni.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>

#include <sqlite3.h>

namespace {

// Colonne, the last, is the number of columns. The order has to match the header labels in the
// constructor and the cells built in mostraCopia.
enum Colonna { DataOra, Registrazioni, UltimaRegistrazione, Dimensione, Stato, Colonne };

QString quanteRegistrazioni(qint64 voci)
{
    if (voci == 0)
        return QStringLiteral("nessuna registrazione");
    if (voci == 1)
        return QStringLiteral("1 registrazione");
    // Grouped the Italian way whatever the system's language: 12345 gives "12.345 registrazioni".
    return QStringLiteral("%1 registrazioni").arg(QLocale(QLocale::Italian, QLocale::Italy).toString(voci));
}

QString momento(const QDateTime &quando)
{
    return quando.isValid() ? quando.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QStringLiteral("—");
}

} // namespace

frmCopie::frmCopie(ArchivioDati &archivio, Messaggi &messaggi, QWidget *finestraPrincipale)
    : QDialog(finestraPrincipale,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_archivio(archivio), m_messaggi(messaggi)
{
    setObjectName(QStringLiteral("frmCopie"));
    setWindowTitle(QStringLiteral("Copie di sicurezza"));
    // The controls below have fixed places, so the window cannot be resized.
    setFixedSize(DaTwip(9120), DaTwip(5040));

    // Left, top, width and height in twips. Table and last button both end at 9000 (120 + 8880 and
    // 7620 + 1380), which leaves the same margin of 120 as on the left in a window 9120 wide.
    CreaControlli(this, Voce(m_c.lblCartella, "lblCartella", {120, 120, 8880, 300}),
                  Voce(m_c.grdCopie, "grdCopie", {120, 480, 8880, 3900}),
                  Voce(m_c.cmdCrea, "cmdCrea", {120, 4500, 2400, 375}, "&Crea una copia ora"),
                  Voce(m_c.cmdRipristina, "cmdRipristina", {2640, 4500, 1800, 375}, "&Ripristina…"),
                  Voce(m_c.cmdApri, "cmdApri", {4560, 4500, 2100, 375}, "&Apri la cartella"),
                  Voce(m_c.cmdChiudi, "cmdChiudi", {7620, 4500, 1380, 375}, "C&hiudi"));

    const QString cartella = CopieArchivio(m_archivio.percorso()).cartella();
    m_c.lblCartella->setText(QStringLiteral("Copie nella cartella %1").arg(QDir::toNativeSeparators(cartella)));
    m_c.lblCartella->setAccessibleName(m_c.lblCartella->text());

    QTableWidget *tabella = m_c.grdCopie;
    tabella->setColumnCount(Colonne);
    tabella->setHorizontalHeaderLabels({QStringLiteral("Data e ora"), QStringLiteral("Registrazioni"),
                                        QStringLiteral("Ultima registrazione"), QStringLiteral("Dimensione"),
                                        QStringLiteral("Stato")});
    tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabella->setSelectionMode(QAbstractItemView::SingleSelection);
    tabella->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the buttons instead of walking through its cells.
    tabella->setTabKeyNavigation(false);
    tabella->verticalHeader()->hide();
    tabella->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Has to follow the call for all columns, which would otherwise undo it; the last column takes
    // the width left over.
    tabella->horizontalHeader()->setSectionResizeMode(Stato, QHeaderView::Stretch);
    tabella->setAccessibleName(QStringLiteral("Copie, dalla più recente"));
    // Connected before the list is first filled, so that selecting the first row already sets the
    // buttons.
    connect(tabella, &QTableWidget::currentCellChanged, this, &frmCopie::aggiornaPulsanti);

    m_c.cmdCrea->setToolTip(QStringLiteral("Fa ora una copia verificata dell'archivio"));
    m_c.cmdRipristina->setToolTip(QStringLiteral("Rimette la copia scelta al posto dell'archivio"));
    m_c.cmdApri->setToolTip(QStringLiteral("Apre la cartella delle copie"));
    m_c.cmdChiudi->setToolTip(QStringLiteral("Chiude la finestra"));
    // In a dialog a push button is an automatic default, and Enter pressed in the table could
    // start a copy or a restore.
    for (QPushButton *pulsante : {m_c.cmdCrea, m_c.cmdRipristina, m_c.cmdApri, m_c.cmdChiudi})
        pulsante->setAutoDefault(false);
    connect(m_c.cmdCrea, &QPushButton::clicked, this, &frmCopie::cmdCrea_Click);
    connect(m_c.cmdRipristina, &QPushButton::clicked, this, &frmCopie::cmdRipristina_Click);
    connect(m_c.cmdApri, &QPushButton::clicked, this, &frmCopie::cmdApri_Click);
    connect(m_c.cmdChiudi, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(m_c.grdCopie, m_c.cmdCrea);
    setTabOrder(m_c.cmdCrea, m_c.cmdRipristina);
    setTabOrder(m_c.cmdRipristina, m_c.cmdApri);
    setTabOrder(m_c.cmdApri, m_c.cmdChiudi);

    NominaControlli(this);
    CentraFinestra(this);
    // Comes after the columns, buttons and connections are ready, since it fills the first and
    // sets the second.
    elenca();
    m_c.grdCopie->setFocus();
}

QString frmCopie::titolo() const
{
    return windowTitle().toUpper();
}

void frmCopie::elenca()
{
    const CopieArchivio copie(m_archivio.percorso());
    const QDir cartella(copie.cartella());
    // Built by walking the names backwards, so the last name lands in row 0, as the table
    // announces itself newest first. The position in this list is the row number used everywhere
    // below.
    QStringList percorsi;
    const QStringList nomi = copie.copie();
    for (auto nome = nomi.crbegin(); nome != nomi.crend(); ++nome)
        percorsi << cartella.filePath(*nome);

    // What the names and the folder tell at once; entries and the check come from the reading.
    m_copie.clear();
    // Begins again with nothing read, even for copies described in an earlier listing, so none can
    // be restored until it has been checked anew.
    m_lette = QList<bool>(percorsi.size(), false);
    for (const QString &percorso : percorsi)
        m_copie << DescrizioneDalNome(percorso);
    m_c.grdCopie->setRowCount(int(m_copie.size()));
    for (int riga = 0; riga < m_copie.size(); ++riga)
        mostraCopia(riga);
    if (!m_copie.isEmpty())
        m_c.grdCopie->setCurrentCell(0, 0);
    // Needed besides the signal: with no copies, or with the current cell already at 0, 0,
    // selecting the row signals nothing.
    aggiornaPulsanti();

    // The job works on its own copy of the paths and touches no member of the window. Table and
    // lists change only in the pieces of work it delivers, each carrying its row and its result by
    // value.
    m_lettura.avvia(
        [this, percorsi](LavoroInDisparte::Lavoro &lavoro) {
            // An interruption is noticed between one copy and the next; a check already begun runs
            // to its end.
            for (int riga = 0; riga < percorsi.size() && !lavoro.interrotto(); ++riga) {
                const DescrizioneCopia letta = DescriviCopia(percorsi[riga]);
                lavoro.consegna([this, riga, letta] {
                    m_copie[riga] = letta;
                    m_lette[riga] = true;
                    mostraCopia(riga);
                    // The row just read may be the selected one: Ripristina, disabled when the
                    // window opens, becomes available as soon as the first copy proves whole.
                    aggiornaPulsanti();
                });
            }
        },
        [this](EsitoLavoro<void> &) { aggiornaPulsanti(); });
}

void frmCopie::mostraCopia(int riga)
{
    const DescrizioneCopia &copia = m_copie[riga];
    const bool letta = m_lette[riga];
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    // In the order of the Colonna values. Entry count and last date stay blank until the copy has
    // been read and found whole, so that an unknown count is not shown as 0. Sizes count 1024
    // bytes to the kilobyte: 1536 bytes show as 1,5.
    const QString celle[Colonne] = {
        momento(copia.fatta), letta && copia.integra ? italiano.toString(copia.registrazioni) : QString(),
        letta && copia.ultimaRegistrazione.isValid() ? FormattaData(copia.ultimaRegistrazione) : QString(),
        italiano.formattedDataSize(copia.dimensione, 1, QLocale::DataSizeTraditionalFormat),
        !letta          ? QStringLiteral("Verifica in corso…")
        : copia.integra ? QStringLiteral("Integra")
                        : QStringLiteral("Danneggiata: non si può ripristinare")};
    for (int colonna = 0; colonna < Colonne; ++colonna) {
        auto *cella = new QTableWidgetItem(celle[colonna]);
        if (colonna == Registrazioni || colonna == Dimensione)
            cella->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The table owns the item and deletes the one it replaces, so a row can be shown again any
        // number of times.
        m_c.grdCopie->setItem(riga, colonna, cella);
    }
}

void frmCopie::aggiornaPulsanti()
{
    const int riga = m_c.grdCopie->currentRow();
    // The current row is -1 when nothing is selected, and it can change while the table is being
    // resized, so the bounds are tested before either list is indexed.
    m_c.cmdRipristina->setEnabled(riga >= 0 && riga < m_copie.size() && m_lette[riga] && m_copie[riga].integra);
}

void frmCopie::cmdCrea_Click()
{
    // The job gets the path by value and builds its own CopieArchivio from it, without using the
    // window's archive object.
    const QString archivio = m_archivio.percorso();
    try {
        const TestiAttesa testi{windowTitle(), QStringLiteral("Copia di sicurezza dell'archivio in corso..."),
                                QStringLiteral("Annulla"), QStringLiteral("Annullamento della copia...")};
        AttendiLavoro(this, m_messaggi, testi, {}, [archivio](LavoroInDisparte::Lavoro &lavoro) {
            return CopieArchivio(archivio).copia(QDateTime::currentDateTime(), lavoro.interruzione());
        }).prendi();
    } catch (const std::exception &errore) {
        // An interrupt is the user's own Annulla and needs no message; other errors are reported
        // with their code and the folder.
        if (CodiceErrore(errore) != SQLITE_INTERRUPT)
            AvvisaCopiaNonRiuscita(m_messaggi, titolo(), CopieArchivio(archivio).cartella(), CodiceErrore(errore));
    }
    // Also after a failure or a cancel, so that the table shows what is really in the folder.
    elenca();
}

void frmCopie::cmdRipristina_Click()
{
    const int riga = m_c.grdCopie->currentRow();
    // The same test that enables the button, repeated because the lists are indexed right after
    // it.
    if (riga < 0 || riga >= m_copie.size() || !m_lette[riga] || !m_copie[riga].integra)
        return;
    // A copy, not a reference: the question and the wait below let the window go on working, and a
    // delivered reading may rewrite m_copie meanwhile.
    const DescrizioneCopia copia = m_copie[riga];
    QString attuale;
    try {
        const qint64 voci = ContaRegistrazioni(m_archivio);
        attuale = voci == 0 ? QStringLiteral("che non ha registrazioni")
                            : QStringLiteral("che ha ") + quanteRegistrazioni(voci);
    } catch (const ErroreArchivio &) {
        // A count that fails does not stop the restore: an archive that cannot be read may be the
        // very reason for it. Only the wording of the question changes.
        attuale = QStringLiteral("di cui non si è potuto contare le registrazioni");
    }
    const QString ultima = copia.ultimaRegistrazione.isValid()
                               ? QStringLiteral(", l'ultima del %1").arg(FormattaData(copia.ultimaRegistrazione))
                               : QString();
    // Any answer but Sì leaves here, before a file has been created or changed.
    if (m_messaggi.avvisa(QStringLiteral("Ripristinare la copia di sicurezza del %1 (%2%3)?\r\rLa copia prende il "
                                         "posto dell'archivio attuale, %4. L'archivio attuale viene prima "
                                         "conservato tra le copie.")
                              .arg(momento(copia.fatta), quanteRegistrazioni(copia.registrazioni), ultima, attuale),
                          titolo(), Messaggi::Icona::Domanda, Messaggi::Pulsanti::SiNo) != Messaggi::Risposta::Si)
        return;

    const QString archivio = m_archivio.percorso();
    // The copy is written beside the archive under a temporary name while the window works on;
    // the archive's connection is closed only for the rename that puts it in place.
    FileProvvisorio provvisorio(archivio, "zentovo-ripristino-", QStringLiteral(".MDB"));
    // Declared outside the try because the pruning and the final message need it after success.
    QString conservato;
    try {
        // Thrown rather than shown here, so that it takes the same way out as the other restore
        // errors.
        if (!provvisorio.valido())
            throw ErroreRipristino(QStringLiteral("impossibile scrivere nella cartella dell'archivio: %1 L'archivio "
                                                  "non è stato toccato.")
                                       .arg(provvisorio.errore()));
        const TestiAttesa testi{windowTitle(), QStringLiteral("Ripristino della copia in corso...")};
        conservato =
            AttendiLavoro(this, m_messaggi, testi, {},
                          [archivio, da = copia.percorso, a = provvisorio.percorso()](LavoroInDisparte::Lavoro &) {
                              // Verified again because the check shown in the list may be old by
                              // now. It comes first, so a damaged copy stops the job before the
                              // present archive is kept or anything is written. The job ignores
                              // its parameter and so does not react to an interruption.
                              VerificaCopiaDaRipristinare(da);
                              const QString tenuto = ConservaArchivioPrimaDelRipristino(archivio);
                              ScriviCopiaRipristinata(da, a);
                              return tenuto;
                          })
                .prendi();
        // Everything slow has been done by now; a rename that fails throws from inside the call.
        m_archivio.sostituisciFile([&] {
            if (!provvisorio.sostituisci(archivio))
                throw ErroreRipristino(QStringLiteral("ripristino non riuscito: la copia non ha potuto prendere il "
                                                      "nome dell'archivio. L'archivio è com'era."));
        });
    } catch (const ErroreRipristino &errore) {
        m_messaggi.avvisa(errore.frase(), titolo(), Messaggi::Icona::Esclamazione);
        // The present archive may already have been kept among the copies before the failure, so
        // the list can have a new row.
        elenca();
        return;
    } catch (const ErroreArchivio &errore) {
        // Like the catch above it returns, so pruning, signal and closing message follow a
        // complete restore only.
        m_messaggi.avvisa(QStringLiteral("L'archivio non può essere riaperto: chiudere il programma e riavviarlo. "
                                         "(Codice errore = %1)")
                              .arg(errore.codice()),
                          titolo(), Messaggi::Icona::Critico);
        return;
    }
    // Only now may the copies be pruned: never the one restored, nor the archive just kept.
    CopieArchivio(archivio).sfoltisci({copia.percorso, conservato});
    // Sent before the message, which waits for the user, so that listeners need not wait for it to
    // be closed.
    emit archivioRipristinato();
    m_messaggi.mostra(QStringLiteral("L'archivio è stato ripristinato dalla copia del %1.\r\rL'archivio di prima è "
                                     "conservato tra le copie come %2.")
                          .arg(momento(copia.fatta), QFileInfo(conservato).fileName()),
                      titolo(), Messaggi::Icona::Informazione);
    // The archive just kept adds a row, and the pruning may have removed others.
    elenca();
}

void frmCopie::cmdApri_Click()
{
    const QString cartella = CopieArchivio(m_archivio.percorso()).cartella();
    // The folder of the copies may not exist yet; then the one holding the archive is opened.
    const QString daAprire = QFileInfo::exists(cartella) ? cartella : QFileInfo(m_archivio.percorso()).absolutePath();
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(daAprire)))
        m_messaggi.avvisa(QStringLiteral("Impossibile aprire la cartella\r%1").arg(QDir::toNativeSeparators(daAprire)),
                          titolo(), Messaggi::Icona::Esclamazione);
}
