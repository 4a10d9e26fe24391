// The taxable-amounts tab's rules without a window, for both declaration windows: Save's checks in their
// order with the control each refusal focuses, the rate code of a rate's text, the amounts and units a
// row is stored with, and the texts of each variant.
#include <QtTest>

#include "core/reglas_montos.h"

using namespace core;

// Qt Test carries the columns inside QVariant, which needs both types declared as metatypes; the
// macro has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(core::VarianteMontos)
Q_DECLARE_METATYPE(core::DatosMontos)

namespace {

// One case of the checks, written once for the month it is about; the annual row puts that month at
// index 3 of twelve (the other months hold 0 with their units closed), the monthly row is that month.
struct Caso {
  const char* nombre;
  QString actividad;
  QString alicuota;
  // The rate code the row already holds. With the rate text empty and a 2 here, the monthly window
  // accepts the row while the annual one still refuses it.
  int alicuotaActual;
  QString imponible;
  QString unidades;
  // Whether the units box of the month takes input; when false, the units are not examined, even
  // if empty.
  bool abierta;
  QString mensajeAnual;  // empty: accepted
  QString mensajeMensual;
};

// Zero-based, so 3 is April; the annual boxes carry the same index in their names, as in
// txtUnidades_3.
constexpr int kMes = 3;

// Derives the expected focus from the expected message, so a case states only its message.
// Whatever is not matched above falls through to the units box; a new message therefore needs its
// own branch here, or its rows would expect the wrong control.
QString Foco(VarianteMontos v, const QString& mensaje) {
  if (mensaje.isEmpty()) return QString();
  if (mensaje == kActividadObligatoria) return QStringLiteral("dcActividad");
  if (mensaje == kAlicuotaObligatoria) return QStringLiteral("dcAlicuota");
  if (mensaje == kImponibleNoValido) return CajaImponible(v, v == VarianteMontos::Anual ? kMes : 0);
  return CajaUnidades(v, v == VarianteMontos::Anual ? kMes : 0);
}

// Builds the boxes of one window from a case. The three lists grow together and end with one entry
// per month of the variant: twelve for the annual window, one for the monthly.
DatosMontos Datos(VarianteMontos v, const Caso& c) {
  DatosMontos d{c.actividad, c.alicuota, c.alicuotaActual, {}, {}, {}};
  const int meses = Textos(v).meses;
  for (int i = 0; i < meses; ++i) {
    // The other annual months get an amount of 0 and closed units, which no check refuses, so a
    // refusal can only come from the month of the case.
    const bool esMes = v == VarianteMontos::Mensual || i == kMes;
    d.imponibles << (esMes ? c.imponible : QStringLiteral("0"));
    d.unidades << (esMes ? c.unidades : QStringLiteral("0"));
    d.unidadesAbiertas << (esMes && c.abierta);
  }
  return d;
}

}  // namespace

class TstReglasMontos : public QObject {
  Q_OBJECT

