/*
 * Runs the modal window in which the annual declarations of the active taxpayer are listed, added,
 * changed and deleted, with tabs for their taxable amounts, payments, suppliers and withholdings.
 * The current row of the shared rsHeadDDJJAnual is the chosen declaration: moving in the grid
 * changes it, and opening one of the detail tabs loads the rows that carry its key. The member
 * edicion says which edit is open; while one is, row and tab changes load nothing, so typed values
 * survive. A header edit goes from its button through validation and one transaction to a reload
 * of the list.
 */
#include "annual/frmheadddjj.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "annual/contribuyente_activo.h"
#include "declaraciones/panel_montos.h"

#include "core/dataenvironment.h"
#include "core/importe.h"
#include "core/reglas_montos.h"
#include "core/numero_inscripcion.h"
#include "core/reglas_retencion.h"
#include "declaraciones/panel_retenciones.h"
#include "shell/frmmenu.h"
#include "shell/rutinas_comunes.h"
#include "shell/ventana_registro.h"
#include "shell/ventanas.h"
#include "platform/db/criteria.h"
#include "platform/db/error.h"
#include "platform/ui/binder.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/help.h"
#include "platform/ui/maskededit.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"
#include "platform/sys/regional.h"
#include "platform/sys/vbformat.h"
#include "taxpayers/frmcontribuyente.h"

namespace annual {

using core::de;

const QString frmHeadDDJJ::kCaption = QStringLiteral("Declaración Jurada Anual");
const QString frmHeadDDJJ::kTituloConsultar = QStringLiteral("  Consultar DD.JJ. Anual  ");
const QString frmHeadDDJJ::kTituloAgregar = QStringLiteral("  Agregar Cabecera de DD.JJ.  ");
const QString frmHeadDDJJ::kTituloModificar = QStringLiteral("  Modificar Cabecera de DD.JJ.  ");

namespace {

const QString kNIbrutos = QStringLiteral("NIbrutos");
const QString kAnioDDJJ = QStringLiteral("AnioDDJJ");
const QString kNroDDJJ = QStringLiteral("NroDDJJ");

using ui::Named;

QPushButton* Boton(QWidget* parent, const QString& name, const QString& caption) {
  return ui::NewButton(parent, name, caption);
}

ui::NullableDateEdit* Fecha(QWidget* parent, const QString& name) {
  return Named(new ui::NullableDateEdit(parent), name);
}

// Indexed from 0 like the payment controls: kMeses[0] labels dpFecha[0] and txtDepositado[0].
const QString kMeses[12] = {QStringLiteral("Enero:"),     QStringLiteral("Febrero:"),  QStringLiteral("Marzo:"),
                            QStringLiteral("Abril:"),     QStringLiteral("Mayo:"),     QStringLiteral("Junio:"),
                            QStringLiteral("Julio:"),     QStringLiteral("Agosto:"),   QStringLiteral("Septiembre:"),
                            QStringLiteral("Octubre:"),   QStringLiteral("Noviembre:"), QStringLiteral("Diciembre:")};

ui::DataGrid* Grilla(QWidget* parent, const QString& name) { return Named(new ui::DataGrid(parent), name); }

// Keeps a box laid exactly over another control (the date part of a picker), following it as the layout
// moves and resizes it; the box is a sibling in the same frame, above it.
class Cubierta : public QObject {
 public:
  // The filter is a child of the covering box and is destroyed with it, so whoever creates one
  // need not keep the pointer. The two widgets must be different parts of one frame, because
  // Ajustar maps coordinates into the box's parent.
  Cubierta(QWidget* cubierta, QWidget* cubierto) : QObject(cubierta), cubierta_(cubierta), cubierto_(cubierto) {
    // The covered control and the composite control around it: either may move.
    cubierto->installEventFilter(this);
    if (cubierto->parentWidget()) cubierto->parentWidget()->installEventFilter(this);
    Ajustar();
  }
  // Only watches: it returns false so that the covered control still gets its events. Show is
  // included because a page that was hidden may be laid out only when it first appears.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show) Ajustar();
    return false;
  }

 private:
  void Ajustar() {
    QWidget* marco = cubierta_->parentWidget();
    // mapTo requires the box's parent to be an ancestor of the covered control. It turns the
    // control's top left corner into the frame's coordinates, the ones setGeometry expects.
    cubierta_->setGeometry(QRect(cubierto_->mapTo(marco, QPoint(0, 0)), cubierto_->size()));
    cubierta_->raise();
  }
  QWidget* cubierta_;
  QWidget* cubierto_;
};

// The box's width for an amount of the format up to 9,999,999.99.
int AnchoImporte(const QLineEdit* box) {
  // The text's width leaves out the box's own frame and margins; the 20 extra pixels make room for
  // them.
  return box->fontMetrics().horizontalAdvance(QStringLiteral("9,999,999.99")) + 20;
}

QHBoxLayout* FilaDeBotones(const QList<QPushButton*>& botones) {
  auto* fila = new QHBoxLayout;
  for (QPushButton* b : botones) fila->addWidget(b);
  fila->addStretch(1);
  return fila;
}

}  // namespace

frmHeadDDJJ::frmHeadDDJJ(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmHeadDDJJ"));
  setWindowTitle(kCaption);
  // Mostrar keeps the window on the stack, so Qt must not delete it when it closes.
  setAttribute(Qt::WA_DeleteOnClose, false);
  // The controls are built before any signal is connected. Adding the first tab already changes
  // the current index, and a connected SSTab1_Click would then run before the other tabs' controls
  // exist.
  Construir();
  Conectar();
  ui::SetHelpContext(this, kHelpContext);
  // The consult mode as the window opens: inputs, Save and Cancel disabled; grids and the other buttons
  // enabled.
  Aplicar_Habilitacion();
  ui::Guard([this] { Form_Load(); });
}

frmHeadDDJJ::~frmHeadDDJJ() {
  // The shared recordsets outlive the window: nothing may stay bound to its controls.
  for (ui::Binder* b : {BinderPagos, BinderProveedores}) b->SetRecordset(nullptr);
  // The body of the destructor runs before Qt deletes the child widgets, so these pointers are
  // still valid here.
  for (ui::DataGrid* g : {DataGrid1, DataGrid3}) g->SetDataSource(nullptr);
  for (ui::DataCombo* c : {dcProveedor, dcModoCompra}) c->SetRowSource(nullptr, {}, {});
}

// Builds a new window for each call and destroys it when ui::ShowModal returns. A helpContext of 0
// keeps the one the constructor set.
void frmHeadDDJJ::Mostrar(QWidget* parent, int helpContext) {
  frmHeadDDJJ ventana(parent);
  if (helpContext != 0) ui::SetHelpContext(&ventana, helpContext);
  ui::ShowModal(&ventana);
}

