// frmHeadDDJJ: the tabs "Pagos" and "Proveedores", the window's part of the declarations' panels
// "Montos Imponibles" and "Ret./Percep." (their modes, the copy of the withholdings), and the enabling of
// the whole window.
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "annual/contribuyente_activo.h"
#include "annual/frmheadddjj.h"
#include "annual/frmmigrardatos.h"
#include "core/dataenvironment.h"
#include "core/importe.h"
#include "core/reglas_retencion.h"
#include "declaraciones/panel_montos.h"
#include "declaraciones/panel_retenciones.h"
#include "shell/ventana_registro.h"
#include "platform/db/connection.h"
#include "platform/db/criteria.h"
#include "platform/db/error.h"
#include "platform/ui/binder.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"
#include "registers/frmproveedores.h"

namespace annual {

using core::de;

namespace {

const QString kTituloModificarP = QStringLiteral("  Modificar Pagos de DD.JJ.  ");
const QString kTituloAgregarPr = QStringLiteral("  Agregar Proveedores por DD.JJ.  ");
const QString kTituloModificarPr = QStringLiteral("  Modificar Proveedores de DD.JJ.  ");

// A nonzero row count is not enough, because the cursor can stand outside the rows. HasCurrent is
// checked too, so that callers may read field values of the current row right after a true result.
bool HayFilas(const db::Recordset& rs) { return rs.IsOpen() && rs.RecordCount() > 0 && rs.HasCurrent(); }

// Puts the cursor on the first row whose columns hold these values.
void Ubicar(db::Recordset& rs, const QStringList& campos, const QVariantList& valores) {
  // Values are compared as text, so a number and its string form match and a null equals an empty
  // string. The first matching row wins. With no match, or a closed recordset, the cursor stays
  // where it was.
  if (!rs.IsOpen()) return;
  for (int fila = 0; fila < rs.RecordCount(); ++fila) {
    bool igual = true;
    for (int c = 0; c < campos.size() && igual; ++c)
      igual = rs.ValueAt(fila, rs.FieldIndex(campos[c])).toString() == valores[c].toString();
    if (igual) {
      rs.SetAbsolutePosition(fila);
      return;
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- enabling

bool frmHeadDDJJ::HayCabecera() const { return HayFilas(de().rsHeadDDJJAnual); }

// The order NIbrutos, AnioDDJJ, NroDDJJ is a contract: the statements here bind these values by
// position to their WHERE clauses, and cmdBajasPr_Click cuts the first one off with mid(1). The
// values come from the current header row, so the edit handlers check HayCabecera, or the tab's
// own rows, before they let this be reached.
QVariantList frmHeadDDJJ::ClaveCabecera() const {
  const db::Recordset& cab = de().rsHeadDDJJAnual;
  return {cab.Value(QStringLiteral("NIbrutos")), cab.Value(QStringLiteral("AnioDDJJ")),
          cab.Value(QStringLiteral("NroDDJJ"))};
}

// Builds a fresh snapshot at each call from the recordsets, the edit and the amounts panel, so
// nothing has to be kept in step by hand. Whoever changes one of these must call
// Aplicar_Habilitacion afterwards.
EstadoVentana frmHeadDDJJ::Estado() const {
  EstadoVentana e;
  e.edicion = edicion;
  const db::Recordset& cab = de().rsHeadDDJJAnual;
  // This asks only whether the list has rows, while HayCabecera also needs a current one. With
  // rows but no current row, hayCabeceras is true, esUltima is false and the period keeps its
  // default.
  e.hayCabeceras = cab.IsOpen() && cab.RecordCount() > 0;
  e.esUltima = EsUltimaDDJJ && HayCabecera();
  if (HayCabecera())
    e.periodo = MesesDelPeriodo(cab.Date(QStringLiteral("PeriodoDesde")), cab.Date(QStringLiteral("PeriodoHasta")));
  const db::Recordset& actividades = de().rsActxContribxNomencl;
  // A recordset that is not open counts as having no activities.
  e.sinActividades = !actividades.IsOpen() || actividades.RecordCount() == 0;
  e.porUnidad = Montos->PorUnidad;
  return e;
}

// Keys of the map are either tab keys or object names. For example, "tab_3" loses its first four
// characters and sets tab index 3, while "cmdModifP" is looked up among all descendants, the
// panels' controls included. A name without a widget is skipped silently, so renaming a control's
// objectName would detach it from the rules.
void frmHeadDDJJ::Aplicar_Habilitacion() {
  const QHash<QString, bool> h = Habilitacion(Estado());
  for (auto it = h.constBegin(); it != h.constEnd(); ++it) {
    if (it.key().startsWith(QLatin1String("tab_"))) {
      SSTab1->setTabEnabled(it.key().mid(4).toInt(), it.value());
    } else if (QWidget* w = findChild<QWidget*>(it.key())) {
      w->setEnabled(it.value());
    }
  }
}

// The edit is recorded first because Estado reads it when the controls are enabled. The binder is
// suspended before callers blank or focus the inputs.
void frmHeadDDJJ::Empezar_Edicion(Edicion e, ui::Binder* binder, const QString& caption) {
  edicion = e;
  if (binder) binder->SetSuspended(true);
  Titulo_Marcos_DDJJ(caption);
  Aplicar_Habilitacion();
}

// The finished edit is remembered before it is cleared, since the focus target depends on it. Both
// binders are resumed, whichever tab was edited. Enabling comes before the focus because Qt gives
// no focus to a disabled widget.
void frmHeadDDJJ::Terminar_Edicion() {
  const Edicion terminada = edicion;
  edicion = Edicion::Ninguna;
  for (ui::Binder* b : {BinderPagos, BinderProveedores}) b->SetSuspended(false);
  Titulo_Marcos_DDJJ(kTituloConsultar);
  Aplicar_Habilitacion();
  // The focus stays on the tab (never on Salir, where Enter would close the window).
  QWidget* foco = nullptr;
  switch (terminada) {
    case Edicion::ModificarPagos: foco = cmdModifP; break;
    case Edicion::AgregarProveedor:
    case Edicion::ModificarProveedor: foco = DataGrid3; break;
    default: break;
  }
  if (foco) foco->setFocus(Qt::OtherFocusReason);
}

// Cancel is the default button, so a stray Enter deletes nothing. The result is true even when the
// statement failed: the caller then reloads its tab and shows what the table really holds.
bool frmHeadDDJJ::Borrar(const QString& pregunta, const QString& sql, const QVariantList& params) {
  if (ui::MsgBox(pregunta, ui::vbOKCancel | ui::vbCritical | ui::vbDefaultButton2, kTituloBorradoRegistros) != ui::vbOK)
    return false;
  try {
    de().EnsureOpen();
    de().cn.Execute(sql, params);
  } catch (const db::DbError& e) {
    ui::MsgBox(e.Description());
  }
  return true;
}

// ---------------------------------------------------------------- payments

void frmHeadDDJJ::cmdModifP_Click() {
  if (edicion != Edicion::Ninguna || !HayCabecera()) return;
  Empezar_Edicion(Edicion::ModificarPagos, BinderPagos, kTituloModificarP);
  // Months count from 1 and the list from 0: a period starting in March (3) puts the focus on
  // dpFecha[2].
  Enfocar(dpFecha[Estado().periodo.desde - 1]);
}

// Dates and deposits are validated before anything is written, and a refusal or a database error
// returns with the edit still open and the typed values in place. Only a committed update reaches
// Terminar_Edicion and the reload.
void frmHeadDDJJ::cmdGrabarP_Click() {
  if (edicion != Edicion::ModificarPagos) return;
  QVariantList fechas;
  for (ui::NullableDateEdit* dp : dpFecha) fechas << dp->Value();
  const int anio = static_cast<int>(de().rsHeadDDJJAnual.Long(QStringLiteral("AnioDDJJ")));
  if (const auto r = ValidarPagos(anio, Estado().periodo, fechas)) {
    Rechazar(r->mensaje, r->foco);
    return;
  }
  txtDepositado_LostFocus(0);
  QStringList depositados;
  for (QLineEdit* t : txtDepositado) depositados << declaraciones::TextoImporte(t);
  if (const auto r = ValidarDepositos(depositados)) {
    Rechazar(r->mensaje, r->foco);
    return;
  }
  // Columns and values must grow in the same order. Joining with " = ?, " gives "OtrosPagos = ?,
  // Fecha_1 = ?, Depositado_1 = ?" and so on: 25 columns, followed by the three key values.
  // LeerImporte's result is dereferenced unchecked, which relies on ValidarDepositos having
  // accepted all the texts.
  QStringList columnas{QStringLiteral("OtrosPagos")};
  QVariantList valores{core::LeerImporte(depositados[12])->ToVariant()};
  for (int i = 0; i < 12; ++i) {
    columnas << QStringLiteral("Fecha_%1").arg(i + 1) << QStringLiteral("Depositado_%1").arg(i + 1);
    valores << fechas[i] << core::LeerImporte(depositados[i])->ToVariant();
  }
  try {
    de().EnsureOpen();
    db::Transaction tr(de().cn);
    const int filas = de().cn.Execute(
        QStringLiteral("UPDATE PagosDDJJ SET %1 = ? WHERE NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ?")
            .arg(columnas.join(QStringLiteral(" = ?, "))),
        valores + ClaveCabecera());
    // An update that matches no row is not an error to the database, so the count is checked.
    // Throwing here skips the Commit and takes the same path as a failed statement.
    if (filas != 1)
      throw db::DbError(db::kErrBofEof, QStringLiteral("La DD.JJ. no tiene su registro de pagos"));
    tr.Commit();
  } catch (const db::DbError& e) {
    ui::MsgBox(db::WithRollbackFailures(e.Description()));
    return;
  }
  // Leaving the edit first resumes BinderPagos, so the reload is shown through a binder that
  // follows the recordset again.
  Terminar_Edicion();
  Cargar_Pagos();
  txtDepositado_LostFocus(0);
}

void frmHeadDDJJ::cmdCancelarP_Click() {
  if (edicion != Edicion::ModificarPagos) return;
  // Typed values are dropped by loading the stored row again; nothing was written during the edit.
  Terminar_Edicion();
  Cargar_Pagos();
  txtDepositado_LostFocus(0);
}

// ---------------------------------------------------------------- providers

void frmHeadDDJJ::cmdAgregarPr_Click() {
  if (edicion != Edicion::Ninguna || !HayCabecera()) return;
  Empezar_Edicion(Edicion::AgregarProveedor, BinderProveedores, kTituloAgregarPr);
  // Blanked only now that the binder is suspended, so the new entry starts empty instead of
  // showing the current provider.
  dcProveedor->SetBoundValue(QVariant());
  dcModoCompra->SetBoundValue(QVariant());
  Enfocar(dcProveedor);
}

void frmHeadDDJJ::cmdModifPr_Click() {
  // Changing needs a current provider row, whereas adding needs only a chosen declaration. The
  // focus goes to the purchase mode because it is the one column the update writes.
  if (edicion != Edicion::Ninguna || !HayFilas(de().rsProveedoresxDDJJ)) return;
  Empezar_Edicion(Edicion::ModificarProveedor, BinderProveedores, kTituloModificarPr);
  Enfocar(dcModoCompra);
}

void frmHeadDDJJ::cmdGrabarPr_Click() {
  if (edicion != Edicion::AgregarProveedor && edicion != Edicion::ModificarProveedor) return;
  if (const auto r = ValidarProveedor(dcProveedor->Text(), dcModoCompra->Text())) {
    Rechazar(r->mensaje, r->foco);
    return;
  }
  const bool agregar = edicion == Edicion::AgregarProveedor;
  // When modifying, the provider comes from the current row and not from the combo, since it is
  // part of the key that finds the row to update.
  const QVariant proveedor =
      agregar ? dcProveedor->BoundValue() : de().rsProveedoresxDDJJ.Value(QStringLiteral("Proveedor"));
  const QVariant modo = dcModoCompra->BoundValue();
  const auto grabar = [&] {
    de().EnsureOpen();
    if (agregar)
      de().cn.Execute(QStringLiteral("INSERT INTO ProveedoresxDDJJ (NIbrutos,AnioDDJJ,NroDDJJ,Proveedor,ModoCompra) "
                                     "VALUES (?,?,?,?,?)"),
                      ClaveCabecera() + QVariantList{proveedor, modo});
    else
      de().cn.Execute(QStringLiteral("UPDATE ProveedoresxDDJJ SET ModoCompra = ? WHERE NIbrutos = ? AND AnioDDJJ = ? "
                                     "AND NroDDJJ = ? AND Proveedor = ?"),
                      QVariantList{modo} + ClaveCabecera() + QVariantList{proveedor});
  };
  // A false result leaves the edit open with the chosen values, so the user can correct them and
  // save again.
  if (!Grabar_Con_Mensaje(grabar, kProveedorExistente)) return;
  Terminar_Edicion();
  Cargar_Proveedores_DDJJ();
  // The reload runs the recordset again, so the cursor is put back on the saved provider, using
  // the value taken before it.
  Ubicar(de().rsProveedoresxDDJJ, {QStringLiteral("Proveedor")}, {proveedor});
}

void frmHeadDDJJ::cmdCancelarPr_Click() {
  if (edicion != Edicion::AgregarProveedor && edicion != Edicion::ModificarProveedor) return;
  Terminar_Edicion();
  Cargar_Proveedores_DDJJ();
}

void frmHeadDDJJ::cmdBajasPr_Click() {
  const db::Recordset& rs = de().rsProveedoresxDDJJ;
  if (edicion != Edicion::Ninguna || !HayFilas(rs)) return;
  // The active taxpayer's number takes the place of the first key value: mid(1) leaves year and
  // number, and the provider completes the four parameters in the order of the WHERE clause.
  if (!Borrar(kBorrarProveedor, QStringLiteral("DELETE FROM ProveedoresxDDJJ WHERE NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ? "
                        "AND Proveedor = ?"),
         QVariantList{NIbrutosActivo()} + ClaveCabecera().mid(1) + QVariantList{rs.Value(QStringLiteral("Proveedor"))}))
    return;
  Cargar_Proveedores_DDJJ();
}

void frmHeadDDJJ::cmdProveedores_Click() {
  if (edicion != Edicion::Ninguna) return;
  registers::frmProveedores::Mostrar(this);
  // The combo is loaded again so that it offers changes made in the register.
  Cargar_Combo_Proveedores();
}

// ---------------------------------------------------------------- withholdings

// A panel's edit is the window's: its edit, the frames' caption and every control's state (only the
// panel's tab and frame while it edits).
void frmHeadDDJJ::Seguir_Panel(core::PanelRegistro::Modo modo, Edicion agregar, Edicion modificar,
                               const QString& tituloAgregar, const QString& tituloModificar) {
  // Both panels share this mapping; the caller supplies the edit values and captions that belong
  // to its panel. The edit is set before Aplicar_Habilitacion, which derives the enabled states
  // from it.
  switch (modo) {
    case core::PanelRegistro::Modo::Agregando:
      edicion = agregar;
      Titulo_Marcos_DDJJ(tituloAgregar);
      break;
    case core::PanelRegistro::Modo::Modificando:
      edicion = modificar;
      Titulo_Marcos_DDJJ(tituloModificar);
      break;
    case core::PanelRegistro::Modo::Vista:
      edicion = Edicion::Ninguna;
      Titulo_Marcos_DDJJ(kTituloConsultar);
      break;
  }
  Aplicar_Habilitacion();
}

// ---------------------------------------------------------------- copy of the withholdings

void frmHeadDDJJ::cmdPasaje_Click() {
  if (edicion != Edicion::Ninguna || !HayCabecera()) return;
  db::Recordset& cab = de().rsHeadDDJJAnual;
  // Year and number are copied out because the header list is run again below and its cursor no
  // longer marks this declaration.
  const QVariant anio = cab.Value(QStringLiteral("AnioDDJJ"));
  const QVariant nro = cab.Value(QStringLiteral("NroDDJJ"));
  if (!HayFilas(de().rsRetencionesxDDJJ)) return;
  {
    frmMigrarDatos ventana(this);
    ventana.cmdGrabar->setText(QStringLiteral("Copiar Retenciones a DD.JJ. seleccionada"));
    ui::ShowModal(&ventana);
  }
  Cargar_Cabeceras(true, false);
  // Returns to the declaration chosen before the copy, by year and then by number. If this leaves
  // no current row, the first one is taken, provided the list is not empty.
  if (cab.Find(db::Criterion::Equals(QStringLiteral("AnioDDJJ"), anio)))
    cab.Find(db::Criterion::Equals(QStringLiteral("NroDDJJ"), nro));
  if (!cab.HasCurrent() && cab.RecordCount() != 0) cab.MoveFirst();
  Cargar_Cabeceras(false, false);
  Mostrar_DDJJ_Seleccionada();
  Retenciones->Cargar_Retenciones();
  // Enabling comes last, as it depends on the header row that is now current.
  Aplicar_Habilitacion();
}

}  // namespace annual
