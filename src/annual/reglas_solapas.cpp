/*
 * Decides, from plain values alone, whether a tab of the annual declaration window may be saved
 * and which controls each mode enables. The checks return nothing when the data pass; otherwise
 * they stop at the first failure and return a Rechazo that pairs the message with the objectName
 * of the control to focus. The month range built by MesesDelPeriodo is the type that both the
 * payment check and Habilitacion read. No state is kept between calls, so they can be called in
 * any order.
 */
#include "annual/reglas_solapas.h"

#include "core/importe.h"
#include "core/reglas_montos.h"
#include "core/rutinas_comunes.h"
#include "platform/sys/regional.h"
#include "platform/sys/val.h"
#include "platform/sys/variant.h"

namespace annual {

namespace {

// The objectName of element i of a control array, as the window names them ("dpFecha_3").
QString Elemento(const QString& nombre, int i) { return QStringLiteral("%1_%2").arg(nombre).arg(i); }

}  // namespace

const QString kPagoAnteriorAlMes =
    QStringLiteral("Atención !!!  La fecha del pago no puede ser anterior al mes correspondiente");
const QString kPagoOtroAnio = QStringLiteral("Atención !!!  El pago no se corresponde con el Anio de la DD.JJ.");
const QString kPagoNoValido = QStringLiteral("Atención !!!  El Monto Pagado ingresado no es válido");
const QString kProveedorObligatorio = QStringLiteral("Atención !!!  El Proveedor es de ingreso obligatorio");
const QString kModoCompraObligatorio = QStringLiteral("Atención !!!  el Modo de Compra es de ingreso obligatorio");
const QString kProveedorExistente = QStringLiteral("Atención !!!  Proveedor para DD.JJ. Existente");
const QString kBorrarProveedor = QStringLiteral("¿Confirma el Borrado del Proveedor de la DD.JJ. ?");
const QString kTituloMigracion = QStringLiteral("Migración de Datos");
const QString kDestinoConDatos = QStringLiteral("Atención !!!  la DD.JJ. seleccionada ya posee datos") +
                                 QChar(13) + QStringLiteral("                  Operación cancelada");
const QString kCopiaRealizada = QStringLiteral("La Copia de Datos se ha realizado con éxito");

// An invalid date leaves its end at the default, January or December. The years are dropped:
// November to February gives 11 and 2, a range that includes no month.
Meses MesesDelPeriodo(const QDate& desde, const QDate& hasta) {
  Meses m;
  if (desde.isValid()) m.desde = desde.month();
  if (hasta.isValid()) m.hasta = hasta.month();
  return m;
}

// Only early dates are refused. For March of 2020, a date in 2019 gets kPagoOtroAnio, one in
// February 2020 gets kPagoAnteriorAlMes, and one in January 2021 passes as a late payment.
std::optional<Rechazo> ValidarPagos(int anioDDJJ, const Meses& periodo, const QVariantList& fechas) {
  // The size test lets a list shorter than twelve be checked as far as it goes.
  for (int mes = 1; mes <= 12 && mes <= fechas.size(); ++mes) {
    if (!periodo.Incluye(mes) || sys::IsNullValue(fechas[mes - 1])) continue;
    const QDate fecha = fechas[mes - 1].toDate();
    if (!fecha.isValid()) continue;
    // Months count from 1 but the control array from 0, so March is "dpFecha_2".
    const QString foco = Elemento(QStringLiteral("dpFecha"), mes - 1);
    if (fecha.year() < anioDDJJ) return Rechazo{kPagoOtroAnio, foco};
    // Months are compared only within the declaration's year; a payment made the following January
    // has a lower month number than March and is still later.
    if (fecha.year() == anioDDJJ && fecha.month() < mes) return Rechazo{kPagoAnteriorAlMes, foco};
  }
  return std::nullopt;
}

// The position in the list is also the control's index, so the texts must come in the order of the
// boxes. The parsed amount is discarded; only whether it could be read matters here.
std::optional<Rechazo> ValidarDepositos(const QStringList& textos) {
  for (int i = 0; i < textos.size(); ++i)
    if (!core::LeerImporte(textos[i])) return Rechazo{kPagoNoValido, Elemento(QStringLiteral("txtDepositado"), i)};
  return std::nullopt;
}

// Blanks alone count as empty. When both values are missing, only the provider is reported.
std::optional<Rechazo> ValidarProveedor(const QString& proveedor, const QString& modoCompra) {
  if (proveedor.trimmed().isEmpty()) return Rechazo{kProveedorObligatorio, QStringLiteral("dcProveedor")};
  if (modoCompra.trimmed().isEmpty()) return Rechazo{kModoCompraObligatorio, QStringLiteral("dcModoCompra")};
  return std::nullopt;
}

QString ConfirmacionCopia(const QString& anioOrigen, const QString& nroOrigen, const QVariant& anioDestino,
                          const QVariant& nroDestino) {
  // The four values are substituted in one pass, so a "%1" inside one of them would not be
  // replaced again.
  return QStringLiteral("¿Confirma la Copia de los datos de la DD.JJ. %1/%2 a la DD.JJ. %3/%4 ?")
      .arg(anioOrigen, nroOrigen, anioDestino.toString(), nroDestino.toString());
}

QHash<QString, bool> Habilitacion(const EstadoVentana& e) {
  QHash<QString, bool> h;
  const Edicion ed = e.edicion;
  // Each Edicion value makes exactly one of these six flags true, and the rest of the function
  // relies on that.
  const bool consulta = ed == Edicion::Ninguna;
  const bool cabecera = ed == Edicion::AgregarCabecera || ed == Edicion::ModificarCabecera;
  const bool montos = ed == Edicion::AgregarMontos || ed == Edicion::ModificarMontos;
  const bool pagos = ed == Edicion::ModificarPagos;
  const bool proveedores = ed == Edicion::AgregarProveedor || ed == Edicion::ModificarProveedor;
  const bool retenciones = ed == Edicion::AgregarRetencion || ed == Edicion::ModificarRetencion;
  // Indexed by tab number. Tab 0 has no edit of its own, so it is disabled during every edit.
  const bool edita[6] = {false, cabecera, montos, pagos, proveedores, retenciones};

  // Tabs and frames: all in the consult mode (the declaration tabs when there is a declaration), only
  // the edited one during an edit.
  for (int t = 0; t < 6; ++t) {
    // Tabs 0 and 1 stay reachable for a taxpayer without declarations.
    const bool enConsulta = t < 2 || e.hayCabeceras;
    h.insert(QStringLiteral("tab_%1").arg(t), consulta ? enConsulta : edita[t]);
    // Frames start at 1 and, unlike the tabs, do not depend on hayCabeceras in the consult mode.
    if (t >= 1) h.insert(QStringLiteral("Frame%1").arg(t), consulta || edita[t]);
  }

  // The consult mode's buttons and grids; the changes only on the latest declaration of its year.
  for (const char* n : {"cmdSalir", "cmdOtroContrib", "cmdAgregarC", "cmdProveedores", "cmdPasaje", "DataGrid1",
                        "DataGrid2", "DataGrid3", "DataGrid4"})
    h.insert(QLatin1String(n), consulta);
  // On an older declaration these are disabled while the grids and cmdAgregarC above stay enabled.
  for (const char* n : {"cmdImprimirAnual", "cmdModifC", "cmdBajasC", "cmdAgregarMI", "cmdModifMI", "cmdBajasMI",
                        "cmdModifP", "cmdAgregarPr", "cmdModifPr", "cmdBajasPr", "cmdAgregarR", "cmdModifR",
                        "cmdBorrarR"})
    h.insert(QLatin1String(n), consulta && e.esUltima);
  // Save and Cancel of the tab being edited.
  const struct {
    const char* grabar;
    const char* cancelar;
    bool activo;
  } pares[] = {{"cmdGrabarC", "cmdCancelarC", cabecera},
               {"cmdGrabarMI", "cmdCancelarMI", montos},
               {"cmdGrabarP", "cmdCancelarP", pagos},
               {"cmdGrabarPr", "cmdCancelarPr", proveedores},
               {"cmdGrabarR", "cmdCancelarR", retenciones}};
  for (const auto& p : pares) {
    h.insert(QLatin1String(p.grabar), p.activo);
    h.insert(QLatin1String(p.cancelar), p.activo);
  }

  // Inputs.
  h.insert(QStringLiteral("txtNIbrutos"), false);
  h.insert(QStringLiteral("txtNroDDJJ"), false);
  // The year can be typed only while adding a header; modifying one leaves it fixed.
  h.insert(QStringLiteral("txtAnioDDJJ"), ed == Edicion::AgregarCabecera);
  for (const char* n : {"dpPeriodoDesde", "dpPeriodoHasta", "txtDescripcion"}) h.insert(QLatin1String(n), cabecera);

  // The amounts tab's own boxes follow the tab's rule (the one the panel applies).
  core::EstadoMontos m;
  // Edits of other tabs map to Ninguna, so the shared rule still runs and supplies the state of
  // its controls in every mode.
  m.edicion = ed == Edicion::AgregarMontos    ? core::EdicionMontos::Agregar
              : ed == Edicion::ModificarMontos ? core::EdicionMontos::Modificar
                                               : core::EdicionMontos::Ninguna;
  m.mesDesde = e.periodo.desde;
  m.mesHasta = e.periodo.hasta;
  m.sinActividades = e.sinActividades;
  m.porUnidad = e.porUnidad;
  // Merges the whole table: a name already present takes the shared rule's value, and a later
  // insert of the same name would replace it.
  h.insert(core::HabilitacionMontos(core::VarianteMontos::Anual, m));
  for (int i = 0; i < 12; ++i) {
    // With a period from March to June, index 2 is enabled during a payments edit and index 1 is
    // not.
    const bool mes = e.periodo.Incluye(i + 1);
    h.insert(Elemento(QStringLiteral("dpFecha"), i), pagos && mes);
    h.insert(Elemento(QStringLiteral("txtOculta"), i), pagos && mes);
    h.insert(Elemento(QStringLiteral("txtDepositado"), i), pagos && mes);
  }
  // The thirteenth box belongs to no month, so the period does not restrict it.
  h.insert(Elemento(QStringLiteral("txtDepositado"), 12), pagos);
  h.insert(QStringLiteral("txtTotal"), false);

  // The provider is chosen only when adding; a modification can change just the purchase mode.
  h.insert(QStringLiteral("dcProveedor"), ed == Edicion::AgregarProveedor);
  h.insert(QStringLiteral("dcModoCompra"), proveedores);

  const bool agregarR = ed == Edicion::AgregarRetencion;
  for (const char* n : {"txtAnticipo", "dpFechaR", "txtComprobante", "txtAgenteRetencion", "cmdAyuda"})
    h.insert(QLatin1String(n), agregarR);
  // The amount is the one withholding input that stays open when modifying; those above need an
  // addition.
  h.insert(QStringLiteral("txtImporteRetenido"), retenciones);
  h.insert(QStringLiteral("txtNAgente"), false);
  return h;
}

}  // namespace annual
