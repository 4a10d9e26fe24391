/*
 * Keeps the activities of the current taxpayer: the user lists, adds, changes and deletes them
 * here, with the general record handling left to the base VentanaRegistro. The constructor lays
 * out the boxes and describes the register in a Definicion, while the other methods supply what is
 * particular to activities: preparing an edit, checking it, completing the row and deleting it.
 * Preparar_Nuevo or Preparar_Modificacion must run before Validar, because they set Agregando,
 * TipoActividadAnterior and actividadSinVerificar_, on which its checks depend. An activity code
 * is looked up when its box is left or, if that check was put off, when the record is saved.
 */
#include "registers/frmactividadesxcontribuyente.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/dataenvironment.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/help.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"
#include "taxpayers/frmayudaactividades.h"

#include "platform/sys/val.h"

namespace registers {

using core::de;

namespace {

const QString kDebeNomenclador = QStringLiteral("Atención !!!  Debe seleccionar un Nomenclador para la Actividad");
const QString kDebeTipo = QStringLiteral("Atención !!!  Debe ingresar el Tipo de Actividad");
const QString kActividadObligatoria = QStringLiteral("Atención !!!  La Actividad es de ingreso obligatorio");
const QString kFechaInicioObligatoria = QStringLiteral("Atención !!!  Debe ingresar una Fecha de Inscripción Válida");
const QString kFechaNomenclador =
    QStringLiteral("Atención !!!  La Fecha no se corresponde con el Nomenclador seleccionado");
const QString kInicioAntesInscripcion = QStringLiteral(
    "Atención !!!  La Fecha de Inscripción del Contribuyente es superior a la Fecha de Inicio de la Actividad");
const QString kOtraConEseTipo = QStringLiteral("Atención !!! Existe otra Actividad con ese Tipo de Actividad");
// This text and kBorradaPrincipal are reminders shown while the operation goes on, unlike the
// refusals around them, which stop it.
const QString kModificadaPrincipal = QStringLiteral(
    "Atención !!! La Actividad MODIFICADA era la Principal,\r\nDeberá poner otra actividad como PRINCIPAL");
const QString kBorradaPrincipal = QStringLiteral(
    "Atención !!! La Actividad BORRADA era la Principal,\r\nDeberá poner otra actividad como PRINCIPAL");
const QString kInicioMayorFinal = QStringLiteral(
    "Atención !!!  La Fecha de Inicio de la Actividad NO puede ser mayor que la Fecha de Finalización de la misma");
const QString kFinalAntesUltimoAnticipo = QStringLiteral(
    "Atención !!!  La Fecha de Finalización de la Actividad no puede ser Menor al último Anticipo Presentado");
// Used when a code is looked up or its box is left before a code list is chosen; the save has its
// own text for the same lack, kDebeNomenclador.
const QString kPrimeroNomenclador = QStringLiteral("Atención !!!  Primero debe seleccionar un Nomenclador");
const QString kActividadInexistente =
    QStringLiteral("Atención !!!  Actividad Inexistente para el Nomenclador seleccionado");

// The whole number typed in a box; empty or non-numeric text counts as 0.
qlonglong Numero(const QString& texto) { return sys::ValEntero(texto); }

}  // namespace

// Builds the screen, connects its events and only then calls Cargar with the finished Definicion,
// whose entries point to controls that must already exist.
frmActividadesxContribuyente::frmActividadesxContribuyente(QWidget* parent)
    : VentanaRegistro(QStringLiteral("frmActividadesxContribuyente"), QStringLiteral("Actividades por Contribuyente"),
                      kModificar, parent) {
  // The controls are created in screen order: that is their tab order.
  auto* campos = new QGridLayout(Frame1);
  dcNomenclador = new ui::DataCombo(Frame1);
  dcNomenclador->setObjectName(QStringLiteral("dcNomenclador"));
  dcNomenclador->SetRowSource(&de().RowSource(QStringLiteral("CargaNomenclador")), QStringLiteral("Descripcion"),
                              QStringLiteral("Nomenclador"));
  txtTipoActividad = ui::NewTextBox(Frame1, QStringLiteral("txtTipoActividad"), 4);
  lblTipoActividadAyuda = ui::NewLabel(Frame1, QStringLiteral("lblTipoActividadAyuda"),
                                   QStringLiteral("(1). Principal,  (Otro Nº). Secundaria"));
  txtActividad = ui::NewTextBox(Frame1, QStringLiteral("txtActividad"), 9);
  cmdAyudaActividad = new QPushButton(QStringLiteral("...."), Frame1);
  cmdAyudaActividad->setObjectName(QStringLiteral("cmdAyudaActividad"));
  txtNombre = ui::NewTextBox(Frame1, QStringLiteral("txtNombre"), 0);
  dpFechaInicio = new ui::NullableDateEdit(Frame1);
  dpFechaInicio->setObjectName(QStringLiteral("dpFechaInicio"));
  dpFechaFinalizacion = new ui::NullableDateEdit(Frame1);
  dpFechaFinalizacion->setObjectName(QStringLiteral("dpFechaFinalizacion"));

  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblNomenclador"), QStringLiteral("Nomenclador:")), 0, 0);
  campos->addWidget(dcNomenclador, 0, 1, 1, 3);
  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblTipoActividad"), QStringLiteral("Tipo Actividad:")), 1, 0);
  campos->addWidget(txtTipoActividad, 1, 1);
  campos->addWidget(lblTipoActividadAyuda, 1, 2, 1, 2);
  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblActividad"), QStringLiteral("Actividad:")), 2, 0);
  campos->addWidget(txtActividad, 2, 1);
  campos->addWidget(cmdAyudaActividad, 2, 2, Qt::AlignLeft);
  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblNombre"), QStringLiteral("Descripción Actividad:")), 3, 0);
  campos->addWidget(txtNombre, 3, 1, 1, 3);
  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblFechaInicio"), QStringLiteral("Fecha Inicio:")), 4, 0);
  campos->addWidget(dpFechaInicio, 4, 1);
  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblFechaFinalizacion"), QStringLiteral("Fecha Finalización:")),
                    4, 2, Qt::AlignRight);
  campos->addWidget(dpFechaFinalizacion, 4, 3);
  campos->setColumnStretch(3, 1);