 private slots:
  // Turns each case into two rows, one per window. The windows part ways in two places: a
  // remembered rate stands in for an empty rate text only in the monthly one, and an open units
  // box with a zero or empty amount is refused only there, since the annual window asks for units
  // only when there is an amount.
  void validar_data() {
    QTest::addColumn<VarianteMontos>("variante");
    QTest::addColumn<DatosMontos>("datos");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("foco");
    const QString act = QStringLiteral("611001");
    const QString ali = QStringLiteral("(01) - % 3.00 - M.Mín. 0.00 - M.Un. 5.00");
    // Several cases break two rules at once to pin the order: activity, then rate, then amount,
    // then units. An empty amount reads as 0, yet a lone "." is refused. The position of a case
    // matters: casos[14], "per unit, amount without units", is the base of the annual rows further
    // down, so a case inserted before it shifts that index.
    const Caso casos[] = {
        {"no activity", "", ali, 0, "100", "0", false, kActividadObligatoria, kActividadObligatoria},
        {"no activity before no rate", "", "", 0, "100", "0", false, kActividadObligatoria, kActividadObligatoria},
        {"no rate", act, "", 0, "100", "0", false, kAlicuotaObligatoria, kAlicuotaObligatoria},
        {"no rate, the row's rate remembered", act, "", 2, "100", "0", false, kAlicuotaObligatoria, ""},
        {"blank rate text", act, "   ", 0, "100", "0", false, kAlicuotaObligatoria, kAlicuotaObligatoria},
        {"rate not per unit", act, ali, 0, "1500", "0", false, "", ""},
        {"empty amount is 0", act, ali, 0, "", "0", false, "", ""},
        {"amount with thousands", act, ali, 0, "1.500,25", "0", false, "", ""},
        {"negative amount", act, ali, 0, "-12,5", "0", false, "", ""},
        {"amount past the Currency range", act, ali, 0, "999999999999999", "0", false, kImponibleNoValido,
         kImponibleNoValido},
        {"largest amount a Currency holds", act, ali, 0, "922337203685477.5807", "0", false, "", ""},
        {"amount that is no number", act, ali, 0, "12a", "0", false, kImponibleNoValido, kImponibleNoValido},
        {"amount of separators only", act, ali, 0, ".", "0", false, kImponibleNoValido, kImponibleNoValido},
        {"unreadable amount before the units", act, ali, 0, "1-2", "0", true, kImponibleNoValido, kImponibleNoValido},
        {"per unit, amount without units", act, ali, 0, "1500", "0", true, kRequiereUnidades, kRequiereUnidades},
        {"per unit, amount with empty units", act, ali, 0, "1500", "", true, kRequiereUnidades, kRequiereUnidades},
        {"per unit, amount with one unit", act, ali, 0, "1500", "1", true, "", ""},
        {"per unit, zero amount without units", act, ali, 0, "0", "0", true, "", kRequiereUnidades},
        {"per unit, empty amount without units", act, ali, 0, "", "", true, "", kRequiereUnidades},
        {"closed units are not examined", act, ali, 0, "1500", "", false, "", ""},
    };
    for (const Caso& c : casos) {
      for (const VarianteMontos v : {VarianteMontos::Anual, VarianteMontos::Mensual}) {
        // An empty message stands for acceptance, and Foco then gives an empty control as well.
        const QString mensaje = v == VarianteMontos::Anual ? c.mensajeAnual : c.mensajeMensual;
        QTest::addRow("%s: %s", v == VarianteMontos::Anual ? "annual" : "monthly", c.nombre)
            << v << Datos(v, c) << mensaje << Foco(v, mensaje);
      }
    }

    // The annual row's twelve months: the first failing month in calendar order takes the focus, and a
    // month whose units are closed (outside the period, or a rate not per unit) is skipped.
    DatosMontos d = Datos(VarianteMontos::Anual, casos[14]);
    // The base row already fails in April, with 1500 and no units. Giving index 1 an amount of 10
    // and open units makes two failing months, and the earlier one must win.
    d.imponibles[1] = QStringLiteral("10");
    d.unidadesAbiertas[1] = true;
    QTest::newRow("annual: first month without units in calendar order")
        << VarianteMontos::Anual << d << kRequiereUnidades << "txtUnidades_1";
    // The amount of 10 stays; only the box closes, so the focus has to move on to index 3.
    d.unidadesAbiertas[1] = false;
    QTest::newRow("annual: closed month skipped") << VarianteMontos::Anual << d << kRequiereUnidades << "txtUnidades_3";
    // Seventeen nines exceed the Currency limit of 922337203685477.5807. Index 11 comes after the
    // failing April, yet its refusal is the one expected: all amounts are read before any units
    // are examined.
    d.imponibles[11] = QStringLiteral("99999999999999999");
    QTest::newRow("annual: any unreadable month comes before the units")
        << VarianteMontos::Anual << d << kImponibleNoValido << "txtimponible_11";
  }
  void validar() {
    QFETCH(VarianteMontos, variante);
    QFETCH(DatosMontos, datos);
    QFETCH(QString, mensaje);
    QFETCH(QString, foco);
    // No value means accepted, compared below as two empty strings, the same form the rows use.
    const std::optional<Rechazo> r = ValidarMontos(variante, datos);
    QCOMPARE(r ? r->mensaje : QString(), mensaje);
    QCOMPARE(r ? r->foco : QString(), foco);
    // A row that passes can always be read; one refused for its amount never can.
    if (!r) QVERIFY(LeerMontos(datos).has_value());
    // Ties the check to the reader, so that Save cannot accept an amount that reading then fails
    // on. Refusals for other reasons say nothing about LeerMontos and are left out.
    if (r && r->mensaje == kImponibleNoValido) QVERIFY(!LeerMontos(datos).has_value());
  }

