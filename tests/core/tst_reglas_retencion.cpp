// The withholdings tab's rules without a window, once per window: the Save's checks in each window's
// order with the control each refusal focuses, the withheld amount's key filter, the agent number and
// what a change of the agent box asks for.
#include <QtTest>

#include "core/reglas_retencion.h"
#include "platform/sys/regional.h"

using namespace core;

namespace {

// The declaration of every row: 2016, from 1 March to 30 November.
const DeclaracionRetencion kDeclaracion{2016, QDate(2016, 3, 1), QDate(2016, 11, 30)};

// What a window answers to one set of boxes. A message with an empty foco is a refusal that moves
// no focus, so acceptance is told by the message alone.
struct Esperado {
  QString mensaje;  // empty: accepted
  QString foco;
};
// Both strings empty, which is what validar() produces when Validar returns no refusal.
const Esperado kAcepta{};

}  // namespace

// Fila() writes one set of boxes as an annual and a monthly row, and validar() rebuilds the
// Retencion from the columns and runs the rules of that window. The key filter and the agent box
// have their own tables. The key tests change the decimal separator of the shared regional
// settings, so it is kept in decimal_ at the start and put back after every test.
class TstReglasRetencion : public QObject {
  Q_OBJECT

  QString decimal_;

  // One row per window variant: the same boxes, each window's answer.
  static void Fila(const char* nombre, const Retencion& r, const Esperado& anual, const Esperado& mensual) {
    // The values go in by position: their order here must be the order of the addColumn calls in
    // validar_data(), and a new column needs a value in both rows.
    QTest::addRow("annual: %s", nombre) << int(VarianteRetencion::Ventana::Anual) << r.anticipo << r.fecha
                                        << r.comprobante << r.agente << r.importe << r.agenteRegistrado
                                        << anual.mensaje << anual.foco;
    QTest::addRow("monthly: %s", nombre) << int(VarianteRetencion::Ventana::Mensual) << r.anticipo << r.fecha
                                         << r.comprobante << r.agente << r.importe << r.agenteRegistrado
                                         << mensual.mensaje << mensual.foco;
  }
  // For the cases where both windows give the same answer.
  static void Fila(const char* nombre, const Retencion& r, const Esperado& ambas) { Fila(nombre, r, ambas, ambas); }

  // A withholding that both windows accept, dated 15 May and declared in advance 5.
  static Retencion Valida() {
    // agenteRegistrado is not set here; the accepted rows depend on its default being true.
    Retencion r;
    r.anticipo = QStringLiteral("5");
    r.fecha = QDate(2016, 5, 15);
    r.comprobante = QStringLiteral("1");
    r.agente = QStringLiteral("100106");
    r.importe = QStringLiteral("150,50");
    return r;
  }
  // Applies one change to a fresh valid withholding, so that the answer expected can only be due
  // to that change and no row affects another.
  template <typename F>
  static Retencion Con(F cambio) {
    Retencion r = Valida();
    cambio(r);
    return r;
  }

 private slots:
  void initTestCase() { decimal_ = sys::Regional().decimal; }
  // Qt Test calls this after each test, and also when one fails halfway, so a separator set by a
  // key test does not leak into the next.
  void cleanup() { sys::Regional().decimal = decimal_; }

