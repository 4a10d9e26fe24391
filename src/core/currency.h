#pragma once
// Fixed-point money: a signed 64-bit count of ten-thousandths, the program's currency type.
// Sums and differences are exact; products and quotients are rounded half away from zero to four
// decimals, except where an exact product is asked for (ExactProduct), which the tax computation uses
// so that nothing is lost before its own truncation to cents.
// A result outside the 64-bit range throws std::overflow_error.
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>

__extension__ typedef __int128 CurrencyWide;  // intermediate products and exact sums
__extension__ typedef unsigned __int128 CurrencyUWide;

class Currency {
 public:
  static constexpr qint64 kScale = 10000;  // units per 1.0
  static constexpr int kDecimals = 4;

  constexpr Currency() = default;

  // From the raw count of ten-thousandths.
  static constexpr Currency FromRaw(qint64 raw) { return Currency(raw); }
  // A whole amount: FromInteger(7) is 7.0000.
  static Currency FromInteger(qint64 units) { return FromWide(static_cast<CurrencyWide>(units) * kScale); }
  // From a binary double, read as its 15-significant-digit decimal text (as the runtime shows it) and
  // rounded half away from zero to four decimals: 31.109999999999999 gives 31.11, 2.88885 gives 2.8889.
  static Currency FromDouble(double value) {
    bool ok = false;
    Currency c = FromText(DoubleText(value), &ok);
    if (!ok) throw std::overflow_error("Currency: value out of range");
    return c;
  }
  // From decimal text: blanks around, an optional sign, digits, optionally one decimal point ('.' unless
  // told otherwise) and more digits; the other of "." and "," may group thousands before the point.
  // More than four decimals are rounded half away from zero. Anything else sets *ok false and gives 0.
  static Currency FromText(const QString& text, bool* ok = nullptr, QChar decimalPoint = QLatin1Char('.')) {
    if (ok) *ok = false;
    const QString t = text.trimmed();
    const QChar grouping = decimalPoint == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.');
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
      negative = t[i] == QLatin1Char('-');
      ++i;
    }
    CurrencyWide whole = 0;
    CurrencyWide frac = 0;  // first four decimals
    int fracDigits = 0;
    bool roundUp = false;
    bool anyDigit = false;
    bool inFraction = false;
    const CurrencyWide limit = static_cast<CurrencyWide>(1) << 100;
    for (; i < t.size(); ++i) {
      const QChar ch = t[i];
      if (ch.isDigit() && ch.unicode() < 128) {
        const int d = ch.unicode() - '0';
        anyDigit = true;
        if (!inFraction) {
          whole = whole * 10 + d;
          if (whole > limit) return {};
        } else if (fracDigits < kDecimals) {
          frac = frac * 10 + d;
          ++fracDigits;
        } else if (fracDigits == kDecimals) {
          roundUp = d >= 5;  // only the fifth decimal decides, half away from zero
          ++fracDigits;
        }
      } else if (ch == decimalPoint && !inFraction) {
        inFraction = true;
      } else if (ch == grouping && !inFraction) {
        // thousands grouping: ignored
      } else {
        return {};
      }
    }
    if (!anyDigit) return {};
    for (int k = fracDigits; k < kDecimals; ++k) frac *= 10;
    CurrencyWide raw = whole * kScale + frac + (roundUp ? 1 : 0);
    if (negative) raw = -raw;
    if (raw > static_cast<CurrencyWide>(INT64_MAX) || raw < static_cast<CurrencyWide>(INT64_MIN)) return {};
    if (ok) *ok = true;
    return Currency(static_cast<qint64>(raw));
  }
  // From a stored value: Null gives no value; numbers and decimal text are converted as above.
  static std::optional<Currency> FromVariant(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return std::nullopt;
    switch (value.typeId()) {
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::ULongLong:
      case QMetaType::Short:
      case QMetaType::UShort:
      case QMetaType::Long:
      case QMetaType::ULong:
        return FromInteger(value.toLongLong());
      case QMetaType::Bool:
        return FromInteger(value.toBool() ? -1 : 0);
      case QMetaType::Double:
      case QMetaType::Float:
        return FromDouble(value.toDouble());
      default: {
        bool ok = false;
        Currency c = FromText(value.toString(), &ok);
        if (ok) return c;
        const QString s = value.toString().trimmed();
        if (s.isEmpty()) return std::nullopt;
        bool okd = false;
        const double d = s.toDouble(&okd);  // exponent forms and the like
        if (okd) return FromDouble(d);
        return std::nullopt;
      }
    }
  }

  constexpr qint64 Raw() const { return raw_; }
  double ToDouble() const { return static_cast<double>(raw_) / kScale; }
  constexpr bool IsZero() const { return raw_ == 0; }

  // Plain decimal text with '.' and no trailing zeros: "12.3", "7", "-0.0005".
  QString ToString() const { return ExactText(raw_, kDecimals); }
  // Decimal text with exactly the given number of decimals (0 to 4), rounded half away from zero.
  QString ToFixed(int decimals) const {
    if (decimals < 0) decimals = 0;
    if (decimals > kDecimals) decimals = kDecimals;
    qint64 div = 1;
    for (int k = decimals; k < kDecimals; ++k) div *= 10;
    const CurrencyWide r = DivRound(raw_, div);
    return ExactText(r, decimals, true);
  }
  QVariant ToVariant() const { return QVariant(ToDouble()); }

  // Whole part toward zero, as a currency value (Int of a non-negative amount).
  Currency Truncated() const { return Currency(raw_ / kScale * kScale); }

  // Arithmetic.
  Currency operator+(Currency o) const { return FromWide(static_cast<CurrencyWide>(raw_) + o.raw_); }
  Currency operator-(Currency o) const { return FromWide(static_cast<CurrencyWide>(raw_) - o.raw_); }
  Currency operator-() const { return FromWide(-static_cast<CurrencyWide>(raw_)); }
  Currency& operator+=(Currency o) { return *this = *this + o; }
  Currency& operator-=(Currency o) { return *this = *this - o; }
  // Product of two amounts, rounded to four decimals.
  Currency operator*(Currency o) const { return FromWide(DivRound(ExactProduct(*this, o), kScale)); }
  Currency operator*(qint64 n) const { return FromWide(static_cast<CurrencyWide>(raw_) * n); }
  // Quotient, rounded to four decimals; division by zero throws std::domain_error.
  Currency operator/(Currency o) const {
    if (o.raw_ == 0) throw std::domain_error("Currency: division by zero");
    return FromWide(DivRound(static_cast<CurrencyWide>(raw_) * kScale, o.raw_));
  }
  Currency operator/(qint64 n) const {
    if (n == 0) throw std::domain_error("Currency: division by zero");
    return FromWide(DivRound(raw_, n));
  }
  // amount × rate / 100, rounded to four decimals (a percentage of this amount).
  Currency Percent(Currency rate) const { return FromWide(DivRound(ExactProduct(*this, rate), kScale * 100)); }

  // The exact product of two amounts, in units of 10^-8 (no rounding).
  static CurrencyWide ExactProduct(Currency a, Currency b) {
    return static_cast<CurrencyWide>(a.raw_) * static_cast<CurrencyWide>(b.raw_);
  }

  constexpr bool operator==(Currency o) const { return raw_ == o.raw_; }
  constexpr bool operator!=(Currency o) const { return raw_ != o.raw_; }
  constexpr bool operator<(Currency o) const { return raw_ < o.raw_; }
  constexpr bool operator<=(Currency o) const { return raw_ <= o.raw_; }
  constexpr bool operator>(Currency o) const { return raw_ > o.raw_; }
  constexpr bool operator>=(Currency o) const { return raw_ >= o.raw_; }

  // Decimal text of value × 10^-scale, exact: ExactText(311100000000, 10) is "31.11". With keepZeros
  // the text keeps all `scale` decimals ("31.1100").
  static QString ExactText(CurrencyWide value, int scale, bool keepZeros = false) {
    const bool negative = value < 0;
    CurrencyUWide mag = negative ? static_cast<CurrencyUWide>(-(value + 1)) + 1 : static_cast<CurrencyUWide>(value);
    QString digits;
    if (mag == 0) digits = QStringLiteral("0");
    while (mag > 0) {
      digits.prepend(QChar(static_cast<char>('0' + static_cast<int>(mag % 10))));
      mag /= 10;
    }
    while (digits.size() <= scale) digits.prepend(QLatin1Char('0'));
    QString whole = digits.left(digits.size() - scale);
    QString frac = digits.right(scale);
    if (!keepZeros) {
      while (!frac.isEmpty() && frac.endsWith(QLatin1Char('0'))) frac.chop(1);
    }
    QString out = whole;
    if (!frac.isEmpty()) out += QLatin1Char('.') + frac;
    const bool isZero = whole == QLatin1String("0") && frac.count(QLatin1Char('0')) == frac.size();
    if (negative && !isZero) out.prepend(QLatin1Char('-'));
    return out;
  }

  // Decimal text of a double with at most 15 significant digits and never an exponent:
  // 31.109999999999999 gives "31.11", 1e-05 gives "0.00001", -5 gives "-5". NaN and infinities give "".
  static QString DoubleText(double value) {
    if (!std::isfinite(value)) return QString();
    if (value == 0) return QStringLiteral("0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", value);  // d.dddddddddddddde±xx
    const QString s = QString::fromLatin1(buf);
    const bool negative = s.startsWith(QLatin1Char('-'));
    const int e = s.indexOf(QLatin1Char('e'));
    QString mant = s.mid(negative ? 1 : 0, e - (negative ? 1 : 0));
    mant.remove(QLatin1Char('.'));
    const int exponent = s.mid(e + 1).toInt();
    // digits = mant, the decimal point stands after (exponent + 1) digits.
    const int pointAt = exponent + 1;
    QString whole;
    QString frac;
    if (pointAt <= 0) {
      whole = QStringLiteral("0");
      frac = QString(-pointAt, QLatin1Char('0')) + mant;
    } else if (pointAt >= mant.size()) {
      whole = mant + QString(pointAt - mant.size(), QLatin1Char('0'));
    } else {
      whole = mant.left(pointAt);
      frac = mant.mid(pointAt);
    }
    while (!frac.isEmpty() && frac.endsWith(QLatin1Char('0'))) frac.chop(1);
    QString out = whole;
    if (!frac.isEmpty()) out += QLatin1Char('.') + frac;
    if (negative) out.prepend(QLatin1Char('-'));
    return out;
  }

 private:
  constexpr explicit Currency(qint64 raw) : raw_(raw) {}
  static Currency FromWide(CurrencyWide v) {
    if (v > static_cast<CurrencyWide>(INT64_MAX) || v < static_cast<CurrencyWide>(INT64_MIN))
      throw std::overflow_error("Currency: overflow");
    return Currency(static_cast<qint64>(v));
  }
  // n / d rounded half away from zero.
  static CurrencyWide DivRound(CurrencyWide n, CurrencyWide d) {
    if (d < 0) {
      n = -n;
      d = -d;
    }
    const CurrencyWide q = n / d;
    const CurrencyWide r = n % d;
    if (r * 2 >= d) return q + 1;
    if (-r * 2 >= d) return q - 1;
    return q;
  }

  qint64 raw_ = 0;
};

Q_DECLARE_METATYPE(Currency)
