#include "platform/sys/bloqueo.h"

#include <QDir>
#include <QLockFile>

namespace sys {

BloqueoCarpeta::BloqueoCarpeta() = default;
BloqueoCarpeta::~BloqueoCarpeta() = default;

QString TextoCarpetaEnUso(const QString& aplicacion, const QString& carpeta) {
  const QString programa = aplicacion == kNombreActualizador
                               ? QStringLiteral("El actualizador de VORKAL (%1)").arg(kNombreActualizador)
                               : QStringLiteral("VORKAL");
  return kCarpetaEnUso.arg(programa, carpeta);
}

QString BloqueoCarpeta::Tomar(const QString& carpeta) {
  const QString dir = QDir(carpeta).absolutePath();
  auto lock = std::make_unique<QLockFile>(QDir(dir).absoluteFilePath(kArchivoBloqueo));
  // A lock is stale only when its program is gone, however long it has been held.
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) {
    const QString carpetaNativa = QDir::toNativeSeparators(dir);
    if (lock->error() != QLockFile::LockFailedError) return kSinBloqueo.arg(carpetaNativa);
    // The lock file names the program (its executable's name) that holds it.
    qint64 pid = 0;
    QString host, aplicacion;
    lock->getLockInfo(&pid, &host, &aplicacion);
    return TextoCarpetaEnUso(aplicacion, carpetaNativa);
  }
  lock_ = std::move(lock);
  return QString();
}

bool BloqueoCarpeta::Tomado() const { return lock_ && lock_->isLocked(); }

}  // namespace sys
