/*
 * Works out the amounts of the monthly payment form on the texts of its boxes, then turns them
 * into what generating the form stores, prints or exports. CargarImpuesto must fill the subtotal
 * first, because Recalcular_Saldo and CargarGuardado both take their balance from it through
 * CalcularSaldo. When the form is generated, VerificarGeneracion reads the boxes once into an
 * ImportesFormulario, and the builders after it work from those amounts instead of the texts. The
 * signed balance travels beside them as a number, since its box cannot show a credit. Columnas
 * lists pair column names with values, and the SQL helpers rely on their order.
 */
#include "printing/reglas_impresionddjjmensual01.h"

#include <stdexcept>

#include "core/importe.h"
#include "core/rutinas_comunes.h"
#include "printing/code128.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/sys/regional.h"
#include "platform/sys/vbformat.h"

namespace printing {

namespace {

// A box's amount while the screen is recomputed: one that holds no amount counts as nothing (the print
// refuses it, VerificarGeneracion).
Currency Leido(const QString& texto) { return core::LeerImporte(texto).value_or(Currency()); }

// A stored amount that is null counts as zero, so an advance saved with empty columns still fills
// its boxes.
Currency Valor(const std::optional<Currency>& v) { return v.value_or(Currency()); }

// The last day's number of the calendar month of a date.
int UltimoDia(const QDate& fecha) { return fecha.daysInMonth(); }

// (year, month) of a date as one ordered number.
int Mes(const QDate& fecha) { return fecha.year() * 12 + fecha.month() - 1; }

}  // namespace

QString Reformatear(const QString& texto) {
  // The box shows at once what it counts as: a text that holds no amount (a lone separator), as an empty
  // one, is 0.00. A box the user types in takes no sign (its validator refuses "-"): a negative amount is
  // none of it either.
  const Currency importe = Leido(texto);
  return FormatoImporte(importe < Currency() ? Currency() : importe);
}

// With "," for thousands and "." for decimals, "1,234.50" becomes "1234.50". When the regional
// settings use one mark for both, nothing is removed, because the decimal mark would go too.
QString TextoEditable(const QString& texto) {
  QString t = texto;
  const QString miles = sys::Regional().thousands;
  if (!miles.isEmpty() && miles != sys::Regional().decimal) t.remove(miles);
  return t;
}

QString FormatoImporte(Currency importe) { return FormatoImporte(importe.ToDouble()); }
QString FormatoImporte(double importe) { return sys::FormatNumber(importe, QStringLiteral("#,##0.00")); }
QString FormatoTasa(double tasa) { return sys::FormatNumber(tasa, QStringLiteral("##0.00")); }

// Raises the tax to the minimum: a minimum of 100 and a tax of 80 give a difference of 20 and a
// subtotal of 100, while a tax of 150 gives 0 and 150.
void CargarImpuesto(CajasImportes& cajas, Currency minimo, const QString& impuesto) {
  // The tax routine writes a plain decimal text; anything else is a fault of the program, not a tax of 0.
  const std::optional<Currency> leido = core::LeerImporte(impuesto);
  // Thrown before a box is written, so cajas keeps its former texts.
  if (!leido) throw std::logic_error("El impuesto calculado no es un importe: " + impuesto.toStdString());
  const Currency tax = *leido;
  cajas.Impuesto = FormatoImporte(tax);
  const Currency diferencia = minimo - tax;
  cajas.DifMinimo = FormatoImporte(diferencia >= Currency() ? diferencia : Currency());
  // Adds the two texts just written, not the amounts behind them, so that the subtotal matches the
  // two-decimal figures shown above it.
  cajas.Subtotal = FormatoImporte(Leido(cajas.Impuesto) + Leido(cajas.DifMinimo));
}

// The box and the result differ for a credit: a subtotal of 100 with credits of 130 shows 0.00 and
// returns -30. Callers that need the credit must keep the returned value.
double CalcularSaldo(CajasImportes& cajas) {
  const Currency creditos = Leido(cajas.OS[kSaldoAnterior]) + Leido(cajas.Retencion) +
                            Leido(cajas.OtAnticipos) + Leido(cajas.OS[kOtrosPagos]);
  const Currency saldo = Leido(cajas.Subtotal) - creditos;
  cajas.Saldo = FormatoImporte(saldo > Currency() ? saldo : Currency());
  return saldo.ToDouble();
}

// The order matters: the balance may set the amount to pay, the interest is taken on that amount,
// and the deposit adds both. Returns the signed balance from CalcularSaldo.
double Recalcular_Saldo(CajasImportes& cajas, const Recalculo& datos) {
  const double saldo = CalcularSaldo(cajas);
  // The amount to pay follows the balance, unless the user has just typed it.
  if (datos.origen != kImportePagar) cajas.OS[kImportePagar] = cajas.Saldo;

  // Cleared first, so that an amount of zero, a missing date or a payment in time leaves no
  // interest from an earlier computation.
  cajas.Interes = FormatoImporte(0.0);
  cajas.TotalInteres = FormatoImporte(0.0);
  const Currency aPagar = Leido(cajas.OS[kImportePagar]);
  // Paying on the due date itself costs nothing.
  if (aPagar > Currency() && datos.fechaVto.isValid() && datos.fechaPago.isValid() &&
      datos.fechaPago > datos.fechaVto && datos.figuraInteres) {
    // The figure is days times percentage, so dividing by 30 makes the percentage one per thirty
    // days. The rate is read back from its two-decimal text, which keeps the total in line with
    // what is shown: a figure of 45 gives 1.50, and 1000 to pay then gives 15.00 of interest.
    cajas.Interes = FormatoTasa(datos.figuraInteres() / 30.0);
    const Currency producto = aPagar * Leido(cajas.Interes);
    cajas.TotalInteres = FormatoImporte(producto.ToDouble() / 100.0);
  }

  // Without a callback the quote is 1, and the deposit is simply the amount plus its interest.
  const double cotizacion = datos.cotizacion ? datos.cotizacion() : 1.0;
  cajas.ImpDepositar = ImporteADepositar(aPagar, Leido(cajas.TotalInteres), cotizacion);
  return saldo;
}

// Amounts are divided by the quote: 1000 plus 15 of interest at 2.5 gives 406.00. The negated test
// also catches a quote that is not a number, which a plain comparison with "<= 0" would let
// through.
QString ImporteADepositar(Currency importe, Currency intereses, double cotizacion) {
  if (!(cotizacion > 0)) return QString();
  return FormatoImporte((importe + intereses).ToDouble() / cotizacion);
}

// Interest is copied as stored, not computed again, so later changes in the due-date table do not
// alter a posted advance.
double CargarGuardado(CajasImportes& cajas, const AnticipoGuardado& guardado, double cotizacion) {
  cajas.OS[kSaldoAnterior] = FormatoImporte(Valor(guardado.SaldoAnterior));
  cajas.Retencion = FormatoImporte(Valor(guardado.TotalRetenciones));
  cajas.OtAnticipos = FormatoImporte(Valor(guardado.OtrosAnticipos));
  cajas.OS[kOtrosPagos] = FormatoImporte(Valor(guardado.OtrosPagos));
  cajas.Interes = FormatoImporte(Valor(guardado.TasaInteres));
  cajas.TotalInteres = FormatoImporte(Valor(guardado.TotalIntereses));
  cajas.ImpDepositar = ImporteADepositar(Valor(guardado.TotalPago), Valor(guardado.TotalIntereses), cotizacion);
  // Needs the credit boxes filled above and the subtotal left by CargarImpuesto. It does not touch
  // the amount to pay, which stays the stored payment even where that differs from the balance.
  const double saldo = CalcularSaldo(cajas);
  cajas.OS[kImportePagar] = FormatoImporte(Valor(guardado.TotalPago));
  return saldo;
}

// Takes the last amount that is neither null nor zero, not the sum: 100, null, 250, 0 gives 250.
// The order of the list therefore decides the result, and an empty list gives zero.
Currency OtrosAnticipos(const std::vector<std::optional<Currency>>& anteriores) {
  Currency ultimo;
  for (const std::optional<Currency>& v : anteriores)
    if (v && !v->IsZero()) ultimo = *v;
  return ultimo;
}

// Sums days times percentage month by month. The rows must come in date order, because the walk
// ends at the first one due in the payment's month or later. Due on 10 March, paid on 15 May, at 3
// in each month: 21 days give 63, April gives 90 and May 45, in all 198. A payment day before the
// due day in the same month would give a negative figure, so callers should ask only for late
// payments.
double Calcular_Tasa_Interes(const std::vector<Vencimiento>& vtos, int anticipo, const QDate& fechaVto,
                             const QDate& fechaPago, QDate* fechaVencimiento) {
  // This exit and the one for no matching row leave fechaVencimiento as it was; callers must not
  // expect it to be set.
  if (vtos.empty() || !fechaVto.isValid() || !fechaPago.isValid()) return 0;
  int diaInicio = fechaVto.day();

  // The first month counted: the first row of the advance's month or a later one.
  size_t i = 0;
  while (i < vtos.size() && !(vtos[i].Anticipo >= anticipo && vtos[i].FechaVto.isValid())) ++i;
  if (i == vtos.size()) return 0;
  // Set as soon as a starting row is found, even if the figure then turns out to be 0. It may be
  // the date of a later advance when the one asked for has no dated row.
  if (fechaVencimiento) *fechaVencimiento = vtos[i].FechaVto;

  // Whole months up to the payment's month. The walk stops at the first row due in the payment's month
  // or later, so a table with a gap never walks past the payment.
  double acumulado = 0;
  // Months are compared as one running number, so December 2023 (24287) comes right before January
  // 2024 (24288) and a year end needs no special case.
  const int mesPago = Mes(fechaPago);
  for (; i < vtos.size(); ++i) {
    const Vencimiento& v = vtos[i];
    if (!v.FechaVto.isValid()) continue;  // a row without its date stands for no month
    // If this is already the first row counted, diaInicio still holds the due day: due on the 10th
    // and paid on the 15th counts 5 days.
    if (Mes(v.FechaVto) >= mesPago) {
      // The payment month's own days, up to and including the payment day; a month the table lacks
      // (the row found is of a later month) has no percentage and is not counted.
      if (Mes(v.FechaVto) == mesPago) acumulado += (fechaPago.day() - diaInicio) * v.PorcInteres;
      return acumulado;
    }
    // The first month counts only the days after the due day; setting diaInicio to 0 afterwards
    // makes the following months count in full.
    acumulado += (UltimoDia(v.FechaVto) - diaInicio) * v.PorcInteres;
    diaInicio = 0;
  }
  // The rows ran out before the payment's month: its partial month is not counted.
  return acumulado;
}

// Looks for a quote of the very date first and falls back to the latest earlier one. Only the
// first case sets exacta, which lets the caller tell a stored quote from a carried one. With no
// currency, no date or no row, the default Cotizacion comes back.
Cotizacion Obtener_Cotizacion(db::Connection& cn, const QVariant& moneda, const QDate& fecha) {
  Cotizacion c;
  if (moneda.isNull() || !moneda.isValid() || moneda.toString().trimmed().isEmpty() || !fecha.isValid())
    return c;
  // Both queries share this list, so their placeholders must stay in the order date, currency.
  const QVariantList params = {db::ToStorage(fecha), moneda};
  const auto leer = [](db::Recordset& rs) {
    // A null quote reads as 0, which ImporteADepositar answers with an empty text instead of a
    // division.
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

// A null or unknown number gives the default record, not an error.
ContribuyenteAnticipo LeerContribuyenteAnticipo(db::Connection& cn, const QVariant& nibrutos) {
  ContribuyenteAnticipo c;
  if (nibrutos.isNull() || !nibrutos.isValid()) return c;
  db::Recordset rs;
  rs.Open(cn, QStringLiteral("SELECT Nombre, Sicop FROM Contribuyentes WHERE NIbrutos = ?"), {nibrutos});
  if (!rs.HasCurrent()) return c;
  c.Nombre = rs.Text(QStringLiteral("Nombre"));
  const QVariant sicop = rs.Value(QStringLiteral("Sicop"));
  // Null, zero and text that is not a number all count as no; any other number, negative ones
  // included, counts as yes.
  c.Sicop = !sicop.isNull() && sicop.isValid() && sicop.toLongLong() != 0;
  return c;
}

// ---------------------------------------------------------------- "Generar", step by step

const QString kSinMoneda = QStringLiteral("Atención !!!  Debe seleccionar una Moneda de Pago");
const QString kSinSalida =
    QStringLiteral("Atención !!!  Debe determinar si IMPRIME o genera el archivo para la PRESENTACION WEB");

// Both values go into a single arg call, which replaces them in one pass; chained calls could take
// a "%2" inside the currency's name for a placeholder.
QString SinCotizacion(const QString& moneda, const QDate& fechaPago) {
  return QStringLiteral("Atención !!!  La moneda %1 no tiene una cotización válida al %2. Cargue la cotización de la "
                        "moneda para esa fecha antes de generar el formulario.")
      .arg(moneda.trimmed(), fechaPago.toString(QStringLiteral("dd/MM/yyyy")));
}

QString ImporteNoValido(const QString& caja) {
  return QStringLiteral("Atención !!!  El importe de %1 no es válido").arg(caja);
}

// Checks in order and stops at the first refusal; an empty result means that the form can be
// generated. The refusals for the output choice and the quote name no control.
std::optional<core::Rechazo> VerificarGeneracion(const EstadoGeneracion& e, ImportesFormulario& importes) {
  if (e.moneda.trimmed().isEmpty()) return core::Rechazo{kSinMoneda, QStringLiteral("dcMoneda")};
  if (!e.imprimir && !e.web) return core::Rechazo{kSinSalida, QString()};
  // A quote of 0 or less cannot give an amount to deposit: nothing can be generated with it.
  if (!e.cotizacionUsable) return core::Rechazo{SinCotizacion(e.moneda, e.fechaPago), QString()};

  // Joins a box's text to its control, its caption and the field that receives the amount. The
  // order of the rows decides which bad box is reported first, so those the user can edit lead.
  // The balance box is not among them, since its signed value is passed separately.
  struct Caja {
    const QString* texto;
    const char* control;
    const char* nombre;  // as its caption calls it
    Currency ImportesFormulario::*destino;
  };
  const CajasImportes& c = e.cajas;
  const Caja cajas[] = {
      {&c.OS[kSaldoAnterior], "txtOS_0", "Saldos Anteriores", &ImportesFormulario::SaldoAnterior},
      {&c.OtAnticipos, "txtOtAnticipos", "Otros Anticipos", &ImportesFormulario::OtrosAnticipos},
      {&c.OS[kOtrosPagos], "txtOS_1", "Otros Pagos", &ImportesFormulario::OtrosPagos},
      {&c.OS[kImportePagar], "txtOS_2", "Importe a Pagar", &ImportesFormulario::ImportePagar},
      {&c.Impuesto, "txtImpuesto", "Total Impuesto", &ImportesFormulario::Impuesto},
      {&c.DifMinimo, "txtDifMinimo", "Dif. Mínimo", &ImportesFormulario::DifMinimo},
      {&c.Subtotal, "txtSubtotal", "Subtotal", &ImportesFormulario::Subtotal},
      {&c.Retencion, "txtRetencion", "Retenciones", &ImportesFormulario::Retencion},
      {&c.Interes, "txtInteres", "Intereses", &ImportesFormulario::TasaInteres},
      {&c.TotalInteres, "txtTotalInteres", "Total de Intereses", &ImportesFormulario::TotalInteres},
      {&c.ImpDepositar, "txtImpDepositar", "Importe a Depositar", &ImportesFormulario::ImpDepositar},
  };
  // Filled apart from importes, so a refusal halfway through leaves the caller's amounts
  // unchanged.
  ImportesFormulario leidos;
  for (const Caja& caja : cajas) {
    const std::optional<Currency> importe = core::LeerImporte(*caja.texto);
    // Captions contain accented letters and must be decoded as UTF-8; the control names are plain
    // ASCII.
    if (!importe) return core::Rechazo{ImporteNoValido(QString::fromUtf8(caja.nombre)), QLatin1String(caja.control)};
    leidos.*caja.destino = *importe;
  }
  importes = leidos;
  return std::nullopt;
}

// The year comes from anioTexto, not from the key in claves. A key that is null or not numeric
// turns into 0 without an error.
DatosBarra DatosCodigosBarra(const ClavesAnticipo& claves, const QString& anioTexto, const ImportesFormulario& i,
                             const QString& moneda) {
  DatosBarra b;
  b.NIbrutos = claves.NIbrutos.toLongLong();
  b.AnioDDJJ = anioTexto;
  b.NroDDJJ = claves.NroDDJJ.toLongLong();
  b.Anticipo = claves.Anticipo.toLongLong();
  b.NroAnticipo = claves.NroAnticipo.toLongLong();
  b.TotalRetenciones = i.Retencion;
  b.Subtotal = i.Subtotal;
  b.TotalPago = i.ImportePagar;
  b.TotalIntereses = i.TotalInteres;
  b.Moneda = moneda;
  return b;
}

// Interest and the amount to deposit are not passed on, so they have no part in deciding whether
// the advance goes to the web only.
DatosSoloWeb DatosParaSoloWeb(const ImportesFormulario& i, bool hayImponibleMayor, int lineas, bool sicop) {
  DatosSoloWeb w;
  w.HayImponibleMayor = hayImponibleMayor;
  w.Lineas = lineas;
  w.Sicop = sicop;
  w.Impuesto = i.Impuesto;
  w.DifMinimo = i.DifMinimo;
  w.SaldoAnterior = i.SaldoAnterior;
  w.OtrosPagos = i.OtrosPagos;
  w.OtrosAnticipos = i.OtrosAnticipos;
  w.Retencion = i.Retencion;
  w.ImportePagar = i.ImportePagar;
  return w;
}

// An empty text means that the codes can be printed; otherwise the message lists the fields that
// were too long.
QString CodigosNoImprimibles(const CodigosBarra& codigos) {
  if (codigos.camposExcedidos.isEmpty()) return QString();
  return QStringLiteral("Atención !!!  No se puede imprimir el formulario de pago: %1 no cabe en el código de barras. "
                        "Genere el archivo para la PRESENTACION WEB.")
      .arg(codigos.camposExcedidos.join(QStringLiteral(", ")));
}

// Ignores case and returns the first match. A missing column gives an invalid QVariant, which
// isNull reports just like a stored null, so use isValid to tell them apart.
QVariant Valor(const Columnas& columnas, const QString& columna) {
  for (const auto& [nombre, valor] : columnas)
    if (nombre.compare(columna, Qt::CaseInsensitive) == 0) return valor;
  return QVariant();
}

// Columns A and B of table T give "INSERT INTO T (A,B) VALUES (?,?)". Names become part of the
// text, while values are bound from Valores on the same list.
QString SentenciaInsertar(const QString& tabla, const Columnas& columnas) {
  QStringList nombres;
  QStringList marcas;
  for (const auto& columna : columnas) {
    nombres << columna.first;
    marcas << QStringLiteral("?");
  }
  return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
      .arg(tabla, nombres.join(QLatin1Char(',')), marcas.join(QLatin1Char(',')));
}

// Placeholders in the condition come after those of SET, so their values must be appended after
// Valores(columnas). An empty condition updates all rows of the table.
QString SentenciaActualizar(const QString& tabla, const Columnas& columnas, const QString& condicion) {
  QStringList asignaciones;
  for (const auto& columna : columnas) asignaciones << columna.first + QStringLiteral(" = ?");
  QString sql = QStringLiteral("UPDATE %1 SET %2").arg(tabla, asignaciones.join(QStringLiteral(", ")));
  if (!condicion.isEmpty()) sql += QStringLiteral(" WHERE ") + condicion;
  return sql;
}

// Keeps the order of the list, which is what matches each value to its placeholder in the two
// statements above.
QVariantList Valores(const Columnas& columnas) {
  QVariantList valores;
  for (const auto& columna : columnas) valores << columna.second;
  return valores;
}

// With moneda 0 and 2 lines the result is 2; with any other moneda it is 4, whatever the number of
// lines.
int SiVaBarra3(qint64 moneda, int lineas) { return moneda == 0 ? lineas : 4; }

namespace {

// The form's money from the previous balance to the amount to pay: the work table prints them and the
// advance keeps them when it is posted.
void AgregarImportesPago(Columnas& c, const ImportesFormulario& i) {
  // A column added here reaches both FilaTrabajo and ColumnasAfectacion, so both tables must have
  // it.
  c.emplace_back(QStringLiteral("SaldoAnterior"), i.SaldoAnterior.ToDouble());
  c.emplace_back(QStringLiteral("OtrosPagos"), i.OtrosPagos.ToDouble());
  c.emplace_back(QStringLiteral("OtrosAnticipos"), i.OtrosAnticipos.ToDouble());
  c.emplace_back(QStringLiteral("TotalRetenciones"), i.Retencion.ToDouble());
  c.emplace_back(QStringLiteral("TasaInteres"), i.TasaInteres.ToDouble());
  c.emplace_back(QStringLiteral("TotalIntereses"), i.TotalInteres.ToDouble());
  c.emplace_back(QStringLiteral("TotalPago"), i.ImportePagar.ToDouble());
}

}  // namespace

Columnas FilaTrabajo(const ClavesAnticipo& claves, const QDate& fechaPago, const ImportesFormulario& i,
                     const QDate& fechaVto, const QString& montoLetras, int siVaBarra3, qint64 moneda) {
  Columnas c = {
      {QStringLiteral("NIbrutos"), claves.NIbrutos},
      {QStringLiteral("AnioDDJJ"), claves.AnioDDJJ},
      {QStringLiteral("NroDDJJ"), claves.NroDDJJ},
      {QStringLiteral("Anticipo"), claves.Anticipo},
      {QStringLiteral("NroAnticipo"), claves.NroAnticipo},
      {QStringLiteral("FechaPago"), fechaPago},
      {QStringLiteral("TotalImpuesto"), i.Impuesto.ToDouble()},
      {QStringLiteral("DifMinimo"), i.DifMinimo.ToDouble()},
  };
  AgregarImportesPago(c, i);
  // An invalid date is stored as null, not passed on as an invalid QDate.
  c.emplace_back(QStringLiteral("FechaVto"), fechaVto.isValid() ? QVariant(fechaVto) : QVariant());
  c.emplace_back(QStringLiteral("MontoLetras"), montoLetras);
  c.emplace_back(QStringLiteral("SiVaBarra3"), siVaBarra3);
  c.emplace_back(QStringLiteral("Moneda"), moneda);
  return c;
}

// Each code is stored twice: encoded in the Barra columns and as its plain text in the SBarra
// columns.
Columnas ColumnasCodigosBarra(const CodigosBarra& codigos) {
  return {
      {QStringLiteral("Barra_1"), Codificar_Code128(codigos.codigo1)},
      {QStringLiteral("Barra_2"), Codificar_Code128(codigos.codigo2)},
      {QStringLiteral("Barra_3"), Codificar_Code128(codigos.codigo3)},
      {QStringLiteral("SBarra_1"), codigos.codigo1},
      {QStringLiteral("SBarra_2"), codigos.codigo2},
      {QStringLiteral("SBarra_3"), codigos.codigo3},
  };
}

Columnas ColumnasAfectacion(const QDate& fechaPago, const ImportesFormulario& i, double saldoCalculado, qint64 moneda) {
  // Only a credit is kept, with its sign turned: -30 is stored as 30, while a balance of 50 still
  // owed is stored as 0.
  const Currency saldo = saldoCalculado < 0 ? Currency::FromDouble(-saldoCalculado) : Currency();
  Columnas c = {{QStringLiteral("FechaPago"), fechaPago}};
  AgregarImportesPago(c, i);
  c.emplace_back(QStringLiteral("Saldo"), saldo.ToDouble());
  c.emplace_back(QStringLiteral("Moneda"), moneda);
  return c;
}

// Here the balance keeps its sign, unlike in ColumnasAfectacion, and the year is the numeric key,
// not the text used for the bar codes.
DatosWeb DatosArchivoWeb(const ClavesAnticipo& claves, const QString& moneda, const QDate& fechaPago,
                         const ImportesFormulario& i, Currency totalImponible, double saldoCalculado) {
  DatosWeb d;
  d.NIbrutos = claves.NIbrutos.toLongLong();
  d.AnioDDJJ = claves.AnioDDJJ.toLongLong();
  d.NroDDJJ = claves.NroDDJJ.toLongLong();
  d.Anticipo = claves.Anticipo.toLongLong();
  d.NroAnticipo = claves.NroAnticipo.toLongLong();
  d.Moneda = moneda;
  d.FechaPago = fechaPago;
  d.TotalImponible = totalImponible;
  d.Impuesto = i.Impuesto;
  d.DifMinimo = i.DifMinimo;
  d.SaldoAnterior = i.SaldoAnterior;
  d.OtrosPagos = i.OtrosPagos;
  d.OtrosAnticipos = i.OtrosAnticipos;
  d.Retencion = i.Retencion;
  d.TasaInteres = i.TasaInteres;
  d.TotalInteres = i.TotalInteres;
  d.ImportePagar = i.ImportePagar;
  d.SaldoCalculado = saldoCalculado;
  // The version numbers are macros fixed at compile time, so the data carries the version of the
  // build that produced it.
  d.VersionMayor = VORKAL_VERSION_MAJOR;
  d.VersionMenor = VORKAL_VERSION_MINOR;
  d.VersionRevision = VORKAL_VERSION_PATCH;
  return d;
}

}  // namespace printing
