// Measures the annual declaration window's loaders against the commands they run, on a taxpayer with
// 30 declarations of 48 lines each among 10,000 taxpayers: the loaders bind grids, boxes and combos
// to what the commands return, and should cost at most 3x the commands alone. Prints the ratio of this
// one run, the median over pairs of back-to-back runs of the two (bench/paired.h).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include "annual/frmheadddjj.h"
#include "core/dataenvironment.h"
#include "declaraciones/panel_retenciones.h"
#include "goal.h"
#include "paired.h"
#include "platform/db/connection.h"
#include "platform/db/criteria.h"
#include "platform/ui/msgbox.h"

namespace {

// Fill numbers the taxpayers 1001 to 11000, so 6001 is the row made at i = 5000, halfway through
// the table. It has to stay inside that range for the Find in main to land on it.
constexpr qint64 kTaxpayer = 6001;

// Writes the data set in one transaction, so that its 13,313 inserts share a single commit instead
// of paying for one each. Of those, 10,000 are taxpayers, 13 are the agent and the providers, and
// 3,300 belong to the 30 declarations at 110 rows each: a header, a payment, 48 amounts, 48
// withholdings and 12 provider links.
void Fill(db::Connection& cn) {
  cn.BeginTrans();
  for (int i = 0; i < 10000; ++i)
    cn.Execute(QStringLiteral("INSERT INTO Contribuyentes (NIbrutos, Nombre, FechaInscripcion) VALUES (?, ?, '2010-01-01')"),
               {1001 + i, QStringLiteral("CONTRIBUYENTE %1").arg(i, 5, 10, QLatin1Char('0'))});
  cn.Execute(QStringLiteral("INSERT INTO AgentesRetencion (AgenteRetencion, Nombre) VALUES (10010, 'AGENTE')"));
  for (int p = 1; p <= 12; ++p)
    cn.Execute(QStringLiteral("INSERT INTO Proveedores (Proveedor, Nombre, CodPostal, CodSubPostal) VALUES (?, ?, 6300, 0)"),
               {p, QStringLiteral("PROVEEDOR %1").arg(p)});
  for (int anio = 2015; anio <= 2024; ++anio) {
    for (int nro = 0; nro <= 2; ++nro) {
      // These values head the parameter list of each insert below, so their order has to match the
      // first three columns named in those statements.
      const QVariantList k = {kTaxpayer, anio, nro};
      cn.Execute(QStringLiteral("INSERT INTO HeadDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, PeriodoDesde, PeriodoHasta) "
                                "VALUES (?, ?, ?, ?, ?)"),
                 k + QVariantList{QStringLiteral("%1-01-01").arg(anio), QStringLiteral("%1-12-31").arg(anio)});
      cn.Execute(QStringLiteral("INSERT INTO PagosDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Fecha_1, Depositado_1) "
                                "VALUES (?, ?, ?, ?, 150.5)"),
                 k + QVariantList{QStringLiteral("%1-02-15").arg(anio)});
      for (int line = 0; line < 48; ++line) {
        cn.Execute(QStringLiteral("INSERT INTO MontosImponiblesDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, Actividad, "
                                  "Alicuota, Imponible1, Imponible6, Unidades1, Nomenclador) VALUES (?, ?, ?, ?, ?, "
                                  "1234.5, 99.99, 3, 3)"),
                   k + QVariantList{611001 + line / 4, 1 + line % 4});
        // The vouchers C-0 to C-47 tell the rows of a declaration apart, since each Anticipo value
        // from 1 to 12 comes up four times with the same date, agent and amount.
        cn.Execute(QStringLiteral("INSERT INTO RetencionesxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, Fecha, "
                                  "Comprobante, AgenteRetencion, ImporteRetenido) VALUES (?, ?, ?, ?, ?, ?, 10010, 12.5)"),
                   k + QVariantList{1 + line % 12, QStringLiteral("%1-03-10").arg(anio), QStringLiteral("C-%1").arg(line)});
      }
      for (int p = 1; p <= 12; ++p)
        cn.Execute(QStringLiteral("INSERT INTO ProveedoresxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Proveedor, ModoCompra) "
                                  "VALUES (?, ?, ?, ?, 1)"),
                   k + QVariantList{p});
    }
  }
  cn.CommitTrans();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Set before the window exists, so that a message box raised while it loads cannot hold up an
  // unattended run.
  ui::testing::SetTestMode(true);
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).absoluteFilePath(QStringLiteral("bench.mdb"));
  db::CreateDatabaseIfMissing(path, {QStringLiteral(VORKAL_DATA_DIR "/schema.sql"), QStringLiteral(VORKAL_DATA_DIR "/seed.sql")});
  core::DataEnvironment& de = core::de();
  // The path has to be set before EnsureOpen, and Fill needs the open connection. The window and
  // the bare commands then work on this one environment and its recordsets.
  de.SetDatabasePath(path);
  de.EnsureOpen();
  Fill(de.cn);
  de.Contribuyentes();
  // The window is built without arguments, so the taxpayer is chosen here, by making it the
  // current row of the shared recordset first.
  de.rsContribuyentes.Find(db::Criterion::Equals(QStringLiteral("NIbrutos"), kTaxpayer));

