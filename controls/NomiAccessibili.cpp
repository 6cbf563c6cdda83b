#include "NomiAccessibili.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QWidget>

namespace {

// A caption as read aloud: without the "&" that marks its access key ("&&" is one "&").
QString senzaTastoDiAccesso(const QString &testo)
{
    QString letto;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        if (testo[i] == u'&' && i + 1 < testo.size())
            ++i;
        letto += testo[i];
    }
    return letto;
}

void nomina(QWidget *controllo, const QString &nome)
{
    if (controllo->accessibleName().isEmpty() && !nome.trimmed().isEmpty())
        controllo->setAccessibleName(nome.simplified());
}

} // namespace

void NominaControlli(QWidget *finestra)
{
    for (const QLabel *etichetta : finestra->findChildren<QLabel *>())
        if (QWidget *campo = etichetta->buddy())
            nomina(campo, senzaTastoDiAccesso(etichetta->text()));
    const QList<QWidget *> controlli = finestra->findChildren<QWidget *>();
    for (QWidget *controllo : controlli) {
        if (controllo->focusPolicy() == Qt::NoFocus)
            continue;
        // What the control shows is what the user says and hears; a tooltip only describes it,
        // and names it when nothing is shown.
        if (auto *pulsante = qobject_cast<QAbstractButton *>(controllo))
            nomina(pulsante, senzaTastoDiAccesso(pulsante->text()));
        nomina(controllo, controllo->toolTip());
        const QString suggerimento = controllo->toolTip().simplified();
        if (controllo->accessibleDescription().isEmpty() && suggerimento != controllo->accessibleName())
            controllo->setAccessibleDescription(suggerimento);
    }
    for (QWidget *controllo : controlli) {
        if (QWidget *interno = controllo->focusProxy()) {
            nomina(interno, controllo->accessibleName());
            nomina(controllo, interno->accessibleName());
        }
    }
    // A drop-down list opens as a list of its own, read under the name of its box.
    for (QComboBox *elenco : finestra->findChildren<QComboBox *>())
        nomina(elenco->view(), elenco->accessibleName());
}
