#pragma once
// The register panel: the one skeleton of every place that keeps a table, as a widget that a window or a
// tab holds. The register windows hold one each (core::VentanaRegistro); a tab of a declaration window
// derives a panel of its own and puts it on its page.
//
// The panel works directly on the shared recordset of its command in the data environment: its input
// controls are bound to the recordset's columns, "Agregar" starts an AddNew, "Modificar" an edit of the
// current row, and "Grabar" writes the controls into the recordset and calls Update. The recordset is
// not the panel's: it stays open and positioned after the panel is gone.
//
// Fixed controls, named by the owner (Nombres): the frame around the record's input controls, whose
// title is the mode caption; the grid of all records, whose selected row is the recordset's current row;
// the buttons Agregar, Modificar (optional), Borrar, Grabar and Cancelar. The owner may add buttons of
// its own to the buttons' row (AgregarBoton): they browse, so they are enabled in view mode only.
//
// Modes: the panel is in one mode at a time (Modo: view, adding or modifying), and the controls follow
// it. In view mode the grid and the browsing buttons are enabled, "Grabar", "Cancelar" and every input
// control disabled; in the two edit modes it is the exact opposite. While editing, the binder is
// suspended, so nothing the user typed is ever overwritten by the recordset. ModoCambiado is emitted
// once a flow has changed the mode (the window that holds a tab keeps its other tabs and its header
// disabled while the tab edits); Grabado once a save has gone through.
//
// A tab derives from the panel and from its hooks (GanchosRegistro: the tab is its own owner), fills in
// a Definicion and calls Cargar with itself as the owner at the end of its constructor:
//
//   PanelRetenciones::PanelRetenciones(QWidget* parent)
//       : PanelRegistro({"Frame3", "DataGrid4", {"cmdAgregarR", "Agregar"}, {"cmdModifR", "Modificar"},
//                        {"cmdBorrarR", "Borrar"}, {"cmdGrabarR", "Grabar"}, {"cmdCancelarR", "Cancelar"}},
//                       parent) {
//     auto* campos = new QGridLayout(Frame1);     // the input controls go inside the frame
//     txtAnticipo = ...;
//     DataGrid1->SetColumns({...});
//     Definicion d;
//     d.textos = {...};
//     d.registros = &de().rsRetencionesxDDJJ;
//     d.comando = [] { de().RetencionesxDDJJ(...); };
//     d.campos = {{txtAnticipo, "Anticipo", ui::BindAs::Number}, ...};
//     Cargar(d, *this);                            // lays out, wires the buttons, binds the controls
//   }
//
// and overrides Validar (its Save checks in screen order) and Confirmacion_Borrado, plus whichever of the
// other hooks of GanchosRegistro below its departures need. Handlers that reach the database show a
// failure's description instead of letting it escape into the event loop: Save in a plain box, every
// other button through ui::Guard in a critical one. Escape while a
// record is being edited goes no further than the panel: the window that holds it stays open.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/rechazo.h"
#include "platform/db/recordset.h"
#include "platform/ui/binder.h"
#include "platform/ui/controls.h"

class QGroupBox;
class QHBoxLayout;
class QPushButton;

namespace ui {
class DataGrid;
}

namespace core {

class PanelRegistro;

// What the owner of a register panel does its own way: the hooks of the panel's flows. The panel is not
// an owner itself: its flows reach the hooks only through the owner given to Cargar, so a step that
// forgets whose hook it asks does not compile. A tab's panel is its own owner (it derives from
// PanelRegistro and from GanchosRegistro and hands itself to Cargar); a register window owns the panel it
// holds (core::VentanaRegistro is a GanchosRegistro and hands itself to its panel). A new hook is one
// declaration here, with its default, and its call in the panel's flow (`duenio_->Hook()`).
class GanchosRegistro {
 public:
  virtual ~GanchosRegistro() = default;
  GanchosRegistro(const GanchosRegistro&) = delete;
  GanchosRegistro& operator=(const GanchosRegistro&) = delete;

  // The buttons' handlers (the buttons call them; a failure of the data layer is shown, not thrown). By
  // default the panel's own flow, which an owner that overrides one calls as its base.
  virtual void cmdAgregar_Click();
  virtual void cmdModificar_Click();
  virtual void cmdBorrar_Click();
  virtual void cmdGrabar_Click();
  virtual void cmdCancelar_Click();

 protected:
  GanchosRegistro() = default;

