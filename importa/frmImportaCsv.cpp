/*
 * Asks how the columns and notations of a CSV text are to be read, beside a preview of its first
 * rows. The constructor builds the controls, sets them from a proposed layout and then connects
 * them; mostraRighe refills the preview and the five column boxes whenever the separator or the
 * heading tick changes. forma() turns the controls back into a layout, and the import button
 * closes the dialog only when that layout reports no defect. The boxes are read by position, not
 * by their text, so the order of their items is part of the logic.
 */
#include "frmImportaCsv.h"

#include "controls/NomiAccessibili.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The rows the window shows of the file.
constexpr int righeMostrate = 10;

// An empty list makes a box that mostraRighe fills later, once the number of columns is known.
QComboBox *scelta(QWidget *genitore, const char *nome, std::initializer_list<const char *> voci)
{
    auto *cmb = new QComboBox(genitore);
    cmb->setObjectName(QString::fromLatin1(nome));
    for (const char *voce : voci)
        cmb->addItem(QString::fromUtf8(voce));
    return cmb;
}

} // namespace

frmImportaCsv::frmImportaCsv(const QString &testo, const FormaCsv &proposta, Messaggi &messaggi, QWidget *parent)
    : QDialog(parent), m_testo(testo), m_messaggi(messaggi)
{
    setObjectName(QStringLiteral("frmImportaCsv"));
    setWindowTitle(QStringLiteral("Importa da CSV"));

    // The order of these items is read elsewhere as a number: here 1 means comma, in the next box
    // 0 means decimal comma, in the date box 1 means year first. Reordering them means changing
    // the constructor's settings, forma() and mostraRighe together.
    cmbSeparatore = scelta(this, "cmbSeparatore", {"Punto e virgola (;)", "Virgola (,)"});
    cmbDecimali = scelta(this, "cmbDecimali", {"Virgola (1.234,56)", "Punto (1,234.56)"});
    cmbFormatoData = scelta(this, "cmbFormatoData", {"gg/mm/aaaa", "aaaa-mm-gg"});
    chkIntestazione = new QCheckBox(QStringLiteral("Prima riga di intesta&zione"), this);
    chkIntestazione->setObjectName(QStringLiteral("chkIntestazione"));
    cmbData = scelta(this, "cmbData", {});
    cmbDescrizione = scelta(this, "cmbDescrizione", {});
    // Both radio buttons have the dialog as parent, so Qt keeps them exclusive without a button
    // group.
    optDueColonne = new QRadioButton(QStringLiteral("Entrate e uscite in due c&olonne"), this);
    optDueColonne->setObjectName(QStringLiteral("optDueColonne"));
    optUnaColonna = new QRadioButton(QStringLiteral("Un solo importo con se&gno (uscite negative)"), this);
    optUnaColonna->setObjectName(QStringLiteral("optUnaColonna"));
    cmbEntrate = scelta(this, "cmbEntrate", {});
    cmbUscite = scelta(this, "cmbUscite", {});
    cmbImporto = scelta(this, "cmbImporto", {});
    grdAnteprima = new QTableWidget(this);
    grdAnteprima->setObjectName(QStringLiteral("grdAnteprima"));
    grdAnteprima->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAnteprima->setMinimumSize(560, 200);
    cmdImporta = new QPushButton(QStringLiteral("&Importa"), this);
    cmdImporta->setObjectName(QStringLiteral("cmdImporta"));
    cmdImporta->setDefault(true);
    cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));

    auto *lettura = new QFormLayout;
    const auto riga = [this](QFormLayout *modulo, const char *testoEtichetta, QWidget *campo, const char *nome) {
        auto *etichetta = new QLabel(QString::fromUtf8(testoEtichetta), this);
        etichetta->setObjectName(QString::fromLatin1(nome));
        // The buddy makes the letter after "&" in the label move the focus to the field, which has
        // no caption of its own to carry a shortcut.
        etichetta->setBuddy(campo);
        modulo->addRow(etichetta, campo);
    };
    riga(lettura, "&Separatore:", cmbSeparatore, "lblSeparatore");
    riga(lettura, "Separatore dei deci&mali:", cmbDecimali, "lblDecimali");
    riga(lettura, "Formato delle da&te:", cmbFormatoData, "lblFormatoData");
    lettura->addRow(chkIntestazione);
    auto *colonne = new QFormLayout;
    riga(colonne, "&Data:", cmbData, "lblData");
    riga(colonne, "D&escrizione:", cmbDescrizione, "lblDescrizione");
    colonne->addRow(optDueColonne);
    riga(colonne, "E&ntrate:", cmbEntrate, "lblEntrate");
    riga(colonne, "&Uscite:", cmbUscite, "lblUscite");
    colonne->addRow(optUnaColonna);
    riga(colonne, "Impo&rto:", cmbImporto, "lblImporto");
    auto *scelte = new QHBoxLayout;
    scelte->addLayout(lettura);
    scelte->addLayout(colonne);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(cmdImporta);
    pulsanti->addWidget(cmdAnnulla);
    auto *etichettaRighe = new QLabel(QStringLiteral("Prime righe del &file:"), this);
    etichettaRighe->setObjectName(QStringLiteral("lblAnteprima"));
    etichettaRighe->setBuddy(grdAnteprima);
    auto *tutto = new QVBoxLayout(this);
    tutto->addWidget(etichettaRighe);
    tutto->addWidget(grdAnteprima);
    tutto->addLayout(scelte);
    tutto->addLayout(pulsanti);

    // Set before the signals are connected, so that mostraRighe runs once below and not at each
    // change.
    cmbSeparatore->setCurrentIndex(proposta.separatore == u',' ? 1 : 0);
    cmbDecimali->setCurrentIndex(proposta.virgolaDecimale ? 0 : 1);
    cmbFormatoData->setCurrentIndex(proposta.dateIso ? 1 : 0);
    chkIntestazione->setChecked(proposta.intestazione);
    (proposta.colonnaImporto >= 0 ? optUnaColonna : optDueColonne)->setChecked(true);
    // Must come before the column boxes are set: until it has run they hold no items to select.
    mostraRighe();
    // Index 0 is "(nessuna)": column n is item n + 1.
    cmbData->setCurrentIndex(std::min(proposta.colonnaData + 1, cmbData->count() - 1));
    // A layout remembered from a wider file is held to the last column: with four columns the box
    // has five items, so column 7 asks for item 8 and gets item 4. A column of -1 gives item 0.
    cmbDescrizione->setCurrentIndex(std::min(proposta.colonnaDescrizione + 1, cmbDescrizione->count() - 1));
    cmbEntrate->setCurrentIndex(std::min(proposta.colonnaEntrate + 1, cmbEntrate->count() - 1));
    cmbUscite->setCurrentIndex(std::min(proposta.colonnaUscite + 1, cmbUscite->count() - 1));
    cmbImporto->setCurrentIndex(std::min(proposta.colonnaImporto + 1, cmbImporto->count() - 1));
    const auto importi = [this] {
        cmbEntrate->setEnabled(optDueColonne->isChecked());
        cmbUscite->setEnabled(optDueColonne->isChecked());
        cmbImporto->setEnabled(optUnaColonna->isChecked());
    };
    // The signal is not connected yet, so the first enabling is done by hand.
    importi();

    // The decimal and date boxes are left out because the preview shows the cells as plain text,
    // whatever those two say.
    connect(cmbSeparatore, &QComboBox::currentIndexChanged, this, &frmImportaCsv::mostraRighe);
    connect(chkIntestazione, &QCheckBox::toggled, this, &frmImportaCsv::mostraRighe);
    // One button is enough: the two are exclusive, so a change of either toggles this one.
    connect(optDueColonne, &QRadioButton::toggled, this, importi);
    connect(cmdImporta, &QPushButton::clicked, this, &frmImportaCsv::cmdImporta_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    NominaControlli(this);
    cmbData->setFocus();
}

