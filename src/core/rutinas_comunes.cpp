#include "core/rutinas_comunes.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include "platform/sys/regional.h"
#include "platform/sys/val.h"

const QString& SeparadorDecimal = sys::Regional().decimal;

namespace {
int respuestaAfectar = 0;
}  // namespace

int RespuestaAfectar() { return respuestaAfectar; }
void SetRespuestaAfectar(int respuesta) { respuestaAfectar = respuesta; }

bool EsDigito(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

bool EsSeparador(QChar c) {
  return c == QLatin1Char('.') || c == QLatin1Char(',') ||
         (!SeparadorDecimal.isEmpty() && c == SeparadorDecimal.at(0));
}

namespace {

// A date written day first (as the program's regional settings show dates), with a two- or four-digit
// year; two-digit years fall in 1930..2029.
QDate FechaDiaPrimero(const QString& texto) {
  static const QRegularExpression re(
      QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2}|\\d{4})(?:\\s+\\d{1,2}:\\d{2}(?::\\d{2})?)?$"));
  const QRegularExpressionMatch m = re.match(texto);
  if (!m.hasMatch()) return {};
  int anio = m.captured(3).toInt();
  if (m.captured(3).size() == 2) anio += anio < 30 ? 2000 : 1900;
  return QDate(anio, m.captured(2).toInt(), m.captured(1).toInt());
}

QDate FechaDeTexto(const QString& texto) {
  const QString t = texto.trimmed();
  if (t.isEmpty()) return {};
  static const QRegularExpression iso(
      QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[T ]\\d{1,2}:\\d{2}(?::\\d{2}(?:\\.\\d+)?)?)?$"));
  const QRegularExpressionMatch m = iso.match(t);
  if (m.hasMatch()) return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  return FechaDiaPrimero(t);
}

// The refusals of the C.U.I.T. check and of an incomplete registration number.
core::Aviso AvisoCuit(const QString& texto) { return {texto, core::Icono::Exclamacion, QStringLiteral("Error")}; }

// In a text as typed in the masked box, a blank that ends a hyphen-separated group stands for a position
// not typed yet; blanks in front of digits pad a number shorter than its field and count as zeros.
bool TienePosicionesSinCargar(const QString& texto) {
  const QStringList grupos = texto.split(QLatin1Char('-'));
  for (const QString& g : grupos) {
    if (g.endsWith(QLatin1Char(' '))) return true;
  }
  return false;
}

}  // namespace