  // Save checks in screen order; a failing check shows its message and sets the focus (Rechazar does
  // both) and returns false. A check may also throw db::DbError: the Save handler reports it.
  virtual bool Validar() = 0;
  // The delete confirmation text.
  virtual QString Confirmacion_Borrado() = 0;
  // Columns without a control or derived from others, before the controls are written (it may set the
  // text of a control, or call SetValue for a column that has none).
  virtual void Completar() {}
  // Refusals; a refusal shows its own message and returns true. Each is asked first, before the panel
  // looks for a row: a list without rows does not hide the owner's refusal.
  virtual bool Rechaza_Agregar() { return false; }
  virtual bool Rechaza_Modificar() { return false; }
  virtual bool Rechaza_Borrar() { return false; }
  // Related-data check before deleting the current row (ExistenFilas with bound parameters).
  virtual bool Tiene_Datos_Relacionados() { return false; }
  // Deletes the current row: by default the recordset's Delete; an owner may run a DELETE with the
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
  // Shows a mode caption (by default the frame's title, ui::SetFrameCaption; an owner with more frames
  // overrides it).
  virtual void Titulo(const QString& caption);

 private:
  friend class PanelRegistro;
  PanelRegistro* servido_ = nullptr;  // the panel these hooks serve, from its Cargar on
};

class PanelRegistro : public QWidget {
  Q_OBJECT

 public:
  enum class Modo { Vista, Agregando, Modificando };
  Q_ENUM(Modo)

  // A fixed button: its objectName and caption.
  struct NombreBoton {
    QString nombre;
    QString texto;
  };

  // The objectNames (and the buttons' captions) of the fixed controls; by default a register window's.
  struct Nombres {
    QString marco = QStringLiteral("Frame1");
    QString grilla = QStringLiteral("DataGrid1");
    NombreBoton agregar{QStringLiteral("cmdAgregar"), QStringLiteral("Agregar")};
    NombreBoton modificar{QStringLiteral("cmdModificar"), QStringLiteral("Modificar")};  // empty name: none
    NombreBoton borrar{QStringLiteral("cmdBorrar"), QStringLiteral("Borrar")};
    NombreBoton grabar{QStringLiteral("cmdGrabar"), QStringLiteral("Grabar")};
    NombreBoton cancelar{QStringLiteral("cmdCancelar"), QStringLiteral("Cancelar")};
  };

  // The panel's texts.
  struct Textos {
    QString agregar;        // caption of the frame while adding ("  Agregar Vencimientos  ")
    QString modificar;      // caption of the frame while modifying
    QString consulta;       // caption of the frame in view mode (usually empty)
    QString existente;      // duplicate-key message ("Atención !!!  Vencimiento Existente")
    QString tituloBorrado;  // title of the delete confirmation
  };

  // One bound input control.
  struct Campo {
    QWidget* control = nullptr;
    QString columna;
    ui::BindAs como = ui::BindAs::Auto;
  };

  // What the owner fills in.
  struct Definicion {
    Textos textos;
    db::Recordset* registros = nullptr;  // the shared recordset of the command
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
    bool recordarFila = false;           // Add and Modify remember the row; Cancel returns to it
    bool desvincularAlCancelar = false;  // Cancel clears the data field of the data combos first
    bool mostrarFila = false;            // the row display runs with (1, 1) after loading and Cancel
    QWidget* focoAlAgregar = nullptr;    // default: the first key control, else the first field
    QWidget* focoAlModificar = nullptr;  // default: the first field that is no key
    QWidget* focoAlDuplicar = nullptr;   // focused before the duplicate-key message (default: none)
  };

  // Builds the fixed controls under the owner's names.
  explicit PanelRegistro(const Nombres& nombres, QWidget* parent = nullptr);
  ~PanelRegistro() override;

  // Fixed controls (whatever their objectNames).
  QGroupBox* Frame1 = nullptr;
  ui::DataGrid* DataGrid1 = nullptr;
  QPushButton* cmdAgregar = nullptr;
  QPushButton* cmdModificar = nullptr;  // nullptr when the owner named none
  QPushButton* cmdBorrar = nullptr;
  QPushButton* cmdGrabar = nullptr;
  QPushButton* cmdCancelar = nullptr;

  ui::Binder* Binder1 = nullptr;

  // One more browsing button at the end of the buttons' row (enabled in view mode only; its handler is
  // the owner's). Before Cargar it also takes its place in the tab order.
  void AgregarBoton(QPushButton* boton);
  // The fixed buttons, then the owner's, in the row's order.
  QList<QPushButton*> Botones() const;

