#include "platform/sys/archivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sys/razon_sistema.h"

namespace sys {

namespace {

qint64 discoLlenoTras = -1;
std::function<void(testing::PasoArchivo, const QString&)> alPaso;
testing::Llamada llamadaQueFalla = testing::Llamada::Sincronizar;
int errorDeLaLlamada = 0;  // 0: every call does its work

// The writer's mark in its temporary files' names, and the random letters after it.
const QString kMarca = QStringLiteral("~vorkal-tmp~");
constexpr int kLetrasAzar = 8;
constexpr int kLargoMaximoNombre = 255;  // bytes of one name in a folder

void Avisar(testing::PasoArchivo paso, const QString& temporal) {
  if (alPaso) alPaso(paso, temporal);
}

QByteArray Nativo(const QString& ruta) { return QFile::encodeName(ruta); }

// A write, a sync or a close that failed: a full disk (or quota) has its own number.
int NumeroDeEscritura(int error) {
  return error == ENOSPC || error == EDQUOT ? ErrorArchivo::kDiscoLleno : ErrorArchivo::kEscritura;
}

// The system's calls the tests make fail (testing::FallarLlamada): the error they answer instead, or 0.
int ErrorFingido(testing::Llamada llamada) { return llamadaQueFalla == llamada ? errorDeLaLlamada : 0; }

int Fsync(int fd) {
  if (const int error = ErrorFingido(testing::Llamada::Sincronizar)) {
    errno = error;
    return -1;
  }
  return ::fsync(fd);
}

// The descriptor is let go in any case, as Linux does whatever close() answers.
int Close(int fd) {
  const int resultado = ::close(fd);
  if (const int error = ErrorFingido(testing::Llamada::Cerrar)) {
    errno = error;
    return -1;
  }
  return resultado;
}

int Rename(const QByteArray& desde, const QByteArray& hacia) {
  if (const int error = ErrorFingido(testing::Llamada::Renombrar)) {
    errno = error;
    return -1;
  }
  return ::rename(desde.constData(), hacia.constData());
}

// What a temporary file's name keeps of the chosen name: the name, cut short so that the whole ("." +
// the part + the mark + the random letters) stays within a folder's limit for one name.
QString ParteDelNombre(const QString& nombre) {
  QString parte = nombre;
  while (!parte.isEmpty() && Nativo(QLatin1Char('.') + parte + kMarca).size() + kLetrasAzar > kLargoMaximoNombre)
    parte.chop(1);
  return parte;
}

// "." + the chosen name (ParteDelNombre) + the mark + random letters.
QString NombreTemporal(const QString& nombre) {
  static const char kLetras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QString azar;
  for (int i = 0; i < kLetrasAzar; ++i)
    azar += QLatin1Char(kLetras[QRandomGenerator::system()->bounded(static_cast<int>(sizeof kLetras - 1))]);
  return QLatin1Char('.') + ParteDelNombre(nombre) + kMarca + azar;
}

}  // namespace

QString QueHacer(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return QStringLiteral("Elija otra carpeta u otro nombre, o pida a quien administra el equipo permiso para "
                            "escribir en esa carpeta.");
    case EROFS:
      return QStringLiteral("Elija una carpeta en otro disco, o quite la protección contra escritura del disco.");
    case ENOSPC:
    case EDQUOT:
      return QStringLiteral("Libere espacio en el disco (borre o mueva archivos que no necesite), o elija una "
                            "carpeta en otro disco.");
    case EFBIG:
      return QStringLiteral("Elija una carpeta en otro disco.");
    case 0:  // not a plain file
    case EISDIR:
    case ENOTEMPTY:
    case EEXIST:
      return QStringLiteral("Elija otro nombre, o mueva a otra carpeta lo que ocupa ese nombre.");
    case ENOENT:
    case ENOTDIR:
      return QStringLiteral("Elija una carpeta que exista.");
    case ENAMETOOLONG:
    case ELOOP:
      return QStringLiteral("Elija un nombre más corto o una carpeta más cercana al comienzo del disco.");
    case EBUSY:
    case ETXTBSY:
      return QStringLiteral("Cierre el programa que usa el archivo, o elija otro nombre.");
    case EIO:
      return QStringLiteral("Revise el disco (o el cable o la red por la que se llega a él), o elija una carpeta en "
                            "otro disco.");
    default:
      return QStringLiteral("Elija otra carpeta u otro nombre.");
  }
}

