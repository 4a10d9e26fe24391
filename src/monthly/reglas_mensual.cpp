/*
 * Turns plain values into the numbers, texts and amounts of the monthly windows, keeping no state
 * between calls. Refusals come back as values, a message from Validar_Mes_Anticipo and a flag from
 * Numerar_Anticipo, while a tax that cannot be read as an amount throws. Calcula_Importes_Afectar
 * passes its inputs through DosDecimales so that its results agree to the cent.
 */
#include "monthly/reglas_mensual.h"

#include "core/importe.h"
#include "core/rutinas_comunes.h"
#include "platform/sys/error.h"
#include "platform/sys/val.h"

namespace monthly {

namespace {
// The number of the failure of an amount beyond the range of Currency ("Overflow").
constexpr qint64 kErrDesbordamiento = 6;
}  // namespace

QString TipoAnticipo(qint64 nroAnticipo) {
  return nroAnticipo == 0 ? QStringLiteral("Original") : QStringLiteral("Rectificativo");
}

// On refusal the number and type keep their first-version values, 0 and "Original", so rechazada
// must be tested before either is used.
Numeracion Numerar_Anticipo(const std::optional<VersionMes>& ultima) {
  Numeracion n;
  n.NroAnticipo = 0;
  n.tipo = TipoAnticipo(0);
  if (!ultima) return n;
  if (!ultima->Marca) {
    n.rechazada = true;
    return n;
  }
  n.NroAnticipo = ultima->NroAnticipo + 1;
  n.tipo = TipoAnticipo(n.NroAnticipo);
  return n;
}

QString Validar_Mes_Anticipo(const QString& texto, const QDate& periodoDesde, const QDate& periodoHasta) {
  if (texto.trimmed().isEmpty()) return kAnticipoObligatorio;
  const qint64 mes = sys::ValEntero(texto);
  if (mes < 1 || mes > 12) return kAnticipoMeses;
  // Only month numbers are compared, not years: a period from March to October accepts 3 to 10,
  // both ends included.
  if ((periodoDesde.isValid() && mes < periodoDesde.month()) ||
      (periodoHasta.isValid() && mes > periodoHasta.month()))
    return kAnticipoFueraDeRango;
  return QString();
}

QString Panel_DDJJ_Anio(const QVariant& anioDDJJ) {
  return QStringLiteral("  DD.JJ. Anual Seleccionada - Año: ") + anioDDJJ.toString();
}

QString Panel_DDJJ_Numero(qint64 nroDDJJ) {
  return QStringLiteral(" Nº: ") + QString::number(nroDDJJ) + QStringLiteral("  ") +
         (nroDDJJ == 0 ? QStringLiteral(" Original") : QStringLiteral(" Rectificativa"));
}

QString Panel_Anticipo(const QVariant& anticipo) {
  return QStringLiteral("  Anticipo Mensual Seleccionado: ") + anticipo.toString();
}

QString Panel_Anticipo_Numero(qint64 nroAnticipo) {
  return QStringLiteral(" Nº: ") + QString::number(nroAnticipo) + QStringLiteral("  ") +
         (nroAnticipo == 0 ? QStringLiteral(" Original") : QStringLiteral(" Rectificativo"));
}

QString Caption_Actualiza(const QVariant& marca, bool tieneFechaPago) {
  if (marca.isNull() || !marca.isValid()) return QString();
  const bool afectado = marca.toLongLong() != 0 || marca.toBool();
  // An advance not yet posted reads "Afecta" whether or not it was printed (the button is disabled
  // until it is); only a posted one reads "Desafecta".
  Q_UNUSED(tieneFechaPago);
  if (!afectado) return QStringLiteral("Afecta el Anticipo a la DD.JJ.");
  return QStringLiteral("Desafecta el Anticipo de la DD.JJ.");
}

SaldoArrastre Calcula_Saldo_Arrastre(Currency saldo, Currency totalRetenciones) {
  SaldoArrastre s;
  const Currency resto = saldo - totalRetenciones;
  s.saldo = resto < Currency() ? Currency() : resto;
  // Taken from the clamped balance, so the two parts add up to saldo: 100 with withholdings of 130
  // gives 0 and 100, not 130.
  s.saldoRetencion = saldo - s.saldo;
  return s;
}

Currency OtrosPagos_Desafectados(Currency otrosPagosAnio, Currency otrosPagosAnticipo) {
  const Currency resto = otrosPagosAnio - otrosPagosAnticipo;
  return resto > Currency() ? resto : Currency();
}

Currency DosDecimales(Currency c) {
  const qint64 raw = c.Raw();
  const qint64 paso = Currency::kScale / 100;
  const qint64 mitad = paso / 2;
  // paso is one cent in raw units. Integer division truncates toward zero, so a negative amount is
  // rounded as its positive mirror: -1.005 gives -1.01, as 1.005 gives 1.01.
  const qint64 r = raw >= 0 ? (raw + mitad) / paso * paso : -((-raw + mitad) / paso * paso);
  return Currency::FromRaw(r);
}

ImportesAfectar Calcula_Importes_Afectar(const DatosAfectar& d) {
  ImportesAfectar r;
  const std::optional<Currency> impuesto = core::LeerImporte(d.impuesto);
  if (!impuesto)
    throw sys::Error(kErrDesbordamiento, QStringLiteral("El impuesto del anticipo (%1) excede los importes que se "
                                                        "pueden registrar")
                                             .arg(d.impuesto));
  r.impuesto = DosDecimales(*impuesto);
  // The difference starts from the rounded tax: a minimum of 500 and a tax of 420.456 give 420.46,
  // 79.54 and a subtotal of 500.00.
  const Currency dif = d.minimo - r.impuesto;
  r.difMinimo = DosDecimales(dif < Currency() ? Currency() : dif);
  r.subtotal = r.impuesto + r.difMinimo;
  r.impDepositar = DosDecimales(d.totalPago + d.totalIntereses);
  // Each deduction is rounded before adding, because rounding only the total could differ by cents
  // from the two-decimal figures. Deductions above the subtotal leave a final balance of 0.
  const Currency saldo = r.subtotal - (DosDecimales(d.saldoAnterior) + DosDecimales(d.totalRetenciones) +
                                       DosDecimales(d.otrosAnticipos) + DosDecimales(d.otrosPagos));
  r.saldoFinal = saldo > Currency() ? saldo : Currency();
  return r;
}

}  // namespace monthly
