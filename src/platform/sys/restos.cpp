#include "platform/sys/restos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace sys {

namespace {

// The save's temporary file of a file written in the program folder under the name the program proposes:
// the annual diskette file ("DJ", the taxpayer number's first six digits, ".", the year's last two
// digits and "O" or "R"), the monthly web file ("DJM_", the number's first seven digits, "_", the advance
// in two digits, ".", the year's last two digits and "O" or "R") and the import's error file ("Import_",
// seven characters of the imported file's first line, ".err"); then "." and the save's six random letters
// or digits.
const QRegularExpression& TemporalDeGuardado() {
  static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral(
      R"((?:DJ-?[0-9]{1,6}\.[0-9]{1,2}[OR]|DJM_-?[0-9]{1,7}_[0-9]{2,3}\.[0-9]{1,2}[OR]|Import_[^/\\]{0,7}\.err))"
      R"(\.[A-Za-z0-9]{6})")));
  return re;
}

}  // namespace

bool EsResto(const QString& nombre) {
  return nombre == kArchivoCompactado || nombre == kArchivoCompactado + QStringLiteral("-journal") ||
         TemporalDeGuardado().match(nombre).hasMatch();
}

QStringList BorrarRestos(const QString& carpeta) {
  QStringList borrados;
  const QDir dir(carpeta);
  const QStringList nombres =
      dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& nombre : nombres) {
    if (!EsResto(nombre)) continue;
    const QString ruta = dir.filePath(nombre);
    const QFileInfo info(ruta);
    // A link or anything but a plain file of such a name is not something the program wrote.
    if (info.isSymLink() || !info.isFile()) continue;
    if (QFile::remove(ruta)) borrados << nombre;
  }
  return borrados;
}

}  // namespace sys