int SincronizarCarpeta(const QString& carpeta) {
  const int fd = ::open(Nativo(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = 0;
  if (::fsync(fd) != 0 && errno != EINVAL) error = errno;
  ::close(fd);
  return error;
}

void testing::DiscoLlenoTras(qint64 bytes) { discoLlenoTras = bytes; }
void testing::AlPaso(std::function<void(PasoArchivo, const QString&)> aviso) { alPaso = std::move(aviso); }
void testing::FallarLlamada(Llamada llamada, int error) {
  llamadaQueFalla = llamada;
  errorDeLaLlamada = error;
}

bool EsTemporal(const QString& nombre) {
  static const QRegularExpression re(QRegularExpression::anchoredPattern(
      QStringLiteral("\\..*") + QRegularExpression::escape(kMarca) + QStringLiteral("[A-Za-z0-9]{%1}").arg(kLetrasAzar)));
  return re.match(nombre).hasMatch();
}

bool EsTemporalDe(const QString& nombre, const QString& destino) {
  const QString inicio = QLatin1Char('.') + ParteDelNombre(destino) + kMarca;
  return nombre.size() == inicio.size() + kLetrasAzar && nombre.startsWith(inicio) && EsTemporal(nombre);
}

int DarNombre(const QString& temporal, const QString& destino) {
  if (Rename(Nativo(temporal), Nativo(destino)) != 0) return errno;
  // The name stands; its folder entry is synced as far as the disk allows.
  SincronizarCarpeta(QFileInfo(destino).absolutePath());
  return 0;
}

ArchivoSalida::ArchivoSalida(const QString& ruta) : ruta_(ruta) {}

// Destroying an uncommitted file removes its temporary file: the chosen name is not touched.
ArchivoSalida::~ArchivoSalida() { Descartar(); }

void ArchivoSalida::Descartar() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporal_.isEmpty()) ::unlink(Nativo(temporal_).constData());
  temporal_.clear();
}

void ArchivoSalida::FallarAcceso(int error) {
  const QString razon = error == 0 ? QStringLiteral("no es un archivo común (es una tubería, un dispositivo o un socket)")
                                   : RazonDelSistema(error);
  Descartar();
  throw ErrorArchivo(ErrorArchivo::kAcceso,
                     QStringLiteral("Error de acceso a la ruta o al archivo %1: %2\r\n%3")
                         .arg(QDir::toNativeSeparators(ruta_), razon, QueHacer(error)),
                     razon);
}

void ArchivoSalida::Fallar(int numero, const QString& paso, int error) {
  Descartar();
  const QString razon = RazonDelSistema(error);
  const QString que = numero == ErrorArchivo::kDiscoLleno ? QStringLiteral("Disco lleno") : paso;
  throw ErrorArchivo(numero,
                     QStringLiteral("%1: no se pudo grabar el archivo %2 (%3).\r\n"
                                    "No se grabó nada: si el archivo ya existía, quedó como estaba.\r\n%4")
                         .arg(que, QDir::toNativeSeparators(ruta_), razon, QueHacer(error)),
                     razon);
}

