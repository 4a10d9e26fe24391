// VB's Format for numbers, dates and texts.
//
// Numbers are formatted from their decimal text (at most 15 significant digits, as the VB runtime
// saw a double), so rounding is decimal and half away from zero: 2.885 -> "2.89". The decimal and
// thousands separators come from the formats in force (sys::Regional()) at the time of each call.
#include "platform/sys/vbformat.h"

#include <QDateTime>
#include <QTime>

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/sys/regional.h"

namespace sys {
namespace {

// ---------------------------------------------------------------------------------------------------
// Decimal text

struct Decimal {
  // Kept apart from the digits, so shifting and rounding work on the magnitude alone. It may be
  // set on a zero ("-0"); DecimalToText drops the minus then.
  bool negative = false;
  QString integer;   // digits only, may be empty
  QString fraction;  // digits only, may be empty
};

// ASCII digits only: the arithmetic on digit characters subtracts or adds to '0'-based codes,
// which digits of other scripts would upset.
bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Reads "[-+]digits[.digits]" (blanks around allowed); false for anything else.
bool ParseDecimal(const QString& text, Decimal& d) {
  const QString t = text.trimmed();
  int i = 0;
  // Clears whatever a reused Decimal held. On a false result `d` may be left half filled, so
  // callers must look at the result first.
  d = Decimal();
  if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
    d.negative = t[i] == QLatin1Char('-');
    ++i;
  }
  // Counted over both parts together, so ".5" and "5." are numbers while "." or a lone sign is
  // not.
  int digits = 0;
  while (i < t.size() && IsDigit(t[i])) d.integer += t[i++], ++digits;
  if (i < t.size() && t[i] == QLatin1Char('.')) {
    ++i;
    while (i < t.size() && IsDigit(t[i])) d.fraction += t[i++], ++digits;
  }
  // The second test refuses whatever is left unread, as in "12a" or "1.2.3".
  return digits > 0 && i == t.size();
}

// True for an empty text too, so a Decimal with an empty integer or fraction still compares as
// zero.
bool AllZeros(const QString& digits) {
  for (const QChar c : digits)
    if (c != QLatin1Char('0')) return false;
  return true;
}

// Gives an empty text for "000". DecimalToText puts a "0" back, while FormatNumberSection leaves
// it empty so that "#" can show nothing for zero.
QString StripLeadingZeros(const QString& digits) {
  int i = 0;
  while (i < digits.size() && digits[i] == QLatin1Char('0')) ++i;
  return digits.mid(i);
}

// Multiplies the decimal by 10^places (negative places divide), exactly.
void ShiftDecimal(Decimal& d, int places) {
  // Only the place of the point moves over the joined digits, with zeros added where it falls
  // outside them. 1.5 by 2 places: "15" with the point at 3 becomes "150". 5 by -3 places: the
  // point falls at -2, "5" becomes "005" and the point goes to 0, which is .005.
  QString all = d.integer + d.fraction;
  int point = d.integer.size() + places;
  if (point < 0) {
    all = QString(-point, QLatin1Char('0')) + all;
    point = 0;
  }
  if (point > all.size()) all += QString(point - all.size(), QLatin1Char('0'));
  d.integer = all.left(point);
  d.fraction = all.mid(point);
}

// Rounds half away from zero to exactly `decimals` fraction digits.
void RoundDecimal(Decimal& d, int decimals) {
  if (decimals < 0) decimals = 0;
  // With no digits to drop there is nothing to round; the fraction is only filled with zeros up to
  // the width.
  if (d.fraction.size() <= decimals) {
    d.fraction += QString(decimals - d.fraction.size(), QLatin1Char('0'));
    return;
  }
  // The first dropped digit alone decides, and the sign plays no part, which is what makes halves
  // go away from zero. 2.885 to two places: the third decimal is '5', so "288" becomes "289" and
  // is split again as 2.89.
  const bool up = d.fraction[decimals] >= QLatin1Char('5');
  QString digits = d.integer + d.fraction.left(decimals);
  if (up) {
    int i = digits.size() - 1;
    while (i >= 0 && digits[i] == QLatin1Char('9')) digits[i--] = QLatin1Char('0');
    // Here `i` is the first digit from the right that is not a nine, and it takes the carry. If
    // all were nines the number grows by one digit: 9.99 to one place goes from "99" to "00" and
    // then "100", read as 10.0.
    if (i >= 0)
      digits[i] = QChar(digits[i].unicode() + 1);
    else
      digits.prepend(QLatin1Char('1'));
  }
  // Measured after the carry, since the digits may have grown by one; the extra digit belongs to
  // the integer part.
  const int integerSize = digits.size() - decimals;
  d.integer = digits.left(integerSize);
  d.fraction = digits.mid(integerSize);
}

QString DecimalToText(const Decimal& d) {
  QString integer = StripLeadingZeros(d.integer);
  if (integer.isEmpty()) integer = QStringLiteral("0");
  QString text = integer;
  if (!d.fraction.isEmpty()) text += QLatin1Char('.') + d.fraction;
  // Tested on the digits as they stand after any rounding, so -0.001 rounded to two places is
  // written "0.00" without a minus.
  if (d.negative && !(AllZeros(d.integer) && AllZeros(d.fraction))) text.prepend(QLatin1Char('-'));
  return text;
}

// ---------------------------------------------------------------------------------------------------
// Patterns

// Splits a pattern into its ';' sections, leaving quoted text and escaped characters alone.
QStringList SplitSections(const QString& pattern) {
  // Quotes and backslashes stay in the sections, because each later parser reads them again to
  // tell literals from placeholders. There is at least one section even for an empty pattern, so
  // callers may take first() without a check.
  QStringList sections;
  QString current;
  bool quoted = false;
  for (int i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    if (quoted) {
      current += c;
      if (c == QLatin1Char('"')) quoted = false;
    } else if (c == QLatin1Char('"')) {
      current += c;
      quoted = true;
    } else if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
      // The backslash and its character are copied together, so "\;" does not end the section. A
      // backslash at the very end has no partner and is copied as an ordinary character.
      current += c;
      current += pattern[++i];
    } else if (c == QLatin1Char(';')) {
      sections << current;
      current.clear();
    } else {
      current += c;
    }
  }
  sections << current;
  return sections;
}

// The kind decides which formatter does the work, whatever the type of the value: a number under a
// Date pattern is read as a day number, and a date under a Number pattern is turned into one.
enum class PatternKind { Number, Date, Text };

