#include "core/reglas_retencion.h"

#include "core/importe.h"
#include "core/rutinas_comunes.h"
#include "platform/sys/val.h"

namespace core {

namespace {

const QString kAnticipo = QStringLiteral("txtAnticipo");
const QString kFecha = QStringLiteral("dpFechaR");

VarianteRetencion Anual() {
  VarianteRetencion v;
  v.ventana = VarianteRetencion::Ventana::Anual;
  v.solapa = 5;
  v.marco = QStringLiteral("Frame5");
  v.tituloAgregar = QStringLiteral("  Agregar Retenciones por DD.JJ.  ");
  v.tituloModificar = QStringLiteral("  Modificar Retenciones de DD.JJ.  ");
  v.tituloConsulta = QStringLiteral("  Consultar DD.JJ. Anual  ");
  v.existente = kRetencionExistenteDDJJ;
  v.confirmaBorrado = kBorrarRetencionDDJJ;
  v.anioDistinto = kFechaRetencionInvalida;
  v.anticipoEnSolapa = true;
  v.focoAnticipo = kAnticipo;
  v.focoAlAgregar = kAnticipo;
  return v;
}

VarianteRetencion Mensual() {
  VarianteRetencion v;
  v.ventana = VarianteRetencion::Ventana::Mensual;
  v.solapa = 3;
  v.marco = QStringLiteral("Frame3");
  v.tituloAgregar = QStringLiteral("  Agregar Retenciones  ");
  v.tituloModificar = QStringLiteral("  Modificar Retenciones  ");
  v.existente = kRetencionExistenteAnticipo;
  v.confirmaBorrado = kBorrarRetencionAnticipo;
  v.anioDistinto = kAnioRetencion;
  v.anticipoEnSolapa = false;
  // The advance is the header's, on another tab and never editable here: the focus stays where it is.
  v.focoAnticipo = QString();
  v.focoAlAgregar = kFecha;
  return v;
}

}  // namespace

const VarianteRetencion& RetencionAnual() {
  static const VarianteRetencion v = Anual();
  return v;
}

const VarianteRetencion& RetencionMensual() {
  static const VarianteRetencion v = Mensual();
  return v;
}

std::optional<Rechazo> Validar(const VarianteRetencion& v, const Retencion& r, const DeclaracionRetencion& d) {
  const int mesDesde = d.desde.isValid() ? d.desde.month() : 1;
  const int mesHasta = d.hasta.isValid() ? d.hasta.month() : 12;
  // The number a text starts with, 0 when it starts with none.
  const qint64 anticipo = sys::ValEntero(r.anticipo);
  if (v.anticipoEnSolapa) {
    if (r.anticipo.trimmed().isEmpty()) return Rechazo{kAnticipoObligatorio, v.focoAnticipo};
    if (anticipo < mesDesde || anticipo > mesHasta) return Rechazo{kAnticipoInvalido, v.focoAnticipo};
  }
  if (!r.fecha.isValid()) return Rechazo{kFechaRetencionNula, kFecha};
  if (d.hasta.isValid() && r.fecha > d.hasta) return Rechazo{kFechaRetencionMayor, kFecha};
  if (r.fecha.year() != d.anio) return Rechazo{v.anioDistinto, kFecha};
  if (r.fecha.month() > mesDesde && (anticipo < r.fecha.month() || anticipo > mesHasta))
    return Rechazo{kAnticipoNoCorresponde, v.focoAnticipo};
  if (sys::ValEntero(r.comprobante) == 0) return Rechazo{kComprobanteObligatorio, QStringLiteral("txtComprobante")};
  const QString agente = QStringLiteral("txtAgenteRetencion");
  if (r.agente.trimmed().isEmpty() || LeerAgente(r.agente).numero == 0) return Rechazo{kAgenteInvalido, agente};
  // An amount a Currency cannot hold is refused as missing: nothing else would be stored for it.
  const QString importe = QStringLiteral("txtImporteRetenido");
  if (r.importe.trimmed().isEmpty() || !LeerImporte(r.importe)) return Rechazo{kImporteObligatorio, importe};
  // A row of an agent missing from the register would be stored but never listed again (the tab, the
  // forms and the diskette file join on the agents).
  if (!r.agenteRegistrado) return Rechazo{kAgenteInexistente, agente};
  return std::nullopt;
}

int TeclaImporteRetenido(const QString& texto, int key) {
  if (key == '-') return texto.contains(QLatin1Char('-')) ? 0 : key;
  return Valida_Tecla_Numerica(texto, key);
}

AgenteCambiado AlCambiarAgente(const NumeroAgente& agente, bool hallado, bool agregando) {
  if (agente.numero == 0) return AgenteCambiado::Nada;
  if (hallado) return AgenteCambiado::MostrarNombre;
  return agregando && agente.completo ? AgenteCambiado::Rechazar : AgenteCambiado::Nada;
}

}  // namespace core
