#pragma once
// The program's own number and date formats (the stand-in for the locale settings the program used to
// switch). They belong to this process only; the user's system settings are never read back or changed.
#include <QString>

class QLocale;

namespace sys {

struct RegionalFormats {
  QString decimal = QStringLiteral(".");     // decimal separator
  QString thousands = QStringLiteral(",");   // thousands separator
  QString shortDate = QStringLiteral("dd/MM/yyyy");
  QString time = QStringLiteral("HH:mm:ss");
  QString currency = QStringLiteral("$");
};

// The formats in force for this process.
RegionalFormats& Regional();

// The user's own formats as the program found them at start: taken once from QLocale::system() (decimal
// point, group separator, short date, time and currency). When no locale is configured at all (the C
// locale) the program's defaults above stand for the user's formats. Regional() starts out as these.
const RegionalFormats& UserFormats();

// Takes the formats of the given locale as the user's and puts them in force, as at start-up. Used by
// tests to play a user whose locale writes decimals with a comma.
void CaptureUserFormats(const QLocale& locale);

// The separator probe: the decimal separator in force, read as the first of the last three characters
// of the number zero in the fixed format ("0.00" -> ".").
QString ProbeDecimalSeparator();

// The single items of the formats, as the regional-settings switch sets and reads them one by one. The
// long date and the two monetary separators are kept beside RegionalFormats.
enum class RegionalItem {
  ShortDate,
  LongDate,
  DecimalSeparator,
  ThousandsSeparator,
  TimeFormat,
  MonetaryDecimalSeparator,
  MonetaryThousandsSeparator,
  CurrencySymbol,
};

QString GetRegionalItem(RegionalItem item);
// The user's own value of an item, as captured at start.
QString UserRegionalItem(RegionalItem item);
// Sets one item for this process; false when the item is refused (see SetRegionalItemRefused).
bool SetRegionalItem(RegionalItem item, const QString& value);
// Makes SetRegionalItem refuse (or accept again) one item, as a platform that rejects a setting would.
void SetRegionalItemRefused(RegionalItem item, bool refused);

}  // namespace sys
