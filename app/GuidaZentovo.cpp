#include "GuidaZentovo.h"

#include "AzioniZentovo.h"
#include "controls/FinestraGuida.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTextBrowser>

namespace {

struct SezioneFinestra {
    const char *finestra;
    const char *sezione;
};
constexpr SezioneFinestra sezioni[] = {
    {"frmZentovo", "registrare"},      {"frmCodiciIva", "codici-iva"},
    {"frmRicercaIva", "iva"},          {"frmSituazioneIva", "situazione-iva"},
    {"frmParametri", "parametri"},     {"FRMINFO", "informazioni"},
    {"frmRicerca", "ricerca"},         {"frmCopie", "copie"},
    {"frmRiepilogoAnno", "riepilogo"}, {"frmImportaCsv", "csv"},
    {"dlgAnteprima", "stampa"},        {"frmGuida", "indice"},
};

} // namespace

QString SezioneGuida(const QWidget *finestra)
{
    if (qobject_cast<const QMessageBox *>(finestra))
        return QStringLiteral("messaggi");
    for (const SezioneFinestra &s : sezioni)
        if (finestra && finestra->objectName() == QLatin1String(s.finestra))
            return QString::fromLatin1(s.sezione);
    return QStringLiteral("indice");
}

GuidaZentovo::GuidaZentovo(const AzioniZentovo &azioni, QWidget *finestraPrincipale)
    : QObject(finestraPrincipale), m_azioni(azioni), m_principale(finestraPrincipale)
{
    qApp->installEventFilter(this);
}

GuidaZentovo::~GuidaZentovo()
{
    qApp->removeEventFilter(this);
}

bool GuidaZentovo::eventFilter(QObject *oggetto, QEvent *evento)
{
    // F1 reaches a window of the program when no shortcut of the main window has taken it: in a
    // window opened over it. The original windows give F1 no meaning.
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F1 &&
        static_cast<QKeyEvent *>(evento)->modifiers() == Qt::NoModifier && oggetto->isWidgetType()) {
        mostra(static_cast<QWidget *>(oggetto)->window());
        return true;
    }
    return QObject::eventFilter(oggetto, evento);
}

void GuidaZentovo::mostra(QWidget *finestra)
{
    const QString file = PercorsoGuida();
    if (file.isEmpty()) {
        QMessageBox::information(finestra, QStringLiteral("Guida di Zentovo"),
                                 QStringLiteral("La guida non è installata con il programma."));
        return;
    }
    const QString sezione = SezioneGuida(finestra);
    // Over a modal window the guide must be its own, or the modal window would keep it from
    // being used; over any other, the one guide is kept with its history.
    QWidget *sopra = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : m_principale;
    if (finestra && finestra->objectName() == QLatin1String("frmGuida"))
        sopra = m_guida ? m_guida->parentWidget() : sopra;
    if (!m_guida || m_guida->parentWidget() != sopra) {
        delete m_guida;
        m_guida = new FinestraGuida(file, m_azioni.elencoHtml(), sopra);
        m_guida->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_guida->mostraSezione(sezione);
    m_guida->show();
    m_guida->raise();
    m_guida->activateWindow();
    m_guida->testo()->setFocus(Qt::OtherFocusReason);
}
