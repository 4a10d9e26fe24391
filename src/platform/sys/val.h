#pragma once
// The one lenient reader of numbers, with the rules of VB's Val: blanks anywhere are skipped, then an
// optional sign, digits and a decimal part after "."; the first other character ends the number, and a
// text without a leading number reads as 0 ("12abc" is 12, "abc" is 0, " 1 2.5" is 12.5, "1,5" is 1).
// Values that are numbers already are taken as they are; Null reads as 0. Whoever needs to refuse what
// is not a number (a parameter, a typed amount) checks strictly instead.
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <QVariant>

namespace sys {

double Val(const QString& text);
// The same over Latin-1 bytes (a fixed-width field of a file read in place).
double ValLatin1(QByteArrayView latin1);
// Null (or invalid) gives 0, a number itself (0 when not finite; a yes/no 1 or 0), text Val.
double Val(const QVariant& value);
// The whole part of Val, cut toward zero; 0 when it does not fit a 64-bit whole number comfortably
// (beyond ±9e15).
qint64 ValEntero(const QVariant& value);
qint64 ValEntero(const QString& text);

// A run of one to fifteen decimal digits and nothing else (no sign, no blank, no point), as the whole
// number it spells; false, leaving `value` alone, for anything else. Added up digit by digit: up to
// fifteen digits the number is exact as a double, the value the general conversion of the text gives,
// and much cheaper where a file's fields are read by the hundred.
bool WholeDigits(QStringView digits, qint64* value);
bool WholeDigits(QLatin1StringView digits, qint64* value);

}  // namespace sys
