// The process-wide formats and their capture from the user's locale.
#include "platform/sys/regional.h"

#include <QLocale>

#include <array>

#include "platform/sys/vbformat.h"

namespace sys {
namespace {

// Qt date pattern: the quoted parts are literal text. Without the quotes the d in "de" would be
// read as the day number.
const QString kDefaultLongDate = QStringLiteral("dddd, d' de 'MMMM' de 'yyyy");

// Everything the process keeps about its formats.
struct RegionalState {
  // Regional() hands this out by reference, so it can change without going through
  // SetRegionalItem.
  RegionalFormats inForce;
  // Written by Capture alone, which is what lets a restore find the user's values after the
  // formats in force have changed.
  RegionalFormats user;
  QString longDate = kDefaultLongDate;
  QString monetaryDecimal = QStringLiteral(".");
  QString monetaryThousands = QStringLiteral(",");
  QString userLongDate = kDefaultLongDate;
  QString userMonetaryDecimal = QStringLiteral(".");
  QString userMonetaryThousands = QStringLiteral(",");
  // Indexed by the numeric value of RegionalItem, which has eight enumerators; a ninth needs a
  // larger array.
  std::array<bool, 8> refused{};
  bool captured = false;
};

// Built on the first call and alive until the process ends, so references into it stay valid. No
// lock guards later reads and writes.
RegionalState& State() {
  static RegionalState state;
  return state;
}

// A Qt time format without its time-zone part ("h:mm:ss AP t" -> "h:mm:ss AP").
QString WithoutTimeZone(const QString& format) {
  // The quote is toggled before the test, so a t inside quoted text is kept and only a bare t is
  // dropped. "h:mm:ss AP t" becomes "h:mm:ss AP " and the final trim removes the space left
  // behind.
  QString out;
  bool quoted = false;
  for (const QChar c : format) {
    if (c == QLatin1Char('\'')) quoted = !quoted;
    if (!quoted && c == QLatin1Char('t')) continue;
    out += c;
  }
  return out.trimmed();
}

// Overwrites both the user's copy and the formats in force, so a later capture discards whatever
// was set in between. The refusal flags are left as they were.
void Capture(RegionalState& s, const QLocale& locale) {
  RegionalFormats user;
  QString longDate = kDefaultLongDate;
  QString monDecimal = user.decimal;
  QString monThousands = user.thousands;
  // The C locale means nobody chose a locale: the program's own formats stand in for the user's.
  if (locale.language() != QLocale::C) {
    user.decimal = locale.decimalPoint();
    user.thousands = locale.groupSeparator();
    user.shortDate = locale.dateFormat(QLocale::ShortFormat);
    // The long time format can carry a time zone mark, hence the filter.
    user.time = WithoutTimeZone(locale.timeFormat(QLocale::LongFormat));
    user.currency = locale.currencySymbol();
    longDate = locale.dateFormat(QLocale::LongFormat);
    // The monetary marks are copied from the plain number ones, so right after a capture the two
    // pairs are equal.
    monDecimal = user.decimal;
    monThousands = user.thousands;
  }
  s.user = user;
  s.userLongDate = longDate;
  s.userMonetaryDecimal = monDecimal;
  s.userMonetaryThousands = monThousands;
  s.inForce = user;
  s.longDate = longDate;
  s.monetaryDecimal = monDecimal;
  s.monetaryThousands = monThousands;
  s.captured = true;
}

// Captures the system locale on first use, unless CaptureUserFormats has already run; after that
// the flag keeps later changes from being overwritten.
RegionalState& Captured() {
  RegionalState& s = State();
  if (!s.captured) Capture(s, QLocale::system());
  return s;
}

}  // namespace

RegionalFormats& Regional() { return Captured().inForce; }

const RegionalFormats& UserFormats() { return Captured().user; }

// Goes to State() and not Captured(), so the system locale isn't captured first just to be
// replaced.
void CaptureUserFormats(const QLocale& locale) { Capture(State(), locale); }

QString ProbeDecimalSeparator() {
  const QString zero = FormatNumber(0.0, QStringLiteral("Fixed"));
  // "0.00" has four characters, so index 1 is taken, the point. Text shorter than three characters
  // gives an empty string.
  return zero.size() >= 3 ? zero.mid(zero.size() - 3, 1) : QString();
}

QString GetRegionalItem(RegionalItem item) {
  RegionalState& s = Captured();
  switch (item) {
    case RegionalItem::ShortDate: return s.inForce.shortDate;
    case RegionalItem::LongDate: return s.longDate;
    case RegionalItem::DecimalSeparator: return s.inForce.decimal;
    case RegionalItem::ThousandsSeparator: return s.inForce.thousands;
    case RegionalItem::TimeFormat: return s.inForce.time;
    case RegionalItem::MonetaryDecimalSeparator: return s.monetaryDecimal;
    case RegionalItem::MonetaryThousandsSeparator: return s.monetaryThousands;
    case RegionalItem::CurrencySymbol: return s.inForce.currency;
  }
  // Reached only by a value outside the enumeration.
  return QString();
}

bool SetRegionalItem(RegionalItem item, const QString& value) {
  RegionalState& s = Captured();
  // Tested before the write, so a refused item keeps its current value. An accepted value is
  // stored unchecked, even when empty.
  if (s.refused[static_cast<size_t>(item)]) return false;
  switch (item) {
    case RegionalItem::ShortDate: s.inForce.shortDate = value; break;
    case RegionalItem::LongDate: s.longDate = value; break;
    case RegionalItem::DecimalSeparator: s.inForce.decimal = value; break;
    case RegionalItem::ThousandsSeparator: s.inForce.thousands = value; break;
    case RegionalItem::TimeFormat: s.inForce.time = value; break;
    case RegionalItem::MonetaryDecimalSeparator: s.monetaryDecimal = value; break;
    case RegionalItem::MonetaryThousandsSeparator: s.monetaryThousands = value; break;
    case RegionalItem::CurrencySymbol: s.inForce.currency = value; break;
  }
  return true;
}

void SetRegionalItemRefused(RegionalItem item, bool refused) {
  Captured().refused[static_cast<size_t>(item)] = refused;
}

// The user's value of an item as captured at start; the restore puts these back.
QString UserRegionalItem(RegionalItem item) {
  // Reads the captured copies, which SetRegionalItem never touches.
  RegionalState& s = Captured();
  switch (item) {
    case RegionalItem::ShortDate: return s.user.shortDate;
    case RegionalItem::LongDate: return s.userLongDate;
    case RegionalItem::DecimalSeparator: return s.user.decimal;
    case RegionalItem::ThousandsSeparator: return s.user.thousands;
    case RegionalItem::TimeFormat: return s.user.time;
    case RegionalItem::MonetaryDecimalSeparator: return s.userMonetaryDecimal;
    case RegionalItem::MonetaryThousandsSeparator: return s.userMonetaryThousands;
    case RegionalItem::CurrencySymbol: return s.user.currency;
  }
  return QString();
}

}  // namespace sys
