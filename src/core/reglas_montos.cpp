/*
 * Decides the state of the taxable-amounts tab from snapshots passed in by the caller, keeping
 * none of it between calls. Textos gives the number of month boxes that HabilitacionMontos loops
 * over, while CajaImponible and CajaUnidades build the names that serve both as keys of its map
 * and as focus targets of a refusal. ValidarMontos and LeerMontos parse amounts with the same
 * LeerImporte, so amounts that pass the check can also be read for storing.
 */
#include "core/reglas_montos.h"

#include "core/importe.h"
#include "platform/sys/val.h"

namespace core {

namespace {

const QString kActividad = QStringLiteral("dcActividad");
const QString kAlicuota = QStringLiteral("dcAlicuota");

}  // namespace

const TextosMontos& Textos(VarianteMontos variante) {
  // Values are matched to the fields of TextosMontos by position; nearly all are QString, so a
  // swapped pair would still compile.
  static const TextosMontos anual{12,
                                  QStringLiteral("  Consultar DD.JJ. Anual  "),
                                  QStringLiteral("  Agregar Montos Imponibles de DD.JJ.  "),
                                  QStringLiteral("  Modificar Montos Imponibles de DD.JJ.  "),
                                  QStringLiteral("¿Confirma el Borrado de los Montos Imponibles ?"),
                                  kTituloBorradoRegistros,
                                  kAlicuotaExistente};
  static const TextosMontos mensual{1,
                                    QString(),
                                    QStringLiteral("  Agregar Monto Imponible al Anticipo Mensual "),
                                    QStringLiteral("  Modificar Monto Imponible del Anticipo Mensual  "),
                                    QStringLiteral("¿Confirma el Borrado de la Actividad del Anticipo Mensual ?"),
                                    kTituloBorradoRegistros,
                                    kAlicuotaExistente};
  return variante == VarianteMontos::Anual ? anual : mensual;
}

QString CajaImponible(VarianteMontos variante, int i) {
  return variante == VarianteMontos::Anual ? QStringLiteral("txtimponible_%1").arg(i) : QStringLiteral("txtimponible");
}

QString CajaUnidades(VarianteMontos variante, int i) {
  return variante == VarianteMontos::Anual ? QStringLiteral("txtUnidades_%1").arg(i) : QStringLiteral("txtUnidades");
}

QHash<QString, bool> HabilitacionMontos(VarianteMontos variante, const EstadoMontos& e) {
  QHash<QString, bool> h;
  const bool anual = variante == VarianteMontos::Anual;
  const bool agregar = e.edicion == EdicionMontos::Agregar;
  const bool edita = e.edicion != EdicionMontos::Ninguna;
  h.insert(kActividad, agregar);
  h.insert(kAlicuota, agregar);
  for (int i = 0; i < Textos(variante).meses; ++i) {
    // Months count from 1 and i from 0: a period from 3 to 6 opens indexes 2 to 5.
    const bool mes = !anual || (i + 1 >= e.mesDesde && i + 1 <= e.mesHasta);
    const bool imponible = edita && mes && !(anual && agregar && e.sinActividades);
    // The condition groups as (anual || agregar), so only a monthly row being modified looks at
    // its stored units instead of porUnidad.
    const bool unidades = anual || agregar ? e.porUnidad : e.unidadesGuardadas;
    h.insert(CajaImponible(variante, i), imponible);
    h.insert(CajaUnidades(variante, i), imponible && unidades);
  }
  return h;
}

int CodigoDeAlicuota(const QString& detalle) { return static_cast<int>(sys::ValEntero(detalle.mid(1, 2))); }

std::optional<Rechazo> ValidarMontos(VarianteMontos variante, const DatosMontos& d) {
  const bool mensual = variante == VarianteMontos::Mensual;
  if (d.actividad.trimmed().isEmpty()) return Rechazo{kActividadObligatoria, kActividad};
  if (d.alicuota.trimmed().isEmpty() && !(mensual && d.alicuotaActual != 0))
    return Rechazo{kAlicuotaObligatoria, kAlicuota};
  // Every amount is parsed before any units are checked, so an unreadable amount in the last month
  // is reported ahead of missing units in the first.
  QList<Currency> importes;
  for (int i = 0; i < d.imponibles.size(); ++i) {
    const std::optional<Currency> c = LeerImporte(d.imponibles[i]);
    if (!c) return Rechazo{kImponibleNoValido, CajaImponible(variante, i)};
    importes << *c;
  }
  for (int i = 0; i < d.unidadesAbiertas.size(); ++i) {
    if (!d.unidadesAbiertas[i]) continue;
    // An annual month with no matching amount entry counts as having none, which also keeps the
    // index within importes.
    const bool conImporte = mensual || (i < importes.size() && !importes[i].IsZero());
    if (conImporte && sys::ValEntero(d.unidades.value(i)) < 1)
      return Rechazo{kRequiereUnidades, CajaUnidades(variante, i)};
  }
  return std::nullopt;
}

std::optional<MontosLeidos> LeerMontos(const DatosMontos& d) {
  MontosLeidos m;
  for (const QString& t : d.imponibles) {
    const std::optional<Currency> c = LeerImporte(t);
    if (!c) return std::nullopt;
    m.imponibles << *c;
  }
  // The amounts set the length: value(i) yields an empty text for a missing units entry, so both
  // lists come out equally long.
  for (int i = 0; i < d.imponibles.size(); ++i) m.unidades << sys::ValEntero(d.unidades.value(i));
  return m;
}

}  // namespace core
