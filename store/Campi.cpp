/*
 * Turns optional fields into display text, one overload per stored type; when the field is null,
 * predefinito comes back as given, without formatting.
 */
#include "Campi.h"

#include "core/Formato.h"

QString FormattaCampo(const std::optional<QDate> &campo, const QString &predefinito)
{
    return campo ? FormattaData(*campo) : predefinito;
}

QString FormattaCampo(const std::optional<Importo> &campo, const QString &predefinito)
{
    return campo ? FormattaNumero(*campo, u"###,###,###,##0.00") : predefinito;
}

QString FormattaCampo(const std::optional<qint32> &campo, const QString &predefinito)
{
    return campo ? FormattaNumero(qint64(*campo), u"###,###,###,##0") : predefinito;
}

QString FormattaCampo(const std::optional<QString> &campo, const QString &predefinito)
{
    // A present but empty text stays empty; only a null field gives the default.
    return campo.value_or(predefinito);
}
