/*
 * Joins an inner line edit to an editing mode chosen by the number of decimals, and moves the
 * control's settings to and from a set of saved values. An event of the field goes to
 * GestoreValuta, which lets the current mode act first and then emits the control's signal where
 * there is one. The settings are Qt properties, so one ordered table of names drives both writing
 * and reading. While they are read m_lettura is true: text changes do not reach the mode, and font
 * changes gather in m_carattereLetto until the control takes the result once.
 */
#include "ValutaBox.h"

#include "CaratteriSchermo.h"
#include "FormattazioneCampi.h"
#include "ModoValuta.h"
#include "TastiQt.h"

#include <QApplication>
#include <QLineEdit>
#include <QMetaProperty>
#include <QMouseEvent>

namespace {

// Colours in saved values: &H00BBGGRR, or &H800000nn for a system colour.
constexpr quint32 sistemaSfondoFinestra = 0x80000005;
constexpr quint32 sistemaTestoFinestra = 0x80000008;

// With the top bit set, the low byte is the index of a system colour, looked up in the
// application's present palette. Otherwise the lowest byte is red: 0x000000FF gives (255, 0, 0),
// the reverse of the order Qt uses in its own RGB numbers.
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
    // The colours are compared as they look now, so a fixed colour equal to the palette's is saved
    // as the system code and follows the palette when read again. Otherwise (255, 128, 0) becomes
    // 0x0080FF; transparency is not kept.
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
    // Also reached by 99 when no icon is set, see setMousePointer.
    default: return Qt::IBeamCursor;
    }
}

// A copy of the font with one attribute changed.
template <typename Attributo, typename Valore>
QFont conAttributo(QFont carattere, void (QFont::*imposta)(Attributo), const Valore &valore)
{
    (carattere.*imposta)(valore);
    return carattere;
}

// The saved values in the order they are written and read: the font attributes come after
// "Font" and override those of the font object. A colour's default is its code, the icon's is
// none; the font's is the font of the window holding the box, known only there.
struct ValoreSalvato {
    // Both the key of the saved value and the exact name of the Q_PROPERTY it is read from and
    // written to.
    const char *nome;
    QVariant predefinito;
};
const ValoreSalvato valoriSalvati[] = {
    {"BackColor", sistemaSfondoFinestra},
    {"ForeColor", sistemaTestoFinestra},
    {"Enabled", true},
    {"Font", QVariant()},
    {"FontBold", false},
    {"FontItalic", false},
    {"FontName", QString()},
    {"FontSize", 0.0f},
    {"FontStrikethru", false},
    {"FontUnderline", false},
    {"MouseIcon", QVariant()},
    {"MousePointer", 0},
    {"SelLength", 0},
    {"SelStart", 0},
    {"SelText", QString()},
    {"Text", QStringLiteral("Text1")},
    {"ToolTipText", QString()},
    {"Cambio", qint64(0)},
    {"Valuta", QString()},
    {"Valuta2", QString()},
    {"Decimali", 0},
    {"Decimali2", 0},
    {"MaxLength", 0},
};

// A name that is no property gives an invalid QMetaProperty, which reads as an empty value and
// writes nothing, without any error: a name in the table must match its Q_PROPERTY letter for
// letter.
QMetaProperty proprieta(const char *nome)
{
    const QMetaObject &meta = ValutaBox::staticMetaObject;
    return meta.property(meta.indexOfProperty(nome));
}

QVariant predefinitoDi(const ValoreSalvato &valore, const QWidget *box)
{
    if (proprieta(valore.nome).metaType() != QMetaType::fromType<QFont>())
        return valore.predefinito;
    // Worked out afresh on each call, so a font left out of the saved values reads as the font of
    // the parent the box has at that moment.
    return box->parentWidget() ? box->parentWidget()->font() : QApplication::font();
}

// A property's value as saved: a colour as its code, an icon that is not there as nothing.
QVariant valoreSalvato(const QVariant &valore, const QVariant &predefinito)
{
    if (valore.metaType() == QMetaType::fromType<QColor>())
        return codiceColore(valore.value<QColor>(), predefinito.toUInt());
    // A null pixmap inside a QVariant is still a value and would differ from the empty default.
    if (valore.metaType() == QMetaType::fromType<QPixmap>() && valore.value<QPixmap>().isNull())
        return QVariant();
    return valore;
}

