#pragma once
// The base of the look-up windows (localities, activities): a grid over a shared recordset of the data
// environment and the hand-back protocol that every caller relies on.
//
// "Seleccionar" disables "Salir" and ends the modal show; "Salir" (also Escape and the close box)
// disables "Seleccionar" and ends it. The caller then reads which button is still enabled: cmdSeleccion
// enabled means a choice, and the choice is the recordset's current row. "Seleccionar" is disabled while
// the recordset has no current row (an empty list, a search without a match), so a choice always has a
// row behind it. Enter in the grid is "Seleccionar"; on a button it presses that button.
#include <QDialog>
#include <QList>

class QCloseEvent;
class QPushButton;

namespace db {
class Recordset;
}
namespace ui {
class DataGrid;
}

namespace taxpayers {

class VentanaAyuda : public QDialog {
  Q_OBJECT

 public:
  // True once the window was left with "Seleccionar" on a current row.
  bool Elegido() const;

  ui::DataGrid* DataGrid1 = nullptr;
  QPushButton* cmdSeleccion = nullptr;  // "Seleccionar"
  QPushButton* cmdSalir = nullptr;      // "Salir"

  void cmdSeleccion_Click();
  void cmdSalir_Click();

 public slots:
  // Escape: the same as "Salir".
  void reject() override;

 protected:
  VentanaAyuda(const QString& formName, const QString& caption, QWidget* parent);

  // The shared recordset whose current row is handed back.
  virtual db::Recordset& Lista() const = 0;
  // Binds the grid to the recordset and makes "Seleccionar" follow its current row.
  void Seguir(db::Recordset& rs);
  // A button of the window; like every button of the program, it is no default button: Enter presses it
  // when it has the focus.
  QPushButton* Boton(const QString& name, const QString& caption);
  // Tab visits the controls in this order, the order in which they stand on the screen (the base's own
  // controls are made before the window's, so the creation order is not the screen's).
  void Ordenar_Tabulacion(const QList<QWidget*>& orden);

  void closeEvent(QCloseEvent* event) override;
  bool Terminado() const { return terminado_; }

 private:
  // "Seleccionar" follows the recordset's current row until a button has been pressed.
  void ActualizarSeleccion();

  bool terminado_ = false;  // a button has handed the result back
};

}  // namespace taxpayers
