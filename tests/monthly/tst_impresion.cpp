// The two starters of a print: the monthly window's print button and the print selector
// frmImpresionDDJJMensual. Both show the payment form window by its form name (a stand-in here, which
// answers the posting question as the real one will) and then post the advance on a Yes.
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "core/dataenvironment.h"
#include "core/rutinas_comunes.h"
#include "shell/ventanas.h"
#include "platform/ui/datagrid.h"
#include "monthly/frmheadddjjm.h"
#include "monthly/frmimpresionddjjmensual.h"
#include "monthly/reglas_mensual.h"
#include "platform/ui/msgbox.h"
#include "support/declaraciones.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"

using core::de;
using monthly::frmImpresionDDJJMensual;
using namespace testsupport;

namespace {

// Taxpayer A gets versions 0 and 1 of the March advance, with a line only in version 1. Taxpayer B
// gets version 0 alone and no lines.
constexpr qint64 kA = 1001;
constexpr qint64 kB = 2002;
constexpr int kAnio = 2024;
constexpr qint64 kSuper = 471121;
const QString kPago = QStringLiteral("frmImpresionDDJJMensual01");

// Reads the posting mark straight from the table, so a test sees what was stored and not what a
// recordset still holds. Month 3 and declaration 0 are fixed in the query; only the taxpayer and
// the version vary.
int Marca(qint64 nib, int nro) {
  return Scalar(QStringLiteral("SELECT Marca FROM HeadDDJJMensual WHERE NIbrutos = ? AND AnioDDJJ = ? AND "
                               "NroDDJJ = 0 AND Anticipo = 3 AND NroAnticipo = ?"),
                {nib, kAnio, nro})
      .toInt();
}

}  // namespace

// The fixture's own window, reached through W(), is the selector. Tests of the monthly window
// build a local frmHeadDDJJm instead, which is gone before cleanup() drops the database.
class TstImpresion : public FormTest<frmImpresionDDJJMensual> {
  Q_OBJECT

  std::unique_ptr<TestDatabase> db_;
  int mostrada_ = 0;           // times the payment form was shown
  // Starts at -1 because 0 is a value the tests expect: a form that was never shown can't pass for
  // one shown with a cleared answer.
  int respuestaAlMostrar_ = -1;  // RespuestaAfectar when it was shown
  QString anticipoMostrado_;   // the advance current in rsMuestraHeadDDJJMensual then, "nib/nro"
  // Rows in rsImpresionDDJJMovMensual at that moment; -1 while the form has not been shown.
  int lineasMostradas_ = -1;

  // The payment form's stand-in: it answers the question (or asks nothing when respuesta is 0).
  void Pago(int respuesta) {
    // The lambda keeps this, so cleanup() has to take the registration back. It records the state
    // first and answers last, otherwise respuestaAlMostrar_ would hold its own answer.
    core::RegistrarVentana(kPago, [this, respuesta](QWidget*, int) {
      ++mostrada_;
      respuestaAlMostrar_ = RespuestaAfectar();
      const db::Recordset& m = de().rsMuestraHeadDDJJMensual;
      anticipoMostrado_ = m.Text(QStringLiteral("NIbrutos")) + QLatin1Char('/') + m.Text(QStringLiteral("NroAnticipo"));
      lineasMostradas_ = de().rsImpresionDDJJMovMensual.RecordCount();
      if (respuesta != 0) SetRespuestaAfectar(respuesta);
    });
  }
  // Looks through the rows by index, without moving the current record until the match is found.
  // Taxpayer and version are both needed, since version 0 exists for kA and for kB.
  void Seleccionar(qint64 nib, int nro) {
    db::Recordset& rs = de().rsMuestraHeadDDJJMensual;
    for (int i = 0; i < rs.RecordCount(); ++i) {
      if (rs.ValueAt(i, rs.FieldIndex(QStringLiteral("NIbrutos"))).toLongLong() == nib &&
          rs.ValueAt(i, rs.FieldIndex(QStringLiteral("NroAnticipo"))).toInt() == nro) {
        rs.SetAbsolutePosition(i);
        return;
      }
    }
    QFAIL("advance not listed");
  }
  // The year and month typed, and the month box left.
  void Intervalo(const QString& anio, const QString& mes) {
    Type(QStringLiteral("txtSel_0"), anio);
    Type(QStringLiteral("txtSel_1"), mes);
    // Focus enters the month box first so that moving on to cmdSalir really leaves it. The tests
    // read rsMuestraHeadDDJJMensual right after this.
    W().txtSel[1]->setFocus(Qt::TabFocusReason);
    W().cmdSalir->setFocus(Qt::TabFocusReason);
  }

