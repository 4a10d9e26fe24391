// The rules of the official forms of the registers, without a window: each form's checks in their order
// with their messages and focus, and the work-table rows a print writes (sheets of six activities and of
// three members, blank slots, the header rows and their columns).
#include <QtTest>

#include "printing/formularios_registro.h"

using namespace printing;

namespace {

// Passing a fixed day to FilasFormulario keeps the rows independent of the clock. It differs from
// the cessation date in Completo, so a test can tell which of the two a header row took.
const QDate kHoy(2024, 3, 15);

// Without an end date the default is a null QDate, which stands for an activity that is still
// open. The fixed start date has a different day and month, so the expected text 02/01/2010 also
// proves that the day is written first.
ActividadRegistrada Actividad(int nomenclador, int tipo, qint64 codigo, const QString& nombre = QStringLiteral("ACT"),
                              const QDate& fin = {}) {
  return {nomenclador, tipo, codigo, nombre, QDate(2010, 1, 2), fin};
}

// The fields ending in C stay at their defaults here, so the matching columns are expected to be
// blank. The estado parameter is a QVariant so that a test can pass a null one.
IntegranteRegistrado Integrante(const QString& nombre, const QVariant& estado = 1) {
  IntegranteRegistrado i;
  i.tipoDoc = QStringLiteral("DNI");
  i.nroDoc = qint64(20111222);
  i.nombre = nombre;
  i.codPostal = 6300;
  i.codSubPostal = 0;
  i.domicilio = QStringLiteral("SAN MARTIN 100");
  i.cargo = QStringLiteral("SOCIO");
  i.estadoCivil = estado;
  return i;
}

// A taxpayer that passes every check of every form.
DatosFormulario Completo(int formulario, qint64 nib = 1000) {
  DatosFormulario d;
  d.formulario = formulario;
  // The default of 1000 is the one number in the tests that both limits accept: the registration
  // refuses 1001, and forms 2, 3, 4 and 7 refuse 999. Changing it would make rows fail on the
  // number before they reach the check they are about.
  d.nibrutos = nib;
  d.fechaCese = QDate(2023, 12, 31);
  // Kept different from 1, the cause that the registration and certificate headers are expected to
  // carry, so that a mix-up of the two shows.
  d.causaCese = 2;
  d.lugar = QStringLiteral("Santa Rosa");
  d.fecha = QDate(2024, 3, 1);
  d.observaciones = QStringLiteral("ninguna");
  d.actividades = {Actividad(3, 1, 611001)};
  d.integrantes = {Integrante(QStringLiteral("PEREZ JUAN"))};
  return d;
}

// Keeps the rows of one work table in the order they were written, so an index into the result is
// the sheet's position within that table.
QList<FilaTrabajo> De(const QList<FilaTrabajo>& filas, const QString& tabla) {
  QList<FilaTrabajo> r;
  for (const FilaTrabajo& f : filas)
    if (f.tabla == tabla) r << f;
  return r;
}

// A column that is not in the row gives a marker text instead of an empty or null value, so checks
// for empty text or for null fail when the column is missing. Looking up by name also keeps these
// checks independent of the column order, which is compared separately.
QVariant Valor(const FilaTrabajo& f, const QString& columna) {
  const int i = f.columnas.indexOf(columna);
  return i < 0 ? QVariant(QStringLiteral("<no column>")) : f.valores.value(i);
}

}  // namespace

// QTest runs each private slot as a test of its own. The slots build a taxpayer with Completo,
// change what the case needs, and pass it to RevisarFormulario for the checks or to
// FilasFormulario for the rows, so none depends on state left by another.
class TstFormulariosRegistro : public QObject {
  Q_OBJECT

