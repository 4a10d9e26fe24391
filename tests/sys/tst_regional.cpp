// The switch of the program's own formats at start-up and their restore at exit.
#include <QLocale>
#include <QtTest>

#include "platform/sys/regional.h"
#include "platform/sys/regional_switch.h"
#include "platform/sys/vbformat.h"

using sys::RegionalItem;

// Checks a switch between two sets of number, date, time and currency formats held by the program:
// the ones captured from a locale and the program's own. A capture fills the user's formats and
// puts them in force, Setear_Configuracion_Regional replaces them item by item, and
// Restaurar_Configuracion_Regional brings the captured ones back. Format, Regional and
// GetRegionalItem are then read to see which set applies. Formats and refusals are state shared by
// the whole process, so init must reset both before each test and each data row.
Q_DECLARE_METATYPE(sys::RegionalItem)

class TstRegional : public QObject {
  Q_OBJECT

 private:
  // The list is written out by hand, so a new RegionalItem has to be added here as well. Otherwise
  // init would not clear a refusal set on it, and the switches of later tests would fail.
  static const QList<RegionalItem>& AllItems() {
    static const QList<RegionalItem> items = {
        RegionalItem::ShortDate,          RegionalItem::LongDate,
        RegionalItem::DecimalSeparator,   RegionalItem::ThousandsSeparator,
        RegionalItem::TimeFormat,         RegionalItem::MonetaryDecimalSeparator,
        RegionalItem::MonetaryThousandsSeparator, RegionalItem::CurrencySymbol};
    return items;
  }

 private slots:
  // Every test starts as a user of Spanish (Argentina): "," decimals, "." thousands, "d/M/yy" dates.
  void init() {
    // Refusals live outside the test object: one left on by refusedItem would make the switch in
    // the next row return false.
    for (RegionalItem item : AllItems()) sys::SetRegionalItemRefused(item, false);
    sys::CaptureUserFormats(QLocale(QLocale::Spanish, QLocale::Argentina));
  }
  void cleanupTestCase() {
    // Runs once, after the last test, and leaves the process with nothing refused and the formats
    // of the system's locale instead of the Argentine ones.
    for (RegionalItem item : AllItems()) sys::SetRegionalItemRefused(item, false);
    sys::CaptureUserFormats(QLocale::system());
  }

  void userFormatsAreInForceAtStart() {
    QCOMPARE(sys::Regional().decimal, QStringLiteral(","));
    QCOMPARE(sys::Regional().thousands, QStringLiteral("."));
    QCOMPARE(sys::Regional().shortDate, QStringLiteral("d/M/yy"));
    QCOMPARE(sys::ProbeDecimalSeparator(), QStringLiteral(","));
    // In the pattern "," and "." only mark the grouping and decimal places. The characters written
    // come from the formats in force, so the same pattern gives "1.234,50" here and "1,234.50"
    // after the switch.
    QCOMPARE(sys::Format(1234.5, "#,##0.00"), QStringLiteral("1.234,50"));
  }

  void switchPutsProgramFormatsInForce() {
    QString mensaje;
    QVERIFY(sys::Setear_Configuracion_Regional(mensaje));
    QCOMPARE(mensaje, QString());
    QCOMPARE(sys::Regional().decimal, QStringLiteral("."));
    QCOMPARE(sys::Regional().thousands, QStringLiteral(","));
    QCOMPARE(sys::Regional().shortDate, QStringLiteral("dd/MM/yyyy"));
    QCOMPARE(sys::Regional().time, QStringLiteral("HH:mm:ss"));
    QCOMPARE(sys::Regional().currency, QStringLiteral("$"));
    // Single quotes enclose literal text in the pattern, so the letters of " de " are not read as
    // date fields.
    QCOMPARE(sys::GetRegionalItem(RegionalItem::LongDate), QStringLiteral("dddd, d' de 'MMMM' de 'yyyy"));
    QCOMPARE(sys::GetRegionalItem(RegionalItem::MonetaryDecimalSeparator), QStringLiteral("."));
    QCOMPARE(sys::GetRegionalItem(RegionalItem::MonetaryThousandsSeparator), QStringLiteral(","));
    QCOMPARE(sys::ProbeDecimalSeparator(), QStringLiteral("."));
    QCOMPARE(sys::Format(1234.5, "#,##0.00"), QStringLiteral("1,234.50"));
    // A named format looks up the short date in force: "dd/MM/yyyy" pads day and month to
    // 07/03/2016, where the user's "d/M/yy" gives 7/3/16 for the same day.
    QCOMPARE(sys::Format(QDate(2016, 3, 7), "Short Date"), QStringLiteral("07/03/2016"));
  }

