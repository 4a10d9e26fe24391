// The VB format patterns: numbers, rounding, separators in force, dates, texts and Null.
#include <QtTest>

#include "platform/sys/regional.h"
#include "platform/sys/vbformat.h"

// Lays out numbers, dates and texts by VB format patterns and compares the exact text that
// results. Format chooses the treatment from the value and the pattern; FormatNumber, DecimalText,
// RoundDecimalText and ToDate are tested on their own as well. Separators and the short date come
// from sys::Regional(), which is shared by the process and can be written to, so each test starts
// from the default formats and hands back the ones it found.
class TstVbFormat : public QObject {
  Q_OBJECT

 private:
  // The formats that were in force before the test, put back by cleanup.
  sys::RegionalFormats saved_;

 private slots:
  void init() {
    // The copy has to be taken before the next line, which overwrites the shared formats through
    // the reference Regional() returns.
    saved_ = sys::Regional();
    sys::Regional() = sys::RegionalFormats();  // "." decimals, "," thousands, dd/MM/yyyy
  }
  // Qt Test calls this also after a failed check, so separators changed halfway through
  // separatorsInForce do not reach the next test.
  void cleanup() { sys::Regional() = saved_; }

  void numbers_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("grouped amount") << QVariant(1234.5) << "#,##0.00" << "1,234.50";
    QTest::newRow("zero amount") << QVariant(0.0) << "#,##0.00" << "0.00";
    QTest::newRow("millions") << QVariant(1234567.891) << "#,##0.00" << "1,234,567.89";
    QTest::newRow("rate") << QVariant(3.5) << "##0.00" << "3.50";
    QTest::newRow("rate under one") << QVariant(0.75) << "##0.00" << "0.75";
    QTest::newRow("two digits") << QVariant(1) << "00" << "01";
    // Zeros set a minimum of digits, not a maximum: 123 under "00" keeps all three.
    QTest::newRow("more digits than zeros") << QVariant(123) << "00" << "123";
    QTest::newRow("three digits") << QVariant(5) << "000" << "005";
    QTest::newRow("nine digits") << QVariant(123456) << "000000000" << "000123456";
    QTest::newRow("six digits") << QVariant(42) << "000000" << "000042";
    // Digits are placed from the right, around the literal hyphen: 7 goes after it and 123456
    // before it.
    QTest::newRow("registration number") << QVariant(1234567) << "######-#" << "123456-7";
    // Nine digits for seven places: the surplus goes in front of the first place, so only the last
    // digit stands after the hyphen.
    QTest::newRow("registration number longer") << QVariant(123456789) << "######-#" << "12345678-9";
    QTest::newRow("agent number") << QVariant(305) << "#####-#" << "30-5";
    QTest::newRow("bytes") << QVariant(1234567) << "#,##0" << "1,234,567";
    QTest::newRow("bytes small") << QVariant(999) << "#,##0" << "999";
    QTest::newRow("count") << QVariant(0) << "####0" << "0";
    QTest::newRow("blanks around") << QVariant(1500.0) << " #,##0.00 " << " 1,500.00 ";
    QTest::newRow("diskette amount") << QVariant(123.45) << "00000000.00" << "00000123.45";
    QTest::newRow("diskette big amount") << QVariant(123456789.5) << "00000000.00" << "123456789.50";
    QTest::newRow("negative") << QVariant(-1234.5) << "#,##0.00" << "-1,234.50";
    // The minus is added in front of the eight padded digits and takes none of their places, so
    // the text is one character longer than for a positive amount.
    QTest::newRow("negative diskette") << QVariant(-5.0) << "00000000.00" << "-00000005.00";
    // The sign is decided after rounding: -0.001 rounds to zero and must not come out as "-0.00".
    QTest::newRow("negative to zero") << QVariant(-0.001) << "#,##0.00" << "0.00";
    // A second section brings its own way to show a negative, so the number is written without a
    // minus: -2.5 gives "(2.50)".
    QTest::newRow("negative section") << QVariant(-2.5) << "0.00;(0.00)" << "(2.50)";
    // Sections are split by ";" into positive, negative and zero; the third one here is only a
    // quoted text.
    QTest::newRow("zero section") << QVariant(0) << "0.00;-0.00;\"cero\"" << "cero";
    QTest::newRow("hash decimals") << QVariant(5.1) << "0.##" << "5.1";
    // "#" writes no digit for a missing decimal, but the point is a fixed part of the pattern and
    // stays: "5.".
    QTest::newRow("hash decimals whole") << QVariant(5) << "#.##" << "5.";
    QTest::newRow("no integer digit") << QVariant(0.5) << "#.00" << ".50";
    // The percent sign multiplies by 100 before rounding: 0.1234 becomes 12.34.
    QTest::newRow("percent") << QVariant(0.1234) << "0.00%" << "12.34%";
    QTest::newRow("escaped literal") << QVariant(7) << "\\$0" << "$7";
    QTest::newRow("Fixed") << QVariant(0) << "Fixed" << "0.00";
    QTest::newRow("Standard") << QVariant(1234.567) << "Standard" << "1,234.57";
    QTest::newRow("no pattern") << QVariant(31.11) << "" << "31.11";
    QTest::newRow("long long") << QVariant(qlonglong(12345678901234)) << "#,##0" << "12,345,678,901,234";
    QTest::newRow("text number") << QVariant("1234.5") << "#,##0.00" << "1,234.50";
    // Text is read with the separators in force, so the "," is taken as grouping and the value is
    // 1234.5; sys::Val would stop at the comma.
    QTest::newRow("text with thousands") << QVariant("1,234.5") << "#,##0.00" << "1,234.50";
    QTest::newRow("text negative") << QVariant(" -12 ") << "00" << "-12";
    // Text that is no number passes through unchanged instead of turning into 0.00.
    QTest::newRow("text no number") << QVariant("abc") << "#,##0.00" << "abc";
    // "@" stands for a character or a blank. Filling runs from the right, so seven characters in
    // nine places get two blanks in front.
    QTest::newRow("nine blanks text") << QVariant("1234567") << "@@@@@@@@@" << "  1234567";
    QTest::newRow("nine blanks number") << QVariant(12345678) << "@@@@@@@@@" << " 12345678";
    // "!" reverses the filling to start from the left, which moves the blanks to the end.
    QTest::newRow("left to right") << QVariant("Abc") << "!@@@@@" << "Abc  ";
    QTest::newRow("cuit layout") << QVariant("20123456789") << "!@@-@@@@@@@@-@" << "20-12345678-9";
    // The places left over become blanks while the hyphens stay: 20, then 12 with six blanks, then
    // one blank, so the width is always thirteen.
    QTest::newRow("cuit short") << QVariant("2012") << "!@@-@@@@@@@@-@" << "20-12      - ";
    QTest::newRow("upper case") << QVariant("José") << ">" << "JOSÉ";
    // An empty text still fills the "@" places with blanks, whereas under an amount or date
    // pattern it gives an empty result.
    QTest::newRow("empty text laid out") << QVariant(QString()) << "!@@@" << "   ";
  }
  void numbers() {
    QFETCH(QVariant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(sys::Format(value, pattern), expected);
  }

  // Rounding is decimal, half away from zero, on the 15-digit text of the double.
  void rounding_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("2.885") << 2.885 << "0.00" << "2.89";
    // The double nearest to 1.005 lies slightly below it, so rounding the binary value would give
    // 1.00. Its 15-digit text is exactly 1.005, and the half goes up to 1.01.
    QTest::newRow("1.005") << 1.005 << "#,##0.00" << "1.01";
    QTest::newRow("-2.885") << -2.885 << "0.00" << "-2.89";
    QTest::newRow("0.125") << 0.125 << "0.00" << "0.13";
    QTest::newRow("0.124999") << 0.124999 << "0.00" << "0.12";
    // Grouping has to follow rounding: 999.995 has three whole digits, and only the carry to
    // 1000.00 calls for a separator.
    QTest::newRow("carry") << 999.995 << "#,##0.00" << "1,000.00";
    // Halves move away from zero and not to the even neighbour, which would be 2.
    QTest::newRow("to whole") << 2.5 << "0" << "3";
    QTest::newRow("to whole negative") << -2.5 << "0" << "-3";
    // The sum comes out a little above 3 in binary; the 15-digit text drops that excess.
    QTest::newRow("sum of tenths") << (0.1 + 0.2) * 10 << "0.00" << "3.00";
    QTest::newRow("tax amount") << 1234.565 << "#,##0.00" << "1,234.57";
  }
  void rounding() {
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(sys::FormatNumber(value, pattern), expected);
    // A double given to the general entry must round the same way as in FormatNumber.
    QCOMPARE(sys::Format(value, pattern), expected);
  }

  void decimalText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("31.11") << 31.11 << "31.11";
    // Small and large values are written out in full, never with an exponent in these rows:
    // 0.00001 here and all 21 digits of 1e20 below.
    QTest::newRow("small") << 0.00001 << "0.00001";
    QTest::newRow("whole negative") << -5.0 << "-5";
    QTest::newRow("zero") << 0.0 << "0";
    // The sign of a negative zero is dropped, unlike in sys::Val, which keeps it.
    QTest::newRow("minus zero") << -0.0 << "0";
    QTest::newRow("2.885") << 2.885 << "2.885";
    QTest::newRow("binary noise") << 0.1 + 0.2 << "0.3";
    QTest::newRow("large") << 1e20 << "100000000000000000000";
    // Fifteen significant digits in all: nine are used before the point, leaving six decimals, and
    // .123456789 rounds to .123457.
    QTest::newRow("fifteen digits") << 123456789.123456789 << "123456789.123457";
  }
  void decimalText() {
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(sys::DecimalText(value), expected);
  }

  void roundDecimalText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::newRow("half up") << "2.885" << 2 << "2.89";
    QTest::newRow("half away negative") << "-2.885" << 2 << "-2.89";
    // Only the first dropped digit counts: it is a 4, so the nines after it do not push 2.88 up.
    QTest::newRow("below half") << "2.884999" << 2 << "2.88";
    QTest::newRow("padded") << "3.5" << 2 << "3.50";
    QTest::newRow("whole") << "7" << 0 << "7";
    // The carry can lengthen the whole part: 9.995 becomes 10.00.
    QTest::newRow("carry into integer") << "9.995" << 2 << "10.00";
    QTest::newRow("negative to zero") << "-0.004" << 2 << "0.00";
    QTest::newRow("four decimals") << "0.12345" << 4 << "0.1235";
  }
  void roundDecimalText() {
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(sys::RoundDecimalText(text, decimals), expected);
  }

  // The separators are read at every call from the formats in force.
  void separatorsInForce_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("amount") << QVariant(1234.5) << "#,##0.00" << "1.234,50";
    QTest::newRow("rate") << QVariant(3.5) << "##0.00" << "3,50";
    QTest::newRow("bytes") << QVariant(1234567) << "#,##0" << "1.234.567";
    QTest::newRow("Fixed") << QVariant(0) << "Fixed" << "0,00";
    QTest::newRow("general") << QVariant(31.11) << "" << "31,11";
    // Here "." is grouping and "," the decimal mark, so the text is read as 1234.5. Under the
    // default formats the same characters would have the opposite roles.
    QTest::newRow("text in the locale") << QVariant("1.234,5") << "#,##0.00" << "1.234,50";
    // A pattern with neither grouping nor decimals gives the same text under any separators.
    QTest::newRow("registration number") << QVariant(1234567) << "######-#" << "123456-7";
  }
  void separatorsInForce() {
    QFETCH(QVariant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    // Only the two separators are changed, through the reference; the other formats stay as init
    // set them.
    sys::Regional().decimal = QStringLiteral(",");
    sys::Regional().thousands = QStringLiteral(".");
    QCOMPARE(sys::Format(value, pattern), expected);
    sys::Regional().decimal = QStringLiteral(".");
    sys::Regional().thousands = QStringLiteral(",");
    // The same process formats by "," and then by "." again, so a separator remembered from the
    // earlier call would show up here.
    QCOMPARE(sys::Format(1234.5, "#,##0.00"), QStringLiteral("1,234.50"));
  }

  void dates_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    const QDate d(2016, 3, 7);
    QTest::newRow("dd/mm/yyyy") << QVariant(d) << "dd/mm/yyyy" << "07/03/2016";
    QTest::newRow("d/m/yy") << QVariant(d) << "d/m/yy" << "7/3/16";
    QTest::newRow("mm/dd/yyyy") << QVariant(d) << "mm/dd/yyyy" << "03/07/2016";
    QTest::newRow("yyyy") << QVariant(d) << "yyyy" << "2016";
    QTest::newRow("mm") << QVariant(d) << "mm" << "03";
    QTest::newRow("upper case tokens") << QVariant(d) << "DD/MM/YYYY" << "07/03/2016";
    // Quoted text is copied as it is, so the "d" of "de" is not taken for the day. Month and
    // weekday names come out in Spanish.
    QTest::newRow("month names") << QVariant(d) << "d \"de\" mmmm \"de\" yyyy" << "7 de marzo de 2016";
    QTest::newRow("short month") << QVariant(d) << "dd-mmm-yy" << "07-mar-16";
    QTest::newRow("weekday") << QVariant(d) << "dddd" << "lunes";
    QTest::newRow("year 5") << QVariant(QDate(5, 1, 2)) << "dd/mm/yyyy" << "02/01/0005";
    QTest::newRow("iso text") << QVariant("2005-03-15") << "dd/mm/yyyy" << "15/03/2005";
    // Minutes have a token of their own, "nn", because "mm" normally means the month.
    QTest::newRow("iso text with time") << QVariant("2005-03-15 14:05:09") << "dd/mm/yyyy hh:nn:ss"
                                        << "15/03/2005 14:05:09";
    // Right after an hour "mm" does mean minutes: the result shows 04, not the month 03.
    QTest::newRow("minutes after hours") << QVariant(QDateTime(d, QTime(9, 4, 3))) << "h:mm:ss" << "9:04:03";
    // The AM/PM mark turns "hh" into a twelve-hour clock, so 15:30 is written as 03:30 PM.
    QTest::newRow("twelve hours") << QVariant(QDateTime(d, QTime(15, 30))) << "hh:nn AM/PM" << "03:30 PM";
    QTest::newRow("short date in force") << QVariant(d) << "Short Date" << "07/03/2016";
    QTest::newRow("general date") << QVariant(d) << "" << "07/03/2016";
    // Without a pattern a date with a time shows both; the plain date in the row above shows no
    // time.
    QTest::newRow("general date and time") << QVariant(QDateTime(d, QTime(8, 0))) << ""
                                           << "07/03/2016 08:00:00";
    // Day comes first in slashed text: 7/3/2016 is the 7th of March, not the 3rd of July.
    QTest::newRow("day-first text") << QVariant("7/3/2016") << "yyyy-mm-dd" << "2016-03-07";
    // A number pattern shows a date as its VB day count, where 30 December 1899 is 0; 31 December
    // is 1, and 1 January 1900 is 2.
    QTest::newRow("date as number") << QVariant(QDate(1900, 1, 1)) << "0" << "2";
  }
  void dates() {
    QFETCH(QVariant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(sys::Format(value, pattern), expected);
  }

  void nullAndEmpty_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("invalid, amount") << QVariant() << "#,##0.00";
    // Nulls with and without a type must both be caught before any layout, or a null amount would
    // print as 0.00.
    QTest::newRow("typed null, amount") << QVariant(QMetaType::fromType<double>()) << "#,##0.00";
    QTest::newRow("null date") << QVariant(QMetaType::fromType<QDate>()) << "dd/mm/yyyy";
    QTest::newRow("invalid date") << QVariant(QDate()) << "dd/mm/yyyy";
    QTest::newRow("empty text, amount") << QVariant(QString()) << "#,##0.00";
    QTest::newRow("empty text, date") << QVariant(QString("")) << "dd/mm/yyyy";
    QTest::newRow("null, no pattern") << QVariant() << "";
  }
  void nullAndEmpty() {
    QFETCH(QVariant, value);
    QFETCH(QString, pattern);
    // QString compares a null and an empty text as equal, so either one satisfies this check.
    QCOMPARE(sys::Format(value, pattern), QString());
  }

  void toDate_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("iso") << QVariant("2016-03-07") << QDate(2016, 3, 7);
    QTest::newRow("iso with time") << QVariant("2016-03-07 10:11:12") << QDate(2016, 3, 7);
    QTest::newRow("qdate") << QVariant(QDate(2001, 12, 31)) << QDate(2001, 12, 31);
    // The time is cut off, not rounded: 23:59 stays on the same day.
    QTest::newRow("qdatetime") << QVariant(QDateTime(QDate(2001, 1, 2), QTime(23, 59))) << QDate(2001, 1, 2);
    QTest::newRow("null") << QVariant() << QDate();
    QTest::newRow("not a date") << QVariant("hola") << QDate();
    // An impossible day gives an invalid date; it is not moved to the end of February or into
    // March.
    QTest::newRow("impossible day") << QVariant("2016-02-30") << QDate();
    // A plain number is not read as a day count, although Format can write a date as one.
    QTest::newRow("number") << QVariant(42) << QDate();
  }
  void toDate() {
    QFETCH(QVariant, value);
    QFETCH(QDate, expected);
    QCOMPARE(sys::ToDate(value), expected);
  }
};

// Generates main with a QCoreApplication only, so the tests run without a display.
QTEST_GUILESS_MAIN(TstVbFormat)
#include "tst_vbformat.moc"