// What a section formats: digit placeholders make a number pattern, '@'/'&' a text pattern, date
// letters a date pattern. A section of literals alone counts as a number pattern.
PatternKind Classify(const QString& section) {
  // `textFlagsOnly` stays true only while the section holds nothing but '!', '<' and '>', so that
  // ">" alone still counts as a text pattern.
  bool number = false, text = false, date = false, textFlagsOnly = true;
  for (int i = 0; i < section.size(); ++i) {
    const QChar c = section[i];
    if (c == QLatin1Char('"')) {
      const int end = section.indexOf(QLatin1Char('"'), i + 1);
      // A quote that is never closed runs to the end of the section; setting the index to the size
      // ends the loop.
      i = end < 0 ? section.size() : end;
      textFlagsOnly = false;
      continue;
    }
    if (c == QLatin1Char('\\')) {
      ++i;
      textFlagsOnly = false;
      continue;
    }
    switch (c.toLower().unicode()) {
      case '0': case '#': number = true; break;
      case '@': case '&': text = true; break;
      case 'd': case 'm': case 'y': case 'h': case 'n': case 's': case 'w': case 'q': case 'c':
      case 't': case 'a':
        date = true;
        break;
      default: break;
    }
    if (c != QLatin1Char('!') && c != QLatin1Char('<') && c != QLatin1Char('>')) textFlagsOnly = false;
  }
  // The order settles mixed sections: a digit placeholder wins over '@' and '&', and those win
  // over date letters. So `0 d` is a number pattern although it holds a 'd', while unquoted date
  // letters without any placeholder make a date pattern.
  if (number) return PatternKind::Number;
  if (text) return PatternKind::Text;
  if (date) return PatternKind::Date;
  if (textFlagsOnly && !section.isEmpty()) return PatternKind::Text;
  return PatternKind::Number;
}

// A Qt date/time format ("dd/MM/yyyy", "h:mm:ss AP", "d 'de' MMMM") as a VB pattern.
QString QtToVbPattern(const QString& qt) {
  QString vb;
  for (int i = 0; i < qt.size(); ++i) {
    const QChar c = qt[i];
    // Runs are counted by exact character, because in a Qt format 'M' is the month and 'm' the
    // minute.
    int run = 1;
    while (i + run < qt.size() && qt[i + run] == c) ++run;
    switch (c.unicode()) {
      case '\'': {
        // One extra step here and one from the loop pass over both quotes. This must be tested
        // before a quoted stretch is looked for, or '' would read as an empty literal.
        if (run >= 2) {  // '' is a quote character
          vb += QStringLiteral("\\'");
          i += 1;
          break;
        }
        const int end = qt.indexOf(QLatin1Char('\''), i + 1);
        const QString text = qt.mid(i + 1, (end < 0 ? qt.size() : end) - i - 1);
        // Qt quotes literals with ' and VB patterns with ", so the delimiters are exchanged: d' de
        // 'MMMM becomes d" de "mmmm.
        vb += QLatin1Char('"') + text + QLatin1Char('"');
        i = end < 0 ? qt.size() : end;
        break;
      }
      case 'd': case 'y': case 's': case 'h':
        vb += QString(run, c);
        i += run - 1;
        break;
      case 'H':
        // The pattern has a single hour letter; whether it counts to 12 or 24 depends on an AM/PM
        // token being present, not on the case of the letter.
        vb += QString(run, QLatin1Char('h'));
        i += run - 1;
        break;
      case 'M':
        vb += QString(run, QLatin1Char('m'));
        i += run - 1;
        break;
      case 'm':
        // Minutes are written as 'n', which is minutes wherever it stands, so the result does not
        // lean on ParseDatePattern's rule for an 'm' next to hours or seconds.
        vb += QString(run, QLatin1Char('n'));
        i += run - 1;
        break;
      // Milliseconds have no token in the date patterns, so their letters are dropped; a separator
      // written before them stays.
      case 'z':
        i += run - 1;
        break;
      case 'A':
        // The case of the marker is carried over, since FormatDateTime cuts the text it shows out
        // of the form as written.
        if (i + 1 < qt.size() && qt[i + 1] == QLatin1Char('P')) {
          vb += QStringLiteral("AM/PM");
          ++i;
        } else {
          vb += QStringLiteral("A/P");
        }
        break;
      case 'a':
        if (i + 1 < qt.size() && qt[i + 1] == QLatin1Char('p')) {
          vb += QStringLiteral("am/pm");
          ++i;
        } else {
          vb += QStringLiteral("a/p");
        }
        break;
      default:
        // Any other letter is escaped, or ParseDatePattern could take it for a code of its own,
        // such as 'q' for the quarter.
        if (c.isLetter()) vb += QLatin1Char('\\');
        vb += c;
        break;
    }
  }
  return vb;
}

// ---------------------------------------------------------------------------------------------------
// Numbers

struct NumberToken {
  enum Kind { Zero, Hash, Point, Comma, Literal } kind;
  QString text;  // for literals
};

// What ParseNumberPattern makes of one section. Commas do not survive in `integer`: each has
// become `grouping` or a step of `scale`, or was dropped.
struct NumberPattern {
  std::vector<NumberToken> integer;   // tokens before the decimal point
  std::vector<NumberToken> fraction;  // tokens after it
  bool hasPoint = false;
  bool grouping = false;
  int percent = 0;  // each '%' multiplies by 100
  int scale = 0;    // each scaling comma divides by 1000
};

bool IsPlaceholder(const NumberToken& t) { return t.kind == NumberToken::Zero || t.kind == NumberToken::Hash; }

NumberPattern ParseNumberPattern(const QString& section) {
  NumberPattern p;
  std::vector<NumberToken>* out = &p.integer;
  // Captures `out` by reference, so literals follow it into the fraction once the point has been
  // met.
  auto literal = [&out](const QString& text) { out->push_back({NumberToken::Literal, text}); };
  for (int i = 0; i < section.size(); ++i) {
    const QChar c = section[i];
    switch (c.unicode()) {
      case '"': {
        const int end = section.indexOf(QLatin1Char('"'), i + 1);
        literal(section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1));
        i = end < 0 ? section.size() : end;
        break;
      }
      case '\\':
        // A lone backslash at the end of the section shows nothing.
        if (i + 1 < section.size()) literal(QString(section[++i]));
        break;
      case '0': out->push_back({NumberToken::Zero, QString()}); break;
      case '#': out->push_back({NumberToken::Hash, QString()}); break;
      case '.':
        // Only the first point separates the parts; a later one is shown as plain text.
        if (p.hasPoint) {
          literal(QStringLiteral("."));
        } else {
          p.hasPoint = true;
          out->push_back({NumberToken::Point, QString()});
          out = &p.fraction;
        }
        break;
      case ',':
        if (out == &p.integer) out->push_back({NumberToken::Comma, QString()});
        break;  // a comma among the decimals means nothing
      case '%':
        // The sign does two things: it counts toward the shift by 100 and it is shown where it
        // stands.
        ++p.percent;
        literal(QStringLiteral("%"));
        break;
      default: literal(QString(c)); break;
    }
  }
  // A comma between digit placeholders groups thousands; one after the last placeholder of the
  // integer part scales by a thousand.
  std::vector<NumberToken> integer;
  // With "#,##0," the first comma has placeholders after it and turns grouping on, while the last
  // has them only before it and adds one to `scale`: 1234567 is shown as "1,235". A comma with no
  // placeholder on either side is dropped.
  for (size_t i = 0; i < p.integer.size(); ++i) {
    const NumberToken& t = p.integer[i];
    if (t.kind != NumberToken::Comma) {
      integer.push_back(t);
      continue;
    }
    bool placeholderAfter = false;
    for (size_t j = i + 1; j < p.integer.size(); ++j)
      if (IsPlaceholder(p.integer[j])) placeholderAfter = true;
    bool placeholderBefore = false;
    for (size_t j = 0; j < i; ++j)
      if (IsPlaceholder(p.integer[j])) placeholderBefore = true;
    if (placeholderAfter)
      p.grouping = true;
    else if (placeholderBefore)
      ++p.scale;
  }
  p.integer = integer;
  return p;
}

