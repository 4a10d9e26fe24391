/*
 * Decides what a declaration's header may hold and how it is shown, without touching controls or
 * the database. The checks return the first refusal, as a message or as a Rechazo that also names
 * the control to focus, and nullopt when the input passes. For a new declaration the caller
 * validates the year with ValidarNuevaDDJJ before asking PeriodoPropuesto for its dates. The
 * functions keep no state between calls, so the same input gives the same answer.
 */
#include "annual/reglas_ddjj.h"

#include "core/currency.h"
#include "core/importe.h"
#include "core/rutinas_comunes.h"
#include "platform/sys/regional.h"
#include "platform/sys/val.h"
#include "platform/sys/vbformat.h"

namespace annual {

// These are set up at start-up in no fixed order relative to other files' globals, so another
// file's static initializer must not read them.
const QString kAnioObligatorio = QStringLiteral("Atención !!!  El Anio DD.JJ. es de ingreso obligatorio");
const QString kDesdeNulo = QStringLiteral("Atención !!!  El Periodo Desde no debe ser nulo");
const QString kHastaNulo = QStringLiteral("Atención !!!  El Periodo Hasta no debe ser nulo");
const QString kAniosPeriodoDistintos =
    QStringLiteral("Atención !!!  El año de Periodo Desde debe coincidir con Período Hasta");
const QString kInscripcionPosterior =
    QStringLiteral("Atención !!!  La Fecha de Inscripción del Contribuyente el mayor que el Período Desde");
const QString kHastaPosteriorCese =
    QStringLiteral("Atención !!!  El Período Hasta es mayor que la Fecha de Cese del Contribuyente");
const QString kAnioPeriodos = QStringLiteral("Atención !!!  El año de los Períodos debe ser : ");
const QString kCesadoAnio = QStringLiteral("Atención !!!  El Contribuyente ha cesado sus actividades el año: ");
const QString kSinAlicuotas = QStringLiteral("Atención !!!  El año de Ingresado no posee Alicuotas cargadas");
const QString kCesoAnterioridad =
    QStringLiteral("Atención !!!  El Contribuyente Cesó sus actividades con anterioridad al año indicado");
const QString kProvisorioSinDDJJ = QStringLiteral(
    "Atención !!!  El Nº del Contribuyente seleccionado es para Inscripción, por lo tanto, no se le pueden "
    "ingresar DD.JJ. - Selección Cancelada");
const QString kCabeceraExistente = QStringLiteral("Atención !!!  Cabecera de DD.JJ. Existente");
const QString kDDJJExistente = QStringLiteral("Atención !!!  DD.JJ. Existente");
const QString kNoEsLaUltima = QStringLiteral("no es la ultima");
const QString kTituloBorrado = QStringLiteral("Borrado de DD.JJ.");
const QString kOriginal = QStringLiteral("Original");
const QString kRectificativa = QStringLiteral("Rectificativa");

int ValorEntero(const QString& texto) { return static_cast<int>(sys::ValEntero(texto)); }

// Each end is moved only when its date falls in the year asked for. Registered on 15/03/2005 and
// ceased on 31/10/2006: 2005 gives 15/03 to 31/12, 2006 gives 01/01 to 31/10. A year outside the
// taxpayer's activity still gets the full twelve months, so the year must be checked first.
Periodo PeriodoPropuesto(int anio, const FechasContribuyente& fechas) {
  Periodo p{QDate(anio, 1, 1), QDate(anio, 12, 31)};
  if (fechas.inscripcion.isValid() && fechas.inscripcion.year() == anio) p.desde = fechas.inscripcion;
  if (fechas.cese.isValid() && fechas.cese.year() == anio) p.hasta = fechas.cese;
  return p;
}

// The year of cessation itself passes: ceased in 2004, 2004 is accepted and 2005 is refused with
// "2004" at the end of the message.
std::optional<QString> RechazoCese(int anio, const FechasContribuyente& fechas) {
  if (fechas.cese.isValid() && fechas.cese.year() < anio) return kCesadoAnio + QString::number(fechas.cese.year());
  return std::nullopt;
}

// No number on file and a highest number of 0 are different cases: the first gives 0, the
// original, the second gives 1, its first rectification.
Numeracion NumeroSiguiente(const std::optional<int>& ultimoNumero) {
  if (!ultimoNumero) return {0, kOriginal};
  return {*ultimoNumero + 1, kRectificativa};
}

std::optional<Rechazo> ValidarCabecera(const QString& anioTexto, const QVariant& desde, const QVariant& hasta,
                                       const FechasContribuyente& fechas) {
  const QString kAnio = QStringLiteral("txtAnioDDJJ");
  const QString kDesde = QStringLiteral("dpPeriodoDesde");
  const QString kHasta = QStringLiteral("dpPeriodoHasta");
  if (anioTexto.isEmpty()) return Rechazo{kAnioObligatorio, kAnio};
  const QDate d = desde.toDate();
  const QDate h = hasta.toDate();
  // A Null picker value and one that does not convert to a date are refused alike, so the
  // comparisons below work on valid dates.
  if (desde.isNull() || !d.isValid()) return Rechazo{kDesdeNulo, kDesde};
  if (hasta.isNull() || !h.isValid()) return Rechazo{kHastaNulo, kHasta};
  if (d.year() != h.year()) return Rechazo{kAniosPeriodoDistintos, kDesde};
  // Both limits are inclusive: a period may start on the registration day and end on the day of
  // cessation.
  if (fechas.inscripcion.isValid() && d < fechas.inscripcion) return Rechazo{kInscripcionPosterior, kDesde};
  if (fechas.cese.isValid() && h > fechas.cese) return Rechazo{kHastaPosteriorCese, kHasta};
  // Compares text, not numbers, so "02005" does not match a 2005 period. The two years are already
  // known to be equal here; "2005" with a 2004 period is refused with "2005" after the message.
  if (anioTexto != QString::number(d.year()) || anioTexto != QString::number(h.year()))
    return Rechazo{kAnioPeriodos + anioTexto, kDesde};
  return std::nullopt;
}

// Only years are compared, since the dialog has no dates yet. Registered in June 2005, 2005 passes
// and 2004 is refused; PeriodoPropuesto later cuts the period to the exact day.
std::optional<Rechazo> ValidarNuevaDDJJ(const QString& anioTexto, const FechasContribuyente& fechas) {
  const QString kAnio = QStringLiteral("txtAnioDDJJ");
  const int anio = ValorEntero(anioTexto);
  if (anioTexto.isEmpty() || anio == 0) return Rechazo{kAnioObligatorio, kAnio};
  if (fechas.inscripcion.isValid() && anio < fechas.inscripcion.year()) return Rechazo{kInscripcionPosterior, kAnio};
  if (fechas.cese.isValid() && anio > fechas.cese.year()) return Rechazo{kCesoAnterioridad, kAnio};
  return std::nullopt;
}

QString TextoPanelAnio(const QVariant& anio) {
  return QStringLiteral("  DD.JJ. Anual Seleccionada - Año: ") + anio.toString();
}

QString TextoPanelNumero(const QVariant& numero) {
  // A Null number converts to 0 and so reads as the original, as it does in EtiquetaNumero.
  const bool original = numero.toLongLong() == 0;
  return QStringLiteral(" Nº: ") + numero.toString() + QStringLiteral("  ") +
         (original ? QStringLiteral(" Original") : QStringLiteral(" Rectificativa"));
}

QString EtiquetaNumero(const QVariant& numero) { return numero.toLongLong() == 0 ? kOriginal : kRectificativa; }

QString ConfirmacionBorrado(const QVariant& anio, const QVariant& numero) {
  return QStringLiteral("¿Confirma el Borrado de la DD.JJ. con toda sus datos anexos ") + anio.toString() +
         QStringLiteral(" - ") + numero.toString() + QStringLiteral(" ?");
}

// The loop goes on after an unreadable box, because textos must return one text per box in the
// same order. "", "1000" and "234.5" give "1,234.50" under "." decimals, with the first text now
// "0"; "", "10" and "x" give "0", "10", "x" and an empty total.
TotalDePagos SumarPagos(const QStringList& textos) {
  TotalDePagos r;
  Currency total;
  bool todos = true;
  for (const QString& t : textos) {
    const QString texto = t.isEmpty() ? QStringLiteral("0") : t;
    r.textos << texto;
    const std::optional<Currency> c = core::LeerImporte(texto);
    if (c) total = total + *c;
    else todos = false;
  }
  // A total that left a box out would be a wrong total: none is shown until every box holds an amount.
  if (todos) r.total = sys::Format(total.ToDouble(), kFormatoImporte);
  return r;
}

}  // namespace annual
