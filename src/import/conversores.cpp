/*
 * Turns a field value of a foreign table into the whole number, double, text, date or document
 * code that is stored. The converters deal with Null first and then go by the variant's type;
 * number texts pass through one shared parser. NuloEntero and CFNDa throw on a value they cannot
 * use, while NuloDoble and CodigoTipoDoc fall back to a default.
 */
#include "import/conversores.h"

#include <QDateTime>
#include <cmath>

#include "platform/db/error.h"
#include "platform/sys/variant.h"

namespace importacion {

namespace {

bool EsNulo(const QVariant& v) { return sys::IsNullValue(v); }
bool EsNumero(const QVariant& v) { return sys::IsNumericValue(v); }

// A number written as text, with "." or "," as the decimal point.
bool LeerNumero(const QString& texto, double* valor) {
  QString t = texto.trimmed();
  if (t.isEmpty()) return false;
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  *valor = t.toDouble(&ok);
  return ok && std::isfinite(*valor);
}

}  // namespace

int NuloEntero(const QVariant& v) {
  if (EsNulo(v)) return 0;
  double d = 0;
  if (v.typeId() == QMetaType::Bool) {
    d = v.toBool() ? -1 : 0;
  } else if (EsNumero(v)) {
    d = v.toDouble();
  } else if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
    if (!LeerNumero(v.toString(), &d))
      throw db::DbError(kErrTipos, QStringLiteral("No coinciden los tipos: '%1' no es un número.").arg(v.toString()));
  } else {
    throw db::DbError(kErrTipos, QStringLiteral("No coinciden los tipos: '%1' no es un número.").arg(v.toString()));
  }
  const double r = std::nearbyint(d);  // the default rounding mode: halves to the even neighbour
  // Written as a negated range so that NaN, which fails both comparisons, is refused too. The
  // check follows the rounding: 32767.4 passes as 32767, while 32767.5 goes to the even 32768 and
  // overflows.
  if (!(r >= -32768.0 && r <= 32767.0))
    throw db::DbError(kErrDesbordamiento, QStringLiteral("Desbordamiento: %1 no cabe en un entero.").arg(d, 0, 'g', 15));
  return static_cast<int>(r);
}

double NuloDoble(const QVariant& v) {
  if (EsNulo(v)) return 0;
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1 : 0;
  if (EsNumero(v)) return v.toDouble();
  double d = 0;
  if ((v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) && LeerNumero(v.toString(), &d))
    return d;
  // Not d: after a refused text such as "inf" it would hold the infinity.
  return 0;
}

QString NuloTexto(const QVariant& v) {
  if (EsNulo(v)) return QString();
  return v.toString();
}

QDate CFNDa(const QVariant& v) {
  if (EsNulo(v)) return QDate(2100, 12, 31);
  if (v.typeId() == QMetaType::QDate && v.toDate().isValid()) return v.toDate();
  if (v.typeId() == QMetaType::QDateTime && v.toDateTime().isValid()) return v.toDateTime().date();
  if (v.typeId() == QMetaType::QString) {
    QString t = v.toString().trimmed();
    // A longer text passes when a space or "T" follows the tenth character, as in "2004-03-05
    // 10:30"; a cleared one fails both readings below and ends in the throw.
    if (t.size() > 10 && t.at(10) != QLatin1Char(' ') && t.at(10) != QLatin1Char('T')) t.clear();  // "2004-03-051"
    // The ISO text every stored date is: read without a format pattern (the same date, much faster).
    const QDate iso = QDate::fromString(t.left(10), Qt::ISODate);
    if (iso.isValid()) return iso;
    // Day before month: "05/03/2004" is 5 March.
    for (const char* formato : {"yyyy-MM-dd", "dd/MM/yyyy", "d/M/yyyy"}) {
      const QDate d = QDate::fromString(t.left(10), QLatin1String(formato));
      if (d.isValid()) return d;
    }
  }
  throw db::DbError(kErrTipos, QStringLiteral("No coinciden los tipos: '%1' no es una fecha.").arg(v.toString()));
}

int CodigoTipoDoc(const QVariant& v) {
  if (EsNulo(v)) return 66;
  const QString t = v.toString();
  if (t == QLatin1String("DNI") || t == QLatin1String("DIN")) return 96;
  // The trailing space counts: "LE " gives 89, but a trimmed "LE" falls through to 66.
  if (t == QLatin1String("LE ") || t == QLatin1String("L.E") || t == QLatin1String("LE.")) return 89;
  if (t == QLatin1String("LC ") || t == QLatin1String("L.C") || t == QLatin1String("LC.")) return 90;
  if (t == QLatin1String("CI ") || t == QLatin1String("C.I") || t == QLatin1String("CI.")) return 51;
  if (t == QLatin1String("PAS")) return 94;
  return 66;
}

}  // namespace importacion