// Formats the magnitude of `value` with one number section (no sign is added here).
QString FormatNumberSection(Decimal value, const NumberPattern& p) {
  const RegionalFormats& regional = Regional();
  // Done before rounding, so that rounding falls on the digits that will be seen: 0.12345 with
  // "0.00%" becomes 12.345 first and then "12.35%".
  ShiftDecimal(value, 2 * p.percent - 3 * p.scale);

  // Both '0' and '#' count here, so the value is rounded to the widest form the pattern allows;
  // zeros a '#' need not show are dropped further down.
  int decimals = 0;
  for (const NumberToken& t : p.fraction)
    if (IsPlaceholder(t)) ++decimals;
  RoundDecimal(value, decimals);

  // Integer digits, padded to the width the zero placeholders ask for.
  QString digits = StripLeadingZeros(value.integer);
  // A '0' placeholder makes its own position and every one to its right show a digit.
  int placeholders = 0, firstZero = -1;
  for (const NumberToken& t : p.integer) {
    if (!IsPlaceholder(t)) continue;
    if (t.kind == NumberToken::Zero && firstZero < 0) firstZero = placeholders;
    ++placeholders;
  }
  // For "#0##" there are four placeholders and the first zero is at index 1, so at least three
  // digits show and 5 gives "005". Without a '0' nothing is padded, and a zero value has no
  // integer digits at all.
  const int mandatory = firstZero < 0 ? 0 : placeholders - firstZero;
  if (digits.size() < mandatory) digits.prepend(QString(mandatory - digits.size(), QLatin1Char('0')));

  std::vector<NumberToken> integerTokens = p.integer;
  if (placeholders == 0) {
    // Without integer placeholders the integer digits still show, just before the decimal point.
    integerTokens.push_back({NumberToken::Hash, QString()});
    placeholders = 1;
  }

  // Right to left: each placeholder takes one digit, the leftmost takes all that remain.
  QString integerText;
  int remaining = digits.size();
  int emitted = 0;
  // Takes the next digit from the right. The separator goes in before the fourth, seventh and
  // later digits, counted in digits and not in tokens, so literals do not disturb the groups:
  // 1234567 gives "1,234,567".
  auto putDigit = [&]() {
    if (p.grouping && emitted > 0 && emitted % 3 == 0) integerText.prepend(regional.thousands);
    integerText.prepend(digits[--remaining]);
    ++emitted;
  };
  int seen = 0;
  for (auto it = integerTokens.rbegin(); it != integerTokens.rend(); ++it) {
    if (it->kind == NumberToken::Literal) {
      integerText.prepend(it->text);
      continue;
    }
    ++seen;
    if (seen == placeholders) {
      while (remaining > 0) putDigit();
    } else if (remaining > 0) {
      putDigit();
    }
  }

  // Decimals: '#' placeholders at the end drop their trailing zeros.
  QString fraction = value.fraction;
  // Walks the decimals from the right and stops at the first '0' placeholder or nonzero digit. 1.5
  // with "0.0##" has the fraction "500"; the two '#' give up their zeros, the '0' stops the walk,
  // and "1.5" remains.
  int keep = fraction.size();
  {
    int index = decimals;
    for (auto it = p.fraction.rbegin(); it != p.fraction.rend() && keep > 0; ++it) {
      if (!IsPlaceholder(*it)) continue;
      --index;
      if (it->kind == NumberToken::Hash && fraction[index] == QLatin1Char('0') && index == keep - 1)
        keep = index;
      else
        break;
    }
  }
  QString fractionText;
  int index = 0;
  for (const NumberToken& t : p.fraction) {
    if (t.kind == NumberToken::Literal) {
      fractionText += t.text;
    } else if (IsPlaceholder(t)) {
      // `index` moves on even for a dropped digit, so later placeholders stay matched to their own
      // digits; literals among the decimals are shown in any case.
      if (index < keep) fractionText += fraction[index];
      ++index;
    }
  }
  // The separator depends on the pattern alone and shows even when no decimals are left: 5 with
  // "0.##" is "5.".
  return integerText + (p.hasPoint ? regional.decimal : QString()) + fractionText;
}

// Text of a section made of literals only (the Null section).
QString LiteralText(const QString& section) {
  // Nothing but quotes and backslashes is interpreted; a '0' or '#' here comes out as that very
  // character.
  QString out;
  for (int i = 0; i < section.size(); ++i) {
    const QChar c = section[i];
    if (c == QLatin1Char('"')) {
      const int end = section.indexOf(QLatin1Char('"'), i + 1);
      out += section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1);
      i = end < 0 ? section.size() : end;
    } else if (c == QLatin1Char('\\')) {
      if (i + 1 < section.size()) out += section[++i];
    } else {
      out += c;
    }
  }
  return out;
}

// The number as VB writes it without a pattern: plain decimal text with the decimal separator in force.
QString GeneralNumber(const QString& decimalText) {
  // The text comes with a "." point and no grouping, so replacing the point is all that is needed.
  QString text = decimalText;
  text.replace(QLatin1Char('.'), Regional().decimal);
  return text;
}

// Every character gets its own backslash, so a currency symbol containing pattern characters
// cannot act on the pattern. A "." in it, for one, would otherwise start the decimals.
QString EscapeLiteral(const QString& text) {
  QString out;
  for (const QChar c : text) out += QLatin1Char('\\') + QString(c);
  return out;
}

