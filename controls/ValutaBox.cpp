#include "ValutaBox.h"

#include "CaratteriSchermo.h"
#include "FormattazioneCampi.h"
#include "TastiQt.h"
#include "cassa/CampiTesto.h"
#include "cassa/FiltroDecimale.h"
#include "cassa/FiltroIntero.h"
#include "core/Formato.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

// Colours in saved values: &H00BBGGRR, or &H800000nn for a system colour.
constexpr quint32 sistemaSfondoFinestra = 0x80000005;
constexpr quint32 sistemaTestoFinestra = 0x80000008;

QColor coloreDaCodice(quint32 codice)
{
    if (codice & 0x80000000u) {
        const QPalette p = QApplication::palette();
        switch (codice & 0xFF) {
        case 5: return p.color(QPalette::Base);
        case 8: return p.color(QPalette::Text);
        case 15: return p.color(QPalette::Button);
        case 18: return p.color(QPalette::ButtonText);
        default: return p.color(QPalette::Window);
        }
    }
    return QColor(int(codice & 0xFF), int((codice >> 8) & 0xFF), int((codice >> 16) & 0xFF));
}

// A colour equal to the default's is saved as the default itself, so that it is not written.
quint32 codiceColore(const QColor &colore, quint32 predefinito)
{
    if (colore == coloreDaCodice(predefinito))
        return predefinito;
    return quint32(colore.red()) | quint32(colore.green()) << 8 | quint32(colore.blue()) << 16;
}

Qt::CursorShape formaPuntatore(int puntatore)
{
    switch (puntatore) {
    case 1: return Qt::ArrowCursor;
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 5:
    case 15: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    default: return Qt::IBeamCursor;
    }
}

int pulsanteMouse(Qt::MouseButtons pulsanti)
{
    return (pulsanti & Qt::LeftButton ? 1 : 0) | (pulsanti & Qt::RightButton ? 2 : 0) |
           (pulsanti & Qt::MiddleButton ? 4 : 0);
}

QString patternUscita(int decimali)
{
    return QStringLiteral("###,###,###,###,##0.") + QString(qMax(decimali, 0), u'0');
}

} // namespace

// Routes the inner box's events to the control's own handling, then to the window.
class GestoreValuta : public GestoreCampo {
public:
    GestoreValuta(ValutaBox *box, QLineEdit *campo, Messaggi &messaggi) : GestoreCampo(campo, messaggi), m_box(box) {}

protected:
    void tastoGiu(int &codice, int maiuscole) override
    {
        if (m_box->modoDecimale())
            m_box->KeyDown_Reali(campo(), codice, m_box->Decimali());
        emit m_box->KeyDown(codice, maiuscole);
    }
    void tastoSu(int &codice, int maiuscole) override { emit m_box->KeyUp(codice, maiuscole); }
    void carattere(int &c) override
    {
        if (m_box->modoDecimale())
            m_box->KeyPress_Reali(campo(), c, m_box->Decimali());
        else
            m_box->KeyPress_Valuta(campo(), c);
        emit m_box->KeyPress(c);
    }
    bool incolla(StatoCampo &stato, const QString &testo) override
    {
        return m_box->modoDecimale() ? IncollaDecimale(stato, testo, ProfiloDecimale::valuta(m_box->Decimali()))
                                     : IncollaIntero(stato, testo);
    }
    void cancellaSelezione() override
    {
        if (m_box->modoDecimale()) {
            int canc = Tasto::Canc;
            m_box->KeyDown_Reali(campo(), canc, m_box->Decimali());
        } else {
            cancellaAvanti();
        }
    }
    void fuocoEntrato() override
    {
        if (m_box->modoDecimale())
            m_box->GotFocus_Reali(campo());
        else
            m_box->GotFocus_Valuta(campo());
        emit m_box->GotFocus();
    }
    void fuocoUscito() override
    {
        if (m_box->modoDecimale())
            m_box->LostFocus_Reali(campo(), m_box->Decimali());
        else
            m_box->LostFocus_Valuta(campo());
        emit m_box->LostFocus();
    }
    void mouse(QMouseEvent *e, QEvent::Type tipo) override
    {
        const int maiuscole = StatoMaiuscole(e->modifiers());
        const float x = float(e->position().x());
        const float y = float(e->position().y());
        switch (tipo) {
        case QEvent::MouseButtonPress: emit m_box->MouseDown(pulsanteMouse(e->button()), maiuscole, x, y); break;
        case QEvent::MouseMove: emit m_box->MouseMove(pulsanteMouse(e->buttons()), maiuscole, x, y); break;
        case QEvent::MouseButtonRelease:
            emit m_box->MouseUp(pulsanteMouse(e->button()), maiuscole, x, y);
            if (e->button() == Qt::LeftButton && campo()->rect().contains(e->position().toPoint()))
                emit m_box->Click();
            break;
        case QEvent::MouseButtonDblClick: emit m_box->DblClick(); break;
        default: break;
        }
    }

private:
    ValutaBox *m_box;
};

