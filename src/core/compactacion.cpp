// The database compaction: VACUUM INTO the work file, then an atomic rename over the database.
#include "core/compactacion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <exception>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/dataenvironment.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/sys/archivo.h"
#include "platform/sys/bloqueo.h"
#include "platform/sys/error.h"
#include "platform/sys/razon_sistema.h"


namespace core {

namespace testing {
std::function<void(const QString& paso)> PasoCompactacion;
}  // namespace testing

namespace {

void Paso(const QString& paso) {
  if (testing::PasoCompactacion) testing::PasoCompactacion(paso);
}

[[noreturn]] void Falla(const QString& descripcion) { throw db::DbError(db::kErrIo, descripcion); }

QString ErrorDelSistema() { return sys::RazonDelSistema(errno); }

// Writes a file's contents through to the disk.
void Sincroniza(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
  if (fd < 0) Falla(QStringLiteral("No se puede abrir '%1': %2").arg(path, ErrorDelSistema()));
  const int rc = ::fsync(fd);
  const QString error = rc != 0 ? ErrorDelSistema() : QString();
  ::close(fd);
  if (rc != 0) Falla(QStringLiteral("No se puede grabar '%1': %2").arg(path, error));
}

// Removes what stands under one of the compaction's own names (a work file, a journal): the name itself,
// never what a link there leads to. False when something stands there that cannot be removed.
bool QuitaNombre(const QString& path) {
  const QByteArray nombre = QFile::encodeName(path);
  struct stat st {};
  if (::lstat(nombre.constData(), &st) != 0) return errno == ENOENT;
  return ::unlink(nombre.constData()) == 0 || errno == ENOENT;
}

// The compacted copy must be a whole database before it may take the old one's place.
void VerificaCopia(const QString& path) {
  db::Connection copia;
  copia.Open(path);
  const QString check = copia.Scalar(QStringLiteral("PRAGMA quick_check")).toString();
  copia.Close();
  if (check.compare(QStringLiteral("ok"), Qt::CaseInsensitive) != 0)
    Falla(QStringLiteral("La copia compactada '%1' está dañada: %2").arg(path, check));
}

}  // namespace

QString RutaArchivoCompactado(const QString& rutaBase) {
  return QFileInfo(rutaBase).absoluteDir().absoluteFilePath(kArchivoCompactado);
}

ResultadoCompactacion CompactarBaseDatos() {
  DataEnvironment& env = de();
  // The database's name may be a link to where the user keeps the file: the file it names is compacted
  // beside itself and replaced, so the data stay where they are kept and the link stays a link (renaming
  // over the name would put a plain file in the link's place, and the file the link named would stop
  // receiving changes). The engine, too, keeps its journal beside the file the link names.
  const QString nombre = env.DatabasePath();
  const QString real = QFileInfo(nombre).canonicalFilePath();
  const QString origen = real.isEmpty() ? nombre : real;
  const QString destino = RutaArchivoCompactado(origen);
  ResultadoCompactacion resultado;
  bool reemplazada = false;
  try {
    env.EnsureOpen();
    resultado.tamanioAnterior = QFileInfo(origen).size();
    Paso(QStringLiteral("tamanio"));

    // The engine writes the copy where a link under the work file's name leads, even to no file: the
    // name goes first, whatever it is.
    if (!QuitaNombre(destino) || !QuitaNombre(destino + QStringLiteral("-journal")))
      Falla(QStringLiteral("No se puede borrar el archivo de trabajo '%1': %2").arg(destino, ErrorDelSistema()));
    env.cn.Execute(QStringLiteral("VACUUM INTO ?"), {destino});
    db::MakeFilePrivate(destino);
    VerificaCopia(destino);
    Sincroniza(destino);
    resultado.tamanioCompactada = QFileInfo(destino).size();
    Paso(QStringLiteral("copia"));

    env.CloseAll();
    env.cn.Close();
    Paso(QStringLiteral("cierre"));

    // A journal left beside the database would be played back into the compacted file.
    if (QFileInfo::exists(origen + QStringLiteral("-journal")))
      Falla(QStringLiteral("La base de datos '%1' tiene un diario pendiente; no se reemplaza.").arg(origen));
    if (std::rename(QFile::encodeName(destino).constData(), QFile::encodeName(origen).constData()) != 0)
      Falla(QStringLiteral("No se puede reemplazar '%1' por '%2': %3").arg(origen, destino, ErrorDelSistema()));
    reemplazada = true;
    // Another name of the new file (a hard link made at once) must find it held, as the old one was.
    sys::BaseReemplazada();
    // The rename stands whether or not the disk can sync the folder's entries.
    sys::SincronizarCarpeta(QFileInfo(origen).absolutePath());
    Paso(QStringLiteral("reemplazo"));

    env.EnsureOpen();
    Paso(QStringLiteral("apertura"));
    resultado.ok = true;
    return resultado;
  } catch (const std::exception& e) {
    resultado.error = sys::TextoDe(e);
  } catch (...) {
    resultado.error = QStringLiteral("Error desconocido.");
  }

  // Recovery: the name of the database holds a whole database, the old one or (after the rename) the
  // compacted one; the work file and the journal of a copy cut short go, and the connection is opened
  // again on the database.
  if (!reemplazada) QuitaNombre(destino);
  QuitaNombre(destino + QStringLiteral("-journal"));
  try {
    env.EnsureOpen();
  } catch (const std::exception& e) {
    resultado.error += QStringLiteral("\r\n") + sys::TextoDe(e);
  }
  return resultado;
}

}  // namespace core
