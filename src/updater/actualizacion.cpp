#include "updater/actualizacion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <sqlite3.h>

#include "import/conversores.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/statement.h"

namespace actualizacion {

namespace {


bool ExisteTabla(db::Connection& cn, const QString& tabla) {
  return cn.Scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                   {tabla})
             .toLongLong() > 0;
}

QStringList Columnas(db::Connection& cn, const QString& tabla) {
  QStringList out;
  const QString todas = cn.Scalar(QStringLiteral("SELECT group_concat(name, char(10)) FROM pragma_table_info(?)"), {tabla})
                            .toString();
  if (!todas.isEmpty()) out = todas.split(QLatin1Char('\n'));
  return out;
}

struct Columna {
  const char* nombre;
  const char* definicion;  // declared type and default, as data/schema.sql declares them
};

// Adds the columns that the table lacks, in this order; tells whether it added any.
bool AgregarFaltantes(db::Connection& cn, const QString& tabla, std::initializer_list<Columna> columnas) {
  if (!ExisteTabla(cn, tabla))
    throw db::DbError(db::kErrSql, QStringLiteral("No existe la tabla %1.").arg(tabla));
  const QStringList existentes = Columnas(cn, tabla);
  bool agrego = false;
  for (const Columna& c : columnas) {
    const QString nombre = QString::fromLatin1(c.nombre);
    if (existentes.contains(nombre, Qt::CaseInsensitive)) continue;
    cn.Execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(tabla, nombre, QString::fromLatin1(c.definicion)));
    agrego = true;
  }
  return agrego;
}

QString CrearTemporal() {
  QString sql = QStringLiteral("CREATE TABLE tmp1219Body1 (\n    Hoja INT NOT NULL DEFAULT 0");
  for (int n = 1; n <= 6; ++n) {
    sql += QStringLiteral(",\n    Actividad%1 INTEGER DEFAULT 0,\n    Nombre%1 TEXT,\n    FechaInicio%1 TEXT,\n"
                          "    FechaFinal%1 TEXT,\n    TipoAct%1 TEXT")
               .arg(n);
  }
  return sql + QStringLiteral(",\n    PRIMARY KEY (Hoja)\n)");
}

}  // namespace

ResultadoEsquema ActualizarEsquema(db::Connection& cn) {
  ResultadoEsquema r;
  db::Transaction tr(cn);
  r.temporalAusente = !ExisteTabla(cn, QStringLiteral("tmp1219Body1"));
  if (!r.temporalAusente) cn.Execute(QStringLiteral("DROP TABLE tmp1219Body1"));
  cn.Execute(CrearTemporal());
  r.agregoBarras = AgregarFaltantes(cn, QStringLiteral("tmpHeadDDJJMensual"),
                                    {{"Barra_1", "TEXT"}, {"Barra_2", "TEXT"}, {"Barra_3", "TEXT"},
                                     {"SBarra_1", "TEXT"}, {"SBarra_2", "TEXT"}, {"SBarra_3", "TEXT"}});
  AgregarFaltantes(cn, QStringLiteral("Contribuyentes"),
                   {{"Suscriptor", "TEXT"}, {"EnCaracter", "TEXT"}, {"TipoDocS", "INTEGER DEFAULT 0"},
                    {"NroDocS", "INTEGER DEFAULT 0"}});
  AgregarFaltantes(cn, QStringLiteral("ActividadesContribuyente"), {{"FechaFinalizacion", "TEXT"}});
  // What the printed forms read since they are laid out in sheets: the amount to deposit, the advance's
  // lines with their tax, and the annual form's running line numbers.
  AgregarFaltantes(cn, QStringLiteral("tmpHeadDDJJMensual"), {{"ImporteDepositar", "REAL DEFAULT 0"}});
  AgregarFaltantes(cn, QStringLiteral("tmpHoja"),
                   {{"Linea1", "INTEGER"}, {"Linea2", "INTEGER"}, {"Linea3", "INTEGER"}, {"Linea4", "INTEGER"},
                    {"Linea5", "INTEGER"}, {"Linea6", "INTEGER"}});
  if (!ExisteTabla(cn, QStringLiteral("tmpMovDDJJMensual")))
    cn.Execute(QStringLiteral("CREATE TABLE tmpMovDDJJMensual (\n    Linea INTEGER NOT NULL DEFAULT 0,\n"
                              "    Actividad INTEGER DEFAULT 0,\n    Nombre TEXT,\n    Alicuota INTEGER DEFAULT 0,\n"
                              "    Importe REAL DEFAULT 0,\n    ImponibleMensual REAL DEFAULT 0,\n"
                              "    Impuesto REAL DEFAULT 0,\n    PRIMARY KEY (Linea)\n)"));
  tr.Commit();
  return r;
}

// ================================================================ the font

Ejecutor EjecutorSistema() {
  return [](const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForStarted() || !p.waitForFinished(120000)) return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  };
}

QString CarpetaFuentes() {
  QString base = qEnvironmentVariable("XDG_DATA_HOME");
  if (base.isEmpty()) base = QDir::home().filePath(QStringLiteral(".local/share"));
  return QDir(base).filePath(QStringLiteral("fonts"));
}

