#include "platform/sys/restos.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include "platform/sys/archivo.h"

namespace sys {

bool EsResto(const QString& nombre) {
  return nombre == kArchivoCompactado || nombre == kArchivoCompactado + QStringLiteral("-journal") ||
         EsTemporal(nombre);
}

QStringList BorrarRestos(const QString& carpeta, const std::function<bool(const QString& nombre)>& conservar) {
  QStringList borrados;
  const QDir dir(carpeta);
  const QStringList nombres =
      dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& nombre : nombres) {
    if (!EsResto(nombre) || (conservar && conservar(nombre))) continue;
    const QString ruta = dir.filePath(nombre);
    // A link or anything but a plain file of such a name is not something the program wrote.
    struct stat st {};
    if (::lstat(QFile::encodeName(ruta).constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (QFile::remove(ruta)) borrados << nombre;
  }
  return borrados;
}

}  // namespace sys
