#pragma once
// frmCotizacion ("Cotizaciones de Moneda"): the quote of a currency on a date, one row of the table
// Cotizacion per currency and date, kept in the register window. Quotes are only added and deleted here
// (there is no "Modificar"); the monthly payment form reads them.
//
// Save checks, in screen order: a currency chosen, a quote other than 0 (an empty or non-numeric text
// is 0, so the "0" that Add proposes must be replaced) and not above 1. After a save the list is read
// again and its first row, the newest date, is current. The date always holds a day (Add proposes
// today's) and is written as it is; a delete removes exactly the current row's currency and date.
#include <QString>

#include "shell/ventana_registro.h"

class QLineEdit;

namespace ui {
class DataCombo;
class NullableDateEdit;
}

namespace registers {

class frmCotizacion : public core::VentanaRegistro {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 118;

  explicit frmCotizacion(QWidget* parent = nullptr);

  // Opens the window modally (help context 0: the window's own) and unloads it when it closes.
  static void Mostrar(QWidget* parent, int helpContext = 0) { MostrarModal<frmCotizacion>(parent, helpContext); }

  // The quote typed in the box, read with "." (or the decimal separator in force) as the decimal point;
  // an empty or non-numeric text is 0.
  static double ValorCotizacion(const QString& texto);

  ui::DataCombo* dcMoneda = nullptr;
  ui::NullableDateEdit* dpFecha = nullptr;
  QLineEdit* txtCotizacion = nullptr;

 protected:
  bool Validar() override;
  QString Confirmacion_Borrado() override;
  void Preparar_Nuevo() override;
  void Completar() override;
  void Borrar_Registro() override;
};

}  // namespace registers
