// The new-declaration dialog frmNDDJJAnual, driven by its controls: numbering from the year, the year
// without rates, the period from the taxpayer's registration and cessation, the Save's refusals, the
// duplicate message with nothing half-written, Cancel, and its opening by form name.
#include <QtTest>
#include <memory>
#include <QLabel>
#include <QLineEdit>

#include "annual/frmnddjjanual.h"
#include "annual/registro_ventanas.h"
#include "core/dataenvironment.h"
#include "shell/ventanas.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/msgbox.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"
#include "annual/fixture_ddjj.h"

using annual::frmNDDJJAnual;
using core::de;
using testsupport::ActivateTaxpayer;
using testsupport::CountRows;
using testsupport::Exec;
using testsupport::Prompts;
using annualtest::Cabecera;

namespace {

constexpr qint64 kNib = 2500;
const QString kAtencion = QStringLiteral("Atención");

void Contribuyente(qint64 nib, const QVariant& inscripcion, const QVariant& cese = {}) {
  annualtest::Contribuyente(nib, QStringLiteral("CONTRIBUYENTE %1").arg(nib), inscripcion, cese);
}

QString Periodo(qint64 nib, int anio, int nro) {
  return testsupport::Scalar(QStringLiteral("SELECT PeriodoDesde || '|' || PeriodoHasta FROM HeadDDJJAnual "
                                            "WHERE NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ?"),
                             {nib, anio, nro})
      .toString();
}

}  // namespace

class TstFrmNDDJJAnual : public testsupport::FormTest<frmNDDJJAnual> {
  Q_OBJECT

  std::unique_ptr<testsupport::TestDatabase> db_;

  void Anio(const QString& anio) {
    Type(QStringLiteral("txtAnioDDJJ"), anio);
    W().txtAnioDDJJ_LostFocus();
  }

 private slots:
  void init() {
    db_ = std::make_unique<testsupport::TestDatabase>();
    QVERIFY(db_->IsValid());
  }
  void cleanup() {
    w_.reset();
    ui::testing::ClearDialogs();
    db_.reset();
  }

  void numeracion_data() {
    QTest::addColumn<QList<int>>("enArchivo");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("etiqueta");
    QTest::newRow("first of the year") << QList<int>{} << QStringLiteral("0") << QStringLiteral("Original");
    QTest::newRow("0 and 2 on file") << QList<int>{0, 2} << QStringLiteral("3") << QStringLiteral("Rectificativa");
  }
  void numeracion() {
    QFETCH(QList<int>, enArchivo);
    Contribuyente(kNib, QStringLiteral("2000-01-01"));
    for (int n : enArchivo) Cabecera(kNib, 2016, n);
    Cabecera(kNib, 2017, 5);  // another year does not count
    ActivateTaxpayer(kNib);
    Anio(QStringLiteral("2016"));
    QTEST(W().txtNroDDJJ->text(), "numero");
    QTEST(W().Label2->text(), "etiqueta");
    QVERIFY(Prompts().isEmpty());
  }

  void sinAlicuotas() {
    Contribuyente(kNib, QStringLiteral("2000-01-01"));
    ActivateTaxpayer(kNib);
    Anio(QStringLiteral("2030"));
    COMPARE_ONLY_MESSAGE(QStringLiteral("Atención !!!  El año de Ingresado no posee Alicuotas cargadas"),
                         int(ui::vbCritical), kAtencion);
    QCOMPARE(W().txtNroDDJJ->text(), QString());
  }

  // The year box takes digits only, typed or pasted.
  void anioSoloDigitos() {
    Contribuyente(kNib, QStringLiteral("2000-01-01"));
    ActivateTaxpayer(kNib);
    W().txtAnioDDJJ->insert(QStringLiteral("20x6"));
    QCOMPARE(W().txtAnioDDJJ->text(), QString());
    W().txtAnioDDJJ->insert(QStringLiteral("2016"));
    QCOMPARE(W().txtAnioDDJJ->text(), QStringLiteral("2016"));
  }