  void validar_data() {
    // The window travels as an int and is cast back in validar().
    QTest::addColumn<int>("ventana");
    QTest::addColumn<QString>("anticipo");
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<QString>("comprobante");
    QTest::addColumn<QString>("agente");
    QTest::addColumn<QString>("importe");
    QTest::addColumn<bool>("registrado");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("foco");

    const QString anticipo = QStringLiteral("txtAnticipo"), fecha = QStringLiteral("dpFechaR"),
                  comprobante = QStringLiteral("txtComprobante"), agente = QStringLiteral("txtAgenteRetencion"),
                  importe = QStringLiteral("txtImporteRetenido");
    // The monthly advance is the header's: its refusal leaves the focus where it is.
    const Esperado noCorresponde{kAnticipoNoCorresponde, QString()};

    Fila("accepted", Valida(), kAcepta);
    // The advance typed in the annual tab comes first; the monthly window has none to type.
    Fila("no advance", Con([](Retencion& r) { r.anticipo.clear(); }), {kAnticipoObligatorio, anticipo},
         noCorresponde);
    // Advance 2 lies before March, which the annual window refuses. The monthly one accepts it
    // because the date falls in the first month of the period, where the advance is not compared
    // with the date.
    Fila("advance before the period, dated in its first month",
         Con([](Retencion& r) { r.anticipo = "2"; r.fecha = QDate(2016, 3, 10); }), {kAnticipoInvalido, anticipo},
         kAcepta);
    // The period ends in month 11. The annual window refuses 12 as invalid, while the monthly one
    // gives the same refusal as for an advance that does not match the date.
    Fila("advance after the period's last month", Con([](Retencion& r) { r.anticipo = "12"; }),
         {kAnticipoInvalido, anticipo}, noCorresponde);
    // Voucher, agent and amount are all 0 too, yet the advance is what gets refused, so its check
    // comes before theirs in both windows.
    Fila("Add then Save at once",
         Con([](Retencion& r) { r.anticipo = r.comprobante = r.agente = r.importe = "0"; }),
         {kAnticipoInvalido, anticipo}, noCorresponde);
    Fila("no date", Con([](Retencion& r) { r.fecha = QDate(); }), {kFechaRetencionNula, fecha});
    // The last day belongs to the period: 30 November passes, 1 December in the next row does not.
    Fila("the period's last day", Con([](Retencion& r) { r.anticipo = "11"; r.fecha = QDate(2016, 11, 30); }),
         kAcepta);
    Fila("a day after the period", Con([](Retencion& r) { r.anticipo = "11"; r.fecha = QDate(2016, 12, 1); }),
         {kFechaRetencionMayor, fecha});
    // Both windows refuse a date from another year on the same control, but each with its own
    // message.
    Fila("previous year", Con([](Retencion& r) { r.fecha = QDate(2015, 5, 15); }),
         {kFechaRetencionInvalida, fecha}, {kAnioRetencion, fecha});
    // Dated in May, the withholding cannot go to advance 4, though that month is within the
    // period; the next row shows that a later one, 11, is accepted.
    Fila("advance before the date's month", Con([](Retencion& r) { r.anticipo = "4"; }),
         {kAnticipoNoCorresponde, anticipo}, noCorresponde);
    Fila("a later advance of the period", Con([](Retencion& r) { r.anticipo = "11"; }), kAcepta);
    Fila("dated in the period's first month: any advance",
         Con([](Retencion& r) { r.anticipo = "3"; r.fecha = QDate(2016, 3, 31); }), kAcepta);
    // The start of the period does not limit the date: 20 February passes although the period
    // begins on 1 March, as the year is still 2016.
    Fila("dated before the period, in its year",
         Con([](Retencion& r) { r.anticipo = "4"; r.fecha = QDate(2016, 2, 20); }), kAcepta);
    // The voucher counts by its value, not its length: "000" is as good as empty, while "0012" is
    // accepted two rows below.
    Fila("voucher of zeros", Con([](Retencion& r) { r.comprobante = "000"; }), {kComprobanteObligatorio, comprobante});
    Fila("voucher empty", Con([](Retencion& r) { r.comprobante.clear(); }), {kComprobanteObligatorio, comprobante});
    Fila("voucher with leading zeros", Con([](Retencion& r) { r.comprobante = "0012"; }), kAcepta);
    Fila("no agent", Con([](Retencion& r) { r.agente.clear(); }), {kAgenteInvalido, agente});
    Fila("agent 0", Con([](Retencion& r) { r.agente = "0"; }), {kAgenteInvalido, agente});
    Fila("no amount", Con([](Retencion& r) { r.importe.clear(); }), {kImporteObligatorio, importe});
    // Above the Currency limit of 922337203685477.5807. An amount that cannot be held or read gets
    // the same message as an empty one.
    Fila("an amount a Currency cannot hold", Con([](Retencion& r) { r.importe = "9999999999999999"; }),
         {kImporteObligatorio, importe});
    Fila("an amount that is no number", Con([](Retencion& r) { r.importe = "12a"; }), {kImporteObligatorio, importe});
    Fila("negative amount", Con([](Retencion& r) { r.importe = "-5"; }), kAcepta);
    Fila("amount with thousands", Con([](Retencion& r) { r.importe = "1.234,50"; }), kAcepta);
    Fila("an agent no row has", Con([](Retencion& r) { r.agenteRegistrado = false; }), {kAgenteInexistente, agente});
    // With two faults at once the amount is reported, so whether the agent exists is checked after
    // the amount.
    Fila("an agent no row has, with no amount",
         Con([](Retencion& r) { r.agenteRegistrado = false; r.importe.clear(); }), {kImporteObligatorio, importe});
  }
  void validar() {
    QFETCH(int, ventana);
    Retencion r;
    QFETCH(QString, anticipo);
    QFETCH(QDate, fecha);
    QFETCH(QString, comprobante);
    QFETCH(QString, agente);
    QFETCH(QString, importe);
    QFETCH(bool, registrado);
    // Filled by position, so the values must follow the field order of Retencion.
    r = {anticipo, fecha, comprobante, agente, importe, registrado};
    const VarianteRetencion& v = static_cast<VarianteRetencion::Ventana>(ventana) == VarianteRetencion::Ventana::Anual
                                     ? RetencionAnual()
                                     : RetencionMensual();
    const std::optional<Rechazo> rechazo = Validar(v, r, kDeclaracion);
    QTEST(rechazo ? rechazo->mensaje : QString(), "mensaje");
    QTEST(rechazo ? rechazo->foco : QString(), "foco");
  }

