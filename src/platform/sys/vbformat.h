#pragma once
// One implementation of the VB format patterns, serving windows, SQL and reports alike.
// Numbers: "00", "##0.00", "#,##0.00", "#,##0", "000000", "######-#" ...; '.' and ',' in a pattern stand
// for the decimal and thousands separators in force (sys::Regional()). Rounding is half away from zero
// on the value's 15-significant-digit decimal text, so 2.885 shows as 2.89.
// Dates: "dd/mm/yyyy", "d/m/yy", "yyyy", "mm", "hh:nn:ss" ... A Null value formats as "".
// Texts: "@@@@@@@@@" (right-aligned, blanks for missing characters), "!" fills from the left, "<" and ">"
// change the case; a text longer than its placeholders is not cut.
// A value held as text formats as the number or the ISO date it holds; other text comes back unchanged
// unless the pattern is a text pattern. Named formats: "Fixed", "Standard", "General Number", "Currency",
// "Percent", "Short Date", "Long Date", "General Date" ...
#include <QDate>
#include <QString>
#include <QVariant>

namespace sys {

QString Format(const QVariant& value, const QString& pattern);
QString FormatNumber(double value, const QString& pattern);
QString FormatDate(const QDateTime& value, const QString& pattern);

// Decimal text of a double with at most 15 significant digits, no exponent ("31.11", "0.00001", "-5").
QString DecimalText(double value);
// Rounds decimal text half away from zero to the given number of decimals ("2.885", 2 -> "2.89"); the
// result has exactly that many decimals ("3.5", 2 -> "3.50") and no sign when it is zero. Text that is
// not a plain decimal number comes back unchanged.
QString RoundDecimalText(const QString& text, int decimals);

// Reads a date from stored ISO text, a QDate or a QDateTime; invalid when it is none of them.
QDate ToDate(const QVariant& value);

}  // namespace sys