void CopiaArchivo(const QString& origen, const QString& carpetaDestino) {
  if (!QFileInfo(origen).isFile()) return;
  if (!QDir().mkpath(carpetaDestino)) return;
  const QString destino = QDir(carpetaDestino).filePath(QFileInfo(origen).fileName());
  const QString trabajo = destino + QStringLiteral(".nuevo");
  QFile::remove(trabajo);
  if (!QFile::copy(origen, trabajo)) return;
  QFile::remove(destino);
  if (!QFile::rename(trabajo, destino)) QFile::remove(trabajo);
}

void RegistraFuente(const QString& carpeta, const Ejecutor& ejecutar) {
  if (ejecutar) ejecutar(QStringLiteral("fc-cache"), {QStringLiteral("-f"), carpeta});
}

void InstalarFuente(const QString& carpetaPrograma, const Ejecutor& ejecutar) {
  const QString carpeta = CarpetaFuentes();
  CopiaArchivo(QDir(carpetaPrograma).filePath(kArchivoFuente), carpeta);
  RegistraFuente(carpeta, ejecutar);
}

// ================================================================ the refresh

namespace {

// The rows of one query on the update database.
struct Filas {
  std::vector<std::vector<QVariant>> filas;
};

Filas Leer(db::Connection& cn, const char* sql) {
  Filas f;
  sqlite3_stmt* st = cn.Prepare(QString::fromLatin1(sql));
  const int n = sqlite3_column_count(st);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    std::vector<QVariant> r;
    r.reserve(n);
    for (int i = 0; i < n; ++i) r.push_back(db::ColumnValue(st, i));
    f.filas.push_back(std::move(r));
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) cn.Throw(rc, QString::fromLatin1(sql));
  return f;
}

}  // namespace

