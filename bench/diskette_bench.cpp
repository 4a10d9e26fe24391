// Measures the annual declaration's diskette file against the six commands it runs, on a declaration
// with 48 taxable-amount lines, 200 withholdings, 50 providers and 10 firm members: building the whole
// file in memory (commands, rows, records, control number and bytes) should cost at most twice the
// commands alone. The ratio is the median over pairs of back-to-back runs of the two (bench/paired.h).
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include "annual_print/diskette_grabar.h"
#include "goal.h"
#include "paired.h"
#include "core/dataenvironment.h"
#include "platform/db/connection.h"
#include "platform/ui/msgbox.h"

namespace {

// These three values form the key of the only declaration in this database. Fill stores its rows
// under them and both timed sides look them up by them, so a change here carries through, except
// for the dates Fill writes as 2023 literals.
constexpr qint32 kTaxpayer = 1234567;
constexpr qint32 kAnio = 2023;
constexpr qint32 kNro = 0;

// Stores one taxpayer with one declaration, 362 rows in all, inside a single transaction so that
// the inserts share one commit. The row counts set how much work each side of the ratio has, so
// changing a loop bound changes what the figure means.
void Fill(db::Connection& cn) {
  cn.BeginTrans();
  cn.Execute(QStringLiteral("INSERT INTO Contribuyentes (NIbrutos, Nombre, FechaInscripcion, CodPostalFiscal, "
                            "CodSubPostalFiscal, CodPostalComercial, CodSubPostalComercial, Cuit) "
                            "VALUES (?, 'CONTRIBUYENTE DE PRUEBA', '2010-01-01', 6300, 0, 6300, 1, '20-12345678-9')"),
             {kTaxpayer});
  const QVariantList k = {kTaxpayer, kAnio, kNro};
  cn.Execute(QStringLiteral("INSERT INTO HeadDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, PeriodoDesde, PeriodoHasta) "
                            "VALUES (?, ?, ?, '2023-01-01', '2023-12-31')"),
             k);
  cn.Execute(QStringLiteral("INSERT INTO PagosDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Fecha_1, Depositado_1) "
                            "VALUES (?, ?, ?, '2023-02-15', 150.5)"),
             k);
  for (int line = 0; line < 48; ++line)
    cn.Execute(QStringLiteral("INSERT INTO MontosImponiblesDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, Actividad, "
                              "Alicuota, Imponible1, Imponible6, Unidades1, Nomenclador) VALUES (?, ?, ?, ?, ?, "
                              "1234.5, 99.99, 3, 3)"),
               k + QVariantList{611001 + line / 4, 1 + line % 4});
  cn.Execute(QStringLiteral("INSERT INTO AgentesRetencion (AgenteRetencion, Nombre) VALUES (10010, 'AGENTE')"));
  // The same remainder sets both Anticipo and the month of the date, so the two agree: w = 13
  // gives 2, 2023-02-10 and voucher C-0013. As 200 is 16 times 12 plus 8, the values 1 to 8 get 17
  // rows and 9 to 12 get 16.
  for (int w = 0; w < 200; ++w)
    cn.Execute(QStringLiteral("INSERT INTO RetencionesxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, Fecha, "
                              "Comprobante, AgenteRetencion, ImporteRetenido) VALUES (?, ?, ?, ?, ?, ?, 10010, 12.5)"),
               k + QVariantList{1 + w % 12, QStringLiteral("2023-%1-10").arg(1 + w % 12, 2, 10, QLatin1Char('0')),
                                QStringLiteral("C-%1").arg(w, 4, 10, QLatin1Char('0'))});
  // Each provider is stored together with its link to the declaration. ModoCompra alternates, 2
  // for odd p and 1 for even p, so both values occur 25 times.
  for (int p = 1; p <= 50; ++p) {
    cn.Execute(QStringLiteral("INSERT INTO Proveedores (Proveedor, Nombre, NIbrutos, Domicilio, CodPostal, "
                              "CodSubPostal, Cuit) VALUES (?, ?, ?, 'CALLE 123', 6300, 0, '30-12345678-1')"),
               {p, QStringLiteral("PROVEEDOR %1").arg(p), QString::number(500000 + p)});
    cn.Execute(QStringLiteral("INSERT INTO ProveedoresxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Proveedor, ModoCompra) "
                              "VALUES (?, ?, ?, ?, ?)"),
               k + QVariantList{p, 1 + p % 2});
  }
  // Members hang on the taxpayer alone, without year or declaration number, which is why the
  // command that reads them takes just kTaxpayer.
  for (int m = 1; m <= 10; ++m)
    cn.Execute(QStringLiteral("INSERT INTO IntegrantesFirma (NIbrutos, TipoDoc, NroDoc, Nombre, CodPostal, "
                              "CodSubPostal, Domicilio, Cargo) VALUES (?, 90, ?, ?, 6300, 0, 'CALLE 9', 'SOCIO')"),
               {kTaxpayer, 20000000 + m, QStringLiteral("INTEGRANTE %1").arg(m)});
  cn.CommitTrans();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ui::testing::SetTestMode(true);
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).absoluteFilePath(QStringLiteral("bench.mdb"));
  db::CreateDatabaseIfMissing(path, {QStringLiteral(VORKAL_DATA_DIR "/schema.sql"), QStringLiteral(VORKAL_DATA_DIR "/seed.sql")});
  core::DataEnvironment& de = core::de();
  de.SetDatabasePath(path);
  de.EnsureOpen();
  Fill(de.cn);