 private slots:
  // QTest calls this before the test of the same name and then runs that test once per row. The
  // cambio column lists, separated by spaces, the parts to blank out; an empty mensaje means the
  // form is accepted. Rows that blank several parts, or add a bad number, fix which check comes
  // first.
  void checksRefuseInOrderWithTheirFocus_data() {
    QTest::addColumn<int>("formulario");
    QTest::addColumn<qint64>("nib");
    QTest::addColumn<QString>("cambio");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("foco");

    const QString lugar = QStringLiteral("txtEmitidoEn");
    const QString fecha = QStringLiteral("dpFechaEmision");
    for (int f : {0, 2, 3, 4, 7}) QTest::addRow("form %d accepts 1000", f) << f << qint64(1000) << QStringLiteral("") << QStringLiteral("") << QStringLiteral("");
    for (int f : {2, 3, 4, 7})
      QTest::addRow("form %d refuses a provisional number", f) << f << qint64(999) << QStringLiteral("") << kNumeroNoValido << QStringLiteral("");
    QTest::newRow("re-registration prints for a provisional number") << 1 << qint64(5) << QStringLiteral("") << QStringLiteral("") << QStringLiteral("");
    QTest::newRow("re-registration prints for a registered number") << 1 << qint64(250000) << QStringLiteral("") << QStringLiteral("") << QStringLiteral("");
    QTest::newRow("registration of a provisional number") << 0 << qint64(999) << QStringLiteral("") << QStringLiteral("") << QStringLiteral("");
    // The place is missing too, yet the message is about the number, so the number is checked
    // first. The focus still goes to the place box, unlike the refusal of a provisional number on
    // the other forms, which sets none.
    QTest::newRow("registration refuses a registered taxpayer before the place")
        << 0 << qint64(1001) << QStringLiteral("lugar") << kContribuyenteInscripto << lugar;
    QTest::newRow("registration: no place") << 0 << qint64(999) << QStringLiteral("lugar") << kSinLugar << lugar;
    QTest::newRow("registration: place before date") << 0 << qint64(999) << QStringLiteral("lugar fecha") << kSinLugar << lugar;
    QTest::newRow("registration: no date") << 0 << qint64(999) << QStringLiteral("fecha") << kSinFecha << fecha;
    // Both lists are empty and the activities are reported, so they are checked before the
    // members.
    QTest::newRow("registration: no activities") << 1 << qint64(999) << QStringLiteral("actividades integrantes") << kSinActividades << QStringLiteral("");
    QTest::newRow("registration: no members") << 1 << qint64(999) << QStringLiteral("integrantes") << kSinIntegrantes << QStringLiteral("");
    QTest::newRow("certificate: number before place") << 2 << qint64(999) << QStringLiteral("lugar") << kNumeroNoValido << QStringLiteral("");
    QTest::newRow("certificate: no date") << 7 << qint64(1000) << QStringLiteral("fecha") << kSinFecha << fecha;
    QTest::newRow("certificate: no activities") << 2 << qint64(1000) << QStringLiteral("actividades") << kSinActividades << QStringLiteral("");
    QTest::newRow("certificate needs no members") << 7 << qint64(1000) << QStringLiteral("integrantes") << QStringLiteral("") << QStringLiteral("");
    QTest::newRow("payment plan: no place") << 3 << qint64(1000) << QStringLiteral("lugar actividades integrantes") << kSinLugar << lugar;
    // Everything here is wrong, including the number 5, so the missing cessation date must win
    // over the number check that comes first on the certificates.
    QTest::newRow("cessation: no date of cessation before every other check")
        << 4 << qint64(5) << QStringLiteral("cese lugar fecha integrantes") << kSinFechaCese << QStringLiteral("");
    QTest::newRow("cessation: a cause is not needed") << 4 << qint64(1000) << QStringLiteral("causa") << QStringLiteral("") << QStringLiteral("");
    // The activities are missing as well but the message names the members, because this form does
    // not ask for activities.
    QTest::newRow("cessation: no members") << 4 << qint64(1000) << QStringLiteral("integrantes actividades") << kSinIntegrantes << QStringLiteral("");
    QTest::newRow("no form chosen") << kNingunFormulario << qint64(1000) << QStringLiteral("") << kSinFormulario << QStringLiteral("");
  }
  void checksRefuseInOrderWithTheirFocus() {
    QFETCH(int, formulario);
    QFETCH(qint64, nib);
    QFETCH(QString, cambio);
    QFETCH(QString, mensaje);
    QFETCH(QString, foco);
    DatosFormulario d = Completo(formulario, nib);
    // The words are compared whole, so "fecha" clears only the issue date and "cese" only the
    // cessation date.
    const QStringList cambios = cambio.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (cambios.contains(QStringLiteral("lugar"))) d.lugar.clear();
    if (cambios.contains(QStringLiteral("fecha"))) d.fecha = QDate();
    if (cambios.contains(QStringLiteral("actividades"))) d.actividades.clear();
    if (cambios.contains(QStringLiteral("integrantes"))) d.integrantes.clear();
    if (cambios.contains(QStringLiteral("cese"))) d.fechaCese = QDate();
    if (cambios.contains(QStringLiteral("causa"))) d.causaCese = QVariant();
    // An empty result means no objection. It is mapped to empty strings below, so accepted and
    // refused rows share the same two comparisons and the result is read only when it holds
    // something.
    const auto r = RevisarFormulario(d);
    QCOMPARE(r ? r->mensaje : QString(), mensaje);
    QCOMPARE(r ? r->foco : QString(), foco);
  }