void RefrescarTablas(db::Connection& usuario, const QString& rutaActualizacion, const Avance& avance) {
  db::Transaction tr(usuario);
  db::Connection cn1;
  cn1.OpenReadOnly(rutaActualizacion);

  const Filas nomencladores = Leer(cn1, "SELECT Nomenclador, Descripcion FROM TSNomenclador");
  const Filas barrios = Leer(cn1, "SELECT CodPostal, CodSubPostal, Barrio, Nombre FROM TSBarrios");
  const Filas calles = Leer(cn1, "SELECT CodPostal, CodSubPostal, Calle, Nombre FROM TSCalles");
  const Filas alicuotas =
      Leer(cn1, "SELECT AnioDDJJ, Actividad, Alicuota, Importe, Maximo, MontoMinimo, MontoxUnidad FROM AlicuotasxActividad");
  const Filas agentes = Leer(cn1, "SELECT AgenteRetencion, Nombre, Marca FROM AgentesRetencion");
  const Filas parametros = Leer(cn1, "SELECT Tipo, Valor, Descripcion FROM TSParametros");
  const Filas anios = Leer(cn1, "SELECT AnioDDJJ, Nomenclador FROM TSAnioNomenclador");
  const Filas vencimientos = Leer(cn1, "SELECT AnioAnticipo, Anticipo, FechaVto, PorcInteres FROM Vencimientos");
  const Filas actividades =
      Leer(cn1, "SELECT Nomenclador, Actividad, Nombre, DetalleIncluye, DetalleNoIncluye, Operacion FROM Actividades");
  cn1.Close();

  // The bar steps over the rates, the due dates, the neighbourhoods and the streets.
  const int maximo = static_cast<int>(alicuotas.filas.size() + vencimientos.filas.size() + barrios.filas.size() +
                                      calles.filas.size());
  int paso = 0;
  auto avanzar = [&] {
    ++paso;
    if (avance) avance(std::min(paso, maximo), maximo);
  };
  if (avance) avance(0, maximo);

  auto ejecutarFilas = [&](const Filas& f, const char* sql, bool conAvance) {
    db::PreparedStatement st(usuario, QString::fromLatin1(sql));
    for (const auto& r : f.filas) {
      if (conAvance) avanzar();
      for (size_t i = 0; i < r.size(); ++i) st.Bind(static_cast<int>(i) + 1, r[i]);
      st.Execute();
    }
  };

  // Code lists per year.
  usuario.Execute(QStringLiteral("DELETE FROM TSAnioNomenclador WHERE AnioDDJJ >= ?"), {kAnioDesde});
  ejecutarFilas(anios, "INSERT INTO TSAnioNomenclador (AnioDDJJ, Nomenclador) VALUES (?, ?)", false);

  // Code lists.
  usuario.Execute(QStringLiteral("DELETE FROM TSNomenclador"));
  ejecutarFilas(nomencladores, "INSERT INTO TSNomenclador (Nomenclador, Descripcion) VALUES (?, ?)", false);

  // Activities: code list 3 whole; of the others, new ones added and existing ones rewritten when asked.
  usuario.Execute(QStringLiteral("DELETE FROM Actividades WHERE Nomenclador = ?"), {kNomencladorReemplazado});
  {
    db::PreparedStatement busca(usuario,
                                QStringLiteral("SELECT Nomenclador, Actividad, Nombre FROM Actividades "
                                               "WHERE (Nomenclador = ?) AND (Actividad = ?)"));
    db::PreparedStatement modifica(usuario,
                                   QStringLiteral("UPDATE Actividades SET Nombre = ?, DetalleIncluye = ?, "
                                                  "DetalleNoIncluye = ? WHERE Nomenclador = ? AND Actividad = ?"));
    db::PreparedStatement agrega(usuario,
                                 QStringLiteral("INSERT INTO Actividades (Nomenclador, Actividad, Nombre, "
                                                "DetalleIncluye, DetalleNoIncluye) VALUES (?, ?, ?, ?, ?)"));
    for (const auto& r : actividades.filas) {
      const bool existe = busca.Bind(1, r[0]).Bind(2, r[1]).Exists();
      if (existe) {
        if (r[5].toString() == QLatin1String("M"))
          modifica.Bind(1, r[2]).Bind(2, r[3]).Bind(3, r[4]).Bind(4, r[0]).Bind(5, r[1]).Execute();
      } else {
        agrega.Bind(1, r[0]).Bind(2, r[1]).Bind(3, r[2]).Bind(4, r[3]).Bind(5, r[4]).Execute();
      }
    }
  }

  // Parameters.
  usuario.Execute(QStringLiteral("DELETE FROM TSParametros WHERE Tipo > ?"), {kParametrosDesde});
  {
    db::PreparedStatement st(usuario, QStringLiteral("INSERT INTO TSParametros (Tipo, Descripcion, Valor) VALUES (?, ?, ?)"));
    for (const auto& r : parametros.filas) st.Bind(1, r[0]).Bind(2, r[2]).Bind(3, r[1]).Execute();
  }

  // Rates of the year.
  usuario.Execute(QStringLiteral("DELETE FROM AlicuotasxActividad WHERE AnioDDJJ = ?"), {kAnioAlicuotas});
  {
    db::PreparedStatement st(usuario,
                             QStringLiteral("INSERT INTO AlicuotasxActividad (AnioDDJJ, Actividad, Alicuota, Importe, "
                                            "MontoMinimo, MontoxUnidad, Maximo) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (const auto& r : alicuotas.filas) {
      avanzar();
      st.Bind(1, r[0]).Bind(2, r[1]).Bind(3, r[2]).Bind(4, r[3]).Bind(5, r[5]).Bind(6, r[6]).Bind(7, r[4]).Execute();
    }
  }

  // Due dates.
  usuario.Execute(QStringLiteral("DELETE FROM Vencimientos WHERE AnioAnticipo >= ?"), {kAnioDesde});
  {
    db::PreparedStatement st(usuario,
                             QStringLiteral("INSERT INTO Vencimientos (AnioAnticipo, Anticipo, FechaVto, PorcInteres) "
                                            "VALUES (?, ?, ?, ?)"));
    for (const auto& r : vencimientos.filas) {
      avanzar();
      st.Bind(1, r[0]).Bind(2, r[1]).Bind(3, importacion::CFNDa(r[2])).Bind(4, r[3]).Execute();
    }
  }

  // Neighbourhoods and streets.
  usuario.Execute(QStringLiteral("DELETE FROM TSBarrios"));
  ejecutarFilas(barrios, "INSERT INTO TSBarrios (CodPostal, CodSubPostal, Barrio, Nombre) VALUES (?, ?, ?, ?)", true);
  usuario.Execute(QStringLiteral("DELETE FROM TSCalles"));
  ejecutarFilas(calles, "INSERT INTO TSCalles (CodPostal, CodSubPostal, Calle, Nombre) VALUES (?, ?, ?, ?)", true);

  // Withholding agents: new ones only, marked as the agency's.
  {
    db::PreparedStatement busca(usuario,
                                QStringLiteral("SELECT AgenteRetencion, Nombre FROM AgentesRetencion WHERE (AgenteRetencion = ?)"));
    db::PreparedStatement agrega(usuario,
                                 QStringLiteral("INSERT INTO AgentesRetencion (AgenteRetencion, Nombre, Marca) VALUES (?, ?, 'A')"));
    for (const auto& r : agentes.filas)
      if (!busca.Bind(1, r[0]).Exists()) agrega.Bind(1, r[0]).Bind(2, r[1]).Execute();
  }

  // Two fixed rows.
  usuario.Execute(QStringLiteral("DELETE FROM TSCausaCese WHERE CausaCese = 7"));
  usuario.Execute(QStringLiteral("INSERT INTO TSCausaCese (CausaCese, Detalle) VALUES (7, 'Alta Convenio Multilateral')"));
  usuario.Execute(QStringLiteral("DELETE FROM TSTipoIva WHERE TipoIva = 5"));
  usuario.Execute(
      QStringLiteral("INSERT INTO TSTipoIva (TipoIva, Detalle, Abreviatura) VALUES (5, 'Monotributo Social', 'MSoci')"));

  tr.Commit();
}

}  // namespace actualizacion
