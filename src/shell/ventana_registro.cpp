#include "shell/ventana_registro.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "core/dataenvironment.h"
#include "shell/rutinas_comunes.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/msgbox.h"

namespace core {

namespace {

const QString kBorradoCancelado = QStringLiteral("Atención !!! Borrado cancelado");
const QString kDatosRelacionados = QStringLiteral("Existen datos relacionados en otras tablas");
const QString kNoExisteDato = QStringLiteral("Atención !!! No existe el dato solicitado");
const QString kPreguntaBusqueda = QStringLiteral("Ingrese Nombre a Buscar");
const QString kTituloBusqueda = QStringLiteral("Busqueda por Nombre");

bool EsDigito(int keyAscii) { return ::EsDigito(QChar(keyAscii)); }

}  // namespace

int Tecla_Entera(int keyAscii) { return EsDigito(keyAscii) || keyAscii == 8 ? keyAscii : 0; }

int Tecla_Digitos_Guion(int keyAscii) {
  return EsDigito(keyAscii) || keyAscii == 8 || keyAscii == '-' ? keyAscii : 0;
}

int Tecla_Sin_Guion(int keyAscii) { return keyAscii == '-' ? 0 : keyAscii; }

// ---------------------------------------------------------------- construction

VentanaRegistro::VentanaRegistro(const QString& formName, const QString& caption, unsigned botones,
                                 QWidget* parent)
    : QDialog(parent) {
  setObjectName(formName);
  setWindowTitle(caption);
  Frame1 = new QGroupBox(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  DataGrid1 = new ui::DataGrid(this);
  DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
  cmdAgregar = ui::NewButton(this, QStringLiteral("cmdAgregar"), QStringLiteral("Agregar"));
  if (botones & kModificar) cmdModificar = ui::NewButton(this, QStringLiteral("cmdModificar"), QStringLiteral("Modificar"));
  cmdBorrar = ui::NewButton(this, QStringLiteral("cmdBorrar"), QStringLiteral("Borrar"));
  cmdGrabar = ui::NewButton(this, QStringLiteral("cmdGrabar"), QStringLiteral("Grabar"));
  cmdCancelar = ui::NewButton(this, QStringLiteral("cmdCancelar"), QStringLiteral("Cancelar"));
  if (botones & kBuscar) cmdBuscar = ui::NewButton(this, QStringLiteral("cmdBuscar"), QStringLiteral("Buscar"));
  if (botones & kSeleccion) {
    cmdSeleccion = ui::NewButton(this, QStringLiteral("cmdSeleccion"), QStringLiteral("Seleccionar"));
    cmdSeleccion->setVisible(false);
  }
  cmdSalir = ui::NewButton(this, QStringLiteral("cmdSalir"), QStringLiteral("Salir"));
  Binder1 = new ui::Binder(this);
}

VentanaRegistro::~VentanaRegistro() = default;

QList<QPushButton*> VentanaRegistro::Botones() const {
  QList<QPushButton*> list;
  for (QPushButton* b : {cmdAgregar, cmdModificar, cmdBorrar, cmdGrabar, cmdCancelar, cmdBuscar, cmdSeleccion, cmdSalir})
    if (b) list << b;
  return list;
}

void VentanaRegistro::Cargar(const Definicion& definicion) {
  def_ = definicion;
  alternados_ = ui::ControlKinds(ui::ControlKind::CommandButton) | ui::ControlKind::TextBox | ui::ControlKind::Grid |
                def_.alternados;
  if (!layout()) Disponer();
  // The layout does not move under the mouse: optional rows keep their room while hidden (the buttons'
  // row and the grid excepted).
  QList<QWidget*> campos;
  for (QWidget* c : ui::ControlsOfKind(this, ~ui::ControlKinds()))
    if (c != DataGrid1 && !Botones().contains(qobject_cast<QPushButton*>(c))) campos << c;
  ui::KeepRoomWhenHidden(campos);

  // Enter never presses a button that has no focus: no button of the window is a default button.
  for (QPushButton* b : findChildren<QPushButton*>()) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }

  const auto wire = [this](QPushButton* b, void (VentanaRegistro::*handler)()) {
    if (b) ui::Connect(b, &QPushButton::clicked, this, [this, handler]() { (this->*handler)(); });
  };
  wire(cmdAgregar, &VentanaRegistro::cmdAgregar_Click);
  wire(cmdModificar, &VentanaRegistro::cmdModificar_Click);
  wire(cmdBorrar, &VentanaRegistro::cmdBorrar_Click);
  wire(cmdGrabar, &VentanaRegistro::cmdGrabar_Click);
  wire(cmdCancelar, &VentanaRegistro::cmdCancelar_Click);
  wire(cmdBuscar, &VentanaRegistro::cmdBuscar_Click);
  wire(cmdSeleccion, &VentanaRegistro::cmdSeleccion_Click);
  wire(cmdSalir, &VentanaRegistro::cmdSalir_Click);

  // The row display follows the grid in view mode only: in edit mode the current row belongs to the
  // record being edited and nothing may overwrite what was typed.
  // A picker: a double click on a row chooses it, as Enter on the list does (keyPressEvent).
  ui::Connect(DataGrid1, &QAbstractItemView::doubleClicked, this, [this] {
    if (!EnEdicion() && cmdSeleccion && cmdSeleccion->isVisible() && cmdSeleccion->isEnabled()) cmdSeleccion->click();
  });

  ui::OnRowColChange(DataGrid1, [this](int lastRow, int lastCol) {
    if (!EnEdicion()) Proteger([this, lastRow, lastCol]() { DataGrid1_RowColChange(lastRow, lastCol); });
  });

  Modo_Vista_Inicial();
  Proteger([this]() { Form_Load(); });
}

// The standard layout: the frame with the record on top, the grid below it, the buttons in a row.
void VentanaRegistro::Disponer() {
  auto* principal = new QVBoxLayout(this);
  principal->addWidget(Frame1);
  principal->addWidget(DataGrid1, 1);
  auto* fila = new QHBoxLayout;
  for (QPushButton* b : Botones()) fila->addWidget(b);
  principal->addLayout(fila);
  resize(760, 520);
  Ordenar_Tabulacion();
}

// Tab order in screen order: the record's controls, the grid, the buttons.
void VentanaRegistro::Ordenar_Tabulacion() {
  QList<QWidget*> orden;
  const ui::ControlKinds todos = ~ui::ControlKinds(ui::ControlKind::Label);
  for (QWidget* c : ui::ControlsOfKind(Frame1, todos)) orden << ui::FocusParts(c);
  orden << ui::FocusParts(DataGrid1);
  for (QPushButton* b : Botones()) orden << b;
  for (int i = 1; i < orden.size(); ++i) QWidget::setTabOrder(orden[i - 1], orden[i]);
}

// View mode as the window opens: the grid and the browsing buttons enabled, everything else that the
// toggle flips disabled.
void VentanaRegistro::Modo_Vista_Inicial() {
  modo_ = Modo::Vista;
  Alternar_Habilitacion();
  Titulo(def_.textos.consulta);
}

void VentanaRegistro::Form_Load() {
  Enlazar_Controles();
  if (def_.mostrarFila) DataGrid1_RowColChange(1, 1);
}

// ---------------------------------------------------------------- the skeleton's procedures

bool VentanaRegistro::EnEdicion() const { return modo_ != Modo::Vista; }

void VentanaRegistro::Enlazar_Controles() {
  if (def_.comando) def_.comando();
  DataGrid1->SetDataSource(def_.registros);
  Binder1->SetRecordset(def_.registros);
  for (const Campo& c : def_.campos) Binder1->Bind(c.control, c.columna, c.como);
  Tras_Enlazar();
}

void VentanaRegistro::Alternar_Habilitacion() {
  // Browsing controls are enabled in view mode, every other toggled control in edit mode.
  const QList<QWidget*> navegacion = {DataGrid1, cmdAgregar, cmdModificar, cmdBorrar, cmdBuscar, cmdSeleccion, cmdSalir};
  const bool vista = modo_ == Modo::Vista;
  for (QWidget* w : ui::ControlsOfKind(this, alternados_)) w->setEnabled(navegacion.contains(w) == vista);
  for (QWidget* w : def_.siempreDeshabilitados)
    if (w) w->setEnabled(false);
}

void VentanaRegistro::Volver_A_Vista() {
  modo_ = Modo::Vista;
  Alternar_Habilitacion();
  Titulo(def_.textos.consulta);
  for (QWidget* k : def_.claves)
    if (k) k->setEnabled(false);
  Binder1->SetSuspended(false);
}

void VentanaRegistro::Recordar_Fila() {
  filaRecordada_.reset();
  db::Recordset& rs = Registros();
  if (!rs.HasCurrent() || def_.columnasClave.isEmpty()) return;
  QVariantList clave;
  for (const QString& col : def_.columnasClave) clave << rs.Value(col);
  filaRecordada_ = clave;
}

// The row is found again by its key, not by its place: the list may have been read again since.
void VentanaRegistro::Volver_A_Fila_Recordada() {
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

void VentanaRegistro::Titulo(const QString& caption) { ui::SetFrameCaption(Frame1, caption); }

void VentanaRegistro::DataGrid1_RowColChange(int, int) {}

void VentanaRegistro::Borrar_Registro() { Registros().Delete(); }

// ---------------------------------------------------------------- helpers

bool VentanaRegistro::Rechazar(const QString& mensaje, QWidget* foco) {
  ui::MsgBox(mensaje, ui::vbCritical, kTituloAtencion);
  Enfocar(foco);
  return false;
}

void VentanaRegistro::Enfocar(QWidget* control) {
  if (!control) return;
  for (QWidget* parte : ui::FocusParts(control)) {
    if (parte->isEnabled()) {
      parte->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

bool VentanaRegistro::ExistenFilas(const QString& sql, const QVariantList& params) {
  de().EnsureOpen();
  const QVariant hay = de().cn.Scalar(QStringLiteral("SELECT 1 WHERE EXISTS (%1)").arg(sql), params);
  return hay.isValid() && !hay.isNull();
}

void VentanaRegistro::FiltrarTeclas(QWidget* control, int (*filtro)(int)) {
  ui::OnKeyPress(control, [filtro](int& key) { key = filtro(key); });
}

QList<QWidget*> VentanaRegistro::CombosDeDatos() { return ui::ControlsOfKind(this, ui::ControlKind::DataCombo); }

void VentanaRegistro::Proteger(const std::function<void()>& handler) { ui::Guard(handler); }

QWidget* VentanaRegistro::FocoAlAgregar() const {
  if (def_.focoAlAgregar) return def_.focoAlAgregar;
  if (!def_.claves.isEmpty()) return def_.claves.first();
  return def_.campos.isEmpty() ? nullptr : def_.campos.first().control;
}

QWidget* VentanaRegistro::FocoAlModificar() const {
  if (def_.focoAlModificar) return def_.focoAlModificar;
  for (const Campo& c : def_.campos)
    if (!def_.claves.contains(c.control)) return c.control;
  return nullptr;
}

// ---------------------------------------------------------------- buttons

void VentanaRegistro::cmdAgregar_Click() {
  db::Recordset& rs = Registros();
  if (def_.recordarFila) {
    Olvidar_Fila();
    if (rs.RecordCount() > 0) Recordar_Fila();
  }
  rs.AddNew();  // the bound controls show an empty record
  modo_ = Modo::Agregando;
  Alternar_Habilitacion();
  Titulo(def_.textos.agregar);
  Binder1->SetSuspended(true);
  Preparar_Nuevo();
  Enfocar(FocoAlAgregar());
}

void VentanaRegistro::cmdModificar_Click() {
  db::Recordset& rs = Registros();
  if (!rs.HasCurrent()) return;
  if (Rechaza_Modificar()) return;
  modo_ = Modo::Modificando;
  Alternar_Habilitacion();
  for (QWidget* k : def_.claves)
    if (k) k->setEnabled(false);  // the key of an existing record cannot change
  Titulo(def_.textos.modificar);
  if (def_.recordarFila) Recordar_Fila();
  Binder1->SetSuspended(true);
  Preparar_Modificacion();
  Enfocar(FocoAlModificar());
}

void VentanaRegistro::cmdBorrar_Click() {
  db::Recordset& rs = Registros();
  if (!rs.HasCurrent()) return;
  if (Rechaza_Borrar()) return;
  const int respuesta = ui::MsgBox(Confirmacion_Borrado(), ui::vbOKCancel | ui::vbCritical | ui::vbDefaultButton2,
                                   def_.textos.tituloBorrado);
  if (respuesta != ui::vbOK) return;
  if (Tiene_Datos_Relacionados()) {
    ui::MsgBox(kBorradoCancelado + QLatin1Char('\n') + kDatosRelacionados);
    return;
  }
  Borrar_Registro();
  Enlazar_Controles();
  if (def_.mostrarFila) DataGrid1_RowColChange(1, 1);
}

void VentanaRegistro::cmdGrabar_Click() {
  db::Recordset& rs = Registros();
  try {
    if (!Validar()) return;
    Completar();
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
    ui::MsgBox(db::WithRollbackFailures(QString::fromLocal8Bit(e.what())));
    return;
  }
  Mostrar_Grabado();
}

// After a successful Save: view mode, the saved row shown (re-sort) or the list read again (re-bind).
void VentanaRegistro::Mostrar_Grabado() {
  db::Recordset& rs = Registros();
  Volver_A_Vista();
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
  if (def_.mostrarFila) DataGrid1_RowColChange(1, 1);
  DataGrid1->setFocus(Qt::OtherFocusReason);
}

void VentanaRegistro::cmdCancelar_Click() {
  db::Recordset& rs = Registros();
  Volver_A_Vista();
  if (def_.desvincularAlCancelar) Desvincula_Controles(CombosDeDatos());
  DataGrid1->SetDataSource(nullptr);
  Antes_De_Cancelar();
  rs.CancelUpdate();
  Enlazar_Controles();
  if (def_.recordarFila) Volver_A_Fila_Recordada();
  if (def_.mostrarFila) DataGrid1_RowColChange(1, 1);
  DataGrid1->setFocus(Qt::OtherFocusReason);
}

// Search by name: the typed text is matched literally as the beginning of the name (an apostrophe or
// an asterisk is just a character).
void VentanaRegistro::cmdBuscar_Click() {
  db::Recordset& rs = Registros();
  if (!rs.IsOpen() || rs.RecordCount() == 0) return;
  const QString respuesta = ui::InputBox(kPreguntaBusqueda, kTituloBusqueda, QString());
  if (respuesta.isEmpty()) return;
  if (def_.recordarFila) Recordar_Fila();
  const bool habia = rs.HasCurrent();
  const db::Recordset::Bookmark vuelta = habia ? rs.GetBookmark() : 0;
  rs.MoveFirst();
  if (!rs.Find(db::Criterion::StartsWith(def_.columnaBusqueda, respuesta))) {
    ui::MsgBox(kNoExisteDato);
    if (habia)
      rs.SetBookmark(vuelta);
    else
      rs.MoveFirst();
  }
}

void VentanaRegistro::cmdSeleccion_Click() {
  if (!Registros().HasCurrent()) return;  // no row to hand back
  if (cmdSalir) cmdSalir->setEnabled(false);
  done(QDialog::Accepted);
}

void VentanaRegistro::cmdSalir_Click() { done(QDialog::Rejected); }

void VentanaRegistro::reject() {
  if (EnEdicion()) return;  // "Salir" is disabled while a record is being edited
  Proteger([this]() { cmdSalir_Click(); });
}

void VentanaRegistro::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      if (event->modifiers() == Qt::NoModifier) {
        reject();
        event->accept();
        return;
      }
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      // Enter presses the button that has the focus and nothing else: it never saves from a text box. On
      // the list of a picker it chooses the row ("Seleccionar").
      auto* boton = qobject_cast<QPushButton*>(focusWidget());
      if (!boton && focusWidget() && (focusWidget() == DataGrid1 || DataGrid1->isAncestorOf(focusWidget())) &&
          cmdSeleccion && !EnEdicion())
        boton = cmdSeleccion;
      if (boton && boton->isEnabled() && boton->isVisible()) boton->click();
      event->accept();
      return;
    }
    default:
      break;
  }
  QDialog::keyPressEvent(event);
}

ui::DataCombo* NuevoComboDeLista(QWidget* parent, const QString& name, const QString& comando,
                                 const QString& columnaLista, const QString& columnaLigada) {
  auto* combo = new ui::DataCombo(parent);
  combo->setObjectName(name);
  combo->SetRowSource(&de().RowSource(comando), columnaLista, columnaLigada);
  return combo;
}

}  // namespace core