  Modo ModoActual() const { return modo_; }
  // Adding or modifying a record.
  bool EnEdicion() const;

  // ---- Set-up, called once at the end of the owner's constructor: keeps the definition and the owner
  // whose hooks the flows call (a tab hands itself), lays out the frame, the grid and the buttons (unless
  // the panel already has a layout), puts the tab order in screen order, wires the buttons and the grid,
  // enters view mode and binds the controls (Form_Load).
  void Cargar(const Definicion& definicion, GanchosRegistro& duenio);
  const Definicion& Def() const { return def_; }
  db::Recordset& Registros() const { return *def_.registros; }
  // The widget whose controls the mode toggles and the set-up looks at: the panel itself, unless the
  // owner spreads the panel's controls over a window of its own and says so before Cargar.
  void Ambito(QWidget* ambito) { ambito_ = ambito; }
  QWidget* Ambito() const { return ambito_ ? ambito_ : const_cast<PanelRegistro*>(this); }
  // Lays out the frame, the grid and the buttons' row on the panel and puts the tab order in screen order.
  void Disponer();

  // ---- The skeleton's procedures, for owners that depart from a step.
  // Runs the command again, binds the grid and every field to the recordset (first row current). The
  // window that holds a tab calls it to show the tab again (another declaration chosen).
  void Enlazar_Controles();
  // Puts every control of the toggled kinds in the state of the current mode; the always-disabled ones
  // stay disabled.
  void Alternar_Habilitacion();
  // Back to view mode: toggle, view caption, key controls disabled, binder awake; ModoCambiado.
  void Volver_A_Vista();
  // The remembered row: the key of the current row (none when there is no current row).
  void Recordar_Fila();
  void Olvidar_Fila() { filaRecordada_.reset(); }
  // Makes the remembered row current again (the first row when it is gone); no-op when none.
  void Volver_A_Fila_Recordada();

  // ---- Helpers, for the owner's hooks and handlers.
  // A validation refusal: a critical box titled "Atención" with the message, then the focus on the
  // control. Returns false, so that a check reads `return Rechazar("...", txtAnio);`.
  bool Rechazar(const QString& mensaje, QWidget* foco);
  // A rule's refusal, shown over the window that holds the panel (core::MostrarRechazo: the control's
  // tab raised, the message, the focus on the control). Returns false.
  bool Rechazar(const Rechazo& rechazo);
  // Focus on a control; a composite control (a date picker) gives it to its first enabled part.
  static void Enfocar(QWidget* control);
  // Whether a query with bound parameters returns any row (the related-data checks).
  static bool ExistenFilas(const QString& sql, const QVariantList& params);
  // Wires a key filter to a control.
  static void FiltrarTeclas(QWidget* control, int (*filtro)(int));
  // The data combos among the panel's controls (what Desvincula_Controles clears).
  QList<QWidget*> CombosDeDatos();
  // Runs a handler, showing a failure in a critical box (ui::Guard); for handlers that are not wired
  // through ui::Connect or the On... wirings, which guard by themselves.
  static void Proteger(const std::function<void()>& handler);

 signals:
  // After every change of mode: the end of Add and Modify, of a Save that went through and of Cancel.
  void ModoCambiado(core::PanelRegistro::Modo modo);
  // After a Save that went through, once the saved row is shown.
  void Grabado();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  friend class GanchosRegistro;
  class AlTerminar;

  // The panel's own flows, which the owner's button handlers run by default.
  void Agregar();
  void Modificar();
  void Borrar();
  void Grabar();
  void Cancelar();

  void Ordenar_Tabulacion();
  void Modo_Vista_Inicial();
  void Form_Load();
  void Poner_Vista();
  void Anunciar_Modo();
  void Mostrar_Grabado();
  QWidget* FocoAlAgregar() const;
  QWidget* FocoAlModificar() const;

  GanchosRegistro* duenio_ = nullptr;  // whose hooks the flows call (Cargar)
  Definicion def_;
  Modo modo_ = Modo::Vista;
  Modo anunciado_ = Modo::Vista;
  ui::ControlKinds alternados_;
  std::optional<QVariantList> filaRecordada_;
  QList<QPushButton*> botonesExtra_;
  QHBoxLayout* filaBotones_ = nullptr;
  QWidget* ambito_ = nullptr;
  bool cargado_ = false;
};

}  // namespace core
