#include "printing/reglas_impresionddjjmensual01.h"

#include "core/rutinas_comunes.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/sys/regional.h"
#include "platform/sys/vbformat.h"

namespace printing {

namespace {

// A decimal text read with the given point, with its sign; anything that is no plain amount is 0.
Currency LeerCon(const QString& texto, QChar punto) {
  bool ok = false;
  const Currency valor = Currency::FromText(texto, &ok, punto);
  return ok ? valor : Currency();
}

QChar PuntoDecimal() {
  const QString sep = sys::Regional().decimal;
  return sep.isEmpty() ? QLatin1Char('.') : sep.at(0);
}

Currency Valor(const std::optional<Currency>& v) { return v.value_or(Currency()); }

// The last day's number of the calendar month of a date.
int UltimoDia(const QDate& fecha) { return fecha.daysInMonth(); }

// (year, month) of a date as one ordered number.
int Mes(const QDate& fecha) { return fecha.year() * 12 + fecha.month() - 1; }

}  // namespace

Currency LeerImporte(const QString& texto) { return LeerCon(texto, PuntoDecimal()); }

QString Reformatear(const QString& texto) {
  // A box the user types in takes no sign (its validator refuses "-"): a text that carries one is no
  // amount of that box.
  const Currency importe = LeerImporte(texto);
  return FormatoImporte(importe < Currency() ? Currency() : importe);
}

QString TextoEditable(const QString& texto) {
  QString t = texto;
  const QString miles = sys::Regional().thousands;
  if (!miles.isEmpty() && miles != sys::Regional().decimal) t.remove(miles);
  return t;
}

QString FormatoImporte(Currency importe) { return FormatoImporte(importe.ToDouble()); }
QString FormatoImporte(double importe) { return sys::FormatNumber(importe, QStringLiteral("#,##0.00")); }
QString FormatoTasa(double tasa) { return sys::FormatNumber(tasa, QStringLiteral("##0.00")); }

void CargarImpuesto(CajasImportes& cajas, Currency minimo, const QString& impuesto) {
  const QChar punto = SeparadorDecimal.isEmpty() ? QLatin1Char('.') : SeparadorDecimal.at(0);
  const Currency tax = LeerCon(impuesto, punto);
  cajas.Impuesto = FormatoImporte(tax);
  const Currency diferencia = minimo - tax;
  cajas.DifMinimo = FormatoImporte(diferencia >= Currency() ? diferencia : Currency());
  cajas.Subtotal = FormatoImporte(LeerImporte(cajas.Impuesto) + LeerImporte(cajas.DifMinimo));
}

double CalcularSaldo(CajasImportes& cajas) {
  const Currency creditos = LeerImporte(cajas.OS[kSaldoAnterior]) + LeerImporte(cajas.Retencion) +
                            LeerImporte(cajas.OtAnticipos) + LeerImporte(cajas.OS[kOtrosPagos]);
  const Currency saldo = LeerImporte(cajas.Subtotal) - creditos;
  cajas.Saldo = FormatoImporte(saldo > Currency() ? saldo : Currency());
  return saldo.ToDouble();
}

double Recalcular_Saldo(CajasImportes& cajas, const Recalculo& datos) {
  const double saldo = CalcularSaldo(cajas);
  // The amount to pay follows the balance, unless the user has just typed it.
  if (datos.origen != kImportePagar) cajas.OS[kImportePagar] = cajas.Saldo;

  cajas.Interes = FormatoImporte(0.0);
  cajas.TotalInteres = FormatoImporte(0.0);
  const Currency aPagar = LeerImporte(cajas.OS[kImportePagar]);
  // Paying on the due date itself costs nothing.
  if (aPagar > Currency() && datos.fechaVto.isValid() && datos.fechaPago.isValid() &&
      datos.fechaPago > datos.fechaVto && datos.figuraInteres) {
    cajas.Interes = FormatoTasa(datos.figuraInteres() / 30.0);
    const Currency producto = aPagar * LeerImporte(cajas.Interes);
    cajas.TotalInteres = FormatoImporte(producto.ToDouble() / 100.0);
  }

  const double cotizacion = datos.cotizacion ? datos.cotizacion() : 1.0;
  cajas.ImpDepositar = ImporteADepositar(aPagar, LeerImporte(cajas.TotalInteres), cotizacion);
  return saldo;
}

QString ImporteADepositar(Currency importe, Currency intereses, double cotizacion) {
  if (!(cotizacion > 0)) return QString();
  return FormatoImporte((importe + intereses).ToDouble() / cotizacion);
}

double CargarGuardado(CajasImportes& cajas, const AnticipoGuardado& guardado, double cotizacion) {
  cajas.OS[kSaldoAnterior] = FormatoImporte(Valor(guardado.SaldoAnterior));
  cajas.Retencion = FormatoImporte(Valor(guardado.TotalRetenciones));
  cajas.OtAnticipos = FormatoImporte(Valor(guardado.OtrosAnticipos));
  cajas.OS[kOtrosPagos] = FormatoImporte(Valor(guardado.OtrosPagos));
  cajas.Interes = FormatoImporte(Valor(guardado.TasaInteres));
  cajas.TotalInteres = FormatoImporte(Valor(guardado.TotalIntereses));
  cajas.ImpDepositar = ImporteADepositar(Valor(guardado.TotalPago), Valor(guardado.TotalIntereses), cotizacion);
  const double saldo = CalcularSaldo(cajas);
  cajas.OS[kImportePagar] = FormatoImporte(Valor(guardado.TotalPago));
  return saldo;
}

Currency OtrosAnticipos(const std::vector<std::optional<Currency>>& anteriores) {
  Currency ultimo;
  for (const std::optional<Currency>& v : anteriores)
    if (v && !v->IsZero()) ultimo = *v;
  return ultimo;
}

double Calcular_Tasa_Interes(const std::vector<Vencimiento>& vtos, int anticipo, const QDate& fechaVto,
                             const QDate& fechaPago, QDate* fechaVencimiento) {
  if (vtos.empty() || !fechaVto.isValid() || !fechaPago.isValid()) return 0;
  int diaInicio = fechaVto.day();

  // The first month counted: the first row of the advance's month or a later one.
  size_t i = 0;
  while (i < vtos.size() && !(vtos[i].Anticipo >= anticipo && vtos[i].FechaVto.isValid())) ++i;
  if (i == vtos.size()) return 0;
  if (fechaVencimiento) *fechaVencimiento = vtos[i].FechaVto;

  // Whole months up to the payment's month. The walk stops at the first row due in the payment's month
  // or later, so a table with a gap never walks past the payment.
  double acumulado = 0;
  const int mesPago = Mes(fechaPago);
  for (; i < vtos.size(); ++i) {
    const Vencimiento& v = vtos[i];
    if (!v.FechaVto.isValid()) continue;  // a row without its date stands for no month
    if (Mes(v.FechaVto) >= mesPago) {
      // The payment month's own days, up to and including the payment day; a month the table lacks
      // (the row found is of a later month) has no percentage and is not counted.
      if (Mes(v.FechaVto) == mesPago) acumulado += (fechaPago.day() - diaInicio) * v.PorcInteres;
      return acumulado;
    }
    acumulado += (UltimoDia(v.FechaVto) - diaInicio) * v.PorcInteres;
    diaInicio = 0;
  }
  // The rows ran out before the payment's month: its partial month is not counted.
  return acumulado;
}

Cotizacion Obtener_Cotizacion(db::Connection& cn, const QVariant& moneda, const QDate& fecha) {
  Cotizacion c;
  if (moneda.isNull() || !moneda.isValid() || moneda.toString().trimmed().isEmpty() || !fecha.isValid())
    return c;
  const QVariantList params = {db::ToStorage(fecha), moneda};
  const auto leer = [](db::Recordset& rs) {
    return Currency::FromVariant(rs.Value(QStringLiteral("Cotizacion"))).value_or(Currency()).ToDouble();
  };
  db::Recordset rs;
  rs.Open(cn, QStringLiteral("SELECT Cotizacion FROM Cotizacion WHERE Fecha = ? AND Moneda = ?"), params);
  if (rs.HasCurrent()) {
    c.valor = leer(rs);
    c.exacta = true;
    return c;
  }
  rs.Close();
  // The latest quote before the payment date; one dated after it is never used.
  rs.Open(cn,
          QStringLiteral("SELECT Cotizacion FROM Cotizacion WHERE Fecha <= ? AND Moneda = ? "
                         "ORDER BY Moneda DESC, Fecha DESC LIMIT 1"),
          params);
  if (rs.HasCurrent()) c.valor = leer(rs);
  return c;
}

ContribuyenteAnticipo LeerContribuyenteAnticipo(db::Connection& cn, const QVariant& nibrutos) {
  ContribuyenteAnticipo c;
  if (nibrutos.isNull() || !nibrutos.isValid()) return c;
  db::Recordset rs;
  rs.Open(cn, QStringLiteral("SELECT Nombre, Sicop FROM Contribuyentes WHERE NIbrutos = ?"), {nibrutos});
  if (!rs.HasCurrent()) return c;
  c.Nombre = rs.Text(QStringLiteral("Nombre"));
  const QVariant sicop = rs.Value(QStringLiteral("Sicop"));
  c.Sicop = !sicop.isNull() && sicop.isValid() && sicop.toLongLong() != 0;
  return c;
}

}  // namespace printing
