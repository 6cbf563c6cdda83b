#pragma once

#include "core/Importo.h"

#include <QDate>
#include <QString>

#include <optional>

// Field readers: a null field gives the default, never a failure.

// The field as display text by its type: dates "dd/mm/yyyy", money "###,###,###,##0.00",
// whole numbers "###,###,###,##0", text unchanged.
QString FormattaCampo(const std::optional<QDate> &campo, const QString &predefinito);
QString FormattaCampo(const std::optional<Importo> &campo, const QString &predefinito);
QString FormattaCampo(const std::optional<qint32> &campo, const QString &predefinito);
QString FormattaCampo(const std::optional<QString> &campo, const QString &predefinito);

// The stored value unchanged.
template <typename T> T LeggiCampo(const std::optional<T> &campo, const T &predefinito)
{
    return campo.value_or(predefinito);
}
