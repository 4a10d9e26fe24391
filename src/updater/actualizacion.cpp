#include "updater/actualizacion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>

#include "import/conversores.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/sys/archivo.h"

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
  QFile fuente(origen);
  if (!fuente.open(QIODevice::ReadOnly)) return;
  const QByteArray contenido = fuente.readAll();
  if (fuente.error() != QFileDevice::NoError) return;
  if (!QDir().mkpath(carpetaDestino)) return;
  try {
    sys::EscribirArchivo(QDir(carpetaDestino).filePath(QFileInfo(origen).fileName()), contenido);
  } catch (const sys::Error&) {
    // The run goes on without the font; the copy that was there stays whole.
  }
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

void RefrescarTablas(db::Connection& usuario, const QString& rutaActualizacion, const Avance& avance) {
  db::Transaction tr(usuario);
  db::Connection cn1;
  cn1.OpenReadOnly(rutaActualizacion);

  // The rows of the update database go straight from its statements into the user's: each value is
  // bound as the engine holds it (Query::BindColumn), never read into the program and written back.
  // The bar steps over the rates, the due dates, the neighbourhoods and the streets.
  auto contar = [&](const char* tabla) {
    return cn1.Scalar(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(tabla)).toLongLong();
  };
  const int maximo =
      static_cast<int>(contar("AlicuotasxActividad") + contar("Vencimientos") + contar("TSBarrios") + contar("TSCalles"));
  int paso = 0;
  auto avanzar = [&] {
    ++paso;
    if (avance) avance(std::min(paso, maximo), maximo);
  };
  if (avance) avance(0, maximo);

  // Every row of the query on the update database into the statement on the user's, column i into the
  // parameter i + 1.
  auto copiar = [&](const char* consulta, const char* insercion, bool conAvance) {
    db::Query lee(cn1, QString::fromLatin1(consulta));
    db::Query escribe(usuario, QString::fromLatin1(insercion));
    const int n = lee.ColumnCount();
    while (lee.Next()) {
      if (conAvance) avanzar();
      for (int i = 0; i < n; ++i) escribe.BindColumn(i + 1, lee, i);
      escribe.Execute();
    }
  };

  // Code lists per year.
  usuario.Execute(QStringLiteral("DELETE FROM TSAnioNomenclador WHERE AnioDDJJ >= ?"), {kAnioDesde});
  copiar("SELECT AnioDDJJ, Nomenclador FROM TSAnioNomenclador",
         "INSERT INTO TSAnioNomenclador (AnioDDJJ, Nomenclador) VALUES (?, ?)", false);

  // Code lists.
  usuario.Execute(QStringLiteral("DELETE FROM TSNomenclador"));
  copiar("SELECT Nomenclador, Descripcion FROM TSNomenclador",
         "INSERT INTO TSNomenclador (Nomenclador, Descripcion) VALUES (?, ?)", false);

  // Activities: code list 3 whole; of the others, new ones added and existing ones rewritten when asked
  // ("M"). One statement a row: an activity already there (the key) is the conflict, whose rewrite runs
  // only for "M"; any other mark leaves it as it is.
  usuario.Execute(QStringLiteral("DELETE FROM Actividades WHERE Nomenclador = ?"), {kNomencladorReemplazado});
  copiar("SELECT Nomenclador, Actividad, Nombre, DetalleIncluye, DetalleNoIncluye, Operacion FROM Actividades",
         "INSERT INTO Actividades (Nomenclador, Actividad, Nombre, DetalleIncluye, DetalleNoIncluye) "
         "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (Nomenclador, Actividad) DO UPDATE SET Nombre = excluded.Nombre, "
         "DetalleIncluye = excluded.DetalleIncluye, DetalleNoIncluye = excluded.DetalleNoIncluye WHERE ?6 = 'M'",
         false);

  // Parameters.
  usuario.Execute(QStringLiteral("DELETE FROM TSParametros WHERE Tipo > ?"), {kParametrosDesde});
  copiar("SELECT Tipo, Descripcion, Valor FROM TSParametros",
         "INSERT INTO TSParametros (Tipo, Descripcion, Valor) VALUES (?, ?, ?)", false);

  // Rates of the year.
  usuario.Execute(QStringLiteral("DELETE FROM AlicuotasxActividad WHERE AnioDDJJ = ?"), {kAnioAlicuotas});
  copiar("SELECT AnioDDJJ, Actividad, Alicuota, Importe, MontoMinimo, MontoxUnidad, Maximo FROM AlicuotasxActividad",
         "INSERT INTO AlicuotasxActividad (AnioDDJJ, Actividad, Alicuota, Importe, MontoMinimo, MontoxUnidad, Maximo) "
         "VALUES (?, ?, ?, ?, ?, ?, ?)",
         true);

  // Due dates: a missing date becomes 31 December 2100.
  usuario.Execute(QStringLiteral("DELETE FROM Vencimientos WHERE AnioAnticipo >= ?"), {kAnioDesde});
  {
    db::Query lee(cn1, QStringLiteral("SELECT AnioAnticipo, Anticipo, FechaVto, PorcInteres FROM Vencimientos"));
    db::Query agrega(usuario,
                     QStringLiteral("INSERT INTO Vencimientos (AnioAnticipo, Anticipo, FechaVto, PorcInteres) "
                                    "VALUES (?, ?, ?, ?)"));
    while (lee.Next()) {
      avanzar();
      agrega.BindColumn(1, lee, 0).BindColumn(2, lee, 1).Bind(3, importacion::CFNDa(lee.Value(2)));
      agrega.BindColumn(4, lee, 3).Execute();
    }
  }

  // Neighbourhoods and streets.
  usuario.Execute(QStringLiteral("DELETE FROM TSBarrios"));
  copiar("SELECT CodPostal, CodSubPostal, Barrio, Nombre FROM TSBarrios",
         "INSERT INTO TSBarrios (CodPostal, CodSubPostal, Barrio, Nombre) VALUES (?, ?, ?, ?)", true);
  usuario.Execute(QStringLiteral("DELETE FROM TSCalles"));
  copiar("SELECT CodPostal, CodSubPostal, Calle, Nombre FROM TSCalles",
         "INSERT INTO TSCalles (CodPostal, CodSubPostal, Calle, Nombre) VALUES (?, ?, ?, ?)", true);

  // Withholding agents: new ones only, marked as the agency's; one already there keeps name and mark.
  copiar("SELECT AgenteRetencion, Nombre FROM AgentesRetencion",
         "INSERT INTO AgentesRetencion (AgenteRetencion, Nombre, Marca) VALUES (?, ?, 'A') "
         "ON CONFLICT (AgenteRetencion) DO NOTHING",
         false);

  // Two fixed rows.
  usuario.Execute(QStringLiteral("DELETE FROM TSCausaCese WHERE CausaCese = 7"));
  usuario.Execute(QStringLiteral("INSERT INTO TSCausaCese (CausaCese, Detalle) VALUES (7, 'Alta Convenio Multilateral')"));
  usuario.Execute(QStringLiteral("DELETE FROM TSTipoIva WHERE TipoIva = 5"));
  usuario.Execute(
      QStringLiteral("INSERT INTO TSTipoIva (TipoIva, Detalle, Abreviatura) VALUES (5, 'Monotributo Social', 'MSoci')"));

  tr.Commit();
}

}  // namespace actualizacion