  void anioVacio() {
    Contribuyente(kNib, QStringLiteral("2000-01-01"));
    ActivateTaxpayer(kNib);
    Anio(QString());
    QCOMPARE(W().txtAnioDDJJ->text(), QStringLiteral("0"));
    QCOMPARE(W().txtNroDDJJ->text(), QString());
    QVERIFY(Prompts().isEmpty());
  }

  void periodo_data() {
    QTest::addColumn<QVariant>("inscripcion");
    QTest::addColumn<QVariant>("cese");
    QTest::addColumn<QString>("periodo");
    QTest::newRow("registered in the year") << QVariant(QStringLiteral("2016-03-15")) << QVariant()
                                            << QStringLiteral("2016-03-15|2016-12-31");
    QTest::newRow("ceased in the year") << QVariant(QStringLiteral("2000-01-01")) << QVariant(QStringLiteral("2016-06-30"))
                                        << QStringLiteral("2016-01-01|2016-06-30");
    QTest::newRow("both in the year") << QVariant(QStringLiteral("2016-03-15")) << QVariant(QStringLiteral("2016-06-30"))
                                      << QStringLiteral("2016-03-15|2016-06-30");
    QTest::newRow("ceased later") << QVariant(QStringLiteral("2000-01-01")) << QVariant(QStringLiteral("2018-02-01"))
                                  << QStringLiteral("2016-01-01|2016-12-31");
    QTest::newRow("no registration date") << QVariant() << QVariant() << QStringLiteral("2016-01-01|2016-12-31");
  }
  void periodo() {
    QFETCH(QVariant, inscripcion);
    QFETCH(QVariant, cese);
    Contribuyente(kNib, inscripcion, cese);
    ActivateTaxpayer(kNib);
    Anio(QStringLiteral("2016"));
    Click(QStringLiteral("cmdGrabar"));
    QVERIFY2(Prompts().isEmpty(), qPrintable(Prompts().join(QLatin1Char('|'))));
    QTEST(Periodo(kNib, 2016, 0), "periodo");
    QCOMPARE(CountRows(QStringLiteral("PagosDDJJ"), QStringLiteral("NIbrutos = ? AND AnioDDJJ = 2016 AND NroDDJJ = 0 "
                                                                    "AND OtrosPagos = 0 AND Depositado_6 = 0"),
                       {kNib}),
             1);
    QVERIFY(W().Grabada());
    QCOMPARE(W().result(), int(QDialog::Accepted));
    QCOMPARE(de().rsHeadDDJJAnual.Long(QStringLiteral("AnioDDJJ")), 2016);
    QCOMPARE(de().rsHeadDDJJAnual.Long(QStringLiteral("NroDDJJ")), 0);
  }

  void rechazos_data() {
    QTest::addColumn<QString>("anio");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("empty") << QString() << QStringLiteral("Atención !!!  El Anio DD.JJ. es de ingreso obligatorio");
    QTest::newRow("year 0") << QStringLiteral("0") << QStringLiteral("Atención !!!  El Anio DD.JJ. es de ingreso obligatorio");
    QTest::newRow("before the registration year")
        << QStringLiteral("2009")
        << QStringLiteral("Atención !!!  La Fecha de Inscripción del Contribuyente el mayor que el Período Desde");
    QTest::newRow("after the cessation year")
        << QStringLiteral("2019")
        << QStringLiteral("Atención !!!  El Contribuyente Cesó sus actividades con anterioridad al año indicado");
    QTest::newRow("without rates") << QStringLiteral("2014")
                                   << QStringLiteral("Atención !!!  El año de Ingresado no posee Alicuotas cargadas");
  }
  void rechazos() {
    QFETCH(QString, anio);
    QFETCH(QString, mensaje);
    Contribuyente(kNib, QStringLiteral("2010-03-15"), QStringLiteral("2018-06-30"));
    ActivateTaxpayer(kNib);
    W().txtAnioDDJJ->setText(anio);
    W().cmdGrabar_Click();
    COMPARE_ONLY_MESSAGE(mensaje, int(ui::vbCritical), kAtencion);
    QCOMPARE(CountRows(QStringLiteral("HeadDDJJAnual")), 0);
    QCOMPARE(CountRows(QStringLiteral("PagosDDJJ")), 0);
    QVERIFY(!W().Grabada());
    QVERIFY(W().isVisible());
  }

