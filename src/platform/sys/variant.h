#pragma once
// What a stored or typed value is: Null, a whole number, a number. Shared by the data layer, the
// binding and the formats so that every place reads a value the same way.
#include <QVariant>

namespace sys {

inline bool IsNullValue(const QVariant& v) { return !v.isValid() || v.isNull(); }

inline bool IsIntegerValue(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Bool:
      return true;
    default:
      return false;
  }
}

// A number held as a number (not as text).
inline bool IsNumericValue(const QVariant& v) {
  return IsIntegerValue(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

}  // namespace sys
