// Measures the import of an earlier version's folder (10,000 taxpayers with about 24 rows each over the
// other eleven tables) against a raw SQLite bulk insert of exactly the rows the import wrote (prepared
// statements, bound values, one transaction, a fresh database). Prints the ratio measured in this run: the
// median over pairs of back-to-back runs of the two, each run on a fresh database (bench/paired.h).
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "bulk_insert.h"
#include "goal.h"
#include "paired.h"
#include "import/importacion_anterior.h"
#include "platform/db/connection.h"
#include "support/dbf_fixture.h"

using testsupport::CarpetaAnterior;
using testsupport::TablaDbf;

namespace {

const int kContribuyentes = 10000;

QStringList Scripts() {
  return {QStringLiteral(VORKAL_DATA_DIR "/schema.sql"), QStringLiteral(VORKAL_DATA_DIR "/seed.sql")};
}

// A row in the table's field order from name -> text pairs.
QStringList FilaDe(const QList<testsupport::CampoDbf>& campos, const QHash<QString, QString>& v) {
  QStringList fila;
  for (const auto& c : campos) fila << v.value(c.nombre.toUpper());
  return fila;
}

void EscribirCarpeta(const QString& carpeta, int* filas) {
  std::map<QString, TablaDbf> t;
  for (const QString& n : CarpetaAnterior::Tablas()) t.emplace(n, TablaDbf(CarpetaAnterior::Campos(n)));
  auto fila = [&](const char* tabla, const QHash<QString, QString>& v) {
    TablaDbf& x = t.at(QString::fromLatin1(tabla));
    x.Fila(FilaDe(x.Campos(), v));
    ++*filas;
  };
  for (int a = 1; a <= 50; ++a)
    fila("AGRETENC", {{"AGRETENC", QString::number(a)}, {"NOMBRE", QStringLiteral("AGENTE %1").arg(a)}, {"MARCA", "M"}});
  for (int p = 1; p <= 200; ++p)
    fila("PROVEDOR", {{"PROVEEDOR", QString::number(p)}, {"NOMBRE", QStringLiteral("PROVEEDOR %1").arg(p)},
                      {"CODPOSTAL", "6300"}, {"NIBRUTOS", QString::number(5000 + p)}});
  for (int i = 0; i < kContribuyentes; ++i) {
    const QString nib = QString::number(100000 + i);
    fila("CONTRIB", {{"NIBRUTOS", nib}, {"NOMBRE", QStringLiteral("CONTRIBUYENTE %1").arg(i)}, {"CODPOSTALF", "6300"},
                     {"DOMICILIOF", QStringLiteral("CALLE %1").arg(i)}, {"TIPOIVA", "1"}, {"CUIT", "20-12345678-6"},
                     {"SICOP", "S"}, {"TIPEMPRESA", "S"}, {"FECHINSCR", "19980401"}, {"ESTCIVIL", "C"},
                     {"CODPOSTAL", "6300"}, {"CANTSUC", "1"}, {"ESTADO", " "}});
    for (int m = 0; m < 2; ++m)
      fila("INTFIRMA", {{"NIBRUTOS", nib}, {"CODDOC", "DNI"}, {"NRODOC", QString::number(20000000 + 2 * i + m)},
                        {"NOMBRE", QStringLiteral("SOCIO %1").arg(m)}, {"CARGO", "SOCIO"}});
    for (int a = 1; a <= 2; ++a)
      fila("ACTXCONT", {{"NIBRUTOS", nib}, {"MILENIO", "1"}, {"TIPO", QString::number(a)},
                        {"ACTIVIDAD", QString::number(624000 + a)}, {"FECHINICIO", "20000101"}});
    for (int d = 0; d < 2; ++d) {
      const QString anio = QString::number(2014 + d);
      const QHash<QString, QString> k = {{"NIBRUTOS", nib}, {"ANIODDJJ", anio}, {"NRODDJJ", "0"}, {"CODRECTIF", "O"}};
      auto mas = [&](QHash<QString, QString> b) {
        for (auto it = k.begin(); it != k.end(); ++it) b.insert(it.key(), it.value());
        return b;
      };
      fila("CABDDJJ", mas({{"PERIODOD", anio + "0101"}, {"PERIODOH", anio + "1231"}, {"OBSERV_1", "DECLARACION"}}));
      for (int a = 1; a <= 2; ++a)
        fila("MOVDDJJ", mas({{"ACTIVIDAD", QString::number(624000 + a)}, {"ALICUOTA", "1"}, {"IMPENERO", "1000.50"},
                             {"IMPJUNIO", "2000"}, {"UNIDADES", "0"}}));
      fila("PAGODDJJ", mas({{"OTROSPAGOS", "0"}, {"FECHA_1", anio + "0215"}, {"DEPOSIT_1", "35.10"}}));
      for (int r = 0; r < 2; ++r)
        fila("RETEDDJJ", mas({{"ANTICIPO", QString::number(r + 1)}, {"FECHA", anio + "0310"},
                              {"AGRETENC", QString::number(r + 1)}, {"NCOMPROB", QString::number(i * 10 + r)},
                              {"IMPRETENC", "12.34"}}));
      fila("PROVDDJJ", mas({{"PROVEEDOR", QString::number(1 + i % 200)}, {"MODOCOMPRA", "1"}}));
      fila("HEADANTI", mas({{"MESANTICIP", "1"}, {"ANTICIPO", "0"}, {"FECHAPAGO", anio + "0215"}, {"TOTPAGO", "35.10"},
                            {"MARCA", "T"}}));
      for (int a = 1; a <= 2; ++a)
        fila("MOVANTI", mas({{"MESANTICIP", "1"}, {"ANTICIPO", "0"}, {"ACTIVIDAD", QString::number(624000 + a)},
                             {"ALICUOTA", "1"}, {"IMPMENSUAL", "1000.50"}, {"MILENIO", "1"}}));
    }
  }
  for (auto& [n, x] : t) x.Escribir(carpeta, n + QStringLiteral(".DBF"));
}

const char* const kTablas[] = {"AgentesRetencion", "Proveedores", "Contribuyentes", "IntegrantesFirma",
                               "ActividadesContribuyente", "HeadDDJJAnual", "MontosImponiblesDDJJAnual", "PagosDDJJ",
                               "RetencionesxDDJJ", "ProveedoresxDDJJ", "HeadDDJJMensual", "MontoImponibleDDJJMensual"};

// The rows the import wrote: every row of the twelve tables (the agency's agents excepted), as values.
struct Filas {
  QString tabla;
  int columnas = 0;
  bench::Rows filas;
};

std::vector<Filas> LeerEscritas(const QString& ruta) {
  db::Connection cn;
  cn.Open(ruta);
  std::vector<Filas> out;
  for (const char* t : kTablas) {
    Filas f;
    f.tabla = QString::fromLatin1(t);
    const QString where = f.tabla == QLatin1String("AgentesRetencion") ? QStringLiteral(" WHERE Marca = 'M'") : QString();
    sqlite3_stmt* st = cn.Prepare(QStringLiteral("SELECT * FROM ") + f.tabla + where);
    f.columnas = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::vector<QVariant> r;
      for (int i = 0; i < f.columnas; ++i) r.push_back(db::ColumnValue(st, i));
      f.filas.push_back(std::move(r));
    }
    sqlite3_finalize(st);
    out.push_back(std::move(f));
  }
  return out;
}

