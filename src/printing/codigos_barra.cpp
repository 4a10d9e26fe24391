/*
 * Builds the digit strings of the payment form's bar codes by joining zero-padded numbers. Campo()
 * pads a number and notes a field that does not fit, BloqueActividad() joins three of them into a
 * block, and Armar_Codigos_Barra() assembles the strings. A bad field does not stop the work, so
 * the caller must check camposExcedidos before using the result.
 */
#include "printing/codigos_barra.h"

#include "platform/sys/vbformat.h"

namespace printing {

namespace {

// A number with leading zeros to the width; notes the field when it does not fit or is negative.
QString Campo(double valor, int ancho, const QString& nombre, QStringList* excedidos) {
  // The pattern is one zero per place: at width 5, 123 gives 00123, while 123456 keeps six digits
  // and is noted.
  const QString texto = sys::FormatNumber(valor, QString(ancho, QLatin1Char('0')));
  if (excedidos && (texto.size() != ancho || texto.startsWith(QLatin1Char('-'))) && !excedidos->contains(nombre))
    excedidos->append(nombre);
  return texto;
}

double Centavos(Currency importe) { return importe > Currency() ? importe.ToDouble() * 100.0 : 0.0; }

}  // namespace

QString BloqueActividad(const LineaBarra* linea, QStringList* excedidos) {
  // 13 is the block's width, 6 + 2 + 5.
  if (!linea) return QString(13, QLatin1Char('0'));
  QString bloque = Campo(static_cast<double>(linea->Actividad), 6, QStringLiteral("Actividad"), excedidos);
  bloque += Campo(static_cast<double>(linea->Alicuota), 2, QStringLiteral("Alícuota"), excedidos);
  bloque += Campo(linea->ImponibleMensual.ToDouble(), 5, QStringLiteral("Monto Imponible"), excedidos);
  return bloque;
}

CodigosBarra Armar_Codigos_Barra(const DatosBarra& d, const std::vector<LineaBarra>& lineas) {
  CodigosBarra c;
  QStringList* x = &c.camposExcedidos;
  // Field by field, in order: the fields that do not fit are named in the order of the symbol.
  c.codigo1 = Campo(static_cast<double>(d.NIbrutos), 7, QStringLiteral("Nº de Inscripción"), x);
  c.codigo1 += Campo(d.AnioDDJJ.right(2).toDouble(), 2, QStringLiteral("Año"), x);
  c.codigo1 += Campo(static_cast<double>(d.NroDDJJ), 1, QStringLiteral("Nº de DD.JJ."), x);
  c.codigo1 += Campo(static_cast<double>(d.Anticipo), 2, QStringLiteral("Anticipo"), x);
  c.codigo1 += Campo(static_cast<double>(d.NroAnticipo), 1, QStringLiteral("Nº de Anticipo"), x);
  c.codigo1 += Campo(d.TotalRetenciones.ToDouble(), 5, QStringLiteral("Retenciones"), x);
  // Passed without Centavos(), so a negative subtotal is noted, whereas a negative payment or
  // interest becomes 0.
  c.codigo1 += Campo(d.Subtotal.ToDouble() * 100.0, 8, QStringLiteral("Subtotal"), x);
  c.codigo1 += Campo(Centavos(d.TotalPago), 8, QStringLiteral("Importe a Pagar"), x);
  c.codigo1 += Campo(Centavos(d.TotalIntereses), 6, QStringLiteral("Intereses"), x);

  QString bloques[6];
  for (size_t i = 0; i < 6; ++i) {
    const LineaBarra* linea = i < lineas.size() ? &lineas[i] : nullptr;
    bloques[i] = BloqueActividad(linea, x);
    if (linea) c.TotalImponible += linea->ImponibleMensual;
  }
  // Three blocks of 13 and one digit make 40, the length of the first string.
  c.codigo2 = bloques[0] + bloques[1] + bloques[2] + QStringLiteral("8");
  const QString moneda = d.Moneda.trimmed();
  // A code that is not one digit is noted but still appended below.
  if (moneda.size() != 1 || !moneda.at(0).isDigit()) x->append(QStringLiteral("Moneda"));
  c.codigo3 = bloques[3] + bloques[4] + bloques[5] + moneda;
  return c;
}

}  // namespace printing
