#pragma once
// frmImpresionDDJJAnual ("Impresión DD.JJ. Anual"): lists the annual declarations of one year and prints
// the chosen one (the form with its annexes) or writes its diskette file. Only the latest declaration of
// a taxpayer and year can be processed. Opened modeless from the menu over every taxpayer of the previous
// year, and modal from the annual declaration window over that window's taxpayer; both fill the list
// through Posiciona. The chosen declaration is the current row of de().rsMuestraHeadDDJJAnual.
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class DataGrid;
class NullableDateEdit;
}

namespace annual_print {

inline const QString kSinDeclaraciones = QStringLiteral("Atención !!! No existen Declaraciones Juradas a Procesar");
inline const QString kSinSuscriptor = QStringLiteral(
    "Atención !!! Este contribuyente no tiene cargado los Datos Suscriptor de la presente DDJJ, por lo que el "
    "proceso será abortado. Para cargarlo deberá ir a Administración - Contribuyentes \u2013 Datos Generales");

class frmImpresionDDJJAnual : public QDialog {
  Q_OBJECT

 public:
  static const QString kCaption;  // "Impresión DD.JJ. Anual"

  explicit frmImpresionDDJJAnual(QWidget* parent = nullptr);

  // The window's registered opener: from the annual declaration window (its form "frmHeadDDJJ" as the
  // parent) modal over the current declaration's year and taxpayer, with the year box disabled; from
  // anywhere else (the menu) modeless over every taxpayer's declarations of the previous year, the year
  // box showing that year.
  static void Mostrar(QWidget* parent, int helpContext = 0);

  QGroupBox* Frame1 = nullptr;
  QLineEdit* txtSel_0 = nullptr;
  QLabel* lblFieldLabel[3] = {};  // "Fecha:", "Emitido en:", "Año:"
  ui::DataGrid* DataGrid1 = nullptr;
  QGroupBox* Frame2 = nullptr;
  QRadioButton* OpImprimir = nullptr;
  QRadioButton* OpGrabarDsk = nullptr;
  QLineEdit* txtEmitidoEn = nullptr;
  ui::NullableDateEdit* dpFechaEmision = nullptr;
  QPushButton* cmdImprimir = nullptr;
  QPushButton* cmdSalir = nullptr;

  // Lists the year's declarations, of one taxpayer when nib is not 0.
  void Posiciona(int anio, double nib);

  void DataGrid1_RowColChange();
  void txtSel_LostFocus();
  void cmdImprimir_Click();
  void cmdSalir_Click();

 private:
  void Imprimir_DDJJ_Anual();
  void Grabar_Diskette();
};

}  // namespace annual_print
