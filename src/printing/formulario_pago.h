#pragma once
// What the payment form and the web-presentation file write, as plain functions: the amount in words,
// the records of the web file with their control number, and the name the save dialog proposes.
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/currency.h"

namespace db {
class Connection;
class Recordset;
}  // namespace db

namespace printing {

// The amount to deposit in words for the form: "NO DEPOSITA IMPORTE" for 0; otherwise "Son " + the
// currency's text (trimmed) + ": " + the whole part in words + " CON " + a blank + the cents without
// leading zeros + "/100" ("Son BOPRO: CUARENTA Y TRES CON  38/100"). The cents come from the amount's
// decimal value, never through a binary fraction (1234.29 gives 29).
QString MontoEnLetrasFormulario(Currency importe, const QString& moneda);

// What decides that an advance may only be presented on the web (and gets the certificate in place of
// the payment form); amounts as the boxes show them.
struct DatosSoloWeb {
  bool HayImponibleMayor = false;  // a line of 10000 or more
  int Lineas = 0;                  // activity lines
  bool Sicop = false;              // the taxpayer is under permanent control
  Currency Impuesto;
  Currency DifMinimo;
  Currency SaldoAnterior;
  Currency OtrosPagos;
  Currency OtrosAnticipos;
  Currency Retencion;
  Currency ImportePagar;
};

// The message that says why the advance may only be presented on the web, the first that applies:
// a line of 10000 or more, more than three lines, permanent control, withholdings without tax, a credit
// or nothing without tax, nothing to pay with tax. Empty when the payment form may be printed.
QString MotivoSoloWeb(const DatosSoloWeb& datos);

// The advance as the web file writes it: its keys, the amounts as the boxes show them, and the
// program's version.
struct DatosWeb {
  qint64 NIbrutos = 0;
  qint64 AnioDDJJ = 0;
  qint64 NroDDJJ = 0;
  qint64 Anticipo = 0;
  qint64 NroAnticipo = 0;
  QString Moneda;       // the currency code as text
  QDate FechaPago;
  Currency TotalImponible;
  Currency Impuesto;
  Currency DifMinimo;
  Currency SaldoAnterior;
  Currency OtrosPagos;
  Currency OtrosAnticipos;
  Currency Retencion;
  Currency TasaInteres;  // in percent
  Currency TotalInteres;
  Currency ImportePagar;
  double SaldoCalculado = 0;
  int VersionMayor = 0;
  int VersionMenor = 0;
  int VersionRevision = 0;
};

struct LineaWeb {
  qint64 Actividad = 0;
  qint64 Alicuota = 0;
  qint64 Unidades = 0;
  Currency ImponibleMensual;
};

// The lines of the web file, each between double quotes, without line ends: record 1 (header), one
// record 2 per activity line in the given order, record 3 with the control number. TotalImponible of
// `datos` is not used: record 1 carries the sum of the lines' taxable amounts.
QStringList RegistrosWeb(const DatosWeb& datos, const std::vector<LineaWeb>& lineas);

// The control number: the sum of the keys, 3 × tax, 2 × amount to pay, the version (100 × major + 10 ×
// minor + revision) and each line's activity, rate code and taxable amount, divided by 0.0739125 and
// rounded half to even; its last four digits.
int NumeroControlWeb(const DatosWeb& datos, const std::vector<LineaWeb>& lineas);
// Rounds half to the even whole number (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RedondeoPar(double valor);

// The save dialog's proposal: "DJM_" + the first seven digits of the taxpayer number + "_" + the month
// "00"; the extension is the year's last two digits + "O" for the first advance of the month, "R" for a
// rectification.
QString NombreArchivoWeb(qint64 nibrutos, qint64 anticipo);
QString ExtensionArchivoWeb(const QString& anio, qint64 nroAnticipo);

// A line's tax as the form prints it: taxable amount × rate / 100, cut (not rounded) to cents, as the
// window's grid shows it.
Currency ImpuestoLinea(Currency imponible, Currency alicuota);

// Fills what the payment form and the certificate read besides the header row: the advance's activity
// lines (a recordset of the command ImpresionDDJJMovMensual, in its order) into tmpMovDDJJMensual,
// numbered from 1, each with its tax; and the amount to deposit into the header row of
// tmpHeadDDJJMensual, which must already be written. Runs inside the caller's transaction.
void EscribirTrabajoFormulario(db::Connection& cn, const db::Recordset& lineas, Currency importeDepositar);

}  // namespace printing
