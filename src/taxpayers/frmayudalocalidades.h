#pragma once
// The locality look-up frmAyudaLocalidades ("Ayuda de Localidades"): a modal window over the shared
// recordset rsCargaLocalidad in which the user picks the locality of an address, browsing the grid or
// searching by postal code or by the beginning of the name.
//
// Hand-back: "Seleccionar" disables "Salir" and hides the window, "Salir" disables "Seleccionar" and
// hides it; the window's close box and Escape count as "Salir". The caller then reads which button is
// still enabled: cmdSeleccion enabled means a choice, and the chosen locality is the current row of
// core::de().rsCargaLocalidad (columns CodPostal, CodSubPostal, Localidad, Provincia and the
// province's name Nombre). "Seleccionar" is disabled while the recordset has no current row (after a
// search without a match, or on an empty list), so a choice always has a row behind it.
//
//   taxpayers::frmAyudaLocalidades w(this);
//   ui::ShowModal(&w);
//   if (w.cmdSeleccion->isEnabled()) {
//     db::Recordset& rs = core::de().rsCargaLocalidad;
//     txtLocalidad->setText(rs.Text("Localidad"));  ...
//   }
//
// or, shorter, `if (taxpayers::frmAyudaLocalidades::Elegir(this)) { ...read rsCargaLocalidad... }`.
//
// The sort that a search sets stays on the recordset after the window closes; the next window sorts it
// by name again when it loads.
#include "taxpayers/ventana_ayuda.h"

class QCloseEvent;
class QPushButton;

namespace ui {
class DataGrid;
}

namespace taxpayers {

class frmAyudaLocalidades : public VentanaAyuda {
  Q_OBJECT

 public:
  // The titles of the two searches (their input box and their "not found" message) and that message.
  static const QString kTituloBxCP;      // "Busqueda por Código Postal"
  static const QString kTituloBxNombre;  // "Busqueda por Nombre"
  static const QString kNoExiste;        // "Atención !!! No existe la Localidad solicitada"

  // Form_Load: runs CargaLocalidad when its recordset is closed, sorts it by name, makes its first row
  // current when none is, and restores the default mouse pointer.
  explicit frmAyudaLocalidades(QWidget* parent = nullptr);
  ~frmAyudaLocalidades() override;

  // Shows the look-up modally and tells whether the user chose a locality; the choice is then the
  // current row of core::de().rsCargaLocalidad.
  static bool Elegir(QWidget* parent = nullptr);

  QPushButton* cmdBxCP = nullptr;      // "... por Código Postal"
  QPushButton* cmdBxNombre = nullptr;  // "... por Nombre"

  void cmdBxCP_Click();
  void cmdBxNombre_Click();

 protected:
  db::Recordset& Lista() const override;
};

}  // namespace taxpayers