  // Digits only, so neither a sign nor a separator can be typed and Numero gets a plain whole
  // number or an empty text.
  ui::RestrictTyping(txtTipoActividad, ui::BoxChars::Digits);
  ui::RestrictTyping(txtActividad, ui::BoxChars::Digits);
  ui::Connect(cmdAyudaActividad, &QPushButton::clicked, this, [this] { cmdAyudaActividad_Click(); });
  ui::OnLostFocus(txtActividad, [this] { txtActividad_LostFocus(); });
  ui::OnChange(dcNomenclador, [this] { dcNomenclador_Change(); });

  DataGrid1->SetColumns({{QStringLiteral("NIbrutos"), QStringLiteral("NIbrutos"), QString(), 80},
                         {QStringLiteral("Nomenclador"), QStringLiteral("Non."), QString(), 45},
                         {QStringLiteral("TipoActividad"), QStringLiteral("T.Act."), QString(), 50},
                         {QStringLiteral("Actividad"), QStringLiteral("Actividad"), QString(), 80},
                         {QStringLiteral("FechaInicio"), QStringLiteral("Fecha Inicio"), QString(), 90},
                         {QStringLiteral("Nombre"), QStringLiteral("Nombre"), QString(), 380}});

  Definicion d;
  d.textos = {QStringLiteral("  Agregar Actividades al Contribuyente  "),
              QStringLiteral("  Modificar Actividades del Contribuyente  "), QString(),
              QStringLiteral("Atención !!!  Tipo de Actividad Existente para el Contribuyente"),
              QStringLiteral("Borrado de Actividades del Contribuyente")};
  d.registros = &de().rsActividadesxContribuyente;
  // The active taxpayer is read inside the lambda, so each run of the command asks for the
  // taxpayer current at that moment, not the one current when the window was built.
  d.comando = [] { de().ActividadesxContribuyente(NIbrutosActivo()); };
  // txtNombre is missing from this list on purpose: the description is not a stored field of the
  // activity, so the window fills it by hand from the current row or from the code look-up.
  d.campos = {{dcNomenclador, QStringLiteral("Nomenclador")},
              {txtTipoActividad, QStringLiteral("TipoActividad"), ui::BindAs::Number},
              {txtActividad, QStringLiteral("Actividad"), ui::BindAs::Number},
              {dpFechaInicio, QStringLiteral("FechaInicio")},
              {dpFechaFinalizacion, QStringLiteral("FechaFinalizacion")}};
  // The code list of a saved activity cannot change: it is part of the row's identity. The type number,
  // the other part, may change (Save looks for another row with the new number).
  d.claves = {dcNomenclador};
  d.alternados = ui::ControlKinds(ui::ControlKind::DataCombo) | ui::ControlKind::DatePicker;
  d.siempreDeshabilitados = {txtNombre};
  d.desvincularAlCancelar = true;
  d.focoAlAgregar = dcNomenclador;
  // Editing starts at the activity code, because the code list before it is a key and stays locked
  // on a saved record.
  d.focoAlModificar = txtActividad;
  Cargar(d);
  ui::SetHelpContext(this, kHelpContext);
}

