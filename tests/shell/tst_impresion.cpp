// The main window's report control CryImpresion: one object reached with or without the main window,
// holding the database's connect text from the load and reading through the data environment.
#include <QtTest>

#include <memory>

#include "core/dataenvironment.h"
#include "shell/frmmenu.h"
#include "shell/impresion.h"
#include "support/reports.h"
#include "support/testdb.h"

class TstImpresion : public QObject {
  Q_OBJECT

  std::unique_ptr<testsupport::ProgramFolder> folder_;

 private slots:
  void init() {
    folder_ = std::make_unique<testsupport::ProgramFolder>(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(folder_->IsValid());
    folder_->Exec(QStringLiteral("INSERT INTO tmpHeadDDJJMensual (NIbrutos, Anticipo) VALUES (1234, 3)"));
    testsupport::WriteReportFile(folder_->Path(), QStringLiteral("qzn1217.rpt"), R"({
      "format": "vorkal-layout/1",
      "datasets": { "main": { "sql": "SELECT NIbrutos, Anticipo FROM tmpHeadDDJJMensual", "rows": "one" } },
      "subreports": { "Actividades": "main" },
      "elements": [ { "kind": "field", "x": 0, "y": 0, "w": 30, "h": 5, "column": "NIbrutos" } ] })");
  }

  void cleanup() {
    core::CryImpresion().ClearCaptures();
    core::CryImpresion().SetReportFile(QString());
    folder_.reset();
  }

  // A window tested on its own prints through the same control; the data environment's connection opens
  // on demand.
  void printsWithoutTheMainWindow() {
    core::de().SetDatabasePath(folder_->DatabasePath());
    QVERIFY(!core::de().cn.IsOpen());
    report::ReportControl& c = core::CryImpresion();
    QCOMPARE(c.Connect(), core::kConnectImpresion);
    c.SetReportFile(core::CarpetaPrograma() + QStringLiteral("\\qzn1217.rpt"));
    c.SetWindowTitle(QStringLiteral("Impresión de la DD.JJ. Mensual"));
    c.Print();  // the Window destination captures in test mode
    QCOMPARE(c.Captures().size(), 1);
    QCOMPARE(c.LastCapture().rows.value(QStringLiteral("main")).first().value(QStringLiteral("NIbrutos")).toInt(), 1234);
  }

  void theMainWindowHoldsIt() {
    core::frmMenu menu;
    QCOMPARE(&menu.CryImpresion, &core::CryImpresion());
    menu.CryImpresion.SetReportFile(core::CarpetaPrograma() + QStringLiteral("\\qzn1217.rpt"));
    menu.CryImpresion.SetConnect(QStringLiteral("otro"));
    menu.CryImpresion.SelectSubreport(QStringLiteral("actividades"));
    QVERIFY(menu.Form_Load());
    QCOMPARE(menu.CryImpresion.SelectedSubreport(), QString());
    QCOMPARE(menu.CryImpresion.Connect(), QStringLiteral("VORKAL.mdb;pwd=zqk"));
    menu.CryImpresion.Print();
    QCOMPARE(menu.CryImpresion.LastCapture().connects.value(QString()), QStringLiteral("VORKAL.mdb;pwd=zqk"));
  }
};

QTEST_MAIN(TstImpresion)
#include "tst_impresion.moc"