  // Seven activities of code list 3 need two sheets of six, and two members need one sheet of
  // three. The header is written once per sheet of the longer list, so two headers follow the
  // three body rows.
  void registrationLaysOutSheetsOfSixActivitiesAndThreeMembers() {
    DatosFormulario d = Completo(kInscripcion, 999);
    d.actividades.clear();
    // The command's order: highest code list first.
    for (int i = 1; i <= 7; ++i)
      d.actividades << Actividad(3, i, 100 + i, QStringLiteral("ACT %1").arg(i), i == 2 ? QDate(2020, 5, 6) : QDate());
    // These two belong to other code lists and must not be printed. If they were, they would land
    // in slots 2 and 3 of the second sheet, which are checked below to be blank.
    d.actividades << Actividad(2, 1, 900) << Actividad(1, 1, 901);
    d.integrantes = {Integrante(QStringLiteral("A")), Integrante(QStringLiteral("B"))};

    const QList<FilaTrabajo> filas = FilasFormulario(d, kHoy);
    QStringList orden;
    for (const FilaTrabajo& f : filas) orden << f.tabla;
    QCOMPARE(orden, QStringList({"tmp1219Body1", "tmp1219Body1", "tmp1219Body2", "tmp1219Head", "tmp1219Head"}));

    const FilaTrabajo& a1 = filas[0];
    // One sheet number plus six slots of five columns gives 31.
    QCOMPARE(a1.columnas.size(), 31);
    QCOMPARE(a1.columnas.mid(0, 6), QStringList({"Hoja", "Actividad1", "Nombre1", "FechaInicio1", "FechaFinal1", "TipoAct1"}));
    QCOMPARE(a1.columnas.last(), QStringLiteral("TipoAct6"));
    QCOMPARE(Valor(a1, "Hoja").toInt(), 1);
    QCOMPARE(Valor(a1, "Actividad1").toLongLong(), 101);
    // The loop above uses i as the type as well, so the first activity has type 1, written as P,
    // and the second has type 2, written as S.
    QCOMPARE(Valor(a1, "TipoAct1").toString(), QStringLiteral("P"));
    QCOMPARE(Valor(a1, "TipoAct2").toString(), QStringLiteral("S"));
    QCOMPARE(Valor(a1, "FechaInicio1").toString(), QStringLiteral("02/01/2010"));
    QCOMPARE(Valor(a1, "FechaFinal2").toString(), QStringLiteral("06/05/2020"));
    // A used slot without an end date holds ten spaces, the width of a written date, whereas an
    // unused slot holds an empty string.
    QCOMPARE(Valor(a1, "FechaFinal1").toString(), QString(10, QLatin1Char(' ')));
    QCOMPARE(Valor(a1, "Actividad6").toLongLong(), 106);

    const FilaTrabajo& a2 = filas[1];
    QCOMPARE(Valor(a2, "Hoja").toInt(), 2);
    // The seventh activity, code 107, starts again at slot 1 of sheet 2.
    QCOMPARE(Valor(a2, "Actividad1").toLongLong(), 107);
    QCOMPARE(Valor(a2, "Nombre1").toString(), QStringLiteral("ACT 7"));
    for (int g = 2; g <= 6; ++g) {
      QCOMPARE(Valor(a2, QStringLiteral("Actividad%1").arg(g)).toLongLong(), 0);
      // A missing value would also convert to 0, so this makes sure that a blank slot really
      // stores a zero and not a null.
      QVERIFY(!Valor(a2, QStringLiteral("Actividad%1").arg(g)).isNull());
      for (const char* c : {"Nombre", "FechaInicio", "FechaFinal", "TipoAct"})
        QCOMPARE(Valor(a2, QLatin1String(c) + QString::number(g)).toString(), QString());
    }

    const FilaTrabajo& m = filas[2];
    // One sheet number plus three slots of seven columns gives 22.
    QCOMPARE(m.columnas.size(), 22);
    QCOMPARE(m.columnas.mid(0, 8),
             QStringList({"Hoja", "Doc1", "Nombre1", "Domicilio1", "Cargo1", "EstadoCivil1", "DocC1", "NombreC1"}));
    QCOMPARE(Valor(m, "Doc1").toString(), QStringLiteral("DNI 20111222"));
    // The registration adds the postal code and its sub-code in brackets; the cessation form
    // writes the address alone.
    QCOMPARE(Valor(m, "Domicilio1").toString(), QStringLiteral("SAN MARTIN 100 (6300-0)"));
    QCOMPARE(Valor(m, "DocC1").toString(), QString());
    QCOMPARE(Valor(m, "Nombre2").toString(), QStringLiteral("B"));
    QCOMPARE(Valor(m, "Nombre3").toString(), QString());
    QCOMPARE(Valor(m, "EstadoCivil3").toLongLong(), 0);

    for (int h = 0; h < 2; ++h) {
      // The three body rows come first, so the headers start at index 3.
      const FilaTrabajo& c = filas[3 + h];
      QCOMPARE(c.columnas, QStringList({"Hoja", "NIbrutos", "TipoForm", "FechaCese", "CausaCese", "Lugar", "Fecha",
                                        "Observaciones"}));
      // Outside a cessation the header ignores the cessation data of the taxpayer: it carries
      // today and cause 1, not 31 December 2023 and cause 2.
      QCOMPARE(c.valores, QVariantList({h + 1, qint64(999), 0, kHoy, 1, QStringLiteral("Santa Rosa"), QDate(2024, 3, 1),
                                        QStringLiteral("ninguna")}));
    }
  }