// ---------------------------------------------------------------- building

void frmHeadDDJJ::Construir() {
  SSTab1 = Named(new QTabWidget(this), QStringLiteral("SSTab1"));
  // The order of the tabs is fixed by SSTab1_Click, which chooses the loader by index: 2 for the
  // amounts, 3 for the payments, 4 for the suppliers and 5 for the withholdings. A tab inserted in
  // between would shift those numbers.
  SSTab1->addTab(ConstruirCabeceras(), QStringLiteral("DD.JJ. Anual"));
  SSTab1->addTab(ConstruirCabecera(), QStringLiteral("Nueva DD.JJ."));
  SSTab1->addTab(ConstruirMontos(), QStringLiteral("Montos Imponibles"));
  SSTab1->addTab(ConstruirPagos(), QStringLiteral("Pagos"));
  SSTab1->addTab(ConstruirProveedores(), QStringLiteral("Proveedores"));
  SSTab1->addTab(ConstruirRetenciones(), QStringLiteral("Ret./Percep."));
  cmdSalir = Boton(this, QStringLiteral("cmdSalir"), QStringLiteral("Salir"));

  auto* principal = new QVBoxLayout(this);
  principal->addWidget(SSTab1, 1);
  auto* pie = new QHBoxLayout;
  pie->addStretch(1);
  pie->addWidget(cmdSalir);
  principal->addLayout(pie);
  resize(900, 620);

  BinderPagos = new ui::Binder(this);
  BinderProveedores = new ui::Binder(this);
}

QWidget* frmHeadDDJJ::ConstruirCabeceras() {
  auto* pagina = new QWidget;
  DataGrid1 = Grilla(pagina, QStringLiteral("DataGrid1"));
  DataGrid1->SetColumns({{kNIbrutos, QStringLiteral("NIbrutos"), QString(), 80},
                         {kAnioDDJJ, QStringLiteral("  Año"), QString(), 60},
                         {kNroDDJJ, QStringLiteral(" Nº "), QString(), 40},
                         {QStringLiteral("PeriodoDesde"), QStringLiteral("  Periodo D."), QStringLiteral("dd/mm/yyyy"), 90},
                         {QStringLiteral("PeriodoHasta"), QStringLiteral("  Periodo H."), QStringLiteral("dd/mm/yyyy"), 90},
                         {QStringLiteral("Descripcion"), QStringLiteral("Observaciones"), QString(), 300}});
  cmdImprimirAnual = Boton(pagina, QStringLiteral("cmdImprimirAnual"), QStringLiteral("Imprimir DD.JJ. Anual"));
  cmdOtroContrib =
      Boton(pagina, QStringLiteral("cmdOtroContrib"), QStringLiteral("Cambio Contribuyente Seleccionado"));
  cmdPasajeDatos = Boton(pagina, QStringLiteral("cmdPasajeDatos"),
                         QStringLiteral("no va mas (Copiar DD.JJ. a otra DD.JJ.)"));
  cmdPasajeDatos->setVisible(false);
  auto* layout = new QVBoxLayout(pagina);
  layout->addWidget(DataGrid1, 1);
  layout->addLayout(FilaDeBotones({cmdImprimirAnual, cmdOtroContrib, cmdPasajeDatos}));
  return pagina;
}

QWidget* frmHeadDDJJ::ConstruirCabecera() {
  auto* pagina = new QWidget;
  Frame1 = Named(new QGroupBox(kTituloConsultar, pagina), QStringLiteral("Frame1"));
  auto* campos = new QGridLayout(Frame1);
  txtNIbrutos = ui::NewTextBox(Frame1, QStringLiteral("txtNIbrutos"));
  // Never shown: the box carries the taxpayer's number from Cargar_Cabeceras, which fills it, to
  // Grabar_Cabecera, which reads it for the INSERT.
  txtNIbrutos->setVisible(false);
  txtAnioDDJJ = ui::NewTextBox(Frame1, QStringLiteral("txtAnioDDJJ"), 4);
  txtNroDDJJ = ui::NewTextBox(Frame1, QStringLiteral("txtNroDDJJ"), 3);
  Label1 = ui::NewLabel(Frame1, QStringLiteral("Label1"), QString());
  dpPeriodoDesde = Fecha(Frame1, QStringLiteral("dpPeriodoDesde"));
  dpPeriodoHasta = Fecha(Frame1, QStringLiteral("dpPeriodoHasta"));
  txtDescripcion = ui::NewTextBox(Frame1, QStringLiteral("txtDescripcion"), 255);
  txtAnioDDJJ->setMaximumWidth(80);
  txtNroDDJJ->setMaximumWidth(50);
  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblAnioDDJJ"), QStringLiteral("Año DDJJ:")), 0, 0);
  campos->addWidget(txtAnioDDJJ, 0, 1);
  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblNroDDJJ"), QStringLiteral("Nº DDJJ:")), 0, 2);
  campos->addWidget(txtNroDDJJ, 0, 3);
  campos->addWidget(Label1, 0, 4);
  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblPeriodoDesde"), QStringLiteral("Periodo Desde:")), 1, 0);
  campos->addWidget(dpPeriodoDesde, 1, 1);
  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblPeriodoHasta"), QStringLiteral("Periodo Hasta:")), 1, 2);
  campos->addWidget(dpPeriodoHasta, 1, 3);
  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblDescripcion"), QStringLiteral("Observaciones:")), 2, 0);
  campos->addWidget(txtDescripcion, 2, 1, 1, 4);
  campos->addWidget(txtNIbrutos, 3, 1);
  campos->setColumnStretch(4, 1);
  campos->setRowStretch(4, 1);

  cmdAgregarC = Boton(pagina, QStringLiteral("cmdAgregarC"), QStringLiteral("Agregar"));
  cmdModifC = Boton(pagina, QStringLiteral("cmdModifC"), QStringLiteral("Modificar"));
  cmdBajasC = Boton(pagina, QStringLiteral("cmdBajasC"), QStringLiteral("Borrar"));
  cmdGrabarC = Boton(pagina, QStringLiteral("cmdGrabarC"), QStringLiteral("Grabar"));
  cmdCancelarC = Boton(pagina, QStringLiteral("cmdCancelarC"), QStringLiteral("Cancelar"));
  auto* layout = new QVBoxLayout(pagina);
  layout->addWidget(Frame1, 1);
  layout->addLayout(FilaDeBotones({cmdAgregarC, cmdModifC, cmdBajasC, cmdGrabarC, cmdCancelarC}));
  return pagina;
}

