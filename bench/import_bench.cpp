// Measures the text-file import of 20,000 lines into a fresh database made from data/ against a raw
// SQLite bulk insert of exactly the rows the import posted (prepared statements, one transaction), and
// prints the ratio measured in this one run: the median over pairs of back-to-back runs of the two, each
// run on a fresh database (bench/paired.h). The file holds the withholdings of one taxpayer and year,
// with distinct vouchers over the twelve months and a few hundred agents (most of them new), and one
// taxable-amount line per month, activity and rate of the year.
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "core/dataenvironment.h"
#include "goal.h"
#include "paired.h"
#include "import/archivo_texto_importacion.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/ui/msgbox.h"

namespace {

constexpr int kLineas = 20000;
constexpr int kAgentes = 300;
const QStringList kTablas = {"RetencionesxDDJJ", "AgentesRetencion", "HeadDDJJMensual", "MontoImponibleDDJJMensual",
                             "ActividadesContribuyente", "HeadDDJJAnual", "PagosDDJJ"};

QByteArray Ancho(const QByteArray& texto, int ancho) { return texto.left(ancho).leftJustified(ancho, ' '); }
QByteArray Ceros(qint64 n, int ancho) { return QByteArray::number(n).rightJustified(ancho, '0'); }

QString NuevaBase(const QTemporaryDir& dir, const QString& nombre) {
  const QString path = QDir(dir.path()).absoluteFilePath(nombre);
  db::CreateDatabaseIfMissing(path, {QStringLiteral(VORKAL_DATA_DIR "/schema.sql"),
                                     QStringLiteral(VORKAL_DATA_DIR "/seed.sql")});
  return path;
}

// The file: one taxable-amount line per month, activity and rate of 2024 in code list 3, then
// withholdings up to kLineas lines.
QByteArray Archivo(db::Connection& cn) {
  db::Recordset tasas;
  tasas.Open(cn, QStringLiteral("SELECT X.Actividad, X.Importe FROM AlicuotasxActividad X INNER JOIN Actividades A "
                                "ON A.Actividad = X.Actividad AND A.Nomenclador = 3 WHERE X.AnioDDJJ = 2024 "
                                "ORDER BY X.Actividad, X.Alicuota"));
  QByteArray archivo;
  int lineas = 0;
  for (int mes = 1; mes <= 12; ++mes) {
    for (tasas.MoveFirst(); !tasas.Eof(); tasas.MoveNext()) {
      const QByteArray porcentaje = QByteArray::number(tasas.Double("Importe"), 'f', 2).replace('.', ',');
      archivo += "2" + Ceros(23456, 7) + "2024" + Ceros(mes, 2) + Ceros(tasas.Long("Actividad"), 6) +
                 Ancho(porcentaje, 10) + Ceros(mes % 3, 3) + Ceros(100000 + mes * 1000 + lineas, 12) + "\r\n";
      ++lineas;
    }
  }
  for (int i = 0; lineas < kLineas; ++i, ++lineas) {
    const int mes = 1 + i % 12;
    const int dia = 1 + (i / 12) % 28;
    const qint64 agente = i % kAgentes < 10 ? 100014 : 400000 + i % kAgentes;
    archivo += "1" + Ceros(23456, 7) + "2024" + Ceros(mes, 2) + Ceros(agente, 6) +
               Ancho("AGENTE DE RETENCION " + QByteArray::number(agente), 40) + Ceros(1000000 + i, 13) +
               Ceros(dia, 2) + "/" + Ceros(mes, 2) + "/2024" + Ceros(1000 + i % 5000, 12) + "\r\n";
  }
  return archivo;
}

// The rows the import posted, per table, each value in its storage type.
using Filas = std::vector<std::vector<QVariant>>;
std::vector<Filas> Posteadas(db::Connection& cn) {
  std::vector<Filas> todas;
  for (const QString& t : kTablas) {
    db::Recordset rs;
    rs.Open(cn, QStringLiteral("SELECT * FROM ") + t + (t == "AgentesRetencion" ? " WHERE Marca = 'M'" : ""));
    Filas filas;
    for (; !rs.Eof(); rs.MoveNext()) {
      std::vector<QVariant> fila;
      for (int i = 0; i < rs.FieldCount(); ++i) fila.push_back(rs.Value(i));
      filas.push_back(std::move(fila));
    }
    todas.push_back(std::move(filas));
  }
  return todas;
}

// The raw bulk insert of those rows into another fresh database: one prepared statement per table, one
// transaction. Returns the milliseconds.
double Crudo(const QString& path, const std::vector<Filas>& filas) {
  sqlite3* db = nullptr;
  sqlite3_open(path.toUtf8().constData(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
  std::vector<QByteArray> textos;
  QElapsedTimer t;
  t.start();
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (size_t k = 0; k < filas.size(); ++k) {
    if (filas[k].empty()) continue;
    const int columnas = static_cast<int>(filas[k].front().size());
    QByteArray sql = "INSERT INTO " + kTablas[static_cast<int>(k)].toUtf8() + " VALUES (?";
    for (int i = 1; i < columnas; ++i) sql += ",?";
    sql += ")";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    for (const auto& fila : filas[k]) {
      for (int i = 0; i < columnas; ++i) {
        const QVariant& v = fila[static_cast<size_t>(i)];
        if (v.isNull()) {
          sqlite3_bind_null(st, i + 1);
        } else if (v.typeId() == QMetaType::LongLong) {
          sqlite3_bind_int64(st, i + 1, v.toLongLong());
        } else if (v.typeId() == QMetaType::Double) {
          sqlite3_bind_double(st, i + 1, v.toDouble());
        } else {
          const QByteArray b = v.toString().toUtf8();
          sqlite3_bind_text(st, i + 1, b.constData(), b.size(), SQLITE_TRANSIENT);
        }
      }
      if (sqlite3_step(st) != SQLITE_DONE) std::fprintf(stderr, "raw insert: %s\n", sqlite3_errmsg(db));
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  const double ms = t.nsecsElapsed() / 1e6;
  sqlite3_close(db);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ui::testing::SetTestMode(true);  // no box can block the run
  QTemporaryDir dir;
  const QString ruta = QDir(dir.path()).absoluteFilePath("retenciones.txt");

  // The import: a fresh database holding the taxpayer is made before the clock starts, and closed and
  // removed after it stops. The first run writes the file and keeps the rows it posted for the raw side.
  importacion::Cuentas c;
  bool errores = false;
  std::vector<Filas> filas;
  int vuelta = 0;
  const auto importar = [&] {
    const QString base = NuevaBase(dir, QStringLiteral("import%1.mdb").arg(++vuelta));
    core::de().SetDatabasePath(base);
    core::de().EnsureOpen();
    core::de().cn.Execute("INSERT INTO Contribuyentes (NIbrutos, Nombre) VALUES (23456, 'CONTRIBUYENTE DE PRUEBA')");
    core::de().Contribuyentes();
    core::de().rsContribuyentes.Find(QStringLiteral("NIbrutos = 23456"));
    if (!QFile::exists(ruta)) {
      QFile f(ruta);
      f.open(QIODevice::WriteOnly);
      f.write(Archivo(core::de().cn));
    }
    importacion::ImportacionTexto importacion(
        dir.path(), [](const QString&) { return int(ui::vbNo); }, [](const QString&, bool) {});
    const double ms = vorkal::bench::TimeMs([&] { importacion.Ejecutar(ruta); });
    c = importacion.CuentasImportadas();
    errores = errores || importacion.HuboErrores();
    if (filas.empty()) filas = Posteadas(core::de().cn);
    core::de().CloseAll();
    core::de().cn.Close();
    QFile::remove(base);
    return ms;
  };
  // The raw insert of those rows into another fresh database, likewise made and removed outside its clock.
  const auto crudo = [&] {
    const QString base = NuevaBase(dir, QStringLiteral("raw%1.mdb").arg(++vuelta));
    const double ms = Crudo(base, filas);
    QFile::remove(base);
    return ms;
  };
  const vorkal::bench::PairedRatio r = vorkal::bench::MeasurePaired(11, importar, crudo);
  size_t total = 0;
  for (const Filas& f : filas) total += f.size();

  std::printf("Text-file import of %d lines: %d withholdings, %d taxable amounts, %d agents, %d activities "
              "(%zu rows posted, errors: %s); medians of %d pairs\n",
              kLineas, c.retenciones, c.montos, c.agentes, c.actividades, total, errores ? "yes" : "no", r.pairs);
  std::printf("  import                 %8.1f ms\n", r.measuredMs);
  std::printf("  raw bulk insert        %8.1f ms  (same rows, prepared statements, one transaction)\n", r.referenceMs);
  std::printf("  ratio                  %8.2f x  (goal: within 2x; pairs %.2f-%.2f)\n", r.ratio, r.lowest, r.highest);
  vorkal::bench::ReportGoal("text-file import of 20,000 lines vs raw bulk insert", r.ratio, 2.0);
  return 0;
}
