#pragma once
// frmVencimientos ("Vencimientos"): the due dates of the monthly advances and their interest rates, one
// row of the table Vencimientos per year and advance number, kept in the register window.
//
// The list (rsVencimientos) shows the newest year first and the advances of a year in ascending order;
// a saved row stays current and takes its place in that order. Save checks, in screen order: the year
// (1995 to 2050), the advance number (1 to 12), the due date (required) and the due date's year (the
// advance's year or the next one); an empty or non-numeric year or advance number counts as out of
// range. A due date that some monthly advance uses cannot be deleted.
#include <QString>

#include "shell/ventana_registro.h"

class QLineEdit;

namespace ui {
class NullableDateEdit;
}

namespace registers {

class frmVencimientos : public core::VentanaRegistro {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 62;

  explicit frmVencimientos(QWidget* parent = nullptr);

  // Opens the window modally (help context 0: the window's own) and unloads it when it closes.
  static void Mostrar(QWidget* parent, int helpContext = 0) { MostrarModal<frmVencimientos>(parent, helpContext); }

  QLineEdit* txtAnioAnticipo = nullptr;
  QLineEdit* txtAnticipo = nullptr;
  ui::NullableDateEdit* dpFechaVto = nullptr;
  QLineEdit* txtPorcInteres = nullptr;

 protected:
  bool Validar() override;
  void Completar() override;
  QString Confirmacion_Borrado() override;
  bool Tiene_Datos_Relacionados() override;
  void Borrar_Registro() override;
};

}  // namespace registers
