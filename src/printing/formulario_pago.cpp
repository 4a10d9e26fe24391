/*
 * Turns the figures of a monthly advance into what its presentation needs: the amount in words,
 * the reason it must go through the web, the records and name of the web file, and the rows the
 * payment form prints from. RegistrosWeb puts the web file together; its records share one key
 * prefix, and the closing one carries a control number computed from the same data and lines. The
 * functions keep no state between calls. EscribirTrabajoFormulario alone touches the database,
 * using ImpuestoLinea for the tax of each line.
 */
#include "printing/formulario_pago.h"

#include <cmath>

#include "core/rutinas_comunes.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/sys/vbformat.h"

namespace printing {

namespace {


// An amount in hundredths, rounded, with leading zeros; a negative one is a minus sign and one digit less.
QString Centesimos(double valor, int ancho = 12) {
  const double centesimos = valor * 100.0;
  // The minus sign takes the place of one digit so the field keeps its width: -12.50 becomes -1250
  // and is written as -00000001250, still 12 characters.
  if (centesimos < 0) return sys::FormatNumber(centesimos, QString(ancho - 1, QLatin1Char('0')));
  return sys::FormatNumber(centesimos, QString(ancho, QLatin1Char('0')));
}
QString Centesimos(Currency valor) { return Centesimos(valor.ToDouble()); }

// The key prefix repeated in every record. NIbrutos and AnioDDJJ go in without padding, so the
// fields after them keep their positions only while those two keep their number of digits.
QString Claves(const DatosWeb& d) {
  return QString::number(d.NIbrutos) + QString::number(d.AnioDDJJ) + RellenaCeros(d.NroDDJJ, 2) +
         RellenaCeros(d.Anticipo, 2) + RellenaCeros(d.NroAnticipo, 2);
}

QString Comillas(const QString& texto) { return QLatin1Char('"') + texto + QLatin1Char('"'); }

Currency SumaImponible(const std::vector<LineaWeb>& lineas) {
  Currency total;
  for (const LineaWeb& l : lineas) total += l.ImponibleMensual;
  return total;
}

}  // namespace

QString MontoEnLetrasFormulario(Currency importe, const QString& moneda) {
  // Cents first: the amount rounded to two decimals, then split into whole units and cents.
  const Currency redondeado = Currency::FromText(importe.ToFixed(2));
  // Tested after rounding, so an amount such as 0.004 also reads as nothing to deposit.
  if (redondeado.IsZero()) return QStringLiteral("NO DEPOSITA IMPORTE");
  const Currency entero = redondeado.Truncated();
  // Raw counts units of 1/kScale, so dividing by kScale / 100 leaves cents: for 1234.29 the
  // remainder is 2900 raw units, which gives 29.
  const qint64 centavos = (redondeado - entero).Raw() / (Currency::kScale / 100);
  return QStringLiteral("Son ") + moneda.trimmed() + QStringLiteral(": ") +
         Monto_En_Letras(QString::number(entero.Raw() / Currency::kScale), QString()) + QStringLiteral(" CON ") +
         QLatin1Char(' ') + QString::number(std::llabs(centavos)) + QStringLiteral("/100");
}

QString MotivoSoloWeb(const DatosSoloWeb& d) {
  const Currency cero;
  const bool sinImpuesto = d.Impuesto == cero;
  const Currency saldo = d.Impuesto + d.DifMinimo - d.SaldoAnterior - d.OtrosPagos - d.OtrosAnticipos - d.Retencion;
  if (d.HayImponibleMayor)
    return QStringLiteral("Atención !!!  Por poseer Actividades con monto imponible mayor a $ 10.000, es obligatorio "
                          "hacer la PRESENTACION WEB");
  // Three lines still pass; the fourth one forces the web.
  if (d.Lineas > 3)
    return QStringLiteral("Atención !!!  Por poseer mas de 3 Actividades a rendir, es obligatorio hacer la "
                          "PRESENTACION WEB");
  if (d.Sicop)
    return QStringLiteral("Atención !!!  Por estar en Control Permanente (Sicop), es obligatorio hacer la "
                          "PRESENTACION WEB");
  if (sinImpuesto && d.Retencion > cero)
    return QStringLiteral("Atención !!!  Por poseer Retenciones, es obligatorio hacer la PRESENTACION WEB");
  if (sinImpuesto && saldo < cero)
    return QStringLiteral("Atención !!!  Porque el anticipo tiene Saldo a Favor o nulo, es obligatorio hacer la "
                          "PRESENTACION WEB");
  if (!sinImpuesto && d.ImportePagar == cero)
    return QStringLiteral("Atención !!!  Porque el anticipo tiene Saldo nulo, es obligatorio hacer la "
                          "PRESENTACION WEB");
  return QString();
}

// nearbyint follows the current floating-point rounding mode, which is half to even by default;
// code that changes the mode would change the control number too.
double RedondeoPar(double valor) { return std::nearbyint(valor); }

int NumeroControlWeb(const DatosWeb& d, const std::vector<LineaWeb>& lineas) {
  // The part before the lines is exact in the currency type.
  Currency base = Currency::FromInteger(d.NIbrutos + d.AnioDDJJ + d.NroDDJJ + d.Anticipo + d.NroAnticipo);
  base += d.Impuesto * 3;
  base += d.ImportePagar * 2;
  // Version 2.3.4 adds 234.
  base += Currency::FromInteger(100 * d.VersionMayor + 10 * d.VersionMenor + d.VersionRevision);
  double total = base.ToDouble();
  // The lines are added one by one in binary floating point, so another order or grouping can
  // change the last bits of the total and, close to a half, the control number.
  for (const LineaWeb& l : lineas)
    total += static_cast<double>(l.Actividad) + static_cast<double>(l.Alicuota) + l.ImponibleMensual.ToDouble();
  // A total of 1000 gives about 13529.51, which rounds to 13530 and leaves 3530 as the control
  // number.
  const double n = RedondeoPar(total / 0.0739125);
  // The remainder is taken while the value is still a double, because the quotient can exceed an
  // int: a total of 200 million already gives about 2.7 billion.
  return static_cast<int>(std::fmod(n, 10000.0));
}

QStringList RegistrosWeb(const DatosWeb& d, const std::vector<LineaWeb>& lineas) {
  QStringList r;
  const QString claves = Claves(d);
  // The fields have no separators, so their order and widths are the format. Amounts are 12
  // characters of hundredths, but the interest rate is 7 digits of thousandths: 2.5 is written as
  // 0002500.
  r << Comillas(QStringLiteral("1") + claves + d.Moneda + sys::FormatDate(QDateTime(d.FechaPago, QTime()), QStringLiteral("dd/mm/yyyy")) +
                Centesimos(SumaImponible(lineas)) + Centesimos(d.Impuesto) + Centesimos(d.DifMinimo) +
                Centesimos(d.SaldoAnterior) + Centesimos(d.OtrosPagos) + Centesimos(d.OtrosAnticipos) +
                Centesimos(d.Retencion) + sys::FormatNumber(d.TasaInteres.ToDouble() * 1000.0, QStringLiteral("0000000")) +
                Centesimos(d.TotalInteres) + Centesimos(d.ImportePagar) + Centesimos(d.SaldoCalculado) +
                RellenaCeros(d.VersionMayor, 2) + RellenaCeros(d.VersionMenor, 2) + RellenaCeros(d.VersionRevision, 2));
  for (const LineaWeb& l : lineas)
    r << Comillas(QStringLiteral("2") + claves + RellenaCeros(l.Actividad, 6) + RellenaCeros(l.Alicuota, 2) +
                  RellenaCeros(l.Unidades, 6) + Centesimos(l.ImponibleMensual));
  r << Comillas(QStringLiteral("3") + claves + RellenaCeros(NumeroControlWeb(d, lineas), 4));
  return r;
}

QString NombreArchivoWeb(qint64 nibrutos, qint64 anticipo) {
  return QStringLiteral("DJM_") + QString::number(nibrutos).left(7) + QLatin1Char('_') + RellenaCeros(anticipo, 2);
}

// For "2005" this gives "05O" when nroAnticipo is 0, ending in the letter O and not a zero; every
// other number gives "05R".
QString ExtensionArchivoWeb(const QString& anio, qint64 nroAnticipo) {
  return anio.right(2) + (nroAnticipo == 0 ? QStringLiteral("O") : QStringLiteral("R"));
}

Currency ImpuestoLinea(Currency imponible, Currency alicuota) {
  // The exact product counts 10^-8; a hundredth of it in cents is the product / 10^8, cut toward zero.
  const CurrencyWide centavos = Currency::ExactProduct(imponible, alicuota) / static_cast<CurrencyWide>(100000000);
  return Currency::FromRaw(static_cast<qint64>(centavos) * (Currency::kScale / 100));
}

void EscribirTrabajoFormulario(db::Connection& cn, const db::Recordset& lineas, Currency importeDepositar) {
  // There is no WHERE, so every header row gets the amount, and an empty table gets nothing.
  cn.Execute(QStringLiteral("UPDATE tmpHeadDDJJMensual SET ImporteDepositar = ?"), {importeDepositar.ToDouble()});
  cn.Execute(QStringLiteral("DELETE FROM tmpMovDDJJMensual"));
  const int actividad = lineas.FieldIndex(QStringLiteral("Actividad"));
  const int nombre = lineas.FieldIndex(QStringLiteral("Nombre"));
  const int alicuota = lineas.FieldIndex(QStringLiteral("Alicuota"));
  const int importe = lineas.FieldIndex(QStringLiteral("Importe"));
  const int imponible = lineas.FieldIndex(QStringLiteral("ImponibleMensual"));
  for (int row = 0; row < lineas.RecordCount(); ++row) {
    // The Importe column holds the rate that the tax is computed with, while Alicuota is only
    // copied through. A value that does not convert counts as zero, and so the line's tax is zero.
    const Currency tasa = Currency::FromVariant(lineas.ValueAt(row, importe)).value_or(Currency());
    const Currency monto = Currency::FromVariant(lineas.ValueAt(row, imponible)).value_or(Currency());
    cn.Execute(QStringLiteral("INSERT INTO tmpMovDDJJMensual (Linea,Actividad,Nombre,Alicuota,Importe,ImponibleMensual,"
                              "Impuesto) VALUES (?,?,?,?,?,?,?)"),
               {row + 1, lineas.ValueAt(row, actividad), lineas.ValueAt(row, nombre), lineas.ValueAt(row, alicuota),
                tasa.ToDouble(), monto.ToDouble(), ImpuestoLinea(monto, tasa).ToDouble()});
  }
}

}  // namespace printing
