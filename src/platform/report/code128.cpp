/*
 * Checks a bar-code text and turns it into symbol values, then into bar and space modules and a
 * printed width. A text goes through Code128Values first; the list it returns, from START B to
 * STOP, is what Code128Modules and Code128Width work on, with each value used as an index into
 * kPatterns. Nothing is kept between calls.
 */
#include "platform/report/code128.h"

namespace report {
namespace {

// Bar and space widths of values 0 to 106, bar first (106 is STOP with its final bar).
const char* const kPatterns[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

constexpr int kStartB = 104;
constexpr int kStop = 106;

// The value of a data or check character; -1 when the character has none.
int ValueOf(QChar c) {
  const ushort u = c.unicode();
  if (u == 0x00AE || u == 0x0020) return 0;
  // The range ends at "z" (90), so "|" and "~" have no value and are refused if they turn up
  // inside the body.
  if (u >= 0x21 && u <= 0x7A) return u - 32;
  if (u >= 0xA1 && u <= 0xAC) return u - 70;
  return -1;
}

}  // namespace

QString Code128Pattern(int value) {
  if (value < 0 || value > 106) return QString();
  return QString::fromLatin1(kPatterns[value]);
}

QList<int> Code128Values(const QString& encoded, QString* problem) {
  auto fail = [&](const QString& why) {
    if (problem) *problem = why;
    return QList<int>();
  };
  if (!encoded.startsWith(QLatin1Char('|'))) return fail(QStringLiteral("no empieza con el carácter de inicio \"|\""));
  // Three characters are the least: start, check and stop. "|!~" passes with no data, since 104 %
  // 103 = 1, the value of "!".
  if (encoded.size() < 3 || !encoded.endsWith(QLatin1Char('~')))
    return fail(QStringLiteral("no termina con el carácter de fin \"~\""));
  QList<int> values{kStartB};
  const QString body = encoded.mid(1, encoded.size() - 2);  // data characters and the check character
  for (int i = 0; i < body.size(); ++i) {
    const int v = ValueOf(body[i]);
    if (v < 0) return fail(QStringLiteral("el carácter \"%1\" no pertenece al código").arg(body[i]));
    values.append(v);
  }
  // START counts once and each data value is multiplied by its position, from 1; the check value,
  // last in the list until STOP is appended, stays out of the sum. For "|AB~": 104 + 1 x 33 = 137,
  // and 137 % 103 = 34, which is "B".
  long sum = kStartB;
  for (int i = 1; i < values.size() - 1; ++i) sum += static_cast<long>(i) * values[i];
  if (sum % 103 != values.last()) return fail(QStringLiteral("el carácter de control no corresponde"));
  values.append(kStop);
  return values;
}

QList<bool> Code128Modules(const QList<int>& values) {
  QList<bool> modules;
  for (int v : values) {
    const char* p = kPatterns[v];
    // Six widths end in a space, so the next value can start with a bar again; STOP has a seventh
    // width and ends in a bar. "|AB~" gives 3 x 11 + 13 = 46 modules.
    bool bar = true;
    for (; *p; ++p) {
      for (int k = 0; k < *p - '0'; ++k) modules.append(bar);
      bar = !bar;
    }
  }
  return modules;
}

double Code128Width(const QList<int>& values, double module) {
  // The 46 modules of "|AB~" plus 2 x 10 of quiet zone, at 0.254 mm each, make 16.764 mm.
  return (Code128Modules(values).size() + 2 * kCode128QuietModules) * module;
}

}  // namespace report