  // The first three numbers are the input: activities of code list 3, activities of list 2, and
  // members. The last three are the expected rows per table. Sheets are rounded up, and a
  // registration has as many headers as its longer body.
  void sheetCountsFollowTheLists_data() {
    QTest::addColumn<int>("formulario");
    QTest::addColumn<int>("nomenclador3");
    QTest::addColumn<int>("otras");
    QTest::addColumn<int>("miembros");
    QTest::addColumn<int>("hojasActividad");
    QTest::addColumn<int>("hojasMiembros");
    QTest::addColumn<int>("cabeceras");
    // No activity of list 3 means no activity sheet, but seven members need three sheets, so three
    // headers are still written.
    QTest::newRow("only other code lists: headers follow the members") << 1 << 0 << 3 << 7 << 0 << 3 << 3;
    // Sixty activities fill ten sheets and the last one opens the eleventh.
    QTest::newRow("61 activities: past the old 50-entry limit") << 0 << 61 << 0 << 1 << 11 << 1 << 11;
    QTest::newRow("60 members") << 1 << 1 << 0 << 60 << 1 << 20 << 20;
    QTest::newRow("six activities fill one sheet") << 0 << 6 << 0 << 3 << 1 << 1 << 1;
    // The two activities write no rows on this form, so four members alone decide the two sheets
    // and two headers.
    QTest::newRow("cessation with 4 members") << 4 << 2 << 0 << 4 << 0 << 2 << 2;
    // Seven activities and four members still give a single activity row and no member row.
    QTest::newRow("certificate: one activity, one header") << 2 << 5 << 2 << 4 << 1 << 0 << 1;
    QTest::newRow("bonus certificate") << 7 << 0 << 2 << 0 << 1 << 0 << 1;
    QTest::newRow("payment plan: one header only") << 3 << 5 << 0 << 5 << 0 << 0 << 1;
  }
  void sheetCountsFollowTheLists() {
    QFETCH(int, formulario);
    QFETCH(int, nomenclador3);
    QFETCH(int, otras);
    QFETCH(int, miembros);
    QFETCH(int, hojasActividad);
    QFETCH(int, hojasMiembros);
    QFETCH(int, cabeceras);
    DatosFormulario d = Completo(formulario);
    d.actividades.clear();
    d.integrantes.clear();
    for (int i = 1; i <= nomenclador3; ++i) d.actividades << Actividad(3, i, i);
    for (int i = 1; i <= otras; ++i) d.actividades << Actividad(2, i, 500 + i);
    for (int i = 1; i <= miembros; ++i) d.integrantes << Integrante(QStringLiteral("M%1").arg(i));
    const QList<FilaTrabajo> filas = FilasFormulario(d, kHoy);
    QCOMPARE(De(filas, "tmp1219Body1").size(), hojasActividad);
    QCOMPARE(De(filas, "tmp1219Body2").size(), hojasMiembros);
    const QList<FilaTrabajo> head = De(filas, "tmp1219Head");
    QCOMPARE(head.size(), cabeceras);
    for (int h = 0; h < head.size(); ++h) QCOMPARE(Valor(head[h], "Hoja").toInt(), h + 1);
    // Whatever the bodies hold, the header rows are written last.
    if (!head.isEmpty()) QCOMPARE(filas.last().tabla, QStringLiteral("tmp1219Head"));
  }

