#pragma once
// The register window: the one skeleton shared by every window that keeps a table (due dates, providers,
// quotes, withholding agents, a taxpayer's activities and firm members, taxpayers).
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
// other hooks below its departures need. Handlers that reach the database show a failure's description
// in a plain box instead of letting it escape into the event loop.
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>

#include "platform/db/recordset.h"
#include "platform/ui/binder.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/help.h"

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

// Title of the validation and duplicate-key boxes.
inline const QString kTituloAtencion = QStringLiteral("Atención");

// A data combo of a window listing one of the data environment's list commands (opened when it is not
// open yet), showing the list column and binding the bound column.
ui::DataCombo* NuevoComboDeLista(QWidget* parent, const QString& name, const QString& comando,
                                 const QString& columnaLista, const QString& columnaLigada);

class VentanaRegistro : public QDialog {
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

  // The window's texts.
  struct Textos {
    QString agregar;        // caption of Frame1 while adding ("  Agregar Vencimientos  ")
    QString modificar;      // caption of Frame1 while modifying
    QString consulta;       // caption of Frame1 in view mode (usually empty)
    QString existente;      // duplicate-key message ("Atención !!!  Vencimiento Existente")
    QString tituloBorrado;  // title of the delete confirmation
  };

  // One bound input control.
  struct Campo {
    QWidget* control = nullptr;
    QString columna;
    ui::BindAs como = ui::BindAs::Auto;
  };

  // What a window fills in.
  struct Definicion {
    Textos textos;
    db::Recordset* registros = nullptr;  // the shared recordset of the window's command
    std::function<void()> comando;       // runs the command again (closes the open recordset first)
    QList<Campo> campos;                 // bound controls, in screen order
    QList<QWidget*> claves;              // key controls: disabled while modifying and in view mode
    QStringList columnasClave;           // the key columns: how a remembered row is found again
    // Kinds toggled besides command buttons, text boxes and the grid (date pickers, data combos ...).
    ui::ControlKinds alternados;
    // Controls that stay disabled in both modes (boxes filled only by a look-up).
    QList<QWidget*> siempreDeshabilitados;
    // After Save: the sort that the open recordset takes while the saved row stays current ("re-sort");
    // empty: the command runs again and its first row is current ("re-bind").
    QString ordenTrasGrabar;
    bool recordarFila = false;           // Add, Modify and Search remember the row; Cancel returns to it
    bool desvincularAlCancelar = false;  // Cancel clears the data field of the data combos first
    bool mostrarFila = false;            // the row display runs with (1, 1) after Form_Load and Cancel
    QString columnaBusqueda = QStringLiteral("Nombre");  // the column that "Buscar" searches
    QWidget* focoAlAgregar = nullptr;    // default: the first key control, else the first field
    QWidget* focoAlModificar = nullptr;  // default: the first field that is no key
    QWidget* focoAlDuplicar = nullptr;   // focused before the duplicate-key message (default: none)
  };

  // Builds the fixed controls; `formName` becomes the objectName, `caption` the window title.
  VentanaRegistro(const QString& formName, const QString& caption, unsigned botones, QWidget* parent = nullptr);
  ~VentanaRegistro() override;

  // Fixed controls.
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

  enum class Modo { Vista, Agregando, Modificando };
  Modo ModoActual() const { return modo_; }
  // Adding or modifying a record.
  bool EnEdicion() const;

  // The buttons' handlers (the buttons call them; a failure of the data layer is shown, not thrown).
  virtual void cmdAgregar_Click();
  virtual void cmdModificar_Click();
  virtual void cmdBorrar_Click();
  virtual void cmdGrabar_Click();
  virtual void cmdCancelar_Click();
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

  // ---- The window's part.
  // Save checks in screen order; a failing check shows its message and sets the focus (Rechazar does
  // both) and returns false. A check may also throw db::DbError: the Save handler reports it.
  virtual bool Validar() = 0;
  // The delete confirmation text.
  virtual QString Confirmacion_Borrado() = 0;
  // Columns without a control or derived from others, before the controls are written (it may set the
  // text of a control, or call SetValue for a column that has none).
  virtual void Completar() {}
  // Refusals; a refusal shows its own message and returns true.
  virtual bool Rechaza_Modificar() { return false; }
  virtual bool Rechaza_Borrar() { return false; }
  // Related-data check before deleting the current row (ExistenFilas with bound parameters).
  virtual bool Tiene_Datos_Relacionados() { return false; }
  // Deletes the current row: by default the recordset's Delete; a window may run a DELETE with the
  // row's key bound instead.
  virtual void Borrar_Registro();
  // After AddNew (presets) and after the edit of the current row began.
  virtual void Preparar_Nuevo() {}
  virtual void Preparar_Modificacion() {}
  // Cancel, before the pending change is dropped.
  virtual void Antes_De_Cancelar() {}
  // After the controls were bound again (Enlazar_Controles).
  virtual void Tras_Enlazar() {}
  // The row display: the grid's row-change handler (only in view mode; also called with (1, 1)).
  virtual void DataGrid1_RowColChange(int lastRow, int lastCol);
  // Shows a mode caption (Frame1's title; a window with more frames overrides it).
  virtual void Titulo(const QString& caption);

  // ---- The skeleton's procedures, for windows that depart from a step.
  // Runs the command again, binds the grid and every field to the recordset (first row current).
  void Enlazar_Controles();
  // Puts every control of the toggled kinds in the state of the current mode; the always-disabled ones
  // stay disabled.
  void Alternar_Habilitacion();
  // Back to view mode after Save or Cancel: toggle, view caption, key controls disabled, binder awake.
  void Volver_A_Vista();
  // The remembered row: the key of the current row (none when there is no current row).
  void Recordar_Fila();
  void Olvidar_Fila() { filaRecordada_.reset(); }
  bool HayFilaRecordada() const { return filaRecordada_.has_value(); }
  // Makes the remembered row current again (the first row when it is gone); no-op when none.
  void Volver_A_Fila_Recordada();

  // ---- Helpers.
  // A validation refusal: a critical box titled "Atención" with the message, then the focus on the
  // control. Returns false, so that a check reads `return Rechazar("...", txtAnio);`.
  bool Rechazar(const QString& mensaje, QWidget* foco);
  // Focus on a control; a composite control (a date picker) gives it to its first enabled part.
  static void Enfocar(QWidget* control);
  // Whether a query with bound parameters returns any row (the related-data checks).
  bool ExistenFilas(const QString& sql, const QVariantList& params);
  // Wires a key filter to a control.
  static void FiltrarTeclas(QWidget* control, int (*filtro)(int));
  // The window's data combos (what Desvincula_Controles clears).
  QList<QWidget*> CombosDeDatos();
  // Runs a handler, showing a failure in a critical box (ui::Guard); for handlers that are not wired
  // through ui::Connect or the On... wirings, which guard by themselves.
  void Proteger(const std::function<void()>& handler);

  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Disponer();
  void Ordenar_Tabulacion();
  void Modo_Vista_Inicial();
  void Form_Load();
  void Mostrar_Grabado();
  QWidget* FocoAlAgregar() const;
  QWidget* FocoAlModificar() const;
  QList<QPushButton*> Botones() const;

  Definicion def_;
  Modo modo_ = Modo::Vista;
  ui::ControlKinds alternados_;
  std::optional<QVariantList> filaRecordada_;
};

}  // namespace core
