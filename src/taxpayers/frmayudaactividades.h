#pragma once
// The activity look-up frmAyudaActividades ("Actividades según Nomenclador"): a modal window over the
// shared recordset rsNomencladorActividadesGral (the activities of one activity code list) in which the
// user picks an activity, narrowing the list to the names that contain a word.
//
// The grid and the two detail boxes (what the activity includes and what it does not) follow the
// recordset's current row. The window lists only rows with a name; a search lists the named rows whose
// name contains the text of txtSNombre anywhere (taken literally, an apostrophe or a '*' is just a
// character), an empty search lists every named row again.
//
// Hand-back, as in the locality look-up: "Seleccionar" disables "Salir" and hides the window, "Salir"
// (also Escape and the close box) disables "Seleccionar" and hides it. cmdSeleccion still enabled means
// a choice: the current row of core::de().rsNomencladorActividadesGral (Actividad, Nombre). "Seleccionar"
// is disabled while no row is current (an empty list, a search without a match).
//
//   if (taxpayers::frmAyudaActividades::Elegir(this, nomenclador)) {
//     db::Recordset& rs = core::de().rsNomencladorActividadesGral;
//     ... rs.Value("Actividad"), rs.Text("Nombre") ...
//   }
//
// or by hand: construct the window, run core::de().NomencladorActividadesGral(nomenclador), call
// Cargar() (which does both), ui::ShowModal(&w), then test w.cmdSeleccion->isEnabled(). The filter stays
// on the recordset after the window closes.
#include <QVariant>

#include "taxpayers/ventana_ayuda.h"

class QCloseEvent;
class QShowEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class Binder;
class DataGrid;
}

namespace taxpayers {

class frmAyudaActividades : public VentanaAyuda {
  Q_OBJECT

 public:
  // Form_Load: binds the grid and the detail boxes to rsNomencladorActividadesGral, lists the named rows
  // when the recordset is open, restores the default mouse pointer.
  explicit frmAyudaActividades(QWidget* parent = nullptr);
  ~frmAyudaActividades() override;

  // Runs NomencladorActividadesGral for the code list and lists its named rows.
  void Cargar(const QVariant& nomenclador);

  // Loads the code list, shows the look-up modally and tells whether the user chose an activity; the
  // choice is then the current row of core::de().rsNomencladorActividadesGral.
  static bool Elegir(QWidget* parent, const QVariant& nomenclador);

  QLabel* lblIncluye = nullptr;       // "Incluye:"
  QPlainTextEdit* txtIncluye = nullptr;
  QLabel* lblNoIncluye = nullptr;     // "No Incluye:"
  QPlainTextEdit* txtNoIncluye = nullptr;
  QLabel* lblSNombre = nullptr;       // "Buscar Actividades relacionadas al Dato:"
  QLineEdit* txtSNombre = nullptr;
  QPushButton* cmdBxNombre = nullptr;  // "...."

  void cmdBxNombre_Click();

 protected:
  db::Recordset& Lista() const override;
  // A caller that ran the command after constructing the window finds its rows listed as the load does.
  void showEvent(QShowEvent* event) override;
 private:
  // Lists the rows with a non-blank name (the window's whole list).
  void FiltrarConNombre();

  ui::Binder* binder_ = nullptr;
};

}  // namespace taxpayers
