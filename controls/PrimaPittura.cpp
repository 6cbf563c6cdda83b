#include "PrimaPittura.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class AttesaPittura : public QObject {
public:
    AttesaPittura(QWidget *dipinto, std::function<void()> azione)
        : QObject(dipinto), m_dipinto(dipinto), m_azione(std::move(azione))
    {
        dipinto->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() == QEvent::Paint) {
            // Queued: the paint under way, and the rest of the window's, are done first.
            QTimer::singleShot(0, m_dipinto, std::move(m_azione));
            m_dipinto->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QWidget *m_dipinto;
    std::function<void()> m_azione;
};

} // namespace

void DopoPrimaPittura(QWidget *dipinto, std::function<void()> azione)
{
    new AttesaPittura(dipinto, std::move(azione));
}