// Gives the code list in force in a year, both limits included: 1999 gives 1, 2000 and 2016 give
// 2, 2017 gives 3. Validar compares the result with the bound value of dcNomenclador, so these
// numbers must match the list's Nomenclador keys.
int frmActividadesxContribuyente::NomencladorDelAnio(int anio) {
  if (anio <= 1999) return 1;
  if (anio <= 2016) return 2;
  return 3;
}

// An invalid QVariant stands for "no current taxpayer", so the value can be bound to a query or
// tested with isNull.
QVariant frmActividadesxContribuyente::NIbrutosActivo() {
  const db::Recordset& rs = de().rsContribuyentes;
  return rs.HasCurrent() ? rs.Value(QStringLiteral("NIbrutos")) : QVariant();
}

// Both a missing taxpayer and a missing registration date give an invalid QVariant; Validar then
// skips the comparison with that date, and a new activity starts with no date proposed.
QVariant frmActividadesxContribuyente::FechaInscripcionActiva() {
  const db::Recordset& rs = de().rsContribuyentes;
  if (!rs.HasCurrent()) return QVariant();
  const QDate fecha = rs.Date(QStringLiteral("FechaInscripcion"));
  return fecha.isValid() ? QVariant(fecha) : QVariant();
}

// The shown text decides first: an empty box counts as no choice, whatever bound value it might
// still hold.
QVariant frmActividadesxContribuyente::NomencladorElegido() const {
  if (dcNomenclador->Text().isEmpty()) return QVariant();
  return dcNomenclador->BoundValue();
}

// Has to run whenever the current row changes, since no binding refreshes the description. The
// cursor goes to the start so that a long name shows its beginning instead of its end.
void frmActividadesxContribuyente::MostrarNombreDeFila() {
  const db::Recordset& rs = Registros();
  txtNombre->setText(rs.HasCurrent() ? rs.Text(QStringLiteral("Nombre")) : QString());
  txtNombre->setCursorPosition(0);
}

// ---------------------------------------------------------------- the register's part

void frmActividadesxContribuyente::Tras_Enlazar() { MostrarNombreDeFila(); }

void frmActividadesxContribuyente::DataGrid1_RowColChange(int, int) { MostrarNombreDeFila(); }

// Agregando set to true has two effects later: a change of code list resets the typed code
// (dcNomenclador_Change), and Validar skips the search for another row with the same type number.
void frmActividadesxContribuyente::Preparar_Nuevo() {
  Agregando = true;
  actividadSinVerificar_ = false;
  txtNombre->clear();
  // A new activity starts, unless told otherwise, on the taxpayer's registration date.
  dpFechaInicio->SetValue(FechaInscripcionActiva());
}

void frmActividadesxContribuyente::Preparar_Modificacion() {
  // The stored type number is kept before the user can edit it; Validar needs it to tell whether
  // the number changed and whether the activity was the main one (type 1).
  TipoActividadAnterior = static_cast<int>(Registros().Long(QStringLiteral("TipoActividad")));
  Agregando = false;
  actividadSinVerificar_ = false;
}

