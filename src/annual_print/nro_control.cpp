#include "annual_print/nro_control.h"

#include <cfenv>
#include <cmath>

namespace annual_print {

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
  std::fesetround(modo);
  if (!std::isfinite(redondeado) || std::fabs(redondeado) >= 9.0e18) return 0;
  const qint64 r = static_cast<qint64>(redondeado);
  if (r > -1000 && r < 10000) return static_cast<int>(r);
  return static_cast<int>((r < 0 ? -r : r) % 10000);
}

}  // namespace annual_print
