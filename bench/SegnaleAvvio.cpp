// Loaded into a program at its start through QT_QPA_GENERIC_PLUGINS, it tells the start-up
// benchmark when the program's main window has been painted: it writes the peak memory so far
// (VmHWM, kB) on the standard output and ends the program there, unless SEGNALE_AVVIO_RESTA is
// set. The program itself is left as it is. A message box met on the way is answered at once, as by a user who only
// waits.
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>

#include <unistd.h>

namespace {

QByteArray piccoDiMemoria()
{
    QFile stato(QStringLiteral("/proc/self/status"));
    if (!stato.open(QIODevice::ReadOnly))
        return "0";
    for (const QByteArray &riga : stato.readAll().split('\n'))
        if (riga.startsWith("VmHWM:"))
            return riga.mid(6).replace("kB", "").trimmed();
    return "0";
}

class Osservatore : public QObject {
public:
    Osservatore() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Show) {
            if (auto *box = qobject_cast<QMessageBox *>(oggetto))
                QMetaObject::invokeMethod(box, &QDialog::accept, Qt::QueuedConnection);
        } else if (evento->type() == QEvent::Paint && !m_dipinta && qobject_cast<QMainWindow *>(oggetto)) {
            m_dipinta = true;
            // After the children, painted in the same pass.
            QTimer::singleShot(0, [] {
                const QByteArray riga = piccoDiMemoria() + '\n';
                if (::write(STDOUT_FILENO, riga.constData(), size_t(riga.size())) < 0)
                    _exit(1);
                // Asked to stay, the program goes on, to be measured later and stopped from outside.
                if (!qEnvironmentVariableIsSet("SEGNALE_AVVIO_RESTA"))
                    _exit(0);
            });
        }
        return false;
    }

private:
    bool m_dipinta = false;
};

} // namespace

class SegnaleAvvio : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "SegnaleAvvio.json")

public:
    QObject *create(const QString &, const QString &) override { return new Osservatore; }
};

#include "SegnaleAvvio.moc"
