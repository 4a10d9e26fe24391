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
  PanelRegistro::Nombres nombres;
  if (!(botones & kModificar)) nombres.modificar = {};
  panel_ = new PanelRegistro(nombres, this);
  panel_->setObjectName(QStringLiteral("PanelRegistro"));
  Frame1 = panel_->Frame1;
  DataGrid1 = panel_->DataGrid1;
  cmdAgregar = panel_->cmdAgregar;
  cmdModificar = panel_->cmdModificar;
  cmdBorrar = panel_->cmdBorrar;
  cmdGrabar = panel_->cmdGrabar;
  cmdCancelar = panel_->cmdCancelar;
  Binder1 = panel_->Binder1;
  // The window's own buttons browse: they join the panel's row.
  if (botones & kBuscar) cmdBuscar = ui::NewButton(panel_, QStringLiteral("cmdBuscar"), QStringLiteral("Buscar"));
  if (botones & kSeleccion) {
    cmdSeleccion = ui::NewButton(panel_, QStringLiteral("cmdSeleccion"), QStringLiteral("Seleccionar"));
    cmdSeleccion->setVisible(false);
  }
  cmdSalir = ui::NewButton(panel_, QStringLiteral("cmdSalir"), QStringLiteral("Salir"));
  for (QPushButton* b : {cmdBuscar, cmdSeleccion, cmdSalir})
    if (b) panel_->AgregarBoton(b);
}

VentanaRegistro::~VentanaRegistro() = default;

void VentanaRegistro::Cargar(const Definicion& definicion) {
  def_ = definicion;
  // The panel toggles and looks at every control of the window, also those a window puts outside its
  // frame. A window with a layout of its own has already placed the panel's controls in it: the panel
  // keeps none and is not shown.
  panel_->Ambito(this);
  if (layout()) {
    panel_->setVisible(false);
  } else {
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(panel_);
    panel_->Disponer();
    resize(760, 520);
  }

  const auto wire = [this](QPushButton* b, void (VentanaRegistro::*handler)()) {
    if (b) ui::Connect(b, &QPushButton::clicked, this, [this, handler]() { (this->*handler)(); });
  };
  wire(cmdBuscar, &VentanaRegistro::cmdBuscar_Click);
  wire(cmdSeleccion, &VentanaRegistro::cmdSeleccion_Click);
  wire(cmdSalir, &VentanaRegistro::cmdSalir_Click);

  // A picker: a double click on a row chooses it, as Enter on the list does (keyPressEvent).
  ui::Connect(DataGrid1, &QAbstractItemView::doubleClicked, this, [this] {
    if (!panel_->EnEdicion() && cmdSeleccion && cmdSeleccion->isVisible() && cmdSeleccion->isEnabled())
      cmdSeleccion->click();
  });

  panel_->Cargar(definicion, *this);
}

// ---------------------------------------------------------------- the window's own buttons

// Search by name: the typed text is matched literally as the beginning of the name (an apostrophe or
// an asterisk is just a character).
void VentanaRegistro::cmdBuscar_Click() {
  db::Recordset& rs = Registros();
  if (!rs.IsOpen() || rs.RecordCount() == 0) return;
  const QString respuesta = ui::InputBox(kPreguntaBusqueda, kTituloBusqueda, QString());
  if (respuesta.isEmpty()) return;
  if (def_.recordarFila) panel_->Recordar_Fila();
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
  if (panel_->EnEdicion()) return;  // "Salir" is disabled while a record is being edited
  PanelRegistro::Proteger([this]() { cmdSalir_Click(); });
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
      // A focused button has taken its Enter already (events.h). On the list of a picker Enter chooses
      // the row ("Seleccionar"); anywhere else it presses nothing, never saves from a text box.
      QWidget* foco = focusWidget();
      if (foco && (foco == DataGrid1 || DataGrid1->isAncestorOf(foco)) && cmdSeleccion && !panel_->EnEdicion() &&
          cmdSeleccion->isEnabled() && cmdSeleccion->isVisible())
        cmdSeleccion->click();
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