// Checks in screen order; the first one that fails ends the save with the record still in edit.
bool frmActividadesxContribuyente::Validar() {
  // Read once and used by the checks below: the code look-up, the year check, the duplicate search
  // and the last advance all depend on the chosen list.
  const QVariant nomenclador = NomencladorElegido();
  if (nomenclador.isNull()) return Panel().Rechazar(kDebeNomenclador, dcNomenclador);
  if (txtTipoActividad->text().trimmed().isEmpty()) return Panel().Rechazar(kDebeTipo, txtTipoActividad);
  const qlonglong actividad = Numero(txtActividad->text());
  // An empty box and the "0" written by dcNomenclador_Change both end here, so a code reset by a
  // change of list must be entered again before the record can be saved.
  if (actividad == 0) return Panel().Rechazar(kActividadObligatoria, txtActividad);
  // A code left for "Cancelar" was not checked when its box was left: it is checked here instead.
  if (actividadSinVerificar_) {
    // Verificar_Actividad shows its own refusal. On failure the flag stays set, so the next
    // attempt to save looks the code up again.
    if (!Verificar_Actividad(nomenclador, actividad)) return false;
    actividadSinVerificar_ = false;
  }
  if (dpFechaInicio->IsNull()) return Panel().Rechazar(kFechaInicioObligatoria, dpFechaInicio);

  const QDate inicio = dpFechaInicio->Date();
  // The start date must fall in the years of the chosen list: a start on 15/03/2017 needs list 3,
  // so with list 2 chosen it is refused.
  if (NomencladorDelAnio(inicio.year()) != nomenclador.toLongLong())
    return Panel().Rechazar(kFechaNomenclador, dpFechaInicio);
  const QVariant inscripcion = FechaInscripcionActiva();
  // Starting on the registration date itself is accepted; only an earlier day is refused.
  if (!inscripcion.isNull() && inicio < inscripcion.toDate())
    return Panel().Rechazar(kInicioAntesInscripcion, dpFechaInicio);

  // A new type number may not be taken by another activity of the same code list.
  const qlonglong tipo = Numero(txtTipoActividad->text());
  // An unchanged number is left out because the query would find the record's own row and refuse
  // every ordinary modification.
  if (!Agregando && tipo != TipoActividadAnterior) {
    if (Panel().ExistenFilas(QStringLiteral("SELECT * FROM ActividadesContribuyente "
                                            "WHERE NIbrutos = ? AND Nomenclador = ? AND TipoActividad = ?"),
                             {Registros().Value(QStringLiteral("NIbrutos")), nomenclador, tipo})) {
      ui::MsgBox(kOtraConEseTipo);
      return false;
    }
    // Reached only when the number changed, so an old value of 1 means the main activity has just
    // lost that rank. The checks go on after the message.
    if (TipoActividadAnterior == 1) ui::MsgBox(kModificadaPrincipal);
  }

  // The end date is optional: an empty one means none of the checks in this block apply.
  if (!dpFechaFinalizacion->IsNull()) {
    const QDate fin = dpFechaFinalizacion->Date();
    // An activity may start and end on the same day.
    if (inicio > fin) return Panel().Rechazar(kInicioMayorFinal, dpFechaFinalizacion);
    // The end may not fall before the month of the last advance declared for the activity (newest year,
    // then highest declaration, month and rectification first).
    db::Recordset& ultimo = de().rsUltimoAnticipo;
    // The recordset belongs to the shared data environment and may still be open from an earlier
    // check, so it is closed before the command loads it for this activity.
    if (ultimo.IsOpen()) ultimo.Close();
    de().UltimoAnticipo(NIbrutosActivo(), nomenclador, actividad);
    if (ultimo.HasCurrent()) {
      const qlonglong anio = ultimo.Long(QStringLiteral("AnioDDJJ"));
      const qlonglong mes = ultimo.Long(QStringLiteral("Anticipo"));
      // Only year and month count. With a last advance of month 8 of 2015, an end on 31/07/2015 is
      // refused and one on 01/08/2015 is accepted, although the month is not over.
      if (fin.year() < anio || (fin.year() == anio && fin.month() < mes))
        return Panel().Rechazar(kFinalAntesUltimoAnticipo, dpFechaFinalizacion);
    }
  }
  return true;
}