// The formatters hand values to one another: a number with a date pattern goes to FormatDateTime,
// a date with a number pattern comes back as a day number, and both pass text patterns to
// FormatText. Each side classifies the unchanged pattern in the same way, so a value is handed
// over and not passed back.
QString FormatDecimalText(const QString& decimalText, const QString& pattern);
QString FormatDateTime(const QDate& date, const QTime& time, const QString& pattern);
QString FormatText(const QString& text, const QString& pattern);

// Day 0 of the serial numbers, as in VB and OLE dates; 7/3/2016 is day 42436. It also stands for
// "no date" where a time is held alone.
const QDate kSerialBase(1899, 12, 30);

// A day number counted from 30/12/1899, with the time of day as its fraction.
bool SerialToDateTime(double serial, QDate& date, QTime& time) {
  // The limit lies a little past the end of the year 9999 (day 2958465); it also keeps the
  // conversion to a whole number of days within range.
  if (!std::isfinite(serial) || std::fabs(serial) > 3e6) return false;
  const double whole = std::trunc(serial);
  qint64 seconds = std::llround(std::fabs(serial - whole) * 86400.0);
  qint64 days = static_cast<qint64>(whole);
  if (seconds >= 86400) {
    seconds -= 86400;
    days += serial < 0 ? -1 : 1;
  }
  date = kSerialBase.addDays(days);
  time = QTime(0, 0).addSecs(static_cast<int>(seconds));
  return date.isValid();
}

// At midnight the result is a plain whole number. Otherwise the time is added as a fraction of a
// day: 7/3/2016 12:00 gives "42436.5".
QString DateToSerialText(const QDate& date, const QTime& time) {
  const qint64 days = kSerialBase.daysTo(date);
  const int seconds = time.isValid() ? QTime(0, 0).secsTo(time) : 0;
  if (seconds == 0) return QString::number(days);
  return DecimalText(static_cast<double>(days) + seconds / 86400.0);
}

// The whole pattern must be the name, in any case; a name with other text around it is read as an
// ordinary pattern.
bool IsNamed(const QString& pattern, const char* name) {
  return pattern.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

bool IsNamedDatePattern(const QString& pattern) {
  for (const char* name : {"General Date", "Long Date", "Medium Date", "Short Date", "Long Time",
                           "Medium Time", "Short Time"})
    if (IsNamed(pattern, name)) return true;
  return false;
}

// Tries the named formats first, then lets the first section decide the kind of the pattern, and
// only then picks a section by the sign of the value. The digits stay text throughout, except for
// Scientific and the date patterns, so long whole numbers keep every digit. Text that is not a
// plain decimal gives an empty result.
QString FormatDecimalText(const QString& decimalText, const QString& pattern) {
  Decimal value;
  if (!ParseDecimal(decimalText, value)) return QString();
  const bool zero = AllZeros(value.integer) && AllZeros(value.fraction);
  // A negative zero counts as zero, so "-0" never reaches the negative section.
  const bool negative = value.negative && !zero;
  const auto text = [&]() { return GeneralNumber(DecimalToText(value)); };

  if (pattern.isEmpty() || IsNamed(pattern, "General Number")) return text();
  // These names are short for patterns and go through this same function again: 1234.5 as Standard
  // is "1,234.50" with "." and "," in force.
  if (IsNamed(pattern, "Fixed")) return FormatDecimalText(decimalText, QStringLiteral("0.00"));
  if (IsNamed(pattern, "Standard")) return FormatDecimalText(decimalText, QStringLiteral("#,##0.00"));
  if (IsNamed(pattern, "Percent")) return FormatDecimalText(decimalText, QStringLiteral("0.00%"));
  if (IsNamed(pattern, "Currency"))
    return FormatDecimalText(decimalText, EscapeLiteral(Regional().currency) + QStringLiteral("#,##0.00"));
  if (IsNamed(pattern, "Scientific")) {
    // QString::number writes a "." whatever the locale, so the point is exchanged afterwards, as
    // in GeneralNumber.
    QString s = QString::number(decimalText.toDouble(), 'E', 2);
    return s.replace(QLatin1Char('.'), Regional().decimal);
  }
  if (IsNamed(pattern, "Yes/No")) return zero ? QStringLiteral("No") : QStringLiteral("Yes");
  if (IsNamed(pattern, "True/False")) return zero ? QStringLiteral("False") : QStringLiteral("True");
  if (IsNamed(pattern, "On/Off")) return zero ? QStringLiteral("Off") : QStringLiteral("On");
  if (IsNamedDatePattern(pattern)) {
    QDate date;
    QTime time;
    // The pattern is passed on whole; FormatDateTime looks up the name or splits the sections
    // itself.
    return SerialToDateTime(decimalText.toDouble(), date, time) ? FormatDateTime(date, time, pattern)
                                                                : QString();
  }

  const QStringList sections = SplitSections(pattern);
  switch (Classify(sections.first())) {
    case PatternKind::Date: {
      QDate date;
      QTime time;
      return SerialToDateTime(decimalText.toDouble(), date, time) ? FormatDateTime(date, time, pattern)
                                                                  : QString();
    }
    // The number is first written out in its general form and its characters then fill the
    // placeholders: 1234567 with "@@@-@@@@" is "123-4567".
    case PatternKind::Text: return FormatText(text(), pattern);
    case PatternKind::Number: break;
  }

  // Sections: positive (and all values when alone); negative; zero. An empty section falls back on the
  // first.
  const QString& first = sections.first();
  // The sign is taken off because a negative section brings its own marks: -5 with "0;(0)" is
  // "(5)". Only the first section, used for a negative value, gets a minus added.
  Decimal magnitude = value;
  magnitude.negative = false;
  // Zero is judged on the value before rounding, so 0.001 with "0.00;-0.00;none" takes the first
  // section and shows "0.00".
  if (zero && sections.size() >= 3 && !sections[2].isEmpty())
    return FormatNumberSection(magnitude, ParseNumberPattern(sections[2]));
  if (negative && sections.size() >= 2 && !sections[1].isEmpty())
    return FormatNumberSection(magnitude, ParseNumberPattern(sections[1]));
  const QString body = FormatNumberSection(magnitude, ParseNumberPattern(first));
  if (!negative) return body;
  // No minus on a result that shows nothing but zeros: -0.001 with "0.00" is "0.00".
  bool onlyZeros = true;
  for (const QChar c : body)
    if (IsDigit(c) && c != QLatin1Char('0')) onlyZeros = false;
  // The minus goes before everything, literals included: -5 with "\$0.00" is "-$5.00".
  return onlyZeros ? body : QLatin1Char('-') + body;
}

// ---------------------------------------------------------------------------------------------------
// Dates

const char* const kMonths[] = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio",
                               "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
// Indexed by month less one. The names are fixed Spanish texts and do not follow the locale of the
// system.
const char* const kMonthsShort[] = {"ene", "feb", "mar", "abr", "may", "jun",
                                    "jul", "ago", "sep", "oct", "nov", "dic"};
// Sunday first, as VB counts weekdays.
const char* const kDays[] = {"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"};
// Indexed like kDays, from 0 for Sunday. The accented names are UTF-8 and must be read with
// fromUtf8; reading them as Latin-1 would garble "mié".
const char* const kDaysShort[] = {"dom", "lun", "mar", "mié", "jue", "vie", "sáb"};

// One piece of a date pattern. `count` is the length of the letter run and chooses the form: for a
// day, 1 is "7", 2 is "07", 3 the short weekday name and 4 the full one.
struct DateToken {
  enum Kind { Literal, Day, Month, Year, Hour, Minute, Second, Weekday, Quarter, General, Time, AmPm } kind;
  int count = 0;
  QString text;  // literal text, or the AM/PM form as written
};

std::vector<DateToken> ParseDatePattern(const QString& section) {
  std::vector<DateToken> tokens;
  // Neighbouring literals are joined into one token.
  auto literal = [&tokens](const QString& text) {
    if (!tokens.empty() && tokens.back().kind == DateToken::Literal)
      tokens.back().text += text;
    else
      tokens.push_back({DateToken::Literal, 0, text});
  };
  for (int i = 0; i < section.size(); ++i) {
    const QChar c = section[i];
    const QChar lower = c.toLower();
    int run = 1;
    while (i + run < section.size() && section[i + run].toLower() == lower) ++run;
    // Consumes the whole run, counted without regard to case, so "DD" equals "dd". The index moves
    // by one less than the run because the loop adds the last step.
    auto take = [&](DateToken::Kind kind) {
      tokens.push_back({kind, run, QString()});
      i += run - 1;
    };
    switch (lower.unicode()) {
      case '"': {
        const int end = section.indexOf(QLatin1Char('"'), i + 1);
        literal(section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1));
        i = end < 0 ? section.size() : end;
        break;
      }
      case '\\':
        if (i + 1 < section.size()) literal(QString(section[++i]));
        break;
      case 'd': take(DateToken::Day); break;
      case 'm': take(DateToken::Month); break;
      case 'y': take(DateToken::Year); break;
      case 'h': take(DateToken::Hour); break;
      case 'n': take(DateToken::Minute); break;
      case 's': take(DateToken::Second); break;
      case 'w': take(DateToken::Weekday); break;
      case 'q': take(DateToken::Quarter); break;
      // Taken letter by letter, unlike the runs above: "cc" shows the general date twice.
      case 'c': tokens.push_back({DateToken::General, 1, QString()}); break;
      case 't':
        // Only five together mean the time; with fewer, each 't' is plain text. Exactly five are
        // consumed, so a sixth is read on its own.
        if (run >= 5) {
          tokens.push_back({DateToken::Time, 5, QString()});
          i += 4;
        } else {
          literal(QString(c));
        }
        break;
      case 'a': {
        const QString rest = section.mid(i);
        bool matched = false;
        // The form is stored as the pattern writes it, so that "am/pm" can later show in small
        // letters. An 'a' that begins none of the forms is plain text.
        for (const char* form : {"AM/PM", "AMPM", "A/P"}) {
          const QString f = QLatin1String(form);
          if (rest.startsWith(f, Qt::CaseInsensitive)) {
            tokens.push_back({DateToken::AmPm, 0, rest.left(f.size())});
            i += f.size() - 1;
            matched = true;
            break;
          }
        }
        if (!matched) literal(QString(c));
        break;
      }
      default: literal(QString(c)); break;
    }
  }
  // "m" or "mm" right after an hour, or right before seconds, stands for minutes.
  for (size_t k = 0; k < tokens.size(); ++k) {
    // Literals between the tokens are skipped when looking at the neighbours: in "hh:mm" the hour
    // before makes "mm" minutes, in "mm:ss" the seconds after do, and in "dd/mm/yyyy" it stays the
    // month. Three or more letters are always a month name.
    DateToken& t = tokens[k];
    if (t.kind != DateToken::Month || t.count > 2) continue;
    size_t prev = k;
    while (prev > 0 && tokens[prev - 1].kind == DateToken::Literal) --prev;
    size_t next = k + 1;
    while (next < tokens.size() && tokens[next].kind == DateToken::Literal) ++next;
    if ((prev > 0 && tokens[prev - 1].kind == DateToken::Hour) ||
        (next < tokens.size() && tokens[next].kind == DateToken::Second))
      t.kind = DateToken::Minute;
  }
  return tokens;
}

