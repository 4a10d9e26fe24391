/*
 * Holds a QLockFile in the folder for as long as the BloqueoCarpeta object lives; destroying the
 * object releases it.
 */
#include "shell/bloqueo.h"

#include <QDir>
#include <QLockFile>

#include "platform/ui/msgbox.h"

namespace core {

// Defined here because unique_ptr needs the complete QLockFile, which the header only declares.
BloqueoCarpeta::BloqueoCarpeta() = default;
BloqueoCarpeta::~BloqueoCarpeta() = default;

bool BloqueoCarpeta::Tomar(const QString& carpeta) {
  const QString dir = QDir(carpeta).absolutePath();
  auto lock = std::make_unique<QLockFile>(QDir(dir).absoluteFilePath(kArchivoBloqueo));
  // A lock is stale only when its program is gone, however long it has been held.
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) {
    const QString carpetaNativa = QDir::toNativeSeparators(dir);
    const QString texto = lock->error() == QLockFile::LockFailedError ? kCarpetaEnUso.arg(carpetaNativa)
                                                                       : kSinBloqueo.arg(carpetaNativa);
    ui::MsgBox(texto, ui::vbOKOnly | ui::vbCritical, QStringLiteral("Atención"));
    return false;
  }
  // Kept only after success, so a failed attempt leaves lock_ as it was.
  lock_ = std::move(lock);
  return true;
}

bool BloqueoCarpeta::Tomado() const { return lock_ && lock_->isLocked(); }

}  // namespace core
