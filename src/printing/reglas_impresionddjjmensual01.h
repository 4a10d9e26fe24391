#pragma once
// The amounts of the monthly payment form, computed as the window shows them.
//
// Every step reads the texts of the amount boxes as they stand on the screen, converts them to the
// fixed-point Currency, and writes its results back as text with two decimals ("#,##0.00", the
// interest rate "##0.00"). So a value that a later step uses is always the value the user sees: the
// subtotal is the sum of the two shown texts, not of the unrounded amounts behind them.
//
// The routines work on CajasImportes, the texts of the boxes, and know nothing of the window; the window
// gathers its boxes into one, calls them and shows the result.
#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/currency.h"
#include "core/rechazo.h"
#include "printing/codigos_barra.h"
#include "printing/formulario_pago.h"

namespace db {
class Connection;
}

namespace printing {

// ---------------------------------------------------------------- one box

// Every box is read by the one amount reader, core::LeerImporte (core/importe.h): the rightmost "." or ","
// is the decimal one, the others group thousands ("1,234.56" is 1234.56, "-5.00" is -5). The boxes the
// program fills (tax, minimum, withholdings, other advances, balance) may hold a negative amount: the
// withholdings of a month add up to less than zero when a refund outweighs them. While the screen is
// recomputed, a box that holds no amount counts as nothing; "Generar" refuses it (VerificarGeneracion).
// An amount as the boxes show it: "#,##0.00".
QString FormatoImporte(Currency importe);
QString FormatoImporte(double importe);
// An interest rate as computed: "##0.00".
QString FormatoTasa(double tasa);
// What a box the user types in shows once the user leaves it: its amount, formatted; "" and a text that
// holds no amount (a lone separator) show "0.00", so the user sees what the box counts as before anything
// is generated. Such a box takes no sign, so a negative amount gives "0.00".
QString Reformatear(const QString& texto);
// What a box shows while the user types in it: the text without the thousands separators of its format
// ("1,234.50" gives "1234.50"), so that every character it holds is one the box takes.
QString TextoEditable(const QString& texto);

// ---------------------------------------------------------------- the boxes

// The texts of the amount boxes, by the names of the window's controls.
struct CajasImportes {
  QString Impuesto;                 // txtImpuesto: the advance's tax
  QString DifMinimo;                // txtDifMinimo: what the minimum exceeds the tax by
  QString Subtotal;                 // txtSubtotal
  std::array<QString, 3> OS;        // txtOS_0 previous balance, txtOS_1 other payments, txtOS_2 amount to pay
  QString OtAnticipos;              // txtOtAnticipos: what earlier issues of the month paid
  QString Retencion;                // txtRetencion: withholdings of the month
  QString Saldo;                    // txtSaldo: balance, never below 0.00
  QString Interes;                  // txtInteres: interest rate in percent
  QString TotalInteres;             // txtTotalInteres: interest amount
  QString ImpDepositar;             // txtImpDepositar: amount to deposit, in the chosen currency
};

// The indexes of txtOS.
enum : int { kSaldoAnterior = 0, kOtrosPagos = 1, kImportePagar = 2 };

// The tax and the minimum of the advance into the boxes: txtImpuesto the tax (as Calcula_Impuesto_Anticipo
// gives it, cut to two decimals and written with SeparadorDecimal), txtDifMinimo the minimum less the tax
// when that is not negative (else 0.00), txtSubtotal the sum of the two shown texts.
void CargarImpuesto(CajasImportes& cajas, Currency minimo, const QString& impuesto);

// The balance: subtotal less previous balance, withholdings, other advances and other payments. Shows it
// in txtSaldo (0.00 when it is not above 0: a credit is not shown as a negative balance) and returns it,
// negative for a credit.
double CalcularSaldo(CajasImportes& cajas);

// What Recalcular_Saldo needs besides the boxes.
struct Recalculo {
  int origen = 0;             // the txtOS element the user left; 0 when another control asks
  QDate fechaPago;            // dpFechaPago
  QDate fechaVto;             // the advance's due date; no interest when it is unknown
  // The accumulated interest figure for the payment date (Calcular_Tasa_Interes); asked for only when
  // interest is due.
  std::function<double()> figuraInteres;
  // The quote of the payment currency on the payment date (Obtener_Cotizacion); asked for every time.
  std::function<double()> cotizacion;
};

// Recomputes balance, amount to pay, interest and amount to deposit, in this order:
//   the balance as CalcularSaldo; the amount to pay (txtOS_2) := the shown balance unless the user has
//   just left txtOS_2 (origin 2), whose typed amount stays; interest 0.00, and, when the amount to pay
//   is above 0 and the payment date is later than the due date, txtInteres := figure / 30 ("##0.00") and
//   txtTotalInteres := amount to pay × txtInteres / 100; then the quote, and the amount to deposit.
// Returns the balance (SaldoCalculado).
double Recalcular_Saldo(CajasImportes& cajas, const Recalculo& datos);

// (amount to pay + interest) / quote, with two decimals; "" when the quote is 0 or less, which is no
// quote at all (the amount could not be paid in that currency).
QString ImporteADepositar(Currency importe, Currency intereses, double cotizacion);

// The stored amounts of an advance that is already posted; Null columns are empty.
struct AnticipoGuardado {
  std::optional<Currency> SaldoAnterior;
  std::optional<Currency> TotalRetenciones;
  std::optional<Currency> OtrosAnticipos;
  std::optional<Currency> OtrosPagos;
  std::optional<Currency> TasaInteres;
  std::optional<Currency> TotalIntereses;
  std::optional<Currency> TotalPago;
};

// A posted advance shows its stored amounts ("#,##0.00", Null as 0.00) and recomputes nothing but the
// balance and the amount to deposit at the given quote. Returns the balance (SaldoCalculado).
double CargarGuardado(CajasImportes& cajas, const AnticipoGuardado& guardado, double cotizacion);

// The other advances of the month: of the earlier versions' TAntAnteriores, in key order, the last one
// that is not 0 (each posted version's figure already holds what the versions before it paid); 0 when
// there is none. Null counts as 0.
Currency OtrosAnticipos(const std::vector<std::optional<Currency>>& anteriores);

// ---------------------------------------------------------------- interest

// One row of the due-date table, as ObtieneVtos gives it.
struct Vencimiento {
  int AnioAnticipo = 0;
  int Anticipo = 0;
  QDate FechaVto;
  double PorcInteres = 0;  // percentage for a whole month of the calendar month of FechaVto
};

// The accumulated interest figure (days × monthly percentage, month by month) of an advance paid on
// fechaPago. `vtos` are the rows from the advance's year on, in key order; `anticipo` is the advance's
// month and `fechaVto` its due date, whose day is the first day free of interest. The walk starts at the
// first row of a month at or after the advance's and counts, for each calendar month until the
// payment's, the days after the start day to the month's end; it stops at the first row whose due date
// falls in the payment's month or later and then adds the days of the payment month up to the payment
// day, when that row is the payment month's. A month the table lacks is never counted, and a payment
// after the table's last row counts the whole months only. `fechaVencimiento`, when given, receives the
// due date of the first row counted (left as it is when there is none).
double Calcular_Tasa_Interes(const std::vector<Vencimiento>& vtos, int anticipo, const QDate& fechaVto,
                             const QDate& fechaPago, QDate* fechaVencimiento = nullptr);

// ---------------------------------------------------------------- currency quote

struct Cotizacion {
  double valor = 1;     // the quote to divide by
  bool exacta = false;  // a quote row exists for exactly the payment date
};

// The quote of a currency on a date, from table Cotizacion: the row of exactly that date, else the latest
// row before it, else 1. No currency (Null) or no date finds nothing: 1. Values are bound.
Cotizacion Obtener_Cotizacion(db::Connection& cn, const QVariant& moneda, const QDate& fecha);

// ---------------------------------------------------------------- the advance's taxpayer

// The taxpayer whose advance is printed, which need not be the active one (the print selector prints
// any taxpayer's advance): its name, and whether it is under permanent control (Sicop). A number the
// register does not hold gives an empty name and no control. The number is bound.
struct ContribuyenteAnticipo {
  QString Nombre;
  bool Sicop = false;
};
ContribuyenteAnticipo LeerContribuyenteAnticipo(db::Connection& cn, const QVariant& nibrutos);

// ---------------------------------------------------------------- "Generar", step by step
//
// The print handler runs: the check (VerificarGeneracion), the question whether to post, the bar-code
// data (DatosCodigosBarra, Armar_Codigos_Barra), the work table by column name (FilaTrabajo,
// ColumnasCodigosBarra), the print or the web file (DatosArchivoWeb), and the post (ColumnasAfectacion).
// Every step takes the amounts the check read: no box is read twice.

// The amounts of the form as "Generar" prints, files and stores them, read from the boxes.
struct ImportesFormulario {
  Currency Impuesto;
  Currency DifMinimo;
  Currency Subtotal;
  Currency SaldoAnterior;   // txtOS_0
  Currency OtrosAnticipos;
  Currency OtrosPagos;      // txtOS_1
  Currency ImportePagar;    // txtOS_2
  Currency Retencion;
  Currency TasaInteres;     // txtInteres, in percent
  Currency TotalInteres;
  Currency ImpDepositar;
};

// What the check reads of the window besides the amount boxes.
struct EstadoGeneracion {
  QString moneda;                 // the text dcMoneda shows
  bool imprimir = false;          // OpImprimir
  bool web = false;               // OpWeb
  bool cotizacionUsable = true;   // the payment currency has a quote above 0 on the payment date
  QDate fechaPago;
  CajasImportes cajas;
};

// The refusals of the check.
extern const QString kSinMoneda;
extern const QString kSinSalida;
QString SinCotizacion(const QString& moneda, const QDate& fechaPago);
// A box that holds no amount, by its caption.
QString ImporteNoValido(const QString& caja);

// The check, in this order: a currency chosen (focus dcMoneda), an output chosen, a usable quote, then
// every amount box read by core::LeerImporte, in the order the user meets them (the boxes the user types
// in first); a box that holds no amount is refused by its caption, with the focus on it. Nothing when
// everything can be generated, `importes` then holding the amounts.
std::optional<core::Rechazo> VerificarGeneracion(const EstadoGeneracion& estado, ImportesFormulario& importes);

// The advance's keys as its row of rsMuestraHeadDDJJMensual holds them.
struct ClavesAnticipo {
  QVariant NIbrutos;
  QVariant AnioDDJJ;
  QVariant NroDDJJ;
  QVariant Anticipo;
  QVariant NroAnticipo;
};

// The bar codes' data: the keys, the amounts the work-table row receives and the currency's code.
DatosBarra DatosCodigosBarra(const ClavesAnticipo& claves, const QString& anioTexto, const ImportesFormulario& importes,
                             const QString& moneda);

// What decides the certificate in place of the payment form.
DatosSoloWeb DatosParaSoloWeb(const ImportesFormulario& importes, bool hayImponibleMayor, int lineas, bool sicop);

// The refusal of a payment form whose bar codes cannot hold a field (which would shift every later field
// of the symbol); empty when they hold every field.
QString CodigosNoImprimibles(const CodigosBarra& codigos);

// Values by column name, in the order a statement lists them.
using Columnas = std::vector<std::pair<QString, QVariant>>;
// The value of a column (case-insensitive); an invalid QVariant when the list lacks it.
QVariant Valor(const Columnas& columnas, const QString& columna);
// "INSERT INTO tabla (a,b) VALUES (?,?)" and "UPDATE tabla SET a = ?, b = ?" + " WHERE " + condicion (when
// given); the values are bound in the list's order, the condition's after them.
QString SentenciaInsertar(const QString& tabla, const Columnas& columnas);
QString SentenciaActualizar(const QString& tabla, const Columnas& columnas, const QString& condicion = QString());
QVariantList Valores(const Columnas& columnas);

// The number of lines when the currency code is 0, else 4: whether the report shows the third bar code.
int SiVaBarra3(qint64 moneda, int lineas);

// The row of tmpHeadDDJJMensual: the keys, the payment date, the amounts, the due date (Null when
// unknown), the amount in words, SiVaBarra3 and the currency's code.
Columnas FilaTrabajo(const ClavesAnticipo& claves, const QDate& fechaPago, const ImportesFormulario& importes,
                     const QDate& fechaVto, const QString& montoLetras, int siVaBarra3, qint64 moneda);

// The bar-code columns of that row: Barra_1 to Barra_3 the Code 128 texts of the three digit strings,
// SBarra_1 to SBarra_3 the digit strings themselves.
Columnas ColumnasCodigosBarra(const CodigosBarra& codigos);

// What a posted advance's row of HeadDDJJMensual receives: the payment date, the amounts, Saldo (the
// credit carried forward, as a positive amount, when the computed balance is below 0; else 0) and the
// currency's code.
Columnas ColumnasAfectacion(const QDate& fechaPago, const ImportesFormulario& importes, double saldoCalculado,
                            qint64 moneda);

// The header of the web file: the advance's keys, the currency's code, the payment date, the amounts as
// the check read them (VerificarGeneracion), the total taxable amount, the computed balance (negative for
// a credit) and the program's version.
DatosWeb DatosArchivoWeb(const ClavesAnticipo& claves, const QString& moneda, const QDate& fechaPago,
                         const ImportesFormulario& importes, Currency totalImponible, double saldoCalculado);

}  // namespace printing
