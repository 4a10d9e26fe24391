/*
 * Builds the provider form and supplies the steps of the register's work that differ for
 * providers. The constructor creates the controls and hands the base window a Definicion that ties
 * them to recordset columns; the overrides then check, complete, display and guard a row. The
 * address is left to one taxpayers::Domicilio, which builds, binds, clears and composes its own
 * controls, though Validar reads them directly. The delete prompt and the related-rows query take
 * their values from the current row of Registros(), not from the boxes.
 */
#include "registers/frmproveedores.h"

#include <QGridLayout>
#include <QGroupBox>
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
#include "taxpayers/domicilio.h"

namespace registers {

using core::de;

namespace {

// One message per save check, each shown by Validar with the control that needs attention.
// kNIbrutosObligatorio also answers a number that is typed but too short, not only an empty box.
const QString kCodigoObligatorio = QStringLiteral("Atención !!!  El Código de Proveedor es de ingreso obligatorio");
const QString kNombreObligatorio = QStringLiteral("Atención !!!  El Nombre del Proveedor es de ingreso obligatorio");
const QString kLocalidadObligatoria =
    QStringLiteral("Atención !!!  La Localidad del Proveedor es de ingreso obligatorio");
const QString kDomicilioObligatorio =
    QStringLiteral("Atención !!!  El Domicilio del Proveedor es de ingreso obligatorio");
const QString kCalleObligatoria = QStringLiteral("Atención !!!  La Calle del Proveedor es de ingreso obligatorio");
const QString kPuertaObligatoria =
    QStringLiteral("Atención !!!  El Nº de Puerta del Proveedor es de ingreso obligatorio");
const QString kNIbrutosObligatorio = QStringLiteral("Atención !!!  El Nº de Ing. Brutos es de ingreso obligatorio");

// Two, eight and one digits: 11 digits and two hyphens, 13 characters in all. The column is bound
// as text, so the hyphens can be kept.
const QString kMascaraCuit = QStringLiteral("##-########-#");
// The shortest registration number accepted; only its length is checked here.
constexpr int kLargoMinimoNIbrutos = 6;

// The C.U.I.T. box as the check-digit routine reads it: laid out like its mask, with a blank in every
// position not typed. An untouched box is all blanks and hyphens, which the routine refuses as null.
}  // namespace

// The controls must exist before Cargar, because the definition stores pointers to them and
// Tras_Enlazar uses domicilio_. A control added here also needs an entry in d.campos to be bound,
// unless it belongs to the address entry.
frmProveedores::frmProveedores(QWidget* parent)
    : VentanaRegistro(QStringLiteral("frmProveedores"), QStringLiteral("Proveedores"), kModificar | kBuscar, parent) {
  auto* campos = new QGridLayout(Frame1);

  // Created in screen order: the tab order follows it.
  txtProveedor = ui::NewTextBox(Frame1, QStringLiteral("txtProveedor"), 9);
  txtNombre = ui::NewTextBox(Frame1, QStringLiteral("txtNombre"), 50);
  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblProveedor"), QStringLiteral("Proveedor:")), 0, 0);
  campos->addWidget(txtProveedor, 0, 1, Qt::AlignLeft);
  // Room for 12 digits plus 12 pixels, so the short code does not stretch across the column that
  // the name fills.
  txtProveedor->setMaximumWidth(txtProveedor->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12 + 12);
  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblNombre"), QStringLiteral("Nombre:")), 1, 0);
  campos->addWidget(txtNombre, 1, 1);

  domicilio_ = new taxpayers::Domicilio(this, QString());
  // The address entry starts at grid row 2 and returns the first row free below it. The
  // registration number and the C.U.I.T. are placed from that value, so they stay below the
  // address however many rows it takes.
  int fila = domicilio_->Construir(campos, 2, 0);

  txtNIbrutos = ui::NewTextBox(Frame1, QStringLiteral("txtNIbrutos"), 10);
  txtCuit = new ui::MaskedEdit(kMascaraCuit, Frame1);
  txtCuit->setObjectName(QStringLiteral("txtCuit"));
  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblNIbrutos"), QStringLiteral("Nº Ing. Brutos:")), fila, 0);
  campos->addWidget(txtNIbrutos, fila, 1, Qt::AlignLeft);
  ++fila;
  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblCuit"), QStringLiteral("C.U.I.T.:")), fila, 0);
  campos->addWidget(txtCuit, fila, 1, Qt::AlignLeft);
  // Both boxes share one minimum width, 16 digits plus 12 pixels, which leaves room for the 13
  // characters of the C.U.I.T. mask.
  const int ancho = txtCuit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 16 + 12;
  txtNIbrutos->setMinimumWidth(ancho);
  txtCuit->setMinimumWidth(ancho);
  campos->setColumnStretch(1, 1);

  ui::RestrictTyping(txtProveedor, ui::BoxChars::Digits);
  ui::RestrictTyping(txtNIbrutos, ui::BoxChars::Digits);
  Panel().FiltrarTeclas(txtCuit, core::Tecla_Digitos_Guion);
  // Keeps "-" out of the name as it is typed; the delete prompt uses " - " to part the code from
  // the name.
  ui::RestrictTyping(txtNombre, ui::BoxChars::NoHyphen);

  DataGrid1->SetColumns({{QStringLiteral("Proveedor"), QStringLiteral("  Prov."), QString(), 70},
                         {QStringLiteral("Nombre"), QStringLiteral("  Nombre"), QString(), 220},
                         {QStringLiteral("Domicilio"), QStringLiteral("  Domicilio"), QString(), 200},
                         {QStringLiteral("CodPostal"), QStringLiteral("CodPostal"), QString(), 70},
                         {QStringLiteral("CodSubPostal"), QStringLiteral("CodSubPostal"), QString(), 80},
                         {QStringLiteral("Calle"), QStringLiteral("Calle"), QString(), 50},
                         {QStringLiteral("Puerta"), QStringLiteral("Puerta"), QString(), 50},
                         {QStringLiteral("Piso"), QStringLiteral("Piso"), QString(), 40},
                         {QStringLiteral("Dpto"), QStringLiteral("Dpto"), QString(), 40},
                         {QStringLiteral("CodPostalN"), QStringLiteral("CodPostalN"), QString(), 80},
                         {QStringLiteral("NIbrutos"), QStringLiteral("  Nº I.Brutos"), QString(), 90},
                         {QStringLiteral("Cuit"), QStringLiteral("      C.U.I.T."), QString(), 110}});

  Definicion d;
  d.textos = {QStringLiteral("  Agregar Proveedores  "), QStringLiteral("  Modificar Proveedores  "), QString(),
              QStringLiteral("Atención !!!  Proveedor Existente"), QStringLiteral("Borrado de Registros")};
  d.registros = &de().rsProveedores;
  // The query is wrapped in a lambda, so it runs when the base window calls it and not while the
  // definition is being filled.
  d.comando = [] { de().Proveedores(); };
  // The address's controls are bound by the address entry itself (Tras_Enlazar).
  d.campos = {{txtProveedor, QStringLiteral("Proveedor"), ui::BindAs::Number},
              {txtNombre, QStringLiteral("Nombre")},
              {txtNIbrutos, QStringLiteral("NIbrutos"), ui::BindAs::Text},
              {txtCuit, QStringLiteral("Cuit"), ui::BindAs::Text}};
  // The box and the column of the key are given in two separate lists; a change to the key has to
  // be made in both.
  d.claves = {txtProveedor};
  d.columnasClave = {QStringLiteral("Proveedor")};
  d.alternados = ui::ControlKinds(ui::ControlKind::DataCombo) | ui::ControlKind::MaskedEdit;
  // The locality and the province are not typed: they are filled through the look-up, which is why
  // a missing locality sends the focus to cmdLocalidad.
  d.siempreDeshabilitados = {domicilio_->txtLocalidad, domicilio_->txtProvincia};
  d.ordenTrasGrabar = QStringLiteral("Nombre ASC");
  d.recordarFila = true;
  d.desvincularAlCancelar = true;
  d.mostrarFila = true;
  // Adding starts at the code; modifying starts at the name, the first box after the key.
  d.focoAlAgregar = txtProveedor;
  d.focoAlModificar = txtNombre;
  Cargar(d);
  ui::SetHelpContext(this, kHelpContext);
}

void frmProveedores::Tras_Enlazar() { domicilio_->Enlazar(*Binder1); }

// The row display follows the stored row only; a record being added or changed keeps what was chosen.
void frmProveedores::DataGrid1_RowColChange(int, int) {
  // The edit mode is asked only of an open recordset. During an add or a change the method leaves
  // early, since looking up the stored row's locality would replace the one just picked.
  const db::Recordset& rs = Registros();
  if (rs.IsOpen() && rs.EditMode() != db::adEditNone) return;
  domicilio_->BuscarLocalidad(rs);
}

// The order matters: Formato_Domicilio is given the postal-code texts as LimpiarLocalidad leaves
// them. Called first, it would lay out the address for the provider shown before.
void frmProveedores::Preparar_Nuevo() {
  domicilio_->LimpiarLocalidad();
  domicilio_->Formato_Domicilio(domicilio_->txtCodPostal->text(), domicilio_->txtCodSubPostal->text());
}

// Checks in screen order; the address's checks depend on its layout, read from the postal-code boxes.
bool frmProveedores::Validar() {
  // The first failed check ends the validation, so one message is shown at a time.
  if (txtProveedor->text().isEmpty()) return Panel().Rechazar(kCodigoObligatorio, txtProveedor);
  if (txtNombre->text().isEmpty()) return Panel().Rechazar(kNombreObligatorio, txtNombre);
  if (domicilio_->txtLocalidad->text().isEmpty())
    return Panel().Rechazar(kLocalidadObligatoria, domicilio_->cmdLocalidad);
  // Only the controls of the layout in use are checked: the typed domicile in the free layout, the
  // street and the door in the catalogue layout. Floor and flat are never required.
  if (!domicilio_->EsCatalogo()) {
    if (domicilio_->txtDomicilio->text().isEmpty())
      return Panel().Rechazar(kDomicilioObligatorio, domicilio_->txtDomicilio);
  } else {
    if (domicilio_->dcCalle->Text().isEmpty()) return Panel().Rechazar(kCalleObligatoria, domicilio_->dcCalle);
    if (domicilio_->txtPuerta->text().isEmpty()) return Panel().Rechazar(kPuertaObligatoria, domicilio_->txtPuerta);
  }
  // The length alone decides: "12345" is refused, "123456" passes, and an empty box fails here as
  // well with length 0.
  if (txtNIbrutos->text().size() < kLargoMinimoNIbrutos) return Panel().Rechazar(kNIbrutosObligatorio, txtNIbrutos);
  if (!Valida_Cuit(txtCuit->FormattedText())) {  // the routine has shown its message
    // Only the focus is moved; going through Rechazar would put up a second message for the same
    // error.
    Panel().Enfocar(txtCuit);
    return false;
  }
  return true;
}

// In the catalogue layout the domicile is composed from the street and the door.
void frmProveedores::Completar() { domicilio_->Componer(); }

// Built from the stored row, so text in the boxes cannot change which provider is named. Code 12
// with the name Norte ends the question with "12 - Norte ?".
QString frmProveedores::Confirmacion_Borrado() {
  const db::Recordset& rs = Registros();
  return QStringLiteral("¿Confirma el Borrado del Proveedor ") + rs.Text(QStringLiteral("Proveedor")) +
         QStringLiteral(" - ") + rs.Text(QStringLiteral("Nombre")) + QStringLiteral(" ?");
}

// A provider named in any declaration of any taxpayer is kept.
bool frmProveedores::Tiene_Datos_Relacionados() {
  // The code is a bound value and the query has no taxpayer condition, so one matching row of any
  // taxpayer is enough.
  return Panel().ExistenFilas(QStringLiteral("SELECT * FROM ProveedoresxDDJJ WHERE Proveedor = ?"),
                              {Registros().Value(QStringLiteral("Proveedor"))});
}

}  // namespace registers
