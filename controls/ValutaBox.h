#pragma once

#include "cassa/ProprietaSalvate.h"
#include "core/Importo.h"
#include "core/Messaggi.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QWidget>

class GestoreValuta;
class QLineEdit;

// The amount input control: one inner text box, `txtValuta`, filling the control. Its number of
// decimals chooses how typing is handled (ModoValuta). The events reach the window after the
// control's own handling, with the same key variable: a key the filter cancelled arrives as 0,
// and what the window leaves in it is what the box receives.
//
// Enabled state and font are the control's own as a QWidget's, whichever pointer sets them:
// the inner box follows them as any child does.
class ValutaBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QColor ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(QFont Font READ Font WRITE impostaCarattere)
    Q_PROPERTY(int BorderStyle READ BorderStyle)
    Q_PROPERTY(int Alignment READ Alignment)
    Q_PROPERTY(bool FontBold READ FontBold WRITE setFontBold)
    Q_PROPERTY(bool FontItalic READ FontItalic WRITE setFontItalic)
    Q_PROPERTY(bool FontStrikethru READ FontStrikethru WRITE setFontStrikethru)
    Q_PROPERTY(bool FontUnderline READ FontUnderline WRITE setFontUnderline)
    Q_PROPERTY(QString FontName READ FontName WRITE setFontName)
    Q_PROPERTY(float FontSize READ FontSize WRITE setFontSize)
    Q_PROPERTY(QPixmap MouseIcon READ MouseIcon WRITE setMouseIcon)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE setMousePointer)
    Q_PROPERTY(int SelStart READ SelStart WRITE setSelStart)
    Q_PROPERTY(int SelLength READ SelLength WRITE setSelLength)
    Q_PROPERTY(QString SelText READ SelText WRITE setSelText)
    Q_PROPERTY(QString Text READ Text WRITE setText USER true)
    Q_PROPERTY(QString ToolTipText READ ToolTipText WRITE setToolTipText)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE setMaxLength)
    Q_PROPERTY(qint64 Cambio READ CambioDecimillesimi WRITE setCambioDecimillesimi)
    Q_PROPERTY(QString Valuta READ Valuta WRITE setValuta)
    Q_PROPERTY(QString Valuta2 READ Valuta2 WRITE setValuta2)
    Q_PROPERTY(int Decimali READ Decimali WRITE setDecimali)
    Q_PROPERTY(int Decimali2 READ Decimali2 WRITE setDecimali2)

public:
    // Beeps go to `messaggi`.
    explicit ValutaBox(Messaggi &messaggi, QWidget *parent = nullptr);

    QLineEdit *txtValuta() const { return m_txtValuta; }

    QColor BackColor() const;
    void setBackColor(const QColor &colore);
    QColor ForeColor() const;
    void setForeColor(const QColor &colore);
    bool Enabled() const;
    QFont Font() const;
    // The "Font" property: while saved values are read the font is put together and taken once.
    void impostaCarattere(const QFont &carattere);
    int BorderStyle() const;
    int Alignment() const;
    bool FontBold() const;
    void setFontBold(bool valore);
    bool FontItalic() const;
    void setFontItalic(bool valore);
    bool FontStrikethru() const;
    void setFontStrikethru(bool valore);
    bool FontUnderline() const;
    void setFontUnderline(bool valore);
    QString FontName() const;
    void setFontName(const QString &nome);
    float FontSize() const;
    void setFontSize(float punti);
    QPixmap MouseIcon() const;
    void setMouseIcon(const QPixmap &icona);
    int MousePointer() const;
    void setMousePointer(int puntatore);
    int SelStart() const;
    void setSelStart(int posizione);
    int SelLength() const;
    void setSelLength(int lunghezza);
    QString SelText() const;
    void setSelText(const QString &testo);
    QString Text() const;
    void setText(const QString &testo);
    QString ToolTipText() const;
    void setToolTipText(const QString &testo);
    int MaxLength() const;
    void setMaxLength(int lunghezza);
    Importo Cambio() const { return m_cambio; }
    void setCambio(Importo cambio) { m_cambio = cambio; }
    qint64 CambioDecimillesimi() const { return m_cambio.decimillesimi(); }
    void setCambioDecimillesimi(qint64 valore) { m_cambio = Importo::daDecimillesimi(valore); }
    QString Valuta() const { return m_valuta; }
    void setValuta(const QString &valore) { m_valuta = valore; }
    QString Valuta2() const { return m_valuta2; }
    void setValuta2(const QString &valore) { m_valuta2 = valore; }
    int Decimali() const { return m_decimali; }
    void setDecimali(int decimali);
    int Decimali2() const { return m_decimali2; }
    void setDecimali2(int decimali) { m_decimali2 = decimali; }

    void Refresh();

    // Saved values, written and read in a fixed order; keys compare without regard to case.
    void scriviProprieta(ProprietaSalvate &proprieta) const;
    void leggiProprieta(const ProprietaSalvate &proprieta);
    // The saved values of the program's amount fields: Courier New 9, empty, two decimals,
    // at most 14 characters.
    static ProprietaSalvate proprietaImporto();

    // An empty box left stays empty instead of being written as zero: a bound the user leaves
    // open, as in a search. Off unless set.
    void setVuotoSeLasciatoVuoto(bool vuoto) { m_vuotoSeLasciatoVuoto = vuoto; }

signals:
    // Keys after the box's own filtering: a window may still cancel one by setting it to 0.
    void KeyDown(int &keyCode, int &shift);
    void KeyPress(int &keyAscii);
    // Focus of the inner box, after the control's own handling (colour, final formatting).
    void GotFocus();
    void LostFocus();

protected:
    void resizeEvent(QResizeEvent *evento) override;

private:
    friend class GestoreValuta;

    QLineEdit *m_txtValuta;
    GestoreValuta *m_gestore;
    Importo m_cambio;
    QString m_valuta;
    QString m_valuta2;
    int m_decimali = 0;
    int m_decimali2 = 0;
    int m_mousePointer = 0;
    QPixmap m_mouseIcon;
    // Reading saved values: no mode handling on the way, and the font they put together.
    bool m_lettura = false;
    QFont m_carattereLetto;
    bool m_vuotoSeLasciatoVuoto = false;
};
