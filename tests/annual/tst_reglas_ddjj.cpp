// The rules of the annual declaration's header without a window: the proposed period, the cessation
// refusal of the year box, the numbering, the header Save's checks in their order, the new-declaration
// dialog's checks, the texts of the selected declaration and the payments total.
#include <QtTest>

#include "annual/reglas_ddjj.h"
#include "platform/sys/regional.h"

using namespace annual;

// The header rules are fed plain values, and the refusal, number, text or total they return is
// compared with what each row expects. Qt Test pairs a slot ending in _data, which fills the
// table, with the slot of the same name, which runs once per row. An invalid QDate stands for a
// date the taxpayer does not have. The payment slots change the process-wide sys::Regional() and
// must put it back before they compare. The declaration here lets std::optional<int> be a table
// column, which numeracion needs.
Q_DECLARE_METATYPE(std::optional<int>)

class TstReglasDDJJ : public QObject {
  Q_OBJECT

 private slots:
  // The proposal is the calendar year, cut on each side by a date that falls in that same year:
  // registration moves the start, cessation moves the end. A registration in 2000 leaves 1 January
  // 2016 as it is.
  void periodo_data() {
    QTest::addColumn<int>("anio");
    QTest::addColumn<QDate>("inscripcion");
    QTest::addColumn<QDate>("cese");
    QTest::addColumn<QDate>("desde");
    QTest::addColumn<QDate>("hasta");
    QTest::newRow("whole year") << 2016 << QDate(2000, 1, 1) << QDate() << QDate(2016, 1, 1) << QDate(2016, 12, 31);
    QTest::newRow("registered that year") << 2016 << QDate(2016, 5, 10) << QDate() << QDate(2016, 5, 10)
                                          << QDate(2016, 12, 31);
    QTest::newRow("ceased that year") << 2016 << QDate(2000, 1, 1) << QDate(2016, 6, 30) << QDate(2016, 1, 1)
                                      << QDate(2016, 6, 30);
    // The two cuts are independent: with 15 March and 30 June both in 2016, neither end stays on
    // the calendar limit.
    QTest::newRow("both that year") << 2016 << QDate(2016, 3, 15) << QDate(2016, 6, 30) << QDate(2016, 3, 15)
                                    << QDate(2016, 6, 30);
    // A cessation in 2018 lies beyond 2016 and does not shorten it, and a missing registration
    // leaves the start on 1 January.
    QTest::newRow("ceased later") << 2016 << QDate() << QDate(2018, 2, 1) << QDate(2016, 1, 1) << QDate(2016, 12, 31);
  }
  void periodo() {
    QFETCH(int, anio);
    QFETCH(QDate, inscripcion);
    QFETCH(QDate, cese);
    // The pair is filled in the order registration, cessation. Both are QDate, so swapping them
    // would still compile and would only show in the results.
    const Periodo p = PeriodoPropuesto(anio, {inscripcion, cese});
    QTEST(p.desde, "desde");
    QTEST(p.hasta, "hasta");
  }

  // Only years are compared: 2017 is refused after a cessation in 2016, while 2016 itself is
  // accepted although activity ended on 30 June. The message ends with the cessation year, not the
  // year asked for.
  void cese_data() {
    QTest::addColumn<int>("anio");
    QTest::addColumn<QDate>("cese");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("after the cessation year")
        << 2017 << QDate(2016, 6, 30) << QStringLiteral("Atención !!!  El Contribuyente ha cesado sus actividades el año: 2016");
    QTest::newRow("the cessation year") << 2016 << QDate(2016, 6, 30) << QString();
    QTest::newRow("no cessation") << 2017 << QDate() << QString();
  }
  void cese() {
    QFETCH(int, anio);
    QFETCH(QDate, cese);
    QFETCH(QString, mensaje);
    const auto r = RechazoCese(anio, {QDate(2000, 1, 1), cese});
    // No refusal is turned into an empty text, so one column covers both outcomes.
    QCOMPARE(r.value_or(QString()), mensaje);
  }

