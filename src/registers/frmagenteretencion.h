#pragma once
// frmAgenteRetencion ("Agentes de Retención"): the withholding agents whose withholdings taxpayers
// declare, one row of the table AgentesRetencion per agent number. The window is both the register of
// the agents (main menu) and the agent picker of the declaration windows.
//
// Agents come from two sources, told apart by Marca: the agency's list delivered by the updater ("A")
// and the agents added here ("M"). Agency agents can be chosen but neither changed nor deleted here;
// every agent saved here is marked "M". The agent number is six digits, the last a check digit
// (Valida_Inscripcion), typed through the mask "#####-#". An agent with withholdings in any declaration
// cannot be deleted. "Buscar" finds the first agent whose name begins with the typed text, taken
// literally. After a save the list is re-sorted by name and the saved row stays current.
//
// Picker. The simplest use:
//
//   if (registers::frmAgenteRetencion::Elegir(this)) {
//     const db::Recordset& rs = core::de().rsAgentesRetencion;   // the chosen agent is its current row
//     ... rs.Value("AgenteRetencion"), rs.Text("Nombre") ...
//   }
//
// or the hand-back protocol of the look-ups, for callers that hold the window themselves:
//
//   registers::frmAgenteRetencion w(this);
//   w.ModoSeleccion();              // "Seleccionar" visible
//   ui::ShowModal(&w);
//   if (w.cmdSeleccion->isEnabled()) { ...current row of rsAgentesRetencion... }
//
// "Seleccionar" (only with a current row, in view mode) disables "Salir" and hides the window; "Salir",
// Escape and the close box disable "Seleccionar" and hide it. Every time the window is shown again it
// starts afresh: both buttons enabled and the list read again with its first row current, so a window
// kept loaded after an earlier use never answers with a stale state. The register opened from the main
// menu is unloaded when it closes.
#include <QString>

#include "shell/ventana_registro.h"

class QHideEvent;
class QLineEdit;
class QShowEvent;

namespace ui {
class MaskedEdit;
}

namespace registers {

class frmAgenteRetencion : public core::VentanaRegistro {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 39;
  // The mark of the agents delivered by the updater, and of those saved here.
  static const QString kMarcaAgencia;  // "A"
  static const QString kMarcaUsuario;  // "M"

  explicit frmAgenteRetencion(QWidget* parent = nullptr);

  // The register (main menu): opens the window modally (help context 0: the window's own) and unloads
  // it when it closes.
  static void Mostrar(QWidget* parent, int helpContext = 0) { MostrarModal<frmAgenteRetencion>(parent, helpContext); }

  // The picker: shows a fresh window with "Seleccionar" and returns true when an agent was chosen; the
  // chosen agent is then the current row of core::de().rsAgentesRetencion. "Salir" (or closing the
  // window) returns false.
  static bool Elegir(QWidget* parent = nullptr);

  // Makes "Seleccionar" visible (the picker) or hides it (the register).
  void ModoSeleccion(bool seleccion = true);
  // True once the window was left with "Seleccionar" on a current row.
  bool Elegido() const;

  ui::MaskedEdit* txtAgenteRetencion = nullptr;
  QLineEdit* txtNombre = nullptr;

  // "Salir": disables "Seleccionar" and hides the window (it is not unloaded here).
  void cmdSalir_Click() override;

 protected:
  bool Validar() override;
  void Completar() override;
  QString Confirmacion_Borrado() override;
  bool Rechaza_Modificar() override;
  bool Rechaza_Borrar() override;
  bool Tiene_Datos_Relacionados() override;

  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // Back to a clean view mode with a fresh list: what a new use of the window expects.
  void Reiniciar();
  bool EsDeLaAgencia() const;

  bool usada_ = false;  // hidden after a use: the next show starts afresh
};

}  // namespace registers