  QElapsedTimer t;
  t.start();
  annual::frmHeadDDJJ window;
  const double opening = t.nsecsElapsed() / 1e6;

  // What the loaders run, through the data layer, for the declaration the window opens on.
  const QVariant anio = de.rsHeadDDJJAnual.Value(QStringLiteral("AnioDDJJ"));
  // Both keys are held as copies, so they stay fixed while the commands below reload the recordset
  // they were read from.
  const QVariant nro = de.rsHeadDDJJAnual.Value(QStringLiteral("NroDDJJ"));
  const auto commands = [&] {
    de.HeadDDJJAnual(kTaxpayer);
    de.ObtieneUltimoNroDDJJ(kTaxpayer, anio);
    de.MontosImponiblesDDJJAnual(kTaxpayer, anio, nro);
    de.ObtieneNomenclador(anio);
    // The order matters here: this command takes its code list from the row ObtieneNomenclador has
    // just fetched, and the next one takes its activity from the current row of
    // MontosImponiblesDDJJAnual.
    de.ActxContribxNomencl(kTaxpayer, de.rsObtieneNomenclador.Value(QStringLiteral("Nomenclador")), anio,
                           QStringLiteral("12"));
    de.CargaAlicuotasxActividad(anio, de.rsMontosImponiblesDDJJAnual.Value(QStringLiteral("Actividad")));
    de.PagosDDJJAnual(kTaxpayer, anio, nro);
    de.ProveedoresxDDJJ(kTaxpayer, anio, nro);
    de.Proveedores();
    de.RetencionesxDDJJ(kTaxpayer, anio, nro);
  };
  const auto loaders = [&] {
    window.Cargar_Cabeceras(true, false);
    window.Cargar_Montos_Imponibles();
    window.Cargar_Pagos();
    window.Cargar_Proveedores_DDJJ();
    window.Retenciones->Cargar_Retenciones();
  };
  // The first callable is the measured side and the second the reference, so swapping them would
  // invert the ratio. Loaders at 12 ms against commands at 4 ms would give 3.00, just within the
  // goal.
  const vorkal::bench::PairedRatio r = vorkal::bench::MeasurePaired(
      21, [&] { return vorkal::bench::TimeMs(loaders); }, [&] { return vorkal::bench::TimeMs(commands); });

  QTextStream out(stdout);
  out << "annual window: taxpayer with " << de.rsHeadDDJJAnual.RecordCount() << " declarations, "
      << de.rsMontosImponiblesDDJJAnual.RecordCount() << " lines in the one shown, among 10,000 taxpayers\n";
  out << QString::asprintf("window opening (build + Form_Load):           %8.2f ms\n", opening);
  out << QString::asprintf("commands the loaders run, median of %d:        %8.2f ms\n", r.pairs, r.referenceMs);
  out << QString::asprintf("the six loaders, median of %d:                %8.2f ms  (%.2fx the commands, goal <= 3x)\n",
                           r.pairs, r.measuredMs, r.ratio);
  // ReportGoal prints through stdio, so the text still buffered in this stream has to go out first
  // or the goal line could overtake it.
  out.flush();
  vorkal::bench::ReportGoal("annual window: loaders vs the commands they run", r.ratio, 3.0);
  de.CloseAll();
  return 0;
}