// Takes the value by copy because convert changes it in place. Colours go first, since their saved
// number has to pass through coloreDaCodice; an icon saved as nothing comes out as a null pixmap.
QVariant valoreProprieta(QVariant salvato, QMetaType tipo)
{
    if (tipo == QMetaType::fromType<QColor>())
        return coloreDaCodice(salvato.toUInt());
    // A value that does not read as the property's type reads as its empty value.
    salvato.convert(tipo);
    return salvato;
}

} // namespace

// Routes the inner box's events to the editing mode of the box's decimals, then to the window.
class GestoreValuta : public GestoreCampo {
public:
    // Runs inside ValutaBox's constructor body, where the inner box exists and the decimals
    // already have their initial 0.
    GestoreValuta(ValutaBox *box, Messaggi &messaggi)
        : GestoreCampo(box->txtValuta(), messaggi), m_box(box), m_modo(ModoValuta::scegli(box->Decimali()))
    {
        // textChanged also fires for text set by the program, so setText and setSelText reach the
        // mode too. While saved values are read it is held back: Text comes before Decimali in the
        // table, so the mode of that moment may not be the one the text belongs to.
        connect(campo(), &QLineEdit::textChanged, this, [this] {
            if (!m_box->m_lettura)
                m_modo->testoCambiato(campo());
        });
    }

    // The text already in the field is not touched here; the new mode acts from the next event on.
    void scegliModo(int decimali) { m_modo = ModoValuta::scegli(decimali); }

protected:
    void tastoGiu(int &codice, int maiuscole) override
    {
        m_modo->tastoGiu(campo(), codice, messaggi());
        // maiuscole is a copy, so what a window writes into it is lost here; only codice goes back
        // to the caller.
        emit m_box->KeyDown(codice, maiuscole);
    }
    void carattere(int &c) override
    {
        m_modo->carattere(campo(), c, messaggi());
        emit m_box->KeyPress(c);
    }
    bool incolla(StatoCampo &stato, const QString &testo) override { return m_modo->incolla(stato, testo); }
    void cancellaSelezione() override
    {
        // The mode works on a copy of the field's state, which is then written back in one step.
        StatoCampo stato = StatoDi(campo());
        m_modo->cancella(stato, messaggi());
        ApplicaStato(campo(), stato);
    }
    void fuocoEntrato() override
    {
        // Done before the signal, so that a window's handler finds the field already highlighted.
        EvidenziaCampoDecimale(campo());
        emit m_box->GotFocus();
    }
    void fuocoUscito() override
    {
        // Only the flag together with a blank text skips the final formatting: with the flag on,
        // two spaces stay as they are while "12" is still formatted. The background is set back in
        // both cases, and LostFocus comes last so that the window reads the final text.
        if (!m_box->m_vuotoSeLasciatoVuoto || !campo()->text().trimmed().isEmpty())
            m_modo->uscita(campo(), messaggi());
        ImpostaSfondo(campo(), ColoreNormale());
        emit m_box->LostFocus();
    }

private:
    ValutaBox *m_box;
    std::unique_ptr<const ModoValuta> m_modo;
};

ValutaBox::ValutaBox(Messaggi &messaggi, QWidget *parent) : QWidget(parent), m_txtValuta(new QLineEdit(this))
{
    m_txtValuta->setObjectName(QStringLiteral("txtValuta"));
    m_txtValuta->move(0, 0);
    // Focus given to the control goes to the inner box.
    setFocusProxy(m_txtValuta);
    // Must follow the creation of the inner box, which the handler takes at once, and come before
    // any setDecimali, which calls the handler.
    m_gestore = new GestoreValuta(this, messaggi);
    ImpostaLunghezzaMassima(m_txtValuta, 15);
    resize(144, 30); // 2160 x 450 twips
}

QColor ValutaBox::BackColor() const
{
    return m_txtValuta->palette().color(QPalette::Base);
}