QWidget* frmHeadDDJJ::ConstruirMontos() {
  auto* pagina = new QWidget;
  Montos = new declaraciones::PanelMontosAnual(pagina);
  // The frame belongs to the panel; the window keeps a pointer to it so that Titulo_Marcos_DDJJ
  // can caption it together with its own.
  Frame2 = Montos->Frame2;
  auto* layout = new QVBoxLayout(pagina);
  layout->addWidget(Montos);
  return pagina;
}

QWidget* frmHeadDDJJ::ConstruirPagos() {
  auto* pagina = new QWidget;
  Frame3 = Named(new QGroupBox(kTituloConsultar, pagina), QStringLiteral("Frame3"));
  auto* campos = new QGridLayout(Frame3);
  campos->addWidget(ui::NewLabel(Frame3, QStringLiteral("lblFecha"), QStringLiteral("Fecha - Monto Pagado")), 0, 1, 1, 2);
  // Row 0 holds the heading, so month i goes in grid row i + 1: January (0) in row 1 and December
  // (11) in row 12. Rows 13 and 14 are left for the other payments and the total.
  for (int i = 0; i < 12; ++i) {
    campos->addWidget(ui::NewLabel(Frame3, ui::ArrayName(QStringLiteral("lblMesP"), i),
                                   kMeses[i]),
                      i + 1, 0);
    dpFecha << Fecha(Frame3, ui::ArrayName(QStringLiteral("dpFecha"), i));
    // The blank box over the date part of a picker that holds no date; the picker's tick stays
    // reachable beside it.
    txtOculta << ui::NewTextBox(Frame3, ui::ArrayName(QStringLiteral("txtOculta"), i));
    // The cover shows nothing and takes no input, so it is read-only and stays out of the tab
    // order.
    txtOculta[i]->setReadOnly(true);
    txtOculta[i]->setFocusPolicy(Qt::NoFocus);
    // The box is not added to the grid layout; this object places it over the date part. It
    // belongs to the box, which is why the pointer is dropped.
    new Cubierta(txtOculta[i], dpFecha[i]->DateEdit());
    txtDepositado << ui::NewTextBox(Frame3, ui::ArrayName(QStringLiteral("txtDepositado"), i), 15);
    campos->addWidget(dpFecha[i], i + 1, 1);
    campos->addWidget(txtDepositado[i], i + 1, 2);
  }
  // The thirteenth box, index 12, has no month and no date. Loops over the amounts run to 12,
  // while those over the dates stop at 11.
  txtDepositado << ui::NewTextBox(Frame3, ui::ArrayName(QStringLiteral("txtDepositado"), 12), 15);
  txtTotal = ui::NewTextBox(Frame3, QStringLiteral("txtTotal"));
  campos->addWidget(ui::NewLabel(Frame3, QStringLiteral("lblOtrosPagos"), QStringLiteral("Otros Pagos:")), 13, 0);
  campos->addWidget(txtDepositado[12], 13, 2);
  campos->addWidget(ui::NewLabel(Frame3, QStringLiteral("lblTotal"), QStringLiteral("Total Pago:")), 14, 0);
  campos->addWidget(txtTotal, 14, 2);
  for (QLineEdit* t : txtDepositado + QList<QLineEdit*>{txtTotal}) t->setMinimumWidth(AnchoImporte(t));
  campos->setColumnStretch(3, 1);
  // From a month's tick to its date, then to its amount.
  for (int i = 0; i < 12; ++i) {
    // Qt would otherwise follow the order of creation, in which the covering box comes between a
    // month's picker and its amount.
    setTabOrder(dpFecha[i]->CheckBox(), dpFecha[i]->DateEdit());
    setTabOrder(dpFecha[i]->DateEdit(), txtDepositado[i]);
  }
  cmdModifP = Boton(pagina, QStringLiteral("cmdModifP"), QStringLiteral("Modificar"));
  cmdGrabarP = Boton(pagina, QStringLiteral("cmdGrabarP"), QStringLiteral("Grabar"));
  cmdCancelarP = Boton(pagina, QStringLiteral("cmdCancelarP"), QStringLiteral("Cancelar"));
  auto* layout = new QVBoxLayout(pagina);
  layout->addWidget(Frame3, 1);
  layout->addLayout(FilaDeBotones({cmdModifP, cmdGrabarP, cmdCancelarP}));
  return pagina;
}

QWidget* frmHeadDDJJ::ConstruirProveedores() {
  auto* pagina = new QWidget;
  Frame4 = Named(new QGroupBox(kTituloConsultar, pagina), QStringLiteral("Frame4"));
  auto* campos = new QGridLayout(Frame4);
  dcProveedor = Named(new ui::DataCombo(Frame4), QStringLiteral("dcProveedor"));
  dcModoCompra = Named(new ui::DataCombo(Frame4), QStringLiteral("dcModoCompra"));
  // Placed inside the frame beside the combo, not in the row of edit buttons under the grid.
  cmdProveedores = Boton(Frame4, QStringLiteral("cmdProveedores"), QStringLiteral("Proveedores"));
  campos->addWidget(ui::NewLabel(Frame4, QStringLiteral("lblProveedor"), QStringLiteral("Proveedor:")), 0, 0);
  campos->addWidget(dcProveedor, 0, 1);
  campos->addWidget(cmdProveedores, 0, 2);
  campos->addWidget(ui::NewLabel(Frame4, QStringLiteral("lblModoCompra"), QStringLiteral("Modo de Compra:")), 1, 0);
  campos->addWidget(dcModoCompra, 1, 1);
  campos->setColumnStretch(1, 1);
  // The purchase modes are fixed when the window is built.
  dcModoCompra->SetRowSource(&de().RowSource(QStringLiteral("CargaModoCompra")), QStringLiteral("Detalle"),
                             QStringLiteral("ModoCompra"));
  DataGrid3 = Grilla(pagina, QStringLiteral("DataGrid3"));
  DataGrid3->SetColumns({{kNIbrutos, QStringLiteral("NIbrutos"), QString(), 70},
                         {kAnioDDJJ, QStringLiteral("AnioDDJJ"), QString(), 50},
                         {kNroDDJJ, QStringLiteral("NroDDJJ"), QString(), 40},
                         {QStringLiteral("Proveedor"), QStringLiteral("Proveedor"), QString(), 60},
                         {QStringLiteral("ModoCompra"), QStringLiteral("ModoCompra"), QString(), 60},
                         {QStringLiteral("Detalle"), QStringLiteral("Modo de Compra"), QString(), 200},
                         {QStringLiteral("Nombre"), QStringLiteral("Nombre"), QString(), 250}});
  cmdAgregarPr = Boton(pagina, QStringLiteral("cmdAgregarPr"), QStringLiteral("Agregar"));
  cmdModifPr = Boton(pagina, QStringLiteral("cmdModifPr"), QStringLiteral("Modificar"));
  cmdBajasPr = Boton(pagina, QStringLiteral("cmdBajasPr"), QStringLiteral("Borrar"));
  cmdGrabarPr = Boton(pagina, QStringLiteral("cmdGrabarPr"), QStringLiteral("Grabar"));
  cmdCancelarPr = Boton(pagina, QStringLiteral("cmdCancelarPr"), QStringLiteral("Cancelar"));
  auto* layout = new QVBoxLayout(pagina);
  layout->addWidget(Frame4);
  layout->addWidget(DataGrid3, 1);
  layout->addLayout(FilaDeBotones({cmdAgregarPr, cmdModifPr, cmdBajasPr, cmdGrabarPr, cmdCancelarPr}));
  return pagina;
}