void ArchivoSalida::Open() {
  Descartar();
  pendiente_.clear();
  escritos_ = 0;
  sincronizado_ = false;
  const QFileInfo info(ruta_);
  const QString nombre = info.fileName();
  if (nombre.isEmpty()) FallarAcceso(EISDIR);

  // What stands under the chosen name now, the name itself (not what a link points to).
  bool conservarModo = false;
  mode_t modo = 0;
  struct stat st {};
  if (::lstat(Nativo(ruta_).constData(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) FallarAcceso(EISDIR);
    if (S_ISREG(st.st_mode)) {
      // A file its user keeps from being written is not replaced either.
      if (::access(Nativo(ruta_).constData(), W_OK) != 0) FallarAcceso(errno);
      conservarModo = true;
      modo = st.st_mode & 0777;
    } else if (!S_ISLNK(st.st_mode)) {
      FallarAcceso(0);  // a pipe, a device or a socket: never opened, never replaced
    }
  } else if (errno != ENOENT) {
    FallarAcceso(errno);
  }

  // The temporary file is made new, never an existing file or a link of that name.
  const QString carpeta = info.absolutePath();
  int error = 0;
  for (int intento = 0; intento < 100 && fd_ < 0; ++intento) {
    const QString temporal = QDir(carpeta).filePath(NombreTemporal(nombre));
    fd_ = ::open(Nativo(temporal).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      temporal_ = temporal;
    } else {
      error = errno;
      if (error != EEXIST && error != EINTR) break;
    }
  }
  if (fd_ < 0) FallarAcceso(error);
  if (conservarModo && ::fchmod(fd_, modo) != 0) FallarAcceso(errno);
}

void ArchivoSalida::Write(const QByteArray& bytes) {
  if (fd_ < 0) Fallar(ErrorArchivo::kEscritura, QStringLiteral("Error de escritura"), EBADF);
  pendiente_ += bytes;
  if (pendiente_.size() >= kBloque) Vaciar();
}

void ArchivoSalida::Vaciar() {
  qint64 hasta = pendiente_.size();
  const bool lleno = discoLlenoTras >= 0 && escritos_ + hasta > discoLlenoTras;
  if (lleno) hasta = qMax<qint64>(0, discoLlenoTras - escritos_);
  // A write may take only part of the bytes (the disk fills half way): the rest is written again, which
  // then fails with the system's reason.
  qint64 escritos = 0;
  while (escritos < hasta) {
    const ssize_t n = ::write(fd_, pendiente_.constData() + escritos, static_cast<size_t>(hasta - escritos));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : ENOSPC;
      Fallar(NumeroDeEscritura(error),
             QStringLiteral("Error de escritura"), error);
    }
    escritos += n;
  }
  escritos_ += escritos;
  if (escritos > 0) sincronizado_ = false;
  pendiente_.clear();
  if (lleno) Fallar(ErrorArchivo::kDiscoLleno, QStringLiteral("Error de escritura"), ENOSPC);
}

void ArchivoSalida::Completar() {
  if (fd_ < 0) Fallar(ErrorArchivo::kEscritura, QStringLiteral("Error de escritura"), EBADF);
  Vaciar();
  if (sincronizado_) return;
  // The disk reports some failures (a full disk on a network share, an input/output error) only when the
  // file is synced: checked before the file may take its name.
  if (Fsync(fd_) != 0) {
    const int error = errno;
    Fallar(NumeroDeEscritura(error),
           QStringLiteral("Error de escritura"), error);
  }
  if (const int error = SincronizarCarpeta(QFileInfo(temporal_).absolutePath()))
    Fallar(ErrorArchivo::kEscritura, QStringLiteral("Error de escritura"), error);
  sincronizado_ = true;
  Avisar(testing::PasoArchivo::Completo, temporal_);
}

void ArchivoSalida::Commit() {
  Completar();
  const int fd = fd_;
  fd_ = -1;
  // Linux lets the descriptor go whatever close() answers; an interrupted close lost nothing.
  if (Close(fd) != 0 && errno != EINTR) {
    const int error = errno;
    Fallar(NumeroDeEscritura(error),
           QStringLiteral("Error de escritura"), error);
  }
  Avisar(testing::PasoArchivo::AntesDeNombrar, temporal_);
  if (const int error = DarNombre(temporal_, ruta_)) {
    if (conservarSinNombre_) temporal_.clear();  // the complete file stays for the renaming recorded
    Fallar(ErrorArchivo::kAcceso, QStringLiteral("Error al reemplazar el archivo"), error);
  }
  temporal_.clear();
}

void EscribirArchivo(const QString& ruta, const QByteArray& contenido) {
  ArchivoSalida archivo(ruta);
  archivo.Open();
  archivo.Write(contenido);
  archivo.Commit();
}

}  // namespace sys
