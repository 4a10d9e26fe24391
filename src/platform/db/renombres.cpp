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

// A record the start-up may act on: an import's error file, from exactly a temporary file the writer
// makes for that name. Both checks are needed: the temporary file's name alone allows any name it was
// made for, the database's among them.
bool RegistroValido(const QString& temporal, const QString& destino) {
  return NombreSimple(temporal) && NombreSimple(destino) && EsArchivoErrores(destino) &&
         sys::EsTemporalDe(temporal, destino);
}

// Whether the database has the table of the records (a database that never recorded one has not).
bool HayTabla(Connection& cn) {
  return cn.Scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'RenombresPendientes'"))
             .toLongLong() > 0;
}

}  // namespace

QString NombreArchivoErrores(const QString& campo) {
  QString parte = campo;
  for (QChar& c : parte) {
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QChar(0)) c = QLatin1Char('_');
  }
  return QStringLiteral("Import_") + parte + QStringLiteral(".err");
}

bool EsArchivoErrores(const QString& nombre) {
  const QString inicio = NombreArchivoErrores(QString());
  const qsizetype largo = nombre.size() - inicio.size();
  if (largo < 0 || largo > kLargoCampoErrores) return false;
  const QString campo = nombre.mid(QStringLiteral("Import_").size(), largo);
  return NombreArchivoErrores(campo) == nombre;
}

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
  const QString temporal = QFileInfo(archivo.Temporal()).fileName();
  const QString destino = QFileInfo(archivo.Ruta()).fileName();
  // The start-up acts on no other record: it would drop it.
  if (!RegistroValido(temporal, destino)) {
    throw DbError(kErrArgument,
                  QStringLiteral("El archivo %1 no es un archivo de errores de una importación.").arg(archivo.Ruta()));
  }
  cn.Execute(kCrear);
  // A list still waiting for this name (its renaming failed) is older than this one: its record goes, so
  // that it never replaces this one, and the start-up's cleanup removes its file.
  cn.Execute(QStringLiteral("DELETE FROM RenombresPendientes WHERE Destino = ?"), {destino});
  cn.Execute(QStringLiteral("INSERT INTO RenombresPendientes (Temporal, Destino) VALUES (?, ?)"), {temporal, destino});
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
