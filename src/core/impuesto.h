#pragma once
// The monthly tax and minimum of one advance.
//
// The tax is the sum over the advance's activity lines of taxable amount × rate / 100, computed exactly
// (amounts and rates carry at most four decimals, so nothing is lost before the cut) and cut, not
// rounded, to two decimals. The minimum is taken over the lines in the order the advance's command gives
// them (fixed minimum descending): the first line with tax counts, and a later line counts only when its
// rate is at least the rate of the last line that counted; a counted line's minimum is its fixed minimum,
// or units × amount per unit when it has a per-unit minimum and its units exceed the unit limit. A line
// of lower rate further down never raises the minimum, whatever its own minimum.
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "core/currency.h"
#include "platform/db/recordset.h"

// One activity line of an advance, as the command ImpresionDDJJMovMensual gives it. Null columns are
// empty optionals.
struct LineaAnticipo {
  qint64 Actividad = 0;
  qint64 Alicuota = 0;
  std::optional<Currency> ImponibleMensual;  // taxable amount of the month
  std::optional<Currency> Unidades;          // units declared for the month
  std::optional<Currency> Importe;           // the rate, in percent
  Currency MontoMinimo;                      // fixed minimum of the activity and rate
  Currency MontoxUnidad;                     // minimum per unit; 0 when there is none
  std::optional<Currency> Maximo;            // units up to which the fixed minimum applies
  double Total = 0;                          // taxable amount × rate / 100 as the command computed it
};

// The result of Calcula_Impuesto_Anticipo.
struct ImpuestoAnticipo {
  Currency Minimo;   // the minimum that applies (0 when no line counted)
  QString Impuesto;  // the tax cut to two decimals, with SeparadorDecimal ("1234.56", "12.3", "7", "0")
};

// The minimum of one line against the running minimum: the larger of the two.
Currency Calcula_Minimo(const LineaAnticipo& linea, Currency minimoActual);

// The tax and minimum of an advance whose lines are given in the command's order.
ImpuestoAnticipo Calcula_Impuesto_Anticipo(const std::vector<LineaAnticipo>& lineas);
void Calcula_Impuesto_Anticipo(const std::vector<LineaAnticipo>& lineas, Currency& minimo, QString& impuesto);

// A value's decimal text cut, without rounding, to the given number of decimals, written with the given
// separator. Text is cut as it stands ("90.009" gives "90.00", "12.3" stays "12.3", "7" stays "7");
// numbers are first written in plain decimals with at most 15 significant digits, never with an exponent
// (31.109999999999999 is "31.11", 1E-05 is "0.00001"). A count of 0 or less keeps the whole part only.
// Any "." or "," (or SeparadorDecimal) is read as the decimal point; the first one from the left counts.
QString Trunca_Decimales(const QVariant& valor, int decimales, const QString& separador);
QString Trunca_Decimales(Currency valor, int decimales, const QString& separador);

// The line at the recordset's current row (columns of ImpresionDDJJMovMensual).
inline LineaAnticipo LeerLineaAnticipo(const db::Recordset& rs) {
  LineaAnticipo l;
  l.Actividad = rs.Value(QStringLiteral("Actividad")).toLongLong();
  l.Alicuota = rs.Value(QStringLiteral("Alicuota")).toLongLong();
  l.ImponibleMensual = Currency::FromVariant(rs.Value(QStringLiteral("ImponibleMensual")));
  l.Unidades = Currency::FromVariant(rs.Value(QStringLiteral("Unidades")));
  l.Importe = Currency::FromVariant(rs.Value(QStringLiteral("Importe")));
  l.MontoMinimo = Currency::FromVariant(rs.Value(QStringLiteral("MontoMinimo"))).value_or(Currency());
  l.MontoxUnidad = Currency::FromVariant(rs.Value(QStringLiteral("MontoxUnidad"))).value_or(Currency());
  l.Maximo = Currency::FromVariant(rs.Value(QStringLiteral("Maximo")));
  if (rs.HasField(QStringLiteral("Total"))) l.Total = rs.Double(QStringLiteral("Total"));
  return l;
}

// Every line of an advance's recordset, from its first row; leaves the recordset past its last row.
inline std::vector<LineaAnticipo> LeerLineasAnticipo(db::Recordset& rs) {
  std::vector<LineaAnticipo> lineas;
  if (rs.RecordCount() > 0) rs.MoveFirst();
  while (!rs.Eof()) {
    lineas.push_back(LeerLineaAnticipo(rs));
    rs.MoveNext();
  }
  return lineas;
}

// The tax and minimum over rsImpresionDDJJMovMensual (or any recordset of that command), walked from its
// current row to its end: the caller runs the command for the advance, which leaves it on its first row.
// The recordset is left past its last row, as the payment form expects.
inline void Calcula_Impuesto_Anticipo(db::Recordset& rs, Currency& minimo, QString& impuesto) {
  std::vector<LineaAnticipo> lineas;
  while (!rs.Eof()) {
    if (rs.HasCurrent()) lineas.push_back(LeerLineaAnticipo(rs));
    rs.MoveNext();
  }
  Calcula_Impuesto_Anticipo(lineas, minimo, impuesto);
}
