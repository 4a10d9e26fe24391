/*
 * Builds the window that keeps the withholding agents and also serves as their picker. The
 * constructor makes the controls, describes them and the shared recordset in a Definicion and
 * hands it to Cargar; the overrides then decide what may be changed, deleted or saved. The
 * picker's answer travels in the enabled state of two buttons: "Seleccionar" enabled with "Salir"
 * disabled means that an agent was chosen. The show and hide events share usada_, so that a window
 * shown again first goes through Reiniciar and loses that state.
 */
#include "registers/frmagenteretencion.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "core/dataenvironment.h"
#include "shell/rutinas_comunes.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/help.h"
#include "platform/ui/maskededit.h"
#include "platform/ui/msgbox.h"

namespace registers {

using core::de;

const QString frmAgenteRetencion::kMarcaAgencia = QStringLiteral("A");
const QString frmAgenteRetencion::kMarcaUsuario = QStringLiteral("M");

namespace {

const QString kNoSePuedeModificar = QStringLiteral("Atención !!!  El Agente no se puede Modificar");
const QString kNoSePuedeBorrar = QStringLiteral("Atención !!!  El Agente no se puede Borrar");
const QString kNombreObligatorio =
    QStringLiteral("Atención !!!  El Nombre del Agente de Retención es de ingreso obligatorio");
// Shared by the box and the grid column, so a number reads the same in both: the digits 123456
// appear as 12345-6.
const QString kMascaraAgente = QStringLiteral("#####-#");

}  // namespace

frmAgenteRetencion::frmAgenteRetencion(QWidget* parent)
    : VentanaRegistro(QStringLiteral("frmAgenteRetencion"), QStringLiteral("Agentes de Retención"),
                      kModificar | kBuscar | kSeleccion, parent) {
  auto* campos = new QGridLayout(Frame1);
  txtAgenteRetencion = new ui::MaskedEdit(kMascaraAgente, Frame1);
  txtAgenteRetencion->setObjectName(QStringLiteral("txtAgenteRetencion"));
  // Room for ten digits and a small margin, more than the seven characters that the mask shows.
  txtAgenteRetencion->setMaximumWidth(txtAgenteRetencion->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 10 + 12);
  txtNombre = ui::NewTextBox(Frame1, QStringLiteral("txtNombre"), 50);
  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblAgenteRetencion"), QStringLiteral("Agente:")), 0, 0);
  campos->addWidget(txtAgenteRetencion, 0, 1, Qt::AlignLeft);
  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblNombre"), QStringLiteral("Nombre:")), 1, 0);
  campos->addWidget(txtNombre, 1, 1);
  campos->setColumnStretch(1, 1);

  ui::RestrictTyping(txtAgenteRetencion, ui::BoxChars::Digits);

  DataGrid1->SetColumns({{QStringLiteral("AgenteRetencion"), QStringLiteral("   Agente"), kMascaraAgente, 90},
                         {QStringLiteral("Nombre"), QStringLiteral("Nombre"), QString(), 380},
                         {QStringLiteral("Marca"), QStringLiteral("Marca"), QString(), 50}});

  Definicion d;
  d.textos = {QStringLiteral("  Agregar Agentes de retención  "), QStringLiteral("  Modificar Agentes de Retención  "),
              QString(), QStringLiteral("Atención !!!  Agente de Retención Existente"),
              QStringLiteral("Borrado de Registros")};
  // The recordset belongs to the data environment, not to the window. That is why the chosen agent
  // can still be read after Elegir has destroyed its window.
  d.registros = &de().rsAgentesRetencion;
  d.comando = [] { de().AgentesRetencion(); };
  d.campos = {{txtAgenteRetencion, QStringLiteral("AgenteRetencion"), ui::BindAs::Number},
              {txtNombre, QStringLiteral("Nombre")}};
  d.claves = {txtAgenteRetencion};
  d.columnasClave = {QStringLiteral("AgenteRetencion")};
  d.alternados = ui::ControlKind::MaskedEdit;
  d.ordenTrasGrabar = QStringLiteral("Nombre ASC");
  d.recordarFila = true;
  d.focoAlAgregar = txtAgenteRetencion;
  d.focoAlModificar = txtNombre;
  // Comes after the boxes and the grid's columns exist, because the definition holds pointers to
  // them.
  Cargar(d);
  ui::SetHelpContext(this, kHelpContext);
}

// The window lives on the stack for one use, so its answer is taken before it is destroyed. usada_
// is still false at this first show, so Reiniciar does not run.
bool frmAgenteRetencion::Elegir(QWidget* parent) {
  frmAgenteRetencion ventana(parent);
  ventana.ModoSeleccion(true);
  ui::ShowModal(&ventana);
  return ventana.Elegido();
}

void frmAgenteRetencion::ModoSeleccion(bool seleccion) { cmdSeleccion->setVisible(seleccion); }

bool frmAgenteRetencion::Elegido() const {
  // A window that was never left has "Salir" enabled and gives false; one left by cmdSalir_Click
  // has "Seleccionar" disabled and gives false too. A record still in edit or an empty list also
  // gives false, so a true answer always comes with a current row to read.
  return ui::OwnEnabled(cmdSeleccion) && !ui::OwnEnabled(cmdSalir) && !Panel().EnEdicion() && Registros().HasCurrent();
}

void frmAgenteRetencion::cmdSalir_Click() {
  // Disabled before done() hides the window, so whoever regains control already finds the buttons
  // saying that nothing was chosen.
  cmdSeleccion->setEnabled(false);
  done(QDialog::Rejected);
}

void frmAgenteRetencion::showEvent(QShowEvent* event) {
  // Spontaneous events come from the window system, for example when a minimized window is
  // restored. Counting them as a new use would drop the record that the user is editing.
  if (!event->spontaneous() && usada_) {
    usada_ = false;
    Panel().Proteger([this]() { Reiniciar(); });
  }
  VentanaRegistro::showEvent(event);
}

void frmAgenteRetencion::hideEvent(QHideEvent* event) {
  if (!event->spontaneous()) usada_ = true;
  VentanaRegistro::hideEvent(event);
}

// The order matters: the pending edit ends first, then the remembered row is forgotten so that the
// list starts at its first row, and the rebinding comes last.
void frmAgenteRetencion::Reiniciar() {
  if (Panel().EnEdicion()) cmdCancelar_Click();  // a pending record is dropped, never written
  Panel().Olvidar_Fila();
  // After a choice "Salir" is still disabled. Left that way, Elegido would go on answering true
  // from the earlier use.
  cmdSalir->setEnabled(true);
  cmdSeleccion->setEnabled(true);
  Panel().Enlazar_Controles();
}

bool frmAgenteRetencion::EsDeLaAgencia() const {
  const db::Recordset& rs = Registros();
  // Trimmed, so a mark stored with padding still counts; the comparison is case-sensitive. With no
  // current row the column is not read and the answer is false.
  return rs.HasCurrent() && rs.Text(QStringLiteral("Marca")).trimmed() == kMarcaAgencia;
}

// True means refused, with the message already shown. The user's own agents, and an empty list,
// give false without any message.
bool frmAgenteRetencion::Rechaza_Modificar() {
  if (!EsDeLaAgencia()) return false;
  ui::MsgBox(kNoSePuedeModificar);
  return true;
}

bool frmAgenteRetencion::Rechaza_Borrar() {
  if (!EsDeLaAgencia()) return false;
  ui::MsgBox(kNoSePuedeBorrar);
  return true;
}

// The number's check digit first (the routine shows its own message), then the name.
bool frmAgenteRetencion::Validar() {
  if (!Valida_Inscripcion(txtAgenteRetencion->ClipText())) {
    // Only the focus is moved here, since Rechazar would add a second message to the one already
    // shown.
    Panel().Enfocar(txtAgenteRetencion);
    return false;
  }
  if (txtNombre->text().isEmpty()) return Panel().Rechazar(kNombreObligatorio, txtNombre);
  return true;
}

// Every agent saved here, new or changed, is the user's.
void frmAgenteRetencion::Completar() { Registros().SetValue(QStringLiteral("Marca"), kMarcaUsuario); }

QString frmAgenteRetencion::Confirmacion_Borrado() {
  const db::Recordset& rs = Registros();
  return QStringLiteral("¿Confirma el Borrado del Agente de Retención ") + rs.Text(QStringLiteral("AgenteRetencion")) +
         QStringLiteral(" - ") + rs.Text(QStringLiteral("Nombre")) + QStringLiteral(" ?");
}

// An agent with withholdings in any declaration, annual or monthly, of any taxpayer is kept.
bool frmAgenteRetencion::Tiene_Datos_Relacionados() {
  // Asks with the number stored in the current row, not with the text of the box.
  return Panel().ExistenFilas(QStringLiteral("SELECT * FROM RetencionesxDDJJ WHERE AgenteRetencion = ?"),
                              {Registros().Value(QStringLiteral("AgenteRetencion"))});
}

}  // namespace registers
