/*
 * Lets the user pick one of a taxpayer's annual declarations and add, delete, print or post its
 * monthly advances, with taxable amounts and withholdings on two further tabs. The selection is
 * the current row of recordsets in the shared data environment, so the annual list has to be read
 * before Cargar_Anticipos, which takes its key from that list. Changes of row or mode end in
 * Aplicar_Habilitacion, which turns a snapshot of the state into enabled tabs and controls. An
 * addition runs from cmdAgregar_Click through txtAnticipo_LostFocus, which numbers the advance, to
 * cmdGrabar_Click or cmdCancelar_Click. While lists are read, cargando_ silences the grids' row
 * handlers.
 */
#include "monthly/frmheadddjjm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/dataenvironment.h"
#include "core/numero_inscripcion.h"
#include "core/rutinas_comunes.h"
#include "core/reglas_retencion.h"
#include "declaraciones/panel_montos.h"
#include "declaraciones/panel_retenciones.h"
#include "monthly/afectacion.h"
#include "monthly/frmafectarddjjanual.h"
#include "monthly/reglas_mensual.h"
#include "platform/db/error.h"
#include "platform/sys/val.h"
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
#include "shell/frmmenu.h"
#include "shell/ventanas.h"

namespace monthly {

using core::de;

const QString frmHeadDDJJm::kCaption = QStringLiteral("Declaración Jurada Mensual");

namespace {

// Inside a QDialog push buttons are auto-default, so Enter in a text box would press one of them.
// Turning that off leaves Enter without such an effect.
QPushButton* Boton(QWidget* parent, const QString& name, const QString& caption) {
  auto* b = ui::NewButton(parent, name, caption);
  b->setAutoDefault(false);
  return b;
}

ui::DataGrid* Grilla(QWidget* parent, const QString& name) {
  auto* g = new ui::DataGrid(parent);
  g->setObjectName(name);
  return g;
}

// The object name matters beyond the screen: Aplicar_Habilitacion finds controls by it, so a
// renamed frame no longer follows the enabling rules.
QGroupBox* Marco(QWidget* parent, const QString& name) {
  auto* f = new QGroupBox(parent);
  f->setObjectName(name);
  return f;
}

// A row of buttons, left-aligned, across a frame's grid of fields.
void FilaDeBotones(QGridLayout* campos, int fila, std::initializer_list<QPushButton*> botones) {
  auto* b = new QHBoxLayout;
  for (QPushButton* p : botones) b->addWidget(p);
  b->addStretch(1);
  // The row spans columns 0 to 4, the fifth being the stretching column that ConstruirTabMensual
  // sets up, so the buttons don't widen the columns of the fields above.
  campos->addLayout(b, fila, 0, 1, 5);
}

// The value of a column at the current row; Null without one.
QVariant Valor(const db::Recordset& rs, const QString& column) {
  return rs.HasCurrent() ? rs.Value(column) : QVariant();
}
}  // namespace

// Gives 0 when there is no current row, which lets the loading methods build a query key even from
// an empty list. Valor is the counterpart for callers that must tell "no row" from a stored 0.
qint64 frmHeadDDJJm::Numero(const db::Recordset& rs, const QString& column) {
  return rs.HasCurrent() ? rs.Long(column) : 0;
}

// ---------------------------------------------------------------- construction

frmHeadDDJJm::frmHeadDDJJm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmHeadDDJJm"));
  setWindowTitle(kCaption);
  Construir();
  Conectar();
  // Loading comes last because it fills and enables widgets made by Construir and relies on the
  // handlers joined to them in Conectar.
  Form_Load();
}

frmHeadDDJJm::~frmHeadDDJJm() = default;

void frmHeadDDJJm::Mostrar(QWidget* parent, int helpContext) {
  // The window lives on the stack and is destroyed when this method returns, so nothing may keep a
  // pointer to it or its controls after ShowModal.
  frmHeadDDJJm ventana(parent);
  if (helpContext != 0) ui::SetHelpContext(&ventana, helpContext);
  ui::ShowModal(&ventana);
}

void frmHeadDDJJm::Construir() {
  binderAnticipo_ = new ui::Binder(this);

  SSTab1 = new QTabWidget(this);
  SSTab1->setObjectName(QStringLiteral("SSTab1"));
  // The order of the four tabs is part of the logic: SSTab1_Click loads data for indexes 2 and 3,
  // and the "tab_" keys of the enabling map carry the same indexes. The monthly tab must also be
  // built before the withholdings tab, which is handed txtAnticipo.
  SSTab1->addTab(ConstruirTabAnual(), QStringLiteral("DD.JJ. Anual"));
  SSTab1->addTab(ConstruirTabMensual(), QStringLiteral("DD.JJ. Mensual"));
  SSTab1->addTab(ConstruirTabMontos(), QStringLiteral("Monto Imponible"));
  SSTab1->addTab(ConstruirTabRetenciones(), QStringLiteral("Ret./Percep."));

  cmdSalir = Boton(this, QStringLiteral("cmdSalir"), QStringLiteral("Salir"));
  auto* abajo = new QHBoxLayout;
  abajo->addStretch(1);
  abajo->addWidget(cmdSalir);
  auto* todo = new QVBoxLayout(this);
  todo->addWidget(SSTab1, 1);
  todo->addLayout(abajo);
  resize(780, 520);
}