  // The user's own formats come back whole, the short date included; the system's locale is never
  // touched on either way.
  void restorePutsBackWhatWasCaptured() {
    const QLocale systemBefore = QLocale::system();
    // A default-constructed QLocale is a copy of the application's default locale, the one
    // QLocale::setDefault would change. Holding it beside the system's lets the end of the test
    // see a change to either.
    const QLocale defaultBefore;
    QString mensaje;
    QVERIFY(sys::Setear_Configuracion_Regional(mensaje));
    QVERIFY(sys::Restaurar_Configuracion_Regional(mensaje));
    QCOMPARE(mensaje, QString());
    QCOMPARE(sys::Regional().decimal, QStringLiteral(","));
    QCOMPARE(sys::Regional().thousands, QStringLiteral("."));
    QCOMPARE(sys::Regional().shortDate, QStringLiteral("d/M/yy"));
    // Time and currency are compared with the captured values, not with fixed texts, because what
    // the locale data give for them can differ between Qt releases.
    QCOMPARE(sys::Regional().time, sys::UserFormats().time);
    QCOMPARE(sys::Regional().currency, sys::UserFormats().currency);
    QCOMPARE(sys::GetRegionalItem(RegionalItem::LongDate),
             sys::UserRegionalItem(RegionalItem::LongDate));
    QCOMPARE(sys::Format(1234.5, "#,##0.00"), QStringLiteral("1.234,50"));
    QCOMPARE(sys::Format(QDate(2016, 3, 7), "Short Date"), QStringLiteral("7/3/16"));
    QCOMPARE(QLocale::system().name(), systemBefore.name());
    QCOMPARE(QLocale::system().decimalPoint(), systemBefore.decimalPoint());
    QCOMPARE(QLocale().name(), defaultBefore.name());
  }