int Valida_Tecla_Numerica(const QString& text, int keyAscii) {
  const QString tecla = QString(QChar(keyAscii));
  if (!SeparadorDecimal.isEmpty() && tecla == SeparadorDecimal)
    return text.contains(SeparadorDecimal, Qt::CaseInsensitive) ? 0 : keyAscii;
  if ((keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8) return keyAscii;
  return 0;
}

QString OFormato(const QString& numero) {
  const QString t = numero.trimmed();
  QString resultado;
  resultado.reserve(t.size());
  bool puntoTomado = false;
  for (int i = t.size() - 1; i >= 0; --i) {
    const QChar c = t.at(i);
    if (EsDigito(c) || c == QLatin1Char('-')) {
      resultado.prepend(c);
    } else if (EsSeparador(c)) {
      if (!puntoTomado) {
        resultado.prepend(QLatin1Char('.'));
        puntoTomado = true;
      }
    }
  }
  // A text without digits is no number at all.
  for (QChar c : resultado) {
    if (EsDigito(c)) return resultado;
  }
  return QString();
}

QString Solo_Numeros(const QString& texto) {
  QString resultado;
  for (QChar c : texto.trimmed()) {
    if (EsDigito(c)) resultado.append(c);
  }
  return resultado;
}

QString Solo_Numeros_Ceros(const QString& texto) {
  // Only blanks make an empty text: a tab or a line break is a character without digits.
  bool soloBlancos = true;
  for (QChar c : texto) {
    if (c != QLatin1Char(' ')) soloBlancos = false;
  }
  return Solo_Numeros(soloBlancos ? QStringLiteral("00000000") : texto);
}

QString Formato_Fecha(const QVariant& fecha) {
  if (fecha.isNull() || !fecha.isValid()) return QString();
  QDate d;
  switch (fecha.typeId()) {
    case QMetaType::QDate: d = fecha.toDate(); break;
    case QMetaType::QDateTime: d = fecha.toDateTime().date(); break;
    case QMetaType::QString:
    case QMetaType::QByteArray: d = FechaDeTexto(fecha.toString()); break;
    default: return QString();
  }
  if (!d.isValid()) return QString();
  return QLatin1Char('#') + RellenaCeros(d.month(), 2) + QLatin1Char('/') + RellenaCeros(d.day(), 2) +
         QLatin1Char('/') + RellenaCeros(d.year(), 4) + QLatin1Char('#');
}

QString RellenaCeros(qint64 numero, int ancho) {
  QString t = QString::number(numero);
  if (t.size() < ancho) t.prepend(QString(ancho - t.size(), QLatin1Char('0')));
  return t;
}

bool Es_Tipo_Cuit(qint64 tipoDoc) { return tipoDoc >= 20 && tipoDoc <= 33; }

QString Cuit_De_Documento(qint64 tipoDoc, const QString& digitos) {
  return QString::number(tipoDoc) + digitos.rightJustified(9, QLatin1Char(' '));
}

core::Resultado core::Verifica_Cuit(const QString& cuit) {
  const QString nulo = QStringLiteral("Atención !!! El número de C.U.I.T. no puede ser nulo");
  QString t = cuit;
  t.remove(QLatin1Char('-'));
  // A box with nothing typed in ("  -        - ") goes on to the length test and then, with its eleven
  // positions, to the null test; a partly typed one is incomplete, whatever its length.
  const bool algoCargado = !t.trimmed().isEmpty();
  if (algoCargado && TienePosicionesSinCargar(cuit)) {
    return AvisoCuit(QStringLiteral("Atención !!! El número de C.U.I.T. no está completo."));
  }
  t.replace(QLatin1Char(' '), QLatin1Char('0'));
  if (t.size() < 11) {
    return AvisoCuit(QStringLiteral("Atención !!! El número de C.U.I.T. no está completo."));
  }
  const QString digitoIncorrecto =
      QStringLiteral("Atención !!! El dígito verificador del número de C.U.I.T. es incorrecto.");
  for (QChar c : t) {
    if (!EsDigito(c)) {  // a letter has no digit value: such a number cannot verify
      return AvisoCuit(digitoIncorrecto);
    }
  }
  bool todoCeros = true;
  for (QChar c : t) {
    if (c != QLatin1Char('0')) todoCeros = false;
  }
  if (todoCeros) {
    return AvisoCuit(nulo);
  }
  const int prefijo = t.left(2).toInt();
  // 24 is a valid prefix as well, though the reminder names only the usual ones.
  if (prefijo != 20 && prefijo != 23 && prefijo != 24 && prefijo != 27 && prefijo != 30 && prefijo != 33) {
    return AvisoCuit(QStringLiteral("Recuerde !!! Los prefijos válidos para el número de C.U.I.T. son: 20, 23, 27, 30 o 33."));
  }
  static const int pesos[10] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
  int suma = 0;
  for (int i = 0; i < 10; ++i) suma += (t.at(i).unicode() - '0') * pesos[i];
  const int resto = suma % 11;
  const int esperado = resto == 0 ? 0 : 11 - resto;  // 10 when the remainder is 1: no digit matches
  if (esperado != t.at(t.size() - 1).unicode() - '0') {
    return AvisoCuit(digitoIncorrecto);
  }
  return std::nullopt;
}

core::Resultado core::Verifica_Inscripcion(const QString& numero) {
  if (numero.size() < 6) {
    return AvisoCuit(QStringLiteral("Atención !!! El número de Inscripción no está completo"));
  }
  bool valido = numero.size() <= 7;  // the weight table covers six digits before the check digit
  for (QChar c : numero) {
    if (!EsDigito(c)) valido = false;
  }
  if (valido) {
    static const int pesos[6] = {9, 7, 1, 3, 9, 7};  // aligned to the digit before the check digit
    const int n = numero.size() - 1;
    int suma = 0;
    for (int i = 0; i < n; ++i) suma += ((numero.at(i).unicode() - '0') * pesos[6 - n + i]) % 10;
    valido = suma % 10 == numero.at(n).unicode() - '0';
  }
  if (!valido)
    return core::Aviso{QStringLiteral("Atención !!!  Nº de Inscripción incorrecto"), core::Icono::Critico,
                       core::kTituloAtencion};
  return std::nullopt;
}

namespace {

// The whole number a text of digits stands for, read as Val reads it, any sign dropped.
qint64 ValorEntero(const QString& texto) { return qAbs(sys::ValEntero(texto)); }

}  // namespace

QString Centenas_En_Letras(const QString& grupo, const QString& sufijo) {
  if (grupo.size() >= 4) return QStringLiteral("Máximo permitido: 999");
  const QString unidades[10] = {QString(),          QStringLiteral("UN") + sufijo, QStringLiteral("DOS"),
                                QStringLiteral("TRES"), QStringLiteral("CUATRO"), QStringLiteral("CINCO"),
                                QStringLiteral("SEIS"), QStringLiteral("SIETE"),  QStringLiteral("OCHO"),
                                QStringLiteral("NUEVE")};
  static const char* const decenas[10] = {"",        "DIEZ",    "VEINT",   "TREINTA", "CUARENTA",
                                          "CINCUENTA", "SESENTA", "SETENTA", "OCHENTA", "NOVENTA"};
  static const char* const centenas[10] = {"",           "CIEN",        "DOSCIENTOS",  "TRESCIENTOS",
                                           "CUATROCIENTOS", "QUINIENTOS", "SEISCIENTOS", "SETECIENTOS",
                                           "OCHOCIENTOS", "NOVECIENTOS"};
  static const char* const especiales[10] = {"",        "ONCE",      "DOCE",       "TRECE",     "CATORCE",
                                             "QUINCE",  "DIECISEIS", "DIECISIETE", "DIECIOCHO", "DIECINUEVE"};
  const qint64 valor = ValorEntero(grupo) % 1000;
  const int c = static_cast<int>(valor / 100);
  const int d = static_cast<int>(valor / 10 % 10);
  const int u = static_cast<int>(valor % 10);

  QString resultado = QLatin1String(centenas[c]);
  if (d + u == 0) return resultado;
  if (c != 0) resultado += c == 1 ? QStringLiteral("TO ") : QStringLiteral(" ");
  if (d == 1 && u != 0) return resultado + QLatin1String(especiales[u]);
  if (d != 0) {
    resultado += QLatin1String(decenas[d]);
    if (d == 2)
      resultado += u == 0 ? QStringLiteral("E") : QStringLiteral("I");
    else if (u != 0)
      resultado += QStringLiteral(" Y ");
  }
  return resultado + unidades[u];
}

QString Monto_En_Letras(const QString& monto, const QString& sufijo) {
  if (monto.size() > 9) return QStringLiteral("Máximo permitido: 999999999");
  const QString nueve = RellenaCeros(ValorEntero(monto) % 1000000000, 9);
  QString millones = Centenas_En_Letras(nueve.mid(0, 3));
  QString miles = Centenas_En_Letras(nueve.mid(3, 3));
  const QString unidades = Centenas_En_Letras(nueve.mid(6, 3), sufijo);
  if (!millones.trimmed().isEmpty())
    millones += millones == QLatin1String("UN") ? QStringLiteral(" MILLON ") : QStringLiteral(" MILLONES ");
  if (!miles.trimmed().isEmpty()) miles += QStringLiteral(" MIL ");
  return (millones + miles + unidades).trimmed();
}