QWidget* frmHeadDDJJm::ConstruirTabAnual() {
  auto* tab = new QWidget;
  DataGrid1 = Grilla(tab, QStringLiteral("DataGrid1"));
  // Each entry gives the field, its heading, its number format and its width; an empty format
  // leaves the value as it comes.
  DataGrid1->SetColumns({{QStringLiteral("NIbrutos"), QStringLiteral("NIbrutos"), QString(), 80},
                         {QStringLiteral("AnioDDJJ"), QStringLiteral("  Año"), QString(), 55},
                         {QStringLiteral("NroDDJJ"), QStringLiteral(" Nº "), QString(), 40},
                         {QStringLiteral("PeriodoDesde"), QStringLiteral("  Periodo D."), QString(), 90},
                         {QStringLiteral("PeriodoHasta"), QStringLiteral("  Periodo H."), QString(), 90},
                         {QStringLiteral("Descripcion"), QStringLiteral("Observaciones"), QString(), 300}});
  cmdOtroContrib = Boton(tab, QStringLiteral("cmdOtroContrib"), QStringLiteral("Cambio Contribuyente Seleccionado"));
  cmdNDDJJ = Boton(tab, QStringLiteral("cmdNDDJJ"), QStringLiteral("Nueva DD.JJ. Anual"));
  auto* botones = new QHBoxLayout;
  botones->addWidget(cmdOtroContrib);
  botones->addWidget(cmdNDDJJ);
  botones->addStretch(1);
  auto* l = new QVBoxLayout(tab);
  l->addWidget(DataGrid1, 1);
  l->addLayout(botones);
  return tab;
}

QWidget* frmHeadDDJJm::ConstruirTabMensual() {
  auto* tab = new QWidget;
  DataGrid3 = Grilla(tab, QStringLiteral("DataGrid3"));
  DataGrid3->SetColumns({{QStringLiteral("Anticipo"), QStringLiteral("Anticipo"), QString(), 60},
                         {QStringLiteral("NroAnticipo"), QStringLiteral("Nº Ant."), QString(), 55},
                         {QStringLiteral("FechaPago"), QStringLiteral("Fecha Pago"), QString(), 85},
                         {QStringLiteral("SaldoAnterior"), QStringLiteral("Saldo Ant."), QStringLiteral("#,##0.00"), 80},
                         {QStringLiteral("TotalRetenciones"), QStringLiteral("Retenciones"), QStringLiteral("#,##0.00"), 85},
                         {QStringLiteral("OtrosAnticipos"), QStringLiteral("Ot. Anticipos"), QStringLiteral("#,##0.00"), 85},
                         {QStringLiteral("OtrosPagos"), QStringLiteral("Ot. Pagos"), QStringLiteral("#,##0.00"), 80},
                         {QStringLiteral("TasaInteres"), QStringLiteral("Tasa Int."), QStringLiteral("##0.00"), 65},
                         {QStringLiteral("TotalIntereses"), QStringLiteral("Intereses"), QStringLiteral("#,##0.00"), 75},
                         {QStringLiteral("TotalPago"), QStringLiteral("Total Pago"), QStringLiteral("#,##0.00"), 85},
                         {QStringLiteral("Saldo"), QStringLiteral("Saldo"), QStringLiteral("#,##0.00"), 75},
                         {QStringLiteral("Marca"), QStringLiteral("Afectado"), QString(), 60}});

  Frame1 = Marco(tab, QStringLiteral("Frame1"));
  txtAnticipo = ui::NewTextBox(Frame1, QStringLiteral("txtAnticipo"), 2);
  txtNroAnticipo = ui::NewTextBox(Frame1, QStringLiteral("txtNroAnticipo"), 3);
  Label4 = ui::NewLabel(Frame1, QStringLiteral("Label4"), QString());
  cmdAgregar = Boton(Frame1, QStringLiteral("cmdAgregar"), QStringLiteral("Agregar"));
  cmdBorrar = Boton(Frame1, QStringLiteral("cmdBorrar"), QStringLiteral("Borrar"));
  cmdGrabar = Boton(Frame1, QStringLiteral("cmdGrabar"), QStringLiteral("Grabar"));
  cmdCancelar = Boton(Frame1, QStringLiteral("cmdCancelar"), QStringLiteral("Cancelar"));
  auto* f = new QGridLayout(Frame1);
  f->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblAnticipo"), QStringLiteral("Anticipo:")), 0, 0);
  f->addWidget(txtAnticipo, 0, 1);
  f->addWidget(txtNroAnticipo, 0, 2);
  f->addWidget(Label4, 0, 3);
  f->setColumnStretch(4, 1);
  FilaDeBotones(f, 1, {cmdAgregar, cmdBorrar, cmdGrabar, cmdCancelar});

  // Starts without a caption because the text depends on the current advance; Mostrar_Seleccion
  // fills it in.
  cmdActualiza = Boton(tab, QStringLiteral("cmdActualiza"), QString());
  cmdImprimirAnticipo = Boton(tab, QStringLiteral("cmdImprimirAnticipo"), QStringLiteral("Generar DD.JJ. Mensual"));
  auto* acciones = new QHBoxLayout;
  acciones->addWidget(cmdActualiza);
  acciones->addStretch(1);
  acciones->addWidget(cmdImprimirAnticipo);

  auto* l = new QVBoxLayout(tab);
  l->addWidget(DataGrid3, 1);
  l->addWidget(Frame1);
  l->addLayout(acciones);
  return tab;
}

QWidget* frmHeadDDJJm::ConstruirTabMontos() {
  auto* tab = new QWidget;
  Montos = new declaraciones::PanelMontosMensual(tab);
  auto* l = new QVBoxLayout(tab);
  l->addWidget(Montos);
  return tab;
}

QWidget* frmHeadDDJJm::ConstruirTabRetenciones() {
  auto* tab = new QWidget;
  // The panel receives the month box of the monthly tab, so txtAnticipo must already exist here
  // and outlive the panel's use of it.
  Retenciones = new declaraciones::PanelRetenciones(core::RetencionMensual(), tab, txtAnticipo);
  // Frame3 only points at a frame the panel made for itself; the panel remains its owner.
  Frame3 = Retenciones->Frame1;
  auto* l = new QVBoxLayout(tab);
  l->addWidget(Retenciones);
  return tab;
}