  // The number shown is worked out again at Save: a declaration stored meanwhile is not overwritten.
  void numeroRecalculado() {
    Contribuyente(kNib, QStringLiteral("2000-01-01"));
    ActivateTaxpayer(kNib);
    Anio(QStringLiteral("2016"));
    QCOMPARE(W().txtNroDDJJ->text(), QStringLiteral("0"));
    Cabecera(kNib, 2016, 0);
    ui::testing::QueueAnswer(ui::vbNo);
    W().cmdGrabar_Click();
    QCOMPARE(CountRows(QStringLiteral("HeadDDJJAnual"), QStringLiteral("NroDDJJ = 1")), 1);
  }

  // A payments row without its header: the dialog's duplicate message, and the header is not kept.
  void duplicado() {
    Contribuyente(kNib, QStringLiteral("2000-01-01"));
    Exec(QStringLiteral("INSERT INTO PagosDDJJ (NIbrutos, AnioDDJJ, NroDDJJ) VALUES (?, 2016, 0)"), {kNib});
    ActivateTaxpayer(kNib);
    Anio(QStringLiteral("2016"));
    W().cmdGrabar_Click();
    COMPARE_ONLY_MESSAGE(QStringLiteral("Atención !!!  DD.JJ. Existente"), int(ui::vbCritical), kAtencion);
    QCOMPARE(CountRows(QStringLiteral("HeadDDJJAnual")), 0);
    QVERIFY(!W().Grabada());
    QVERIFY(W().isVisible());
  }

  void cancelar() {
    Contribuyente(kNib, QStringLiteral("2000-01-01"));
    Cabecera(kNib, 2017, 0);
    ActivateTaxpayer(kNib);
    Anio(QStringLiteral("2016"));
    Click(QStringLiteral("cmdCancelar"));
    QCOMPARE(CountRows(QStringLiteral("HeadDDJJAnual")), 1);
    QCOMPARE(W().result(), int(QDialog::Rejected));
    QCOMPARE(de().rsHeadDDJJAnual.RecordCount(), 1);
  }

  // Other windows open it by its form name or through Mostrar, and learn whether it stored one.
  void porNombre() {
    Contribuyente(kNib, QStringLiteral("2000-01-01"));
    ActivateTaxpayer(kNib);
    annual::RegistrarVentanas();
    ui::testing::OnModal(QStringLiteral("frmNDDJJAnual"), [](QDialog* d) {
      auto* dlg = qobject_cast<frmNDDJJAnual*>(d);
      if (!dlg) testsupport::Stop(QStringLiteral("not the new-declaration dialog"));
      testsupport::Retype(dlg->txtAnioDDJJ, QStringLiteral("2016"));
      dlg->txtAnioDDJJ_LostFocus();
      testsupport::ClickEnabled(d, QStringLiteral("cmdGrabar"));
    });
    QVERIFY(core::MostrarVentana(QStringLiteral("frmNDDJJAnual"), nullptr));
    QCOMPARE(ui::testing::DialogLog().last().title, QStringLiteral("Nueva DD.JJ. Anual"));
    QCOMPARE(CountRows(QStringLiteral("HeadDDJJAnual")), 1);
    QVERIFY(frmNDDJJAnual::Mostrar(nullptr));
    QCOMPARE(CountRows(QStringLiteral("HeadDDJJAnual"), QStringLiteral("NroDDJJ = 1")), 1);
  }
};

QTEST_MAIN(TstFrmNDDJJAnual)
#include "tst_frmnddjjanual.moc"