// Starts from the inner box's present palette so that its other colours stay. Without a colour
// group the change also covers the disabled and inactive states; setForeColor works alike.
void ValutaBox::setBackColor(const QColor &colore)
{
    QPalette p = m_txtValuta->palette();
    p.setColor(QPalette::Base, colore);
    m_txtValuta->setPalette(p);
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
}

// Also false when a window or frame around the control is disabled, because the inner box inherits
// that state.
bool ValutaBox::Enabled() const
{
    return m_txtValuta->isEnabled();
}

// During reading it answers with the font gathered so far, so that each attribute setter builds on
// the one before.
QFont ValutaBox::Font() const
{
    return m_lettura ? m_carattereLetto : m_txtValuta->font();
}

void ValutaBox::impostaCarattere(const QFont &carattere)
{
    if (m_lettura)
        m_carattereLetto = carattere;
    else
        setFont(carattere);
}

int ValutaBox::BorderStyle() const
{
    return m_txtValuta->hasFrame() ? 1 : 0;
}

int ValutaBox::Alignment() const
{
    const Qt::Alignment a = m_txtValuta->alignment();
    // 0 is left, 1 right, 2 centred; the vertical part is ignored.
    return a & Qt::AlignRight ? 1 : (a & Qt::AlignHCenter ? 2 : 0);
}

bool ValutaBox::FontBold() const
{
    return Font().bold();
}

// Like the other attribute setters, changes one attribute on a copy of the whole current font, so
// bold followed by italic keeps both.
void ValutaBox::setFontBold(bool valore)
{
    impostaCarattere(conAttributo(Font(), &QFont::setBold, valore));
}

bool ValutaBox::FontItalic() const
{
    return Font().italic();
}

void ValutaBox::setFontItalic(bool valore)
{
    impostaCarattere(conAttributo(Font(), &QFont::setItalic, valore));
}

bool ValutaBox::FontStrikethru() const
{
    return Font().strikeOut();
}

void ValutaBox::setFontStrikethru(bool valore)
{
    impostaCarattere(conAttributo(Font(), &QFont::setStrikeOut, valore));
}

bool ValutaBox::FontUnderline() const
{
    return Font().underline();
}

void ValutaBox::setFontUnderline(bool valore)
{
    impostaCarattere(conAttributo(Font(), &QFont::setUnderline, valore));
}

QString ValutaBox::FontName() const
{
    return Font().family();
}

// An empty name or a size of 0 leaves the font as it is: either would leave the box without a
// usable font, and a saved value that is absent reads as one of them.
void ValutaBox::setFontName(const QString &nome)
{
    if (!nome.isEmpty())
        impostaCarattere(conAttributo(Font(), &QFont::setFamily, nome));
}

float ValutaBox::FontSize() const
{
    // A font sized in pixels gives -1 here, which setFontSize ignores, so reading that value back
    // does not spoil the font.
    return float(Font().pointSizeF());
}

void ValutaBox::setFontSize(float punti)
{
    if (punti > 0)
        impostaCarattere(conAttributo(Font(), &QFont::setPointSizeF, qreal(punti)));
}

QPixmap ValutaBox::MouseIcon() const
{
    return m_mouseIcon;
}

void ValutaBox::setMouseIcon(const QPixmap &icona)
{
    m_mouseIcon = icona;
    // Applied again so that icon and pointer 99 can be set in either order.
    setMousePointer(m_mousePointer);
}

int ValutaBox::MousePointer() const
{
    return m_mousePointer;
}

void ValutaBox::setMousePointer(int puntatore)
{
    m_mousePointer = puntatore;
    // With 0 the inner box gives up its own cursor and shows its parent's.
    if (puntatore == 0)
        m_txtValuta->unsetCursor();
    else if (puntatore == 99 && !m_mouseIcon.isNull())
        m_txtValuta->setCursor(QCursor(m_mouseIcon));
    else
        m_txtValuta->setCursor(formaPuntatore(puntatore));
}

int ValutaBox::SelStart() const
{
    // After a selection made forwards the caret stands at its end: with "23" selected in "123,45"
    // the caret is at 3 but the start is 1.
    return m_txtValuta->hasSelectedText() ? m_txtValuta->selectionStart() : m_txtValuta->cursorPosition();
}