void frmHeadDDJJm::Conectar() {
  // Wraps a handler without parameters so that it can serve clicked, whose checked flag is
  // dropped.
  auto boton = [this](QPushButton* b, void (frmHeadDDJJm::*handler)()) {
    ui::Connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
  };
  boton(cmdOtroContrib, &frmHeadDDJJm::cmdOtroContrib_Click);
  boton(cmdNDDJJ, &frmHeadDDJJm::cmdNDDJJ_Click);
  boton(cmdActualiza, &frmHeadDDJJm::cmdActualiza_Click);
  boton(cmdImprimirAnticipo, &frmHeadDDJJm::cmdImprimirAnticipo_Click);
  boton(cmdAgregar, &frmHeadDDJJm::cmdAgregar_Click);
  boton(cmdGrabar, &frmHeadDDJJm::cmdGrabar_Click);
  boton(cmdCancelar, &frmHeadDDJJm::cmdCancelar_Click);
  boton(cmdBorrar, &frmHeadDDJJm::cmdBorrar_Click);
  // Both panels report a change of mode through the same signal; the second argument says which
  // mode the window takes while that panel edits.
  ui::Connect(Retenciones, &core::PanelRegistro::ModoCambiado, this,
              [this] { Seguir_Panel(Retenciones, Edicion::Retenciones); });
  ui::Connect(Montos, &core::PanelRegistro::ModoCambiado, this, [this] { Seguir_Panel(Montos, Edicion::Montos); });
  // A posted advance keeps its amounts: the panel refuses every change to them.
  Montos->Bloqueo = [this]() -> std::optional<core::Rechazo> {
    if (AnticipoAfectado()) return core::Rechazo{kAnticipoAfectado, QString()};
    return std::nullopt;
  };
  boton(cmdSalir, &frmHeadDDJJm::cmdSalir_Click);

  ui::Connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) { SSTab1_Click(tab); });
  // The row and column are dropped because the handlers read the current row from the recordset
  // itself.
  ui::OnRowColChange(DataGrid1, [this](int, int) { DataGrid1_RowColChange(); });
  ui::OnRowColChange(DataGrid3, [this](int, int) { DataGrid3_RowColChange(); });

  // The month holds digits only; typing replaces what it holds.
  ui::RestrictTyping(txtAnticipo, ui::BoxChars::Digits);
  ui::OnGotFocus(txtAnticipo, [this] { txtAnticipo->selectAll(); });
  // Leaving the month box is what numbers a new advance, so the number and type appear before Save
  // is pressed.
  ui::OnLostFocus(txtAnticipo, [this] { txtAnticipo_LostFocus(); });
}

// Shows the message first and moves the focus afterwards, so the user lands on the field to
// correct once the box is closed. With no field given, only the message is shown. A date picker is
// a composite control and goes through EnfocarFecha.
void frmHeadDDJJm::Rechazar(const QString& mensaje, QWidget* foco) {
  ui::MsgBox(mensaje, ui::vbCritical, kTituloAtencion);
  if (!foco) return;
  if (auto* fecha = qobject_cast<ui::NullableDateEdit*>(foco))
    EnfocarFecha(fecha);
  else
    foco->setFocus(Qt::OtherFocusReason);
}