QWidget* frmHeadDDJJ::ConstruirRetenciones() {
  auto* pagina = new QWidget;
  // The panel gets the annual variant of the withholding rules; its titles are read back through
  // Variante() when an edit starts.
  Retenciones = new declaraciones::PanelRetenciones(core::RetencionAnual(), pagina);
  Frame5 = Retenciones->Frame1;
  cmdPasaje = Boton(pagina, QStringLiteral("cmdPasaje"), QStringLiteral("Copiar Retenciones a otra DD.JJ."));
  // The button sits among the panel's own, but Conectar wires it to this window's cmdPasaje_Click.
  Retenciones->AgregarBoton(cmdPasaje);
  auto* layout = new QVBoxLayout(pagina);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Retenciones);
  return pagina;
}

void frmHeadDDJJ::Conectar() {
  // Connects a button to a member function without arguments; the lambda drops the checked flag
  // that clicked carries.
  auto wire = [this](QPushButton* b, void (frmHeadDDJJ::*handler)()) {
    ui::Connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
  };
  wire(cmdSalir, &frmHeadDDJJ::cmdSalir_Click);
  wire(cmdOtroContrib, &frmHeadDDJJ::cmdOtroContrib_Click);
  wire(cmdImprimirAnual, &frmHeadDDJJ::cmdImprimirAnual_Click);
  wire(cmdPasajeDatos, &frmHeadDDJJ::cmdPasajeDatos_Click);
  wire(cmdAgregarC, &frmHeadDDJJ::cmdAgregarC_Click);
  wire(cmdModifC, &frmHeadDDJJ::cmdModifC_Click);
  wire(cmdBajasC, &frmHeadDDJJ::cmdBajasC_Click);
  wire(cmdGrabarC, &frmHeadDDJJ::cmdGrabarC_Click);
  wire(cmdCancelarC, &frmHeadDDJJ::cmdCancelarC_Click);

  ui::OnRowColChange(DataGrid1, [this](int r, int c) { DataGrid1_RowColChange(r, c); });
  ui::RestrictTyping(txtAnioDDJJ, ui::BoxChars::Digits);
  ui::OnLostFocus(txtAnioDDJJ, [this] { txtAnioDDJJ_LostFocus(); });
  // Every amount box recalculates the whole total, including the one for other payments at index
  // 12.
  for (int i = 0; i <= 12; ++i) ui::OnLostFocus(txtDepositado[i], [this, i] { txtDepositado_LostFocus(i); });
  for (int i = 0; i < 12; ++i) ui::OnChange(dpFecha[i], [this, i] { dpFecha_Change(i); });
  // SSTab1_Click ignores its argument and reads the current index itself, so the -1 is only a
  // placeholder.
  ui::Connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(-1); });

  // The amounts panel's edits are the window's: the other tabs wait, the frames take its caption.
  ui::Connect(Montos, &core::PanelRegistro::ModoCambiado, this, [this](core::PanelRegistro::Modo modo) {
    const core::TextosMontos& t = core::Textos(core::VarianteMontos::Anual);
    Modificando = false;
    Seguir_Panel(modo, Edicion::AgregarMontos, Edicion::ModificarMontos, t.tituloAgregar, t.tituloModificar);
  });
  wire(cmdModifP, &frmHeadDDJJ::cmdModifP_Click);
  wire(cmdGrabarP, &frmHeadDDJJ::cmdGrabarP_Click);
  wire(cmdCancelarP, &frmHeadDDJJ::cmdCancelarP_Click);
  wire(cmdAgregarPr, &frmHeadDDJJ::cmdAgregarPr_Click);
  wire(cmdModifPr, &frmHeadDDJJ::cmdModifPr_Click);
  wire(cmdBajasPr, &frmHeadDDJJ::cmdBajasPr_Click);
  wire(cmdGrabarPr, &frmHeadDDJJ::cmdGrabarPr_Click);
  wire(cmdCancelarPr, &frmHeadDDJJ::cmdCancelarPr_Click);
  wire(cmdProveedores, &frmHeadDDJJ::cmdProveedores_Click);
  wire(cmdPasaje, &frmHeadDDJJ::cmdPasaje_Click);
  // Seguir_Panel receives the two edit values and the two captions for adding and for modifying,
  // so the amounts and the withholdings can share it.
  ui::Connect(Retenciones, &core::PanelRegistro::ModoCambiado, this, [this](core::PanelRegistro::Modo modo) {
    const core::VarianteRetencion& v = Retenciones->Variante();
    Seguir_Panel(modo, Edicion::AgregarRetencion, Edicion::ModificarRetencion, v.tituloAgregar, v.tituloModificar);
  });
  // What the boxes may hold: amounts with one decimal separator.
  for (QLineEdit* t : txtDepositado) ui::RestrictTyping(t, ui::BoxChars::Decimal);
  // The payments' amounts show "#,##0.00"; entered, the plain number.
  for (QLineEdit* t : txtDepositado) ui::OnGotFocus(t, [t] { declaraciones::EditarImporte(t); });
  // The whole text is selected on entry, so what is typed replaces it.
  for (QLineEdit* t : txtDepositado)
    ui::OnGotFocus(t, [t] { QMetaObject::invokeMethod(t, &QLineEdit::selectAll, Qt::QueuedConnection); });
}

// The focus on a control; a date picker gives it to its first enabled part, a box selects its text.
void frmHeadDDJJ::Enfocar(QWidget* control) {
  // Rechazar passes what findChild returned, which is null when no control has that name.
  if (!control) return;
  if (auto* dp = qobject_cast<ui::NullableDateEdit*>(control)) {
    // With the date part disabled the tick is the part that can still be used, so the focus goes
    // there.
    if (dp->DateEdit()->isEnabled())
      dp->DateEdit()->setFocus(Qt::OtherFocusReason);
    else
      dp->CheckBox()->setFocus(Qt::OtherFocusReason);
    return;
  }
  control->setFocus(Qt::OtherFocusReason);
  if (auto* box = qobject_cast<QLineEdit*>(control)) box->selectAll();
}

