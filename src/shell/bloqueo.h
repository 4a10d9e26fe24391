#pragma once
// One program per folder: the program holds a lock file ("VORKAL.lck") beside its database while it
// runs. A second start on the same folder finds the lock taken, says so naming the folder, and ends,
// instead of waiting on the database's lock and failing with the engine's text. A lock left by a
// program that ended without releasing it (a crash) is taken over.
#include <QString>
#include <memory>

class QLockFile;

namespace core {

class BloqueoCarpeta {
 public:
  BloqueoCarpeta();
  ~BloqueoCarpeta();
  BloqueoCarpeta(const BloqueoCarpeta&) = delete;
  BloqueoCarpeta& operator=(const BloqueoCarpeta&) = delete;

  // Takes the folder's lock; when another program holds it, shows kCarpetaEnUso (with the folder) in a
  // critical box and returns false (kSinBloqueo when the lock file cannot be made at all).
  bool Tomar(const QString& carpeta);
  bool Tomado() const;

 private:
  std::unique_ptr<QLockFile> lock_;
};

inline const QString kArchivoBloqueo = QStringLiteral("VORKAL.lck");
// %1: the folder.
inline const QString kCarpetaEnUso =
    QStringLiteral("Atención !!!  VORKAL ya está abierto en la carpeta %1.\r\n"
                   "Use el programa que está abierto; este se cerrará.");

// %1: the folder (it cannot be written, say).
inline const QString kSinBloqueo =
    QStringLiteral("Atención !!!  No se puede crear el archivo de bloqueo en la carpeta %1.\r\n"
                   "El sistema se cerrará.");

}  // namespace core