  void cessationCarriesItsDateAndCauseAndTheAddressAlone() {
    DatosFormulario d = Completo(kBaja);
    d.integrantes.clear();
    for (const char* n : {"A", "B", "C", "D"}) d.integrantes << Integrante(QLatin1String(n));
    const QList<FilaTrabajo> filas = FilasFormulario(d, kHoy);
    const QList<FilaTrabajo> miembros = De(filas, "tmp1219Body2");
    QCOMPARE(miembros.size(), 2);
    // Three members fill the first sheet, so the fourth opens the second one and leaves its slots
    // 2 and 3 blank.
    QCOMPARE(Valor(miembros[1], "Nombre1").toString(), QStringLiteral("D"));
    QCOMPARE(Valor(miembros[1], "Nombre2").toString(), QString());
    QCOMPARE(Valor(miembros[1], "Doc3").toString(), QString());
    QCOMPARE(Valor(miembros[0], "Domicilio1").toString(), QStringLiteral("SAN MARTIN 100"));
    for (const FilaTrabajo& h : De(filas, "tmp1219Head")) {
      // Only this form takes the date and cause from the taxpayer, so the value must not be today.
      QCOMPARE(Valor(h, "FechaCese").toDate(), QDate(2023, 12, 31));
      QCOMPARE(Valor(h, "CausaCese").toLongLong(), 2);
      QCOMPARE(Valor(h, "TipoForm").toInt(), 4);
    }
  }