// Here foco is an object name and not a caption: it must match a name given in the Construir
// methods, or the message appears and the focus stays where it was. The focus is moved after the
// message box has closed, since the box takes it while open.
void frmHeadDDJJ::Rechazar(const QString& mensaje, const QString& foco) {
  ui::MsgBox(mensaje, ui::vbCritical, core::kTituloAtencion);
  Enfocar(findChild<QWidget*>(foco));
}

// ---------------------------------------------------------------- opening, closing, taxpayer

void frmHeadDDJJ::Form_Load() {
  // Centred on the main window, a little above the middle; never above or left of it.
  if (QWidget* menu = parentWidget()) {
    // The factors 1.02 and 1.1 shift the window slightly left of and above the centre. For a main
    // window of 1200 by 800 and this one at 900 by 620, the offsets are (1200 - 918) / 2 = 141 and
    // (800 - 682) / 2 = 59. A main window smaller than this one would give negative offsets, which
    // become 0.
    const QRect m = menu->window()->geometry();
    move(m.x() + std::max(0, static_cast<int>(qRound((m.width() - width() * 1.02) / 2))),
         m.y() + std::max(0, static_cast<int>(qRound((m.height() - height() * 1.1) / 2))));
  }
  // The list comes first, because the captions, the enabling and the status bar that follow
  // describe the row it leaves current.
  Cargar_Cabeceras(true, false);
  Titulo_Marcos_DDJJ(kTituloConsultar);
  Habilitar_Solapas_Segun_Cabeceras();
  SSTab1->setCurrentIndex(0);
  Mostrar_DDJJ_Seleccionada();
}

// Cargar_Cabeceras returns before its own enabling step when the list is empty; callers that may
// have emptied it call this to bring the controls up to date.
void frmHeadDDJJ::Habilitar_Solapas_Segun_Cabeceras() { Aplicar_Habilitacion(); }

void frmHeadDDJJ::cmdOtroContrib_Click() {
  // Taken before the selection window opens, because choosing there moves the current row of the
  // shared rsContribuyentes and the former taxpayer could not be found again.
  const QVariant anterior = NIbrutosActivo();
  {
    // The block ends the wait cursor before any message box can appear.
    ui::Hourglass reloj;
    taxpayers::frmContribuyente::Mostrar(this, core::ModoVentana::Seleccion, taxpayers::frmContribuyente::kHelpContext);
  }
  Cargar_Cabeceras(true, false);
  const QVariant actual = NIbrutosActivo();
  // A provisional number is accepted only for a taxpayer that already has annual declarations.
  // Otherwise the choice is refused and the former taxpayer is made current again.
  if (de().rsHeadDDJJAnual.RecordCount() == 0 && core::EsNumeroProvisorio(actual.toDouble())) {
    ui::MsgBox(kProvisorioSinDDJJ, ui::vbCritical, core::kTituloAtencion);
    db::Recordset& rs = de().rsContribuyentes;
    // The search starts from the first row, because the former taxpayer may come before the
    // refused one.
    rs.MoveFirst();
    rs.Find(db::Criterion::Equals(QStringLiteral("NIBrutos"), anterior));
    // The status panel and the menu follow the taxpayer, so both are set again from the restored
    // row.
    if (rs.HasCurrent()) {
      core::SetPanel1(core::TextoContribuyenteActivo(rs.Value(kNIbrutos), rs.Value(QStringLiteral("Nombre"))));
      core::Habilita_Menu(rs.Value(kNIbrutos));
    }
    // The window goes on with the restored taxpayer: its declarations are listed again.
    Cargar_Cabeceras(true, false);
    Habilitar_Solapas_Segun_Cabeceras();
    Mostrar_DDJJ_Seleccionada();
    return;
  }
  Habilitar_Solapas_Segun_Cabeceras();
  SSTab1->setCurrentIndex(0);
  Mostrar_DDJJ_Seleccionada();
}

void frmHeadDDJJ::cmdSalir_Click() {
  core::MostrarStatusBar2(false);
  core::Habilita_Menu(NIbrutosActivo());
  done(QDialog::Accepted);
}

// Escape and the close box leave as Salir does, but never during an edit.
void frmHeadDDJJ::reject() {
  // Returning without calling the base class is what keeps the dialog open: Qt sends both Escape
  // and the close box here.
  if (edicion != Edicion::Ninguna || !cmdSalir->isEnabled()) return;
  ui::Guard([this] { cmdSalir_Click(); });
}

void frmHeadDDJJ::DataGrid1_RowColChange(int, int) {
  // The flag cargando_ is set while the grid is being attached to a reloaded list; the row changes
  // that causes are not the user's.
  if (edicion != Edicion::Ninguna || cargando_) return;
  Mostrar_DDJJ_Seleccionada();
  // Refills the header boxes from the new row without running the query again, which would attach
  // the grid anew from inside its own event.
  Cargar_Cabeceras(false, false);
}

// ---------------------------------------------------------------- year of a new declaration

void frmHeadDDJJ::txtAnioDDJJ_LostFocus() {
  // Only a new declaration takes its number and period from the year; in a modification they are
  // already stored.
  if (edicion != Edicion::AgregarCabecera) return;
  if (txtAnioDDJJ->text().isEmpty()) txtAnioDDJJ->setText(QStringLiteral("0"));
  const int anio = ValorEntero(txtAnioDDJJ->text());
  // Zero means that no year has been typed yet, so the user can leave the box, for example to
  // cancel, without a message.
  if (anio == 0) return;
  const FechasContribuyente fechas = FechasContribuyenteActivo();
  // The cessation date is checked before the rates. Either refusal returns the focus to the year
  // and leaves the period and number as they were.
  if (const auto rechazo = RechazoCese(anio, fechas)) {
    Rechazar(*rechazo, txtAnioDDJJ->objectName());
    return;
  }
  if (!AnioConAlicuotas(anio)) {
    Rechazar(kSinAlicuotas, txtAnioDDJJ->objectName());
    return;
  }
  // The period is only a proposal and goes through ValidarCabecera again on saving. Typing another
  // year and leaving the box replaces the period, the number and its label.
  const Periodo periodo = PeriodoPropuesto(anio, fechas);
  dpPeriodoDesde->SetValue(periodo.desde);
  dpPeriodoHasta->SetValue(periodo.hasta);
  const Numeracion n = NumeroParaAnio(NIbrutosActivo(), anio);
  txtNroDDJJ->setText(QString::number(n.numero));
  Label1->setText(n.etiqueta);
}

// ---------------------------------------------------------------- payments total, payment dates

