#pragma once
// The register window: the one skeleton shared by every window that keeps a table (due dates, providers,
// quotes, withholding agents, a taxpayer's activities and firm members, taxpayers). The window is a
// dialog holding one register panel (core::PanelRegistro, shell/panel_registro.h), which does the work;
// the window adds what belongs to a window of its own: "Salir", "Buscar", "Seleccionar", the close box
// and Escape, and showing it modally.
//
// The window works directly on the shared recordset of its command in the data environment: its input
// controls are bound to the recordset's columns, "Agregar" starts an AddNew, "Modificar" an edit of the
// current row, and "Grabar" writes the controls into the recordset and calls Update. The recordset is
// not the window's: it stays open and positioned after the window closes.
//
// Fixed controls (objectName in brackets): the frame [Frame1] around the record's input controls, whose
// title is the mode caption; the grid [DataGrid1] of all records, whose selected row is the recordset's
// current row; the buttons [cmdAgregar] "Agregar", [cmdModificar] "Modificar", [cmdBorrar] "Borrar",
// [cmdGrabar] "Grabar", [cmdCancelar] "Cancelar", [cmdSalir] "Salir", and where the window asks for them
// [cmdBuscar] "Buscar" and [cmdSeleccion] "Seleccionar".
//
// Modes: the window is in one mode at a time (Modo: view, adding or modifying), and the controls follow
// it. In view mode the grid and the browsing buttons are enabled, "Grabar", "Cancelar" and every input
// control disabled; in the two edit modes it is the exact opposite. Alternar_Habilitacion puts every
// control of the window's toggled kinds in the state of the mode. While editing, the binder is
// suspended, so nothing the user typed is ever overwritten by the recordset.
//
// A window fills in a Definicion and calls Cargar at the end of its constructor:
//
//   frmVencimientos::frmVencimientos(QWidget* parent)
//       : VentanaRegistro(QStringLiteral("frmVencimientos"), QStringLiteral("Vencimientos"), kModificar, parent) {
//     auto* campos = new QGridLayout(Frame1);     // the input controls go inside Frame1
//     txtAnioAnticipo = ...;
//     DataGrid1->SetColumns({...});
//     Definicion d;
//     d.textos = {"  Agregar Vencimientos  ", "  Modificar Vencimientos  ", "",
//                 "Atención !!!  Vencimiento Existente", "Borrado de Vencimientos"};
//     d.registros = &de().rsVencimientos;
//     d.comando = [] { de().Vencimientos(); };
//     d.campos = {{txtAnioAnticipo, "AnioAnticipo", ui::BindAs::Number}, ...};
//     d.claves = {txtAnioAnticipo, txtAnticipo};
//     d.alternados = ui::ControlKind::DatePicker;
//     d.ordenTrasGrabar = "AnioAnticipo DESC, Anticipo ASC";
//     Cargar(d);                                   // lays out, wires the buttons, runs Form_Load
//   }
//
// and overrides Validar (its Save checks in screen order) and Confirmacion_Borrado, plus whichever of the
// other hooks of core::GanchosRegistro (shell/panel_registro.h) its departures need. The panel's state,
// steps and helpers are reached through the panel: `return Panel().Rechazar("...", txtAnio);`,
// `if (Panel().EnEdicion()) ...`. Handlers that reach the database show a failure's description instead
// of letting it escape into the event loop: Save in a plain box, every other button through ui::Guard in
// a critical one.
//
// A window that places the fixed controls in a layout of its own (the taxpayer window's tabs) sets that
// layout before Cargar: the panel then keeps none of them and is not shown. Either way the mode toggles
// every control of the window, also those outside Frame1.
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>

#include "platform/db/recordset.h"
#include "platform/ui/binder.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/help.h"
#include "shell/panel_registro.h"

class QGroupBox;
class QPushButton;

namespace ui {
class DataGrid;
}

namespace ui {
class DataCombo;
}

