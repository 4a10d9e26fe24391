#include "platform/sys/bloqueo.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <atomic>
#include <cerrno>
#include <chrono>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sys/archivo.h"
#include "platform/sys/razon_sistema.h"

namespace sys {

namespace {

QString Programa(const QString& aplicacion) {
  return aplicacion == kNombreActualizador ? QStringLiteral("El actualizador de VORKAL (%1)").arg(kNombreActualizador)
                                           : QStringLiteral("VORKAL");
}

// The flags of every open of the lock file: a link is not followed (the open fails), a pipe does not
// block the open, the descriptor is not inherited by a program this one starts, and a terminal device
// does not become the program's terminal.
constexpr int kAbrir = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

// How many times a program starts over when the lock file's name is taken away while it locks the file.
constexpr int kVueltas = 20;

std::atomic<int>& Intervalo() {
  static std::atomic<int> ms{1000};
  return ms;
}

std::mutex& MutexAntesDeBloquear() {
  static std::mutex m;
  return m;
}

std::function<void()>& AccionAntesDeBloquear() {
  static std::function<void()> accion;
  return accion;
}

void AntesDeBloquearAhora() {
  std::function<void()> accion;
  {
    const std::lock_guard<std::mutex> l(MutexAntesDeBloquear());
    accion.swap(AccionAntesDeBloquear());
  }
  if (accion) accion();
}

int Abrir(const QByteArray& ruta, int modo) {
  int fd;
  do {
    fd = modo & O_CREAT ? ::open(ruta.constData(), modo | kAbrir, 0644) : ::open(ruta.constData(), modo | kAbrir);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool MismoArchivo(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool SinPermiso(int error) { return error == EACCES || error == EPERM || error == EROFS; }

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

// Writes who holds the folder, into a lock file that has no other name (a file with other names is some
// other file as well: the database, a user's file, another folder's lock). A failure (a full disk, a
// descriptor opened for reading only) leaves the lock held all the same: the text only words another
// program's refusal.
void EscribirDueno(int fd, const QByteArray& dueno) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_nlink != 1) return;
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

// One taking of the lock file: the descriptor that holds it, or the refusal.
struct Toma {
  int fd = -1;
  QString rechazo;
  int numero = 0;
};

// Opens the lock file (making it when there is none) and locks it, until the file locked is the one the
// name leads to. carpeta and ruta as the user sees them, nombre as the system takes it.
Toma TomarArchivo(const QString& carpeta, const QString& ruta, const QByteArray& nombre) {
  for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
    bool hecho = false;
    int fd = Abrir(nombre, O_RDWR | O_CREAT | O_EXCL);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
      hecho = true;
    } else if (error == EEXIST) {
      fd = Abrir(nombre, O_RDWR);
      error = fd < 0 ? errno : 0;
      // Another user's lock file, or a folder this user may not write: a descriptor for reading is enough
      // to lock the file.
      if (fd < 0 && SinPermiso(error)) {
        fd = Abrir(nombre, O_RDONLY);
        if (fd < 0) error = errno;
      }
      if (fd < 0 && error == ENOENT) continue;  // removed between the two opens
    } else if (SinPermiso(error)) {
      // A folder this user may not write: a file there may still be locked; when there is none, it cannot
      // be made.
      fd = Abrir(nombre, O_RDONLY);
      if (fd < 0 && errno == ENOENT) error = ENOENT;
    }
    if (fd < 0) {
      struct stat st {};
      const bool propio = (error == EACCES || error == EPERM) && ::lstat(nombre.constData(), &st) == 0 &&
                          st.st_uid == ::geteuid();
      const RechazoBloqueo r = RechazoApertura(error, carpeta, ruta, propio);
      return {-1, r.texto, r.numero};
    }
    // Made here: readable by every user whatever the umask (it holds nothing private), so that a program
    // of another user can lock it too.
    if (hecho) ::fchmod(fd, 0644);

    // Only a regular file is locked: a folder or a special file that bears the name is left as it is.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      const bool esCarpeta = S_ISDIR(st.st_mode);
      Cerrar(fd);
      return {-1, esCarpeta ? kCarpetaConNombreDeBloqueo.arg(carpeta) : kEspecialConNombreDeBloqueo.arg(carpeta), 0};
    }

    AntesDeBloquearAhora();
    int rc;
    do {
      rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
      const int fallo = errno;
      QString rechazo;
      if (fallo != EWOULDBLOCK)
        rechazo = kBloqueoNoDisponible.arg(ruta, RazonDelSistema(fallo));
      else if (st.st_nlink != 1)
        rechazo = kBloqueoCompartido.arg(ruta);  // what it holds may be anyone's: not read
      else
        rechazo = RechazoTomado(Leer(fd), carpeta);
      Cerrar(fd);
      return {-1, rechazo, 0};
    }
    // The name may have been taken away (deleted, moved, replaced) between the open and the lock: the
    // file locked then keeps no one out. Start over on what the name leads to now.
    struct stat nombrado {};
    if (::lstat(nombre.constData(), &nombrado) == 0 && MismoArchivo(nombrado, st)) return {fd, QString(), 0};
    Cerrar(fd);
  }
  return {-1, kBloqueoCambiante.arg(ruta), 0};
}

}  // namespace