void frmImportaCsv::mostraRighe()
{
    // One row more than is shown, so that ten rows of data remain when the first is a heading.
    const QList<QStringList> righe =
        PrimeRigheCsv(m_testo, cmbSeparatore->currentIndex() == 1 ? u',' : u';', righeMostrate + 1);
    qsizetype colonne = 0;
    // Rows may differ in length; the widest of those read here decides how many columns are
    // offered.
    for (const QStringList &r : righe)
        colonne = std::max(colonne, r.size());
    const bool intestazione = chkIntestazione->isChecked() && !righe.isEmpty();
    // The columns named by their number and, with a heading, by it.
    QStringList nomi;
    for (qsizetype c = 0; c < colonne; ++c) {
        // value() gives an empty text where the heading row is shorter than the widest row, and
        // such a column is named by its number alone.
        const QString titolo = intestazione ? righe.first().value(c).trimmed() : QString();
        // The heading is inserted last, so a "%1" inside it is not taken for a place to fill.
        nomi << (titolo.isEmpty() ? QStringLiteral("Colonna %1").arg(c + 1)
                                  : QStringLiteral("Colonna %1: %2").arg(c + 1).arg(titolo));
    }
    grdAnteprima->clear();
    grdAnteprima->setColumnCount(int(colonne));
    grdAnteprima->setHorizontalHeaderLabels(nomi);
    const qsizetype prima = intestazione ? 1 : 0;
    // With eleven rows read, a heading leaves min(10, 10) = 10 and no heading min(11, 10) = 10. An
    // empty text has no heading row to subtract and gives 0.
    grdAnteprima->setRowCount(int(std::max<qsizetype>(0, std::min<qsizetype>(righe.size() - prima, righeMostrate))));
    for (int r = 0; r < grdAnteprima->rowCount(); ++r)
        for (int c = 0; c < righe[r + prima].size(); ++c)
            grdAnteprima->setItem(r, c, new QTableWidgetItem(righe[r + prima][c]));
    for (QComboBox *cmb : {cmbData, cmbDescrizione, cmbEntrate, cmbUscite, cmbImporto}) {
        // Kept before clear(), which resets the index to -1. The choice survives by position, not
        // by name: item 5 becomes item 3 when only three columns are left, and a box filled for
        // the first time goes from -1 to "(nessuna)".
        const int scelta = cmb->currentIndex();
        cmb->clear();
        cmb->addItem(QStringLiteral("(nessuna)"));
        cmb->addItems(nomi);
        cmb->setCurrentIndex(std::min(std::max(scelta, 0), cmb->count() - 1));
    }
}

