#pragma once
// frmImpresion ("Impresión de Formularios"): the official forms filled from the registers of the active
// taxpayer. The user picks a form (opForm_n), enters the place and date of issue and, for the forms that
// take them, the observations, and presses "Imprimir": the window empties the work tables, checks the
// taxpayer's data (printing/formularios_registro.h), writes the sheets and prints the form's report file
// through the main window's report control. It stays open with its entries after a print.
#include <QDialog>
#include <QMap>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class NullableDateEdit;
}

namespace printing {

struct DatosFormulario;

class frmImpresion : public QDialog {
  Q_OBJECT

 public:
  static const QString kCaption;  // "Impresión de Formularios"
  static constexpr int kMaxObservaciones = 145;

  explicit frmImpresion(QWidget* parent = nullptr);

  // Opens the window modally (the menu's "&Formularios Varios") and unloads it when it closes.
  static void Mostrar(QWidget* parent, int helpContext = 0);

  // ---- Controls (objectName = member name; the option array opForm_n).
  QGroupBox* Frame2 = nullptr;
  QMap<int, QRadioButton*> opForm;  // indices 0, 1, 2, 3, 4 and 7
  QGroupBox* Frame1 = nullptr;
  QLineEdit* txtEmitidoEn = nullptr;
  ui::NullableDateEdit* dpFechaEmision = nullptr;
  QLabel* Label3 = nullptr;
  QPlainTextEdit* txtObserv = nullptr;
  QPushButton* cmdImprimir = nullptr;
  QPushButton* cmdSalir = nullptr;
  QPushButton* cmdOtroContrib = nullptr;

  // The chosen form's index; kNingunFormulario until one is chosen.
  int FormularioSeleccionado = 0;

  // ---- Handlers.
  void Form_Load();
  void opForm_Click(int index);
  void cmdImprimir_Click();
  void cmdOtroContrib_Click();
  void cmdSalir_Click();

 private:
  void Construir();
  void Conectar();
  // Reads the active taxpayer, the window's entries and, as the form needs them, the activities and
  // firm members into the print's record.
  void LeerDatos(DatosFormulario& d);
  void Rechazar(const QString& mensaje, const QString& foco);
};

}  // namespace printing
