#pragma once

#include "avvio/RipristinoArchivio.h"
#include "core/Messaggi.h"
#include "store/ArchivioDati.h"
#include "store/LavoroInDisparte.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QTableWidget;

// The copies window's controls.
struct ControlliCopie {
    QLabel *lblCartella = nullptr;
    QTableWidget *grdCopie = nullptr;
    QPushButton *cmdCrea = nullptr;
    QPushButton *cmdRipristina = nullptr;
    QPushButton *cmdApri = nullptr;
    QPushButton *cmdChiudi = nullptr;
};

// "Copie di sicurezza": the copies in Copie/ beside the archive, newest first, each with its
// date, entries, last entry and size, read and checked beside the window; a copy that does not
// pass the check is marked so and cannot be restored. A copy made now, the folder opened in the
// desktop's file manager, and the restore of a copy: the archive as it stands is first kept
// among the copies, then the copy takes its place through the same checked steps as
// `--ripristina`, and the main window shows the books restored. Modal; Escape closes it.
class frmCopie : public QDialog {
    Q_OBJECT

public:
    frmCopie(ArchivioDati &archivio, Messaggi &messaggi, QWidget *finestraPrincipale);

    const ControlliCopie &controlli() const { return m_c; }
    // The copies listed, newest first, with what has been read of them so far.
    const QList<DescrizioneCopia> &copie() const { return m_copie; }
    // Every listed copy has been read and checked.
    bool letturaConclusa() const { return !m_lettura.inCorso(); }

    void cmdCrea_Click();
    void cmdRipristina_Click();
    void cmdApri_Click();

signals:
    // The archive's file now holds the copy restored: the main window shows it.
    void archivioRipristinato();

private:
    void elenca();
    void mostraCopia(int riga);
    void aggiornaPulsanti();
    QString titolo() const;

    ArchivioDati &m_archivio;
    Messaggi &m_messaggi;
    ControlliCopie m_c;
    QList<DescrizioneCopia> m_copie;
    QList<bool> m_lette;
    LavoroInDisparte m_lettura;
};
