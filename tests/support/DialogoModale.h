#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

// Runs `azione` on the modal dialog of type D as soon as it is open, then cancels it if it is
// still open, so that a test never stays blocked in the dialog's wait.
template <typename D> void MentreAperto(const std::function<void(D *)> &azione)
{
    QTimer::singleShot(0, [azione] {
        auto *dialogo = qobject_cast<D *>(QApplication::activeModalWidget());
        QVERIFY(dialogo);
        azione(dialogo);
        if (dialogo->isVisible())
            dialogo->reject();
    });
}
