/*
 * Turns filter text such as "[code] >= 10 AND name LIKE 'a*'" into parsed terms and tests values
 * against them in memory. Criteria::Parse splits the text into OR groups of AND terms and hands
 * each term to Criterion::Parse, which fixes the operator, the kind of match and a typed value.
 * Matches then applies one such term to one field, through CompareValues for the ordering
 * operators or through folded text for LIKE. Folding makes comparisons ignore case and accents,
 * except that Ñ stays a letter of its own. Text that cannot be parsed raises a DbError.
 */
#include "platform/db/criteria.h"

#include <QDate>
#include <QRegularExpression>

#include "platform/db/error.h"
#include "platform/sys/variant.h"

namespace db {

namespace {

// Upper case without accents; Ñ stays itself so that it sorts after N.
QChar FoldChar(QChar c) {
  const ushort u = c.unicode();
  if (u < 0x80) return (u >= 'a' && u <= 'z') ? QChar(u - 32) : c;
  switch (u) {
    case 0xE1: case 0xC1: case 0xE0: case 0xC0: case 0xE4: case 0xC4: case 0xE2: case 0xC2: return QChar('A');
    case 0xE9: case 0xC9: case 0xE8: case 0xC8: case 0xEB: case 0xCB: case 0xEA: case 0xCA: return QChar('E');
    case 0xED: case 0xCD: case 0xEC: case 0xCC: case 0xEF: case 0xCF: case 0xEE: case 0xCE: return QChar('I');
    case 0xF3: case 0xD3: case 0xF2: case 0xD2: case 0xF6: case 0xD6: case 0xF4: case 0xD4: return QChar('O');
    case 0xFA: case 0xDA: case 0xF9: case 0xD9: case 0xFC: case 0xDC: case 0xFB: case 0xDB: return QChar('U');
    case 0xF1: case 0xD1: return QChar(0xD1);
    case 0xE7: case 0xC7: return QChar('C');
    default: return c.toUpper();
  }
}

// Sort weight of a folded character: letters in Spanish order (Ñ between N and O), everything else by
// its code, ahead of the letters when it is ASCII.
int Weight(QChar folded) {
  // Letters sit two apart to leave a gap for Ñ: N weighs 1026, Ñ 1027 and O 1030. Digits and ASCII
  // punctuation stay below 128, so they sort first; other characters start above 100000 and sort
  // last.
  const ushort u = folded.unicode();
  if (u >= 'A' && u <= 'Z') return 1000 + (u - 'A') * 2 + (u > 'N' ? 2 : 0);
  if (u == 0xD1) return 1000 + ('N' - 'A') * 2 + 1;
  if (u < 0x80) return u;
  return 100000 + u;
}

// Accepts a numeric variant or a text that reads as a number once trimmed. On false, out holds no
// usable value, so callers must test the result first.
bool AsNumber(const QVariant& v, double* out) {
  if (sys::IsNumericValue(v)) {
    *out = v.toDouble();
    return true;
  }
  bool ok = false;
  *out = v.toString().trimmed().toDouble(&ok);
  return ok;
}

[[noreturn]] void Malformed(const QString& text) {
  throw DbError(kErrArgument, QStringLiteral("Criterio incorrecto: %1").arg(text));
}

// Splits at a keyword (AND / OR) standing outside quotes, case-insensitively.
QStringList SplitOutsideQuotes(const QString& text, const QString& keyword) {
  QStringList parts;
  QChar quote;
  int start = 0;
  // The spaces are part of the needle, so a column name containing "or" is never cut.
  const QString needle = QLatin1Char(' ') + keyword + QLatin1Char(' ');
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (!quote.isNull()) {
      // A doubled '' inside a text closes the quote and reopens it at once, so the scan is still
      // inside the quote afterwards.
      if (c == quote) quote = QChar();
      continue;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('#')) {
      quote = c;
      continue;
    }
    if (text.mid(i, needle.size()).compare(needle, Qt::CaseInsensitive) == 0) {
      parts << text.mid(start, i - start);
      // Stops on the needle's last character, since the loop adds one more: in "a=1 AND b=2" the
      // match is at 3, i becomes 7 and the next part starts at 8.
      i += needle.size() - 1;
      start = i + 1;
    }
  }
  parts << text.mid(start);
  return parts;
}

}  // namespace