ValutaBox::ValutaBox(Messaggi &messaggi, QWidget *parent)
    : QWidget(parent), m_txtValuta(new QLineEdit(this)), m_messaggi(messaggi)
{
    m_txtValuta->setObjectName(QStringLiteral("txtValuta"));
    m_txtValuta->move(0, 0);
    setFocusProxy(m_txtValuta);
    new GestoreValuta(this, m_txtValuta, messaggi);
    ImpostaLunghezzaMassima(m_txtValuta, 15);
    resize(144, 30); // 2160 x 450 twips
    connect(m_txtValuta, &QLineEdit::textChanged, this, [this] {
        if (!m_lettura && !modoDecimale())
            Change_Valuta(m_txtValuta);
        emit Change();
    });
}

Messaggi &ValutaBox::messaggi() const
{
    return m_messaggi;
}

QColor ValutaBox::BackColor() const
{
    return m_txtValuta->palette().color(QPalette::Base);
}

void ValutaBox::setBackColor(const QColor &colore)
{
    QPalette p = m_txtValuta->palette();
    p.setColor(QPalette::Base, colore);
    m_txtValuta->setPalette(p);
    cambiata("BackColor");
}

QColor ValutaBox::ForeColor() const
{
    return m_txtValuta->palette().color(QPalette::Text);
}

void ValutaBox::setForeColor(const QColor &colore)
{
    QPalette p = m_txtValuta->palette();
    p.setColor(QPalette::Text, colore);
    m_txtValuta->setPalette(p);
    cambiata("ForeColor");
}

bool ValutaBox::Enabled() const
{
    return m_txtValuta->isEnabled();
}

void ValutaBox::setEnabled(bool abilitato)
{
    m_txtValuta->setEnabled(abilitato);
    QWidget::setEnabled(abilitato);
    cambiata("Enabled");
}

QFont ValutaBox::Font() const
{
    return m_txtValuta->font();
}

void ValutaBox::setFont(const QFont &font)
{
    m_txtValuta->setFont(font);
    cambiata("Font");
}

int ValutaBox::BorderStyle() const
{
    return m_txtValuta->hasFrame() ? 1 : 0;
}

int ValutaBox::Alignment() const
{
    const Qt::Alignment a = m_txtValuta->alignment();
    return a & Qt::AlignRight ? 1 : (a & Qt::AlignHCenter ? 2 : 0);
}

