/*
 * Turns the table of command rows into QActions once, in the constructor, and then fills the
 * grid's menu, the menu bar and the guide's table by walking the same stored list in the table's
 * order. A row with a button runs by clicking that button, a row without one runs its own
 * function. Keys that belong to the modern view alone stay unset until impostaTastiModerni(true)
 * gives them.
 */
#include "AzioniZentovo.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// Indexed by the value of MenuPrincipale, so order and number must follow that enum: Strumenti is
// 3 and gives "S&trumenti". The ampersand marks the access key.
const char *const titoliMenu[] = {"&File", "&Modifica", "&Visualizza", "S&trumenti", "&?"};

} // namespace

// The rows are copied into m_voci, so the span need only last for this call, but the texts and
// buttons they point to must outlive this object.
AzioniZentovo::AzioniZentovo(QWidget *finestra, std::span<const DefinizioneAzione> definizioni) : m_finestra(finestra)
{
    for (const DefinizioneAzione &d : definizioni) {
        auto *azione = new QAction(QString::fromUtf8(d.testo), finestra);
        azione->setObjectName(QString::fromLatin1(d.nome));
        azione->setCheckable(d.spuntabile);
        azione->setShortcutContext(Qt::WindowShortcut);
        if (d.tastoAncheClassico)
            azione->setShortcut(d.tasto);
        if (QAbstractButton *pulsante = d.pulsante) {
            // A key may reach the action while its button is hidden or disabled.
            QObject::connect(azione, &QAction::triggered, pulsante, [pulsante, finestra] {
                if (pulsante->isEnabled() && pulsante->isVisibleTo(finestra))
                    pulsante->click();
            });
        } else {
            // Such a row must give `esegui`: calling an empty std::function throws. With the
            // window as context, the connection ends with it.
            QObject::connect(azione, &QAction::triggered, finestra, d.esegui);
        }
        // Qt answers an action's shortcut only once the action belongs to a widget.
        finestra->addAction(azione);
        m_voci.append({d, azione});
    }
}

QAction *AzioniZentovo::azione(const char *nome) const
{
    // Compares the text of the names, not their pointers; an unknown name gives nullptr, which the
    // caller must expect.
    for (const Voce &voce : m_voci)
        if (qstrcmp(voce.definizione.nome, nome) == 0)
            return voce.azione;
    return nullptr;
}

void AzioniZentovo::riempiMenuGriglia(QMenu *menu) const
{
    for (const Voce &voce : m_voci)
        if (voce.definizione.nelMenuGriglia)
            menu->addAction(voce.azione);
}

void AzioniZentovo::riempiBarra(QMenuBar *barra) const
{
    for (int m = 0; m < int(std::size(titoliMenu)); ++m) {
        QMenu *menu = barra->addMenu(QString::fromUtf8(titoliMenu[m]));
        menu->setObjectName(QStringLiteral("mnu%1").arg(m));
        for (const Voce &voce : m_voci)
            if (int(voce.definizione.menu) == m)
                menu->addAction(voce.azione);
        // Shown as their buttons are while the menu is open; afterwards their keys reach them
        // whatever they showed, and the button decides.
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this] { aggiornaDaiPulsanti(true); });
        QObject::connect(menu, &QMenu::aboutToHide, menu, [this] { aggiornaDaiPulsanti(false); });
    }
}

QString AzioniZentovo::elencoHtml() const
{
    QString html = QStringLiteral("<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\">"
                                  "<tr><th>Comando</th><th>Menu</th><th>Tasto</th></tr>");
    for (const Voce &voce : m_voci) {
        const DefinizioneAzione &d = voce.definizione;
        // The key is read from the row, not from the action, so the modern view's keys are listed
        // even while they are taken back.
        QString tasto = d.tasto.toString(QKeySequence::NativeText).toHtmlEscaped();
        if (!tasto.isEmpty() && !d.tastoAncheClassico)
            tasto += QStringLiteral(" (vista moderna)");
        // The ampersand goes before the escaping, which would otherwise turn "&File" into
        // "&amp;File". The three texts are passed in one arg() call, so a "%1" inside a text is
        // not filled in by the next.
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                    .arg(QString::fromUtf8(d.testo).toHtmlEscaped(),
                         QString::fromUtf8(titoliMenu[int(d.menu)]).remove(u'&').toHtmlEscaped(), tasto);
    }
    return html + QStringLiteral("</table>");
}

void AzioniZentovo::impostaTastiModerni(bool moderni)
{
    // Keys shared with the classic window are left alone; an empty sequence takes the shortcut off
    // the action.
    for (const Voce &voce : m_voci)
        if (!voce.definizione.tastoAncheClassico)
            voce.azione->setShortcut(moderni ? voce.definizione.tasto : QKeySequence());
}

void AzioniZentovo::aggiornaDaiPulsanti(bool comeIPulsanti) const
{
    for (const Voce &voce : m_voci)
        if (const QAbstractButton *pulsante = voce.definizione.pulsante) {
            // With `comeIPulsanti` false both conditions are true whatever the button shows. That
            // matters because Qt ignores the shortcut of a hidden or disabled action. Rows without
            // a button are not touched.
            voce.azione->setVisible(!comeIPulsanti || pulsante->isVisibleTo(m_finestra));
            voce.azione->setEnabled(!comeIPulsanti || pulsante->isEnabled());
        }
}