void frmActividadesxContribuyente::Completar() {
  // No box holds the taxpayer's number, so it is written into the record here; without it the row
  // would not be tied to the active taxpayer.
  Registros().SetValue(QStringLiteral("NIbrutos"), NIbrutosActivo().toLongLong());
}

void frmActividadesxContribuyente::cmdGrabar_Click() {
  // The base handler goes first because its outcome decides the flag: if the panel is still in
  // edit, the save did not complete, and Agregando must keep its value so that a second attempt is
  // still checked as an addition.
  VentanaRegistro::cmdGrabar_Click();
  if (!Panel().EnEdicion()) Agregando = false;  // saved: back in view mode
}

void frmActividadesxContribuyente::cmdCancelar_Click() {
  VentanaRegistro::cmdCancelar_Click();
  Agregando = false;
}

void frmActividadesxContribuyente::Antes_De_Cancelar() {
  txtTipoActividad->setText(QStringLiteral("0"));
  txtActividad->setText(QStringLiteral("0"));
  // Cleared already at this point so that a change of dcNomenclador during the rest of the
  // cancellation is not taken for the user's and does not reset the code and description.
  Agregando = false;
}

QString frmActividadesxContribuyente::Confirmacion_Borrado() {
  const db::Recordset& rs = Registros();
  return QStringLiteral("¿Confirma el Borrado de la Actividad ") + rs.Text(QStringLiteral("Actividad")) +
         QLatin1Char(' ') + rs.Text(QStringLiteral("Nombre")) + QStringLiteral("  ?");
}

// Taxable amounts declared for the activity code in its code list, in any year, annual or monthly.
bool frmActividadesxContribuyente::Tiene_Datos_Relacionados() {
  const db::Recordset& rs = Registros();
  // Declared amounts are looked up by activity code, not by the type number that Borrar_Registro
  // uses to find the row, because the type number is no column of these conditions.
  const QVariantList clave = {rs.Value(QStringLiteral("NIbrutos")), rs.Value(QStringLiteral("Nomenclador")),
                              rs.Value(QStringLiteral("Actividad"))};
  // One matching row in the annual table is enough; the monthly table is queried only when the
  // annual one has none.
  if (Panel().ExistenFilas(QStringLiteral("SELECT * FROM MontosImponiblesDDJJAnual "
                                          "WHERE NIbrutos = ? AND Nomenclador = ? AND Actividad = ?"),
                           clave))
    return true;
  return Panel().ExistenFilas(QStringLiteral("SELECT * FROM MontoImponibleDDJJMensual "
                                             "WHERE NIbrutos = ? AND Nomenclador = ? AND Actividad = ?"),
                              clave);
}

void frmActividadesxContribuyente::Borrar_Registro() {
  const db::Recordset& rs = Registros();
  // Taxpayer, code list and type number together pick out the row, the same three values that
  // Validar keeps from being repeated when a type number changes. They are copied before the
  // delete runs.
  const QVariantList clave = {rs.Value(QStringLiteral("NIbrutos")), rs.Value(QStringLiteral("Nomenclador")),
                              rs.Value(QStringLiteral("TipoActividad"))};
  // The delete goes on; the taxpayer is only reminded to name another main activity.
  if (rs.Long(QStringLiteral("TipoActividad")) == 1) ui::MsgBox(kBorradaPrincipal);
  de().cn.Execute(QStringLiteral("DELETE FROM ActividadesContribuyente "
                                 "WHERE NIbrutos = ? AND Nomenclador = ? AND TipoActividad = ?"),
                  clave);
}

// ---------------------------------------------------------------- the activity code

void frmActividadesxContribuyente::dcNomenclador_Change() {
  // Another code list while adding: the code typed for the previous list means nothing in this one, nor
  // does its description.
  if (Agregando && Panel().EnEdicion()) {
    // "0" is the value the checks read as "no code", so leaving the box gives no message and
    // Validar refuses the record until a code of the new list is entered.
    txtActividad->setText(QStringLiteral("0"));
    txtNombre->clear();
  }
}

