#pragma once
// The annual form's computations as plain functions over plain records: the tax and the difference up to
// the minimum of every month, and the declaration's control number. The printing window loads the
// records from the data environment and writes the results into the form's work tables; the diskette
// file shares the control number's final step (NroControlFinal) and its header term.
#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <vector>

namespace annual_print {

// One activity line of the declaration, as the printing command returns it (activity and rate code
// order). Null amounts, rates and units are read as 0 by the loader, except units, which stay Null
// (a Null unit count never passes the unit limit).
struct LineaAnual {
  qint64 Actividad = 0;
  qint64 Alicuota = 0;
  QString Nombre;
  double Importe = 0;       // rate in percent
  double MontoMinimo = 0;   // the line's monthly minimum
  double MontoxUnidad = 0;  // amount per unit; 0: no unit-based minimum
  QVariant Maximo = 0;      // unit limit
  std::array<double, 13> Imponible{};   // month 1..12 (index 0 unused)
  std::array<QVariant, 13> Unidades{};  // month 1..12 (index 0 unused)
};

// The minimum of one line for one month against the minimum found so far (montoAnterior): the line's
// minimum, or units × amount per unit when there is an amount per unit and the units pass the limit;
// the larger of that and montoAnterior (montoAnterior on a tie). A Null amount per unit counts as 0; a
// Null unit count or limit never passes.
double MontoMinimo(const QVariant& minimoNuevo, const QVariant& montoAnterior, const QVariant& montoxUnidad,
                   const QVariant& unidades, const QVariant& limite);

// Tax and difference up to the minimum per month (1..12) and the year's totals (index 13), at full
// double precision. Every month counts, whatever the declaration's period. Within a month a line counts
// toward the minimum only when it has an amount and its rate is at least the rate of the last line
// that counted, so the lines' order matters.
struct ImpuestoAnual {
  std::array<double, 14> Impuesto{};
  std::array<double, 14> DifMinimo{};
  std::array<double, 14> Minimo{};  // the month's minimum (0 when no line counted)
};
ImpuestoAnual CalcularImpuesto(const std::vector<LineaAnual>& lineas);

// The release numbers the declarations carry (the program's version, written in record 1 of the
// diskette file) and, as major × 100 + minor × 10 + revision, the version term of the control number.
constexpr int kVersionMayor = VORKAL_VERSION_MAJOR;
constexpr int kVersionMenor = VORKAL_VERSION_MINOR;
constexpr int kVersionRevision = VORKAL_VERSION_PATCH;
constexpr int kTerminoVersion = kVersionMayor * 100 + kVersionMenor * 10 + kVersionRevision;

// The header term of the control number's sum: the keys, 1 for an original declaration (number 0) and
// the version term. An original and its first rectification give the same term.
double TerminoCabecera(qint64 nibrutos, qint64 anio, qint64 nroDDJJ);

// The control number's final step, shared by the printed form and the diskette file: the sum divided
// by 0.0739125, rounded to a whole number with halves to the even neighbour, and its last four digits
// (the value modulo 10000; a value below 100 is itself).
int NroControlFinal(double suma);

// What the printed form's control number adds up, besides the lines.
struct Retencion {
  qint64 AgenteRetencion = 0;
  int Anticipo = 0;
  double ImporteRetenido = 0;
};
struct DatosControl {
  qint64 NIbrutos = 0;
  qint64 AnioDDJJ = 0;
  qint64 NroDDJJ = 0;
  QDate PeriodoDesde;  // months from this date's month ...
  QDate PeriodoHasta;  // ... to this one's (a Null date: January / December)
  double OtrosPagos = 0;
  std::array<double, 13> Depositado{};  // month 1..12
  std::vector<Retencion> Retenciones;   // in the command's order
  QStringList NIBProveedores;           // the providers' registration numbers as stored (text)
};

// The printed form's control number: the header term, every line's activity and rate code, the
// period's taxable amounts weighted by their month, other payments, the period's deposits weighted by
// their month, each withholding's agent plus advance × amount, and the leading number of each
// provider's registration number (0 when the text does not begin with one); then the final step.
int CalcularNroControl(const DatosControl& datos, const std::vector<LineaAnual>& lineas);

// Lines per sheet of the form, and the sheets that n lines take (at least one).
constexpr int kLineasPorHoja = 6;
int CantidadHojas(int lineas);

// The month names of the form, 1..12 ("Enero" ... "Diciembre"); "" for anything else.
QString NombreMes(int mes);

}  // namespace annual_print
