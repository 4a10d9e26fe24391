#pragma once
// frmImpresionDDJJMensual01 ("Procesar DD.JJ. Mensual"): the monthly payment form of one advance.
//
// The print starters (the monthly window's print button and the print selector) position
// rsMuestraHeadDDJJMensual on the advance and show this window modally by its form name. On loading it
// runs the advance's lines (rsImpresionDDJJMovMensual), shows a copy of them in the grid with each line's
// tax cut to cents, computes the tax and the minimum, and fills the amount boxes:
//   - an advance not yet posted into its annual declaration (Marca False) takes its withholdings and
//     what earlier versions of the month paid, and the user may change the payment date, the currency,
//     the previous balance, the other advances, the other payments and the amount to pay; every change
//     recomputes the balance, the interest from the due-date table and the amount to deposit in the
//     chosen currency;
//   - a posted advance shows its stored amounts with every input closed; only its amount to deposit is
//     worked out again, at the quote of its stored date and currency.
//
// All amounts are computed on the boxes' texts as shown (reglas_impresionddjjmensual01.h). The window-level values below
// are what "Generar" reads.
#include <QDate>
#include <QDialog>
#include <QString>
#include <array>

#include "printing/reglas_impresionddjjmensual01.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace db {
class Recordset;
}

namespace ui {
class DataCombo;
class NullableDateEdit;
}  // namespace ui

namespace printing {

class frmImpresionDDJJMensual01 : public QDialog {
  Q_OBJECT

 public:
  // The form name under which the print starters open the window.
  static inline const QString kFormName = QStringLiteral("frmImpresionDDJJMensual01");

  // Builds the window and loads the advance at the current row of rsMuestraHeadDDJJMensual. A database
  // failure while loading escapes to the caller (core::MostrarVentana shows it).
  explicit frmImpresionDDJJMensual01(QWidget* parent = nullptr);

  // Shows the window modally and unloads it when it closes.
  static void Mostrar(QWidget* parent, int helpContext = 0);

  // ---- Window-level values, read by "Generar".
  QDate FechaVencimiento;          // due date of the advance; replaced by each interest computation
  double SaldoCalculado = 0;       // last balance computed; negative for a credit
  double TotalImponible = 0;       // sum of the taxable amounts, built when the form is generated
  double CotizacionPago = 1;       // quote of the payment currency on the payment date
  bool CotizacionExacta = false;   // a quote row exists for exactly the payment date
  bool HayImponibleMayor = false;  // some line has a taxable amount of 10000 or more
  // The quote can be divided by: a quote of 0 or less (never entered through the quotes register) is
  // no quote, the amount to deposit stays empty and the form cannot be generated.
  bool CotizacionUsable() const { return CotizacionPago > 0; }
  // Whether the advance was already posted when the window loaded it.
  bool Afectado() const { return marca_; }

  // ---- Controls, by their names.
  QLineEdit* txtNIbrutos = nullptr;
  QLineEdit* txtNombre = nullptr;
  QLineEdit* txtAnioDDJJ = nullptr;
  QLineEdit* txtNroDDJJ = nullptr;
  QLineEdit* txtAnticipo = nullptr;
  QLineEdit* txtNroAnticipo = nullptr;
  QLabel* lblDDJJ = nullptr;
  QLabel* lblDDJJm = nullptr;
  QTableView* DataGrid1 = nullptr;
  ui::NullableDateEdit* dpFechaPago = nullptr;
  ui::DataCombo* dcMoneda = nullptr;
  QLineEdit* txtImpuesto = nullptr;
  QLineEdit* txtDifMinimo = nullptr;
  QLineEdit* txtSubtotal = nullptr;
  std::array<QLineEdit*, 3> txtOS{};  // txtOS_0 previous balance, txtOS_1 other payments, txtOS_2 to pay
  QLineEdit* txtOtAnticipos = nullptr;
  QLineEdit* txtRetencion = nullptr;
  QLineEdit* txtSaldo = nullptr;
  QLineEdit* txtInteres = nullptr;
  QLineEdit* txtTotalInteres = nullptr;
  QLineEdit* txtImpDepositar = nullptr;
  QRadioButton* OpImprimir = nullptr;
  QRadioButton* OpWeb = nullptr;
  QPushButton* cmdImprimir = nullptr;
  QPushButton* cmdSalir = nullptr;

  // Recomputes balance, amount to pay, interest and amount to deposit; the origin is the txtOS element
  // the user left, 0 when another control asks.
  void Recalcular_Saldo(int origen);
  // The accumulated interest figure for a payment date, from the due-date table; sets FechaVencimiento.
  double Calcular_Tasa_Interes(const QDate& fechaPago);
  // Sets CotizacionPago and CotizacionExacta from the payment date and the chosen currency.
  void Obtener_Cotizacion();

 private:
  void Crear_Controles();
  void Form_Load();
  void Copiar_Lineas();
  void dcMoneda_Change();
  void dpFechaPago_Change();
  void txtOtAnticipos_LostFocus();
  void txtOS_LostFocus(int index);
  // "Generar" (cmdImprimir_Click) in its steps.
  void cmdImprimir_Click();
  // The check: a refusal is shown (core::MostrarRechazo) and gives false; otherwise the amounts are read.
  bool Verificar_Generacion(ImportesFormulario& importes);
  // The question for an advance not yet posted (sinAfectar); false when the answer is No.
  bool Confirmar_Afectacion(bool& sinAfectar);
  CodigosBarra Codigos_Barra(const ImportesFormulario& importes) const;
  // Why the advance may only be presented on the web; empty when the payment form may be printed.
  QString Motivo_Solo_Web(const ImportesFormulario& importes) const;
  // The quote of the payment date (when none was stored for it), and the work tables.
  void Escribir_Trabajo(const ImportesFormulario& importes);
  void Escribir_Codigos_Barra(const CodigosBarra& codigos);
  // Prints the payment form, or the certificate with its reason; returns the window the print opened.
  QWidget* Imprimir_Formulario(const QString& motivoWeb);
  // The money columns of the advance, after a Yes.
  void Guardar_Importes(const ImportesFormulario& importes);
  // The web file, from the amounts the check read.
  void Exportar_DDJJ_Mensual(const ImportesFormulario& importes, Currency totalImponible, const db::Recordset& lineas);
  void cmdSalir_Click();

  CajasImportes Leer_Cajas() const;
  void Mostrar_Cajas(const CajasImportes& cajas);

  QStandardItemModel* lineas_ = nullptr;  // the grid's copy of the advance's lines
  bool marca_ = false;
};

}  // namespace printing
