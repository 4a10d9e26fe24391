#include "platform/db/renombres.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <exception>

#include <sys/stat.h>

#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/sys/archivo.h"

namespace db {

namespace {

const QString kCrear = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS RenombresPendientes (Temporal TEXT NOT NULL PRIMARY KEY, Destino TEXT NOT NULL)");

QString CarpetaDe(const QString& ruta) { return QFileInfo(ruta).absoluteDir().canonicalPath(); }

// A name of the database's own folder: no folder in it, and not the folder itself or the one above.
bool NombreSimple(const QString& nombre) {
  return !nombre.isEmpty() && nombre != QLatin1String(".") && nombre != QLatin1String("..") &&
         !nombre.contains(QLatin1Char('/')) && !nombre.contains(QChar(0));
}

// A record the start-up may act on: a temporary file of the writer, written for that name (the name
// stands, cut short or whole, inside the temporary file's).
bool RegistroValido(const QString& temporal, const QString& destino) {
  if (!NombreSimple(temporal) || !NombreSimple(destino) || !sys::EsTemporal(temporal)) return false;
  const int marca = temporal.lastIndexOf(QLatin1Char('~'), temporal.lastIndexOf(QLatin1Char('~')) - 1);
  const QString parte = temporal.mid(1, marca - 1);
  return !parte.isEmpty() && destino.startsWith(parte);
}

// Whether the database has the table of the records (a database that never recorded one has not).
bool HayTabla(Connection& cn) {
  return cn.Scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'RenombresPendientes'"))
             .toLongLong() > 0;
}

}  // namespace

void RegistrarRenombre(Connection& cn, const sys::ArchivoSalida& archivo) {
  if (cn.TransactionLevel() == 0) {
    throw DbError(kErrArgument,
                  QStringLiteral("El cambio de nombre de %1 se registra dentro de una transacción.").arg(archivo.Ruta()));
  }
  const QString carpeta = CarpetaDe(cn.Path());
  if (archivo.Temporal().isEmpty() || CarpetaDe(archivo.Temporal()) != carpeta || CarpetaDe(archivo.Ruta()) != carpeta) {
    throw DbError(kErrArgument, QStringLiteral("El archivo %1 no está en la carpeta de la base de datos %2.")
                                    .arg(archivo.Ruta(), cn.Path()));
  }
  cn.Execute(kCrear);
  cn.Execute(QStringLiteral("INSERT INTO RenombresPendientes (Temporal, Destino) VALUES (?, ?)"),
             {QFileInfo(archivo.Temporal()).fileName(), QFileInfo(archivo.Ruta()).fileName()});
}

void OlvidarRenombre(Connection& cn, const QString& temporal) {
  if (!HayTabla(cn)) return;
  cn.Execute(QStringLiteral("DELETE FROM RenombresPendientes WHERE Temporal = ?"), {QFileInfo(temporal).fileName()});
}

bool RenombresPendientes::Conserva(const QString& nombre) const {
  return leidos ? temporales.contains(nombre) : sys::EsTemporal(nombre);
}

RenombresPendientes TerminarRenombres(const QString& rutaBase) {
  RenombresPendientes r;
  // No database, or no plain file under its name (which the program's own opening refuses): no records.
  if (!QFileInfo(rutaBase).isFile()) return r;
  try {
    Connection cn;
    cn.Open(QFileInfo(rutaBase).absoluteFilePath());
    if (!HayTabla(cn)) return r;
    QList<std::pair<QString, QString>> registros;
    {
      Query q(cn, QStringLiteral("SELECT Temporal, Destino FROM RenombresPendientes"));
      while (q.Next()) registros.append({q.Value(0).toString(), q.Value(1).toString()});
    }
    const QDir carpeta = QFileInfo(cn.Path()).absoluteDir();
    for (const auto& [temporal, destino] : registros) {
      bool hecho = true;  // the record goes
      if (RegistroValido(temporal, destino)) {
        const QString ruta = carpeta.filePath(temporal);
        struct stat st {};
        // A temporary file that is gone had its name already; a link or a folder of that name is no file
        // of the writer's.
        if (::lstat(QFile::encodeName(ruta).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            sys::DarNombre(ruta, carpeta.filePath(destino)) != 0) {
          hecho = false;
          r.temporales << temporal;
        }
      }
      if (hecho) cn.Execute(QStringLiteral("DELETE FROM RenombresPendientes WHERE Temporal = ?"), {temporal});
    }
  } catch (const std::exception&) {
    // The database cannot be read now: its records are not known, so every temporary file stays.
    r.leidos = false;
    r.temporales.clear();
  }
  return r;
}

}  // namespace db
