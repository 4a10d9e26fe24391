#pragma once
// The one reader of a typed amount. An amount box holds digits, a "-" and separators: the rightmost "."
// or "," is the decimal one and the others group thousands (OFormato), so "12.500,5" and "12,500.5" are
// both 12500.5. The amount is read into a Currency, four decimals, the fifth rounding half away from
// zero. An empty box is 0.
//
// What the box holds but a Currency cannot (no digits at all, a letter, a sign that is not in front, more
// than 922,337,203,685,477.5807) gives no value: the window refuses it visibly, never stores 0 for it.
#include <QString>
#include <optional>

#include "core/currency.h"

namespace core {

std::optional<Currency> LeerImporte(const QString& texto);

}  // namespace core