// Moving the caret drops the selection, so SelStart has to be set before SelLength. Positions
// outside the text go to its nearer end.
void ValutaBox::setSelStart(int posizione)
{
    m_txtValuta->setCursorPosition(qBound(0, posizione, int(m_txtValuta->text().size())));
}

int ValutaBox::SelLength() const
{
    return m_txtValuta->selectionLength();
}

void ValutaBox::setSelLength(int lunghezza)
{
    const int inizio = SelStart();
    const int massimo = int(m_txtValuta->text().size()) - inizio;
    // With 6 characters and a start of 4, a length of 10 selects 2. A negative length counts as 0,
    // since the line edit would select backwards.
    m_txtValuta->setSelection(inizio, qBound(0, lunghezza, massimo));
}

QString ValutaBox::SelText() const
{
    return m_txtValuta->selectedText();
}

void ValutaBox::setSelText(const QString &testo)
{
    // Read before setText, which clears the selection and moves the caret. Replacing the two
    // characters at 1 in "1000" with "25" gives "1250" and leaves the caret at 3; without a
    // selection the text is inserted.
    const int inizio = SelStart();
    QString t = m_txtValuta->text();
    t.replace(inizio, SelLength(), testo);
    m_txtValuta->setText(t);
    m_txtValuta->setCursorPosition(inizio + int(testo.size()));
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
}

QString ValutaBox::ToolTipText() const
{
    return m_txtValuta->toolTip();
}

void ValutaBox::setToolTipText(const QString &testo)
{
    m_txtValuta->setToolTip(testo);
}

int ValutaBox::MaxLength() const
{
    return LunghezzaMassima(m_txtValuta);
}

void ValutaBox::setMaxLength(int lunghezza)
{
    ImpostaLunghezzaMassima(m_txtValuta, lunghezza);
}

void ValutaBox::setDecimali(int decimali)
{
    m_decimali = decimali;
    // Number and mode have to change together: the handler does not look at m_decimali when a key
    // arrives.
    m_gestore->scegliModo(decimali);
}

void ValutaBox::Refresh()
{
    m_txtValuta->update();
}

void ValutaBox::resizeEvent(QResizeEvent *)
{
    m_txtValuta->setGeometry(0, 0, width(), height());
}

void ValutaBox::scriviProprieta(ProprietaSalvate &p) const
{
    for (const ValoreSalvato &v : valoriSalvati) {
        // Needed twice: to recognise a colour equal to its default, and to tell scrivi which value
        // may be left out.
        const QVariant omesso = predefinitoDi(v, this);
        p.scrivi(QString::fromLatin1(v.nome), valoreSalvato(proprieta(v.nome).read(this), omesso), omesso);
    }
}

void ValutaBox::leggiProprieta(const ProprietaSalvate &p)
{
    // The box takes the font once, with its attributes applied: each change of font lays the
    // text out again, and a window reads several boxes as it opens.
    m_carattereLetto = Font();
    // Set only after Font() has been read above, since from here on Font() answers with
    // m_carattereLetto itself.
    m_lettura = true;
    for (const ValoreSalvato &v : valoriSalvati) {
        const QMetaProperty scritta = proprieta(v.nome);
        // Each property in the table is written, saved or not, so what is absent goes back to its
        // default.
        const QVariant salvato = p.leggi(QString::fromLatin1(v.nome), predefinitoDi(v, this));
        scritta.write(this, valoreProprieta(salvato, scritta.metaType()));
    }
    m_lettura = false;
    setFont(m_carattereLetto);
}

ProprietaSalvate ValutaBox::proprietaImporto()
{
    ProprietaSalvate p;
    p.imposta(QStringLiteral("font"), CarattereSchermo(QStringLiteral("Courier New"), 9));
    p.imposta(QStringLiteral("fontname"), QStringLiteral("Courier New"));
    p.imposta(QStringLiteral("fontsize"), 9.0f);
    // Given explicitly because the default text is "Text1".
    p.imposta(QStringLiteral("text"), QString());
    p.imposta(QStringLiteral("decimali"), 2);
    p.imposta(QStringLiteral("decimali2"), 2);
    // Takes the place of the 15 set by the constructor; without this value, reading would set 0,
    // no limit.
    p.imposta(QStringLiteral("maxlength"), 14);
    return p;
}
