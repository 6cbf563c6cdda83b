#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>
#include <span>

class QAbstractButton;
class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The menus of the modern view's menu bar, in their order.
enum class MenuPrincipale { File, Modifica, Visualizza, Strumenti, Aiuto };

// One command of the main window: the one place where its text, its shortcut and what it runs
// are given. The grid's menu and the modern view's menu bar are made from these rows, so a
// command is the same wherever it is found.
struct DefinizioneAzione {
    const char *nome; // the action's object name
    const char *testo;
    MenuPrincipale menu;
    // The command's key, and whether the classic window has it too: the classic window keeps
    // only the keys it had, the modern view gives every command one where a free key exists.
    QKeySequence tasto = {};
    bool tastoAncheClassico = false;
    bool nelMenuGriglia = false;
    // A button of the window that runs the command: the action clicks it, so that both run the
    // same code, and is there only while the button is shown and enabled.
    QAbstractButton *pulsante = nullptr;
    // What the command runs, for one with no button.
    std::function<void()> esegui = {};
    bool spuntabile = false;
};

// The actions made from the rows, each an action of `finestra` (its shortcut works wherever
// the focus is in it).
class AzioniZentovo {
public:
    AzioniZentovo(QWidget *finestra, std::span<const DefinizioneAzione> definizioni);

    QAction *azione(const char *nome) const;
    // The rows meant for the grid's menu, in the table's order, into `menu`.
    void riempiMenuGriglia(QMenu *menu) const;
    // The five menus of the modern view, each with its rows, into `barra`.
    void riempiBarra(QMenuBar *barra) const;
    // The keys of the modern view given or taken back.
    void impostaTastiModerni(bool moderni);
    // Every command with its menu and its key, as a table for the guide.
    QString elencoHtml() const;

private:
    // Each action that stands for a button shown and enabled as the button is now, or all of
    // them shown and enabled.
    void aggiornaDaiPulsanti(bool comeIPulsanti) const;

    struct Voce {
        DefinizioneAzione definizione;
        QAction *azione;
    };
    QWidget *m_finestra;
    QList<Voce> m_voci;
};
