// The value converters of the imports.
#include <QDate>
#include <QtTest>

#include "import/conversores.h"
#include "platform/db/error.h"

using namespace importacion;


// Checks each import converter against a table of inputs and expected results. Convierte_data
// supplies rows of routine name, input value and expected value; Qt Test runs Convierte once per
// row, which picks the converter by its name and compares what it returns. An invalid expected
// value turns the check round: the call must then throw db::DbError.
class TstConversores : public QObject {
  Q_OBJECT

 private slots:
  void Convierte_data() {
    QTest::addColumn<QString>("rutina");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QVariant>("esperado");  // invalid: an error is expected
    // Both constants are invalid QVariants and differ only by column: in "valor" one is a Null
    // input, in "esperado" the other demands an exception.
    const QVariant nulo;
    const QVariant error;
    QTest::newRow("NuloEntero Null") << "NuloEntero" << nulo << QVariant(0);
    // 2.5 and 3.5 are needed together: rounding half up would give 3 and 4, truncating 2 and 3,
    // and only half to even gives 2 and 4.
    QTest::newRow("NuloEntero 2.5 to even") << "NuloEntero" << QVariant(2.5) << QVariant(2);
    QTest::newRow("NuloEntero 3.5 to even") << "NuloEntero" << QVariant(3.5) << QVariant(4);
    QTest::newRow("NuloEntero -2.5") << "NuloEntero" << QVariant(-2.5) << QVariant(-2);
    QTest::newRow("NuloEntero text") << "NuloEntero" << QVariant(QStringLiteral("12")) << QVariant(12);
    // 32767 is the largest signed 16-bit value, so this row and the next pin both sides of the
    // limit.
    QTest::newRow("NuloEntero 32767") << "NuloEntero" << QVariant(32767.0) << QVariant(32767);
    QTest::newRow("NuloEntero 40000 overflows") << "NuloEntero" << QVariant(40000.0) << error;
    QTest::newRow("NuloEntero letters") << "NuloEntero" << QVariant(QStringLiteral("abc")) << error;
    QTest::newRow("NuloDoble Null") << "NuloDoble" << nulo << QVariant(0.0);
    QTest::newRow("NuloDoble number") << "NuloDoble" << QVariant(1234.5) << QVariant(1234.5);
    QTest::newRow("NuloDoble large number") << "NuloDoble" << QVariant(1e16) << QVariant(1e16);
    QTest::newRow("NuloDoble empty text") << "NuloDoble" << QVariant(QString()) << QVariant(0.0);
    // The same text makes NuloEntero throw; NuloDoble takes it as zero.
    QTest::newRow("NuloDoble letters") << "NuloDoble" << QVariant(QStringLiteral("abc")) << QVariant(0.0);
    QTest::newRow("NuloDoble comma text") << "NuloDoble" << QVariant(QStringLiteral("0,5")) << QVariant(0.5);
    QTest::newRow("NuloTexto Null") << "NuloTexto" << nulo << QVariant(QString());
    QTest::newRow("NuloTexto apostrophe kept") << "NuloTexto" << QVariant(QStringLiteral(" O'Brien "))
                                               << QVariant(QStringLiteral(" O'Brien "));
    QTest::newRow("CFNDa Null") << "CFNDa" << nulo << QVariant(QDate(2100, 12, 31));
    QTest::newRow("CFNDa date") << "CFNDa" << QVariant(QDate(2004, 3, 5)) << QVariant(QDate(2004, 3, 5));
    QTest::newRow("CFNDa date and time") << "CFNDa" << QVariant(QDateTime(QDate(2004, 3, 5), QTime(13, 1)))
                                         << QVariant(QDate(2004, 3, 5));
    QTest::newRow("CFNDa ISO text") << "CFNDa" << QVariant(QStringLiteral("2004-03-05")) << QVariant(QDate(2004, 3, 5));
    QTest::newRow("CFNDa not a date") << "CFNDa" << QVariant(QStringLiteral("abc")) << error;
    // The match is exact, with case and trailing blank: "LE " gives 89, while "LE" and "le " fall
    // to 66, the code for anything unknown.
    for (const auto& [abrev, codigo] : std::initializer_list<std::pair<const char*, int>>{
             {"DNI", 96}, {"DIN", 96}, {"LE ", 89}, {"L.E", 89}, {"LE.", 89}, {"LC.", 90}, {"LC ", 90},
             {"C.I", 51}, {"CI ", 51}, {"PAS", 94}, {"le ", 66}, {"LE", 66}, {"XX", 66}}) {
      QTest::newRow(qPrintable(QStringLiteral("CodigoTipoDoc '%1'").arg(QLatin1String(abrev))))
          << "CodigoTipoDoc" << QVariant(QString::fromLatin1(abrev)) << QVariant(codigo);
    }
    QTest::newRow("CodigoTipoDoc Null") << "CodigoTipoDoc" << nulo << QVariant(66);
  }
  void Convierte() {
    QFETCH(QString, rutina);
    QFETCH(QVariant, valor);
    QFETCH(QVariant, esperado);
    // The call is wrapped so that a throw happens inside the macro that expects it.
    auto llamar = [&]() -> QVariant {
      if (rutina == QLatin1String("NuloEntero")) return NuloEntero(valor);
      if (rutina == QLatin1String("NuloDoble")) return NuloDoble(valor);
      if (rutina == QLatin1String("NuloTexto")) return NuloTexto(valor);
      if (rutina == QLatin1String("CFNDa")) return CFNDa(valor);
      return CodigoTipoDoc(valor);
    };
    if (!esperado.isValid()) {
      QVERIFY_THROWS_EXCEPTION(db::DbError, llamar());
      return;
    }
    const QVariant r = llamar();
    QCOMPARE(r, esperado);
  }
};

QTEST_GUILESS_MAIN(TstConversores)
#include "tst_conversores.moc"