QString Two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// The regional format is translated anew on each call, so a change of formats takes effect at
// once.
QString ShortDateText(const QDate& date) {
  return FormatDateTime(date, QTime(0, 0), QtToVbPattern(Regional().shortDate));
}

// Passes an invalid date on purpose: date letters then write nothing and only the time shows.
QString TimeText(const QTime& time) {
  return FormatDateTime(QDate(), time, QtToVbPattern(Regional().time));
}

// Day zero counts as "no date" and midnight as "no time", and the part that is missing is left
// out. With the formats dd/MM/yyyy and HH:mm:ss, 7/3/2016 14:05 is "07/03/2016 14:05:00" and the
// same day at midnight is "07/03/2016".
QString GeneralDateText(const QDate& date, const QTime& time) {
  const bool hasTime = time.isValid() && time != QTime(0, 0);
  if (!date.isValid() || date == kSerialBase) return hasTime ? TimeText(time) : ShortDateText(kSerialBase);
  return hasTime ? ShortDateText(date) + QLatin1Char(' ') + TimeText(time) : ShortDateText(date);
}

QString FormatDateTime(const QDate& date, const QTime& timeIn, const QString& pattern) {
  // An invalid time counts as midnight, so the tokens below can read its parts without checks of
  // their own.
  const QTime time = timeIn.isValid() ? timeIn : QTime(0, 0);
  if (pattern.isEmpty() || IsNamed(pattern, "General Date")) return GeneralDateText(date, time);
  if (IsNamed(pattern, "Short Date")) return ShortDateText(date);
  if (IsNamed(pattern, "Long Date"))
    return FormatDateTime(date, time, QtToVbPattern(GetRegionalItem(RegionalItem::LongDate)));
  if (IsNamed(pattern, "Medium Date")) return FormatDateTime(date, time, QStringLiteral("dd-mmm-yy"));
  if (IsNamed(pattern, "Long Time")) return TimeText(time);
  if (IsNamed(pattern, "Medium Time")) return FormatDateTime(date, time, QStringLiteral("hh:nn AM/PM"));
  if (IsNamed(pattern, "Short Time")) return FormatDateTime(date, time, QStringLiteral("hh:nn"));

  const QStringList sections = SplitSections(pattern);
  switch (Classify(sections.first())) {
    // The date is shown as its day number: 7/3/2016 with "0" is "42436".
    case PatternKind::Number: return FormatDecimalText(DateToSerialText(date, time), pattern);
    case PatternKind::Text: return FormatText(GeneralDateText(date, time), pattern);
    case PatternKind::Date: break;
  }

  // A date uses the first section only; the sections for negative, zero and Null have no meaning
  // here.
  const std::vector<DateToken> tokens = ParseDatePattern(sections.first());
  // Needs a pass of its own before any output, because the AM/PM marker usually stands after the
  // hour it changes.
  bool twelveHour = false;
  for (const DateToken& t : tokens)
    if (t.kind == DateToken::AmPm) twelveHour = true;

  QString out;
  // For an invalid date these are zeros. Every token that uses them checks the date first, which
  // also keeps `month - 1` from indexing before the start of the name tables.
  const int day = date.day(), month = date.month(), year = date.year();
  // Qt numbers Monday 1 to Sunday 7; the remainder by 7 turns Sunday into 0 and leaves the others
  // as they are, matching the order of kDays.
  const int weekday = date.isValid() ? date.dayOfWeek() % 7 : 0;  // 0 = Sunday
  for (const DateToken& t : tokens) {
    switch (t.kind) {
      case DateToken::Literal: out += t.text; break;
      case DateToken::Day:
        if (!date.isValid()) break;
        if (t.count == 1) out += QString::number(day);
        else if (t.count == 2) out += Two(day);
        else if (t.count == 3) out += QString::fromUtf8(kDaysShort[weekday]);
        else if (t.count == 4) out += QString::fromUtf8(kDays[weekday]);
        else if (t.count == 5) out += ShortDateText(date);
        else out += FormatDateTime(date, time, QtToVbPattern(GetRegionalItem(RegionalItem::LongDate)));
        break;
      case DateToken::Month:
        if (!date.isValid()) break;
        if (t.count == 1) out += QString::number(month);
        else if (t.count == 2) out += Two(month);
        else if (t.count == 3) out += QString::fromUtf8(kMonthsShort[month - 1]);
        else out += QString::fromUtf8(kMonths[month - 1]);
        break;
      case DateToken::Year:
        if (!date.isValid()) break;
        // A single 'y' is the day of the year and "yyy" the two-digit year followed by it:
        // 7/3/2016 is day 67, so "y" gives "67" and "yyy" gives "1667". The double remainder keeps
        // the two digits positive for years below zero.
        if (t.count == 1) out += QString::number(date.dayOfYear());
        else if (t.count == 2) out += Two(((year % 100) + 100) % 100);
        else if (t.count == 3) out += Two(((year % 100) + 100) % 100) + QString::number(date.dayOfYear());
        else out += QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
        break;
      case DateToken::Hour: {
        int hour = time.hour();
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
        out += t.count == 1 ? QString::number(hour) : Two(hour);
        break;
      }
      case DateToken::Minute:
        out += t.count == 1 ? QString::number(time.minute()) : Two(time.minute());
        break;
      case DateToken::Second:
        out += t.count == 1 ? QString::number(time.second()) : Two(time.second());
        break;
      case DateToken::Weekday:
        if (!date.isValid()) break;
        // One 'w' is the weekday from 1 for Sunday to 7 for Saturday; a longer run is the week of
        // the year.
        if (t.count == 1) {
          out += QString::number(weekday + 1);
        } else {
          // Weeks start on Sunday and week 1 is the one holding 1 January. For 7/3/2016 the year
          // began on a Friday (offset 5) and the day is the 67th, so (66 + 5) / 7 + 1 gives week
          // 11.
          const int offset = QDate(year, 1, 1).dayOfWeek() % 7;
          out += QString::number((date.dayOfYear() - 1 + offset) / 7 + 1);
        }
        break;
      case DateToken::Quarter:
        // Whole division puts January to March in 1 and April in 2, since (4 - 1) / 3 + 1 is 2.
        if (date.isValid()) out += QString::number((month - 1) / 3 + 1);
        break;
      case DateToken::General: out += GeneralDateText(date, time); break;
      case DateToken::Time: out += TimeText(time); break;
      case DateToken::AmPm: {
        // Noon counts as PM and midnight as AM.
        const bool pm = time.hour() >= 12;
        const QString& form = t.text;
        if (form.compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
          // The letters are taken by position from the form as written, so "a/p" shows a small
          // letter. "AMPM" has no separator and, in the last branch, shows capitals however it was
          // typed.
          out += pm ? form[2] : form[0];
        } else if (form.compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
          out += pm ? form.mid(3, 2) : form.left(2);
        } else {
          out += pm ? QStringLiteral("PM") : QStringLiteral("AM");
        }
        break;
      }
    }
  }
  return out;
}

