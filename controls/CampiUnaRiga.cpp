#include "CampiUnaRiga.h"

#include "core/UnaRiga.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QValidator>

namespace {

// A box runs its validator on every change of its text, before any change handler of the
// window sees it: so a pasted line break never reaches the program, whatever way it came.
// One validator serves every box: it is given to each when Qt polishes it, before it is shown.
class UnaRiga : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &testo, int &cursore) const override
    {
        const QString riga = TestoSuUnaRiga(testo);
        if (riga != testo) {
            // Cleaning is done character by character, so the caret keeps its place.
            cursore = int(TestoSuUnaRiga(testo.left(cursore)).size());
            testo = riga;
        }
        return Acceptable;
    }

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Polish)
            if (auto *campo = qobject_cast<QLineEdit *>(oggetto); campo && !campo->validator())
                campo->setValidator(this);
        return false;
    }
};

} // namespace

void CampiSuUnaRiga(QApplication &applicazione)
{
    applicazione.installEventFilter(new UnaRiga(&applicazione));
}
