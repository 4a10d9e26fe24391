#include "platform/sys/bloqueo.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sys/archivo.h"

namespace sys {

namespace {

QString Programa(const QString& aplicacion) {
  return aplicacion == kNombreActualizador ? QStringLiteral("El actualizador de VORKAL (%1)").arg(kNombreActualizador)
                                           : QStringLiteral("VORKAL");
}

QString Razon(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The flags of every open of the lock file: a link is not followed (the open fails), a pipe does not
// block the open, the descriptor is not inherited by a program this one starts, and a terminal device
// does not become the program's terminal.
constexpr int kAbrir = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

int Abrir(const QByteArray& ruta, int modo) {
  int fd;
  do {
    fd = modo & O_CREAT ? ::open(ruta.constData(), modo | kAbrir, 0644) : ::open(ruta.constData(), modo | kAbrir);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// What the holder's lock file says, read from this program's own descriptor (the holder may be writing
// it right now: whatever is there is taken as it is).
QByteArray Leer(int fd) {
  QByteArray contenido(1024, '\0');
  ssize_t n;
  do {
    n = ::pread(fd, contenido.data(), static_cast<size_t>(contenido.size()), 0);
  } while (n < 0 && errno == EINTR);
  contenido.resize(n > 0 ? static_cast<int>(n) : 0);
  return contenido;
}

// Writes who holds the folder. A failure (a full disk, a descriptor opened for reading only) leaves the
// lock held all the same: the text only words another program's refusal.
void EscribirDueno(int fd) {
  const QByteArray dueno = QByteArray::number(static_cast<qint64>(::getpid())) + '\n' +
                           QCoreApplication::applicationName().toUtf8() + '\n' +
                           QSysInfo::machineHostName().toUtf8() + '\n';
  if (::ftruncate(fd, 0) != 0) return;
  qint64 escritos = 0;
  while (escritos < dueno.size()) {
    const ssize_t n = ::pwrite(fd, dueno.constData() + escritos, static_cast<size_t>(dueno.size() - escritos),
                               static_cast<off_t>(escritos));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    escritos += n;
  }
}

void Cerrar(int fd) {
  if (fd >= 0) ::close(fd);
}

}  // namespace

QString TextoCarpetaEnUso(const QString& aplicacion, const QString& carpeta) {
  return kCarpetaEnUso.arg(Programa(aplicacion), carpeta);
}

RechazoBloqueo RechazoApertura(int error, const QString& carpeta, const QString& ruta) {
  switch (error) {
    case EACCES:
    case EPERM:
      return {kBloqueoSinPermiso.arg(ruta), 0};
    case EISDIR:
      return {kCarpetaConNombreDeBloqueo.arg(carpeta), 0};
    case ELOOP:
      return {kEnlaceConNombreDeBloqueo.arg(carpeta), 0};
    case ENXIO:  // a socket, or a device with nothing behind it
    case ENODEV:
      return {kEspecialConNombreDeBloqueo.arg(carpeta), 0};
    case ENOSPC:
    case EDQUOT:
      return {kBloqueoDiscoLleno.arg(ruta, Razon(error)), ErrorArchivo::kDiscoLleno};
    default:  // no such folder, a read-only folder without the file, and the like
      return {kSinBloqueo.arg(carpeta), 0};
  }
}

QString RechazoTomado(const QByteArray& contenido, const QString& carpeta) {
  // "process\nprogram\nmachine\n": a holder that has not written it yet (or a file of no program of the
  // system) names no program.
  const QByteArrayList lineas = contenido.split('\n');
  bool numero = false;
  const qint64 pid = lineas.value(0).toLongLong(&numero);
  const QString programa = QString::fromUtf8(lineas.value(1)).trimmed();
  if (lineas.size() < 3 || !numero || pid <= 0 || programa.isEmpty()) return kCarpetaEnUsoSinDueno.arg(carpeta);
  return TextoCarpetaEnUso(programa, carpeta);
}

BloqueoCarpeta::~BloqueoCarpeta() { Cerrar(fd_); }

QString BloqueoCarpeta::Tomar(const QString& carpeta) {
  numeroError_ = 0;
  if (Tomado()) return QString();
  const QString dir = QDir(carpeta).absolutePath();
  const QString carpetaNativa = QDir::toNativeSeparators(dir);
  const QString ruta = QDir(dir).absoluteFilePath(kArchivoBloqueo);
  const QString rutaNativa = QDir::toNativeSeparators(ruta);
  const QByteArray nombre = QFile::encodeName(ruta);

  int fd = Abrir(nombre, O_RDWR | O_CREAT);
  int error = fd < 0 ? errno : 0;
  if (fd < 0 && (error == EACCES || error == EPERM || error == EROFS)) {
    // Another user's lock file, or a folder this user may not write: a descriptor for reading is enough to
    // lock the file. When there is no file, it cannot be made.
    fd = Abrir(nombre, O_RDONLY);
    if (fd < 0 && errno == ENOENT) error = ENOENT;
  }
  if (fd < 0) {
    const RechazoBloqueo r = RechazoApertura(error, carpetaNativa, rutaNativa);
    numeroError_ = r.numero;
    return r.texto;
  }

  // Only a regular file is locked: a folder or a special file that bears the name is left as it is.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const bool esCarpeta = S_ISDIR(st.st_mode);
    Cerrar(fd);
    return esCarpeta ? kCarpetaConNombreDeBloqueo.arg(carpetaNativa) : kEspecialConNombreDeBloqueo.arg(carpetaNativa);
  }

  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int fallo = errno;
    const QString rechazo = fallo == EWOULDBLOCK ? RechazoTomado(Leer(fd), carpetaNativa)
                                                 : kBloqueoNoDisponible.arg(rutaNativa, Razon(fallo));
    Cerrar(fd);
    return rechazo;
  }
  EscribirDueno(fd);
  fd_ = fd;
  return QString();
}

}  // namespace sys
