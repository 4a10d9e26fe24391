#include "platform/sys/val.h"

#include <QByteArray>
#include <QVarLengthArray>
#include <cmath>
#include <type_traits>

#include "platform/sys/variant.h"

namespace sys {

namespace {

qint64 Entero(double d) {
  if (!(std::fabs(d) < 9e15)) return 0;
  return static_cast<qint64>(d);
}

// The most digits a whole number may have to be read digit by digit: any number of fifteen digits is
// exact as a double.
constexpr qsizetype kWholeDigitsExact = 15;

template <typename View>
bool WholeDigitsOf(View digits, qint64* value) {
  if (digits.isEmpty() || digits.size() > kWholeDigitsExact) return false;
  qint64 whole = 0;
  for (qsizetype k = 0; k < digits.size(); ++k) {
    const char16_t u = digits.at(k).unicode();
    if (u < u'0' || u > u'9') return false;
    whole = whole * 10 + (u - u'0');
  }
  *value = whole;
  return true;
}

// The reader over a run of characters (UTF-16 code units or Latin-1 bytes): the number's characters,
// blanks left out, gathered in place, since a row of a file or a grid reads many.
template <typename Char>
double ValDe(const Char* text, qsizetype size) {
  QVarLengthArray<char, 64> numero;
  bool negative = false;
  bool sign = true;  // a sign may still come
  bool point = false;
  for (qsizetype k = 0; k < size; ++k) {
    const char16_t u = static_cast<char16_t>(static_cast<std::make_unsigned_t<Char>>(text[k]));
    if (QChar(u).isSpace()) continue;
    if (sign && (u == u'+' || u == u'-')) {
      negative = u == u'-';
      sign = false;
      continue;
    }
    sign = false;
    if (u >= u'0' && u <= u'9') {
      numero.append(static_cast<char>(u));
    } else if (u == u'.' && !point) {
      numero.append('.');
      point = true;
    } else {
      break;
    }
  }
  // A whole number of up to fifteen digits (the fields of a fixed-width file).
  qint64 whole = 0;
  if (WholeDigits(QLatin1StringView(numero.constData(), numero.size()), &whole))
    return negative ? -static_cast<double>(whole) : static_cast<double>(whole);
  bool ok = false;
  const double value = QByteArray::fromRawData(numero.constData(), numero.size()).toDouble(&ok);
  if (!ok || !std::isfinite(value)) return 0;
  return negative ? -value : value;
}

}  // namespace

bool WholeDigits(QStringView digits, qint64* value) { return WholeDigitsOf(digits, value); }

bool WholeDigits(QLatin1StringView digits, qint64* value) { return WholeDigitsOf(digits, value); }

double Val(const QString& text) { return ValDe(text.utf16(), text.size()); }

double ValLatin1(QByteArrayView latin1) { return ValDe(latin1.data(), latin1.size()); }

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
