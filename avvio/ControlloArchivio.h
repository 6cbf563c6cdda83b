#pragma once

#include "core/Messaggi.h"
#include "store/ArchivioDati.h"
#include "store/LavoroInDisparte.h"

#include <QDate>
#include <QList>
#include <QObject>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

// The check of the archive at start, run in the background on a read-only connection of its
// own so that the window comes up as fast as without it: SQLite's quick check of the whole
// file, then the stored month totals against the entries. No write reaches the archive before
// the quick check has passed (a write tried sooner waits for it); a damaged file is left as it
// is and the program ends. Months whose stored totals are out of step with their entries (an
// archive stopped between an entry and its totals by an older version) get them summed again,
// all in one change.
class ControlloArchivio : public QObject {
    Q_OBJECT

public:
    ControlloArchivio(ArchivioDati &archivio, Messaggi &messaggi, QObject *parent = nullptr);
    // Starts the check, once; a write on the archive starts it too.
    void avvia();
    // A check still running is interrupted: the program is ending.
    ~ControlloArchivio() override;

    // The outcome has been handled: messages shown, totals put right.
    bool concluso() const { return m_concluso; }
    // The archive cannot be worked on; its message has been shown.
    bool inutilizzabile() const { return m_inutilizzabile; }

signals:
    // The file passed its check; the totals have been dealt with.
    void archivioIntegro();
    // After its message: the program ends.
    void archivioInutilizzabile();
    // The stored totals of some months changed, and with them the totals brought forward.
    void totaliRiallineati();

private:
    struct Esito {
        enum class Stato { Integro, Danneggiato, NonVerificato } stato = Stato::NonVerificato;
        int codice = 0; // why it could not be checked, or why the totals could not be compared
        QList<QDate> mesiFuoriPasso;
    };
    // The outcome as a plain value, shared with the write gate, which outlives the check.
    class Conclusione {
    public:
        void imposta(Esito esito);
        // Blocks until the check has ended.
        Esito attendi();
        // Whether the file is known to be sound, without waiting.
        bool integro();

    private:
        std::mutex m_mutex;
        std::condition_variable m_pronto;
        std::optional<Esito> m_esito;
    };

    static Esito verifica(LavoroInDisparte::Lavoro &lavoro);
    void concludi();

    ArchivioDati &m_archivio;
    Messaggi &m_messaggi;
    std::shared_ptr<Conclusione> m_conclusione = std::make_shared<Conclusione>();
    std::once_flag m_avviato;
    bool m_concluso = false;
    bool m_inutilizzabile = false;
    LavoroInDisparte m_lavoro;
};
