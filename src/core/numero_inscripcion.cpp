/*
 * Formats a registration number for print, reducing numeric and text values to one integer before
 * choosing the layout.
 */
#include "core/numero_inscripcion.h"

#include "platform/sys/variant.h"
#include "platform/sys/vbformat.h"

namespace core {

QString TextoNumeroInscripcion(const QVariant& nibrutos) {
  if (sys::IsNullValue(nibrutos)) return QString();
  qint64 numero = 0;
  if (sys::IsNumericValue(nibrutos)) {
    const double d = nibrutos.toDouble();
    // The cast would drop a fraction, so 1000.5 is shown unchanged.
    if (d != static_cast<double>(static_cast<qint64>(d))) return nibrutos.toString();
    numero = static_cast<qint64>(d);
  } else {
    const QString texto = nibrutos.toString().trimmed();
    bool ok = false;
    numero = texto.toLongLong(&ok);
    if (!ok) return nibrutos.toString();
  }
  if (EsNumeroProvisorio(static_cast<double>(numero))) return QString::number(numero);
  // The boundary 1000 is not provisional, so it is hyphenated too: 100-0.
  return sys::Format(QVariant(numero), QStringLiteral("######-#"));
}

}  // namespace core
