#pragma once

#include <QHash>
#include <QRect>
#include <QSize>

class QWidget;
struct ControlliZentovo;

// The main window's work area laid out to fill the window, as a register that grows with it:
// the grid takes the height the rows under it leave and the width the other columns leave to
// Operazione; the boxes of the entry row stay under their columns, the totals under the amount
// columns, the month tabs span the width. The amount and number columns are wide enough for a
// total of fourteen characters and a six-digit number. Turned off, every control goes back to
// the place of the classic window.
class VistaModerna {
public:
    explicit VistaModerna(const ControlliZentovo &controlli);

    bool attiva() const { return m_attiva; }
    void attiva(bool attiva);

    // The work area laid out over `area`, the window's central part above the command bar.
    void disponi(QSize area);

private:
    const ControlliZentovo &m_c;
    bool m_attiva = false;
    // The classic window as it was before the first change.
    QHash<QWidget *, QRect> m_classica;
    QSize m_superficieClassica;
    QList<int> m_colonneClassiche;
};