  // A user whose locale already writes "." decimals: the probe says so, and the caller switches nothing.
  void pointLocaleNeedsNoSwitch() {
    // A second capture replaces the one made by init and takes effect at once, with no switch or
    // restore in between.
    sys::CaptureUserFormats(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(sys::ProbeDecimalSeparator(), QStringLiteral("."));
    QCOMPARE(sys::Format(1234.5, "#,##0.00"), QStringLiteral("1,234.50"));
  }

  // With no locale chosen at all (the C locale) the program's own formats stand for the user's.
  void cLocaleGivesProgramFormats() {
    sys::CaptureUserFormats(QLocale::c());
    QCOMPARE(sys::UserFormats().decimal, QStringLiteral("."));
    QCOMPARE(sys::UserFormats().thousands, QStringLiteral(","));
    QCOMPARE(sys::UserFormats().shortDate, QStringLiteral("dd/MM/yyyy"));
    // Checked on the formats in force too, since the capture has to fill both these and the stored
    // user formats.
    QCOMPARE(sys::Regional().shortDate, QStringLiteral("dd/MM/yyyy"));
    QCOMPARE(sys::Regional().currency, QStringLiteral("$"));
  }

  // A refused item leaves its message; the other items are still set; the result is false when a
  // separator did not change.
  void refusedItem_data() {
    // Test data cells are stored by meta type, which is why RegionalItem is declared as one at the
    // top.
    QTest::addColumn<RegionalItem>("item");
    QTest::addColumn<QString>("message");
    // True when all four separators, plain and monetary, still reach the program's values although
    // the row's item is refused. It is false just for the four rows that refuse a separator.
    QTest::addColumn<bool>("separatorsFollow");
    QTest::newRow("short date") << RegionalItem::ShortDate << "Error al setear fecha corta." << true;
    QTest::newRow("long date") << RegionalItem::LongDate << "Error al setear fecha larga." << true;
    QTest::newRow("decimal") << RegionalItem::DecimalSeparator << "Error al setear separador de decimales."
                             << false;
    QTest::newRow("thousands") << RegionalItem::ThousandsSeparator << "Error al setear separador de miles."
                               << false;
    QTest::newRow("time") << RegionalItem::TimeFormat << "Error al setear formato de hora." << true;
    QTest::newRow("monetary decimal") << RegionalItem::MonetaryDecimalSeparator
                                      << "Error al setear separador de decimales de moneda." << false;
    QTest::newRow("monetary thousands") << RegionalItem::MonetaryThousandsSeparator
                                        << "Error al setear separador de miles de moneda." << false;
    QTest::newRow("currency") << RegionalItem::CurrencySymbol << "Error al setear símbolo de moneda." << true;
  }
  void refusedItem() {
    QFETCH(RegionalItem, item);
    QFETCH(QString, message);
    QFETCH(bool, separatorsFollow);
    sys::SetRegionalItemRefused(item, true);

    QString mensaje;
    // The switch returns false in every row, also when the refused item is a date, the time or the
    // currency; the message tells which one it was.
    QVERIFY(!sys::Setear_Configuracion_Regional(mensaje));
    QCOMPARE(mensaje, message);
    // Every other item was set all the same.
    if (item != RegionalItem::ShortDate) QCOMPARE(sys::Regional().shortDate, QStringLiteral("dd/MM/yyyy"));
    // The refused item is left out because it keeps the user's value: in the "decimal" row the
    // separator is still the "," captured by init.
    if (item != RegionalItem::DecimalSeparator) QCOMPARE(sys::Regional().decimal, QStringLiteral("."));
    if (item != RegionalItem::CurrencySymbol) QCOMPARE(sys::Regional().currency, QStringLiteral("$"));
    // In the "thousands" row the grouping character stays ".", so the joined test is false and
    // matches the column. In the "currency" row all four separators changed and it is true.
    QCOMPARE(sys::Regional().decimal == QStringLiteral(".") &&
                 sys::Regional().thousands == QStringLiteral(",") &&
                 sys::GetRegionalItem(RegionalItem::MonetaryDecimalSeparator) == QStringLiteral(".") &&
                 sys::GetRegionalItem(RegionalItem::MonetaryThousandsSeparator) == QStringLiteral(","),
             separatorsFollow);

    // The refusal is still on, so the restore meets it too. A fresh string makes sure the message
    // comes from the restore and is not left over from the switch.
    QString mensajeRestore;
    QVERIFY(!sys::Restaurar_Configuracion_Regional(mensajeRestore));
    QCOMPARE(mensajeRestore, message);
  }

  // Of two refused items the later one's message stays.
  void laterFailureOverwritesMessage() {
    sys::SetRegionalItemRefused(RegionalItem::ShortDate, true);
    sys::SetRegionalItemRefused(RegionalItem::CurrencySymbol, true);
    QString mensaje;
    QVERIFY(!sys::Setear_Configuracion_Regional(mensaje));
    // This fixes an order as well: the currency symbol is set after the short date, so its message
    // is the one that remains.
    QCOMPARE(mensaje, QStringLiteral("Error al setear símbolo de moneda."));
  }

  // Switching twice, or restoring without a switch, keeps the right formats.
  void repeatedCallsAreHarmless() {
    QString mensaje;
    QVERIFY(sys::Restaurar_Configuracion_Regional(mensaje));
    QCOMPARE(sys::Regional().decimal, QStringLiteral(","));
    QVERIFY(sys::Setear_Configuracion_Regional(mensaje));
    // The second switch must not take the formats in force for the user's. If it did, the restore
    // below would bring back "." instead of ",".
    QVERIFY(sys::Setear_Configuracion_Regional(mensaje));
    QCOMPARE(sys::Regional().decimal, QStringLiteral("."));
    QVERIFY(sys::Restaurar_Configuracion_Regional(mensaje));
    QCOMPARE(sys::Regional().decimal, QStringLiteral(","));
    QCOMPARE(sys::Regional().shortDate, QStringLiteral("d/M/yy"));
  }
};

QTEST_GUILESS_MAIN(TstRegional)
#include "tst_regional.moc"