  // The declaration is described by hand rather than read from HeadDDJJAnual, so its key and
  // period have to repeat what Fill stored. With another key the commands would not find the rows.
  annual_print::DeclaracionDiskette d;
  d.NIbrutos = kTaxpayer;
  d.AnioDDJJ = kAnio;
  d.NroDDJJ = kNro;
  d.PeriodoDesde = QDate(kAnio, 1, 1);
  d.PeriodoHasta = QDate(kAnio, 12, 31);

  // The six commands the file runs, through the data layer.
  const auto commands = [&] {
    de.GrabaDSKDDJJAnual(kTaxpayer);
    de.MontosImponiblesDDJJAnual(kTaxpayer, kAnio, kNro);
    de.PagosDDJJAnual(kTaxpayer, kAnio, kNro);
    de.RetencionesxDDJJ(kTaxpayer, kAnio, kNro);
    de.ProveedoresxDDJJ(kTaxpayer, kAnio, kNro);
    de.IntegrantesFirma(kTaxpayer);
  };
  // The whole file in memory, as the save does it short of the dialog and the disk: the same commands
  // read into rows, the records and control number, and the bytes.
  QByteArray bytes;
  // These results live outside the lambda so that they outlast the timed runs: the record count
  // and the bytes are those of the last run, while ok covers all of them.
  int lineas = 0;
  bool ok = true;
  const auto file = [&] {
    annual_print::FilasDiskette filas;
    const bool contribuyente = annual_print::LeerFilasDiskette(d, &filas);
    const annual_print::ArchivoDiskette a = annual_print::ArmarDiskette(d, filas);
    // Once false, ok stays false, so a single run without its taxpayer row or with a failed build
    // marks the whole benchmark as failed, even if later runs succeed.
    ok = ok && contribuyente && a.Ok();
    lineas = a.lineas.size();
    bytes = annual_print::BytesDiskette(a.lineas);
  };
  // The file side runs the commands itself, so its ratio starts from about 1 and the goal of 2
  // leaves the building as much time as the commands take. With commands at 5 ms, the whole file
  // may take 10 ms.
  const vorkal::bench::PairedRatio r = vorkal::bench::MeasurePaired(
      21, [&] { return vorkal::bench::TimeMs(file); }, [&] { return vorkal::bench::TimeMs(commands); });

  QTextStream out(stdout);
  // The counts come from the shared recordsets as the last run left them, so they have to be read
  // before CloseAll. They should show 48, 200, 50 and 10, which confirms that the commands found
  // what Fill stored.
  out << "diskette file: declaration with " << de.rsMontosImponiblesDDJJAnual.RecordCount() << " lines, "
      << de.rsRetencionesxDDJJ.RecordCount() << " withholdings, " << de.rsProveedoresxDDJJ.RecordCount()
      << " providers, " << de.rsIntegrantesFirma.RecordCount() << " members: " << lineas << " records, "
      << bytes.size() << " bytes" << (ok ? "" : " (FAILED: the file did not build)") << "\n";
  out << QString::asprintf("the six commands, median of %d:               %8.2f ms\n", r.pairs, r.referenceMs);
  out << QString::asprintf("the whole file in memory, median of %d:       %8.2f ms  (%.2fx the commands, goal <= 2)\n",
                           r.pairs, r.measuredMs, r.ratio);
  // Empties this stream's own buffer before ReportGoal writes to the same stdout through printf,
  // which keeps the goal line last.
  out.flush();
  vorkal::bench::ReportGoal("diskette file in memory vs its six commands", r.ratio, 2.0);
  de.CloseAll();
  // The exit code tells whether the file was built in every run, not whether the goal was met: a
  // ratio above 2 still returns 0.
  return ok ? 0 : 1;
}
