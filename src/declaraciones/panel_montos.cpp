/*
 * Edits the taxable amounts and units of each activity and rate, for the twelve months of an
 * annual declaration or for one monthly advance. A FormaMontos value gives the shared PanelMontos
 * its recordset, query, columns and delete statement; the two subclasses build the boxes and then
 * call Iniciar, which hands the definition to core::PanelRegistro. That base drives the editing
 * and comes back through hooks such as Tras_Enlazar, Preparar_Nuevo, Validar and Completar.
 * Binder1 serves the key combos and binderMeses_ the amounts; the second is suspended during an
 * edit, and Completar writes the boxes to the row. The recordsets belong to the shared data
 * environment, so a query run here changes what other users of the same recordset see.
 */
#include "declaraciones/panel_montos.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <utility>

#include "core/dataenvironment.h"
#include "declaraciones/panel_retenciones.h"
#include "platform/db/error.h"
#include "platform/sys/val.h"
#include "platform/ui/binder.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/events.h"
#include "platform/ui/msgbox.h"
#include "shell/rutinas_comunes.h"

namespace declaraciones {

using core::de;

namespace {

const QString kActividad = QStringLiteral("Actividad");
const QString kAlicuota = QStringLiteral("Alicuota");
const QString kNIbrutos = QStringLiteral("NIbrutos");
const QString kAnioDDJJ = QStringLiteral("AnioDDJJ");
const QString kNroDDJJ = QStringLiteral("NroDDJJ");
const QString kAnticipo = QStringLiteral("Anticipo");
const QString kNroAnticipo = QStringLiteral("NroAnticipo");
const QString kNomenclador = QStringLiteral("Nomenclador");
const QString kDetalle = QStringLiteral("Detalle");

const QString kMeses[12] = {QStringLiteral("Enero:"),     QStringLiteral("Febrero:"),  QStringLiteral("Marzo:"),
                            QStringLiteral("Abril:"),     QStringLiteral("Mayo:"),     QStringLiteral("Junio:"),
                            QStringLiteral("Julio:"),     QStringLiteral("Agosto:"),   QStringLiteral("Septiembre:"),
                            QStringLiteral("Octubre:"),   QStringLiteral("Noviembre:"), QStringLiteral("Diciembre:")};

// These object names go to the base, which makes the controls; the PanelMontos constructor then
// takes them over under the same names as members.
core::PanelRegistro::Nombres NombresDelTab() {
  core::PanelRegistro::Nombres n;
  n.marco = QStringLiteral("Frame2");
  n.grilla = QStringLiteral("DataGrid2");
  n.agregar = {QStringLiteral("cmdAgregarMI"), QStringLiteral("Agregar")};
  n.modificar = {QStringLiteral("cmdModifMI"), QStringLiteral("Modificar")};
  n.borrar = {QStringLiteral("cmdBajasMI"), QStringLiteral("Borrar")};
  n.grabar = {QStringLiteral("cmdGrabarMI"), QStringLiteral("Grabar")};
  n.cancelar = {QStringLiteral("cmdCancelarMI"), QStringLiteral("Cancelar")};
  return n;
}

// All three conditions count: an open recordset with rows but no current row is treated as having
// none, because the callers go on to read its current values.
bool HayFilas(const db::Recordset& rs) { return rs.IsOpen() && rs.RecordCount() > 0 && rs.HasCurrent(); }

// A column at the current row; Null without one.
QVariant Valor(const db::Recordset& rs, const QString& columna) {
  return rs.IsOpen() && rs.HasCurrent() ? rs.Value(columna) : QVariant();
}

// A whole-number column at the current row; 0 without one.
qint64 Numero(const db::Recordset& rs, const QString& columna) {
  return rs.IsOpen() && rs.HasCurrent() ? rs.Long(columna) : 0;
}

// The width of a box for an amount up to 9,999,999.99.
int AnchoImporte(const QLineEdit* box) {
  return box->fontMetrics().horizontalAdvance(QStringLiteral("9,999,999.99")) + 20;
}

// The row of a rate list whose Alicuota is the code; -1 when the list does not hold it.
int FilaDeAlicuota(const db::Recordset& alicuotas, qint64 codigo) {
  // Looks through the rows by index, so the list's current row plays no part; the first match
  // wins.
  const int col = alicuotas.FieldIndex(kAlicuota);
  for (int i = 0; i < alicuotas.RecordCount(); ++i)
    if (alicuotas.ValueAt(i, col).toLongLong() == codigo) return i;
  return -1;
}

// A rate is charged by unit when its MontoxUnidad is not 0. Row -1, the "not found" of
// FilaDeAlicuota, and a Null amount both give false.
bool CobraPorUnidad(const db::Recordset& alicuotas, int fila) {
  return fila >= 0 && alicuotas.ValueAt(fila, alicuotas.FieldIndex(QStringLiteral("MontoxUnidad"))).toDouble() != 0;
}

}  // namespace

// ---------------------------------------------------------------- the two tabs as data

FormaMontos FormaAnual() {
  FormaMontos f;
  f.variante = core::VarianteMontos::Anual;
  f.registros = &de().rsMontosImponiblesDDJJAnual;
  // The header is read when the query runs, not when the form is built, so each reload follows the
  // declaration that is current then. Without a current header row the keys are 0.
  f.comando = [] {
    const db::Recordset& cab = de().rsHeadDDJJAnual;
    de().MontosImponiblesDDJJAnual(Numero(cab, kNIbrutos), Numero(cab, kAnioDDJJ), Numero(cab, kNroDDJJ));
  };
  f.cabecera = &de().rsHeadDDJJAnual;
  // Position in these lists ties a month to its box: position 0 is Imponible1 and January,
  // position 3 is Imponible4 and April. Loading, saving and the constructor's boxes rely on the
  // same order.
  for (int mes = 1; mes <= 12; ++mes) {
    f.columnasImponible << QStringLiteral("Imponible%1").arg(mes);
    f.columnasUnidades << QStringLiteral("Unidades%1").arg(mes);
  }
  f.borrado = QStringLiteral("DELETE FROM MontosImponiblesDDJJAnual WHERE NIbrutos = ? AND AnioDDJJ = ? "
                             "AND NroDDJJ = ? AND Actividad = ? AND Alicuota = ?");
  // These pairs fill the first placeholders of the delete in this order; Borrar_Registro adds the
  // activity and the rate for the last two. Here that is 3 + 2 values for five placeholders, so a
  // change to the statement needs the same change in this list.
  f.claveBorrado = {{&de().rsContribuyentes, kNIbrutos}, {&de().rsHeadDDJJAnual, kAnioDDJJ},
                    {&de().rsHeadDDJJAnual, kNroDDJJ}};
  f.recordarFila = true;
  return f;
}

FormaMontos FormaMensual() {
  FormaMontos f;
  f.variante = core::VarianteMontos::Mensual;
  f.registros = &de().rsMontoImponibleDDJJMensual;
  f.comando = [] {
    const db::Recordset& head = de().rsHeadDDJJMensual;
    de().MontoImponibleDDJJMensual(Numero(head, kNIbrutos), Numero(head, kAnioDDJJ), Numero(head, kNroDDJJ),
                                   Numero(head, kAnticipo), Numero(head, kNroAnticipo));
  };
  // A single column in each list makes every loop over the months run once, on box 0.
  f.columnasImponible = {QStringLiteral("ImponibleMensual")};
  f.columnasUnidades = {QStringLiteral("Unidades")};
  f.borrado = QStringLiteral("DELETE FROM MontoImponibleDDJJMensual WHERE NIbrutos = ? AND AnioDDJJ = ? "
                             "AND NroDDJJ = ? AND Anticipo = ? AND NroAnticipo = ? AND Actividad = ? AND Alicuota = ?");
  // Five pairs here, plus the activity and the rate, for the seven placeholders. The keys come
  // from three recordsets: the taxpayer, the annual header and the monthly header.
  f.claveBorrado = {{&de().rsContribuyentes, kNIbrutos},   {&de().rsHeadDDJJAnual, kAnioDDJJ},
                    {&de().rsHeadDDJJAnual, kNroDDJJ},     {&de().rsHeadDDJJMensual, kAnticipo},
                    {&de().rsHeadDDJJMensual, kNroAnticipo}};
  return f;
}

// ---------------------------------------------------------------- what both tabs do

PanelMontos::PanelMontos(FormaMontos forma, QWidget* parent)
    : core::PanelRegistro(NombresDelTab(), parent), forma_(std::move(forma)) {
  // Makes only what both tabs have. The amount boxes do not exist yet and virtual calls would not
  // reach the subclass from here, so the loading is left to Iniciar. The names ending in MI,
  // Frame2 and DataGrid2 point to the base's own widgets, not to copies.
  setObjectName(QStringLiteral("PanelMontos"));
  Frame2 = Frame1;
  DataGrid2 = DataGrid1;
  cmdAgregarMI = cmdAgregar;
  cmdModifMI = cmdModificar;
  cmdBajasMI = cmdBorrar;
  cmdGrabarMI = cmdGrabar;
  cmdCancelarMI = cmdCancelar;
  binderMeses_ = new ui::Binder(this);
  dcActividad = ui::Named(new ui::DataCombo(Frame2), QStringLiteral("dcActividad"));
  dcAlicuota = ui::Named(new ui::DataCombo(Frame2), QStringLiteral("dcAlicuota"));
}

PanelMontos::~PanelMontos() {
  // The shared recordsets outlive the panel: nothing may stay bound to its controls. The combos' change
  // handlers are the subclass's, already gone: they hear nothing of it.
  const QSignalBlocker bloqueoActividad(dcActividad);
  const QSignalBlocker bloqueoAlicuota(dcAlicuota);
  binderMeses_->SetRecordset(nullptr);
  Binder1->SetRecordset(nullptr);
  DataGrid1->SetDataSource(nullptr);
  for (ui::DataCombo* c : {dcActividad, dcAlicuota}) c->SetRowSource(nullptr, {}, {});
}

// Each subclass constructor calls this as its last step: the loops below need the boxes already in
// txtimponible and txtUnidades, and the hooks that the loading calls must already resolve to the
// subclass.
void PanelMontos::Iniciar() {
  // The amounts hold a decimal number, the units digits only.
  for (QLineEdit* t : txtimponible) ui::RestrictTyping(t, ui::BoxChars::Decimal);
  for (QLineEdit* t : txtUnidades) ui::RestrictTyping(t, ui::BoxChars::Digits);
  ui::OnChange(dcActividad, [this] { dcActividad_Change(); });
  ui::OnChange(dcAlicuota, [this] { dcAlicuota_Change(); });

  const core::TextosMontos& t = core::Textos(forma_.variante);
  Definicion d;
  d.textos = {t.tituloAgregar, t.tituloModificar, t.tituloConsulta, t.existente, t.tituloBorrado};
  d.registros = forma_.registros;
  d.comando = [this] {
    // Raised before the query and lowered in Tras_Enlazar once lists and bindings are in place.
    // Meanwhile the handlers that ask Cargando() return at once, so a half-loaded row does not
    // start queries for its rates.
    cargando_ = true;
    forma_.comando();
  };
  // The activity and the rate are the row's key; the amounts and units are stored by Completar.
  d.campos = {{dcActividad, kActividad, ui::BindAs::Auto}, {dcAlicuota, kAlicuota, ui::BindAs::Auto}};
  // The combos and the column names in columnasClave go in the same order: activity, then rate.
  d.claves = {dcActividad, dcAlicuota};
  d.columnasClave = {kActividad, kAlicuota};
  d.alternados = ui::ControlKind::DataCombo;
  // Only the monthly constructor makes this box, the activity's name, and it must do so before
  // Iniciar for the box to be listed here.
  if (txtDetAct) d.siempreDeshabilitados = {txtDetAct};
  d.recordarFila = forma_.recordarFila;
  d.desvincularAlCancelar = true;
  d.focoAlAgregar = dcActividad;
  Cargar(d, *this);
}

// Runs after the base has bound the key controls. The lists come first so that the combos have
// rows to look their codes up in when Binder1 is refreshed at the end.
void PanelMontos::Tras_Enlazar() {
  Cargar_Listas();
  db::Recordset& rs = Registros();
  // Preparar_Nuevo and Preparar_Modificacion leave this binder suspended and Antes_De_Cancelar
  // takes its recordset away; these two lines undo both.
  binderMeses_->SetSuspended(false);
  binderMeses_->SetRecordset(&rs);
  for (int i = 0; i < txtimponible.size(); ++i) {
    binderMeses_->Bind(txtimponible[i], forma_.columnasImponible.value(i), ui::BindAs::Number);
    binderMeses_->Bind(txtUnidades[i], forma_.columnasUnidades.value(i), ui::BindAs::Number);
  }
  // The amounts are shown again each time the binder has put a row's values into them.
  for (const QMetaObject::Connection& c : trasBinder_) disconnect(c);
  // The old connections go first, or each rebinding would add three more. Qt calls slots in the
  // order they were connected, so making them again after SetRecordset keeps the formatting behind
  // any connection the binder makes there.
  trasBinder_.clear();
  for (auto senal : {&db::Recordset::currentChanged, &db::Recordset::valuesChanged, &db::Recordset::rowsReset})
    trasBinder_ << connect(&rs, senal, this, [this] {
      // While an edit has the binder suspended, a signal of the recordset leaves the boxes as the
      // user typed them.
      if (!binderMeses_->Suspended()) Mostrar_Importes();
    });
  // Lowered before the refreshes, so that a combo change they cause is no longer ignored by
  // dcActividad_Change.
  cargando_ = false;
  Binder1->Refresh();
  binderMeses_->Refresh();
  Mostrar_Importes();
  Tras_Mostrar();
}

// The refresh puts the stored values into the boxes, so the formatting has to follow it.
void PanelMontos::Refrescar_Meses() {
  binderMeses_->Refresh();
  Mostrar_Importes();
}

// The rate's handler goes first because it may work out PorUnidad, which the enabling depends on.
// It can also return early, for instance with an empty rate list, so the enabling is applied here
// in any case.
void PanelMontos::Habilitar_Meses_Imponibles() {
  dcAlicuota_Change();
  Aplicar_Habilitacion();
}

// Gathers the mode and the data that matter into an EstadoMontos, lets the subclass add its own
// part, and applies the answer of core::HabilitacionMontos. The rule itself lives in core; this
// method only carries it to the widgets.
void PanelMontos::Aplicar_Habilitacion() {
  core::EstadoMontos e;
  switch (ModoActual()) {
    case Modo::Agregando: e.edicion = core::EdicionMontos::Agregar; break;
    case Modo::Modificando: e.edicion = core::EdicionMontos::Modificar; break;
    default: e.edicion = core::EdicionMontos::Ninguna; break;
  }
  const db::Recordset& actividades = de().rsActxContribxNomencl;
  e.sinActividades = !actividades.IsOpen() || actividades.RecordCount() == 0;
  e.porUnidad = PorUnidad;
  Completar_Estado(e);
  const QHash<QString, bool> h = core::HabilitacionMontos(forma_.variante, e);
  // The answer is keyed by object name. A name that no child of this panel carries is skipped, so
  // renaming a box here without its name in core would leave it out of the enabling.
  for (auto it = h.constBegin(); it != h.constEnd(); ++it)
    if (QWidget* w = findChild<QWidget*>(it.key())) w->setEnabled(it.value());
}

// A form without a header recordset needs none and always passes; otherwise the header must have a
// current row.
bool PanelMontos::HayCabecera() const { return !forma_.cabecera || HayFilas(*forma_.cabecera); }

// Bloqueo is an optional callback of the window: unset, or returning nothing, it lets the action
// go on. True means the action is refused and the refusal has been shown.
bool PanelMontos::Rechaza() {
  if (!Bloqueo) return false;
  const std::optional<core::Rechazo> r = Bloqueo();
  if (!r) return false;
  Rechazar(*r);
  return true;
}

bool PanelMontos::Rechaza_Agregar() {
  if (Rechaza()) return true;
  // Without a header there is nothing to add to; the action ends here with no message.
  if (!HayCabecera()) return true;
  // A recordset not opened yet is bound now, so that the new row has columns to go to.
  if (!Registros().IsOpen()) Enlazar_Controles();
  return false;
}

bool PanelMontos::Rechaza_Modificar() { return Rechaza(); }

bool PanelMontos::Rechaza_Borrar() { return Rechaza(); }

// Suspending the binder comes first, so that it does not put the current row's values over the
// zeros written below. PorUnidad and the chosen rate are cleared too, or the rate of the previous
// edit would decide whether the units open.
void PanelMontos::Preparar_Nuevo() {
  binderMeses_->SetSuspended(true);
  PorUnidad = false;
  AlicuotaSeleccionada = 0;
  Limpiar_Actividad();
  // The rates depend on the activity, and none is chosen yet: dcActividad_Change fills this list
  // again.
  dcAlicuota->SetRowSource(nullptr, {}, {});
  for (int i = 0; i < txtimponible.size(); ++i) {
    txtimponible[i]->setText(QStringLiteral("0"));
    txtUnidades[i]->setText(QStringLiteral("0"));
  }
  Mostrar_Importes();
  Aplicar_Habilitacion();
}

void PanelMontos::Preparar_Modificacion() {
  // As when adding, the boxes belong to the user from here on, and Completar writes them back.
  binderMeses_->SetSuspended(true);
  // The key of the row stays as stored: the combos show it and write nothing.
  Binder1->Unbind(dcActividad);
  Binder1->Unbind(dcAlicuota);
  // The subclass shows the row's key before the enabling, since its rate can change which units
  // boxes open.
  Mostrar_Fila_Fija();
  Aplicar_Habilitacion();
  // The first month that takes input (annual: the first month of the period).
  for (QLineEdit* t : txtimponible) {
    if (!ui::OwnEnabled(t)) continue;
    Enfocar(t);
    t->selectAll();
    break;
  }
}

void PanelMontos::Antes_De_Cancelar() {
  // Drops the binding to the row being edited; Tras_Enlazar is what sets it again.
  binderMeses_->SetRecordset(nullptr);
  // The annual tab may have made the combo editable to show an activity its list no longer offers;
  // the end of the edit returns it to choosing only.
  if (dcActividad->isEditable()) dcActividad->setEditable(false);
}

QString PanelMontos::Actividad_Mostrada() const { return dcActividad->Text(); }

// Validar and Completar both read the boxes through this method, so the values stored come from
// the same reading as those checked. The three lists run in step, one entry for each month.
core::DatosMontos PanelMontos::Datos() const {
  core::DatosMontos d;
  d.actividad = Actividad_Mostrada();
  d.alicuota = dcAlicuota->Text();
  d.alicuotaActual = static_cast<int>(AlicuotaActual);
  for (int i = 0; i < txtimponible.size(); ++i) {
    // TextoImporte gives the amount to save, which can differ from the box's formatted text.
    d.imponibles << TextoImporte(txtimponible[i]);
    d.unidades << txtUnidades[i]->text();
    // Whether the units box is open goes along with its text, so the check can tell a box the user
    // can fill from one that is closed.
    d.unidadesAbiertas << ui::OwnEnabled(txtUnidades[i]);
  }
  return d;
}

bool PanelMontos::Validar() {
  if (const std::optional<core::Rechazo> r = core::ValidarMontos(forma_.variante, Datos())) return Rechazar(*r);
  return true;
}

QString PanelMontos::Confirmacion_Borrado() { return core::Textos(forma_.variante).confirmacionBorrado; }

// Fills the columns of the row being saved: the keys through the subclass, then the amounts and
// units. The texts are parsed again here because Validar keeps no result.
void PanelMontos::Completar() {
  const std::optional<core::MontosLeidos> leidos = core::LeerMontos(Datos());
  // Validar has read every amount: this is never reached with one that cannot be held.
  if (!leidos) throw db::DbError(db::kErrTypeMismatch, core::kImponibleNoValido);
  db::Recordset& rs = Registros();
  Escribir_Claves(rs, ModoActual() == Modo::Agregando);
  // One index serves the box, its column and its parsed value: on the annual tab, i = 3 takes
  // April's box to Imponible4 and Unidades4.
  for (int i = 0; i < txtimponible.size(); ++i) {
    rs.SetValue(forma_.columnasImponible.value(i), leidos->imponibles[i].ToVariant());
    rs.SetValue(forma_.columnasUnidades.value(i), leidos->unidades[i]);
  }
  // An empty amount is stored, and shown, as 0.
  for (QLineEdit* t : txtimponible)
    if (TextoImporte(t).trimmed().isEmpty()) t->setText(QStringLiteral("0"));
}

// Deletes by the full key with its own SQL statement. The key values are gathered before the
// statement runs, while the row is still current.
void PanelMontos::Borrar_Registro() {
  core::DataEnvironment& e = de();
  const db::Recordset& rs = Registros();
  QVariantList clave;
  for (const auto& [origen, columna] : forma_.claveBorrado) clave << Numero(*origen, columna);
  clave << rs.Value(kActividad) << rs.Value(kAlicuota);
  try {
    e.EnsureOpen();
    e.cn.Execute(forma_.borrado, clave);
  } catch (const db::DbError& err) {
    // A database error ends here, in a message box; the caller gets no sign of it. Other
    // exceptions pass on.
    ui::MsgBox(err.Description());
  }
}

// ---------------------------------------------------------------- the annual declaration's tab

PanelMontosAnual::PanelMontosAnual(QWidget* parent) : PanelMontos(FormaAnual(), parent) {
  auto* campos = new QGridLayout(Frame2);
  campos->addWidget(ui::NewLabel(Frame2, QStringLiteral("lblActividad"), QStringLiteral("Actividad:")), 0, 0);
  campos->addWidget(dcActividad, 0, 1, 1, 3);
  campos->addWidget(ui::NewLabel(Frame2, QStringLiteral("lblAlicuota"), QStringLiteral("Alicuota:")), 0, 4);
  campos->addWidget(dcAlicuota, 0, 5, 1, 3);
  // The months in two blocks of six rows (January to June, July to December): the month's name, its
  // amount and its units.
  for (int bloque = 0; bloque < 2; ++bloque) {
    // Each block takes four grid columns: month, amount, units and a gap, so the second block
    // starts at column 4.
    const int col = bloque * 4;
    const QString sufijo = bloque == 0 ? QString() : QStringLiteral("2");
    campos->addWidget(ui::NewLabel(Frame2, QStringLiteral("lblImponible") + sufijo, QStringLiteral("Imponible")), 1,
                      col + 1);
    campos->addWidget(ui::NewLabel(Frame2, QStringLiteral("lblUnidades") + sufijo, QStringLiteral("Unidades")), 1,
                      col + 2);
  }
  const core::VarianteMontos v = Variante();
  for (int i = 0; i < 12; ++i) {
    // Rows 0 and 1 hold the combos and the headings. September, i = 8, falls in row 2 + 8 % 6 = 4
    // and column 8 / 6 * 4 = 4, the third month of the second block.
    const int fila = 2 + i % 6;
    const int col = (i / 6) * 4;
    campos->addWidget(ui::NewLabel(Frame2, ui::ArrayName(QStringLiteral("lblMes"), i), kMeses[i]), fila, col);
    // The names come from core because Aplicar_Habilitacion finds the boxes by the names core
    // gives back.
    txtimponible << ui::NewTextBox(Frame2, core::CajaImponible(v, i), 15);
    txtUnidades << ui::NewTextBox(Frame2, core::CajaUnidades(v, i), 10);
    txtimponible[i]->setMinimumWidth(AnchoImporte(txtimponible[i]));
    txtUnidades[i]->setMaximumWidth(txtUnidades[i]->fontMetrics().horizontalAdvance(QStringLiteral("9999999999")) + 20);
    campos->addWidget(txtimponible[i], fila, col + 1);
    campos->addWidget(txtUnidades[i], fila, col + 2);
  }
  campos->setColumnMinimumWidth(3, 24);
  campos->setColumnStretch(7, 1);
  QList<ui::GridColumn> columnas = {{kNIbrutos, QStringLiteral("NIbrutos"), QString(), 70},
                                    {kAnioDDJJ, QStringLiteral("AnioDDJJ"), QString(), 50},
                                    {kNroDDJJ, QStringLiteral("NroDDJJ"), QString(), 40},
                                    {kActividad, QStringLiteral("Actividad"), QString(), 70},
                                    {kAlicuota, QStringLiteral(" Alic."), QString(), 40}};
  for (int i = 0; i < 12; ++i) {
    // The month names end in a colon for the labels; chopped(1) drops it, so "Enero:" heads the
    // column as "Enero".
    columnas.append({QStringLiteral("Imponible%1").arg(i + 1), kMeses[i].chopped(1), QStringLiteral("#,##0.00"), 90});
    columnas.append({QStringLiteral("Unidades%1").arg(i + 1), QStringLiteral("  U."), QString(), 40});
  }
  columnas.append({kNomenclador, QStringLiteral("Nomenclador"), QString(), 80});
  DataGrid2->SetColumns(columnas);

  // The amounts show "#,##0.00" as the payments do; entered, the plain amount to edit, and what was
  // typed (or loaded) is what Save reads.
  for (QLineEdit* t : txtimponible) {
    ui::OnGotFocus(t, [t] {
      EditarImporte(t);
      // Queued, because a mouse click that gives the focus goes on to place the cursor and would
      // undo a selection made at once.
      QMetaObject::invokeMethod(t, &QLineEdit::selectAll, Qt::QueuedConnection);
    });
    ui::OnLostFocus(t, [t] { MostrarImporte(t); });
  }
  // Tabbing on from Cancel during an edit goes back to January's amount when it is open.
  ui::OnLostFocus(cmdCancelarMI, [this] {
    if (txtimponible[0]->isEnabled()) txtimponible[0]->setFocus(Qt::TabFocusReason);
  });
  // The saved row stays current in the list read again.
  connect(this, &core::PanelRegistro::Grabado, this, [this] { ui::Guard([this] { Ubicar_Grabada(); }); });
  Iniciar();
}

void PanelMontosAnual::Cargar_Listas() {
  core::DataEnvironment& e = de();
  const db::Recordset& cab = e.rsHeadDDJJAnual;
  const QVariant anio = Valor(cab, kAnioDDJJ);
  // The year's code list is read first: the activities query below takes its Nomenclador from the
  // result. The month is fixed at "12", so the activities offered are those of December.
  e.ObtieneNomenclador(Numero(cab, kAnioDDJJ));
  e.ActxContribxNomencl(Valor(e.rsContribuyentes, kNIbrutos), Valor(e.rsObtieneNomenclador, kNomenclador), anio,
                        QStringLiteral("12"));
  if (dcActividad->isEditable()) dcActividad->setEditable(false);
  dcActividad->SetRowSource(&e.rsActxContribxNomencl, kActividad, kActividad);
  // Without rows the rate list keeps what it had.
  const db::Recordset& rs = Registros();
  if (HayFilas(rs)) {
    e.CargaAlicuotasxActividad(anio, rs.Value(kActividad));
    dcAlicuota->SetRowSource(&e.rsCargaAlicuotasxActividad, kDetalle, kAlicuota);
  }
}

// Gives the months that the period covers: from 1 April to 31 December sets 4 and 12. A missing
// header or an invalid date leaves that limit at its default.
void PanelMontosAnual::Completar_Estado(core::EstadoMontos& e) const {
  const db::Recordset& cab = de().rsHeadDDJJAnual;
  if (!HayFilas(cab)) return;
  const QDate desde = cab.Date(QStringLiteral("PeriodoDesde"));
  const QDate hasta = cab.Date(QStringLiteral("PeriodoHasta"));
  if (desde.isValid()) e.mesDesde = desde.month();
  if (hasta.isValid()) e.mesHasta = hasta.month();
}

// Loads the rates of the activity just chosen. An empty text, a Null or an empty code asks for
// nothing, which is also how a cleared combo passes through here.
void PanelMontosAnual::dcActividad_Change() {
  if (Cargando()) return;
  const QVariant actividad = dcActividad->BoundValue();
  if (dcActividad->Text().isEmpty() || actividad.isNull() || actividad.toString().isEmpty()) return;
  if (!HayCabecera()) return;
  core::DataEnvironment& e = de();
  e.CargaAlicuotasxActividad(Numero(e.rsHeadDDJJAnual, kAnioDDJJ), actividad);
  dcAlicuota->SetRowSource(&e.rsCargaAlicuotasxActividad, kDetalle, kAlicuota);
}

void PanelMontosAnual::dcAlicuota_Change() {
  const db::Recordset& alicuotas = de().rsCargaAlicuotasxActividad;
  if (!alicuotas.IsOpen() || alicuotas.RecordCount() <= 0) return;
  if (dcActividad->Text().isEmpty() || dcAlicuota->Text().isEmpty()) return;
  // The code in the list text; 0 falls back to the current row's rate.
  int codigo = core::CodigoDeAlicuota(dcAlicuota->Text());
  // Covers a text from which no code can be read, such as a combo not matched to its list yet.
  if (codigo == 0 && HayFilas(Registros())) codigo = static_cast<int>(Registros().Long(kAlicuota));
  const int fila = FilaDeAlicuota(alicuotas, codigo);
  if (fila < 0) return;  // a rate the list does not hold changes nothing
  AlicuotaSeleccionada = codigo;
  PorUnidad = CobraPorUnidad(alicuotas, fila);
  // While browsing, the rate and PorUnidad are still brought up to date, but the boxes are left
  // alone.
  if (!EnEdicion()) return;
  Aplicar_Habilitacion();
  // An open units box that is blank or reads as zero shows "0"; one holding 12 keeps it, and
  // closed boxes are not touched.
  for (QLineEdit* u : txtUnidades)
    if (ui::OwnEnabled(u) && sys::ValEntero(u->text()) == 0) u->setText(QStringLiteral("0"));
}

void PanelMontosAnual::Limpiar_Actividad() { dcActividad->SetBoundValue(QVariant()); }

// During Modify a row's activity and rate are fixed: the combos show the row's own, and the rate list is
// that activity's. An activity that ended before December is not offered in the list any more (rows of
// such activities come from posted advances): the combo then shows the row's code as typed text, and
// goes back to choosing from the list once the edit ends.
void PanelMontosAnual::Mostrar_Fila_Fija() {
  const db::Recordset& montos = Registros();
  const QVariant actividad = montos.Value(kActividad);
  // Holds dcActividad_Change back while the combo is set: the rates are loaded explicitly below,
  // also for an activity shown only as text.
  Cargando(true);
  if (dcActividad->FindBound(actividad) >= 0) {
    dcActividad->SetBoundValue(actividad);
  } else {
    dcActividad->setEditable(true);
    dcActividad->SetText(montos.Text(kActividad));
  }
  Cargando(false);
  de().CargaAlicuotasxActividad(Valor(de().rsHeadDDJJAnual, kAnioDDJJ), actividad);
  dcAlicuota->SetRowSource(&de().rsCargaAlicuotasxActividad, kDetalle, kAlicuota);
  // Set after its list is in place, so that the code can be matched to a row.
  dcAlicuota->SetBoundValue(montos.Value(kAlicuota));
  Habilitar_Meses_Imponibles();
}

// Modifying, the activity is the row's own, whether the list still offers it or not.
QString PanelMontosAnual::Actividad_Mostrada() const {
  return ModoActual() == Modo::Modificando ? Registros().Text(kActividad) : dcActividad->Text();
}

void PanelMontosAnual::Escribir_Claves(db::Recordset& rs, bool agregando) {
  // Added or modified, the row takes the declaration's keys and the year's code list, under which the
  // forms look for it. Modifying a row of a year without a code list keeps the row's own.
  const core::DataEnvironment& e = de();
  const db::Recordset& cab = e.rsHeadDDJJAnual;
  const bool hayLista = HayFilas(e.rsObtieneNomenclador);
  rs.SetValue(kNIbrutos, Valor(cab, kNIbrutos));
  rs.SetValue(kAnioDDJJ, Valor(cab, kAnioDDJJ));
  rs.SetValue(kNroDDJJ, Valor(cab, kNroDDJJ));
  // With a code list, its Nomenclador is stored in both modes. Without one, a new row gets 0 and a
  // modified row is not touched.
  if (agregando || hayLista)
    rs.SetValue(kNomenclador, hayLista ? e.rsObtieneNomenclador.Value(kNomenclador) : QVariant(0));
  if (agregando) {
    rs.SetValue(kActividad, dcActividad->BoundValue());
    rs.SetValue(kAlicuota, AlicuotaSeleccionada);
  }
  // Remembered for Ubicar_Grabada, which finds the row again by these two values once the list has
  // been read anew.
  grabada_ = {rs.Value(kActividad), rs.Value(kAlicuota)};
}

void PanelMontosAnual::Mostrar_Importes() {
  for (QLineEdit* t : txtimponible) MostrarImporte(t);
}

// Compares the keys as text, since a value written from the combo and the same value read back may
// have different number types. Without a match the current row stays where it is.
void PanelMontosAnual::Ubicar_Grabada() {
  db::Recordset& rs = Registros();
  if (!rs.IsOpen() || grabada_.size() != 2) return;
  const int colAct = rs.FieldIndex(kActividad), colAli = rs.FieldIndex(kAlicuota);
  for (int fila = 0; fila < rs.RecordCount(); ++fila) {
    if (rs.ValueAt(fila, colAct).toString() == grabada_[0].toString() &&
        rs.ValueAt(fila, colAli).toString() == grabada_[1].toString()) {
      rs.SetAbsolutePosition(fila);
      return;
    }
  }
}

// ---------------------------------------------------------------- the advance's tab

PanelMontosMensual::PanelMontosMensual(QWidget* parent) : PanelMontos(FormaMensual(), parent) {
  auto* campos = new QGridLayout(Frame2);
  const core::VarianteMontos v = Variante();
  // Made before Iniciar, which adds it to the controls that stay disabled.
  txtDetAct = ui::NewTextBox(Frame2, QStringLiteral("txtDetAct"));
  txtDetAct->setReadOnly(true);
  txtimponible << ui::NewTextBox(Frame2, core::CajaImponible(v, 0), 15);
  txtUnidades << ui::NewTextBox(Frame2, core::CajaUnidades(v, 0), 9);
  campos->addWidget(ui::NewLabel(Frame2, QStringLiteral("lblActividad"), QStringLiteral("Actividad:")), 0, 0);
  campos->addWidget(dcActividad, 0, 1);
  campos->addWidget(txtDetAct, 0, 2, 1, 3);
  campos->addWidget(ui::NewLabel(Frame2, QStringLiteral("lblAlicuota"), QStringLiteral("Alícuota:")), 1, 0);
  campos->addWidget(dcAlicuota, 1, 1, 1, 4);
  campos->addWidget(ui::NewLabel(Frame2, QStringLiteral("lblImponible"), QStringLiteral("Imponible:")), 2, 0);
  campos->addWidget(txtimponible[0], 2, 1);
  campos->addWidget(ui::NewLabel(Frame2, QStringLiteral("lblUnidades"), QStringLiteral("Unidades:")), 2, 2,
                    Qt::AlignRight);
  campos->addWidget(txtUnidades[0], 2, 3);
  campos->setColumnStretch(4, 1);
  DataGrid2->SetColumns({{kActividad, QStringLiteral("Actividad"), QString(), 80},
                         {kAlicuota, QStringLiteral("Alic."), QStringLiteral("00"), 45},
                         {QStringLiteral("ImponibleMensual"), QStringLiteral("Imponible"),
                          QStringLiteral("#,##0.00"), 110},
                         {QStringLiteral("Unidades"), QStringLiteral("Unidades"), QString(), 70},
                         {kNomenclador, QStringLiteral("Non."), QString(), 45}});
  Iniciar();
}

// The activities are those in force in the advance's own month, where the annual tab asks for
// December. The rate list is not loaded here: it depends on the row and is filled by
// RefrescaAlicuota.
void PanelMontosMensual::Cargar_Listas() {
  core::DataEnvironment& e = de();
  const db::Recordset& head = e.rsHeadDDJJMensual;
  e.ObtieneNomenclador(Numero(e.rsHeadDDJJAnual, kAnioDDJJ));
  e.ActxContribxNomencl(Numero(e.rsContribuyentes, kNIbrutos), Numero(e.rsObtieneNomenclador, kNomenclador),
                        Numero(head, kAnioDDJJ), Numero(head, kAnticipo));
  dcActividad->SetRowSource(&e.rsActxContribxNomencl, kActividad, kActividad);
}

// Brings the fields in line with the grid's row, in this order: the rates of its activity, the
// rate itself, the amounts, and the activity's name. With no rows the rate list keeps what it had;
// a row without an activity empties it.
void PanelMontosMensual::RefrescaAlicuota() {
  core::DataEnvironment& e = de();
  const db::Recordset& rs = Registros();
  const bool hayFilas = rs.IsOpen() && rs.RecordCount() > 0;
  if (hayFilas) {
    const QVariant actividad = Valor(rs, kActividad);
    if (!actividad.isNull()) {
      e.CargaAlicuotasxActividad(Numero(e.rsHeadDDJJMensual, kAnioDDJJ), actividad);
      dcAlicuota->SetRowSource(&e.rsCargaAlicuotasxActividad, kDetalle, kAlicuota);
    } else {
      dcAlicuota->SetRowSource(nullptr, QString(), QString());
    }
  }
  // Has to follow the new list, or the rate's code would be looked up among those of the previous
  // row's activity.
  Binder1->RefreshField(kAlicuota);
  Refrescar_Meses();
  Mostrar_Actividad(hayFilas && rs.HasCurrent(), Valor(rs, kNomenclador), Valor(rs, kActividad));
}

void PanelMontosMensual::DataGrid1_RowColChange(int, int) {
  if (Cargando()) return;
  RefrescaAlicuota();
}

// Clears the name and AlicuotaActual before anything else, so an activity that is not found leaves
// an empty name and a rate of 0 instead of the previous row's.
void PanelMontosMensual::Mostrar_Actividad(bool mostrar, const QVariant& nomenclador, const QVariant& actividad) {
  txtDetAct->clear();
  AlicuotaActual = 0;
  if (!mostrar) return;
  de().Actividad(nomenclador.isNull() ? QVariant(0) : nomenclador, actividad.isNull() ? QVariant(0) : actividad);
  const db::Recordset& act = de().rsActividad;
  if (!act.HasCurrent()) return;
  txtDetAct->setText(act.Text(QStringLiteral("Nombre")));
  // Setting the text leaves the cursor at its end; moving it to the start shows the beginning of a
  // long name.
  txtDetAct->setCursorPosition(0);
  const db::Recordset& rs = Registros();
  // The rate stored in the current row, which Datos passes to the checks and Escribir_Claves uses
  // when the rate combo is empty.
  if (rs.HasCurrent() && !rs.IsNull(kAlicuota)) AlicuotaActual = rs.Double(kAlicuota);
}

void PanelMontosMensual::dcActividad_Change() {
  if (Cargando()) return;
  const QVariant actividad = dcActividad->BoundValue();
  if (dcActividad->Text().isEmpty() || actividad.isNull() || actividad.toString().isEmpty()) return;
  core::DataEnvironment& e = de();
  e.CargaAlicuotasxActividad(Numero(e.rsHeadDDJJAnual, kAnioDDJJ), actividad);
  dcAlicuota->SetRowSource(&e.rsCargaAlicuotasxActividad, kDetalle, kAlicuota);
  // The name is looked up under the year's code list, as no row holds this choice yet.
  Mostrar_Actividad(true, Numero(e.rsObtieneNomenclador, kNomenclador), actividad);
}

// Only a rate the user picks while adding clears and opens the units; a rebinding while browsing or
// modifying leaves the stored units alone.
void PanelMontosMensual::dcAlicuota_Change() {
  db::Recordset& alicuotas = de().rsCargaAlicuotasxActividad;
  if (!alicuotas.IsOpen() || alicuotas.RecordCount() <= 0) return;
  if (Cargando() || ModoActual() != Modo::Agregando || !ui::OwnEnabled(dcAlicuota)) return;
  const QVariant elegida = dcAlicuota->BoundValue();
  // Units typed for the previous rate are dropped before the new one is read, even when the new
  // choice turns out to be empty.
  if (ui::OwnEnabled(txtUnidades[0]) && sys::ValEntero(txtUnidades[0]->text()) != 0)
    txtUnidades[0]->setText(QStringLiteral("0"));
  if (elegida.isNull()) return;
  const int fila = FilaDeAlicuota(alicuotas, elegida.toLongLong());
  // Leaves the list on the chosen rate. A code it does not hold moves nothing, and CobraPorUnidad
  // then answers false for row -1.
  if (fila >= 0) alicuotas.SetAbsolutePosition(fila);
  AlicuotaSeleccionada = static_cast<int>(elegida.toLongLong());
  PorUnidad = CobraPorUnidad(alicuotas, fila);
  Aplicar_Habilitacion();
}

void PanelMontosMensual::Completar_Estado(core::EstadoMontos& e) const {
  const db::Recordset& rs = Registros();
  // The rate handler does nothing while modifying, so the row's own units are reported instead: 3
  // stored units give true, 0 gives false, and so does any other mode.
  e.unidadesGuardadas =
      ModoActual() == Modo::Modificando && rs.HasCurrent() && rs.Double(QStringLiteral("Unidades")) != 0;
}

// Clears the activity's name and sets AlicuotaActual to 0, so a new line does not start from the
// rate of the row shown before.
void PanelMontosMensual::Limpiar_Actividad() { Mostrar_Actividad(false, QVariant(), QVariant()); }

// Added or modified, the line takes the advance's keys and the declaration year's code list: a line
// stored under another list is put under the year's, where the print and the posting look for it.
void PanelMontosMensual::Escribir_Claves(db::Recordset& rs, bool agregando) {
  const core::DataEnvironment& e = de();
  const db::Recordset& anual = e.rsHeadDDJJAnual;
  const db::Recordset& head = e.rsHeadDDJJMensual;
  rs.SetValue(kNIbrutos, Numero(anual, kNIbrutos));
  rs.SetValue(kAnioDDJJ, Numero(anual, kAnioDDJJ));
  rs.SetValue(kNroDDJJ, Numero(anual, kNroDDJJ));
  rs.SetValue(kAnticipo, Numero(head, kAnticipo));
  rs.SetValue(kNroAnticipo, Numero(head, kNroAnticipo));
  // Without a code list this column becomes Null, also when modifying; the annual tab writes 0 for
  // a new row and keeps a modified row's value.
  rs.SetValue(kNomenclador, HayFilas(e.rsObtieneNomenclador) ? e.rsObtieneNomenclador.Value(kNomenclador) : QVariant());
  if (agregando) {
    rs.SetValue(kActividad, dcActividad->BoundValue().toLongLong());
    // With no text in the rate combo the stored rate is AlicuotaActual, which Preparar_Nuevo
    // clears and Mostrar_Actividad may set again when an activity is chosen.
    const QVariant alicuota = dcAlicuota->Text().isEmpty() ? QVariant(AlicuotaActual) : dcAlicuota->BoundValue();
    rs.SetValue(kAlicuota, alicuota.toLongLong());
  }
}

}  // namespace declaraciones