  // An open end of the period limits neither the date nor the advance.
  void periodoAbierto() {
    // December lies outside the March to November period of the other rows, in both date and
    // advance; with null dates at both ends it must pass in both windows.
    const Retencion r = Con([](Retencion& x) { x.anticipo = "12"; x.fecha = QDate(2016, 12, 31); });
    QVERIFY(!Validar(RetencionAnual(), r, {2016, QDate(), QDate()}));
    QVERIFY(!Validar(RetencionMensual(), r, {2016, QDate(), QDate()}));
  }

  // What each window's tab says and where it stands.
  void variantes() {
    // Texts are compared exactly, padding included, and the annual and monthly ones are set side
    // by side because a swap between them is the likely slip.
    QCOMPARE(RetencionAnual().existente, QStringLiteral("Atención !!!  Retención para DD.JJ. Existente"));
    QCOMPARE(RetencionMensual().existente, QStringLiteral("Atención !!!  Retención Existente"));
    QCOMPARE(RetencionAnual().confirmaBorrado,
             QStringLiteral("¿Confirma el Borrado de la Retención afectada a la DD.JJ. ?"));
    QCOMPARE(RetencionMensual().confirmaBorrado,
             QStringLiteral("¿Confirma el Borrado de la Retención afectada al Anticipo Mensual ?"));
    QCOMPARE(RetencionAnual().tituloAgregar, QStringLiteral("  Agregar Retenciones por DD.JJ.  "));
    QCOMPARE(RetencionAnual().tituloModificar, QStringLiteral("  Modificar Retenciones de DD.JJ.  "));
    QCOMPARE(RetencionMensual().tituloAgregar, QStringLiteral("  Agregar Retenciones  "));
    QCOMPARE(RetencionMensual().tituloModificar, QStringLiteral("  Modificar Retenciones  "));
    QCOMPARE(RetencionAnual().tituloConsulta, QStringLiteral("  Consultar DD.JJ. Anual  "));
    QCOMPARE(RetencionMensual().tituloConsulta, QString());
    QCOMPARE(RetencionAnual().marco, QStringLiteral("Frame5"));
    QCOMPARE(RetencionMensual().marco, QStringLiteral("Frame3"));
    // Adding starts in the first box that can be typed in: the advance in the annual tab, the date
    // in the monthly one, where the advance belongs to the header.
    QCOMPARE(RetencionAnual().focoAlAgregar, QStringLiteral("txtAnticipo"));
    QCOMPARE(RetencionMensual().focoAlAgregar, QStringLiteral("dpFechaR"));
  }

