/*
 * Holds back a piece of work until a widget has been painted or a time limit runs out.
 * DopoPrimaPittura creates a helper owned by the widget, which watches its events and starts a
 * timer. Whichever comes first leads to esegui(), after which the helper deletes itself.
 */
#include "PrimaPittura.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace {

class AttesaPittura : public QObject {
public:
    AttesaPittura(QWidget &dipinto, std::function<void()> azione, int ritardoMassimoMs)
        : QObject(&dipinto), m_azione(std::move(azione))
    {
        dipinto.installEventFilter(this);
        QTimer::singleShot(ritardoMassimoMs, this, [this] { esegui(); });
    }

protected:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        // After the paint, not during it.
        if (evento->type() == QEvent::Paint)
            QMetaObject::invokeMethod(
                this, [this] { esegui(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void esegui()
    {
        // Emptying m_azione first makes a second paint or the timer, arriving before the deferred
        // deletion, find nothing to run.
        if (auto azione = std::exchange(m_azione, {}))
            azione();
        deleteLater();
    }

    std::function<void()> m_azione;
};

} // namespace

void DopoPrimaPittura(QWidget &dipinto, std::function<void()> azione, int ritardoMassimoMs)
{
    new AttesaPittura(dipinto, std::move(azione), ritardoMassimoMs);
}
