#include "annual/contribuyente_activo.h"

#include "core/dataenvironment.h"

namespace annual {

using core::de;

QVariant NIbrutosActivo() {
  const db::Recordset& rs = de().rsContribuyentes;
  return rs.HasCurrent() ? rs.Value(QStringLiteral("NIbrutos")) : QVariant();
}

FechasContribuyente FechasContribuyenteActivo() {
  FechasContribuyente f;
  const db::Recordset& rs = de().rsContribuyentes;
  if (rs.HasCurrent()) {
    f.inscripcion = rs.Date(QStringLiteral("FechaInscripcion"));
    f.cese = rs.Date(QStringLiteral("FechaCese"));
  }
  return f;
}

bool AnioConAlicuotas(int anio) {
  de().CheckAlicuotasxActividad(anio);
  return de().rsCheckAlicuotasxActividad.RecordCount() > 0;
}

Numeracion NumeroParaAnio(const QVariant& nib, int anio) {
  de().ObtieneUltimoNroDDJJ(nib, anio);
  const db::Recordset& ultimo = de().rsObtieneUltimoNroDDJJ;
  std::optional<int> nro;
  if (ultimo.RecordCount() > 0 && ultimo.HasCurrent()) nro = static_cast<int>(ultimo.Long(QStringLiteral("NroDDJJ")));
  return NumeroSiguiente(nro);
}

}  // namespace annual
