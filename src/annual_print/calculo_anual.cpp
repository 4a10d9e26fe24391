/*
 * Reduces a declaration's lines to monthly taxes and minimums, and its data to a control number.
 * CalcularImpuesto feeds the minimum found so far back through MontoMinimo for each line that
 * counts. CalcularNroControl gathers everything in one double and hands it to NroControlFinal.
 * Floating-point addition depends on order, so rearranging the terms could change the control
 * number.
 */
#include "annual_print/calculo_anual.h"

#include <cfenv>
#include <cmath>

#include "platform/sys/val.h"

namespace annual_print {

namespace {

bool EsNulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

}  // namespace

double MontoMinimo(const QVariant& minimoNuevo, const QVariant& montoAnterior, const QVariant& montoxUnidad,
                   const QVariant& unidades, const QVariant& limite) {
  double m = sys::Val(minimoNuevo);
  const double mxu = sys::Val(montoxUnidad);
  if (mxu != 0) {
    // The comparison is strict. With a limit of 10 and 50 per unit, 12 units give 600, while 10
    // units keep the line's own minimum.
    const bool superaLimite = !EsNulo(unidades) && !EsNulo(limite) && sys::Val(unidades) > sys::Val(limite);
    m = superaLimite ? sys::Val(unidades) * mxu : sys::Val(minimoNuevo);
  }
  const double anterior = sys::Val(montoAnterior);
  return m > anterior ? m : anterior;
}

ImpuestoAnual CalcularImpuesto(const std::vector<LineaAnual>& lineas) {
  ImpuestoAnual r;
  for (int m = 1; m <= 12; ++m) {
    double ultimaAlicuota = 0;
    double minimo = 0;
    for (const LineaAnual& l : lineas) {
      r.Impuesto[m] += l.Imponible[m] * l.Importe / 100;
      // With rates 3 and then 2, the second line adds tax but leaves the minimum alone; an equal
      // rate still counts.
      if (l.Imponible[m] * l.Importe != 0 && ultimaAlicuota <= l.Importe) {
        minimo = MontoMinimo(l.MontoMinimo, minimo, l.MontoxUnidad, l.Unidades[m], l.Maximo);
        ultimaAlicuota = l.Importe;
      }
    }
    r.Minimo[m] = minimo;
    // A tax of 80 against a minimum of 100 gives 20; a month with no tax owes no difference.
    r.DifMinimo[m] = (r.Impuesto[m] != 0 && r.Impuesto[m] < minimo) ? minimo - r.Impuesto[m] : 0;
    // Index 13 accumulates the year; Minimo has no such total and stays 0 there.
    r.Impuesto[13] += r.Impuesto[m];
    r.DifMinimo[13] += r.DifMinimo[m];
  }
  return r;
}

double TerminoCabecera(qint64 nibrutos, qint64 anio, qint64 nroDDJJ) {
  const int original = nroDDJJ == 0 ? 1 : 0;
  return static_cast<double>(nibrutos) + static_cast<double>(anio) + static_cast<double>(nroDDJJ) + original +
         kTerminoVersion;
}

int NroControlFinal(double suma) {
  // nearbyint rounds in the current mode, which is to nearest with halves to even unless changed.
  const int modo = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double redondeado = std::nearbyint(suma / 0.0739125);
  // The caller's rounding mode is restored, since it affects later arithmetic on the thread.
  std::fesetround(modo);
  // Converting such a value to qint64 could be undefined, so the result is 0.
  if (!std::isfinite(redondeado) || std::fabs(redondeado) >= 9.0e18) return 0;
  const qint64 r = static_cast<qint64>(redondeado);
  // The last four digits; a value below 100 keeps all of its digits (and its sign).
  if (r > -1000 && r < 10000) return static_cast<int>(r);
  // 1234567 gives 4567, and 10023 gives 23 without leading zeros.
  return static_cast<int>((r < 0 ? -r : r) % 10000);
}

int CalcularNroControl(const DatosControl& d, const std::vector<LineaAnual>& lineas) {
  double t = TerminoCabecera(d.NIbrutos, d.AnioDDJJ, d.NroDDJJ);
  for (const LineaAnual& l : lineas) t = t + static_cast<double>(l.Actividad + l.Alicuota);
  const int desde = d.PeriodoDesde.isValid() ? d.PeriodoDesde.month() : 1;
  const int hasta = d.PeriodoHasta.isValid() ? d.PeriodoHasta.month() : 12;
  // The month is also the weight: 100 in March adds 300.
  for (int m = desde; m <= hasta; ++m)
    for (const LineaAnual& l : lineas) t = t + m * l.Imponible[m];
  t = t + d.OtrosPagos;
  for (int m = desde; m <= hasta; ++m) t = t + m * d.Depositado[m];
  for (const Retencion& r : d.Retenciones)
    t = (t + static_cast<double>(r.AgenteRetencion)) + r.Anticipo * r.ImporteRetenido;
  for (const QString& nib : d.NIBProveedores) t = t + sys::Val(nib);
  return NroControlFinal(t);
}

// Rounds up: 6 lines take one sheet, 7 take (7 + 5) / 6 = 2.
int CantidadHojas(int lineas) { return lineas <= 0 ? 1 : (lineas + kLineasPorHoja - 1) / kLineasPorHoja; }

QString NombreMes(int mes) {
  static const char* const kMeses[] = {"Enero",  "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                                       "Julio",  "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
  return mes >= 1 && mes <= 12 ? QString::fromLatin1(kMeses[mes - 1]) : QString();
}

}  // namespace annual_print
