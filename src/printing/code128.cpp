#include "printing/code128.h"

namespace printing {

namespace {

constexpr char16_t kInicio = u'|';
constexpr char16_t kFin = u'~';
constexpr char16_t kBlanco = 0x00AE;  // "®": the blank, and a check value of 0

// The character the font draws for a check value.
QChar CaracterControl(int valor) {
  if (valor == 0) return QChar(kBlanco);
  if (valor <= 90) return QChar(static_cast<char16_t>(valor + 32));
  return QChar(static_cast<char16_t>(valor + 70));  // 91..102 -> U+00A1..U+00AC
}

}  // namespace

QString Codificar_Code128(const QString& texto, bool* ok) {
  if (ok) *ok = false;
  QString salida;
  salida.reserve(texto.size() + 3);
  salida += QChar(kInicio);
  long long suma = 104;
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const char16_t c = texto.at(i).unicode();
    if (c < 32 || c > 122) return QString();
    suma += static_cast<long long>(i + 1) * (c - 32);
    salida += c == u' ' ? QChar(kBlanco) : QChar(c);
  }
  salida += CaracterControl(static_cast<int>(suma % 103));
  salida += QChar(kFin);
  if (ok) *ok = true;
  return salida;
}

}  // namespace printing
