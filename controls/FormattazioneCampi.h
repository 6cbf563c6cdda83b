#pragma once

#include "cassa/CampiTesto.h"
#include "cassa/FiltroDecimale.h"
#include "core/Messaggi.h"

#include <QColor>
#include <QString>

class CampoData;
class QLineEdit;
class QPainter;
class QWidget;

// Helpers that make every window's fields behave alike. A field is a QLineEdit or an editable
// QComboBox (its line edit is used).

QColor ColoreFuoco();    // yellow, while a field has the focus
QColor ColoreNormale();  // white
QColor ColoreBloccato(); // button face, disabled or locked
void ImpostaSfondo(QWidget *controllo, const QColor &colore);
QColor Sfondo(const QWidget *controllo);

void AbilitaCampo(QWidget *controllo);
void DisabilitaCampo(QWidget *controllo);

void EvidenziaCampo(QWidget *campo);
void EvidenziaESelezionaCampo(QWidget *campo);
void NormalizzaCampo(QWidget *campo);
// After a refused value: the whole text selected, so that typing replaces it.
void SelezionaDopoIlMessaggio(QLineEdit *campo);

// On leaving a masked date: rewrites it as "dd/mm/yyyy" and returns true (an empty date is left
// alone); a text that is not a date keeps the focus, beeps and returns false.
bool NormalizzaData(CampoData *campo, Messaggi &messaggi);

// The window's mode mark: "" with only the key fields usable, "DATI" with the data fields open.
QString ModoFinestra(const QWidget *finestra);

// At window load: remembers every control's enabled state; single-line text boxes get the
// height of 315 twips.
void PreparaMaschera(QWidget *finestra);
// Key-field mode: every input control but the two key fields (and "lblCod", "lblDes",
// "cmdPre", "cmdSuc") is disabled.
void BloccaMaschera(const QString &campoChiave1, const QString &campoChiave2, QWidget *finestra);
// Data mode: the same controls get back the enabled state remembered at load.
void SbloccaMaschera(const QString &campoChiave1, const QString &campoChiave2, QWidget *finestra);

// Transparent (true) or opaque text background on a drawing surface.
void ImpostaModoSfondo(QPainter &superficie, bool trasparente);

// Decimal fields: the VAT rate with two decimals, and the amount box in decimal mode with the
// profile of its currency.
// Entering: yellow, the whole text selected unless it is blank.
void EvidenziaCampoDecimale(QLineEdit *campo);
// The key-down step: Delete is done by the filter and cancelled.
void TastoCancDecimale(QLineEdit *campo, int &codiceTasto, Messaggi &messaggi,
                       const ProfiloDecimale &profilo = ProfiloDecimale::modulo());
void FiltraDecimale(QLineEdit *campo, int &carattere, Messaggi &messaggi,
                    const ProfiloDecimale &profilo = ProfiloDecimale::modulo());
// On leaving the VAT rate: "#0.00", empty becomes "0,00"; false (message, focus back) unless
// the value lies strictly between -100 and 100.
bool ControllaPercentuale(QLineEdit *campo, Messaggi &messaggi);

// Puts a QLineEdit under the decimal filter (two decimals): typing, Delete, paste, drops and
// input methods all go through it. The field's maximum length is kept by the filter.
void ApplicaFiltroDecimale(QLineEdit *campo, Messaggi &messaggi);