QString TextoCarpetaEnUso(const QString& aplicacion, const QString& carpeta) {
  return kCarpetaEnUso.arg(Programa(aplicacion), carpeta);
}

RechazoBloqueo RechazoApertura(int error, const QString& carpeta, const QString& ruta, bool propio) {
  switch (error) {
    case EACCES:
    case EPERM:
      return {(propio ? kBloqueoPropioSinPermiso : kBloqueoSinPermiso).arg(ruta), 0};
    case EISDIR:
      return {kCarpetaConNombreDeBloqueo.arg(carpeta), 0};
    case ELOOP:
      return {kEnlaceConNombreDeBloqueo.arg(carpeta), 0};
    case ENXIO:  // a socket, or a device with nothing behind it
    case ENODEV:
      return {kEspecialConNombreDeBloqueo.arg(carpeta), 0};
    case ENOSPC:
    case EDQUOT:
      return {kBloqueoDiscoLleno.arg(ruta, RazonDelSistema(error)), ErrorArchivo::kDiscoLleno};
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

BloqueoCarpeta::~BloqueoCarpeta() {
  {
    const std::lock_guard<std::mutex> l(mutex_);
    fin_ = true;
  }
  despertar_.notify_all();
  if (vigia_.joinable()) vigia_.join();
  Cerrar(fd_);
}

bool BloqueoCarpeta::Tomado() const {
  const std::lock_guard<std::mutex> l(mutex_);
  return fd_ >= 0;
}

QString BloqueoCarpeta::Tomar(const QString& carpeta) {
  numeroError_ = 0;
  if (Tomado()) return QString();
  const QString dir = QDir(carpeta).absolutePath();
  const QString ruta = QDir(dir).absoluteFilePath(kArchivoBloqueo);
  const QString carpetaNativa = QDir::toNativeSeparators(dir);
  const QString rutaNativa = QDir::toNativeSeparators(ruta);
  const QByteArray nombre = QFile::encodeName(ruta);

  const Toma t = TomarArchivo(carpetaNativa, rutaNativa, nombre);
  if (t.fd < 0) {
    numeroError_ = t.numero;
    return t.rechazo;
  }
  carpetaNativa_ = carpetaNativa;
  rutaNativa_ = rutaNativa;
  nombre_ = nombre;
  dueno_ = QByteArray::number(static_cast<qint64>(::getpid())) + '\n' +
           QCoreApplication::applicationName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
  EscribirDueno(t.fd, dueno_);
  {
    const std::lock_guard<std::mutex> l(mutex_);
    fd_ = t.fd;
    fin_ = false;
  }
  vigia_ = std::thread([this] { Vigilar(); });
  return QString();
}

void BloqueoCarpeta::Vigilar() {
  std::unique_lock<std::mutex> l(mutex_);
  while (!fin_) {
    despertar_.wait_for(l, std::chrono::milliseconds(Intervalo().load()));
    if (fin_) return;
    struct stat nombrado {};
    struct stat propio {};
    if (::lstat(nombre_.constData(), &nombrado) == 0 && ::fstat(fd_, &propio) == 0 && MismoArchivo(nombrado, propio))
      continue;
    // The name no longer leads to the file held: take it again. When another program took it first (it
    // started before the watch came round), or something that is no lock file bears the name, the
    // program keeps what it holds and tries again on the next round.
    const Toma t = TomarArchivo(carpetaNativa_, rutaNativa_, nombre_);
    if (t.fd < 0) continue;
    EscribirDueno(t.fd, dueno_);
    Cerrar(fd_);
    fd_ = t.fd;
  }
}

namespace testing {

void IntervaloVigilancia(int milisegundos) { Intervalo().store(milisegundos); }

void AntesDeBloquear(std::function<void()> accion) {
  const std::lock_guard<std::mutex> l(MutexAntesDeBloquear());
  AccionAntesDeBloquear() = std::move(accion);
}

}  // namespace testing

}  // namespace sys
