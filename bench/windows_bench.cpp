// Times of the program's own work over large data, measured here rather than asserted in the tests:
// the monthly tax over 5,000 activity lines, the main window's start-up over 5,000 taxpayers, and the
// taxpayer window opening on them and browsing 20 rows. Runs on the offscreen platform.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include "core/currency.h"
#include "core/dataenvironment.h"
#include "core/impuesto.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/sys/settings.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/msgbox.h"
#include "shell/frmmenu.h"
#include "shell/ventanas.h"
#include "taxpayers/frmcontribuyente.h"

namespace {

// Elapsed time in milliseconds, kept fractional by dividing the nanosecond count: 2,500,000 ns
// gives 2.5.
double Ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// Creates the table and its rows in a database of its own and starts the clock only after the
// recordset is open, so the figure covers the call to Calcula_Impuesto_Anticipo and not the
// inserts.
double Impuesto(const QString& folder) {
  db::Connection cn;
  cn.Create(QDir(folder).absoluteFilePath(QStringLiteral("lineas.db")));
  // The recursive query counts i from 1 to 5000, so row 1 gets a MontoMinimo of 4999 and row 5000
  // gets 0; the descending order below therefore follows i.
  cn.ExecuteScript(QStringLiteral(
      "CREATE TABLE Lineas (Actividad INTEGER, Alicuota INTEGER, ImponibleMensual REAL, Unidades REAL,"
      " Importe REAL, MontoMinimo REAL, MontoxUnidad REAL, Maximo REAL);"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)"
      " INSERT INTO Lineas SELECT i, 1, 1037, 0, 3, 5000 - i, 0, 0 FROM n;"));
  db::Recordset rs;
  rs.Open(cn, QStringLiteral("SELECT * FROM Lineas ORDER BY MontoMinimo DESC"));
  QElapsedTimer t;
  t.start();
  Currency minimo;
  QString impuesto;
  Calcula_Impuesto_Anticipo(rs, minimo, impuesto);
  return Ms(t);
}

}  // namespace

int main(int argc, char** argv) {
  // Qt chooses its platform plugin while QApplication is constructed, so the variable has to be
  // set before that line.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ui::testing::SetTestMode(true);
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).absoluteFilePath(QStringLiteral("VORKAL.mdb"));
  db::CreateDatabaseIfMissing(path, {QStringLiteral(VORKAL_DATA_DIR "/schema.sql"),
                                     QStringLiteral(VORKAL_DATA_DIR "/seed.sql")});
  {
    db::Connection cn;
    cn.Open(path);
    // The numbers run from 1000001 to 1005000. With i = 4321 the row is taxpayer 1004321,
    // TipoEmpresa 1 and EstadoCivil 2, the one stored in the settings below.
    cn.Execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
        "INSERT INTO Contribuyentes (NIbrutos, Nombre, DomicilioFiscal, CodPostalFiscal, CodSubPostalFiscal, "
        "TipoEmpresa, EstadoCivil) SELECT 1000000 + i, 'CONTRIBUYENTE ' || i, 'CALLE ' || i, 6300, 0, i % 3, "
        "1 + i % 3 FROM n"));
  }
  core::SetCarpetaPrograma(dir.path());
  sys::SetSettingsFile(QDir(dir.path()).absoluteFilePath(QStringLiteral("settings.ini")));
  sys::SaveSetting(sys::kSettingsApp, sys::kSettingsSection, sys::kSettingsKeyNIbrutos, QStringLiteral("1004321"));

  const double impuesto = Impuesto(dir.path());

  QElapsedTimer t;
  t.start();
  core::frmMenu menu;
  const bool ok = menu.Form_Load();
  menu.show();
  // Returns false when the window is not exposed before the wait times out. The wait counts in the
  // start-up figure, and a false result adds the failure note to its line.
  const bool expuesta = QTest::qWaitForWindowExposed(&menu);
  const double arranque = Ms(t);

  t.restart();
  {
    // The clock is read after this block closes, so the figure also includes building, leaving and
    // destroying the window.
    taxpayers::frmContribuyente w(nullptr, core::ModoVentana::Registro);
    w.show();
    for (int i = 0; i < 20; ++i) QTest::keyClick(w.DataGrid1, Qt::Key_Down);
    w.cmdSalir_Click();
  }
  const double ventana = Ms(t);
  menu.Form_Unload();

  QTextStream out(stdout);
  out << QString::asprintf("monthly tax over 5,000 lines:                    %8.2f ms\n", impuesto);
  out << QString::asprintf("start-up over 5,000 taxpayers (main window):     %8.2f ms%s\n", arranque,
                           ok && expuesta ? "" : "  (the start-up failed)");
  out << QString::asprintf("taxpayer window on 5,000 rows, 20 rows browsed:  %8.2f ms\n", ventana);
  // The recordsets are closed before the connection.
  core::de().CloseAll();
  core::de().cn.Close();
  return 0;
}