void frmActividadesxContribuyente::cmdAyudaActividad_Click() {
  const QVariant nomenclador = NomencladorElegido();
  if (nomenclador.isNull()) {
    Panel().Rechazar(kPrimeroNomenclador, dcNomenclador);
    return;
  }
  const ui::Hourglass reloj;  // the look-up's load shows the normal pointer; the hourglass ends here anyway
  // The look-up is limited to the chosen list. When it returns true, the current row of
  // rsNomencladorActividadesGral is taken as the user's choice; otherwise the boxes keep what they
  // had.
  if (taxpayers::frmAyudaActividades::Elegir(this, nomenclador)) {
    const db::Recordset& rs = de().rsNomencladorActividadesGral;
    txtActividad->setText(rs.Text(QStringLiteral("Actividad")));
    txtNombre->setText(rs.Text(QStringLiteral("Nombre")));
    txtNombre->setCursorPosition(0);
    actividadSinVerificar_ = false;  // a code of the list
  }
}

void frmActividadesxContribuyente::txtActividad_LostFocus() {
  // Only a record being edited is checked, and the user may always leave it with "Cancelar" (or "Salir"),
  // or go to the look-up "...." to find the right code: the check never holds the focus against them.
  // Should the user not cancel or choose after all, Save checks the code instead.
  if (!Panel().EnEdicion() || !txtActividad->isEnabled()) return;
  // The control that now has the focus tells where the user went. When there is none, the code is
  // checked as for any other destination.
  QWidget* destino = QApplication::focusWidget();
  if (destino && (destino == cmdCancelar || destino == cmdSalir || destino == cmdAyudaActividad)) {
    // Tab goes from the code to "....": the description still follows the code, found quietly; a code
    // the list lacks only empties it (Save refuses the code).
    actividadSinVerificar_ = true;
    // Must follow the setting of the flag: this call clears it again when it finds the code, so
    // Save repeats the look-up only for a code that was not found.
    Mostrar_Nombre_Sin_Aviso();
    return;
  }
  actividadSinVerificar_ = false;

  const QVariant nomenclador = NomencladorElegido();
  if (nomenclador.isNull()) {
    Panel().Rechazar(kPrimeroNomenclador, dcNomenclador);
    return;
  }
  const qlonglong actividad = Numero(txtActividad->text());
  // An empty or zero code passes without a message here, so the user can move through the box
  // freely; Validar refuses it on saving.
  if (actividad == 0) return;
  Verificar_Actividad(nomenclador, actividad);
}

// The quiet counterpart of Verificar_Actividad: it neither shows a message nor moves the focus.
// The description is emptied first, so every early return leaves it blank instead of showing the
// name of a previous code.
void frmActividadesxContribuyente::Mostrar_Nombre_Sin_Aviso() {
  const QVariant nomenclador = NomencladorElegido();
  const qlonglong actividad = Numero(txtActividad->text());
  txtNombre->clear();
  if (nomenclador.isNull() || actividad == 0) return;
  db::Recordset& rs = de().rsActividad;
  // rsActividad is shared with Verificar_Actividad and may still hold the result of an earlier
  // look-up, so it is closed before the command runs again.
  if (rs.IsOpen()) rs.Close();
  de().Actividad(nomenclador.toLongLong(), actividad);
  if (!rs.HasCurrent()) return;
  txtNombre->setText(rs.Text(QStringLiteral("Nombre")));
  txtNombre->setCursorPosition(0);
  actividadSinVerificar_ = false;
}

// Looks the code up in the given list and returns whether it exists. The description changes only
// when the code is found; otherwise the user is told and sent to txtActividad. Callers pass a
// chosen list and a code other than 0, both tested beforehand.
bool frmActividadesxContribuyente::Verificar_Actividad(const QVariant& nomenclador, qlonglong actividad) {
  db::Recordset& rs = de().rsActividad;
  if (rs.IsOpen()) rs.Close();
  de().Actividad(nomenclador.toLongLong(), actividad);
  if (!rs.HasCurrent()) return Panel().Rechazar(kActividadInexistente, txtActividad);
  txtNombre->setText(rs.Text(QStringLiteral("Nombre")));
  txtNombre->setCursorPosition(0);
  return true;
}

}  // namespace registers
