#include "platform/sys/bloqueo.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cstdlib>
#include <exception>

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

std::atomic<int>& FallaCarpeta() {
  static std::atomic<int> error{0};
  return error;
}

// The lock file's name, as the system takes it.
const QByteArray& NombreBloqueo() {
  static const QByteArray nombre = QFile::encodeName(kArchivoBloqueo);
  return nombre;
}

// Opens the lock file of the folder held by the descriptor carpeta.
int Abrir(int carpeta, int modo) {
  int fd;
  do {
    fd = modo & O_CREAT ? ::openat(carpeta, NombreBloqueo().constData(), modo | kAbrir, 0644)
                        : ::openat(carpeta, NombreBloqueo().constData(), modo | kAbrir);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// What the name of the lock file of that folder leads to now (not following a link).
bool Nombrado(int carpeta, struct stat& st) {
  return ::fstatat(carpeta, NombreBloqueo().constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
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

int Bloquear(int fd) {
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  return rc == 0 ? 0 : errno;
}

// Locks the folder itself: 0 when held, EWOULDBLOCK when another program holds it, any other error
// number when the folder cannot be locked here (a network share; a descriptor opened only to reach the
// folder's files).
int BloquearCarpeta(int carpeta) {
  const int falla = FallaCarpeta().load();
  if (falla != 0) return falla;
  return Bloquear(carpeta);
}

// One taking of a lock: the descriptor that holds it, or the refusal (ocupada: another program of the
// system holds it).
struct Toma {
  int fd = -1;
  QString rechazo;
  int numero = 0;
  bool ocupada = false;
};

// The refusal when another program holds the folder itself, worded from its lock file, which is read
// but neither made nor locked (its name may be gone or replaced while the holder takes it back).
Toma RechazoCarpetaTomada(int carpeta, const QString& carpetaNativa, const QString& ruta) {
  Toma t;
  t.ocupada = true;
  struct stat st {};
  if (!Nombrado(carpeta, st) || !S_ISREG(st.st_mode)) {
    t.rechazo = kCarpetaEnUsoSinDueno.arg(carpetaNativa);
    return t;
  }
  const int fd = Abrir(carpeta, O_RDONLY);
  if (fd < 0) {
    const int error = errno;
    t.rechazo = error == EACCES || error == EPERM
                    ? RechazoApertura(error, carpetaNativa, ruta, st.st_uid == ::geteuid()).texto
                    : kCarpetaEnUsoSinDueno.arg(carpetaNativa);
    return t;
  }
  struct stat abierto {};
  if (::fstat(fd, &abierto) == 0 && abierto.st_nlink != 1)
    t.rechazo = kBloqueoCompartido.arg(ruta);  // what it holds may be anyone's: not read
  else
    t.rechazo = RechazoTomado(Leer(fd), carpetaNativa);
  Cerrar(fd);
  return t;
}

// Opens the lock file of the folder held by the descriptor carpeta (making it when there is none) and
// locks it, until the file locked is the one the name leads to. carpetaNativa and ruta as the user sees
// them.
Toma TomarArchivo(int carpeta, const QString& carpetaNativa, const QString& ruta) {
  for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
    bool hecho = false;
    int fd = Abrir(carpeta, O_RDWR | O_CREAT | O_EXCL);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
      hecho = true;
    } else if (error == EEXIST) {
      fd = Abrir(carpeta, O_RDWR);
      error = fd < 0 ? errno : 0;
      // Another user's lock file, or a folder this user may not write: a descriptor for reading is enough
      // to lock the file.
      if (fd < 0 && SinPermiso(error)) {
        fd = Abrir(carpeta, O_RDONLY);
        if (fd < 0) error = errno;
      }
      if (fd < 0 && error == ENOENT) continue;  // removed between the two opens
    } else if (SinPermiso(error)) {
      // A folder this user may not write: a file there may still be locked; when there is none, it cannot
      // be made.
      fd = Abrir(carpeta, O_RDONLY);
      if (fd < 0 && errno == ENOENT) error = ENOENT;
    }
    if (fd < 0) {
      struct stat st {};
      const bool propio = (error == EACCES || error == EPERM) && Nombrado(carpeta, st) && st.st_uid == ::geteuid();
      const RechazoBloqueo r = RechazoApertura(error, carpetaNativa, ruta, propio);
      Toma t;
      t.rechazo = r.texto;
      t.numero = r.numero;
      return t;
    }
    // Made here: readable by every user whatever the umask (it holds nothing private), so that a program
    // of another user can lock it too.
    if (hecho) ::fchmod(fd, 0644);

    // Only a regular file is locked: a folder or a special file that bears the name is left as it is.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      const bool esCarpeta = S_ISDIR(st.st_mode);
      Cerrar(fd);
      Toma t;
      t.rechazo = esCarpeta ? kCarpetaConNombreDeBloqueo.arg(carpetaNativa) : kEspecialConNombreDeBloqueo.arg(carpetaNativa);
      return t;
    }

    AntesDeBloquearAhora();
    const int fallo = Bloquear(fd);
    if (fallo != 0) {
      Toma t;
      if (fallo != EWOULDBLOCK) {
        t.rechazo = RechazoSinBloqueo(fallo, ruta);
      } else {
        t.ocupada = true;
        if (st.st_nlink != 1)
          t.rechazo = kBloqueoCompartido.arg(ruta);  // what it holds may be anyone's: not read
        else
          t.rechazo = RechazoTomado(Leer(fd), carpetaNativa);
      }
      Cerrar(fd);
      return t;
    }
    // The name may have been taken away (deleted, moved, replaced) between the open and the lock: the
    // file locked then keeps no one out. Start over on what the name leads to now.
    struct stat nombrado {};
    if (Nombrado(carpeta, nombrado) && MismoArchivo(nombrado, st)) {
      Toma t;
      t.fd = fd;
      return t;
    }
    Cerrar(fd);
  }
  Toma t;
  t.rechazo = kBloqueoCambiante.arg(ruta);
  return t;
}

// Opens a folder to hold it: for reading, so that it can be locked; when this user may not read it, only
// to reach its files (it cannot be locked then, and its lock file alone holds). -1 when it cannot be
// opened at all.
int AbrirCarpeta(const QByteArray& ruta) {
  int fd;
  do {
    fd = ::open(ruta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0 && (errno == EACCES || errno == EPERM)) {
    do {
      fd = ::open(ruta.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
  }
  return fd;
}

// The file the database really is, when the database of the folder held by the descriptor carpeta is a
// symbolic link (resolved from the folder held, whatever its path is now); empty when it is no link or
// leads to nothing.
QString BaseReal(int carpeta, const QString& ruta) {
  const QByteArray base = QFile::encodeName(kArchivoBase);
  struct stat st {};
  if (::fstatat(carpeta, base.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) return QString();
  char real[PATH_MAX];
  const QByteArray porDescriptor = "/proc/self/fd/" + QByteArray::number(carpeta) + '/' + base;
  if (::realpath(porDescriptor.constData(), real) == nullptr &&
      ::realpath(QFile::encodeName(QDir(ruta).filePath(kArchivoBase)).constData(), real) == nullptr)
    return QString();
  return QFile::decodeName(real);
}

// Locks the database file of the folder held by the descriptor carpeta (the file a link there names),
// by a descriptor of its own: 0 when it is held (fd) or cannot be held here (fd -1: there is none, it is
// no regular file, or the system refuses the lock), EWOULDBLOCK when another program holds it. A database
// that is one of the lock files held under another name is held already (a second lock on it would meet
// the program's own). Opened for reading (all a lock needs), without blocking, not inherited, never the
// program's terminal; a name that leads to no regular file is not opened at all.
int TomarBase(int carpeta, const std::vector<BloqueoCarpeta::Tenida>& tenidas, int& fd) {
  fd = -1;
  const QByteArray base = QFile::encodeName(kArchivoBase);
  struct stat st {};
  if (::fstatat(carpeta, base.constData(), &st, 0) != 0 || !S_ISREG(st.st_mode)) return 0;
  int abierto;
  do {
    abierto = ::openat(carpeta, base.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (abierto < 0 && errno == EINTR);
  if (abierto < 0) return 0;
  if (::fstat(abierto, &st) != 0 || !S_ISREG(st.st_mode)) {
    Cerrar(abierto);
    return 0;
  }
  for (const BloqueoCarpeta::Tenida& t : tenidas) {
    struct stat bloqueo {};
    if (::fstat(t.fd, &bloqueo) == 0 && MismoArchivo(bloqueo, st)) {
      Cerrar(abierto);
      return 0;
    }
  }
  const int error = Bloquear(abierto);
  if (error != 0) {
    Cerrar(abierto);
    return error == EWOULDBLOCK ? EWOULDBLOCK : 0;
  }
  fd = abierto;
  return 0;
}

std::atomic<BloqueoCarpeta*>& DelPrograma() {
  static std::atomic<BloqueoCarpeta*> bloqueo{nullptr};
  return bloqueo;
}

// Takes a folder: the folder itself where it can be locked, then its lock file; on a refusal it holds
// nothing of it. dir: the folder's absolute path; dueno: what its lock file is to say of the holder.
Toma TomarCarpetaEn(const QString& dir, const QByteArray& dueno, BloqueoCarpeta::Tenida& tenida) {
  const QString carpetaNativa = QDir::toNativeSeparators(dir);
  const QString rutaNativa = QDir::toNativeSeparators(QDir(dir).absoluteFilePath(kArchivoBloqueo));
  const int carpeta = AbrirCarpeta(QFile::encodeName(dir));
  if (carpeta < 0) {
    Toma t;
    t.rechazo = kSinBloqueo.arg(carpetaNativa);
    return t;
  }
  // The folder first, then its file, in every program: both without waiting, so that two programs never
  // wait on each other.
  const int error = BloquearCarpeta(carpeta);
  tenida.carpetaBloqueada = error == 0;
  if (error == EWOULDBLOCK) {
    const Toma t = RechazoCarpetaTomada(carpeta, carpetaNativa, rutaNativa);
    Cerrar(carpeta);
    return t;
  }
  Toma t = TomarArchivo(carpeta, carpetaNativa, rutaNativa);
  if (t.fd < 0) {
    Cerrar(carpeta);  // lets go of the folder's lock too
    return t;
  }
  EscribirDueno(t.fd, dueno);
  tenida.carpetaFd = carpeta;
  tenida.fd = t.fd;
  tenida.carpetaNativa = carpetaNativa;
  tenida.rutaNativa = rutaNativa;
  tenida.dueno = dueno;
  return t;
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
  // system) names no program. A program that holds this folder because its own database is a link to
  // this folder's adds its own folder as a fourth line.
  const QByteArrayList lineas = contenido.split('\n');
  bool numero = false;
  const qint64 pid = lineas.value(0).toLongLong(&numero);
  const QString programa = QString::fromUtf8(lineas.value(1)).trimmed();
  if (lineas.size() < 3 || !numero || pid <= 0 || programa.isEmpty()) return kCarpetaEnUsoSinDueno.arg(carpeta);
  const QString suya = QString::fromUtf8(lineas.value(3));
  if (lineas.size() >= 5 && suya.startsWith(QLatin1Char('/')) && suya != carpeta)
    return kCarpetaEnUsoPorEnlace.arg(Programa(programa), suya, carpeta);
  return TextoCarpetaEnUso(programa, carpeta);
}

QString RechazoSinBloqueo(int error, const QString& ruta) {
  const bool sinSoporte = error == ENOLCK || error == EOPNOTSUPP;  // EOPNOTSUPP is ENOTSUP too
  return (sinSoporte ? kBloqueoSinSoporte : kBloqueoNoDisponible).arg(ruta, RazonDelSistema(error));
}

struct BloqueoCarpeta::Compartido {
  std::mutex mutex;  // tenidas and fin, shared with the watch
  std::condition_variable despertar;
  std::thread vigia;
  bool fin = false;
  std::vector<Tenida> tenidas;
};

BloqueoCarpeta::BloqueoCarpeta() : c_(std::make_unique<Compartido>()) {}

BloqueoCarpeta::~BloqueoCarpeta() {
  // No longer the program's lock (in a forked child too, which may ask for its folder after this).
  BloqueoCarpeta* propio = this;
  DelPrograma().compare_exchange_strong(propio, nullptr);
  if (pid_ != 0 && ::getpid() != pid_) {
    // A child forked without exec: the watch's thread is not in it, and what it shared with the watch
    // may be held by it or waited on (the mutex locked, the condition's waiter counted): joining the
    // thread, locking the mutex or destroying the condition would wait for ever. Only this process's
    // copies of the descriptors are closed (the locks stay with the parent's), and the shared part is
    // left to the process's end, still reachable.
    if (c_->vigia.joinable()) c_->vigia.detach();
    Cerrar(baseFd_);
    for (const Tenida& t : c_->tenidas) {
      Cerrar(t.fd);
      Cerrar(t.carpetaFd);
    }
    static auto* const huerfanos = new std::vector<Compartido*>;
    huerfanos->push_back(c_.release());
    return;
  }
  {
    const std::lock_guard<std::mutex> l(c_->mutex);
    c_->fin = true;
  }
  c_->despertar.notify_all();
  if (c_->vigia.joinable()) c_->vigia.join();
  Cerrar(baseFd_);
  Soltar(c_->tenidas);
}

void BloqueoCarpeta::Soltar(std::vector<Tenida>& tenidas) {
  // In the reverse order of the taking.
  for (auto t = tenidas.rbegin(); t != tenidas.rend(); ++t) {
    Cerrar(t->fd);
    Cerrar(t->carpetaFd);
  }
  tenidas.clear();
}

bool BloqueoCarpeta::Tomado() const {
  const std::lock_guard<std::mutex> l(c_->mutex);
  return !c_->tenidas.empty();
}

QString BloqueoCarpeta::Tomar(const QString& carpeta) {
  numeroError_ = 0;
  if (Tomado()) return QString();
  const QString dir = QDir(carpeta).absolutePath();
  const QByteArray dueno = QByteArray::number(static_cast<qint64>(::getpid())) + '\n' +
                           QCoreApplication::applicationName().toUtf8() + '\n' +
                           QSysInfo::machineHostName().toUtf8() + '\n';
  std::vector<Tenida> tenidas(1);
  Toma t = TomarCarpetaEn(dir, dueno, tenidas[0]);
  if (t.fd < 0) {
    numeroError_ = t.numero;
    return t.rechazo;
  }

  // The database kept elsewhere through a link: the folder where it really is is held too, as a program
  // folder is (its folder's lock, and its lock file for a share, where the database file itself cannot be
  // held). Its lock file says which folder's program holds it.
  const QString baseReal = BaseReal(tenidas[0].carpetaFd, dir);
  if (!baseReal.isEmpty()) {
    const QString real = QFileInfo(baseReal).absolutePath();
    struct stat propia {};
    struct stat otra {};
    const bool misma = ::fstat(tenidas[0].carpetaFd, &propia) == 0 &&
                       ::stat(QFile::encodeName(real).constData(), &otra) == 0 && MismoArchivo(propia, otra);
    if (!misma) {
      tenidas.emplace_back();
      t = TomarCarpetaEn(real, dueno + QDir::toNativeSeparators(dir).toUtf8() + '\n', tenidas.back());
      if (t.fd < 0) {
        tenidas.pop_back();
        Soltar(tenidas);
        numeroError_ = t.numero;
        if (t.ocupada)
          return kBaseEnlazadaEnUso.arg(QDir::toNativeSeparators(dir), QDir::toNativeSeparators(baseReal));
        return t.rechazo;
      }
    }
  }

  // The database file itself, where the folder it really is in could be locked (the last one held): on
  // a share a flock() of a file is a record lock, which would meet SQLite's own.
  int baseFd = -1;
  if (tenidas.back().carpetaBloqueada && TomarBase(tenidas[0].carpetaFd, tenidas, baseFd) == EWOULDBLOCK) {
    Soltar(tenidas);
    return kBaseCompartida.arg(QDir::toNativeSeparators(dir));
  }

  carpetaFd_ = tenidas[0].carpetaFd;
  carpeta_ = dir;
  baseFd_ = baseFd;
  {
    const std::lock_guard<std::mutex> l(c_->mutex);
    c_->tenidas = std::move(tenidas);
    c_->fin = false;
  }
  pid_ = ::getpid();
  try {
    Compartido* c = c_.get();
    c_->vigia = std::thread([c] { Vigilar(*c); });
  } catch (const std::exception&) {
    // No thread can be started (the system is out of resources): the program holds the folder without
    // the watch. The folder's own lock still keeps every other program out; only a lock file's name
    // taken away is not taken back (on a share, where the file's lock is all there is).
  }
  return QString();
}

QString BloqueoCarpeta::Carpeta() const {
  if (carpetaFd_ < 0) return QString();
  // The kernel's name of the descriptor's folder is its path now; without /proc, the path it was taken by.
  const QByteArray enlace = "/proc/self/fd/" + QByteArray::number(carpetaFd_);
  char ruta[PATH_MAX];
  const ssize_t n = ::readlink(enlace.constData(), ruta, sizeof ruta);
  if (n <= 0 || n >= static_cast<ssize_t>(sizeof ruta) || ruta[0] != '/') return carpeta_;
  return QFile::decodeName(QByteArray(ruta, static_cast<int>(n)));
}

QString BloqueoCarpeta::PorCarpetaTenida(const QString& ruta) const {
  const QFileInfo archivo(ruta);
  const QString carpeta = archivo.absolutePath();
  const std::lock_guard<std::mutex> l(c_->mutex);
  for (const Tenida& t : c_->tenidas) {
    const QByteArray enlace = "/proc/self/fd/" + QByteArray::number(t.carpetaFd);
    char actual[PATH_MAX];
    const ssize_t n = ::readlink(enlace.constData(), actual, sizeof actual);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof actual)) continue;
    if (QFile::decodeName(QByteArray(actual, static_cast<int>(n))) == carpeta)
      return QFile::decodeName(enlace) + QLatin1Char('/') + archivo.fileName();
  }
  return ruta;
}

void BloqueoCarpeta::RetomarBase() {
  if (baseFd_ < 0 || ::getpid() != pid_) return;
  // Still the file held (nothing was replaced): nothing is opened, nor closed, which would let go of
  // SQLite's record locks on it.
  struct stat nombrada {};
  struct stat tenida {};
  const QByteArray base = QFile::encodeName(kArchivoBase);
  if (::fstatat(carpetaFd_, base.constData(), &nombrada, 0) == 0 && ::fstat(baseFd_, &tenida) == 0 &&
      MismoArchivo(nombrada, tenida))
    return;
  int nuevo = -1;
  {
    const std::lock_guard<std::mutex> l(c_->mutex);  // the lock files' descriptors, which the watch renews
    TomarBase(carpetaFd_, c_->tenidas, nuevo);
  }
  // The new file cannot be held (or another program took it first, which cannot be undone here): the old
  // descriptor is kept, as a closed one would be.
  if (nuevo < 0) return;
  // The old file is no longer the database: its descriptor may be closed (the caller has closed its
  // connection to it).
  Cerrar(baseFd_);
  baseFd_ = nuevo;
}

void RegistrarBloqueoDelPrograma(BloqueoCarpeta* bloqueo) { DelPrograma().store(bloqueo); }

QString CarpetaDelPrograma() {
  const BloqueoCarpeta* bloqueo = DelPrograma().load();
  return bloqueo != nullptr ? bloqueo->Carpeta() : QString();
}

QString PorCarpetaTenida(const QString& ruta) {
  const BloqueoCarpeta* bloqueo = DelPrograma().load();
  return bloqueo != nullptr ? bloqueo->PorCarpetaTenida(ruta) : ruta;
}

void BaseReemplazada() {
  BloqueoCarpeta* bloqueo = DelPrograma().load();
  if (bloqueo != nullptr) bloqueo->RetomarBase();
}

void BloqueoCarpeta::Vigilar(Compartido& c) {
  std::unique_lock<std::mutex> l(c.mutex);
  while (!c.fin) {
    c.despertar.wait_for(l, std::chrono::milliseconds(Intervalo().load()));
    if (c.fin) return;
    for (Tenida& tenida : c.tenidas) {
      struct stat nombrado {};
      struct stat propio {};
      if (Nombrado(tenida.carpetaFd, nombrado) && ::fstat(tenida.fd, &propio) == 0 && MismoArchivo(nombrado, propio))
        continue;
      // The name no longer leads to the file held: take it again, in the folder held (whatever its path
      // is now). When another program took it first, or something that is no lock file bears the name,
      // the program keeps what it holds and tries again on the next round; the file held is let go only
      // once its replacement is held.
      const Toma t = TomarArchivo(tenida.carpetaFd, tenida.carpetaNativa, tenida.rutaNativa);
      if (t.fd < 0) continue;
      EscribirDueno(t.fd, tenida.dueno);
      Cerrar(tenida.fd);
      tenida.fd = t.fd;
    }
  }
}

namespace testing {

void IntervaloVigilancia(int milisegundos) { Intervalo().store(milisegundos); }

void AntesDeBloquear(std::function<void()> accion) {
  const std::lock_guard<std::mutex> l(MutexAntesDeBloquear());
  AccionAntesDeBloquear() = std::move(accion);
}

void FallaBloqueoDeCarpeta(int error) { FallaCarpeta().store(error); }

}  // namespace testing

}  // namespace sys