  // The next number is the highest on file plus one. With 0 and 2 on file it is 3, so the gap at 1
  // is not filled.
  void numeracion_data() {
    QTest::addColumn<std::optional<int>>("ultimo");
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("etiqueta");
    // The empty optional says that nothing is on file. A plain 0 could not say it, because 0 is
    // the number of an original.
    QTest::newRow("none on file") << std::optional<int>() << 0 << QStringLiteral("Original");
    QTest::newRow("0 and 1 on file") << std::optional<int>(1) << 2 << QStringLiteral("Rectificativa");
    QTest::newRow("0 and 2 on file") << std::optional<int>(2) << 3 << QStringLiteral("Rectificativa");
  }
  void numeracion() {
    QFETCH(std::optional<int>, ultimo);
    const Numeracion n = NumeroSiguiente(ultimo);
    QTEST(n.numero, "numero");
    QTEST(n.etiqueta, "etiqueta");
  }

  // The header Save's checks, in their order: each row fails exactly the check it names.
  void validarCabecera_data() {
    QTest::addColumn<QString>("anio");
    // The period ends are variants, so that a null one can stand for a date left empty on the
    // form.
    QTest::addColumn<QVariant>("desde");
    QTest::addColumn<QVariant>("hasta");
    QTest::addColumn<QDate>("inscripcion");
    QTest::addColumn<QDate>("cese");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("foco");
    const QVariant d0(QDate(2005, 1, 1)), h0(QDate(2005, 12, 31));
    const QDate ins(2005, 3, 10), cese(2005, 9, 30);
    // The dates are missing here too, and the year is still what gets reported.
    QTest::newRow("1 empty year") << QString() << QVariant() << QVariant() << ins << cese
                                  << QStringLiteral("Atención !!!  El Anio DD.JJ. es de ingreso obligatorio")
                                  << QStringLiteral("txtAnioDDJJ");
    // Both ends are null and the from-date is named, which fixes check 2 ahead of check 3.
    QTest::newRow("2 no from-date") << QStringLiteral("2005") << QVariant() << QVariant() << QDate() << QDate()
                                    << QStringLiteral("Atención !!!  El Periodo Desde no debe ser nulo")
                                    << QStringLiteral("dpPeriodoDesde");
    QTest::newRow("3 no to-date") << QStringLiteral("2005") << d0 << QVariant() << QDate() << QDate()
                                  << QStringLiteral("Atención !!!  El Periodo Hasta no debe ser nulo")
                                  << QStringLiteral("dpPeriodoHasta");
    // The to-date's 2004 also disagrees with the typed 2005, but the mismatch between the two ends
    // is what gets reported, so check 4 runs before check 7.
    QTest::newRow("4 years differ") << QStringLiteral("2005") << QVariant(QDate(2005, 3, 1))
                                    << QVariant(QDate(2004, 12, 31)) << QDate() << QDate()
                                    << QStringLiteral("Atención !!!  El año de Periodo Desde debe coincidir con Período Hasta")
                                    << QStringLiteral("dpPeriodoDesde");
    // One day before registration is 9 March 2005 and is refused. The next row uses 10 March
    // itself and passes, so the comparison is strict.
    QTest::newRow("5 a day before registration")
        << QStringLiteral("2005") << QVariant(ins.addDays(-1)) << h0 << ins << QDate()
        << QStringLiteral("Atención !!!  La Fecha de Inscripción del Contribuyente el mayor que el Período Desde")
        << QStringLiteral("dpPeriodoDesde");
    QTest::newRow("5 on the registration date") << QStringLiteral("2005") << QVariant(ins) << h0 << ins << QDate()
                                                << QString() << QString();
    // The limit works the same way at the other end: 1 October 2005 is refused and 30 September,
    // the cessation date, is accepted.
    QTest::newRow("6 a day after cessation")
        << QStringLiteral("2005") << d0 << QVariant(cese.addDays(1)) << QDate() << cese
        << QStringLiteral("Atención !!!  El Período Hasta es mayor que la Fecha de Cese del Contribuyente")
        << QStringLiteral("dpPeriodoHasta");
    QTest::newRow("6 on the cessation date") << QStringLiteral("2005") << d0 << QVariant(cese) << QDate() << cese
                                             << QString() << QString();
    // Both ends lie in 2004, so check 4 passes and only the comparison with the typed 2005 can
    // fail.
    QTest::newRow("7 year and period differ") << QStringLiteral("2005") << QVariant(QDate(2004, 1, 1))
                                              << QVariant(QDate(2004, 12, 31)) << QDate() << QDate()
                                              << QStringLiteral("Atención !!!  El año de los Períodos debe ser : 2005")
                                              << QStringLiteral("dpPeriodoDesde");
    // A typed 0 counts as entered here: it passes check 1 and fails only against the period's
    // 2005. ValidarNuevaDDJJ, tested below, treats the same 0 as a missing year.
    QTest::newRow("7 year 0") << QStringLiteral("0") << d0 << h0 << QDate() << QDate()
                              << QStringLiteral("Atención !!!  El año de los Períodos debe ser : 0")
                              << QStringLiteral("dpPeriodoDesde");
    QTest::newRow("from after to within the year") << QStringLiteral("2005") << QVariant(QDate(2005, 8, 1))
                                                   << QVariant(QDate(2005, 2, 1)) << QDate() << QDate() << QString()
                                                   << QString();
    QTest::newRow("1 comes before 2") << QString() << QVariant() << QVariant() << QDate() << QDate()
                                      << QStringLiteral("Atención !!!  El Anio DD.JJ. es de ingreso obligatorio")
                                      << QStringLiteral("txtAnioDDJJ");
  }
  void validarCabecera() {
    QFETCH(QString, anio);
    QFETCH(QVariant, desde);
    QFETCH(QVariant, hasta);
    QFETCH(QDate, inscripcion);
    QFETCH(QDate, cese);
    QFETCH(QString, mensaje);
    QFETCH(QString, foco);
    const auto r = ValidarCabecera(anio, desde, hasta, {inscripcion, cese});
    // Presence is compared first because a failed QCOMPARE leaves the slot, so the texts are read
    // only when a refusal exists and was expected.
    QCOMPARE(r.has_value(), !mensaje.isEmpty());
    if (r) {
      QCOMPARE(r->mensaje, mensaje);
      QCOMPARE(r->foco, foco);
    }
  }

