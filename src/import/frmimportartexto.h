#pragma once
// frmImportar ("Obtener Datos Externos"): imports a text file of withholdings and monthly taxable amounts
// of the active taxpayer (see archivo_texto_importacion.h). The user types the file's path or picks it
// with "....", and "Confirma Importación de datos" runs the import; its progress, refusals and closing
// counts are written into the report box, and the window stays open until "Salir".
//
// An unexpected failure (a missing or empty file, a database error) shows its description in a critical
// box titled "Error " and its number; nothing of that import stays posted.
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace importacion {

class frmImportar : public QDialog {
  Q_OBJECT

 public:
  explicit frmImportar(QWidget* parent = nullptr);

  // Opens the window modally, as the menu item does, and unloads it when it closes.
  static void Mostrar(QWidget* parent, int helpContext = 0);

  QLabel* Label1 = nullptr;
  QLineEdit* txtArchivo = nullptr;
  QPushButton* cmdBuscar = nullptr;
  QPlainTextEdit* txtDetalle = nullptr;
  QPushButton* cmdImportar = nullptr;
  QPushButton* cmdCancelar = nullptr;

  // The report as it was built, with its CR LF line breaks (the box shows it line by line).
  QString Detalle() const { return detalle_; }

  // The filter of the Open dialog: text files, then all files.
  static const QString kFiltroAbrir;

 private:
  void cmdBuscar_Click();
  void cmdImportar_Click();
  void cmdCancelar_Click();
  void Informar(const QString& texto, bool reemplazar);

  QString detalle_;
};

}  // namespace importacion
