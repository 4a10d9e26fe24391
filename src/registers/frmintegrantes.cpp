/*
 * Keeps the members of the active taxpayer's firm, each with a document, an address, a post and,
 * when married, a spouse. The window binds its own fields through the Definicion, while a
 * Domicilio object builds, binds and checks out the layout of the address; Tras_Enlazar joins the
 * two on the same binder. The spouse's controls follow the marital status by two paths: the row
 * display only shows or hides them, and a change made while editing also enables or clears them. A
 * one-person company that already has its member refuses to add, modify or delete. Validar must
 * pass before Completar adds the taxpayer's number to the record.
 */
#include "registers/frmintegrantes.h"

#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/dataenvironment.h"
#include "shell/rutinas_comunes.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/help.h"
#include "platform/ui/maskededit.h"
#include "platform/ui/msgbox.h"
#include "taxpayers/domicilio.h"
#include "platform/ui/events.h"

#include "platform/sys/val.h"

namespace registers {

using core::de;

namespace {

// Nine digits, for the boxes and the grid alike. With a two-digit C.U.I.T. type in front they make
// the eleven digits of a C.U.I.T.: type 20 and 12345678-9 read as 20-12345678-9.
const QString kMascaraDocumento = QStringLiteral("########-#");

const QString kUnipersonalAgregar =
    QStringLiteral("Atención !!! El Tipo de Empresa es unipersonal y tiene cargado el Integrante de Firma");
// Second line of the refusals to modify and to delete; the refusal to add does not use it.
const QString kUnipersonalDatos = QStringLiteral(
    "El Tipo de Empresa del Contribuyente es Unipersonal, por lo tanto asume los datos del Contribuyente");
const QString kUnipersonalModificar = QStringLiteral("Atención !!! No se puede realizar la Modificación");
const QString kUnipersonalBorrar = QStringLiteral("Atención !!! No se puede realizar la Baja");

const QString kTipoDocObligatorio = QStringLiteral("Atención !!!  El tipo de Documento es de ingreso obligatorio");
const QString kNroDocObligatorio = QStringLiteral("Atención !!!  El Nº de documento es de ingreso obligatorio");
const QString kNombreObligatorio = QStringLiteral("Atención !!!  El Nombre es de ingreso obligatorio");
const QString kLocalidadObligatoria = QStringLiteral("Atención !!!  La Localidad es de ingreso obligatorio");
const QString kDomicilioObligatorio = QStringLiteral("Atención !!!  El Domicilio es de ingreso obligatorio");
const QString kCalleObligatoria = QStringLiteral("Atención !!!  La Calle es de ingreso obligatorio");
const QString kPuertaObligatoria = QStringLiteral("Atención !!!  El Nº de Puerta es de ingreso obligatorio");
const QString kCargoObligatorio = QStringLiteral("Atención !!!  El Cargo es de ingreso obligatorio");
const QString kEstadoCivilObligatorio = QStringLiteral("Atención !!!  El Estado Civil es de ingreso obligatorio");
const QString kNombreConyugeObligatorio =
    QStringLiteral("Atención !!!  El Nombre del Conyuge es de ingreso obligatorio");
const QString kTipoDocConyugeObligatorio =
    QStringLiteral("Atención !!!  El tipo de documento del Conyuge es de ingreso obligatorio");
const QString kNroDocConyugeObligatorio =
    QStringLiteral("Atención !!!  El Nº de Documento del Conyuge es de ingreso obligatorio");

// The whole number of a box's digits; no digits count as 0.
qlonglong ValorDigitos(const QString& digitos) { return sys::ValEntero(digitos); }

// Document types 20 to 33 are C.U.I.T. prefixes.
ui::MaskedEdit* Documento(QWidget* parent, const QString& name) {
  // The member's and the spouse's boxes both come from here, so their masks cannot differ.
  auto* m = new ui::MaskedEdit(kMascaraDocumento, parent);
  m->setObjectName(name);
  return m;
}

// Puts several controls side by side in the field column of one grid row. The zero margins align
// them with the rows that hold a single control, and the grid takes ownership of the box. Callers
// end it with a stretch to keep the controls at the left.
QHBoxLayout* Fila(QGridLayout* grid, int row) {
  auto* box = new QHBoxLayout;
  box->setContentsMargins(0, 0, 0, 0);
  grid->addLayout(box, row, 1);
  return box;
}

}  // namespace

frmIntegrantes::frmIntegrantes(QWidget* parent)
    : VentanaRegistro(QStringLiteral("frmIntegrantes"), QStringLiteral("Integrantes de Firma"), kModificar, parent) {
  // The controls join Frame1 in screen order: that is their tab order.
  auto* campos = new QGridLayout(Frame1);
  dcTipoDoc = core::NuevoComboDeLista(Frame1, QStringLiteral("dcTipoDoc"), QStringLiteral("CargaTipoDocumento"),
                    QStringLiteral("Abreviatura"), QStringLiteral("TipoDoc"));
  txtNroDoc = Documento(Frame1, QStringLiteral("txtNroDoc"));
  txtNombre = ui::NewTextBox(Frame1, QStringLiteral("txtNombre"), 50);
  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblTipoDoc"), QStringLiteral("Documento:")), 0, 0);
  QHBoxLayout* documento = Fila(campos, 0);
  documento->addWidget(dcTipoDoc);
  documento->addWidget(txtNroDoc);
  documento->addStretch(1);
  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblNombre"), QStringLiteral("Nombre:")), 1, 0);
  campos->addWidget(txtNombre, 1, 1);

  // The address: locality from the look-up, street and door or a typed domicile (no barrio columns).
  domicilio = new taxpayers::Domicilio(this, QString(), false);
  // Construir starts at row 2, below document and name, and returns the next free row.
  int fila = domicilio->Construir(campos, 2);

  // These controls are created here, after the address and before being placed in the grid,
  // because creation order decides the tab order.
  txtCargo = ui::NewTextBox(Frame1, QStringLiteral("txtCargo"), 30);
  dcEstadoCivil = core::NuevoComboDeLista(Frame1, QStringLiteral("dcEstadoCivil"), QStringLiteral("CargaEstadoCivil"),
                        QStringLiteral("Detalle"), QStringLiteral("EstadoCivil"));
  // This caption and Label44 are kept as members because MostrarConyuge hides them together with
  // the boxes they describe.
  lblNombreC = ui::NewLabel(Frame1, QStringLiteral("lblNombreC"), QStringLiteral("Nombre Conyuge:"));
  txtNombreC = ui::NewTextBox(Frame1, QStringLiteral("txtNombreC"), 40);
  Label44 = ui::NewLabel(Frame1, QStringLiteral("Label44"), QStringLiteral("Doc. Conyuge:"));
  dcTipoDocC = core::NuevoComboDeLista(Frame1, QStringLiteral("dcTipoDocC"), QStringLiteral("CargaTipoDocumento"),
                     QStringLiteral("Abreviatura"), QStringLiteral("TipoDoc"));
  txtNroDocC = Documento(Frame1, QStringLiteral("txtNroDocC"));

  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblCargo"), QStringLiteral("Cargo:")), fila, 0);
  // The row advances on the second widget, so caption and field share it. If Construir returned 6,
  // the post takes row 6, the marital status 7, the spouse's name 8 and the spouse's document 9.
  campos->addWidget(txtCargo, fila++, 1);
  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblEstadoCivil"), QStringLiteral("Estado Civil:")), fila, 0);
  QHBoxLayout* estado = Fila(campos, fila++);
  estado->addWidget(dcEstadoCivil);
  estado->addStretch(1);
  campos->addWidget(lblNombreC, fila, 0);
  campos->addWidget(txtNombreC, fila++, 1);
  campos->addWidget(Label44, fila, 0);
  QHBoxLayout* conyuge = Fila(campos, fila++);
  conyuge->addWidget(dcTipoDocC);
  conyuge->addWidget(txtNroDocC);
  conyuge->addStretch(1);
  campos->setColumnStretch(1, 1);

  ui::RestrictTyping(txtNroDoc, ui::BoxChars::Digits);
  ui::RestrictTyping(txtNroDocC, ui::BoxChars::Digits);
  ui::OnChange(dcEstadoCivil, [this] { dcEstadoCivil_Change(); });

  // The marital status and the spouse have no column here; they are seen only in the controls, for
  // the current row.
  DataGrid1->SetColumns({{QStringLiteral("NIbrutos"), QStringLiteral("NIbrutos"), QString(), 75},
                         {QStringLiteral("TipoDoc"), QStringLiteral("T.Doc."), QString(), 45},
                         {QStringLiteral("Abreviatura"), QStringLiteral("Documento"), QString(), 75},
                         {QStringLiteral("NroDoc"), QStringLiteral("Número"), kMascaraDocumento, 90},
                         {QStringLiteral("Nombre"), QStringLiteral("Nombre"), QString(), 200},
                         {QStringLiteral("Domicilio"), QStringLiteral("Domicilio"), QString(), 200},
                         {QStringLiteral("CodPostal"), QStringLiteral("C.P."), QString(), 50},
                         {QStringLiteral("CodSubPostal"), QStringLiteral("Sub C.P."), QString(), 55},
                         {QStringLiteral("Calle"), QStringLiteral("Calle"), QString(), 50},
                         {QStringLiteral("Puerta"), QStringLiteral("Puerta"), QString(), 50},
                         {QStringLiteral("Piso"), QStringLiteral("Piso"), QString(), 40},
                         {QStringLiteral("Dpto"), QStringLiteral("Dpto."), QString(), 40},
                         {QStringLiteral("CodPostalN"), QStringLiteral("C.P. Nuevo"), QString(), 75},
                         {QStringLiteral("Cargo"), QStringLiteral("Cargo"), QString(), 120}});

  Definicion d;
  d.textos = {QStringLiteral("  Agregar Integrantes de Firma  "), QStringLiteral("  Modificar Integrante de Firma  "),
              QString(), QStringLiteral("Atención !!!  Integrante de Firma Existente"),
              QStringLiteral("Borrado de Registros")};
  d.registros = &de().rsIntegrantesFirma;
  // The taxpayer is looked up each time the command runs, not captured when the window is built.
  // With no active taxpayer the null value becomes 0.
  d.comando = [] { de().IntegrantesFirma(NIbrutosActivo().toLongLong()); };
  // The address fields are missing from this list because Tras_Enlazar binds them through the
  // Domicilio object.
  d.campos = {{dcTipoDoc, QStringLiteral("TipoDoc")},
              {txtNroDoc, QStringLiteral("NroDoc"), ui::BindAs::Number},
              {txtNombre, QStringLiteral("Nombre")},
              {txtCargo, QStringLiteral("Cargo")},
              {dcEstadoCivil, QStringLiteral("EstadoCivil")},
              {dcTipoDocC, QStringLiteral("TipoDocC")},
              {txtNroDocC, QStringLiteral("NroDocC"), ui::BindAs::Number},
              {txtNombreC, QStringLiteral("NombreC")}};
  // Within one taxpayer, document type and number identify the member; Borrar_Registro adds
  // NIbrutos to them.
  d.claves = {dcTipoDoc, txtNroDoc};
  d.alternados = ui::ControlKinds(ui::ControlKind::DataCombo) | ui::ControlKind::MaskedEdit;
  // Locality and province are filled by the look-up and not typed, so they stay disabled during an
  // edit too.
  d.siempreDeshabilitados = {domicilio->txtLocalidad, domicilio->txtProvincia};
  d.desvincularAlCancelar = true;
  d.mostrarFila = true;
  // Adding starts at the key, modifying at the first field after it.
  d.focoAlAgregar = dcTipoDoc;
  d.focoAlModificar = txtNombre;
  Cargar(d);
  ui::SetHelpContext(this, kHelpContext);
  // The list shows at least ten members in the window's first size.
  const int filas = 10 * DataGrid1->verticalHeader()->defaultSectionSize();
  DataGrid1->setMinimumHeight(filas + DataGrid1->horizontalHeader()->sizeHint().height() +
                              DataGrid1->horizontalScrollBar()->sizeHint().height() + 2 * DataGrid1->frameWidth());
  // Done after the grid's minimum height is set, so that the size hint can take it into account.
  // The window only grows: a height of 500 with a hint of 640 becomes 640, while 700 stays 700.
  resize(width(), std::max(height(), sizeHint().height()));
}

// Gives a null value when there is no current taxpayer; callers that convert it with toLongLong
// get 0.
QVariant frmIntegrantes::NIbrutosActivo() {
  const db::Recordset& rs = de().rsContribuyentes;
  return rs.HasCurrent() ? rs.Value(QStringLiteral("NIbrutos")) : QVariant();
}

// True only once the one-person company has a member, so with an empty list the first one can
// still be added. The conditions run in order: the recordset is known to be open before its rows
// are counted.
bool frmIntegrantes::UnipersonalConIntegrante() const {
  const db::Recordset& contribuyente = de().rsContribuyentes;
  if (!contribuyente.HasCurrent()) return false;
  return contribuyente.Long(QStringLiteral("TipoEmpresa")) == kEmpresaUnipersonal && Registros().IsOpen() &&
         Registros().RecordCount() >= 1;
}

// Changes visibility only; enabling is left to Tras_Enlazar and dcEstadoCivil_Change. The casts
// give the list a single element type, which the loop needs for such different widgets.
void frmIntegrantes::MostrarConyuge(bool casado) {
  for (QWidget* w : {static_cast<QWidget*>(lblNombreC), static_cast<QWidget*>(txtNombreC),
                     static_cast<QWidget*>(Label44), static_cast<QWidget*>(dcTipoDocC),
                     static_cast<QWidget*>(txtNroDocC)})
    w->setVisible(casado);
}

// ---------------------------------------------------------------- the register's part

void frmIntegrantes::Tras_Enlazar() {
  // The address fields join the same binder as the window's own. This has to be repeated after
  // each binding, in view and edit mode alike, hence its place before the mode is tested.
  domicilio->Enlazar(*Binder1);
  // In view mode every input is disabled, also a spouse control that a change of the marital status
  // disabled while editing: the mode switch then enables all of them again for the next edit. The
  // spouse's document caption, greyed with them by that change, reads as every caption again.
  if (!Panel().EnEdicion()) {
    for (QWidget* w : {static_cast<QWidget*>(txtNombreC), static_cast<QWidget*>(dcTipoDocC),
                       static_cast<QWidget*>(txtNroDocC)})
      w->setEnabled(false);
    Label44->setEnabled(true);
  }
}

// The row display: the address layout and locality of the stored address, and the spouse's controls
// for the stored marital status. It never writes: browsing leaves a stored spouse as it is.
void frmIntegrantes::DataGrid1_RowColChange(int, int) {
  const db::Recordset& rs = Registros();
  domicilio->BuscarLocalidad(rs);
  // An empty list hides the spouse's controls, and HasCurrent keeps the status from being read
  // when there is no row.
  MostrarConyuge(rs.HasCurrent() && rs.Long(QStringLiteral("EstadoCivil")) == kEstadoCivilCasado);
}

void frmIntegrantes::cmdAgregar_Click() {
  // Tested before the base class is called, so a refusal leaves the window in view mode with no
  // record begun.
  if (UnipersonalConIntegrante()) {
    ui::MsgBox(kUnipersonalAgregar, ui::vbCritical, core::kTituloAtencion);
    return;
  }
  VentanaRegistro::cmdAgregar_Click();
}

void frmIntegrantes::Preparar_Nuevo() {
  // Otherwise the locality of the row shown before would remain in the new member's address.
  domicilio->LimpiarLocalidad();
  // Asks the combo instead of the record, since a new member has no stored status yet.
  MostrarConyuge(ui::SameKey(dcEstadoCivil->BoundValue(), kEstadoCivilCasado));
}

// True means refused, with the message already shown. The carriage return puts the reason on a
// second line.
bool frmIntegrantes::Rechaza_Modificar() {
  if (!UnipersonalConIntegrante()) return false;
  ui::MsgBox(kUnipersonalModificar + QLatin1Char('\r') + kUnipersonalDatos, ui::vbCritical, core::kTituloAtencion);
  return true;
}

// The same condition protects the member from deletion, so the one-person company keeps the one it
// has.
bool frmIntegrantes::Rechaza_Borrar() {
  if (!UnipersonalConIntegrante()) return false;
  ui::MsgBox(kUnipersonalBorrar + QLatin1Char('\r') + kUnipersonalDatos, ui::vbCritical, core::kTituloAtencion);
  return true;
}

QString frmIntegrantes::Confirmacion_Borrado() {
  return QStringLiteral("¿Confirma el Borrado del Integrante de Firma ") + Registros().Text(QStringLiteral("Nombre")) +
         QStringLiteral(" ?");
}

// The member's row by its whole key, every value bound: the document number as it is stored.
void frmIntegrantes::Borrar_Registro() {
  const db::Recordset& rs = Registros();
  // NIbrutos must be part of the condition: the same person may be a member of another taxpayer's
  // firm, and that row has to stay.
  de().cn.Execute(QStringLiteral("DELETE FROM IntegrantesFirma WHERE NIbrutos = ? AND TipoDoc = ? AND NroDoc = ?"),
                  {NIbrutosActivo(), rs.Value(QStringLiteral("TipoDoc")), rs.Value(QStringLiteral("NroDoc"))});
}

void frmIntegrantes::Antes_De_Cancelar() {
  // The box is bound as a number, so an empty one is given 0 before the cancellation goes on.
  if (txtNroDoc->Text().isEmpty()) txtNroDoc->SetText(QStringLiteral("0"));
}

// Checks in screen order; the first one that fails ends the save with the record still in edit.
bool frmIntegrantes::Validar() {
  if (dcTipoDoc->Text().isEmpty()) return Panel().Rechazar(kTipoDocObligatorio, dcTipoDoc);
  const QString documento = txtNroDoc->ClipText();
  // An empty box and one holding only zeros both count as 0 and are refused alike.
  if (ValorDigitos(documento) == 0) return Panel().Rechazar(kNroDocObligatorio, txtNroDoc);
  const QVariant tipoDoc = dcTipoDoc->BoundValue();
  // Only C.U.I.T. types have their check digit verified, on the type and number joined together.
  // For any other type the first test is false and Valida_Cuit is not called, so no message
  // appears.
  if (Es_Tipo_Cuit(tipoDoc.toLongLong()) && !Valida_Cuit(Cuit_De_Documento(tipoDoc.toLongLong(), documento))) {
    Panel().Enfocar(txtNroDoc);  // Valida_Cuit has shown its message
    return false;
  }
  if (txtNombre->text().isEmpty()) return Panel().Rechazar(kNombreObligatorio, txtNombre);
  // The locality box is disabled and cannot take the focus, so the refusal sends the user to the
  // button that opens the look-up.
  if (domicilio->txtLocalidad->text().isEmpty())
    return Panel().Rechazar(kLocalidadObligatoria, domicilio->cmdLocalidad);
  if (domicilio->EsCatalogo()) {
    // Text alone is not enough: a street with no bound value does not correspond to an entry of
    // the list. Street and door are required only in a catalogued locality; elsewhere the typed
    // domicile is.
    if (domicilio->dcCalle->Text().isEmpty() || domicilio->dcCalle->BoundValue().isNull())
      return Panel().Rechazar(kCalleObligatoria, domicilio->dcCalle);
    if (domicilio->txtPuerta->text().isEmpty()) return Panel().Rechazar(kPuertaObligatoria, domicilio->txtPuerta);
  } else if (domicilio->txtDomicilio->text().isEmpty()) {
    return Panel().Rechazar(kDomicilioObligatorio, domicilio->txtDomicilio);
  }
  if (txtCargo->text().isEmpty()) return Panel().Rechazar(kCargoObligatorio, txtCargo);
  // In the catalogued locality the domicile is the street's name and the door.
  domicilio->Componer();
  // A refusal from here on leaves the address already composed; the next attempt to save runs
  // Validar from the top and composes it again.
  if (dcEstadoCivil->Text().isEmpty()) return Panel().Rechazar(kEstadoCivilObligatorio, dcEstadoCivil);
  // The spouse is required only for a married member. For another status chosen while editing,
  // dcEstadoCivil_Change has already cleared these fields.
  if (ui::SameKey(dcEstadoCivil->BoundValue(), kEstadoCivilCasado)) {
    if (txtNombreC->text().isEmpty()) return Panel().Rechazar(kNombreConyugeObligatorio, txtNombreC);
    if (dcTipoDocC->Text().isEmpty()) return Panel().Rechazar(kTipoDocConyugeObligatorio, dcTipoDocC);
    const QString documentoC = txtNroDocC->ClipText();
    if (ValorDigitos(documentoC) == 0) return Panel().Rechazar(kNroDocConyugeObligatorio, txtNroDocC);
    const QVariant tipoDocC = dcTipoDocC->BoundValue();
    // The same rule as for the member's own document, with the focus sent to the spouse's box.
    if (Es_Tipo_Cuit(tipoDocC.toLongLong()) && !Valida_Cuit(Cuit_De_Documento(tipoDocC.toLongLong(), documentoC))) {
      Panel().Enfocar(txtNroDocC);
      return false;
    }
  }
  return true;
}

void frmIntegrantes::Completar() {
  // No control is bound to NIbrutos, so the link between the member and the taxpayer is written
  // here.
  Registros().SetValue(QStringLiteral("NIbrutos"), NIbrutosActivo().toLongLong());
}

// ---------------------------------------------------------------- address and spouse

void frmIntegrantes::cmdLocalidad_Click() { domicilio->cmdLocalidad_Click(); }

void frmIntegrantes::Formato_Domicilio(const QVariant& codPostal, const QVariant& codSubPostal) {
  domicilio->Formato_Domicilio(codPostal, codSubPostal);
}

// The user's choice of marital status while editing: married shows and enables the spouse's controls
// and moves on to the spouse's name; any other status hides them and clears the spouse. Browsing does
// not come here (the row display shows the stored status without touching the stored spouse).
void frmIntegrantes::dcEstadoCivil_Change() {
  // The combo can also change in view mode, when another row is displayed. Without this test,
  // moving to an unmarried member would run the clearing below.
  if (!Panel().EnEdicion()) return;
  const bool casado = ui::SameKey(dcEstadoCivil->BoundValue(), kEstadoCivilCasado);
  MostrarConyuge(casado);
  for (QWidget* w : {static_cast<QWidget*>(txtNombreC), static_cast<QWidget*>(dcTipoDocC),
                     static_cast<QWidget*>(txtNroDocC), static_cast<QWidget*>(Label44)})
    w->setEnabled(casado);
  if (!casado) {
    // These three controls are bound, so emptying them also removes the former spouse from what is
    // saved. If the user returns to married, Validar asks for the name and the number again.
    txtNombreC->clear();
    dcTipoDocC->SetBoundValue(0);
    txtNroDocC->SetText(QStringLiteral("0"));
  } else {
    // Comes last because a hidden or disabled widget cannot take the keyboard focus; the lines
    // above have just shown and enabled it.
    Panel().Enfocar(txtNombreC);
  }
}

}  // namespace registers