  // Which boxes take input. The annual rows are about a declaration from April to December (months 1
  // to 3 never open); the monthly row is one month. Listed boxes are enabled, every other one disabled.
  void habilitacion_data() {
    // Each row lists only the boxes expected open. For the annual window the per-unit flag decides
    // about the units; for the monthly one it does so when adding, while modifying goes by whether
    // units are stored.
    QTest::addColumn<VarianteMontos>("variante");
    QTest::addColumn<int>("edicion");
    QTest::addColumn<bool>("sinActividades");
    QTest::addColumn<bool>("porUnidad");
    QTest::addColumn<bool>("unidadesGuardadas");
    QTest::addColumn<QStringList>("abiertos");
    QStringList imponibles, unidades;
    // Index 3 is month 4, so this loop has to agree with the mesDesde of 4 and mesHasta of 12 set
    // in habilitacion(); changing one side alone breaks the annual rows.
    for (int i = 3; i < 12; ++i) {
      imponibles << CajaImponible(VarianteMontos::Anual, i);
      unidades << CajaUnidades(VarianteMontos::Anual, i);
    }
    const QStringList combos{"dcActividad", "dcAlicuota"};
    // The edit mode travels through the table as an int and is cast back in habilitacion().
    const int ninguna = int(EdicionMontos::Ninguna), agregar = int(EdicionMontos::Agregar),
              modificar = int(EdicionMontos::Modificar);
    const auto A = VarianteMontos::Anual;
    const auto M = VarianteMontos::Mensual;
    QTest::newRow("annual: browsing") << A << ninguna << false << true << true << QStringList();
    QTest::newRow("annual: adding") << A << agregar << false << false << false << combos + imponibles;
    QTest::newRow("annual: adding, per unit") << A << agregar << false << true << false
                                              << combos + imponibles + unidades;
    // With no activity to choose, adding leaves the amounts and units shut even though the rate is
    // per unit.
    QTest::newRow("annual: adding without activities") << A << agregar << true << true << false << combos;
    QTest::newRow("annual: modifying") << A << modificar << false << false << true << imponibles;
    QTest::newRow("annual: modifying, per unit") << A << modificar << false << true << false << imponibles + unidades;
    // Modifying keeps the row's own activity, so an empty list of activities closes nothing here.
    QTest::newRow("annual: modifying without activities offered") << A << modificar << true << true << false
                                                                  << imponibles + unidades;
    QTest::newRow("monthly: browsing") << M << ninguna << false << true << true << QStringList();
    QTest::newRow("monthly: adding") << M << agregar << false << false << true << combos + QStringList{"txtimponible"};
    QTest::newRow("monthly: adding, per unit") << M << agregar << false << true << false
                                               << combos + QStringList{"txtimponible", "txtUnidades"};
    // This row and the next set the two flags against each other: per unit without stored units
    // keeps the units box shut, stored units without the per-unit flag open it.
    QTest::newRow("monthly: modifying without units stored") << M << modificar << false << true << false
                                                             << QStringList{"txtimponible"};
    QTest::newRow("monthly: modifying with units stored") << M << modificar << false << false << true
                                                          << QStringList{"txtimponible", "txtUnidades"};
  }
  void habilitacion() {
    QFETCH(VarianteMontos, variante);
    QFETCH(int, edicion);
    QFETCH(QStringList, abiertos);
    EstadoMontos e;
    e.edicion = static_cast<EdicionMontos>(edicion);
    // Months count from 1 here, while the box indexes count from 0. The monthly rows get the same
    // period.
    e.mesDesde = 4;
    e.mesHasta = 12;
    QFETCH(bool, sinActividades);
    QFETCH(bool, porUnidad);
    QFETCH(bool, unidadesGuardadas);
    e.sinActividades = sinActividades;
    e.porUnidad = porUnidad;
    e.unidadesGuardadas = unidadesGuardadas;
    const QHash<QString, bool> h = HabilitacionMontos(variante, e);
    // Two combos plus an amount and a units box per month: 26 entries for the annual window, 4 for
    // the monthly. The loop below visits only the keys present, so a box left out of the result
    // would go unnoticed without this count.
    QCOMPARE(h.size(), 2 + 2 * Textos(variante).meses);
    for (auto it = h.constBegin(); it != h.constEnd(); ++it)
      QVERIFY2(it.value() == abiertos.contains(it.key()), qPrintable(it.key()));
  }

