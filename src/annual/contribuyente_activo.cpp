/*
 * Answers what the annual windows ask about the active taxpayer, from the current row of the
 * shared rsContribuyentes and from commands of the data environment, and runs a save so that its
 * errors become message boxes. The commands leave their rows in shared recordsets, so each
 * function here reads the result straight after its own call.
 */
#include "annual/contribuyente_activo.h"

#include "core/dataenvironment.h"
#include "shell/ventana_registro.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/sys/error.h"
#include "platform/ui/msgbox.h"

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

bool Grabar_Con_Mensaje(const std::function<void()>& grabar, const QString& existente) {
  try {
    grabar();
    return true;
  } catch (const db::DbError& e) {
    if (e.IsDuplicateKey())
      ui::MsgBox(existente, ui::vbCritical, core::kTituloAtencion);
    else
      ui::MsgBox(db::WithRollbackFailures(e.Description()));
  } catch (const std::exception& e) {
    ui::MsgBox(db::WithRollbackFailures(sys::TextoDe(e)));
  }
  return false;
}

bool AnioConAlicuotas(int anio) {
  de().CheckAlicuotasxActividad(anio);
  return de().rsCheckAlicuotasxActividad.RecordCount() > 0;
}

Numeracion NumeroParaAnio(const QVariant& nib, int anio) {
  de().ObtieneUltimoNroDDJJ(nib, anio);
  const db::Recordset& ultimo = de().rsObtieneUltimoNroDDJJ;
  std::optional<int> nro;
  // A year with no declaration on file leaves nro empty, and NumeroSiguiente chooses the number
  // from that.
  if (ultimo.RecordCount() > 0 && ultimo.HasCurrent()) nro = static_cast<int>(ultimo.Long(QStringLiteral("NroDDJJ")));
  return NumeroSiguiente(nro);
}

}  // namespace annual