FormaCsv frmImportaCsv::forma() const
{
    FormaCsv f;
    f.separatore = cmbSeparatore->currentIndex() == 1 ? u',' : u';';
    f.virgolaDecimale = cmbDecimali->currentIndex() == 0;
    f.dateIso = cmbFormatoData->currentIndex() == 1;
    f.intestazione = chkIntestazione->isChecked();
    // The reverse of the constructor's shift: item 0, "(nessuna)", becomes -1 and item 3 becomes
    // column 2.
    f.colonnaData = cmbData->currentIndex() - 1;
    f.colonnaDescrizione = cmbDescrizione->currentIndex() - 1;
    if (optUnaColonna->isChecked()) {
        // A disabled box keeps its selection, so the columns of the option not chosen are cleared
        // here. The constructor relies on it: a colonnaImporto of 0 or more is what selects the
        // single amount option when the layout is proposed again.
        f.colonnaEntrate = -1;
        f.colonnaUscite = -1;
        f.colonnaImporto = cmbImporto->currentIndex() - 1;
    } else {
        f.colonnaEntrate = cmbEntrate->currentIndex() - 1;
        f.colonnaUscite = cmbUscite->currentIndex() - 1;
        f.colonnaImporto = -1;
    }
    return f;
}

void frmImportaCsv::cmdImporta_Click()
{
    const QString difetto = forma().difetto();
    if (!difetto.isEmpty()) {
        m_messaggi.avvisa(difetto, windowTitle().toUpper(), Messaggi::Icona::Esclamazione);
        // The dialog stays open with its choices intact, so the user can correct them and try
        // again.
        return;
    }
    accept();
}