  // The dialog has only a year to go by, so the taxpayer's dates count by their year: with
  // registration on 15 March 2016, 2015 is refused and 2016 accepted.
  void validarNueva_data() {
    QTest::addColumn<QString>("anio");
    QTest::addColumn<QDate>("inscripcion");
    QTest::addColumn<QDate>("cese");
    QTest::addColumn<QString>("mensaje");
    const QString obligatorio = QStringLiteral("Atención !!!  El Anio DD.JJ. es de ingreso obligatorio");
    QTest::newRow("empty") << QString() << QDate() << QDate() << obligatorio;
    QTest::newRow("year 0") << QStringLiteral("0") << QDate() << QDate() << obligatorio;
    QTest::newRow("before the registration year")
        << QStringLiteral("2015") << QDate(2016, 3, 15) << QDate()
        << QStringLiteral("Atención !!!  La Fecha de Inscripción del Contribuyente el mayor que el Período Desde");
    QTest::newRow("the registration year") << QStringLiteral("2016") << QDate(2016, 3, 15) << QDate() << QString();
    // RechazoCese refuses the same situation with another text, one that names the year. The two
    // messages are not interchangeable.
    QTest::newRow("after the cessation year")
        << QStringLiteral("2017") << QDate(2000, 1, 1) << QDate(2016, 6, 30)
        << QStringLiteral("Atención !!!  El Contribuyente Cesó sus actividades con anterioridad al año indicado");
    QTest::newRow("the cessation year") << QStringLiteral("2016") << QDate() << QDate(2016, 6, 30) << QString();
  }
  void validarNueva() {
    QFETCH(QString, anio);
    QFETCH(QDate, inscripcion);
    QFETCH(QDate, cese);
    QFETCH(QString, mensaje);
    const auto r = ValidarNuevaDDJJ(anio, {inscripcion, cese});
    QCOMPARE(r ? r->mensaje : QString(), mensaje);
    // Whatever the reason for the refusal, the focus goes to the year box.
    if (r) QCOMPARE(r->foco, QStringLiteral("txtAnioDDJJ"));
  }

  // Number 0 reads as original and 2 as rectification, in the panel text and in the bare label
  // alike. The leading and inner spaces of the panel texts are part of what is compared.
  void textos() {
    QCOMPARE(TextoPanelAnio(2004), QStringLiteral("  DD.JJ. Anual Seleccionada - Año: 2004"));
    QCOMPARE(TextoPanelNumero(2), QStringLiteral(" Nº: 2   Rectificativa"));
    QCOMPARE(TextoPanelNumero(0), QStringLiteral(" Nº: 0   Original"));
    QCOMPARE(EtiquetaNumero(2), QStringLiteral("Rectificativa"));
    QCOMPARE(EtiquetaNumero(0), QStringLiteral("Original"));
    QCOMPARE(ConfirmacionBorrado(2016, 1),
             QStringLiteral("¿Confirma el Borrado de la DD.JJ. con toda sus datos anexos 2016 - 1 ?"));
  }

