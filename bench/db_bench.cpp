// Measures the recordset against a bare statement loop over the same 43-column query on 10,000
// taxpayers, and times Sort and Find over those rows. Prints ratios measured in this one run.
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"

namespace {

const char* kQuery = "SELECT * FROM Contribuyentes ORDER BY Nombre";

void Fill(db::Connection& cn, int count) {
  cn.BeginTrans();
  const QString sql = QStringLiteral(
      "INSERT INTO Contribuyentes (NIbrutos, Nombre, DomicilioFiscal, CodPostalFiscal, CodSubPostalFiscal, "
      "CalleFiscal, PuertaFiscal, TeFiscal, NombreFantasia, DomicilioComercial, CodPostalComercial, "
      "CodSubPostalComercial, EstadoCivil, TipoIva, Cuit, TipoEmpresa, FechaInscripcion, EstadoFirma, "
      "CantidadSucursales, TipoIngreso, Suscriptor, EnCaracter) "
      "VALUES (?, ?, ?, 6300, 0, 10, ?, '02954-123456', ?, ?, 6300, 0, 1, 1, '20-12345678-6', 0, '2010-05-01', "
      "1, 0, 1, 'SUSCRIPTOR', 'TITULAR')");
  for (int i = 0; i < count; ++i) {
    const QString name = QStringLiteral("CONTRIBUYENTE %1 %2").arg((i * 7919) % count, 5, 10, QLatin1Char('0')).arg(i);
    cn.Execute(sql, {1001 + i, name, QStringLiteral("CALLE %1").arg(i), i % 2000, name, QStringLiteral("COMERCIO %1").arg(i)});
  }
  cn.CommitTrans();
}

double BareLoop(sqlite3* handle, int* rows) {
  QElapsedTimer t;
  t.start();
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(handle, kQuery, -1, &st, nullptr);
  const int n = sqlite3_column_count(st);
  std::vector<QVariant> sink;
  sink.reserve(static_cast<size_t>(n) * 10000);
  *rows = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int i = 0; i < n; ++i) sink.push_back(db::ColumnValue(st, i));
    ++*rows;
  }
  sqlite3_finalize(st);
  return t.nsecsElapsed() / 1e6;
}

double RecordsetLoad(db::Connection& cn, db::Recordset& rs) {
  QElapsedTimer t;
  t.start();
  rs.Open(cn, QString::fromLatin1(kQuery));
  return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).absoluteFilePath("bench.mdb");
  db::CreateDatabaseIfMissing(path, {QStringLiteral(VORKAL_DATA_DIR "/schema.sql"), QStringLiteral(VORKAL_DATA_DIR "/seed.sql")});
  db::Connection cn;
  cn.Open(path);
  Fill(cn, 10000);

  // Warm the page cache once, then take the best of five runs of each.
  int rows = 0;
  BareLoop(cn.Handle(), &rows);
  double bare = 1e9, load = 1e9;
  for (int k = 0; k < 5; ++k) {
    bare = std::min(bare, BareLoop(cn.Handle(), &rows));
    db::Recordset rs;
    load = std::min(load, RecordsetLoad(cn, rs));
  }
  db::Recordset rs;
  rs.Open(cn, QString::fromLatin1(kQuery));
  QElapsedTimer t;
  t.start();
  rs.SetSort(QStringLiteral("Nombre DESC"));
  const double sortMs = t.nsecsElapsed() / 1e6;
  t.restart();
  rs.MoveFirst();
  const bool found = rs.Find(QStringLiteral("NIbrutos = 999999"));
  const double findMiss = t.nsecsElapsed() / 1e6;
  t.restart();
  rs.MoveFirst();
  rs.Find(db::Criterion::StartsWith(QStringLiteral("Nombre"), QStringLiteral("CONTRIBUYENTE 09999")));
  const double findName = t.nsecsElapsed() / 1e6;

  QTextStream out(stdout);
  out << "rows: " << rows << ", columns: " << rs.FieldCount() << "\n";
  out << QString::asprintf("bare sqlite3_step loop:   %8.2f ms\n", bare);
  out << QString::asprintf("Recordset load:           %8.2f ms  (ratio %.2fx, goal <= 2x)\n", load, load / bare);
  out << QString::asprintf("Sort \"Nombre DESC\":       %8.2f ms  (ratio to bare load %.2fx)\n", sortMs, sortMs / bare);
  out << QString::asprintf("Find miss over all rows:  %8.2f ms  (found: %s)\n", findMiss, found ? "yes" : "no");
  out << QString::asprintf("Find name prefix:         %8.2f ms\n", findName);
  return 0;
}
