/*
 * Describes a window's widgets as JSON and builds from that a look-alike made of plain Qt widgets.
 * descrivi walks down from the central widget, and costruisci walks the description the same way,
 * making one widget for each object. The two share the keys and the names under "tipo", so a
 * change in one needs its match in the other. Button icons travel as PNG files beside the JSON, so
 * the building side needs the folder the describing side filled. Table contents and signal
 * connections are not carried over.
 */
#include "SpecchioFinestra.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>

namespace {

QJsonArray testi(const QStringList &elenco)
{
    return QJsonArray::fromStringList(elenco);
}

// A missing key gives an empty list, because toArray() returns an empty array for a value that
// isn't one.
QStringList testi(const QJsonValue &elenco)
{
    QStringList risultato;
    for (const QJsonValue &v : elenco.toArray())
        risultato << v.toString();
    return risultato;
}

// Takes the first kind that matches, so the order matters: tables, labels and scroll areas are
// QFrames too, and are tested before the plain frame. Only scroll areas, frames and plain groups
// are descended into; the inner parts of a combo box or a table come with the widget itself.
QJsonObject descrivi(const QWidget &w, const QDir &icone)
{
    QJsonObject d;
    const QRect g = w.geometry();
    d["geometria"] = QJsonArray{g.x(), g.y(), g.width(), g.height()};
    // Only a font set on the widget itself is recorded; the others are inherited in the mirror as
    // well.
    if (w.testAttribute(Qt::WA_SetFont))
        d["carattere"] = w.font().toString();
    // isVisibleTo tells whether the widget would show if its parent did, so the answer holds for a
    // window not yet shown, and a child hidden only through its parent is not marked.
    if (w.parentWidget() && !w.isVisibleTo(w.parentWidget()))
        d["nascosto"] = true;
    if (auto *tabella = qobject_cast<const QTableView *>(&w)) {
        d["tipo"] = "tabella";
        QStringList titoli;
        QJsonArray larghezze;
        for (int c = 0; c < tabella->model()->columnCount(); ++c) {
            titoli << tabella->model()->headerData(c, Qt::Horizontal).toString();
            larghezze.append(tabella->columnWidth(c));
        }
        d["colonne"] = testi(titoli);
        d["larghezze"] = larghezze;
        d["altezzaRiga"] = tabella->verticalHeader()->defaultSectionSize();
        // isHidden rather than isVisible, which would be false for every header while the window
        // is not on screen.
        d["intestazioneVerticale"] = !tabella->verticalHeader()->isHidden();
    } else if (auto *linguette = qobject_cast<const QTabBar *>(&w)) {
        d["tipo"] = "linguette";
        QStringList nomi;
        for (int i = 0; i < linguette->count(); ++i)
            nomi << linguette->tabText(i);
        d["testi"] = testi(nomi);
        d["espanse"] = linguette->expanding();
    } else if (auto *elenco = qobject_cast<const QComboBox *>(&w)) {
        d["tipo"] = "elenco";
        QStringList voci;
        for (int i = 0; i < elenco->count(); ++i)
            voci << elenco->itemText(i);
        d["testi"] = testi(voci);
        d["modificabile"] = elenco->isEditable();
    } else if (auto *campo = qobject_cast<const QLineEdit *>(&w)) {
        d["tipo"] = "campo";
        d["testo"] = campo->text();
        d["allineamento"] = int(campo->alignment());
        d["solaLettura"] = campo->isReadOnly();
    } else if (auto *pulsante = qobject_cast<const QPushButton *>(&w)) {
        d["tipo"] = "pulsante";
        d["testo"] = pulsante->text();
        if (!pulsante->icon().isNull()) {
            // The file is named after the button's objectName, so each button with an icon needs a
            // name of its own: two alike would write the same file.
            const QString nome = QStringLiteral("%1.png").arg(pulsante->objectName());
            pulsante->icon().pixmap(pulsante->iconSize()).save(icone.filePath(nome));
            d["icona"] = nome;
        }
    } else if (auto *etichetta = qobject_cast<const QLabel *>(&w)) {
        d["tipo"] = "etichetta";
        d["testo"] = etichetta->text();
    } else if (auto *scorrimento = qobject_cast<const QScrollArea *>(&w)) {
        d["tipo"] = "scorrimento";
        // The scroll area must hold a widget, as the pointer is used unchecked.
        d["contenuto"] = descrivi(*scorrimento->widget(), icone);
    } else {
        auto *cornice = qobject_cast<const QFrame *>(&w);
        d["tipo"] = cornice ? "cornice" : "gruppo";
        if (cornice)
            d["forma"] = int(cornice->frameShape());
        QJsonArray figli;
        // Layouts and other objects that aren't widgets are passed over, and so are child dialogs,
        // which are windows of their own. A frame with a layout and two labels gives two entries.
        for (const QObject *o : w.children())
            if (auto *figlio = qobject_cast<const QWidget *>(o); figlio && !figlio->isWindow())
                figli.append(descrivi(*figlio, icone));
        d["figli"] = figli;
    }
    return d;
}

// Builds the widget described by d, with all that is inside it, as a child of genitore. An unknown
// or missing "tipo" gives a plain QWidget.
QWidget *costruisci(const QJsonObject &d, QWidget *genitore, const QDir &icone)
{
    const QString tipo = d["tipo"].toString();
    QWidget *w = nullptr;
    if (tipo == "tabella") {
        auto *tabella = new QTableView(genitore);
        const QStringList colonne = testi(d["colonne"]);
        // One empty row stands for the contents. The table is the model's parent, so the two are
        // deleted together.
        auto *modello = new QStandardItemModel(1, int(colonne.size()), tabella);
        modello->setHorizontalHeaderLabels(colonne);
        tabella->setModel(modello);
        const QJsonArray larghezze = d["larghezze"].toArray();
        // The widths come after setModel, since until then the table has no columns to size.
        for (int c = 0; c < larghezze.size(); ++c)
            tabella->setColumnWidth(c, larghezze[c].toInt());
        tabella->verticalHeader()->setDefaultSectionSize(d["altezzaRiga"].toInt());
        tabella->verticalHeader()->setVisible(d["intestazioneVerticale"].toBool());
        w = tabella;
    } else if (tipo == "linguette") {
        auto *linguette = new QTabBar(genitore);
        for (const QString &testo : testi(d["testi"]))
            linguette->addTab(testo);
        linguette->setExpanding(d["espanse"].toBool());
        w = linguette;
    } else if (tipo == "elenco") {
        auto *elenco = new QComboBox(genitore);
        elenco->setEditable(d["modificabile"].toBool());
        elenco->addItems(testi(d["testi"]));
        w = elenco;
    } else if (tipo == "campo") {
        auto *campo = new QLineEdit(d["testo"].toString(), genitore);
        campo->setAlignment(Qt::Alignment(d["allineamento"].toInt()));
        campo->setReadOnly(d["solaLettura"].toBool());
        w = campo;
    } else if (tipo == "pulsante") {
        auto *pulsante = new QPushButton(d["testo"].toString(), genitore);
        if (d.contains("icona"))
            pulsante->setIcon(QIcon(icone.filePath(d["icona"].toString())));
        w = pulsante;
    } else if (tipo == "etichetta") {
        w = new QLabel(d["testo"].toString(), genitore);
    } else if (tipo == "scorrimento") {
        auto *scorrimento = new QScrollArea(genitore);
        scorrimento->setFrameShape(QFrame::NoFrame);
        // Built without a parent because setWidget takes ownership. Its geometry is already set by
        // then, so the scroll area keeps that size.
        scorrimento->setWidget(costruisci(d["contenuto"].toObject(), nullptr, icone));
        w = scorrimento;
    } else {
        QWidget *contenitore = nullptr;
        if (tipo == "cornice") {
            auto *cornice = new QFrame(genitore);
            cornice->setFrameShape(QFrame::Shape(d["forma"].toInt()));
            contenitore = cornice;
        } else {
            contenitore = new QWidget(genitore);
        }
        // The children attach themselves through the parent they are given, so the returned
        // pointers aren't needed. Keeping their order keeps which one lies on top where they
        // overlap.
        for (const QJsonValue &figlio : d["figli"].toArray())
            costruisci(figlio.toObject(), contenitore, icone);
        w = contenitore;
    }
    // Places are fixed as recorded, relative to the parent; the mirror's containers have no
    // layouts to move them.
    const QJsonArray g = d["geometria"].toArray();
    w->setGeometry(g[0].toInt(), g[1].toInt(), g[2].toInt(), g[3].toInt());
    if (d.contains("carattere")) {
        QFont carattere;
        carattere.fromString(d["carattere"].toString());
        w->setFont(carattere);
    }
    // The key is written only for hidden widgets, and a missing one reads as false. An explicit
    // hide() keeps the widget hidden when its parent is shown.
    if (d["nascosto"].toBool())
        w->hide();
    return w;
}

} // namespace

// The window must have a central widget. Icons are saved into icone as a side effect, so the
// folder must exist and be writable.
QJsonObject DescriviFinestra(const QMainWindow &finestra, const QDir &icone)
{
    QJsonObject d;
    d["titolo"] = finestra.windowTitle();
    d["centro"] = descrivi(*finestra.centralWidget(), icone);
    return d;
}

// The window takes ownership of the central widget and sizes it itself, so the geometry recorded
// for that one widget gives way to the window's; those inside keep theirs.
void CostruisciSpecchio(QMainWindow &specchio, const QJsonObject &descrizione, const QDir &icone)
{
    specchio.setWindowTitle(descrizione["titolo"].toString());
    specchio.setCentralWidget(costruisci(descrizione["centro"].toObject(), nullptr, icone));
}
