#include "platform/sys/val.h"

#include <cmath>

#include "platform/sys/variant.h"

namespace sys {

namespace {

qint64 Entero(double d) {
  if (!(std::fabs(d) < 9e15)) return 0;
  return static_cast<qint64>(d);
}

}  // namespace

double Val(const QString& text) {
  QString s;
  s.reserve(text.size());
  for (const QChar c : text)
    if (!c.isSpace()) s.append(c);
  int i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) negative = s[i++] == QLatin1Char('-');
  const int start = i;
  const auto digit = [&s](int k) { return s[k] >= QLatin1Char('0') && s[k] <= QLatin1Char('9'); };
  while (i < s.size() && digit(i)) ++i;
  if (i < s.size() && s[i] == QLatin1Char('.')) {
    ++i;
    while (i < s.size() && digit(i)) ++i;
  }
  bool ok = false;
  const double value = s.mid(start, i - start).toDouble(&ok);
  if (!ok || !std::isfinite(value)) return 0;
  return negative ? -value : value;
}

double Val(const QVariant& value) {
  if (IsNullValue(value)) return 0;
  switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
      return Val(value.toString());
    default: {
      bool ok = false;
      const double d = value.toDouble(&ok);
      return ok && std::isfinite(d) ? d : 0;
    }
  }
}

qint64 ValEntero(const QVariant& value) {
  if (!IsNullValue(value)) {
    switch (value.typeId()) {
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::Long:
      case QMetaType::Short:
        return value.toLongLong();
      default:
        break;
    }
  }
  return Entero(Val(value));
}

qint64 ValEntero(const QString& text) { return Entero(Val(text)); }

}  // namespace sys