  // The typed text uses a point for thousands and a comma for decimals; the expected text in
  // guardado uses a point for decimals and goes through Currency::FromText.
  void leer_data() {
    QTest::addColumn<QString>("imponible");
    QTest::addColumn<QString>("unidades");
    QTest::addColumn<QString>("guardado");  // the Currency's text, four decimals
    QTest::addColumn<qint64>("unidadesGuardadas");
    QTest::newRow("as typed") << "1500,5" << "3" << "1500.5" << qint64(3);
    QTest::newRow("thousands and decimals") << "12.500,25" << "0" << "12500.25" << qint64(0);
    QTest::newRow("four decimals kept") << "0,1234" << "" << "0.1234" << qint64(0);
    // A Currency keeps four decimals, so 0,12345 falls halfway between 0.1234 and 0.1235. Rounding
    // to the even digit would give 0.1234; the next row shows that a negative amount also moves
    // away from zero.
    QTest::newRow("fifth decimal rounds half away") << "0,12345" << "0" << "0.1235" << qint64(0);
    QTest::newRow("negative fifth decimal") << "-0,12345" << "0" << "-0.1235" << qint64(0);
    QTest::newRow("empty is 0") << "" << "" << "0" << qint64(0);
    // Sixteen significant digits, more than the 15 a double is sure to keep, so a reading that
    // passes through a double could lose the last decimals.
    QTest::newRow("beyond a double's digits") << "123456789012,3456" << "1" << "123456789012.3456" << qint64(1);
  }
  void leer() {
    QFETCH(QString, imponible);
    QFETCH(QString, unidades);
    QFETCH(QString, guardado);
    // One-element lists are enough: LeerMontos takes no variant, and the result is read at index
    // 0.
    const std::optional<MontosLeidos> m = LeerMontos({"1", "(01)", 0, {imponible}, {unidades}, {true}});
    QVERIFY(m.has_value());
    QCOMPARE(m->imponibles.value(0), Currency::FromText(guardado));
    // QTEST compares with the named column of the current row, and the types must match, hence the
    // qint64 column.
    QTEST(m->unidades.value(0), "unidadesGuardadas");
  }

  // The code is the number within the leading parentheses, "(12) - % 1.00" giving 12; the figures
  // after it play no part. A result of 0 covers "(00)", letters and empty text alike, so it cannot
  // be told apart from an unreadable rate.
  void codigoDeAlicuota_data() {
    QTest::addColumn<QString>("detalle");
    QTest::addColumn<int>("codigo");
    QTest::newRow("03") << "(03) - % 3,50 - M.Mín. 100,00 - M.Un. 0,00" << 3;
    QTest::newRow("12") << "(12) - % 1.00 - M.Mín. 0.00 - M.Un. 5.00" << 12;
    QTest::newRow("00 falls back") << "(00) - % 0" << 0;
    QTest::newRow("no number") << "(ab) - % 0" << 0;
    QTest::newRow("empty") << "" << 0;
  }
  void codigoDeAlicuota() {
    QFETCH(QString, detalle);
    QTEST(CodigoDeAlicuota(detalle), "codigo");
  }

  // Compares the texts exactly, padding spaces included: the monthly Add title ends in one space,
  // its Modify title in two. The month counts matter beyond the texts, since Datos() and
  // habilitacion() size their data by them.
  void textos() {
    const TextosMontos& a = Textos(VarianteMontos::Anual);
    QCOMPARE(a.meses, 12);
    QCOMPARE(a.tituloConsulta, QStringLiteral("  Consultar DD.JJ. Anual  "));
    QCOMPARE(a.tituloAgregar, QStringLiteral("  Agregar Montos Imponibles de DD.JJ.  "));
    QCOMPARE(a.tituloModificar, QStringLiteral("  Modificar Montos Imponibles de DD.JJ.  "));
    QCOMPARE(a.confirmacionBorrado, QStringLiteral("¿Confirma el Borrado de los Montos Imponibles ?"));
    QCOMPARE(a.tituloBorrado, QStringLiteral("Borrado de Registros"));
    QCOMPARE(a.existente, QStringLiteral("Atención !!!  Alícuota para la Actividad Existente"));
    const TextosMontos& m = Textos(VarianteMontos::Mensual);
    QCOMPARE(m.meses, 1);
    // The monthly window has no title for consulting, and the empty string is its expected value.
    QCOMPARE(m.tituloConsulta, QString());
    QCOMPARE(m.tituloAgregar, QStringLiteral("  Agregar Monto Imponible al Anticipo Mensual "));
    QCOMPARE(m.tituloModificar, QStringLiteral("  Modificar Monto Imponible del Anticipo Mensual  "));
    QCOMPARE(m.confirmacionBorrado, QStringLiteral("¿Confirma el Borrado de la Actividad del Anticipo Mensual ?"));
    QCOMPARE(m.tituloBorrado, QStringLiteral("Borrado de Registros"));
    QCOMPARE(m.existente, a.existente);
    // Annual boxes end in an underscore and the zero-based month, so December is 11; the monthly
    // box has the bare name.
    QCOMPARE(CajaImponible(VarianteMontos::Anual, 11), QStringLiteral("txtimponible_11"));
    QCOMPARE(CajaUnidades(VarianteMontos::Mensual, 0), QStringLiteral("txtUnidades"));
  }
};

// Runs the class with a QCoreApplication only, so no display is needed. The moc include after it
// is required because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TstReglasMontos)
#include "tst_reglas_montos.moc"