namespace core {

// Key filters of the register windows, for ui::OnKeyPress: each returns the key to let it through or 0
// to swallow it. The decimal filter is Valida_Tecla_Numerica (rutinas_comunes.h).
int Tecla_Entera(int keyAscii);         // a digit or Backspace (8): years, numbers, codes
int Tecla_Digitos_Guion(int keyAscii);  // a digit, Backspace or "-": the masked C.U.I.T. box
int Tecla_Sin_Guion(int keyAscii);      // anything but "-": names

// A data combo of a window listing one of the data environment's list commands (opened when it is not
// open yet), showing the list column and binding the bound column.
ui::DataCombo* NuevoComboDeLista(QWidget* parent, const QString& name, const QString& comando,
                                 const QString& columnaLista, const QString& columnaLigada);

// The window is the owner of the panel it holds: the hooks (GanchosRegistro, shell/panel_registro.h) that
// a window overrides are the panel's.
class VentanaRegistro : public QDialog, public GanchosRegistro {
  Q_OBJECT

 public:
  // Opens a register window modally and unloads it when it closes; a help context other than 0
  // replaces the window's own (the menu opens some windows under another topic).
  template <typename Ventana>
  static void MostrarModal(QWidget* parent, int helpContext) {
    Ventana ventana(parent);
    if (helpContext != 0) ui::SetHelpContext(&ventana, helpContext);
    ui::ShowModal(&ventana);
  }

  // Optional buttons, given to the constructor.
  enum Boton : unsigned {
    kModificar = 1u << 0,  // cmdModificar (every register but the quotes has it)
    kBuscar = 1u << 1,     // cmdBuscar: search by name
    kSeleccion = 1u << 2,  // cmdSeleccion: created invisible; a picker caller shows it
  };

  using Modo = PanelRegistro::Modo;
  using Textos = PanelRegistro::Textos;
  using Campo = PanelRegistro::Campo;

  // What a window fills in: the panel's definition and the column that "Buscar" searches.
  struct Definicion : PanelRegistro::Definicion {
    QString columnaBusqueda = QStringLiteral("Nombre");
  };

  // Builds the fixed controls; `formName` becomes the objectName, `caption` the window title.
  VentanaRegistro(const QString& formName, const QString& caption, unsigned botones, QWidget* parent = nullptr);
  ~VentanaRegistro() override;

  // Fixed controls: the panel's, then the window's own buttons.
  QGroupBox* Frame1 = nullptr;
  ui::DataGrid* DataGrid1 = nullptr;
  QPushButton* cmdAgregar = nullptr;
  QPushButton* cmdModificar = nullptr;  // nullptr without kModificar
  QPushButton* cmdBorrar = nullptr;
  QPushButton* cmdGrabar = nullptr;
  QPushButton* cmdCancelar = nullptr;
  QPushButton* cmdBuscar = nullptr;     // nullptr without kBuscar
  QPushButton* cmdSeleccion = nullptr;  // nullptr without kSeleccion
  QPushButton* cmdSalir = nullptr;

  ui::Binder* Binder1 = nullptr;

  // The panel that holds the record, the grid and the editing buttons: its mode, its steps and its
  // helpers (PanelRegistro).
  PanelRegistro& Panel() const { return *panel_; }

  // The window's own buttons' handlers (the panel's are GanchosRegistro's).
  virtual void cmdBuscar_Click();
  // Picker: hands back the current row (disables "Salir" and hides the window); without a current row
  // nothing happens.
  virtual void cmdSeleccion_Click();
  // Unloads the window (the caller deletes it); the agent register hides instead.
  virtual void cmdSalir_Click();

 public slots:
  // Escape and the close box: "Salir" in view mode; nothing while a record is being edited.
  void reject() override;

 protected:
  // ---- Set-up, called once at the end of the window's constructor: keeps the definition, lays out
  // Frame1, the grid and the buttons (unless the window has already set a layout of its own), puts the
  // tab order in screen order, wires the buttons and the grid, enters view mode and runs Form_Load.
  // Where "Seleccionar" shows, Enter on the list and a double click on a row press it.
  void Cargar(const Definicion& definicion);
  const Definicion& Def() const { return def_; }
  db::Recordset& Registros() const { return *def_.registros; }

  // Enter on the list of a picker chooses the row; Escape is reject().
  void keyPressEvent(QKeyEvent* event) override;

 private:
  PanelRegistro* panel_ = nullptr;  // the panel this window owns the hooks of
  Definicion def_;
};

}  // namespace core
