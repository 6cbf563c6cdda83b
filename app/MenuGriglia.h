#pragma once

#include "controls/SceltaFile.h"
#include "core/Messaggi.h"
#include "print/SceltaStampante.h"
#include "register/VistaMese.h"
#include "store/ArchivioDati.h"

#include <QDate>
#include <QObject>

#include <functional>

// The commands of the month grid's context menu (whose entries the main window's table of
// actions makes): the month or the year shown written as CSV (EsportazioneCsv) into a file
// chosen in the save dialog, the print preview of the month, drawn by the print itself, from
// which the user can print, the overview of the year shown (frmRiepilogoAnno) and the import of
// a CSV file.
class MenuGriglia : public QObject {
    Q_OBJECT

public:
    // `finestra` titles the messages and owns the dialogs.
    MenuGriglia(ArchivioDati &archivio, Messaggi &messaggi, VistaMese &vista, QWidget *finestra);

    // The save dialog: the system's unless a test gives its own.
    void impostaSceltaFile(SceltaFile &scelta) { m_sceltaFile = &scelta; }
    // The print dialog of the year overview: the system's unless a test gives its own.
    void impostaSceltaStampante(SceltaStampante &scelta) { m_sceltaStampante = &scelta; }

    void esportaMese();
    void esportaAnno();
    void anteprima();
    void riepilogo();
    void importaCsv();
    // What else the window shows of the archive, brought up to date after an import (the month
    // shown is reloaded here).
    void dopoImportazione(std::function<void()> aggiorna) { m_dopoImportazione = std::move(aggiorna); }

private:
    void esporta(QDate dal, QDate al, const QString &titolo, const QString &nomeProposto);
    QString titolo() const;

    ArchivioDati &m_archivio;
    Messaggi &m_messaggi;
    VistaMese &m_vista;
    QWidget *m_finestra;
    SceltaFileQt m_dialogoFile;
    SceltaFile *m_sceltaFile = &m_dialogoFile;
    SceltaStampanteQt m_dialogoStampa;
    SceltaStampante *m_sceltaStampante = &m_dialogoStampa;
    std::function<void()> m_dopoImportazione;
};
