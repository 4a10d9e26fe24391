// Every register window built on the register skeleton, and the taxpayer's activities and firm members:
// a delete answered with Cancel changes nothing, the row the user chose stays current; answered with OK,
// exactly that row is gone.
#include <QDialog>
#include <QtTest>
#include <functional>
#include <memory>

#include "core/dataenvironment.h"
#include "platform/db/recordset.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/msgbox.h"
#include "registers/frmactividadesxcontribuyente.h"
#include "registers/frmagenteretencion.h"
#include "registers/frmcotizacion.h"
#include "registers/frmintegrantes.h"
#include "registers/frmproveedores.h"
#include "registers/frmvencimientos.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"

using testsupport::CountRows;
using testsupport::Exec;
using testsupport::Scalar;

namespace {

// Runs one delete scenario over several register windows, each described by data. DelRegistro
// turns a window name into a Registro: how to seed the rows, how to build the window, and which
// column and value pick the row to delete. The test seeds, builds the window, makes that row
// current and presses cmdBorrar twice, first with Cancel queued and then with OK. Since init
// replaces the database for each data row, the seeding has to run after it, and it runs before the
// window is built so that the rows are there to be listed.
constexpr qint64 kFirma = 4000;

// A register: how its rows are laid out, how the window is made, and which column tells its rows apart.
struct Registro {
  // Writes the rows through the connection that init has just set up, so it is stored as a
  // function here and called later by the test.
  std::function<void()> filas;
  std::function<std::unique_ptr<QDialog>()> ventana;
  QString tabla;
  // Used both as a recordset field name and as a column in the WHERE text of CountRows, so it has
  // to be spelled as in the table.
  QString columna;
  QVariant elegida;  // the value of that column in the row the user clicks
};

// Gives every window class the same signature, so that each instance fits the ventana field. The
// result converts to a pointer to QDialog, whose virtual destructor destroys the real window.
template <typename W>
std::unique_ptr<QDialog> Hacer() {
  return std::make_unique<W>();
}

// Each set seeds three rows and chooses the middle one, so a window that slipped to a neighbouring
// row would be noticed. A name that matches no branch gets the activities set at the end; a new
// window therefore needs its own branch above it.
Registro DelRegistro(const QString& nombre) {
  if (nombre == QLatin1String("frmProveedores"))
    return {[] {
              Exec(QStringLiteral("INSERT INTO Proveedores (Proveedor, Nombre, CodPostal, CodSubPostal) VALUES "
                                  "(901,'ZZA PRIMERO',6300,0), (902,'ZZB SEGUNDO',6300,0), (903,'ZZC TERCERO',6300,0)"));
            },
            Hacer<registers::frmProveedores>, QStringLiteral("Proveedores"), QStringLiteral("Proveedor"), 902};
  if (nombre == QLatin1String("frmAgenteRetencion"))
    return {[] {
              Exec(QStringLiteral("INSERT INTO AgentesRetencion (AgenteRetencion, Nombre, Marca) VALUES "
                                  "(900011,'ZZA PRIMERO',NULL), (900022,'ZZB SEGUNDO',NULL), "
                                  "(900033,'ZZC TERCERO',NULL)"));
            },
            Hacer<registers::frmAgenteRetencion>, QStringLiteral("AgentesRetencion"),
            QStringLiteral("AgenteRetencion"), 900022};
  if (nombre == QLatin1String("frmVencimientos"))
    return {[] {
              Exec(QStringLiteral("INSERT INTO Vencimientos (AnioAnticipo, Anticipo, FechaVto, PorcInteres) VALUES "
                                  "(2090,1,'2090-02-15',1), (2090,2,'2090-03-15',1), (2090,3,'2090-04-15',1)"));
            },
            Hacer<registers::frmVencimientos>, QStringLiteral("Vencimientos"), QStringLiteral("FechaVto"),
            QStringLiteral("2090-03-15")};
  if (nombre == QLatin1String("frmCotizacion"))
    return {[] {
              // The three rates share one existing currency, so the date alone tells them apart.
              const QVariant moneda = Scalar(QStringLiteral("SELECT MIN(Moneda) FROM TSMonedas"));
              for (const char* fecha : {"2090-01-10", "2090-01-11", "2090-01-12"})
                Exec(QStringLiteral("INSERT INTO Cotizacion (Moneda, Fecha, Cotizacion) VALUES (?,?,1)"),
                     {moneda, QLatin1String(fecha)});
            },
            Hacer<registers::frmCotizacion>, QStringLiteral("Cotizacion"), QStringLiteral("Fecha"),
            QStringLiteral("2090-01-11")};
  if (nombre == QLatin1String("frmIntegrantes"))
    return {[] {
              const QVariant tipo = Scalar(QStringLiteral("SELECT MIN(TipoDoc) FROM TSTipoDocumento"));
              // The firm and the document type are the same in the three rows; the number alone
              // differs.
              for (int doc : {11111111, 22222222, 33333333})
                Exec(QStringLiteral("INSERT INTO IntegrantesFirma (NIbrutos, TipoDoc, NroDoc, Nombre) VALUES "
                                    "(?,?,?,?)"),
                     {kFirma, tipo, doc, QStringLiteral("SOCIO %1").arg(doc)});
            },
            Hacer<registers::frmIntegrantes>, QStringLiteral("IntegrantesFirma"), QStringLiteral("NroDoc"),
            22222222};
  // frmActividadesxContribuyente: the secondary activities (deleting the main one warns first).
  return {[] {
            // For i = 2 this gives code 999992 with type 3, the chosen row. The types run from 2
            // to 4, which keeps the main activity, type 1, out of the set.
            for (int i = 1; i <= 3; ++i) {
              Exec(QStringLiteral("INSERT INTO Actividades (Nomenclador, Actividad, Nombre) VALUES (2, ?, ?)"),
                   {999990 + i, QStringLiteral("PRUEBA %1").arg(i)});
              Exec(QStringLiteral("INSERT INTO ActividadesContribuyente (NIbrutos, Nomenclador, TipoActividad, "
                                  "Actividad, FechaInicio) VALUES (?, 2, ?, ?, '2005-01-01')"),
                   {kFirma, i + 1, 999990 + i});
            }
          },
          Hacer<registers::frmActividadesxContribuyente>, QStringLiteral("ActividadesContribuyente"),
          QStringLiteral("TipoActividad"), 3};
}

}  // namespace

