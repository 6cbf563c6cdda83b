/*
 * Shows the guide in a browser with history buttons, an index button and a search box. The
 * constructor loads the file; TestoGuida answers the browser's request for that page with the HTML
 * read from disk, the command list put in place of its marker. mostraSezione goes to an anchor of
 * the same page, and its first call also sets where the history starts. PercorsoGuida finds a file
 * to hand to the constructor.
 */
#include "FinestraGuida.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// The guide's text with its list of commands, read as the browser asks for it, so that its
// history and its links work as they do on a file.
class TestoGuida : public QTextBrowser {
public:
    TestoGuida(const QString &file, const QString &tasti, QWidget *parent)
        : QTextBrowser(parent), m_file(QFileInfo(file).absoluteFilePath()), m_tasti(tasti)
    {}

    QVariant loadResource(int tipo, const QUrl &nome) override
    {
        // toLocalFile leaves out the fragment, so the address of a section still matches. The
        // comparison is of plain text, so m_file has to be an absolute path.
        if (tipo == QTextDocument::HtmlResource && nome.toLocalFile() == m_file) {
            QFile file(m_file);
            if (file.open(QIODevice::ReadOnly))
                return QString::fromUtf8(file.readAll()).replace(QStringLiteral("<!-- TASTI -->"), m_tasti);
        }
        // Also reached when the guide cannot be opened: the base class then deals with the
        // failure.
        return QTextBrowser::loadResource(tipo, nome);
    }

private:
    QString m_file;
    // Goes into the page unescaped, so it must already be valid HTML.
    QString m_tasti;
};

} // namespace

FinestraGuida::FinestraGuida(const QString &file, const QString &tasti, QWidget *parent)
    : QDialog(parent), m_file(QFileInfo(file).absoluteFilePath())
{
    setObjectName(QStringLiteral("frmGuida"));
    setWindowTitle(QStringLiteral("Guida di Zentovo"));
    setModal(false);
    resize(760, 640);
    auto *indietro = new QPushButton(QStringLiteral("Indietro"), this);
    auto *avanti = new QPushButton(QStringLiteral("Avanti"), this);
    auto *indice = new QPushButton(QStringLiteral("Indice"), this);
    m_ricerca = new QLineEdit(this);
    m_ricerca->setObjectName(QStringLiteral("txtCercaGuida"));
    m_ricerca->setPlaceholderText(QStringLiteral("Cerca nella guida (Ctrl+F)"));
    m_ricerca->setAccessibleName(QStringLiteral("Cerca nella guida"));
    m_testo = new TestoGuida(m_file, tasti, this);
    m_testo->setObjectName(QStringLiteral("txtGuida"));
    m_testo->setAccessibleName(QStringLiteral("Guida di Zentovo"));
    m_testo->setOpenLinks(true);
    for (QPushButton *pulsante : {indietro, avanti, indice}) {
        pulsante->setAccessibleName(pulsante->text());
        // Push buttons in a dialog are auto-default: Enter in the search box would press one of
        // them besides starting the search.
        pulsante->setAutoDefault(false);
    }
    auto *barra = new QHBoxLayout;
    barra->addWidget(indietro);
    barra->addWidget(avanti);
    barra->addWidget(indice);
    barra->addWidget(m_ricerca, 1);
    auto *colonna = new QVBoxLayout(this);
    colonna->addLayout(barra);
    colonna->addWidget(m_testo, 1);
    setTabOrder(m_testo, indietro);
    connect(indietro, &QPushButton::clicked, m_testo, &QTextBrowser::backward);
    connect(avanti, &QPushButton::clicked, m_testo, &QTextBrowser::forward);
    connect(m_testo, &QTextBrowser::backwardAvailable, indietro, &QPushButton::setEnabled);
    connect(m_testo, &QTextBrowser::forwardAvailable, avanti, &QPushButton::setEnabled);
    indietro->setEnabled(false);
    avanti->setEnabled(false);
    connect(indice, &QPushButton::clicked, this, [this] { mostraSezione(QStringLiteral("indice")); });
    connect(m_ricerca, &QLineEdit::returnPressed, this, &FinestraGuida::cerca);
    auto *trova = new QAction(this);
    trova->setShortcut(QKeySequence::Find);
    connect(trova, &QAction::triggered, this, [this] {
        m_ricerca->setFocus(Qt::ShortcutFocusReason);
        m_ricerca->selectAll();
    });
    addAction(trova);
    m_testo->setSource(QUrl::fromLocalFile(m_file));
}

void FinestraGuida::mostraSezione(const QString &sezione)
{
    QUrl dove = QUrl::fromLocalFile(m_file);
    dove.setFragment(sezione);
    // Same file, other fragment: the browser moves to the anchor without loading the page again.
    m_testo->setSource(dove);
    // The section the window opens on is where its history begins.
    if (!m_aperta)
        m_testo->clearHistory();
    m_aperta = true;
}

void FinestraGuida::cerca()
{
    const QString testo = m_ricerca->text();
    if (testo.isEmpty())
        return;
    // From where the last match was, then once more from the top.
    if (!m_testo->find(testo)) {
        // A failed search leaves the cursor where it was, so the second pass needs it moved to the
        // top. If that fails too, the guide stays at its start with nothing selected.
        m_testo->moveCursor(QTextCursor::Start);
        m_testo->find(testo);
    }
}

QString PercorsoGuida()
{
    const QDir programma(QCoreApplication::applicationDirPath());
    // The first folder that holds the file wins. With the program in /usr/lib/zentovo, the second
    // one is /usr/share/zentovo/guida.
    for (const QString &cartella : {programma.filePath(QStringLiteral("guida")),
                                    programma.filePath(QStringLiteral("../../share/zentovo/guida"))}) {
        const QString file = QDir(cartella).filePath(QStringLiteral("guida.html"));
        if (QFileInfo::exists(file))
            return QDir::cleanPath(file);
    }
    return {};
}