// ---------------------------------------------------------------------------------------------------
// Texts

// '@' shows a character or a blank, '&' a character or nothing; placeholders fill from the right unless
// the pattern begins with '!'; '<' and '>' change the case of the value.
QString FormatText(const QString& textIn, const QString& pattern) {
  // An empty text uses the second section when there is one; otherwise its placeholders show as
  // empty.
  const QStringList sections = SplitSections(pattern);
  const QString& section = textIn.isEmpty() && sections.size() >= 2 ? sections[1] : sections.first();

  struct Token {
    bool placeholder;
    QChar kind;    // '@' or '&'
    QString text;  // literal
  };
  std::vector<Token> tokens;
  // The flag counts wherever it stands in the section, not only at the start. If both '<' and '>'
  // appear, the last one wins.
  bool leftToRight = false;
  int caseChange = 0;  // -1 lower, +1 upper
  for (int i = 0; i < section.size(); ++i) {
    const QChar c = section[i];
    switch (c.unicode()) {
      case '"': {
        const int end = section.indexOf(QLatin1Char('"'), i + 1);
        tokens.push_back({false, QChar(), section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1)});
        i = end < 0 ? section.size() : end;
        break;
      }
      case '\\':
        if (i + 1 < section.size()) tokens.push_back({false, QChar(), QString(section[++i])});
        break;
      case '@': case '&': tokens.push_back({true, c, QString()}); break;
      case '!': leftToRight = true; break;
      case '<': caseChange = -1; break;
      case '>': caseChange = 1; break;
      default: tokens.push_back({false, QChar(), QString(c)}); break;
    }
  }
  QString text = textIn;
  // Only the value changes case, not the literals. It must come before the filling, which counts
  // characters, as a change of case can alter the length of a text.
  if (caseChange < 0) text = text.toLower();
  if (caseChange > 0) text = text.toUpper();

  int placeholders = 0;
  for (const Token& t : tokens)
    if (t.placeholder) ++placeholders;
  // Without placeholders the value comes first and the literals after it; this is the path for
  // patterns such as ">" that only change the case.
  if (placeholders == 0) {
    QString out;
    for (const Token& t : tokens) out += t.text;
    return text + out;
  }

  auto empty = [](const Token& t) { return t.kind == QLatin1Char('@') ? QStringLiteral(" ") : QString(); };
  QString out;
  if (leftToRight) {
    // Example: "!@@-@@" with "abcde" places a and b, the dash, then c, and the last placeholder
    // takes "de", giving "ab-cde". A short text leaves its blanks at the end: "7" with "!@@@" is
    // "7" and two blanks.
    int next = 0, seen = 0;
    for (const Token& t : tokens) {
      if (!t.placeholder) {
        out += t.text;
        continue;
      }
      ++seen;
      if (seen == placeholders && next < text.size()) {
        out += text.mid(next);  // the last placeholder takes whatever is left
        next = text.size();
      } else if (next < text.size()) {
        out += text[next++];
      } else {
        out += empty(t);
      }
    }
  } else {
    // The same walk from the other end: "@@-@@" with "abcde" places e and d, the dash, then c, and
    // the leftmost placeholder takes "ab", giving "abc-de". A short text leaves its blanks in
    // front, so "7" with "@@@" lines up on the right.
    int remaining = text.size(), seen = 0;
    for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
      if (!it->placeholder) {
        out.prepend(it->text);
        continue;
      }
      ++seen;
      // The rest is taken only if something remains; otherwise an '@' in first place must still
      // show its blank.
      if (seen == placeholders && remaining > 0) {
        out.prepend(text.left(remaining));  // the first placeholder takes whatever is left
        remaining = 0;
      } else if (remaining > 0) {
        out.prepend(text[--remaining]);
      } else {
        out.prepend(empty(*it));
      }
    }
  }
  return out;
}

