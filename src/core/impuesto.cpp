#include "core/impuesto.h"

#include "core/rutinas_comunes.h"

namespace {

// Cuts decimal text after the given number of decimals. The first separator from the left is the decimal
// point and is written as `separador`; later separators are dropped, and so is anything that is neither a
// digit nor "-". Every character after the point, but a "." or ",", uses up one decimal.
QString CortarTexto(const QString& texto, int decimales, const QString& separador) {
  const QString t = texto.trimmed();
  QString resultado;
  resultado.reserve(t.size());
  if (decimales <= 0) {
    for (QChar c : t) {
      if (EsSeparador(c)) break;
      if (EsDigito(c) || c == QLatin1Char('-')) resultado.append(c);
    }
    return resultado;
  }
  int quedan = decimales;
  bool separadorPuesto = false;
  for (QChar c : t) {
    if (c == QLatin1Char('-')) {
      resultado.append(c);
    } else if (EsDigito(c)) {
      if (quedan > 0) resultado.append(c);
    } else if (EsSeparador(c)) {
      if (!separadorPuesto) {
        resultado.append(separador);
        separadorPuesto = true;
      }
    }
    if (separadorPuesto && c != QLatin1Char(',') && c != QLatin1Char('.')) --quedan;
  }
  return resultado;
}

}  // namespace

Currency Calcula_Minimo(const LineaAnticipo& linea, Currency minimoActual) {
  Currency minimo = linea.MontoMinimo;
  if (!linea.MontoxUnidad.IsZero() && linea.Unidades && linea.Maximo && *linea.Unidades > *linea.Maximo) {
    minimo = *linea.Unidades * linea.MontoxUnidad;
  }
  return minimo > minimoActual ? minimo : minimoActual;
}

ImpuestoAnticipo Calcula_Impuesto_Anticipo(const std::vector<LineaAnticipo>& lineas) {
  Currency minimo;
  Currency ultimaAlicuota;
  // Sum of taxable amount × rate in units of 10^-8; the tax itself is that sum × 10^-10.
  CurrencyWide total = 0;
  for (const LineaAnticipo& l : lineas) {
    if (!l.ImponibleMensual || !l.Importe) continue;  // a line without amount or rate adds nothing
    const CurrencyWide producto = Currency::ExactProduct(*l.ImponibleMensual, *l.Importe);
    if (producto != 0 && ultimaAlicuota <= *l.Importe) {
      minimo = Calcula_Minimo(l, minimo);
      ultimaAlicuota = *l.Importe;
    }
    total += producto;
  }
  ImpuestoAnticipo r;
  r.Minimo = minimo;
  r.Impuesto = CortarTexto(Currency::ExactText(total, 2 * Currency::kDecimals + 2), 2, SeparadorDecimal);
  return r;
}

void Calcula_Impuesto_Anticipo(const std::vector<LineaAnticipo>& lineas, Currency& minimo, QString& impuesto) {
  const ImpuestoAnticipo r = Calcula_Impuesto_Anticipo(lineas);
  minimo = r.Minimo;
  impuesto = r.Impuesto;
}

QString Trunca_Decimales(const QVariant& valor, int decimales, const QString& separador) {
  if (valor.isNull() || !valor.isValid()) return QString();
  QString texto;
  switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
      texto = Currency::DoubleText(valor.toDouble());
      break;
    case QMetaType::QString: {
      texto = valor.toString();
      // Number text in exponent form is first written out in plain decimals.
      if (texto.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        bool ok = false;
        const double d = texto.trimmed().toDouble(&ok);
        if (ok) texto = Currency::DoubleText(d);
      }
      break;
    }
    default:
      if (valor.typeId() == qMetaTypeId<Currency>())
        texto = valor.value<Currency>().ToString();
      else
        texto = valor.toString();
      break;
  }
  return CortarTexto(texto, decimales, separador);
}

QString Trunca_Decimales(Currency valor, int decimales, const QString& separador) {
  return CortarTexto(valor.ToString(), decimales, separador);
}
