#pragma once
// The number a withholding agent's box holds ("#####-#": five digits and a check digit), as both
// declaration windows read it: the whole number, and whether all six digits are typed yet.
#include <QString>

namespace core {

struct NumeroAgente {
  qint64 numero = 0;
  bool completo = false;
};

inline NumeroAgente LeerAgente(const QString& digitos) {
  QString solo;
  for (const QChar c : digitos)
    if (c.isDigit()) solo.append(c);
  return {solo.toLongLong(), solo.size() >= 6};
}

}  // namespace core