// ---------------------------------------------------------------------------------------------------
// Values held as text

// A number written with the separators in force (blanks, a sign, the currency symbol and thousands
// separators allowed), as decimal text; empty when the text is no number.
QString NumberInText(const QString& textIn) {
  // The number is collected as text and never passes through a double, so typed digits beyond the
  // fifteenth are kept.
  const RegionalFormats& regional = Regional();
  QString text = textIn.trimmed();
  if (text.isEmpty()) return QString();
  bool negative = false;
  if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
    negative = text.startsWith(QLatin1Char('-'));
    text = text.mid(1).trimmed();
  }
  if (!regional.currency.isEmpty() && text.startsWith(regional.currency))
    text = text.mid(regional.currency.size()).trimmed();
  // A sign may stand before or after the currency symbol, so "-$5" and "$-5" both read as -5.
  // After a first minus a second sign is not taken here, and the loop below then refuses the text.
  if (!negative && (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')))) {
    negative = text.startsWith(QLatin1Char('-'));
    text = text.mid(1).trimmed();
  }
  QString plain;
  // `point` admits a single decimal separator and also ends the thousands separators: with "." and
  // "," in force "1,234.5" is read and "1.234,5" is refused. The size of the groups is not
  // checked, so "1,2,3" reads as 123.
  bool point = false, digits = false;
  int exponentAt = -1;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (IsDigit(c)) {
      plain += c;
      digits = true;
    } else if (!point && text.mid(i).startsWith(regional.decimal) && !regional.decimal.isEmpty()) {
      plain += QLatin1Char('.');
      point = true;
      i += regional.decimal.size() - 1;
    } else if (!point && !regional.thousands.isEmpty() && text.mid(i).startsWith(regional.thousands)) {
      i += regional.thousands.size() - 1;
    } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && digits) {
      // An exponent counts only after at least one digit; whatever follows the letter is left to
      // the whole-number conversion below.
      exponentAt = i;
      break;
    } else {
      return QString();
    }
  }
  if (!digits) return QString();
  if (exponentAt >= 0) {
    // The exponent must be a whole number, with a sign or without; "1e" alone is refused. It is
    // applied by moving the point, so "1.5e3" becomes "1500" without rounding.
    bool ok = false;
    const int exponent = text.mid(exponentAt + 1).toInt(&ok);
    if (!ok) return QString();
    Decimal d;
    if (!ParseDecimal(plain, d)) return QString();
    ShiftDecimal(d, exponent);
    d.negative = negative;
    return DecimalToText(d);
  }
  return (negative ? QStringLiteral("-") : QString()) + plain;
}

// Only ever sets `ok` to false, so a caller can read several fields in a row and test once at the
// end. A field that runs past the end of the text fails in the same way.
int Digits(const QString& s, int from, int count, bool& ok) {
  int n = 0;
  for (int i = from; i < from + count; ++i) {
    if (i >= s.size() || !IsDigit(s[i])) {
      ok = false;
      return 0;
    }
    n = n * 10 + (s[i].unicode() - '0');
  }
  return n;
}

// 'YYYY-MM-DD' with an optional time 'HH:MM[:SS[.fff]]' after a blank or a 'T'.
bool ParseIsoText(const QString& textIn, QDate& date, QTime& time) {
  const QString text = textIn.trimmed();
  // The length is tested first, because reading positions 4 and 7 needs it.
  if (text.size() < 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-')) return false;
  bool ok = true;
  const int y = Digits(text, 0, 4, ok), m = Digits(text, 5, 2, ok), d = Digits(text, 8, 2, ok);
  if (!ok) return false;
  // Filled in before the time is looked at, so a false result can leave a valid date behind;
  // callers must go by the result. A day such as 30 February is refused here.
  date = QDate(y, m, d);
  if (!date.isValid()) return false;
  time = QTime(0, 0);
  if (text.size() == 10) return true;
  // After the date, the text must hold at least a blank or 'T' and a full HH:MM, so "2016-03-07
  // 9:05" is refused.
  if ((text[10] != QLatin1Char(' ') && text[10] != QLatin1Char('T')) || text.size() < 16 ||
      text[13] != QLatin1Char(':'))
    return false;
  const int hh = Digits(text, 11, 2, ok), nn = Digits(text, 14, 2, ok);
  int ss = 0;
  // Seconds are read only when both digits are there, and stay 0 otherwise. What follows them,
  // such as a fraction, is not looked at.
  if (text.size() >= 19) {
    if (text[16] != QLatin1Char(':')) return false;
    ss = Digits(text, 17, 2, ok);
  }
  if (!ok) return false;
  time = QTime(hh, nn, ss);
  return time.isValid();
}

// A date written day first ("7/3/2016", "07/03/16"), as the program shows and takes dates.
bool ParseDayMonthYear(const QString& textIn, QDate& date) {
  const QStringList parts = textIn.trimmed().split(QLatin1Char('/'));
  if (parts.size() != 3) return false;
  bool okD = false, okM = false, okY = false;
  const int d = parts[0].toInt(&okD), m = parts[1].toInt(&okM);
  int y = parts[2].toInt(&okY);
  if (!okD || !okM || !okY || parts[2].size() > 4) return false;
  // Years of one or two digits turn at 30: "29" is 2029 and "30" is 1930.
  if (parts[2].size() <= 2) y += y < 30 ? 2000 : 1900;
  date = QDate(y, m, d);
  return date.isValid();
}

}  // namespace