  // The key is a character code, 8 being backspace, and texto is what the box holds before it.
  void teclaImporte_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<bool>("pasa");
    QTest::newRow("digit") << "12" << int('3') << true;
    QTest::newRow("backspace") << "12" << 8 << true;
    QTest::newRow("first separator") << "12" << int(',') << true;
    QTest::newRow("second separator") << "12,5" << int(',') << false;
    QTest::newRow("minus first") << "" << int('-') << true;
    // Only a second minus is refused; the filter does not look at where the first one goes.
    QTest::newRow("minus after the digits") << "12" << int('-') << true;
    QTest::newRow("second minus") << "-12" << int('-') << false;
    QTest::newRow("letter") << "12" << int('a') << false;
    QTest::newRow("point after a comma") << "12,5" << int('.') << false;
  }
  void teclaImporte() {
    QFETCH(QString, texto);
    QFETCH(int, tecla);
    QFETCH(bool, pasa);
    // The filter's answer depends on this setting, so it is fixed here instead of relying on the
    // machine's; cleanup() restores it.
    sys::Regional().decimal = QStringLiteral(",");
    // A key passes when it comes back unchanged; any other result counts as refused.
    QCOMPARE(TeclaImporteRetenido(texto, tecla) == tecla, pasa);
  }
  // Under a "," setting the point is the thousands separator: it types nothing (the keypad's decimal key
  // reaches the filter as the comma).
  void teclaImportePunto() {
    sys::Regional().decimal = QStringLiteral(",");
    QCOMPARE(TeclaImporteRetenido(QStringLiteral("12"), '.'), 0);
  }

  // A number is complete at six digits, check digit included. The hyphen is dropped before
  // reading, so 10010-6 and 100106 give the same result.
  void agente_data() {
    QTest::addColumn<QString>("digitos");
    QTest::addColumn<qint64>("numero");
    QTest::addColumn<bool>("completo");
    QTest::newRow("empty") << "" << qint64(0) << false;
    QTest::newRow("typing") << "100" << qint64(100) << false;
    QTest::newRow("whole") << "100106" << qint64(100106) << true;
    QTest::newRow("with the hyphen") << "10010-6" << qint64(100106) << true;
  }
  void agente() {
    QFETCH(QString, digitos);
    const NumeroAgente a = LeerAgente(digitos);
    QTEST(a.numero, "numero");
    QTEST(a.completo, "completo");
  }

  // Rejection needs three things together: a complete number, no agent found, and adding. Take one
  // away and the answer is to do nothing or, when the agent is found, to show the name, even for
  // the incomplete 10010.
  void agenteCambiado_data() {
    QTest::addColumn<QString>("digitos");
    QTest::addColumn<bool>("hallado");
    QTest::addColumn<bool>("agregando");
    QTest::addColumn<int>("accion");
    QTest::newRow("no number") << "0" << false << true << int(AgenteCambiado::Nada);
    QTest::newRow("found while typing") << "10010" << true << true << int(AgenteCambiado::MostrarNombre);
    QTest::newRow("found, complete") << "100106" << true << true << int(AgenteCambiado::MostrarNombre);
    QTest::newRow("found while browsing") << "100106" << true << false << int(AgenteCambiado::MostrarNombre);
    QTest::newRow("unknown while typing") << "10010" << false << true << int(AgenteCambiado::Nada);
    QTest::newRow("unknown, complete") << "999999" << false << true << int(AgenteCambiado::Rechazar);
    QTest::newRow("unknown while browsing") << "999999" << false << false << int(AgenteCambiado::Nada);
  }
  void agenteCambiado() {
    QFETCH(QString, digitos);
    QFETCH(bool, hallado);
    QFETCH(bool, agregando);
    // Passes the digits through LeerAgente first, so these rows also depend on its idea of a
    // complete number. The enum is cast to int to match the column.
    QTEST(int(AlCambiarAgente(LeerAgente(digitos), hallado, agregando)), "accion");
  }
};

// Needs no display, as the rules work on plain values; the moc include must stay for the Q_OBJECT
// class declared above.
QTEST_GUILESS_MAIN(TstReglasRetencion)
#include "tst_reglas_retencion.moc"
