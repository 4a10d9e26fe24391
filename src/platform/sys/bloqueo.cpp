#include "platform/sys/bloqueo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

namespace sys {

BloqueoCarpeta::BloqueoCarpeta() = default;
BloqueoCarpeta::~BloqueoCarpeta() = default;

namespace {

QString Programa(const QString& aplicacion) {
  return aplicacion == kNombreActualizador ? QStringLiteral("El actualizador de VORKAL (%1)").arg(kNombreActualizador)
                                           : QStringLiteral("VORKAL");
}

}  // namespace

QString TextoCarpetaEnUso(const QString& aplicacion, const QString& carpeta) {
  return kCarpetaEnUso.arg(Programa(aplicacion), carpeta);
}

QString TextoCarpetaEnOtroEquipo(const QString& aplicacion, const QString& equipo, const QString& carpeta) {
  return kCarpetaEnOtroEquipo.arg(Programa(aplicacion), carpeta, equipo,
                                  QDir::toNativeSeparators(QDir(carpeta).filePath(kArchivoBloqueo)));
}

QString BloqueoCarpeta::Tomar(const QString& carpeta) {
  const QString dir = QDir(carpeta).absolutePath();
  const QString carpetaNativa = QDir::toNativeSeparators(dir);
  const QString ruta = QDir(dir).absoluteFilePath(kArchivoBloqueo);
  auto lock = std::make_unique<QLockFile>(ruta);
  // A lock is stale when its program is gone, however long it has been held: the lock file records the
  // program's process, and QLockFile takes over the lock of a process that no longer runs (or whose
  // number now belongs to another program).
  lock->setStaleLockTime(0);
  // The second try follows the removal of a lock file whose owner cannot be read.
  for (int intento = 0; intento < 2; ++intento) {
    if (lock->tryLock(0)) {
      lock_ = std::move(lock);
      return QString();
    }
    if (lock->error() != QLockFile::LockFailedError) return kSinBloqueo.arg(carpetaNativa);
    // A folder of the lock file's name is no lock: nothing is removed blindly, the user is told.
    if (QFileInfo(ruta).isDir()) return kCarpetaConNombreDeBloqueo.arg(carpetaNativa);
    qint64 pid = 0;
    QString equipo, aplicacion;
    if (lock->getLockInfo(&pid, &equipo, &aplicacion)) {
      // The program that holds the folder, on this machine or on another one sharing the folder (its
      // process cannot be looked at from here: the user is told how to free the folder).
      if (!equipo.isEmpty() && equipo != QSysInfo::machineHostName())
        return TextoCarpetaEnOtroEquipo(aplicacion, equipo, carpetaNativa);
      return TextoCarpetaEnUso(aplicacion, carpetaNativa);
    }
    // An empty, cut short, garbled or unreadable lock file names no owner: it is stale. QLockFile
    // removes it only when no running program holds it (a program writing its lock file right now holds
    // it already); one that cannot even be opened is removed as it is.
    if (!lock->removeStaleLockFile()) {
      QFile archivo(ruta);
      const bool legible = archivo.open(QIODevice::ReadOnly);
      archivo.close();
      if (legible || !QFile::remove(ruta)) break;
    }
  }
  // A lock file whose owner cannot be read and that cannot be removed: a program is starting on the
  // folder right now, or the file is not this user's to remove.
  if (QFileInfo::exists(ruta) || QFileInfo(ruta).isSymLink()) return kBloqueoIlegible.arg(QDir::toNativeSeparators(ruta));
  return kSinBloqueo.arg(carpetaNativa);
}

bool BloqueoCarpeta::Tomado() const { return lock_ && lock_->isLocked(); }

}  // namespace sys