  void missingCodesAreWrittenAsNull() {
    DatosFormulario d = Completo(kBaja);
    d.causaCese = QVariant();
    IntegranteRegistrado sinEstado = Integrante(QStringLiteral("SIN ESTADO"), QVariant());
    sinEstado.tipoDocC = QStringLiteral("LE");
    sinEstado.nroDocC = qint64(4555666);
    sinEstado.nombreC = QStringLiteral("CONYUGE");
    d.integrantes = {sinEstado};
    const QList<FilaTrabajo> filas = FilasFormulario(d, kHoy);
    // Taken by value because De returns a temporary list; a reference to its first element would
    // dangle after this statement.
    const FilaTrabajo m = De(filas, "tmp1219Body2").first();
    // A member whose marital status is unknown gets null, which differs from the 0 written into a
    // slot that has no member.
    QVERIFY(Valor(m, "EstadoCivil1").isNull());
    QCOMPARE(Valor(m, "DocC1").toString(), QStringLiteral("LE 4555666"));
    QCOMPARE(Valor(m, "NombreC1").toString(), QStringLiteral("CONYUGE"));
    QVERIFY(Valor(De(filas, "tmp1219Head").first(), "CausaCese").isNull());
  }

  void certificatesTakeTheFirstActivityWithoutEndDate() {
    for (int form : {kCertificadoCumplimiento, kBonificacion}) {
      DatosFormulario d = Completo(form);
      // The first activity is from list 2 and already ended, yet it is the one printed: here
      // neither the code list nor the end date matters, only the position. Its end date is not
      // written, as the row has no column for it.
      d.actividades = {Actividad(2, 1, 777, QStringLiteral("PRIMERA"), QDate(2019, 1, 1)), Actividad(3, 1, 611001)};
      const QList<FilaTrabajo> filas = FilasFormulario(d, kHoy);
      QCOMPARE(filas.size(), 2);
      QCOMPARE(filas[0].columnas, QStringList({"Hoja", "Actividad1", "Nombre1", "FechaInicio1", "TipoAct1"}));
      QCOMPARE(filas[0].valores, QVariantList({1, qint64(777), QStringLiteral("PRIMERA"), QStringLiteral("02/01/2010"),
                                               QStringLiteral("P")}));
      // The observations go in even though the box is disabled for these forms.
      QCOMPARE(Valor(filas[1], "Observaciones").toString(), QStringLiteral("ninguna"));
      QCOMPARE(Valor(filas[1], "CausaCese").toInt(), 1);
      QCOMPARE(Valor(filas[1], "FechaCese").toDate(), kHoy);
    }
  }

  void paymentPlanHeaderLeavesOutTheObservations() {
    const QList<FilaTrabajo> filas = FilasFormulario(Completo(kFacilidadesPago), kHoy);
    // One header and no body rows, although the taxpayer has an activity and a member.
    QCOMPARE(filas.size(), 1);
    // Completo fills in the observations, so the column is absent because of the form and not
    // because the text is empty.
    QCOMPARE(filas[0].columnas,
             QStringList({"Hoja", "NIbrutos", "TipoForm", "FechaCese", "CausaCese", "Lugar", "Fecha"}));
  }

  void formsKnowTheirFilesAndTitles() {
    QCOMPARE(Formularios().size(), 6);
    // The form numbers have gaps, so a lookup can miss; it then returns a null pointer, which
    // callers must test before reading the file or title.
    QCOMPARE(BuscarFormulario(5), nullptr);
    QCOMPARE(BuscarFormulario(kNingunFormulario), nullptr);
    // The stored name begins with a single backslash, written twice here because of C++ escaping.
    QCOMPARE(BuscarFormulario(4)->archivo, QStringLiteral("\\qzn1220.rpt"));
    QCOMPARE(BuscarFormulario(3)->titulo, QStringLiteral("Formulario F. A1222"));
  }
};

// Runs the tests with a QCoreApplication only, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstFormulariosRegistro)
#include "tst_formularios_registro.moc"