void frmHeadDDJJ::txtDepositado_LostFocus(int) {
  // All 13 boxes are read whichever one lost the focus, so the total never depends on earlier
  // runs. SumarPagos returns the texts in the same order, which lets the loop below match them by
  // index.
  QStringList textos;
  for (QLineEdit* t : txtDepositado) textos << declaraciones::TextoImporte(t);
  const TotalDePagos total = SumarPagos(textos);
  // The box the focus went to keeps the plain number it is being edited in.
  for (int i = 0; i < txtDepositado.size(); ++i) {
    QLineEdit* t = txtDepositado[i];
    if (t->hasFocus()) continue;
    // The text is set only when it differs, so an unchanged amount causes no change signal.
    // MostrarImporte then applies the display format, which TextoImporte has to see through on the
    // next run.
    if (declaraciones::TextoImporte(t) != total.textos[i]) t->setText(total.textos[i]);
    declaraciones::MostrarImporte(t);
  }
  txtTotal->setText(total.total);
}

// An empty date shows the blank box; ticking the picker gives it a date and uncovers it.
void frmHeadDDJJ::dpFecha_Change(int index) { txtOculta[index]->setVisible(dpFecha[index]->IsNull()); }

// ---------------------------------------------------------------- tab change

void frmHeadDDJJ::SSTab1_Click(int) {
  // Loading a tab would overwrite what is being typed, so during an edit a tab change leaves the
  // data alone.
  if (edicion != Edicion::Ninguna) return;
  Aplicar_Habilitacion();
  // The detail tabs load when they are opened, each time for the declaration that is current then.
  // The first two need nothing more, since Cargar_Cabeceras keeps them filled.
  switch (SSTab1->currentIndex()) {
    case 2: Cargar_Montos_Imponibles(); break;
    case 3:
      Cargar_Pagos();
      // Called for its effect on all the boxes: it formats the amounts just bound and fills the
      // total. The index is ignored.
      txtDepositado_LostFocus(0);
      break;
    case 4: Cargar_Proveedores_DDJJ(); break;
    case 5:
      Retenciones->Cargar_Retenciones();
      Aplicar_Habilitacion();
      break;
    default: break;
  }
}

// ---------------------------------------------------------------- loaders

void frmHeadDDJJ::Cargar_Cabeceras(bool pRecargar, bool pLimpiar) {
  // With pRecargar the query runs again and the grid is attached anew; without it only the boxes
  // are refreshed from the current row. With pLimpiar the boxes are blanked instead, for a new
  // declaration.
  db::Recordset& rs = de().rsHeadDDJJAnual;
  const QVariant nib = NIbrutosActivo();
  if (pRecargar) {
    cargando_ = true;
    // The destructor clears the flag on leaving the block, also when the query throws. A flag left
    // set would make the grid ignore every later row change.
    struct Fin {
      bool& f;
      ~Fin() { f = false; }
    } fin{cargando_};
    de().HeadDDJJAnual(nib);
    DataGrid1->SetDataSource(&rs);
  }
  // Set before the early return below, because a taxpayer with no declarations still needs its
  // number here for the first INSERT.
  txtNIbrutos->setText(nib.toString());
  // With no current row the boxes and EsUltimaDDJJ keep their former values, so callers test for a
  // row before relying on them.
  if (!rs.IsOpen() || rs.RecordCount() == 0 || !rs.HasCurrent()) return;
  de().ObtieneUltimoNroDDJJ(nib, rs.Value(kAnioDDJJ));
  const db::Recordset& ultimo = de().rsObtieneUltimoNroDDJJ;
  // True only when the row carries the last number of its year. If the command returns 2, the
  // declaration numbered 1 gives false and cmdModifC_Click refuses it.
  EsUltimaDDJJ = ultimo.HasCurrent() && rs.Long(kNroDDJJ) == ultimo.Long(kNroDDJJ);
  if (pLimpiar) {
    Cabecera_En_Blanco();
  } else {
    txtAnioDDJJ->setText(rs.Text(kAnioDDJJ));
    txtNroDDJJ->setText(rs.Text(kNroDDJJ));
    dpPeriodoDesde->SetValue(rs.Value(QStringLiteral("PeriodoDesde")));
    dpPeriodoHasta->SetValue(rs.Value(QStringLiteral("PeriodoHasta")));
    txtDescripcion->setText(rs.Text(QStringLiteral("Descripcion")));
  }
  Aplicar_Habilitacion();
}

void frmHeadDDJJ::Cabecera_En_Blanco() {
  // Year 0 is the value txtAnioDDJJ_LostFocus takes as not yet typed, so a blank header triggers
  // no checks.
  txtAnioDDJJ->setText(QStringLiteral("0"));
  txtNroDDJJ->setText(QStringLiteral("0"));
  dpPeriodoDesde->SetValue(QDate::currentDate());
  dpPeriodoHasta->SetValue(QDate::currentDate());
  txtDescripcion->clear();
}

void frmHeadDDJJ::Cargar_Montos_Imponibles() {
  if (!de().rsHeadDDJJAnual.HasCurrent()) return;
  Montos->Cargar_Montos_Imponibles();
}

void frmHeadDDJJ::Cargar_Pagos() {
  const db::Recordset& cab = de().rsHeadDDJJAnual;
  if (!cab.HasCurrent()) return;
  db::Recordset& pagos = de().rsPagosDDJJAnual;
  // The three key values of the chosen header select its payments row; the shared recordset is
  // filled before the binder is pointed at it.
  de().PagosDDJJAnual(cab.Value(kNIbrutos), cab.Value(kAnioDDJJ), cab.Value(kNroDDJJ));
  BinderPagos->SetRecordset(&pagos);
  for (int i = 0; i < 12; ++i) {
    // The fields count from 1 and the controls from 0: dpFecha[0] is bound to Fecha_1 and
    // dpFecha[11] to Fecha_12.
    BinderPagos->Bind(dpFecha[i], QStringLiteral("Fecha_%1").arg(i + 1));
    BinderPagos->Bind(txtDepositado[i], QStringLiteral("Depositado_%1").arg(i + 1), ui::BindAs::Number);
    // Set here from the date just bound, without relying on a change event, which may not come
    // when the value stays the same.
    txtOculta[i]->setVisible(dpFecha[i]->IsNull());
  }
  BinderPagos->Bind(txtDepositado[12], QStringLiteral("OtrosPagos"), ui::BindAs::Number);
}

