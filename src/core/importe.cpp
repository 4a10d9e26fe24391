/*
 * Turns typed text into a Currency through a character filter, OFormato and Currency::FromText,
 * each able to refuse it.
 */
#include "core/importe.h"

#include "core/rutinas_comunes.h"

namespace core {

std::optional<Currency> LeerImporte(const QString& texto) {
  const QString t = texto.trimmed();
  if (t.isEmpty()) return Currency();
  for (const QChar c : t) {
    if (!EsDigito(c) && !EsSeparador(c) && c != QLatin1Char('-') && c != QLatin1Char(' ')) return std::nullopt;
  }
  const QString plano = OFormato(t);
  // Blank input has already returned 0 above, so emptiness here is a refusal.
  if (plano.isEmpty()) return std::nullopt;
  bool ok = false;
  const Currency c = Currency::FromText(plano, &ok);
  if (!ok) return std::nullopt;
  return c;
}

}  // namespace core
