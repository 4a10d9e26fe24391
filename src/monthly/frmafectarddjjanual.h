#pragma once
// frmAfectarDDJJAnual: attaching the chosen advance to its annual declaration by hand ("Afectar"), or
// detaching a posted month from it ("Desafectar"). The monthly window opens it on the current row of
// rsHeadDDJJMensual and reads its advances again when it closes.
//
// The window shows the advance's lines and its amounts (tax, difference up to the minimum, subtotal,
// balances and payments); they are for reading only. Its one button attaches an advance not yet posted
// or detaches a posted one (see afectacion.h), says "La Operación se realizó con Exito" once the change
// is stored and closes; a failure changes nothing, is shown with its description, and the window stays.
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace ui {
class DataGrid;
class NullableDateEdit;
}  // namespace ui

namespace monthly {

class frmAfectarDDJJAnual : public QDialog {
  Q_OBJECT

 public:
  static const QString kTituloAfectar;     // "Afectar DD.JJ. Mensual a DD.JJ. Anual"
  static const QString kTituloDesafectar;  // "Desafectar DD.JJ. Mensual de DD.JJ. Anual"

  explicit frmAfectarDDJJAnual(QWidget* parent = nullptr);

  // Opens the window modally on the current advance and unloads it when it closes.
  static void Mostrar(QWidget* parent, int helpContext = 0);

  ui::DataGrid* DataGrid1 = nullptr;
  ui::NullableDateEdit* dpFechaPago = nullptr;
  QLineEdit* txtImpuesto = nullptr;
  QLineEdit* txtDifMinimo = nullptr;
  QLineEdit* txtSubtotal = nullptr;
  QLineEdit* txtOS[3] = {};
  QLineEdit* txtRetencion = nullptr;
  QLineEdit* txtOtAnticipos = nullptr;
  QLineEdit* txtInteres = nullptr;
  QLineEdit* txtTotalInteres = nullptr;
  QLineEdit* txtImpDepositar = nullptr;
  QLineEdit* txtSaldo = nullptr;
  QPushButton* cmdAfectarDesafectar = nullptr;
  QPushButton* cmdSalir = nullptr;

  void cmdAfectarDesafectar_Click();
  void cmdSalir_Click();

 private:
  void Form_Load();
  bool afectado_ = false;
};

}  // namespace monthly