void frmHeadDDJJ::Cargar_Proveedores_DDJJ() {
  const db::Recordset& cab = de().rsHeadDDJJAnual;
  if (!cab.HasCurrent()) return;
  db::Recordset& proveedores = de().rsProveedoresxDDJJ;
  de().ProveedoresxDDJJ(cab.Value(kNIbrutos), cab.Value(kAnioDDJJ), cab.Value(kNroDDJJ));
  // The grid and the binder share this recordset, so the row chosen in the grid is the one the two
  // combos show.
  DataGrid3->SetDataSource(&proveedores);
  // The supplier list is filled before the combo is bound, so the bound number has a name to
  // match.
  Cargar_Combo_Proveedores();
  BinderProveedores->SetRecordset(&proveedores);
  BinderProveedores->Bind(dcProveedor, QStringLiteral("Proveedor"));
  BinderProveedores->Bind(dcModoCompra, QStringLiteral("ModoCompra"));
}

void frmHeadDDJJ::Cargar_Combo_Proveedores() {
  de().Proveedores();
  // The combo shows Nombre and stores Proveedor. The list is read again on each load, so it
  // includes suppliers entered since.
  dcProveedor->SetRowSource(&de().rsProveedores, QStringLiteral("Nombre"), QStringLiteral("Proveedor"));
}

// ---------------------------------------------------------------- modes, captions and enabling

void frmHeadDDJJ::Mostrar_DDJJ_Seleccionada() {
  const db::Recordset& rs = de().rsHeadDDJJAnual;
  if (rs.IsOpen() && rs.RecordCount() != 0 && rs.HasCurrent()) {
    core::MostrarStatusBar2(true);
    core::SetPanelStatusBar2(1, TextoPanelAnio(rs.Value(kAnioDDJJ)));
    core::SetPanelStatusBar2(2, TextoPanelNumero(rs.Value(kNroDDJJ)));
    Label1->setText(EtiquetaNumero(rs.Value(kNroDDJJ)));
  } else {
    core::MostrarStatusBar2(false);
    Label1->clear();
  }
}

void frmHeadDDJJ::Alternar_Habilitacion_DDJJ(bool modificando) {
  // The flag decides in Grabar_Cabecera between UPDATE and INSERT, so it must keep its value until
  // the save has run.
  Modificando = modificando;
  Aplicar_Habilitacion();
}

void frmHeadDDJJ::Titulo_Marcos_DDJJ(const QString& caption) {
  for (QGroupBox* f : {Frame1, Frame2, Frame3, Frame4, Frame5}) ui::SetFrameCaption(f, caption);
}

// The months outside the chosen declaration's period, and every month when the taxpayer has no activity
// of the year's code list, take no amounts; the rate decides the units.
void frmHeadDDJJ::Habilitar_Meses_Imponibles() {
  Montos->Habilitar_Meses_Imponibles();
  Aplicar_Habilitacion();
}

void frmHeadDDJJ::Habilitar_Meses_Pagos() { Aplicar_Habilitacion(); }

// ---------------------------------------------------------------- header tab

void frmHeadDDJJ::cmdAgregarC_Click() {
  if (edicion != Edicion::Ninguna) return;
  // Set before anything else, so that the row and tab events raised by the following steps already
  // find an edit open and do nothing.
  edicion = Edicion::AgregarCabecera;
  Alternar_Habilitacion_DDJJ(false);
  Titulo_Marcos_DDJJ(kTituloAgregar);
  db::Recordset& rs = de().rsHeadDDJJAnual;
  // Stays invalid when the list has no current row; cmdCancelarC_Click then has no row to return
  // to and skips that step.
  MarcadorCabecera = QVariant();
  if (rs.IsOpen() && rs.RecordCount() != 0 && rs.HasCurrent()) MarcadorCabecera = rs.GetBookmark();
  // Blanks the boxes without running the query again, so the list and its current row stay as they
  // are behind the edit.
  Cargar_Cabeceras(false, true);
  // The loader leaves the boxes alone when the list is empty; what they still show (another taxpayer's
  // header) must not become part of the new one.
  if (!rs.IsOpen() || rs.RecordCount() == 0) Cabecera_En_Blanco();
  txtAnioDDJJ->setText(QStringLiteral("0"));
  Enfocar(txtAnioDDJJ);
  // The year typed replaces the "0" shown.
  txtAnioDDJJ->selectAll();
}

void frmHeadDDJJ::cmdModifC_Click() {
  if (edicion != Edicion::Ninguna) return;
  db::Recordset& rs = de().rsHeadDDJJAnual;
  if (!rs.IsOpen() || rs.RecordCount() == 0 || !rs.HasCurrent()) return;
  // Only the last declaration of a year may be changed; the message is shown before any state has
  // been touched.
  if (!EsUltimaDDJJ) {
    ui::MsgBox(kNoEsLaUltima, ui::vbOKOnly);
    return;
  }
  edicion = Edicion::ModificarCabecera;
  Alternar_Habilitacion_DDJJ(true);
  Titulo_Marcos_DDJJ(kTituloModificar);
  MarcadorCabecera = rs.GetBookmark();
  // The edit begins at the period because the year and number are the key by which the UPDATE
  // finds its row.
  Enfocar(dpPeriodoDesde);
}

void frmHeadDDJJ::Salir_De_Edicion_Cabecera() {
  // The edit ends here before the captions and the enabling are renewed. The last step also clears
  // Modificando, so this must not run until the save is finished.
  edicion = Edicion::Ninguna;
  Titulo_Marcos_DDJJ(kTituloConsultar);
  Alternar_Habilitacion_DDJJ(false);
}

void frmHeadDDJJ::cmdGrabarC_Click() {
  if (!EnEdicionCabecera()) return;
  // A new year typed and saved at once is numbered as leaving the box would.
  if (!Modificando && txtAnioDDJJ->hasFocus()) txtAnioDDJJ_LostFocus();
  // Validation stops at a refusal that carries both the message and the name of the control to
  // return to; the edit stays open with its values.
  if (const auto rechazo =
          ValidarCabecera(txtAnioDDJJ->text(), dpPeriodoDesde->Value(), dpPeriodoHasta->Value(), FechasContribuyenteActivo())) {
    Rechazar(rechazo->mensaje, rechazo->foco);
    return;
  }
  if (!Grabar_Con_Mensaje([this] { Grabar_Cabecera(); }, kCabeceraExistente)) return;  // the edit stays open
  Salir_De_Edicion_Cabecera();
  // Read before the reload, which refills both boxes from whichever row becomes current.
  const int anio = ValorEntero(txtAnioDDJJ->text());
  const int nro = ValorEntero(txtNroDDJJ->text());
  Cargar_Cabeceras(true, false);
  db::Recordset& rs = de().rsHeadDDJJAnual;
  // Looks for the saved declaration by its year and then by its number. If that ends with no
  // current row, the first one is taken so that the window has a declaration to show.
  if (rs.Find(db::Criterion::Equals(kAnioDDJJ, anio))) rs.Find(db::Criterion::Equals(kNroDDJJ, nro));
  if (!rs.HasCurrent() && rs.RecordCount() != 0) rs.MoveFirst();
  // The reload above filled the boxes before the search moved the row, so they are filled again
  // from the final one.
  Cargar_Cabeceras(false, false);
  Mostrar_DDJJ_Seleccionada();
  Aplicar_Habilitacion();
  Enfocar_Solapa_Cabecera();
}