// A date picker takes the focus in its date while it holds one, else in its check box.
void frmHeadDDJJm::EnfocarFecha(ui::NullableDateEdit* fecha) {
  if (fecha->DateEdit()->isEnabled())
    fecha->DateEdit()->setFocus(Qt::OtherFocusReason);
  else
    fecha->CheckBox()->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- loading

void frmHeadDDJJm::Form_Load() {
  // Centred on the main window, a little above the middle, and never off the screen.
  if (core::frmMenu* menu = core::MenuPrincipal()) {
    const QRect m = menu->geometry();
    // The factors shift the window slightly from the true centre. With a main window of 1200 by
    // 800 at 0,0 and this one at 780 by 520, x is (1200 - 795.6) / 2, rounded to 202 instead of
    // 210, and y is (800 - 572) / 2 = 114 instead of 140.
    int x = m.left() + static_cast<int>(std::lround((m.width() - width() * 1.02) / 2));
    int y = m.top() + static_cast<int>(std::lround((m.height() - height() * 1.1) / 2));
    if (const QScreen* pantalla = menu->screen()) {
      const QRect a = pantalla->availableGeometry();
      // The lower bound is applied last, so a window larger than the available area is pinned to
      // its left and top edges, where the title bar can still be reached.
      x = std::max(a.left(), std::min(x, a.right() - width()));
      y = std::max(a.top(), std::min(y, a.bottom() - height()));
    }
    move(x, y);
  }
  // The window starts browsing.
  Aplicar_Habilitacion();
  // The annual list goes first, since Cargar_Anticipos reads year and number from its current row.
  Cargar_DDJJ_Anuales();
  SSTab1->setCurrentIndex(0);
  Cargar_Anticipos();
  Habilitar_Tabs();
}

bool frmHeadDDJJm::HayAnuales() const { return de().rsHeadDDJJAnual.RecordCount() > 0; }
bool frmHeadDDJJm::HayAnticipos() const { return de().rsHeadDDJJMensual.RecordCount() > 0; }

void frmHeadDDJJm::Cargar_DDJJ_Anuales() {
  // Keeps DataGrid1_RowColChange from reading the advances while the list is being replaced. The
  // old value comes back at the end of the scope, also after an exception, so nested loads work.
  const QScopedValueRollback<bool> cargando(cargando_, true);
  de().HeadDDJJAnual(Numero(de().rsContribuyentes, QStringLiteral("NIbrutos")));
  DataGrid1->SetDataSource(&de().rsHeadDDJJAnual);
}

// Reads the advances of the current annual declaration, ties grid and boxes to them and brings
// status bar and buttons up to date. Without a taxpayer or declaration the key parts are 0.
// Callers that want a particular advance selected have to look for it after this call, because the
// query is run again.
void frmHeadDDJJm::Cargar_Anticipos() {
  core::DataEnvironment& e = de();
  const db::Recordset& anual = e.rsHeadDDJJAnual;
  const qint64 nib = Numero(e.rsContribuyentes, QStringLiteral("NIbrutos"));
  const qint64 anio = Numero(anual, QStringLiteral("AnioDDJJ"));
  const qint64 nro = Numero(anual, QStringLiteral("NroDDJJ"));
  {
    // The inner block ends the loading state before Mostrar_Seleccion runs, so later row changes
    // are handled normally.
    const QScopedValueRollback<bool> cargando(cargando_, true);
    e.HeadDDJJMensual(nib, anio, nro);
    DataGrid3->SetDataSource(&e.rsHeadDDJJMensual);
    binderAnticipo_->SetRecordset(&e.rsHeadDDJJMensual);
    binderAnticipo_->Bind(txtAnticipo, QStringLiteral("Anticipo"), ui::BindAs::Number);
    binderAnticipo_->Bind(txtNroAnticipo, QStringLiteral("NroAnticipo"), ui::BindAs::Number);
    binderAnticipo_->Refresh();
    if (HayAnuales()) {
      e.ObtieneUltimoNroDDJJ(nib, anio);
      // The declaration counts as the last when the number returned for its taxpayer and year is
      // its own: a result of 2 with row 1 current gives false.
      EsUltimaDDJJ = Numero(e.rsObtieneUltimoNroDDJJ, QStringLiteral("NroDDJJ")) == nro;
      Habilitar_Operaciones();
    }
  }
  Mostrar_Seleccion();
  Habilitar_Tabs();
}

void frmHeadDDJJm::DataGrid1_RowColChange() {
  // Row changes raised during a load are ignored; the method that does the loading calls
  // Cargar_Anticipos itself when the list is complete.
  if (cargando_) return;
  Cargar_Anticipos();
  Habilitar_Tabs();
}

void frmHeadDDJJm::DataGrid3_RowColChange() {
  // A row being added has no stored advance to show. Without this exit Mostrar_Seleccion would
  // clear Label4, where txtAnticipo_LostFocus puts the type of the new advance.
  if (cargando_ || de().rsHeadDDJJMensual.EditMode() == db::adEditAdd) return;
  Mostrar_Seleccion();
  Habilitar_Operaciones();
}

// ---------------------------------------------------------------- taxpayer and annual declaration

void frmHeadDDJJm::cmdOtroContrib_Click() {
  db::Recordset& contribuyentes = de().rsContribuyentes;
  // Remembered before the picker opens, because the picker works on the same recordset and the
  // choice may have to be undone.
  const qint64 anterior = Numero(contribuyentes, QStringLiteral("NIbrutos"));
  {
    // The picker's load shows the normal pointer again; the hourglass ends here however the picker ends.
    const ui::Hourglass reloj;
    core::MostrarVentana(QStringLiteral("frmContribuyente"), this, 30, core::ModoVentana::Seleccion);
  }
  Cargar_DDJJ_Anuales();
  // A taxpayer with a provisional number and no annual declaration is not accepted: the user is
  // told and the earlier taxpayer becomes current again. The check needs the annual list of the
  // new choice, hence the load just before it.
  if (!HayAnuales() && core::EsNumeroProvisorio(Numero(contribuyentes, QStringLiteral("NIbrutos")))) {
    ui::MsgBox(kContribuyenteInscripcion, ui::vbCritical, kTituloAtencion);
    if (contribuyentes.RecordCount() > 0) {
      contribuyentes.MoveFirst();
      contribuyentes.Find(QStringLiteral("NIBrutos = %1").arg(anterior));
    }
    // Panel and menu on the main window are set again to match the restored taxpayer, or to the
    // empty state if no row is current.
    core::SetPanel1(contribuyentes.HasCurrent()
                        ? core::TextoContribuyenteActivo(contribuyentes.Value(QStringLiteral("NIbrutos")),
                                                         contribuyentes.Value(QStringLiteral("Nombre")))
                        : QString());
    // Valor is used instead of Numero so that the menu receives Null, not 0, when there is no
    // taxpayer.
    core::Habilita_Menu(Valor(contribuyentes, QStringLiteral("NIbrutos")));
    Cargar_DDJJ_Anuales();
    // The advances follow the declaration that is current again.
    Cargar_Anticipos();
    return;
  }
  Cargar_Anticipos();
  SSTab1->setCurrentIndex(0);
  Habilitar_Tabs();
}

void frmHeadDDJJm::cmdNDDJJ_Click() {
  core::MostrarVentana(QStringLiteral("frmNDDJJAnual"), this);
  // The dialog leaves the declaration it made as the current row: it stays chosen after the list is read
  // again (the latest one of the most recent year when the dialog made none).
  const db::Recordset& anual = de().rsHeadDDJJAnual;
  // The key is copied now because anual and lista below are the same recordset, which the next
  // load replaces.
  const QVariant anio = Valor(anual, QStringLiteral("AnioDDJJ"));
  const QVariant nro = Valor(anual, QStringLiteral("NroDDJJ"));
  Cargar_DDJJ_Anuales();
  db::Recordset& lista = de().rsHeadDDJJAnual;
  if (!anio.isNull() && lista.RecordCount() > 0) {
    const QScopedValueRollback<bool> cargando(cargando_, true);
    lista.MoveFirst();
    // The year is found first and the number is sought from that row on. With rows 2023/2, 2023/1
    // and 2022/1, looking for 2023/1 stops at the first row and then moves to the second.
    const bool hallada = lista.Find(QStringLiteral("AnioDDJJ = %1").arg(anio.toLongLong())) &&
                         lista.Find(QStringLiteral("NroDDJJ = %1").arg(nro.toLongLong()));
    // A failed search must not leave the list without a current row, so it falls back to the first
    // one. Cargar_Anticipos then reads the advances once, for the final row.
    if (!hallada) lista.MoveFirst();
  }
  Cargar_Anticipos();
}

// ---------------------------------------------------------------- advances

void frmHeadDDJJm::cmdAgregar_Click() {
  db::Recordset& rs = de().rsHeadDDJJMensual;
  numeracionRechazada_ = false;
  // The mode changes first, so the boxes have their new enabled state when txtAnticipo asks for
  // the focus; Qt gives no focus to a disabled widget.
  Alternar_Textos(Edicion::Anticipo);
  ui::SetFrameCaption(Frame1, QStringLiteral("  Agregar Anticipo Mensual "));
  // The flag tells whether PosicionGuardada holds anything: with an empty list there is no row to
  // come back to, and cmdCancelar_Click takes another path.
  hayPosicionGuardada_ = rs.HasCurrent();
  if (hayPosicionGuardada_) PosicionGuardada = rs.GetBookmark();
  rs.AddNew();
  binderAnticipo_->Refresh();
  // From here the boxes are plain text, detached from the new row; cmdGrabar_Click writes the
  // fields itself. Cancelling and a successful save both end the suspension.
  binderAnticipo_->SetSuspended(true);
  // A 0 stands for "no month yet": txtAnticipo_LostFocus numbers nothing while the box holds it.
  txtAnticipo->setText(QStringLiteral("0"));
  txtNroAnticipo->clear();
  Label4->clear();
  txtAnticipo->setFocus(Qt::OtherFocusReason);
  txtAnticipo->selectAll();
}

void frmHeadDDJJm::txtAnticipo_LostFocus() {
  // The box also loses the focus while browsing; only an open addition is numbered.
  if (de().rsHeadDDJJMensual.EditMode() != db::adEditAdd) return;
  if (txtAnticipo->text().trimmed().isEmpty()) txtAnticipo->setText(QStringLiteral("0"));
  const qint64 mes = sys::ValEntero(txtAnticipo->text());
  if (mes == 0) return;
  const db::Recordset& anual = de().rsHeadDDJJAnual;
  de().ObtieneUltimoNroDDJJMensual(Numero(de().rsContribuyentes, QStringLiteral("NIbrutos")),
                                   Numero(anual, QStringLiteral("AnioDDJJ")), Numero(anual, QStringLiteral("NroDDJJ")),
                                   mes);
  const db::Recordset& versiones = de().rsObtieneUltimoNroDDJJMensual;
  // Stays empty when the query returns no row, so Numerar_Anticipo can tell a month without
  // advances from one whose last version has a number and a posted or unposted state.
  std::optional<VersionMes> ultima;
  if (versiones.HasCurrent())
    ultima = VersionMes{versiones.Long(QStringLiteral("NroAnticipo")), versiones.Long(QStringLiteral("Marca")) != 0};
  const Numeracion n = Numerar_Anticipo(ultima);
  txtNroAnticipo->setText(QString::number(n.NroAnticipo));
  Label4->setText(n.tipo);
  // The refusal is kept in a field because Estado passes it to the enabling rules and
  // cmdGrabar_Click reads it after numbering.
  numeracionRechazada_ = n.rechazada;
  Aplicar_Habilitacion();
  // Records the month that the number on screen belongs to; cmdGrabar_Click compares it with the
  // month typed.
  txtAnticipo->setProperty("mesNumerado", mes);
  // Shown last, once number, type and enabling agree, because a message box takes the focus away
  // from the window.
  if (n.rechazada) ui::MsgBox(kAnticipoSinAfectar);
}

void frmHeadDDJJm::cmdGrabar_Click() {
  db::Recordset& rs = de().rsHeadDDJJMensual;
  if (rs.EditMode() != db::adEditAdd) return;
  const db::Recordset& anual = de().rsHeadDDJJAnual;
  // The month is checked against the period of the annual declaration; any text returned is the
  // reason for refusal, and the addition stays open with the focus on the month.
  const QString msg = Validar_Mes_Anticipo(txtAnticipo->text(), anual.Date(QStringLiteral("PeriodoDesde")),
                                           anual.Date(QStringLiteral("PeriodoHasta")));
  if (!msg.isEmpty()) return Rechazar(msg, txtAnticipo);
  const qint64 mes = sys::ValEntero(txtAnticipo->text());
  // The number follows the month typed, also when Save is reached without leaving the month box.
  if (txtAnticipo->property("mesNumerado").toLongLong() != mes) {
    txtAnticipo_LostFocus();
    // The numbering has just shown its own message, so saving stops without a second one.
    if (numeracionRechazada_) return;
  }
  const qint64 nro = sys::ValEntero(txtNroAnticipo->text());
  try {
    // These five fields form the advance's key, the same five that cmdBorrar_Click uses in its
    // WHERE clause.
    rs.SetValue(QStringLiteral("NIbrutos"), Numero(de().rsContribuyentes, QStringLiteral("NIbrutos")));
    rs.SetValue(QStringLiteral("AnioDDJJ"), anual.Long(QStringLiteral("AnioDDJJ")));
    rs.SetValue(QStringLiteral("NroDDJJ"), anual.Long(QStringLiteral("NroDDJJ")));
    rs.SetValue(QStringLiteral("Anticipo"), mes);
    rs.SetValue(QStringLiteral("NroAnticipo"), nro);
    rs.Update();
  } catch (const db::DbError& e) {
    // On failure the window stays in the adding mode, with binder suspended and texts intact, so
    // the user can change the month and save again or cancel.
    txtAnticipo->setFocus(Qt::OtherFocusReason);
    if (e.IsDuplicateKey())
      ui::MsgBox(kAnticipoExistente, ui::vbCritical, kTituloAtencion);
    else
      ui::MsgBox(e.Description());
    return;
  }
  ui::SetFrameCaption(Frame1, QString());
  Alternar_Textos(Edicion::Ninguna);
  binderAnticipo_->SetSuspended(false);
  // The saved position belonged to the list before the addition; the new row is found by its key
  // instead.
  hayPosicionGuardada_ = false;
  Cargar_Anticipos();
  db::Recordset& lista = de().rsHeadDDJJMensual;
  if (lista.RecordCount() > 0) {
    lista.MoveFirst();
    // The month is found first, then the version from that row on, so that the advance just saved
    // becomes the current one.
    if (lista.Find(QStringLiteral("Anticipo = %1").arg(mes))) lista.Find(QStringLiteral("NroAnticipo = %1").arg(nro));
  }
  Mostrar_Seleccion();
  Habilitar_Operaciones();
}

void frmHeadDDJJm::cmdCancelar_Click() {
  db::Recordset& rs = de().rsHeadDDJJMensual;
  numeracionRechazada_ = false;
  Alternar_Textos(Edicion::Ninguna);
  // The month and version to come back to (the row that was current when the addition began).
  QVariant mes, nro;
  // Goes back to the saved row only to read its key. The key is kept instead of the bookmark
  // because Cargar_Anticipos runs the query again further down. The loading flag stops the grid
  // handlers from reacting to these moves.
  if (hayPosicionGuardada_) {
    const QScopedValueRollback<bool> cargando(cargando_, true);
    rs.CancelUpdate();
    rs.SetBookmark(PosicionGuardada);
    mes = Valor(rs, QStringLiteral("Anticipo"));
    nro = Valor(rs, QStringLiteral("NroAnticipo"));
  }
  DataGrid3->SetDataSource(nullptr);
  // Covers the addition begun on an empty list, where the block above was skipped and the new row
  // is still pending.
  if (rs.EditMode() != db::adEditNone) rs.CancelUpdate();
  ui::SetFrameCaption(Frame1, QString());
  binderAnticipo_->SetSuspended(false);
  // Forgets the month last numbered, so that typing the same month in a later addition is numbered
  // afresh.
  txtAnticipo->setProperty("mesNumerado", QVariant());
  Cargar_Anticipos();
  db::Recordset& lista = de().rsHeadDDJJMensual;
  if (hayPosicionGuardada_ && !mes.isNull() && lista.RecordCount() > 0) {
    lista.MoveFirst();
    if (lista.Find(QStringLiteral("Anticipo = %1").arg(mes.toLongLong())))
      lista.Find(QStringLiteral("NroAnticipo = %1").arg(nro.toLongLong()));
  }
  hayPosicionGuardada_ = false;
  Habilitar_Tabs();
  Mostrar_Seleccion();
  // Has to follow the search, since whether an advance is the last version is worked out for the
  // current row.
  Habilitar_Operaciones();
}

void frmHeadDDJJm::cmdBorrar_Click() {
  db::Recordset& rs = de().rsHeadDDJJMensual;
  if (rs.RecordCount() <= 0 || !rs.HasCurrent() || rs.EditMode() == db::adEditAdd) return;
  // A posted advance has to be detached from its annual declaration before it can be deleted.
  if (AnticipoAfectado()) {
    ui::MsgBox(kAnticipoActualizado, ui::vbCritical, kTituloAtencion);
    return;
  }
  // The second button, Cancel, is the default, so a hasty Enter deletes nothing.
  if (ui::MsgBox(kConfirmaBorradoAnticipo, ui::vbOKCancel | ui::vbCritical | ui::vbDefaultButton2, kTituloBorradoRegistros) !=
      ui::vbOK)
    return;
  const db::Recordset& anual = de().rsHeadDDJJAnual;
  // The values must stay in the order of the question marks in the clause below, which both
  // deletions share.
  const QVariantList clave{Numero(de().rsContribuyentes, QStringLiteral("NIbrutos")),
                           anual.Long(QStringLiteral("AnioDDJJ")), anual.Long(QStringLiteral("NroDDJJ")),
                           rs.Long(QStringLiteral("Anticipo")), rs.Long(QStringLiteral("NroAnticipo"))};
  const QString where = QStringLiteral(
      " WHERE NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ? AND Anticipo = ? AND NroAnticipo = ?");
  // The lines and the header go together or not at all; the month's withholdings stay.
  try {
    db::Transaction t(de().cn);
    de().cn.Execute(QStringLiteral("DELETE FROM MontoImponibleDDJJMensual") + where, clave);
    de().cn.Execute(QStringLiteral("DELETE FROM HeadDDJJMensual") + where, clave);
    t.Commit();
  } catch (const db::DbError& e) {
    // The transaction object is destroyed before this handler runs, so its rollback has already
    // been tried and any failure of it can be added to the message.
    ui::MsgBox(db::WithRollbackFailures(e.Description()));
  }
  // Runs after a failure too, so that the grid shows what the database really holds.
  Cargar_Anticipos();
}

// Any Marca other than 0 means posted; without a current row the answer is false. Deletion and the
// amounts panel both rely on it.
bool frmHeadDDJJm::AnticipoAfectado() const {
  const db::Recordset& rs = de().rsHeadDDJJMensual;
  return rs.HasCurrent() && rs.Long(QStringLiteral("Marca")) != 0;
}

// ---------------------------------------------------------------- printing and posting

void frmHeadDDJJm::AfectarDDJJMensual(int& pRespuesta) { monthly::AfectarDDJJMensual(pRespuesta); }

void frmHeadDDJJm::cmdImprimirAnticipo_Click() {
  core::DataEnvironment& e = de();
  const db::Recordset& rs = e.rsHeadDDJJMensual;
  if (rs.RecordCount() <= 0 || !rs.HasCurrent() || rs.EditMode() == db::adEditAdd) return;
  const Anticipo a = LeerAnticipo(rs);
  // The query takes only year and month, so the chain of searches below narrows the result to this
  // taxpayer, declaration and version, each one going on from the row the previous one found.
  e.MuestraHeadDDJJMensual(a.AnioDDJJ, a.Mes);
  db::Recordset& muestra = e.rsMuestraHeadDDJJMensual;
  if (muestra.RecordCount() <= 0) return;
  if (!muestra.Find(QStringLiteral("NIBrutos = %1").arg(a.NIbrutos)) ||
      !muestra.Find(QStringLiteral("NroDDJJ = %1").arg(a.NroDDJJ)) ||
      !muestra.Find(QStringLiteral("NroAnticipo = %1").arg(a.NroAnticipo)))
    return;
  e.ImpresionDDJJMovMensual(muestra.Value(QStringLiteral("NIbrutos")), muestra.Value(QStringLiteral("AnioDDJJ")),
                            muestra.Value(QStringLiteral("NroDDJJ")), muestra.Value(QStringLiteral("Anticipo")),
                            muestra.Value(QStringLiteral("NroAnticipo")));
  // Without lines there is nothing to print, and the method ends before posting is offered.
  if (e.rsImpresionDDJJMovMensual.RecordCount() <= 0) {
    ui::MsgBox(kSinActividades);
    return;
  }
  // The answer is shared state, so it is reset before the report window opens; otherwise an answer
  // left from an earlier printing could post this advance.
  SetRespuestaAfectar(0);
  core::MostrarVentana(QStringLiteral("frmImpresionDDJJMensual01"), this);
  int respuesta = RespuestaAfectar();
  try {
    AfectarDDJJMensual(respuesta);
  } catch (const db::DbError& err) {
    ui::MsgBox(db::WithRollbackFailures(err.Description()));
  }
  // Posting may have changed the advance, so the list is read again whether it succeeded or not.
  Cargar_Anticipos();
}

void frmHeadDDJJm::cmdActualiza_Click() {
  // Asked again at the click because the test queries the database, where a newer version may have
  // appeared since the button was enabled.
  if (!Puede_Actualizar()) return;
  frmAfectarDDJJAnual::Mostrar(this);
  Cargar_Anticipos();
}

// ---------------------------------------------------------------- modes and enabling

void frmHeadDDJJm::Mostrar_Seleccion() {
  const db::Recordset& anual = de().rsHeadDDJJAnual;
  // Status bar panels 1 and 2 describe the annual declaration, 4 and 5 the advance. The bar is
  // shown only while a declaration is current.
  if (HayAnuales() && anual.HasCurrent()) {
    core::MostrarStatusBar2(true);
    core::SetPanelStatusBar2(1, Panel_DDJJ_Anio(anual.Value(QStringLiteral("AnioDDJJ"))));
    core::SetPanelStatusBar2(2, Panel_DDJJ_Numero(anual.Long(QStringLiteral("NroDDJJ"))));
  } else {
    core::MostrarStatusBar2(false);
  }
  const db::Recordset& rs = de().rsHeadDDJJMensual;
  if (rs.HasCurrent() && rs.EditMode() != db::adEditAdd) {
    const qint64 nro = rs.Long(QStringLiteral("NroAnticipo"));
    core::SetPanelStatusBar2(4, Panel_Anticipo(rs.Value(QStringLiteral("Anticipo"))));
    core::SetPanelStatusBar2(5, Panel_Anticipo_Numero(nro));
    Label4->setText(TipoAnticipo(nro));
    // The caption depends on the posted mark and on whether there is a payment date, Null and
    // empty text both counting as none. An empty result leaves the button's text as it was.
    const QString caption =
        Caption_Actualiza(rs.Value(QStringLiteral("Marca")), !rs.IsNull(QStringLiteral("FechaPago")) &&
                                                                 !rs.Text(QStringLiteral("FechaPago")).isEmpty());
    if (!caption.isEmpty()) cmdActualiza->setText(caption);
  } else {
    core::SetPanelStatusBar2(4, kPanelSinAnticipo);
    core::SetPanelStatusBar2(5, QString());
    Label4->clear();
    cmdActualiza->setText(QString());
  }
  Aplicar_Habilitacion();
}

// Tells whether the current advance may be posted or detached: nothing is being edited, the row is
// stored, it has a payment date and no later version of its month exists. Estado calls it on every
// enabling pass, so the cheap tests come first and often spare the query.
bool frmHeadDDJJm::Puede_Actualizar() {
  const db::Recordset& rs = de().rsHeadDDJJMensual;
  if (edicion_ != Edicion::Ninguna || rs.RecordCount() <= 0 || !rs.HasCurrent() || rs.EditMode() == db::adEditAdd) return false;
  if (rs.IsNull(QStringLiteral("NIbrutos")) || rs.IsNull(QStringLiteral("FechaPago")) ||
      rs.Text(QStringLiteral("FechaPago")).isEmpty())
    return false;
  // Counts later versions of the same month. With versions 0, 1 and 2, version 1 finds one and is
  // refused, while version 2 finds none and passes.
  const QVariant mayores = de().cn.Scalar(
      QStringLiteral("SELECT COUNT(*) FROM HeadDDJJMensual WHERE NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ? "
                     "AND Anticipo = ? AND NroAnticipo > ?"),
      {rs.Value(QStringLiteral("NIbrutos")), rs.Value(QStringLiteral("AnioDDJJ")), rs.Value(QStringLiteral("NroDDJJ")),
       rs.Value(QStringLiteral("Anticipo")), rs.Value(QStringLiteral("NroAnticipo"))});
  return mayores.toLongLong() == 0;
}

// Mode and enabling change together here, so the controls can't lag behind edicion_.
void frmHeadDDJJm::Alternar_Textos(Edicion edicion) {
  edicion_ = edicion;
  Aplicar_Habilitacion();
}

void frmHeadDDJJm::Habilitar_Tabs() { Aplicar_Habilitacion(QStringLiteral("tab_")); }

void frmHeadDDJJm::Habilitar_Marcos() { Aplicar_Habilitacion(QStringLiteral("Frame")); }

// Gathers everything the enabling rules depend on into one value, so Habilitacion can decide
// without touching the window. EsUltimaDDJJ and EsUltimoAnticipo are taken as last worked out; the
// rest is read fresh.
EstadoMensual frmHeadDDJJm::Estado() {
  EstadoMensual e;
  e.edicion = edicion_;
  e.hayAnuales = HayAnuales();
  e.hayAnticipos = HayAnticipos();
  e.esUltimaDDJJ = EsUltimaDDJJ;
  e.esUltimoAnticipo = EsUltimoAnticipo;
  e.anticipoActualizable = Puede_Actualizar();
  e.numeracionRechazada = numeracionRechazada_;
  return e;
}

// Applies the rules to the names that begin with parte, which lets Habilitar_Tabs and
// Habilitar_Marcos touch only their own group.
void frmHeadDDJJm::Aplicar_Habilitacion(const QString& parte) {
  const QHash<QString, bool> h = Habilitacion(Estado());
  for (auto it = h.constBegin(); it != h.constEnd(); ++it) {
    if (!it.key().startsWith(parte)) continue;
    if (it.key().startsWith(QLatin1String("tab_"))) {
      // The index follows the four characters of the prefix: "tab_2" enables or disables the third
      // tab.
      SSTab1->setTabEnabled(it.key().mid(4).toInt(), it.value());
    } else if (QWidget* w = findChild<QWidget*>(it.key())) {
      // Reached only when a child with that object name exists; a key without a widget is passed
      // over.
      w->setEnabled(it.value());
    }
  }
}

// Works out whether the current advance is the last version of its month and then applies the
// enabling. It runs the same query as txtAnticipo_LostFocus and overwrites its result.
void frmHeadDDJJm::Habilitar_Operaciones() {
  const db::Recordset& rs = de().rsHeadDDJJMensual;
  if (rs.RecordCount() > 0) {
    if (rs.HasCurrent() && rs.EditMode() != db::adEditAdd && !rs.IsNull(QStringLiteral("Anticipo"))) {
      const db::Recordset& anual = de().rsHeadDDJJAnual;
      de().ObtieneUltimoNroDDJJMensual(Numero(de().rsContribuyentes, QStringLiteral("NIbrutos")),
                                       Numero(anual, QStringLiteral("AnioDDJJ")),
                                       Numero(anual, QStringLiteral("NroDDJJ")), rs.Long(QStringLiteral("Anticipo")));
      // If the query returns 2 and the current row is version 1, the flag becomes false.
      EsUltimoAnticipo = Numero(de().rsObtieneUltimoNroDDJJMensual, QStringLiteral("NroAnticipo")) ==
                         rs.Long(QStringLiteral("NroAnticipo"));
    }
  } else {
    // With no advances there is no version to compare, so the declaration's own flag decides.
    EsUltimoAnticipo = EsUltimaDDJJ;
  }
  Aplicar_Habilitacion();
}

// The amounts and withholdings tabs edit on their own; while one does, the window's state says so and
// everything else waits.
void frmHeadDDJJm::Seguir_Panel(const core::PanelRegistro* panel, Edicion edicion) {
  Alternar_Textos(panel->EnEdicion() ? edicion : Edicion::Ninguna);
  // Once the panel has finished, the last-version flag is worked out again, which is skipped while
  // it edits.
  if (edicion_ == Edicion::Ninguna) Habilitar_Operaciones();
}

void frmHeadDDJJm::SSTab1_Click(int tab) {
  // Amounts and withholdings are read when their tab is opened, not when the advance changes, so
  // moving through the grid doesn't load them.
  if (tab == 2) Cargar_Montos_Imponibles();
  if (tab == 3) Retenciones->Cargar_Retenciones();
}

void frmHeadDDJJm::cmdSalir_Click() {
  // The status bar belongs to the main window and outlives this one, so its advance panels are
  // emptied before closing.
  core::SetPanelStatusBar2(4, QString());
  core::SetPanelStatusBar2(5, QString());
  core::MostrarStatusBar2(false);
  done(QDialog::Accepted);
}

void frmHeadDDJJm::reject() {
  // Escape and the title bar's close button arrive here. During an edit they do nothing, so an
  // open addition has to be saved or cancelled first; otherwise they take the same way out as
  // cmdSalir and clear the status bar.
  if (edicion_ != Edicion::Ninguna) return;
  ui::Guard([this] { cmdSalir_Click(); });
}

}  // namespace monthly