QString FoldText(const QString& s) {
  QString out(s.size(), Qt::Uninitialized);
  for (int i = 0; i < s.size(); ++i) out[i] = FoldChar(s[i]);
  return out;
}

// Orders by the first position whose weights differ; if there is none, the shorter text comes
// first. Texts that differ only in case or accents compare as 0.
int CompareText(const QString& a, const QString& b) {
  const int n = std::min(a.size(), b.size());
  for (int i = 0; i < n; ++i) {
    const QChar ca = a[i], cb = b[i];
    if (ca == cb) continue;
    const int wa = Weight(FoldChar(ca)), wb = Weight(FoldChar(cb));
    if (wa != wb) return wa < wb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Null sorts before any value and equals another Null. A number against a text compares
// numerically when the text reads as a number, otherwise as text; two texts always compare as
// text, so "10" comes before "9".
int CompareValues(const QVariant& a, const QVariant& b) {
  const bool na = !a.isValid() || a.isNull(), nb = !b.isValid() || b.isNull();
  if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
  if (sys::IsNumericValue(a) && sys::IsNumericValue(b)) {
    // Whole numbers are compared as 64-bit integers, because a double cannot tell neighbouring
    // values apart above 2^53.
    if (a.typeId() != QMetaType::Double && b.typeId() != QMetaType::Double) {
      const qlonglong x = a.toLongLong(), y = b.toLongLong();
      return x == y ? 0 : (x < y ? -1 : 1);
    }
    const double x = a.toDouble(), y = b.toDouble();
    return x == y ? 0 : (x < y ? -1 : 1);
  }
  if (sys::IsNumericValue(a) || sys::IsNumericValue(b)) {
    double x, y;
    if (AsNumber(a, &x) && AsNumber(b, &y)) return x == y ? 0 : (x < y ? -1 : 1);
  }
  return CompareText(a.toString(), b.toString());
}

bool SqlLike(const QString& text, const QString& pattern, QChar escape) {
  const QString t = FoldText(text);
  const QString p = FoldText(pattern);
  // Iterative wildcard match with backtracking on the last '%'.
  int ti = 0, pi = 0, starP = -1, starT = 0;
  while (ti < t.size()) {
    if (pi < p.size()) {
      QChar pc = p[pi];
      bool literal = false;
      if (!escape.isNull() && pc == escape && pi + 1 < p.size()) {
        pc = p[pi + 1];
        literal = true;
      }
      if (!literal && pc == QLatin1Char('%')) {
        starP = pi++;
        starT = ti;
        continue;
      }
      if ((!literal && pc == QLatin1Char('_')) || pc == t[ti]) {
        pi += literal ? 2 : 1;
        ++ti;
        continue;
      }
    }
    // On a mismatch the last '%' takes one more character and matching resumes just after it. For
    // "aab" against "%ab", the first try fails at the second a, the '%' then takes the first a,
    // and "ab" matches. Without an earlier '%' there is nothing to retry.
    if (starP < 0) return false;
    pi = starP + 1;
    ti = ++starT;
  }
  while (pi < p.size() && p[pi] == QLatin1Char('%')) ++pi;
  return pi == p.size();
}

Criterion Criterion::Parse(const QString& input) {
  const QString text = input.trimmed();
  // The two-character operators must come before '<' and '>': otherwise "<= 5" would be read as
  // '<' with the value "= 5".
  static const QRegularExpression re(
      QStringLiteral(R"(^\s*\[?([A-Za-z_][A-Za-z0-9_.]*)\]?\s*(<=|>=|<>|=|<|>|\blike\b)\s*(.*?)\s*$)"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = re.match(text);
  if (!m.hasMatch()) Malformed(input);
  Criterion c;
  c.column = m.captured(1);
  const QString op = m.captured(2).toLower();
  c.op = op == QLatin1String("=")    ? Eq
         : op == QLatin1String("<>") ? Ne
         : op == QLatin1String("<")  ? Lt
         : op == QLatin1String("<=") ? Le
         : op == QLatin1String(">")  ? Gt
         : op == QLatin1String(">=") ? Ge
                                     : Like;
  QString v = m.captured(3);
  // The size test keeps a single quote mark from counting as both the opening and the closing one.
  if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\''))) {
    v = v.mid(1, v.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    if (c.op == Like) {
      auto wild = [](QChar ch) { return ch == QLatin1Char('*') || ch == QLatin1Char('%'); };
      const bool lead = !v.isEmpty() && wild(v.front());
      if (lead) v.remove(0, 1);
      const bool trail = !v.isEmpty() && wild(v.back());
      if (trail) v.chop(1);
      // One wildcard is taken off each end and its place decides the match: 'ana*' is Prefix,
      // '*ana' Suffix, '*ana*' Contains. Wildcards left inside the value are compared as plain
      // characters.
      c.match = lead && trail ? Contains : lead ? Suffix : trail ? Prefix : Exact;
    }
    c.value = v;
  } else if (v.size() >= 2 && v.startsWith(QLatin1Char('#')) && v.endsWith(QLatin1Char('#'))) {
    const QStringList parts = v.mid(1, v.size() - 2).split(QLatin1Char('/'));
    // The parts are month/day/year, so #3/7/2016# becomes 2016-03-07. A part that is not a number
    // reads as 0, which makes the date invalid and the criterion malformed. ISO text keeps date
    // order when compared as text.
    const QDate d = parts.size() == 3 ? QDate(parts[2].toInt(), parts[0].toInt(), parts[1].toInt()) : QDate();
    if (!d.isValid()) Malformed(input);
    c.value = d.toString(Qt::ISODate);
  } else if (v.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) {
    c.value = QVariant();
  } else {
    bool ok = false;
    // Integers are tried first so that they keep their exact value; 12.5 falls through to double,
    // and an unquoted word or a missing value is refused.
    const qlonglong n = v.toLongLong(&ok);
    if (ok) {
      c.value = n;
    } else {
      const double d = v.toDouble(&ok);
      if (!ok) Malformed(input);
      c.value = d;
    }
  }
  return c;
}

Criteria Criteria::Parse(const QString& text) {
  Criteria out;
  // Blank text gives no groups at all, not an error.
  if (text.trimmed().isEmpty()) return out;
  for (QString group : SplitOutsideQuotes(text, QStringLiteral("OR"))) {
    std::vector<Criterion> all;
    for (QString term : SplitOutsideQuotes(group, QStringLiteral("AND"))) {
      term = term.trimmed();
      while (term.startsWith(QLatin1Char('(')) && term.endsWith(QLatin1Char(')'))) term = term.mid(1, term.size() - 2).trimmed();
      all.push_back(Criterion::Parse(term));
    }
    out.any.push_back(std::move(all));
  }
  return out;
}

bool Matches(const Criterion& c, const QVariant& field) {
  const bool fieldNull = !field.isValid() || field.isNull();
  const bool valueNull = !c.value.isValid() || c.value.isNull();
  // A Null criterion value works as a test for Null: '=' accepts only Null fields, '<>' only the
  // others, and no other operator matches.
  if (valueNull) {
    if (c.op == Criterion::Eq) return fieldNull;
    if (c.op == Criterion::Ne) return !fieldNull;
    return false;
  }
  // Unlike SQL, a Null field does satisfy '<>' against a real value.
  if (fieldNull) return c.op == Criterion::Ne;
  if (c.op == Criterion::Like) {
    const QString f = FoldText(field.toString());
    const QString v = FoldText(c.value.toString());
    switch (c.match) {
      case Criterion::Prefix: return f.startsWith(v);
      case Criterion::Suffix: return f.endsWith(v);
      case Criterion::Contains: return f.contains(v);
      case Criterion::Exact: return f == v;
    }
    return false;
  }
  const int cmp = CompareValues(field, c.value);
  switch (c.op) {
    case Criterion::Eq: return cmp == 0;
    case Criterion::Ne: return cmp != 0;
    case Criterion::Lt: return cmp < 0;
    case Criterion::Le: return cmp <= 0;
    case Criterion::Gt: return cmp > 0;
    case Criterion::Ge: return cmp >= 0;
    default: return false;
  }
}

}  // namespace db