 private slots:
  void init() {
    db_ = std::make_unique<TestDatabase>();
    QVERIFY(db_->IsValid());
    mostrada_ = 0;
    respuestaAlMostrar_ = -1;
    lineasMostradas_ = -1;
    InsertTaxpayer(kA, QStringLiteral("ALMACEN LA ESQUINA"));
    InsertTaxpayer(kB, QStringLiteral("HOTEL CENTRAL"));
    for (qint64 nib : {kA, kB}) InsertAnnual(nib, kAnio, 0, QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    InsertAdvance(kA, kAnio, 0, 3, 0, true, QStringLiteral("2024-04-10"));
    InsertAdvance(kA, kAnio, 0, 3, 1, false, QStringLiteral("2024-04-12"));
    InsertLine(kA, kAnio, 0, 3, 1, kSuper, 1, 1000);
    InsertAdvance(kB, kAnio, 0, 3, 0);
    // An amount to recognise after posting: version 1 of kA must turn up as 35 in Depositado_3,
    // the March column of PagosDDJJ.
    Exec(QStringLiteral("UPDATE HeadDDJJMensual SET TotalPago = 35 WHERE NIbrutos = ? AND NroAnticipo = 1"), {kA});
  }
  void cleanup() {
    w_.reset();
    core::RegistrarVentana(kPago, core::MostrarVentanaFn());
    // The answer outlives the windows, so it is zeroed between tests.
    SetRespuestaAfectar(0);
    db_.reset();
  }

  // ---------------------------------------------------------------- the selector

  void opensOnTheCurrentYearAndMonthZero() {
    OpenActive();
    QCOMPARE(W().windowTitle(), QStringLiteral("Impresión DD.JJ. Mensual"));
    QCOMPARE(Txt(QStringLiteral("txtSel_0"))->text(), QString::number(QDate::currentDate().year()));
    QCOMPARE(Txt(QStringLiteral("txtSel_1"))->text(), QStringLiteral("0"));
    QVERIFY(W().DataGrid1->DataSource() == nullptr);
    QVERIFY(!Enabled(QStringLiteral("cmdImprimir")));
  }

  void processFollowsTheNewestVersion() {
    OpenActive();
    Intervalo(QStringLiteral("2024"), QStringLiteral("3"));
    QCOMPARE(de().rsMuestraHeadDDJJMensual.RecordCount(), 3);
    Seleccionar(kA, 0);
    QVERIFY(!Enabled(QStringLiteral("cmdImprimir")));
    Seleccionar(kA, 1);
    QVERIFY(Enabled(QStringLiteral("cmdImprimir")));
    // Version 0 of kB can be printed while version 0 of kA can't: what counts is whether a later
    // version follows, not the number itself.
    Seleccionar(kB, 0);
    QVERIFY(Enabled(QStringLiteral("cmdImprimir")));
  }

  void monthThirteenGivesAnEmptyGrid() {
    OpenActive();
    Intervalo(QStringLiteral("2024"), QStringLiteral("13"));
    QCOMPARE(de().rsMuestraHeadDDJJMensual.RecordCount(), 0);
    // A month out of range is not reported; it simply matches no advance.
    QVERIFY(ui::testing::Log().isEmpty());
    QVERIFY(!Enabled(QStringLiteral("cmdImprimir")));
  }

  void printingFromTheSelectorPostsOnYes() {
    Pago(ui::vbYes);
    SetRespuestaAfectar(6);  // an answer left by an earlier print never posts this one
    OpenActive();
    Intervalo(QStringLiteral("2024"), QStringLiteral("3"));
    Seleccionar(kA, 1);
    Click(QStringLiteral("cmdImprimir"));
    QCOMPARE(mostrada_, 1);
    // The 6 set above is already cleared when the form opens, so only an answer given in this
    // print can post.
    QCOMPARE(respuestaAlMostrar_, 0);
    QCOMPARE(anticipoMostrado_, QStringLiteral("1001/1"));
    QCOMPARE(lineasMostradas_, 1);
    QCOMPARE(Marca(kA, 1), 1);
    QCOMPARE(Scalar(QStringLiteral("SELECT Depositado_3 FROM PagosDDJJ WHERE NIbrutos = ?"), {kA}).toDouble(), 35.0);
    // The grid is read again and shows the mark; the printed advance's declaration is in rsHeadDDJJMensual.
    db::Recordset& m = de().rsMuestraHeadDDJJMensual;
    QCOMPARE(m.RecordCount(), 3);
    // The row is chosen again because the grid was read anew after the print.
    Seleccionar(kA, 1);
    QCOMPARE(m.Long(QStringLiteral("Marca")), qint64(1));
    QCOMPARE(de().rsHeadDDJJMensual.Long(QStringLiteral("NIbrutos")), kA);
  }

  void answeringNoPostsNothing() {
    Pago(ui::vbNo);
    OpenActive();
    Intervalo(QStringLiteral("2024"), QStringLiteral("3"));
    Seleccionar(kA, 1);
    Click(QStringLiteral("cmdImprimir"));
    QCOMPARE(mostrada_, 1);
    QCOMPARE(Marca(kA, 1), 0);
  }

  void anAdvanceWithoutLinesIsNotPrinted() {
    Pago(ui::vbYes);
    OpenActive();
    Intervalo(QStringLiteral("2024"), QStringLiteral("3"));
    // kB's only advance is its newest, so the button is enabled and the refusal comes from the
    // click.
    Seleccionar(kB, 0);
    Click(QStringLiteral("cmdImprimir"));
    COMPARE_ONLY_MESSAGE(monthly::kSinActividades, int(ui::vbOKOnly), QStringLiteral("VORKAL"));
    QCOMPARE(mostrada_, 0);
    QCOMPARE(Marca(kB, 0), 0);
  }

  void withoutThePaymentFormNothingIsPosted() {
    // With no form to ask the question, the old 6 must not be taken as its answer.
    SetRespuestaAfectar(6);
    OpenActive();
    Intervalo(QStringLiteral("2024"), QStringLiteral("3"));
    Seleccionar(kA, 1);
    Click(QStringLiteral("cmdImprimir"));
    COMPARE_ONLY_MESSAGE(core::kVentanaNoDisponible, int(ui::vbOKOnly), QStringLiteral("VORKAL"));
    QCOMPARE(Marca(kA, 1), 0);
  }

  // ---------------------------------------------------------------- the monthly window's print button

  void printButtonPostsTheChosenAdvance_data() {
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<int>("marca");
    QTest::newRow("Yes") << int(ui::vbYes) << 1;
    QTest::newRow("No") << int(ui::vbNo) << 0;
    QTest::newRow("not asked") << 0 << 0;
  }
  void printButtonPostsTheChosenAdvance() {
    QFETCH(int, respuesta);
    Pago(respuesta);
    SetRespuestaAfectar(6);
    ActivateTaxpayer(kA);
    monthly::frmHeadDDJJm w;
    w.show();
    // Moves to version 1, the only advance with a line; version 0 would be refused with
    // kSinActividades.
    QVERIFY(de().rsHeadDDJJMensual.Find(QStringLiteral("NroAnticipo = 1")));
    QVERIFY(w.cmdImprimirAnticipo->isEnabled());
    QTest::mouseClick(w.cmdImprimirAnticipo, Qt::LeftButton);
    QCOMPARE(mostrada_, 1);
    QCOMPARE(respuestaAlMostrar_, 0);
    QCOMPARE(anticipoMostrado_, QStringLiteral("1001/1"));
    QTEST(Marca(kA, 1), "marca");
    // The advances are read again, the first one current.
    QCOMPARE(de().rsHeadDDJJMensual.AbsolutePosition(), 0);
    QVERIFY(ui::testing::Log().isEmpty());
  }

  void printButtonRefusesAnAdvanceWithoutLines() {
    Pago(ui::vbYes);
    ActivateTaxpayer(kB);
    monthly::frmHeadDDJJm w;
    w.show();
    // No Find is needed, as kB has a single advance.
    QTest::mouseClick(w.cmdImprimirAnticipo, Qt::LeftButton);
    COMPARE_ONLY_MESSAGE(monthly::kSinActividades, int(ui::vbOKOnly), QStringLiteral("VORKAL"));
    QCOMPARE(mostrada_, 0);
  }

  void printButtonWithoutThePaymentForm() {
    ActivateTaxpayer(kA);
    monthly::frmHeadDDJJm w;
    w.show();
    QVERIFY(de().rsHeadDDJJMensual.Find(QStringLiteral("NroAnticipo = 1")));
    QTest::mouseClick(w.cmdImprimirAnticipo, Qt::LeftButton);
    COMPARE_ONLY_MESSAGE(core::kVentanaNoDisponible, int(ui::vbOKOnly), QStringLiteral("VORKAL"));
    QCOMPARE(Marca(kA, 1), 0);
  }
};

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// after it.
QTEST_MAIN(TstImpresion)
#include "tst_impresion.moc"
