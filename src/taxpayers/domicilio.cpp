// Address entry: the controls of one address, the layout rule, the locality look-up and search, and the
// composition of the domicile at save.
#include "taxpayers/domicilio.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "core/dataenvironment.h"
#include "platform/db/recordset.h"
#include "platform/ui/controls.h"
#include "platform/ui/binder.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/recordset_model.h"
#include "taxpayers/frmayudalocalidades.h"
#include "platform/ui/events.h"

#include "platform/sys/val.h"

namespace taxpayers {

namespace {

// Whole-number reading of a code, for the parameters of the locality query; comparisons with the
// catalogue codes use Numero instead.
qlonglong Entero(const QVariant& valor) { return sys::ValEntero(valor); }

}  // namespace

// By default an address with a suffix has barrio controls and one without a suffix has none; the
// other constructor lets the caller decide.
Domicilio::Domicilio(QWidget* ventana, const QString& sufijo) : Domicilio(ventana, sufijo, !sufijo.isEmpty()) {}

// Takes over the controls the window already has under the expected names and creates the rest, so
// a window may place some of them itself. The signal connections and row sources are set up in
// both cases, while texts, lengths and the initial disabling apply only to controls created here.
Domicilio::Domicilio(QWidget* ventana, const QString& sufijo, bool conBarrio)
    : QObject(ventana), ventana_(ventana), sufijo_(sufijo), conBarrio_(conBarrio) {
  const bool comercial = sufijo_ == QLatin1String("Comercial");
  // The taxpayer's commercial address has its own maximum lengths for the locality and province boxes.
  const bool fiscal = sufijo_ == QLatin1String("Fiscal");

  // The two codes live in hidden boxes: they are what gets bound to the record and what decides
  // the layout, while the locality and province boxes only show names.
  txtCodPostal = Texto(QStringLiteral("txtCodPostal"), 0);
  txtCodSubPostal = Texto(QStringLiteral("txtCodSubPostal"), 0);
  txtCodPostal->hide();
  txtCodSubPostal->hide();

  lblLocalidad = Etiqueta(Nombre(QStringLiteral("lblLocalidad")), QStringLiteral("Localidad:"));
  txtLocalidad = Texto(QStringLiteral("txtLocalidad"), fiscal ? 40 : 50);
  bool creado = false;
  // The button's name carries only the first letter of the suffix: "Fiscal" gives cmdLocalidadF
  // and "Comercial" gives cmdLocalidadC. Two addresses in one window need suffixes with different
  // initials, or the second would take over the first one's button.
  cmdLocalidad = Tomar<QPushButton>(QStringLiteral("cmdLocalidad") + sufijo_.left(1), creado);
  if (creado) {
    cmdLocalidad->setText(QStringLiteral("...."));
    // Push buttons in a dialog are auto-default, so without this Enter in a text box could open
    // the look-up.
    cmdLocalidad->setAutoDefault(false);
    cmdLocalidad->setEnabled(false);
  }
  ui::Connect(cmdLocalidad, &QPushButton::clicked, this, [this] { cmdLocalidad_Click(); });
  lblProvincia = Etiqueta(Nombre(QStringLiteral("lblProvincia")), QStringLiteral("Provincia:"));
  txtProvincia = Texto(QStringLiteral("txtProvincia"), fiscal ? 30 : 50);
  Deshabilitar_Visores();

  lblDomicilio = Etiqueta(Nombre(QStringLiteral("lblDomicilio")), QStringLiteral("Domicilio:"));
  txtDomicilio = Texto(QStringLiteral("txtDomicilio"), 50);
  dcCalle = Tomar<ui::DataCombo>(Nombre(QStringLiteral("dcCalle")), creado);
  if (creado) dcCalle->setEnabled(false);
  // The list shows the street's name, and the value that is bound is its Calle column.
  dcCalle->SetRowSource(&core::de().RowSource(QStringLiteral("CargaCalles")), QStringLiteral("Nombre"),
                        QStringLiteral("Calle"));
  if (conBarrio_) {
    lblBarrio = Etiqueta(Nombre(QStringLiteral("lblBarrio")), QStringLiteral("Barrio:"));
    txtBarrio = Texto(QStringLiteral("txtBarrio"), 30);
    dcBarrio = Tomar<ui::DataCombo>(Nombre(QStringLiteral("dcBarrio")), creado);
    if (creado) dcBarrio->setEnabled(false);
    dcBarrio->SetRowSource(&core::de().RowSource(QStringLiteral("CargaBarrios")), QStringLiteral("Nombre"),
                           QStringLiteral("Barrio"));
  }

  // Door, floor and flat: their captions carry the letter of the address (F for the fiscal one and the
  // single address of providers and firm members, C for the commercial one).
  const QString letra = comercial ? QStringLiteral("C") : QStringLiteral("F");
  // Only these captions use the letter; the boxes use the whole suffix, so lblPuertaF stands
  // beside txtPuertaFiscal.
  lblPuerta = Etiqueta(QStringLiteral("lblPuerta") + letra, QStringLiteral("Puerta:"));
  txtPuerta = Texto(QStringLiteral("txtPuerta"), 5, true);
  lblPiso = Etiqueta(QStringLiteral("lblPiso") + letra, QStringLiteral("Piso:"));
  txtPiso = Texto(QStringLiteral("txtPiso"), 2, true);
  lblDpto = Etiqueta(QStringLiteral("lblDpto") + letra, QStringLiteral("Dpto.:"));
  txtDpto = Texto(QStringLiteral("txtDpto"), 2, true);

  lblCodPostalN = Etiqueta(Nombre(QStringLiteral("lblCodPostalN")), QStringLiteral("C.Postal Nuevo:"));
  txtCodPostalN = Texto(QStringLiteral("txtCodPostalN"), 8);

  SeguirCodigos();
  // Adopted code boxes may already hold text, and textChanged fires only on a later change, so the
  // first layout is set here.
  Formato_Domicilio(txtCodPostal->text(), txtCodSubPostal->text());
}

// Nothing to delete: the controls are children of the window, or of the parent a layout gave them,
// and are destroyed with it.
Domicilio::~Domicilio() = default;

// Finds a control by type and object name at any depth of the window, or creates it there. creado
// tells the caller which happened, so that it leaves the settings of an adopted control alone. A
// control of the same name but another type is not found, and a new one is created.
template <typename T>
T* Domicilio::Tomar(const QString& nombre, bool& creado) {
  if (T* existente = ventana_ ? ventana_->findChild<T*>(nombre) : nullptr) {
    creado = false;
    return existente;
  }
  T* control = new T(ventana_);
  control->setObjectName(nombre);
  creado = true;
  return control;
}

// The maximum length and the centring reach only a box created here; an adopted box keeps its own,
// so the lengths given in the constructor do not apply to it.
QLineEdit* Domicilio::Texto(const QString& base, int maximo, bool centrado) {
  bool creado = false;
  QLineEdit* box = Tomar<QLineEdit>(Nombre(base), creado);
  if (creado) {
    ui::LimitTyping(box, maximo);
    if (centrado) box->setAlignment(Qt::AlignCenter);
    box->setEnabled(false);
  }
  return box;
}

QLabel* Domicilio::Etiqueta(const QString& nombre, const QString& titulo) {
  bool creado = false;
  QLabel* label = Tomar<QLabel>(nombre, creado);
  if (creado) label->setText(titulo);
  return label;
}

// textChanged also fires for text set from code, so the layout follows a record being loaded as
// well as a choice in the look-up. When both codes change, the layout is computed after each one,
// and the second call settles it on the complete pair.
void Domicilio::SeguirCodigos() {
  const auto seguir = [this] { Formato_Domicilio(txtCodPostal->text(), txtCodSubPostal->text()); };
  ui::Connect(txtCodPostal, &QLineEdit::textChanged, this, seguir);
  ui::Connect(txtCodSubPostal, &QLineEdit::textChanged, this, seguir);
}

// The suffix goes at the end of the column name except for the barrio code, where it goes in the
// middle: with "Fiscal", "Puerta" gives PuertaFiscal but "BarrioCod" gives BarrioFiscalCod.
QString Domicilio::Columna(const QString& parte) const {
  if (parte == QLatin1String("BarrioCod")) return QStringLiteral("Barrio") + sufijo_ + QStringLiteral("Cod");
  return parte + sufijo_;
}

// Places the address in two grid columns, labels in columna and controls in columna + 1, and
// returns the first free row. It takes six rows with barrio and five without, so starting at row 0
// the caller continues at 6 or 5.
int Domicilio::Construir(QGridLayout* grid, int fila, int columna) {
  const auto celda = [grid, columna](int row) {
    auto* box = new QHBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    grid->addLayout(box, row, columna + 1);
    return box;
  };

  grid->addWidget(lblLocalidad, fila, columna);
  QHBoxLayout* localidad = celda(fila);
  localidad->addWidget(txtLocalidad, 1);
  localidad->addWidget(cmdLocalidad);
  localidad->addWidget(txtCodPostal);
  localidad->addWidget(txtCodSubPostal);
  ++fila;

  grid->addWidget(lblProvincia, fila, columna);
  celda(fila)->addWidget(txtProvincia, 1);
  ++fila;

  // The street combo takes the place of the free domicile, the barrio combo that of the free barrio: each
  // pair shares one cell, only one of them shown, so that the one shown starts right after its label
  // (the hidden one keeps its room, which is the same room).
  grid->addWidget(lblDomicilio, fila, columna);
  grid->addWidget(txtDomicilio, fila, columna + 1);
  grid->addWidget(dcCalle, fila, columna + 1);
  ++fila;

  if (conBarrio_) {
    grid->addWidget(lblBarrio, fila, columna);
    grid->addWidget(txtBarrio, fila, columna + 1);
    grid->addWidget(dcBarrio, fila, columna + 1);
    ++fila;
  }

  QHBoxLayout* puerta = celda(fila);
  // Room for eight digits plus 12 pixels: with digits 7 pixels wide, 8 * 7 + 12 = 68. The three
  // boxes share it so that they line up alike whatever their maximum lengths.
  const int ancho = txtPuerta->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 8 + 12;
  txtPuerta->setMaximumWidth(ancho);
  txtPiso->setMaximumWidth(ancho);
  txtDpto->setMaximumWidth(ancho);
  puerta->addWidget(lblPuerta);
  puerta->addWidget(txtPuerta);
  puerta->addWidget(lblPiso);
  puerta->addWidget(txtPiso);
  puerta->addWidget(lblDpto);
  puerta->addWidget(txtDpto);
  puerta->addStretch(1);
  ++fila;

  grid->addWidget(lblCodPostalN, fila, columna);
  QHBoxLayout* nuevo = celda(fila);
  nuevo->addWidget(txtCodPostalN);
  nuevo->addStretch(1);
  ++fila;

  // Placing the controls may have reparented them; their visibility is settled again at once.
  txtCodPostal->hide();
  txtCodSubPostal->hide();
  // Only the controls shown in both layouts are listed; those that depend on the codes are left to
  // Formato_Domicilio below. lblBarrio is null in an address without barrio, hence the test.
  for (QWidget* w : {static_cast<QWidget*>(lblLocalidad), static_cast<QWidget*>(txtLocalidad),
                     static_cast<QWidget*>(cmdLocalidad), static_cast<QWidget*>(lblProvincia),
                     static_cast<QWidget*>(txtProvincia), static_cast<QWidget*>(lblDomicilio),
                     static_cast<QWidget*>(lblBarrio), static_cast<QWidget*>(lblCodPostalN),
                     static_cast<QWidget*>(txtCodPostalN)})
    if (w) w->setVisible(true);
  Formato_Domicilio(txtCodPostal->text(), txtCodSubPostal->text());
  return fila;
}

// Both halves of each pair are bound, the free text and the combo, whichever is visible, so a
// record carries the text and the code. Locality and province are not bound: their names come from
// the look-up by code.
void Domicilio::Enlazar(ui::Binder& binder) {
  binder.Bind(txtCodPostal, Columna(QStringLiteral("CodPostal")), ui::BindAs::Number);
  binder.Bind(txtCodSubPostal, Columna(QStringLiteral("CodSubPostal")), ui::BindAs::Number);
  binder.Bind(txtDomicilio, Columna(QStringLiteral("Domicilio")));
  binder.Bind(txtPuerta, Columna(QStringLiteral("Puerta")));
  binder.Bind(txtPiso, Columna(QStringLiteral("Piso")));
  binder.Bind(txtDpto, Columna(QStringLiteral("Dpto")));
  binder.Bind(txtCodPostalN, Columna(QStringLiteral("CodPostalN")));
  binder.Bind(dcCalle, Columna(QStringLiteral("Calle")));
  if (conBarrio_) {
    binder.Bind(txtBarrio, Columna(QStringLiteral("Barrio")));
    binder.Bind(dcBarrio, Columna(QStringLiteral("BarrioCod")));
  }
}

// Takes both the text of a box and the value of a column, so that the two kinds of caller of
// EsCatalogo compare alike.
double Domicilio::Numero(const QVariant& valor) { return sys::Val(valor); }

// Both codes must match; the right postal code with another sub-code still gets the free-text
// layout.
bool Domicilio::EsCatalogo(const QVariant& codPostal, const QVariant& codSubPostal) {
  return Numero(codPostal) == kCodPostalCatalogo && Numero(codSubPostal) == kCodSubPostalCatalogo;
}

bool Domicilio::EsCatalogo() const { return EsCatalogo(txtCodPostal->text(), txtCodSubPostal->text()); }

// Shows street and barrio combos with door, floor and flat for the catalogue locality, and the
// free boxes for any other. The codes come as arguments because BuscarLocalidad may lay out for
// codes that are not in the boxes. Only visibility changes: hidden controls keep their contents.
void Domicilio::Formato_Domicilio(const QVariant& codPostal, const QVariant& codSubPostal) {
  const bool catalogo = EsCatalogo(codPostal, codSubPostal);
  for (QWidget* w : {static_cast<QWidget*>(dcCalle), static_cast<QWidget*>(dcBarrio),
                     static_cast<QWidget*>(lblPuerta), static_cast<QWidget*>(txtPuerta),
                     static_cast<QWidget*>(lblPiso), static_cast<QWidget*>(txtPiso),
                     static_cast<QWidget*>(lblDpto), static_cast<QWidget*>(txtDpto)})
    if (w) w->setVisible(catalogo);
  for (QWidget* w : {static_cast<QWidget*>(txtDomicilio), static_cast<QWidget*>(txtBarrio)})
    if (w) w->setVisible(!catalogo);
}

void Domicilio::cmdLocalidad_Click() {
  const ui::Hourglass reloj;  // until the look-up's work ends, however it ends
  {
    frmAyudaLocalidades ayuda(ventana_);
    ui::ShowModal(&ayuda);
    // A choice always stands on a row (the look-up refuses "Seleccionar" without one); without a choice
    // the address keeps its locality.
    if (ayuda.Elegido()) {
      // The choice comes back through this shared recordset, whose current row is the chosen
      // locality; it is read while the look-up window still exists.
      const db::Recordset& rs = core::de().rsCargaLocalidad;
      txtLocalidad->setText(rs.Text(QStringLiteral("Localidad")));
      txtCodPostal->setText(ui::DisplayText(rs.Value(QStringLiteral("CodPostal"))));
      txtCodSubPostal->setText(ui::DisplayText(rs.Value(QStringLiteral("CodSubPostal"))));
      txtProvincia->setText(rs.Text(QStringLiteral("Nombre")));
      // setText leaves the cursor at the end, which would show only the tail of a name longer than
      // the box.
      txtLocalidad->setCursorPosition(0);
      txtProvincia->setCursorPosition(0);
      emit LocalidadElegida();
    }
  }
  Formato_Domicilio(txtCodPostal->text(), txtCodSubPostal->text());
}

// Shows the names that belong to a pair of codes and sets the layout for it. The hidden code boxes
// are not written here; they get their values from the binder or the look-up window.
void Domicilio::BuscarLocalidad(const QVariant& codPostal, const QVariant& codSubPostal) {
  Formato_Domicilio(codPostal, codSubPostal);
  db::Recordset& rs = core::de().rsBuscaLocalidadxCC;
  // The recordset is shared and may still be open on the codes of an earlier search, so it is
  // closed before the command runs with the new ones.
  if (rs.IsOpen()) rs.Close();
  // Cleared before the query, so that codes without a match, or a query that throws, leave the
  // boxes empty instead of showing the previous locality.
  LimpiarLocalidad();
  core::de().BuscaLocalidadxCC(Entero(codPostal), Entero(codSubPostal));
  if (rs.HasCurrent()) {
    txtLocalidad->setText(rs.Text(QStringLiteral("Localidad")));
    txtProvincia->setText(rs.Text(QStringLiteral("Nombre")));
    txtLocalidad->setCursorPosition(0);
    txtProvincia->setCursorPosition(0);
  }
}

// Reads the codes from the columns of this address, for instance CodPostalFiscal. Without a
// current row only the names are cleared, and the layout stays as it was.
void Domicilio::BuscarLocalidad(const db::Recordset& rs) {
  if (!rs.HasCurrent()) {
    LimpiarLocalidad();
    return;
  }
  BuscarLocalidad(rs.Value(Columna(QStringLiteral("CodPostal"))), rs.Value(Columna(QStringLiteral("CodSubPostal"))));
}

// Fills the free-text boxes from the catalogue controls: street "Rioja" and door "120" give "Rioja
// 120". Floor and flat stay out of the text because they have columns of their own. It must run
// before the controls are written to the record, since txtDomicilio and txtBarrio are the bound
// boxes. For any other locality the typed text is left untouched.
void Domicilio::Componer() {
  if (!EsCatalogo()) return;
  txtDomicilio->setText(dcCalle->Text() + QLatin1Char(' ') + txtPuerta->text());
  if (txtBarrio && dcBarrio) txtBarrio->setText(dcBarrio->Text());
}

void Domicilio::LimpiarLocalidad() {
  txtLocalidad->clear();
  txtProvincia->clear();
}

// Locality and province must agree with the hidden codes, so they are not open to typing. Code
// that enables the window's controls as a group has to call this again afterwards.
void Domicilio::Deshabilitar_Visores() {
  txtLocalidad->setEnabled(false);
  txtProvincia->setEnabled(false);
}

// Includes the controls hidden by the current layout and the two code boxes, so a caller must not
// take the list as what is on screen. Without barrio its three controls are null and left out,
// which gives 18 entries instead of 21.
QList<QWidget*> Domicilio::Controles() const {
  QList<QWidget*> list;
  for (QWidget* w : {static_cast<QWidget*>(txtCodPostal), static_cast<QWidget*>(txtCodSubPostal),
                     static_cast<QWidget*>(lblLocalidad), static_cast<QWidget*>(txtLocalidad),
                     static_cast<QWidget*>(cmdLocalidad), static_cast<QWidget*>(lblProvincia),
                     static_cast<QWidget*>(txtProvincia), static_cast<QWidget*>(lblDomicilio),
                     static_cast<QWidget*>(txtDomicilio), static_cast<QWidget*>(dcCalle),
                     static_cast<QWidget*>(lblBarrio), static_cast<QWidget*>(txtBarrio),
                     static_cast<QWidget*>(dcBarrio), static_cast<QWidget*>(lblPuerta),
                     static_cast<QWidget*>(txtPuerta), static_cast<QWidget*>(lblPiso),
                     static_cast<QWidget*>(txtPiso), static_cast<QWidget*>(lblDpto),
                     static_cast<QWidget*>(txtDpto), static_cast<QWidget*>(lblCodPostalN),
                     static_cast<QWidget*>(txtCodPostalN)})
    if (w) list << w;
  return list;
}

}  // namespace taxpayers