// After the header's Save or Cancel the focus stays on its tab (never on Salir, where Enter would close
// the window): on Modificar when the chosen declaration can be modified, else on Agregar.
void frmHeadDDJJ::Enfocar_Solapa_Cabecera() {
  // The enabling must already be up to date, since it decides which button is chosen; with both
  // disabled the focus is not moved.
  QPushButton* boton = cmdModifC->isEnabled() ? cmdModifC : cmdAgregarC;
  if (boton->isEnabled()) boton->setFocus(Qt::OtherFocusReason);
}

// Stores the header within one transaction. An error leaves the function before Commit and reaches
// Grabar_Con_Mensaje, which reports it, so a header is never kept without its payments row and
// migrated data.
void frmHeadDDJJ::Grabar_Cabecera() {
  // The connection has to be open before a transaction can begin on it.
  de().EnsureOpen();
  db::Transaction tr(de().cn);
  db::Connection& cn = de().cn;
  const QVariant desde = dpPeriodoDesde->Value();
  const QVariant hasta = dpPeriodoHasta->Value();
  const int anio = ValorEntero(txtAnioDDJJ->text());
  const int nro = ValorEntero(txtNroDDJJ->text());
  if (Modificando) {
    cn.Execute(QStringLiteral("UPDATE HeadDDJJAnual SET PeriodoDesde = ?, PeriodoHasta = ?, Descripcion = ? "
                              "WHERE NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ?"),
               {desde, hasta, txtDescripcion->text(), NIbrutosActivo(), anio, nro});
  } else {
    // The number comes from the hidden box that Cargar_Cabeceras filled, also when the taxpayer
    // had no declarations.
    const qint64 nib = txtNIbrutos->text().toLongLong();
    cn.Execute(QStringLiteral("INSERT INTO HeadDDJJAnual (NIbrutos,AnioDDJJ,NroDDJJ,PeriodoDesde,PeriodoHasta,"
                              "Descripcion) VALUES (?,?,?,?,?,?)"),
               {nib, anio, nro, desde, hasta, txtDescripcion->text()});
    // Creates the payments row with only its key, so that the payments tab has a row to bind and
    // to update.
    cn.Execute(QStringLiteral("INSERT INTO PagosDDJJ (NIbrutos,AnioDDJJ,NroDDJJ) VALUES (?,?,?)"), {nib, anio, nro});
    // Runs before Commit, so the data it carries over belongs to the same transaction as the
    // header.
    Migrar_Datos_DDJJ(txtAnioDDJJ->text(), txtNroDDJJ->text());
  }
  tr.Commit();
}

void frmHeadDDJJ::cmdCancelarC_Click() {
  if (!EnEdicionCabecera()) return;
  Salir_De_Edicion_Cabecera();
  Desvincula_Controles(this);
  // The first call drops the typed values; after the bookmark restores the row on which the edit
  // began, the second fills the boxes from that one.
  Cargar_Cabeceras(false, false);
  db::Recordset& rs = de().rsHeadDDJJAnual;
  if (MarcadorCabecera.isValid() && rs.IsOpen()) rs.SetBookmark(MarcadorCabecera.toLongLong());
  Cargar_Cabeceras(false, false);
  // Needed when the list is empty, because Cargar_Cabeceras then returns before its own enabling
  // step.
  Habilitar_Solapas_Segun_Cabeceras();
  Aplicar_Habilitacion();
  Enfocar_Solapa_Cabecera();
}

void frmHeadDDJJ::cmdBajasC_Click() {
  if (edicion != Edicion::Ninguna) return;
  db::Recordset& rs = de().rsHeadDDJJAnual;
  if (!rs.IsOpen() || rs.RecordCount() == 0 || !rs.HasCurrent()) return;
  // The key is copied before the confirmation and the delete, so both refer to the same
  // declaration.
  const QVariant anio = rs.Value(kAnioDDJJ);
  const QVariant nro = rs.Value(kNroDDJJ);
  // The second button, Cancel, is the default, so pressing Enter by habit deletes nothing.
  if (ui::MsgBox(ConfirmacionBorrado(anio, nro), ui::vbOKCancel | ui::vbCritical | ui::vbDefaultButton2,
                 kTituloBorrado) != ui::vbOK)
    return;
  Borrar_Declaracion(anio, nro);
  // After the delete the list is read again and the window returns to the first tab, since the
  // detail tabs may still show rows of the deleted declaration.
  Cargar_Cabeceras(true, false);
  Mostrar_DDJJ_Seleccionada();
  Habilitar_Solapas_Segun_Cabeceras();
  SSTab1->setCurrentIndex(0);
}

void frmHeadDDJJ::Borrar_Declaracion(const QVariant& anio, const QVariant& nro) {
  // Every table listed must have the three key columns named in the DELETE. HeadDDJJAnual comes
  // last, so the header goes after the rows that share its key. A new table with data per
  // declaration has to be added before it.
  static const char* const kTablas[] = {"HeadDDJJMensual",           "ProveedoresxDDJJ", "RetencionesxDDJJ",
                                        "PagosDDJJ",                 "MontosImponiblesDDJJAnual",
                                        "MontoImponibleDDJJMensual", "HeadDDJJAnual"};
  // The order of the values must match the placeholders: taxpayer, year, number.
  const QVariantList clave = {NIbrutosActivo(), anio, nro};
  de().EnsureOpen();
  // One transaction covers all seven tables, so an error midway does not leave a declaration with
  // part of its rows.
  db::Transaction tr(de().cn);
  for (const char* tabla : kTablas)
    de().cn.Execute(QStringLiteral("DELETE FROM %1 WHERE NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ?")
                        .arg(QLatin1String(tabla)),
                    clave);
  tr.Commit();
}

void frmHeadDDJJ::cmdImprimirAnual_Click() {
  const db::Recordset& rs = de().rsHeadDDJJAnual;
  // Without a current declaration there is nothing to print, so the printing window is not opened.
  if (!rs.IsOpen() || rs.RecordCount() == 0 || !rs.HasCurrent()) return;
  // The annual printing window loads the current declaration's year and taxpayer from rsHeadDDJJAnual.
  core::MostrarVentana(QStringLiteral("frmImpresionDDJJAnual"), this);
}

}  // namespace annual
