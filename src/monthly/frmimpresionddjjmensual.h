#pragma once
// frmImpresionDDJJMensual ("Impresión DD.JJ. Mensual"): the print selector of the main menu. It lists
// every taxpayer's advances of one year and month that have a due date, and prints the chosen one through
// the payment form window (frmImpresionDDJJMensual01, opened by its form name), then posts it when the
// user agreed there. Only the newest version of a month within its annual declaration can be printed.
#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace ui {
class DataGrid;
}

namespace monthly {

class frmImpresionDDJJMensual : public QDialog {
  Q_OBJECT

 public:
  static const QString kCaption;  // "Impresión DD.JJ. Mensual"

  explicit frmImpresionDDJJMensual(QWidget* parent = nullptr);
  static void Mostrar(QWidget* parent, int helpContext = 0);

  QGroupBox* Frame1 = nullptr;
  QLineEdit* txtSel[2] = {};  // txtSel_0 the year, txtSel_1 the month
  ui::DataGrid* DataGrid1 = nullptr;
  QPushButton* cmdImprimir = nullptr;
  QPushButton* cmdSalir = nullptr;

  void txtSel_LostFocus(int index);
  void DataGrid1_RowColChange();
  void cmdImprimir_Click();
  void cmdSalir_Click();
};

}  // namespace monthly