class TstBorradoCancelado : public QObject {
  Q_OBJECT

  std::unique_ptr<testsupport::TestDatabase> db_;

 private slots:
  void init() {
    ui::testing::SetTestMode(true);
    ui::testing::ClearLog();
    db_ = std::make_unique<testsupport::TestDatabase>();
    QVERIFY(db_->IsValid());
    // The firm must exist before it is made active; the firm member and activity rows seeded later
    // carry its number too.
    Exec(QStringLiteral("INSERT INTO Contribuyentes (NIbrutos, Nombre, FechaInscripcion, TipoEmpresa) VALUES "
                        "(?, 'FIRMA SA', '2000-01-01', 2)"),
         {kFirma});
    testsupport::ActivateTaxpayer(kFirma);
  }
  void cleanup() {
    ui::testing::ClearLog();
    db_.reset();
  }

  void cancelledDeleteKeepsTheChosenRow_data() {
    QTest::addColumn<QString>("ventana");
    for (const char* v : {"frmProveedores", "frmAgenteRetencion", "frmVencimientos", "frmCotizacion", "frmIntegrantes",
                          "frmActividadesxContribuyente"})
      QTest::newRow(v) << QString::fromLatin1(v);
  }
  void cancelledDeleteKeepsTheChosenRow() {
    QFETCH(QString, ventana);
    const Registro r = DelRegistro(ventana);
    r.filas();
    std::unique_ptr<QDialog> w = r.ventana();
    w->show();
    auto* grid = testsupport::RequiredControl<ui::DataGrid>(w.get(), QStringLiteral("DataGrid1"));
    db::Recordset* rs = grid->DataSource();
    QVERIFY(rs);
    // Stays -1 until a row matches, which also ends the loop. Both sides are compared as text, so
    // a number such as 902 or a date such as 2090-03-15 matches whatever type the recordset holds.
    int fila = -1;
    for (int i = 0; i < rs->RecordCount() && fila < 0; ++i)
      if (rs->ValueAt(i, rs->FieldIndex(r.columna)).toString() == r.elegida.toString()) fila = i;
    QVERIFY2(fila >= 0, "the chosen row is not listed");
    // The user clicks the row (not the first one, unless the list begins with it).
    grid->setCurrentIndex(grid->model()->index(fila, 1));
    // Positions count from 0 here, so the recordset position equals the grid row.
    QCOMPARE(rs->AbsolutePosition(), fila);
    const qint64 antes = CountRows(r.tabla);

    // The answer is queued before the click, because the question is asked and answered while the
    // click is still running.
    ui::testing::QueueAnswer(ui::vbCancel);
    testsupport::ClickEnabled(w.get(), QStringLiteral("cmdBorrar"));
    QCOMPARE(ui::testing::Log().size(), 1);
    QCOMPARE(ui::testing::LastMessage().buttons, ui::vbOKCancel | ui::vbCritical | ui::vbDefaultButton2);
    QCOMPARE(CountRows(r.tabla), antes);
    // The table, the recordset and the grid are checked separately: the row could survive in the
    // table while the cursor had moved to another one.
    QCOMPARE(rs->Value(r.columna).toString(), r.elegida.toString());
    QCOMPARE(grid->currentIndex().row(), fila);

    // The question asked again is about the same row; OK deletes exactly it.
    const QString pregunta = ui::testing::LastMessage().prompt;
    // With the log emptied, its first entry below is the second question.
    ui::testing::ClearLog();
    ui::testing::QueueAnswer(ui::vbOK);
    testsupport::ClickEnabled(w.get(), QStringLiteral("cmdBorrar"));
    QCOMPARE(ui::testing::Log().first().prompt, pregunta);
    QCOMPARE(CountRows(r.tabla), antes - 1);
    // One row fewer would also be true if a neighbour had been deleted; no row left with the
    // chosen value shows that the right one went.
    QCOMPARE(CountRows(r.tabla, r.columna + QStringLiteral(" = ?"), {r.elegida}), qint64(0));
    w.reset();
  }
};

QTEST_MAIN(TstBorradoCancelado)
#include "tst_borrado_cancelado.moc"
