#include "CampoData.h"

CampoData::CampoData(QWidget *parent) : QLineEdit(parent)
{
    // "0": a digit that may be left blank, so that a partly typed date is still a text.
    setInputMask(QStringLiteral("00/00/0000;_"));
}

QString CampoData::testoMaschera() const
{
    return displayText();
}

void CampoData::impostaTestoMaschera(const QString &testo)
{
    QString t = testo;
    t.replace(u'_', u' ');
    setText(t);
}