#define ATTRIBUTO_FONT(Nome, leggi, scrivi)                                                                            \
    bool ValutaBox::Nome() const                                                                                       \
    {                                                                                                                  \
        return m_txtValuta->font().leggi();                                                                            \
    }                                                                                                                  \
    void ValutaBox::set##Nome(bool valore)                                                                             \
    {                                                                                                                  \
        QFont f = m_txtValuta->font();                                                                                 \
        f.scrivi(valore);                                                                                              \
        m_txtValuta->setFont(f);                                                                                       \
        cambiata(#Nome);                                                                                               \
    }

ATTRIBUTO_FONT(FontBold, bold, setBold)
ATTRIBUTO_FONT(FontItalic, italic, setItalic)
ATTRIBUTO_FONT(FontStrikethru, strikeOut, setStrikeOut)
ATTRIBUTO_FONT(FontUnderline, underline, setUnderline)
#undef ATTRIBUTO_FONT

QString ValutaBox::FontName() const
{
    return m_txtValuta->font().family();
}

void ValutaBox::setFontName(const QString &nome)
{
    QFont f = m_txtValuta->font();
    f.setFamily(nome);
    m_txtValuta->setFont(f);
    cambiata("FontName");
}

float ValutaBox::FontSize() const
{
    return float(m_txtValuta->font().pointSizeF());
}

void ValutaBox::setFontSize(float punti)
{
    if (punti > 0) {
        QFont f = m_txtValuta->font();
        f.setPointSizeF(punti);
        m_txtValuta->setFont(f);
    }
    cambiata("FontSize");
}

QPixmap ValutaBox::MouseIcon() const
{
    return m_mouseIcon;
}

void ValutaBox::setMouseIcon(const QPixmap &icona)
{
    m_mouseIcon = icona;
    setMousePointer(m_mousePointer);
    cambiata("MouseIcon");
}

int ValutaBox::MousePointer() const
{
    return m_mousePointer;
}

void ValutaBox::setMousePointer(int puntatore)
{
    m_mousePointer = puntatore;
    if (puntatore == 0)
        m_txtValuta->unsetCursor();
    else if (puntatore == 99 && !m_mouseIcon.isNull())
        m_txtValuta->setCursor(QCursor(m_mouseIcon));
    else
        m_txtValuta->setCursor(formaPuntatore(puntatore));
    cambiata("MousePointer");
}

int ValutaBox::SelStart() const
{
    return m_txtValuta->hasSelectedText() ? m_txtValuta->selectionStart() : m_txtValuta->cursorPosition();
}

void ValutaBox::setSelStart(int posizione)
{
    m_txtValuta->setCursorPosition(qBound(0, posizione, int(m_txtValuta->text().size())));
    cambiata("SelStart");
}

int ValutaBox::SelLength() const
{
    return m_txtValuta->selectionLength();
}

void ValutaBox::setSelLength(int lunghezza)
{
    const int inizio = SelStart();
    const int massimo = int(m_txtValuta->text().size()) - inizio;
    m_txtValuta->setSelection(inizio, qBound(0, lunghezza, massimo));
    cambiata("SelLength");
}

QString ValutaBox::SelText() const
{
    return m_txtValuta->selectedText();
}

void ValutaBox::setSelText(const QString &testo)
{
    const int inizio = SelStart();
    QString t = m_txtValuta->text();
    t.replace(inizio, SelLength(), testo);
    m_txtValuta->setText(t);
    m_txtValuta->setCursorPosition(inizio + int(testo.size()));
    cambiata("SelText");
}

QString ValutaBox::Text() const
{
    return m_txtValuta->text();
}

void ValutaBox::setText(const QString &testo)
{
    m_txtValuta->setText(testo);
    // A text box puts the caret at 0 when its whole text is replaced.
    m_txtValuta->setCursorPosition(0);
    cambiata("Text");
}

QString ValutaBox::ToolTipText() const
{
    return m_txtValuta->toolTip();
}

void ValutaBox::setToolTipText(const QString &testo)
{
    m_txtValuta->setToolTip(testo);
    cambiata("ToolTipText");
}

int ValutaBox::MaxLength() const
{
    return LunghezzaMassima(m_txtValuta);
}

void ValutaBox::setMaxLength(int lunghezza)
{
    ImpostaLunghezzaMassima(m_txtValuta, lunghezza);
    cambiata("MaxLength");
}

void ValutaBox::setCambio(Importo cambio)
{
    m_cambio = cambio;
    cambiata("Cambio");
}

void ValutaBox::setValuta(const QString &valore)
{
    m_valuta = valore;
    cambiata("Valuta");
}

void ValutaBox::setValuta2(const QString &valore)
{
    m_valuta2 = valore;
    cambiata("Valuta2");
}

void ValutaBox::setDecimali(int decimali)
{
    m_decimali = decimali;
    cambiata("Decimali");
}

void ValutaBox::setDecimali2(int decimali)
{
    m_decimali2 = decimali;
    cambiata("Decimali2");
}

void ValutaBox::Refresh()
{
    m_txtValuta->update();
}

void ValutaBox::resizeEvent(QResizeEvent *)
{
    m_txtValuta->setGeometry(0, 0, width(), height());
    emit Resize();
}

namespace {
QFont fontOspite(const QWidget *box)
{
    return box->parentWidget() ? box->parentWidget()->font() : QApplication::font();
}
} // namespace

void ValutaBox::scriviProprieta(ProprietaSalvate &p) const
{
    p.scrivi(QStringLiteral("BackColor"), codiceColore(BackColor(), sistemaSfondoFinestra), sistemaSfondoFinestra);
    p.scrivi(QStringLiteral("ForeColor"), codiceColore(ForeColor(), sistemaTestoFinestra), sistemaTestoFinestra);
    p.scrivi(QStringLiteral("Enabled"), Enabled(), true);
    p.scrivi(QStringLiteral("Font"), Font(), fontOspite(this));
    p.scrivi(QStringLiteral("FontBold"), FontBold(), false);
    p.scrivi(QStringLiteral("FontItalic"), FontItalic(), false);
    p.scrivi(QStringLiteral("FontName"), FontName(), QString());
    p.scrivi(QStringLiteral("FontSize"), FontSize(), 0.0f);
    p.scrivi(QStringLiteral("FontStrikethru"), FontStrikethru(), false);
    p.scrivi(QStringLiteral("FontUnderline"), FontUnderline(), false);
    if (!m_mouseIcon.isNull())
        p.imposta(QStringLiteral("MouseIcon"), m_mouseIcon);
    p.scrivi(QStringLiteral("MousePointer"), MousePointer(), 0);
    p.scrivi(QStringLiteral("SelLength"), SelLength(), 0);
    p.scrivi(QStringLiteral("SelStart"), SelStart(), 0);
    p.scrivi(QStringLiteral("SelText"), SelText(), QString());
    p.scrivi(QStringLiteral("Text"), Text(), QStringLiteral("Text1"));
    p.scrivi(QStringLiteral("ToolTipText"), ToolTipText(), QString());
    p.scrivi(QStringLiteral("Cambio"), m_cambio.decimillesimi(), qint64(0));
    p.scrivi(QStringLiteral("Valuta"), m_valuta, QString());
    p.scrivi(QStringLiteral("Valuta2"), m_valuta2, QString());
    p.scrivi(QStringLiteral("Decimali"), m_decimali, 0);
    p.scrivi(QStringLiteral("Decimali2"), m_decimali2, 0);
    p.scrivi(QStringLiteral("MaxLength"), MaxLength(), 0);
}

void ValutaBox::leggiProprieta(const ProprietaSalvate &p)
{
    // The values go to the box in this order: the font attributes read after "Font" override
    // those of the font object.
    m_lettura = true;
    setBackColor(coloreDaCodice(p.leggi(QStringLiteral("BackColor"), sistemaSfondoFinestra).toUInt()));
    setForeColor(coloreDaCodice(p.leggi(QStringLiteral("ForeColor"), sistemaTestoFinestra).toUInt()));
    setEnabled(p.leggi(QStringLiteral("Enabled"), true).toBool());
    // The box takes the font once, with its attributes applied: each change of font lays the
    // text out again, and a window reads several boxes as it opens.
    QFont font = p.leggi(QStringLiteral("Font"), fontOspite(this)).value<QFont>();
    font.setBold(p.leggi(QStringLiteral("FontBold"), false).toBool());
    font.setItalic(p.leggi(QStringLiteral("FontItalic"), false).toBool());
    // An absent name or size means "as the font says": an empty name or a size of 0 would
    // leave the box without a usable font.
    const QString nome = p.leggi(QStringLiteral("FontName"), QString()).toString();
    if (!nome.isEmpty())
        font.setFamily(nome);
    if (const float punti = p.leggi(QStringLiteral("FontSize"), 0.0f).toFloat(); punti > 0)
        font.setPointSizeF(punti);
    font.setStrikeOut(p.leggi(QStringLiteral("FontStrikethru"), false).toBool());
    font.setUnderline(p.leggi(QStringLiteral("FontUnderline"), false).toBool());
    m_txtValuta->setFont(font);
    for (const char *attributo : {"Font", "FontBold", "FontItalic"})
        cambiata(attributo);
    if (!nome.isEmpty())
        cambiata("FontName");
    for (const char *attributo : {"FontSize", "FontStrikethru", "FontUnderline"})
        cambiata(attributo);
    setMouseIcon(p.leggi(QStringLiteral("MouseIcon"), QPixmap()).value<QPixmap>());
    setMousePointer(p.leggi(QStringLiteral("MousePointer"), 0).toInt());
    setSelLength(p.leggi(QStringLiteral("SelLength"), 0).toInt());
    setSelStart(p.leggi(QStringLiteral("SelStart"), 0).toInt());
    setSelText(p.leggi(QStringLiteral("SelText"), QString()).toString());
    setText(p.leggi(QStringLiteral("Text"), QStringLiteral("Text1")).toString());
    setToolTipText(p.leggi(QStringLiteral("ToolTipText"), QString()).toString());
    setCambio(Importo::daDecimillesimi(p.leggi(QStringLiteral("Cambio"), qint64(0)).toLongLong()));
    setValuta(p.leggi(QStringLiteral("Valuta"), QString()).toString());
    setValuta2(p.leggi(QStringLiteral("Valuta2"), QString()).toString());
    setDecimali(p.leggi(QStringLiteral("Decimali"), 0).toInt());
    setDecimali2(p.leggi(QStringLiteral("Decimali2"), 0).toInt());
    setMaxLength(p.leggi(QStringLiteral("MaxLength"), 0).toInt());
    m_lettura = false;
}

ProprietaSalvate ValutaBox::proprietaImporto()
{
    ProprietaSalvate p;
    p.imposta(QStringLiteral("font"), CarattereSchermo(QStringLiteral("Courier New"), 9));
    p.imposta(QStringLiteral("fontname"), QStringLiteral("Courier New"));
    p.imposta(QStringLiteral("fontsize"), 9.0f);
    p.imposta(QStringLiteral("text"), QString());
    p.imposta(QStringLiteral("decimali"), 2);
    p.imposta(QStringLiteral("decimali2"), 2);
    p.imposta(QStringLiteral("maxlength"), 14);
    return p;
}

void ValutaBox::GotFocus_Reali(QLineEdit *controllo)
{
    ImpostaSfondo(controllo, ColoreFuoco());
    if (!controllo->text().trimmed().isEmpty())
        controllo->setSelection(0, int(controllo->text().size()));
}

void ValutaBox::KeyDown_Reali(QLineEdit *controllo, int &keyCode, int decimali)
{
    StatoCampo stato = StatoDi(controllo);
    if (TastoGiuDecimale(stato, keyCode, ProfiloDecimale::valuta(decimali)))
        messaggi().beep();
    ApplicaStato(controllo, stato);
}

void ValutaBox::KeyPress_Reali(QLineEdit *controllo, int &keyAscii, int decimali)
{
    StatoCampo stato = StatoDi(controllo);
    if (::FiltraDecimale(stato, keyAscii, ProfiloDecimale::valuta(decimali)))
        messaggi().beep();
    ApplicaStato(controllo, stato);
}

void ValutaBox::LostFocus_Reali(QLineEdit *controllo, int decimali)
{
    try {
        const QString testo = FormattaNumero(MyCcur(controllo->text()), patternUscita(decimali));
        if (controllo->text() != testo)
            controllo->setText(testo);
    } catch (const ErroreImporto &) {
        // Beyond the currency range: the text stays as typed and the window's own check sees it.
        messaggi().beep();
    }
    ImpostaSfondo(controllo, ColoreNormale());
}

Importo ValutaBox::MyCcur(const QVariant &numero)
{
    return ::MyCcur(numero);
}

void ValutaBox::Change_Valuta(QLineEdit *controllo)
{
    StatoCampo stato = StatoDi(controllo);
    if (CambiaIntero(stato))
        ApplicaStato(controllo, stato);
}

void ValutaBox::GotFocus_Valuta(QLineEdit *controllo)
{
    GotFocus_Reali(controllo);
}

void ValutaBox::KeyPress_Valuta(QLineEdit *controllo, int &keyAscii)
{
    if (FiltraIntero(StatoDi(controllo), keyAscii))
        messaggi().beep();
}

void ValutaBox::LostFocus_Valuta(QLineEdit *controllo)
{
    ImpostaSfondo(controllo, ColoreNormale());
    if (controllo->text().trimmed().isEmpty())
        controllo->setText(QStringLiteral("0"));
}
