#include "shell/panel_registro.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>
#include <utility>

#include "core/dataenvironment.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/sys/error.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/events.h"
#include "platform/ui/msgbox.h"
#include "shell/rutinas_comunes.h"

namespace core {

namespace {

const QString kBorradoCancelado = QStringLiteral("Atención !!! Borrado cancelado");
const QString kDatosRelacionados = QStringLiteral("Existen datos relacionados en otras tablas");

QPushButton* NuevoBoton(QWidget* parent, const PanelRegistro::NombreBoton& b) {
  return b.nombre.isEmpty() ? nullptr : ui::NewButton(parent, b.nombre, b.texto);
}

}  // namespace

// Runs its step when a flow is over, however the flow ends: the holder of the panel hears of every change
// of mode and of every save that went through, also when a later step of the flow failed.
class PanelRegistro::AlTerminar {
 public:
  explicit AlTerminar(std::function<void()> paso) : paso_(std::move(paso)) {}
  ~AlTerminar() { ui::Guard(paso_); }
  AlTerminar(const AlTerminar&) = delete;
  AlTerminar& operator=(const AlTerminar&) = delete;

 private:
  std::function<void()> paso_;
};

// ---------------------------------------------------------------- construction

PanelRegistro::PanelRegistro(const Nombres& nombres, QWidget* parent) : QWidget(parent) {
  Frame1 = new QGroupBox(this);
  Frame1->setObjectName(nombres.marco);
  DataGrid1 = new ui::DataGrid(this);
  DataGrid1->setObjectName(nombres.grilla);
  cmdAgregar = NuevoBoton(this, nombres.agregar);
  cmdModificar = NuevoBoton(this, nombres.modificar);
  cmdBorrar = NuevoBoton(this, nombres.borrar);
  cmdGrabar = NuevoBoton(this, nombres.grabar);
  cmdCancelar = NuevoBoton(this, nombres.cancelar);
  Binder1 = new ui::Binder(this);
}

PanelRegistro::~PanelRegistro() = default;

QList<QPushButton*> PanelRegistro::Botones() const {
  QList<QPushButton*> list;
  for (QPushButton* b : {cmdAgregar, cmdModificar, cmdBorrar, cmdGrabar, cmdCancelar})
    if (b) list << b;
  return list + botonesExtra_;
}

void PanelRegistro::AgregarBoton(QPushButton* boton) {
  if (!boton || Botones().contains(boton)) return;
  botonesExtra_ << boton;
  if (cargado_) {
    if (filaBotones_) filaBotones_->addWidget(boton);
    boton->setEnabled(!EnEdicion());
  }
}

// The owner is taken here, not by the constructor: a tab that is its own owner has its hooks constructed
// only once its panel is.
void PanelRegistro::Cargar(const Definicion& definicion, GanchosRegistro& duenio) {
  duenio_ = &duenio;
  duenio.servido_ = this;
  def_ = definicion;
  alternados_ = ui::ControlKinds(ui::ControlKind::CommandButton) | ui::ControlKind::TextBox | ui::ControlKind::Grid |
                def_.alternados;
  if (Ambito() == this && !layout()) Disponer();
  // The layout does not move under the mouse: optional rows keep their room while hidden (the buttons'
  // row and the grid excepted).
  const QList<QPushButton*> botones = Botones();
  QList<QWidget*> campos;
  for (QWidget* c : ui::ControlsOfKind(Ambito(), ~ui::ControlKinds()))
    if (c != DataGrid1 && !botones.contains(qobject_cast<QPushButton*>(c))) campos << c;
  ui::KeepRoomWhenHidden(campos);

  // The buttons run the owner's handlers, whose default is the panel's own flow.
  const auto wire = [this](QPushButton* b, void (GanchosRegistro::*handler)()) {
    if (b) ui::Connect(b, &QPushButton::clicked, this, [this, handler]() { (duenio_->*handler)(); });
  };
  wire(cmdAgregar, &GanchosRegistro::cmdAgregar_Click);
  wire(cmdModificar, &GanchosRegistro::cmdModificar_Click);
  wire(cmdBorrar, &GanchosRegistro::cmdBorrar_Click);
  wire(cmdGrabar, &GanchosRegistro::cmdGrabar_Click);
  wire(cmdCancelar, &GanchosRegistro::cmdCancelar_Click);

  // The row display follows the grid in view mode only: in edit mode the current row belongs to the
  // record being edited and nothing may overwrite what was typed.
  ui::OnRowColChange(DataGrid1, [this](int lastRow, int lastCol) {
    if (!EnEdicion()) Proteger([this, lastRow, lastCol]() { duenio_->DataGrid1_RowColChange(lastRow, lastCol); });
  });

  cargado_ = true;
  Modo_Vista_Inicial();
  Proteger([this]() { Form_Load(); });
}

// The standard layout: the frame with the record on top, the grid below it, the buttons in a row.
void PanelRegistro::Disponer() {
  auto* principal = new QVBoxLayout(this);
  principal->setContentsMargins(0, 0, 0, 0);
  principal->addWidget(Frame1);
  principal->addWidget(DataGrid1, 1);
  filaBotones_ = new QHBoxLayout;
  for (QPushButton* b : Botones()) filaBotones_->addWidget(b);
  principal->addLayout(filaBotones_);
  Ordenar_Tabulacion();
}

// Tab order in screen order: the record's controls, the grid, the buttons.
void PanelRegistro::Ordenar_Tabulacion() {
  QList<QWidget*> orden;
  const ui::ControlKinds todos = ~ui::ControlKinds(ui::ControlKind::Label);
  for (QWidget* c : ui::ControlsOfKind(Frame1, todos)) orden << ui::FocusParts(c);
  orden << ui::FocusParts(DataGrid1);
  for (QPushButton* b : Botones()) orden << b;
  for (int i = 1; i < orden.size(); ++i) QWidget::setTabOrder(orden[i - 1], orden[i]);
}

// View mode as the panel is loaded: the grid and the browsing buttons enabled, everything else that the
// toggle flips disabled.
void PanelRegistro::Modo_Vista_Inicial() {
  modo_ = Modo::Vista;
  anunciado_ = Modo::Vista;
  Alternar_Habilitacion();
  duenio_->Titulo(def_.textos.consulta);
}

void PanelRegistro::Form_Load() {
  Enlazar_Controles();
  if (def_.mostrarFila) duenio_->DataGrid1_RowColChange(1, 1);
}

// ---------------------------------------------------------------- the skeleton's procedures

bool PanelRegistro::EnEdicion() const { return modo_ != Modo::Vista; }

void PanelRegistro::Enlazar_Controles() {
  if (def_.comando) def_.comando();
  DataGrid1->SetDataSource(def_.registros);
  Binder1->SetRecordset(def_.registros);
  for (const Campo& c : def_.campos) Binder1->Bind(c.control, c.columna, c.como);
  duenio_->Tras_Enlazar();
}

void PanelRegistro::Alternar_Habilitacion() {
  // Browsing controls are enabled in view mode, every other toggled control in edit mode.
  QList<QWidget*> navegacion = {DataGrid1, cmdAgregar, cmdModificar, cmdBorrar};
  for (QPushButton* b : botonesExtra_) navegacion << b;
  const bool vista = modo_ == Modo::Vista;
  for (QWidget* w : ui::ControlsOfKind(Ambito(), alternados_)) w->setEnabled(navegacion.contains(w) == vista);
  for (QWidget* w : def_.siempreDeshabilitados)
    if (w) w->setEnabled(false);
}

void PanelRegistro::Poner_Vista() {
  modo_ = Modo::Vista;
  Alternar_Habilitacion();
  duenio_->Titulo(def_.textos.consulta);
  for (QWidget* k : def_.claves)
    if (k) k->setEnabled(false);
  Binder1->SetSuspended(false);
}

void PanelRegistro::Volver_A_Vista() {
  Poner_Vista();
  Anunciar_Modo();
}

void PanelRegistro::Anunciar_Modo() {
  if (anunciado_ == modo_) return;
  anunciado_ = modo_;
  emit ModoCambiado(modo_);
}

void PanelRegistro::Recordar_Fila() {
  filaRecordada_.reset();
  db::Recordset& rs = Registros();
  if (!rs.HasCurrent() || def_.columnasClave.isEmpty()) return;
  QVariantList clave;
  for (const QString& col : def_.columnasClave) clave << rs.Value(col);
  filaRecordada_ = clave;
}

// The row is found again by its key, not by its place: the list may have been read again since.
void PanelRegistro::Volver_A_Fila_Recordada() {
  if (!filaRecordada_) return;
  db::Recordset& rs = Registros();
  if (!rs.IsOpen()) return;
  QList<int> columnas;
  for (const QString& col : def_.columnasClave) columnas << rs.FieldIndex(col);
  const int n = rs.RecordCount();
  for (int pos = 0; pos < n; ++pos) {
    bool igual = true;
    for (int i = 0; i < columnas.size() && igual; ++i)
      igual = columnas[i] >= 0 && ui::SameKey(rs.ValueAt(pos, columnas[i]), (*filaRecordada_)[i]);
    if (igual) {
      if (rs.AbsolutePosition() != pos) rs.SetAbsolutePosition(pos);
      return;
    }
  }
  if (n > 0 && rs.AbsolutePosition() != 0) rs.MoveFirst();
}

// ---------------------------------------------------------------- the hooks' defaults

void GanchosRegistro::cmdAgregar_Click() { servido_->Agregar(); }
void GanchosRegistro::cmdModificar_Click() { servido_->Modificar(); }
void GanchosRegistro::cmdBorrar_Click() { servido_->Borrar(); }
void GanchosRegistro::cmdGrabar_Click() { servido_->Grabar(); }
void GanchosRegistro::cmdCancelar_Click() { servido_->Cancelar(); }
void GanchosRegistro::Borrar_Registro() { servido_->Registros().Delete(); }
void GanchosRegistro::DataGrid1_RowColChange(int, int) {}
void GanchosRegistro::Titulo(const QString& caption) { ui::SetFrameCaption(servido_->Frame1, caption); }

// ---------------------------------------------------------------- helpers

bool PanelRegistro::Rechazar(const QString& mensaje, QWidget* foco) {
  ui::MsgBox(mensaje, ui::vbCritical, kTituloAtencion);
  Enfocar(foco);
  return false;
}

bool PanelRegistro::Rechazar(const Rechazo& rechazo) { return MostrarRechazo(window(), rechazo); }

void PanelRegistro::Enfocar(QWidget* control) {
  if (!control) return;
  for (QWidget* parte : ui::FocusParts(control)) {
    if (parte->isEnabled()) {
      parte->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

bool PanelRegistro::ExistenFilas(const QString& sql, const QVariantList& params) {
  de().EnsureOpen();
  const QVariant hay = de().cn.Scalar(QStringLiteral("SELECT 1 WHERE EXISTS (%1)").arg(sql), params);
  return hay.isValid() && !hay.isNull();
}

void PanelRegistro::FiltrarTeclas(QWidget* control, int (*filtro)(int)) {
  ui::OnKeyPress(control, [filtro](int& key) { key = filtro(key); });
}

QList<QWidget*> PanelRegistro::CombosDeDatos() { return ui::ControlsOfKind(Ambito(), ui::ControlKind::DataCombo); }

void PanelRegistro::Proteger(const std::function<void()>& handler) { ui::Guard(handler); }

QWidget* PanelRegistro::FocoAlAgregar() const {
  if (def_.focoAlAgregar) return def_.focoAlAgregar;
  if (!def_.claves.isEmpty()) return def_.claves.first();
  return def_.campos.isEmpty() ? nullptr : def_.campos.first().control;
}

QWidget* PanelRegistro::FocoAlModificar() const {
  if (def_.focoAlModificar) return def_.focoAlModificar;
  for (const Campo& c : def_.campos)
    if (!def_.claves.contains(c.control)) return c.control;
  return nullptr;
}

// ---------------------------------------------------------------- buttons

void PanelRegistro::Agregar() {
  if (duenio_->Rechaza_Agregar()) return;
  AlTerminar anuncio([this] { Anunciar_Modo(); });
  db::Recordset& rs = Registros();
  if (def_.recordarFila) {
    Olvidar_Fila();
    if (rs.RecordCount() > 0) Recordar_Fila();
  }
  rs.AddNew();  // the bound controls show an empty record
  modo_ = Modo::Agregando;
  Alternar_Habilitacion();
  duenio_->Titulo(def_.textos.agregar);
  Binder1->SetSuspended(true);
  duenio_->Preparar_Nuevo();
  Enfocar(FocoAlAgregar());
}

// The owner's refusal comes first: it holds also when there is no row to modify or delete (a posted
// advance without lines says so, instead of nothing happening).
void PanelRegistro::Modificar() {
  if (duenio_->Rechaza_Modificar()) return;
  db::Recordset& rs = Registros();
  if (!rs.HasCurrent()) return;
  AlTerminar anuncio([this] { Anunciar_Modo(); });
  modo_ = Modo::Modificando;
  Alternar_Habilitacion();
  for (QWidget* k : def_.claves)
    if (k) k->setEnabled(false);  // the key of an existing record cannot change
  duenio_->Titulo(def_.textos.modificar);
  if (def_.recordarFila) Recordar_Fila();
  Binder1->SetSuspended(true);
  duenio_->Preparar_Modificacion();
  Enfocar(FocoAlModificar());
}

void PanelRegistro::Borrar() {
  if (duenio_->Rechaza_Borrar()) return;
  db::Recordset& rs = Registros();
  if (!rs.HasCurrent()) return;
  const int respuesta = ui::MsgBox(duenio_->Confirmacion_Borrado(),
                                   ui::vbOKCancel | ui::vbCritical | ui::vbDefaultButton2, def_.textos.tituloBorrado);
  if (respuesta != ui::vbOK) return;
  if (duenio_->Tiene_Datos_Relacionados()) {
    ui::MsgBox(kBorradoCancelado + QLatin1Char('\n') + kDatosRelacionados);
    return;
  }
  duenio_->Borrar_Registro();
  Enlazar_Controles();
  if (def_.mostrarFila) duenio_->DataGrid1_RowColChange(1, 1);
}

void PanelRegistro::Grabar() {
  db::Recordset& rs = Registros();
  try {
    if (!duenio_->Validar()) return;
    duenio_->Completar();
    Binder1->Write();
    rs.Update();
  } catch (const db::DbError& e) {
    // Only a real key violation is a duplicate; locks, I/O and the rest show their own description.
    // Either way the record stays in edit mode with its pending change and everything typed.
    if (e.IsDuplicateKey()) {
      Enfocar(def_.focoAlDuplicar);
      ui::MsgBox(def_.textos.existente, ui::vbCritical, kTituloAtencion);
    } else {
      ui::MsgBox(db::WithRollbackFailures(e.Description()));
    }
    return;
  } catch (const std::exception& e) {
    ui::MsgBox(db::WithRollbackFailures(sys::TextoDe(e)));
    return;
  }
  AlTerminar grabado([this] { emit Grabado(); });
  AlTerminar anuncio([this] { Anunciar_Modo(); });  // the mode first, then the save
  Mostrar_Grabado();
}

// After a successful Save: view mode, the saved row shown (re-sort) or the list read again (re-bind).
void PanelRegistro::Mostrar_Grabado() {
  db::Recordset& rs = Registros();
  Poner_Vista();
  if (!def_.ordenTrasGrabar.isEmpty()) {
    if (rs.HasCurrent()) {
      const db::Recordset::Bookmark marca = rs.GetBookmark();
      rs.SetSort(def_.ordenTrasGrabar);
      rs.SetBookmark(marca);
    } else {
      rs.SetSort(def_.ordenTrasGrabar);
    }
    Binder1->Refresh();
    if (def_.recordarFila) Recordar_Fila();
  } else {
    Enlazar_Controles();
  }
  if (def_.mostrarFila) duenio_->DataGrid1_RowColChange(1, 1);
  DataGrid1->setFocus(Qt::OtherFocusReason);
}

void PanelRegistro::Cancelar() {
  AlTerminar anuncio([this] { Anunciar_Modo(); });
  db::Recordset& rs = Registros();
  Poner_Vista();
  if (def_.desvincularAlCancelar) Desvincula_Controles(CombosDeDatos());
  DataGrid1->SetDataSource(nullptr);
  duenio_->Antes_De_Cancelar();
  rs.CancelUpdate();
  Enlazar_Controles();
  if (def_.recordarFila) Volver_A_Fila_Recordada();
  if (def_.mostrarFila) duenio_->DataGrid1_RowColChange(1, 1);
  DataGrid1->setFocus(Qt::OtherFocusReason);
}

// Escape while a record is being edited stops here: the window that holds the panel stays open (the
// user leaves the edit with "Cancelar"). In view mode it goes on to the window.
void PanelRegistro::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && EnEdicion()) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace core