// The raw bulk insert: prepared statements, bound values, one transaction.
double InsertarCrudo(const QString& ruta, const std::vector<Filas>& datos, long* total) {
  sqlite3* h = nullptr;
  sqlite3_open(QFile::encodeName(ruta).constData(), &h);
  sqlite3_exec(h, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
  QElapsedTimer reloj;
  reloj.start();
  sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (const char* t : kTablas) {
    QString sql = QStringLiteral("DELETE FROM ") + QString::fromLatin1(t);
    if (QByteArray(t) == "AgentesRetencion") sql += QStringLiteral(" WHERE Marca = 'M'");
    sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
  }
  *total = 0;
  for (const Filas& f : datos)
    *total += bench::InsertRows(h, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(f.tabla, bench::Marks(f.columnas)), f.filas);
  sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
  const double ms = reloj.nsecsElapsed() / 1e6;
  sqlite3_close(h);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  // An optional argument names a folder to keep the old tables in between runs (written when empty).
  const QString carpeta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir(dir.path()).filePath(QStringLiteral("vieja"));
  QDir().mkpath(carpeta);
  int filasViejas = 0;
  if (QDir(carpeta).isEmpty()) EscribirCarpeta(carpeta, &filasViejas);
  // The import into a fresh database made before the clock starts and removed after it stops; the
  // reading of the old tables alone is timed apart, before the database is made. The first run keeps the
  // rows the import wrote for the raw side.
  long escritas = 0;
  std::vector<Filas> escritasFilas;
  std::vector<double> msLectura;
  int vuelta = 0;
  const auto importar = [&] {
    msLectura.push_back(vorkal::bench::TimeMs([&] { importacion::TablasAnteriores soloLectura(carpeta); }));
    const QString base = QDir(dir.path()).filePath(QStringLiteral("VORKAL%1.mdb").arg(++vuelta));
    db::CreateDatabaseIfMissing(base, Scripts());
    const double ms = vorkal::bench::TimeMs([&] { importacion::ImportarVersionAnterior(carpeta, base); });
    if (escritasFilas.empty()) escritasFilas = LeerEscritas(base);
    QFile::remove(base);
    return ms;
  };
  // The raw insert of those rows into another fresh database, likewise made and removed outside its clock.
  const auto crudo = [&] {
    const QString cruda = QDir(dir.path()).filePath(QStringLiteral("crudo%1.mdb").arg(++vuelta));
    db::CreateDatabaseIfMissing(cruda, Scripts());
    const double ms = InsertarCrudo(cruda, escritasFilas, &escritas);
    QFile::remove(cruda);
    return ms;
  };
  const vorkal::bench::PairedRatio r = vorkal::bench::MeasurePaired(9, importar, crudo);
  std::printf("earlier-version import: %d old rows written to the folder, %ld rows imported\n", filasViejas, escritas);
  std::printf("  import (read, check and copy) %9.1f ms (median of %d pairs)\n", r.measuredMs, r.pairs);
  std::printf("    of which reading the tables  %9.1f ms (measured apart, median)\n", vorkal::bench::Median(msLectura));
  std::printf("  raw bulk insert of those rows %9.1f ms (median of %d pairs)\n", r.referenceMs, r.pairs);
  std::printf("  ratio import / raw insert     %9.2f (goal: within 2; pairs %.2f-%.2f)\n", r.ratio, r.lowest, r.highest);
  vorkal::bench::ReportGoal("earlier-version import of 10,000 taxpayers vs raw bulk insert", r.ratio, 2.0);
  return 0;
}