  // The total is shown with two decimals and thousands separators; the boxes keep their amounts, an
  // empty one becoming "0".
  void pagos_data() {
    QTest::addColumn<QStringList>("textos");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QStringList>("despues");
    QStringList a = {QStringLiteral("100"), QString(), QStringLiteral("50.5")};
    QStringList ad = {QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("50.5")};
    // Positions 3 to 11 are filled with empty texts, so the 10 added afterwards lands at index 12,
    // the thirteenth box, for other payments. The sum is 100 + 50.5 + 10 = 160.50.
    for (int i = 3; i < 12; ++i) {
      a << QString();
      ad << QStringLiteral("0");
    }
    a << QStringLiteral("10");
    ad << QStringLiteral("10");
    QTest::newRow("deposits and other payments") << a << QStringLiteral("160.50") << ad;
    QStringList b(13, QStringLiteral("0.1"));
    QTest::newRow("tenths add up exactly") << b << QStringLiteral("1.30") << b;
    QStringList c(13, QString());
    QTest::newRow("all empty") << c << QStringLiteral("0.00") << QStringList(13, QStringLiteral("0"));
    // The sum is 1274569.6246, cut to two decimals only in the displayed total; the box keeps its
    // four. The function also takes lists shorter than thirteen.
    const QStringList d{QStringLiteral("1234567.89"), QStringLiteral("40001.7346")};
    QTest::newRow("thousands, and a total of four decimals") << d << QStringLiteral("1,274,569.62") << d;
    // Thousands separators are accepted on input: 15,000.50 is read as 15000.50, and the box keeps
    // the text as it was written.
    const QStringList e{QStringLiteral("15,000.50"), QStringLiteral("1")};
    QTest::newRow("an amount shown with thousands") << e << QStringLiteral("15,001.50") << e;
    const QStringList f{QStringLiteral("-5.5"), QStringLiteral("10")};
    QTest::newRow("negative") << f << QStringLiteral("4.50") << f;
    // One unreadable text empties the whole total. The 100 and the 10 around it do not produce a
    // partial sum.
    const QStringList g{QStringLiteral("100"), QStringLiteral("12a5"), QStringLiteral("10")};
    QTest::newRow("a letter: no total, the texts kept") << g << QString() << g;
    // A minus is read only in front of the digits: -5.5 counts in the row above, 12- does not.
    const QStringList h{QStringLiteral("100"), QStringLiteral("12-")};
    QTest::newRow("a sign behind the digits: no total") << h << QString() << h;
    const QStringList i{QStringLiteral("100"), QStringLiteral(".")};
    QTest::newRow("a lone separator: no total") << i << QString() << i;
  }
  void pagos() {
    QFETCH(QStringList, textos);
    // This is a copy of all the formats, so the later assignment restores the decimal and the
    // thousands separator together.
    const sys::RegionalFormats antes = sys::Regional();
    sys::Regional().decimal = QStringLiteral(".");
    sys::Regional().thousands = QStringLiteral(",");
    const TotalDePagos t = SumarPagos(textos);
    // The formats go back before the checks, because a failed QTEST returns at once and would
    // leave the changed separators to the slots that follow.
    sys::Regional() = antes;
    QTEST(t.total, "total");
    QTEST(t.textos, "despues");
  }

  // With the two separators exchanged, the point groups thousands on input and output: 100,25 +
  // 0,75 + 1234,5 gives 1.335,50.
  void pagosConComa() {
    const sys::RegionalFormats antes = sys::Regional();
    sys::Regional().decimal = QStringLiteral(",");
    sys::Regional().thousands = QStringLiteral(".");
    const TotalDePagos t = SumarPagos({QStringLiteral("100,25"), QStringLiteral("0,75"), QStringLiteral("1.234,5")});
    sys::Regional() = antes;
    QCOMPARE(t.total, QStringLiteral("1.335,50"));
    QCOMPARE(t.textos, QStringList({QStringLiteral("100,25"), QStringLiteral("0,75"), QStringLiteral("1.234,5")}));
  }
};

// The guiless main creates no GUI application, so these slots cannot build widgets.
QTEST_GUILESS_MAIN(TstReglasDDJJ)
#include "tst_reglas_ddjj.moc"