// -----------------------------------------------------------------------------------------------------

QString DecimalText(double value) {
  // Neither infinity nor "not a number" has decimal text; the result is empty, which ParseDecimal
  // in turn refuses.
  if (!std::isfinite(value)) return QString();
  if (value == 0) return QStringLiteral("0");
  char buffer[64];
  // Fifteen digits hide the tail of binary fractions: the sum of 0.1 and 0.2 comes out as "0.3".
  std::snprintf(buffer, sizeof buffer, "%.14e", value);  // d.dddddddddddddde±x: 15 significant digits
  const QString s = QString::fromLatin1(buffer);
  const bool negative = s.startsWith(QLatin1Char('-'));
  const QString body = negative ? s.mid(1) : s;
  const int e = body.indexOf(QLatin1Char('e'));
  // The character after the first digit is skipped by position, so it does not matter which
  // decimal point the C locale writes.
  QString digits = body.left(1) + body.mid(2, e - 2);
  const int exponent = body.mid(e + 1).toInt();
  while (digits.size() > 1 && digits.endsWith(QLatin1Char('0'))) digits.chop(1);
  // The exponent tells where the point falls among the digits. 0.05 is "5" with size -1, giving
  // "0." plus one zero plus "5"; 1200 is "12" with size 4, so two zeros are added; 1234.5 is
  // "12345" with size 4 and is split after the fourth digit.
  const int integerSize = exponent + 1;
  QString text;
  if (integerSize <= 0)
    text = QStringLiteral("0.") + QString(-integerSize, QLatin1Char('0')) + digits;
  else if (integerSize >= digits.size())
    text = digits + QString(integerSize - digits.size(), QLatin1Char('0'));
  else
    text = digits.left(integerSize) + QLatin1Char('.') + digits.mid(integerSize);
  return negative ? QLatin1Char('-') + text : text;
}

// Expects a "." point and no grouping; text in another form comes back unchanged. The result has
// exactly the decimals asked for, so "2" to two places is "2.00", and a negative count works as 0.
QString RoundDecimalText(const QString& text, int decimals) {
  Decimal d;
  if (!ParseDecimal(text, d)) return text;
  RoundDecimal(d, decimals);
  return DecimalToText(d);
}

// Text must be in year-month-day order; a date written day first, which Format accepts, gives a
// null date here, and so does a number. Any time is dropped, but one that cannot be read makes the
// whole text fail.
QDate ToDate(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return QDate();
  switch (value.metaType().id()) {
    case QMetaType::QDate: return value.toDate();
    case QMetaType::QDateTime: return value.toDateTime().date();
    case QMetaType::QString:
    case QMetaType::QByteArray: {
      QDate date;
      QTime time;
      return ParseIsoText(value.toString(), date, time) ? date : QDate();
    }
    default: return QDate();
  }
}

QString FormatNumber(double value, const QString& pattern) {
  if (!std::isfinite(value)) return QString();
  return FormatDecimalText(DecimalText(value), pattern);
}

QString FormatDate(const QDateTime& value, const QString& pattern) {
  if (!value.isValid()) return QString();
  return FormatDateTime(value.date(), value.time(), pattern);
}

// Sends each type to the formatter that fits it: dates and times to FormatDateTime, numbers to
// FormatDecimalText as decimal text. Text comes last, because what it holds has to be found out by
// trying.
QString Format(const QVariant& value, const QString& pattern) {
  if (!value.isValid() || value.isNull()) {
    // Only a number pattern's fourth section speaks for Null.
    const QStringList sections = SplitSections(pattern);
    return sections.size() >= 4 ? LiteralText(sections[3]) : QString();
  }
  switch (value.metaType().id()) {
    case QMetaType::QDate: {
      const QDate date = value.toDate();
      return date.isValid() ? FormatDateTime(date, QTime(0, 0), pattern) : QString();
    }
    case QMetaType::QDateTime: return FormatDate(value.toDateTime(), pattern);
    case QMetaType::QTime: {
      const QTime time = value.toTime();
      // Day zero marks the date as absent, so the general form shows the time alone and a number
      // pattern shows the fraction of the day: 12:00 is 0.5.
      return time.isValid() ? FormatDateTime(kSerialBase, time, pattern) : QString();
    }
    case QMetaType::Bool:
      if (pattern.isEmpty()) return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
      // True is -1, as in VB, so a number pattern such as "0" shows "-1".
      return FormatDecimalText(value.toBool() ? QStringLiteral("-1") : QStringLiteral("0"), pattern);
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
      // Written straight to text and not through a double, so whole numbers of more than fifteen
      // digits keep them all.
      return FormatDecimalText(QString::number(value.toLongLong()), pattern);
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
      // Kept apart from the signed types, since a value above the signed 64-bit maximum would
      // otherwise turn negative.
      return FormatDecimalText(QString::number(value.toULongLong()), pattern);
    case QMetaType::Double:
    case QMetaType::Float:
      // A float is widened first and then shows the digits it really holds: 0.1 stored as a float
      // has the decimal text "0.100000001490116".
      return FormatNumber(value.toDouble(), pattern);
    default: break;
  }

  // Text: a number or a date written as text formats as one; other text only takes a text pattern.
  const QString text = value.toString();
  const QStringList sections = SplitSections(pattern);
  const bool textPattern = !pattern.isEmpty() && !IsNamedDatePattern(pattern) &&
                           Classify(sections.first()) == PatternKind::Text;
  // Decided before the text is tried as a number, so codes keep their leading zeros: "007" with
  // "@@@@" is a blank and "007".
  if (textPattern) return FormatText(text, pattern);
  if (text.isEmpty() || pattern.isEmpty()) return text;
  // The number is tried before the dates. With "." and "," as separators, the '/' or inner '-' of
  // a date makes NumberInText refuse it, and the text goes on to the date readers.
  const QString number = NumberInText(text);
  if (!number.isEmpty()) return FormatDecimalText(number, pattern);
  QDate date;
  QTime time;
  if (ParseIsoText(text, date, time)) return FormatDateTime(date, time, pattern);
  if (ParseDayMonthYear(text, date)) return FormatDateTime(date, QTime(0, 0), pattern);
  // Text that is neither a number nor a date comes back as it is, not blank: "abc" with "0.00"
  // stays "abc".
  return text;
}

}  // namespace sys
