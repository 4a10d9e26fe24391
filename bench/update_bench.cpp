// Measures the updater's reference-table refresh from an update database of about 50,000 rows (rates,
// streets, neighbourhoods, activities half of which exist, agents, due dates) against a raw SQLite bulk
// insert of the same rows into the same tables (prepared statements, one transaction, a fresh database).
// Prints the ratio measured in this run, the median over pairs of back-to-back runs of the two, each run
// on fresh databases (bench/paired.h), and reports it against its goal (bench/goal.h).
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "bulk_insert.h"
#include "goal.h"
#include "paired.h"
#include "platform/db/connection.h"
#include "updater/actualizacion.h"

namespace {

QStringList Scripts() {
  return {QStringLiteral(VORKAL_DATA_DIR "/schema.sql"), QStringLiteral(VORKAL_DATA_DIR "/seed.sql")};
}

// The rows the update database carries beyond the shipped ones.
void Llenar(const QString& actualizacion) {
  db::Connection a;
  a.Open(actualizacion);
  a.BeginTrans();
  for (int i = 0; i < 10000; ++i)
    a.Execute("INSERT INTO AlicuotasxActividad VALUES (2017, ?, ?, 3.5, 1234.5, 0.25, 0)", {800000 + i / 4, i % 4 + 10});
  for (int i = 0; i < 20000; ++i)
    a.Execute("INSERT INTO TSCalles (CodPostal, CodSubPostal, Calle, Nombre) VALUES (?, 0, ?, ?)",
              {6000 + i / 1000, i % 1000 + 5000, QStringLiteral("CALLE O'HIGGINS %1").arg(i)});
  for (int i = 0; i < 10000; ++i)
    a.Execute("INSERT INTO TSBarrios (CodPostal, CodSubPostal, Barrio, Nombre) VALUES (?, 0, ?, ?)",
              {6000 + i / 1000, i % 1000 + 5000, QStringLiteral("BARRIO %1").arg(i)});
  for (int i = 0; i < 5000; ++i) {
    a.Execute("INSERT INTO Actividades (Nomenclador, Actividad, Nombre, DetalleIncluye, DetalleNoIncluye, Operacion) "
              "VALUES (2, ?, ?, 'INCLUYE', 'NO INCLUYE', ?)",
              {900000 + i, QStringLiteral("ACTIVIDAD %1").arg(i), i % 4 == 0 ? "M" : ""});
  }
  for (int i = 0; i < 3000; ++i)
    a.Execute("INSERT INTO AgentesRetencion (AgenteRetencion, Nombre, Marca) VALUES (?, ?, 'A')",
              {700000 + i, QStringLiteral("AGENTE %1").arg(i)});
  for (int y = 2030; y < 2200; ++y)
    for (int m = 1; m <= 12; ++m)
      a.Execute("INSERT INTO Vencimientos VALUES (?, ?, ?, 0.5)", {y, m, QStringLiteral("%1-%2-15").arg(y).arg(m, 2, 10, QLatin1Char('0'))});
  a.CommitTrans();
}

// A user's database holding half of the update's new activities.
void HacerUsuario(const QString& usuario) {
  db::CreateDatabaseIfMissing(usuario, Scripts());
  db::Connection u;
  u.Open(usuario);
  u.BeginTrans();
  for (int i = 0; i < 5000; i += 2)
    u.Execute("INSERT INTO Actividades (Nomenclador, Actividad, Nombre) VALUES (2, ?, 'VIEJA')", {900000 + i});
  u.CommitTrans();
}

// The raw bulk insert of the update database's rows into the same tables of a fresh database.
double Crudo(const QString& actualizacion, const QString& destino, long* filas) {
  sqlite3* h = nullptr;
  sqlite3_open(QFile::encodeName(destino).constData(), &h);
  sqlite3_exec(h, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
  const QByteArray attach = "ATTACH DATABASE '" + QFile::encodeName(actualizacion) + "' AS u";
  sqlite3_exec(h, attach.constData(), nullptr, nullptr, nullptr);
  struct T { const char* tabla; const char* columnas; int n; };
  const T tablas[] = {{"TSAnioNomenclador", "AnioDDJJ, Nomenclador", 2}, {"TSNomenclador", "Nomenclador, Descripcion", 2},
                      {"Actividades", "Nomenclador, Actividad, Nombre, DetalleIncluye, DetalleNoIncluye", 5},
                      {"TSParametros", "Tipo, Descripcion, Valor", 3},
                      {"AlicuotasxActividad", "AnioDDJJ, Actividad, Alicuota, Importe, MontoMinimo, MontoxUnidad, Maximo", 7},
                      {"Vencimientos", "AnioAnticipo, Anticipo, FechaVto, PorcInteres", 4},
                      {"TSBarrios", "CodPostal, CodSubPostal, Barrio, Nombre", 4}, {"TSCalles", "CodPostal, CodSubPostal, Calle, Nombre", 4},
                      {"AgentesRetencion", "AgenteRetencion, Nombre, Marca", 3}};
  // Read first (not timed), then insert.
  std::vector<bench::Rows> datos;
  for (const T& t : tablas) {
    bench::Rows filasT;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, QStringLiteral("SELECT %1 FROM u.%2").arg(t.columnas, t.tabla).toUtf8().constData(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::vector<QVariant> r;
      for (int i = 0; i < t.n; ++i) r.push_back(db::ColumnValue(st, i));
      filasT.push_back(std::move(r));
    }
    sqlite3_finalize(st);
    datos.push_back(std::move(filasT));
  }
  sqlite3_exec(h, "DETACH DATABASE u", nullptr, nullptr, nullptr);
  for (const T& t : tablas) sqlite3_exec(h, QStringLiteral("DELETE FROM %1").arg(t.tabla).toUtf8().constData(), nullptr, nullptr, nullptr);
  QElapsedTimer reloj;
  reloj.start();
  sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  *filas = 0;
  for (size_t k = 0; k < std::size(tablas); ++k)
    *filas += bench::InsertRows(
        h, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tablas[k].tabla, tablas[k].columnas, bench::Marks(tablas[k].n)),
        datos[k]);
  sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
  const double ms = reloj.nsecsElapsed() / 1e6;
  sqlite3_close(h);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const QString actualizacion = QDir(dir.path()).filePath("aVORKAL.mdb");
  db::CreateDatabaseIfMissing(actualizacion, Scripts() << QStringLiteral(VORKAL_DATA_DIR "/update.sql"));
  Llenar(actualizacion);

  // The refresh of a fresh user's database, made and opened before the clock starts and removed after
  // it stops; the raw insert into another fresh database, likewise.
  constexpr double kObjetivo = 1.5;
  long filas = 0;
  int vuelta = 0;
  const auto refrescar = [&] {
    const QString usuario = QDir(dir.path()).filePath(QStringLiteral("VORKAL%1.mdb").arg(++vuelta));
    HacerUsuario(usuario);
    double ms = 0;
    {
      db::Connection cn;
      cn.Open(usuario);
      ms = vorkal::bench::TimeMs([&] { actualizacion::RefrescarTablas(cn, actualizacion); });
    }
    QFile::remove(usuario);
    return ms;
  };
  const auto crudo = [&] {
    const QString destino = QDir(dir.path()).filePath(QStringLiteral("crudo%1.mdb").arg(++vuelta));
    db::CreateDatabaseIfMissing(destino, Scripts());
    const double ms = Crudo(actualizacion, destino, &filas);
    QFile::remove(destino);
    return ms;
  };
  const vorkal::bench::PairedRatio r = vorkal::bench::MeasurePaired(11, refrescar, crudo);
  std::printf("updater refresh: %ld rows in the update database\n", filas);
  std::printf("  refresh                        %9.1f ms (median of %d pairs)\n", r.measuredMs, r.pairs);
  std::printf("  raw bulk insert of those rows  %9.1f ms (median of %d pairs)\n", r.referenceMs, r.pairs);
  std::printf("  ratio refresh / raw insert     %9.2f (goal: within %.1f; pairs %.2f-%.2f)\n", r.ratio, kObjetivo,
              r.lowest, r.highest);
  vorkal::bench::ReportGoal("updater refresh vs raw bulk insert", r.ratio, kObjetivo);
  return 0;
}
