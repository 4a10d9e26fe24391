/*
 * Turns an errno number into a short Spanish phrase that can end a sentence in a box or report.
 * One switch does the work, and numbers with the same meaning for the user share a phrase, so the
 * phrase can't be turned back into the number. The number comes in as a parameter and errno itself
 * isn't read here, so a caller has to save it before another call overwrites it.
 */
#include "platform/sys/razon_sistema.h"

#include <cerrno>

namespace sys {

QString RazonDelSistema(int error) {
  switch (error) {
    case ENOSPC:
      return QStringLiteral("no queda espacio en el disco");
    case EDQUOT:
      return QStringLiteral("se agotó la cuota de disco del usuario");
    case EFBIG:
      return QStringLiteral("el archivo supera el tamaño máximo permitido");
    case EACCES:
    case EPERM:
      return QStringLiteral("permiso denegado");
    case EROFS:
      return QStringLiteral("el disco es de solo lectura");
    case EISDIR:
      return QStringLiteral("en su lugar hay una carpeta");
    case ENOTEMPTY:
      return QStringLiteral("en su lugar hay una carpeta que no está vacía");
    case ENOENT:
      return QStringLiteral("no existe la carpeta o el archivo");
    case ENOTDIR:
      return QStringLiteral("una parte de la ruta no es una carpeta");
    case ENAMETOOLONG:
      return QStringLiteral("el nombre es demasiado largo");
    case ELOOP:
      return QStringLiteral("la ruta tiene demasiados enlaces simbólicos");
    case EIO:
      return QStringLiteral("error de lectura o escritura del disco");
    case EBUSY:
    case ETXTBSY:
      return QStringLiteral("el archivo está en uso");
    case EMFILE:
    case ENFILE:
      return QStringLiteral("hay demasiados archivos abiertos");
    case ENOMEM:
      return QStringLiteral("no hay memoria suficiente");
    case EXDEV:
      return QStringLiteral("el archivo temporal quedó en otro disco");
    case EEXIST:
      return QStringLiteral("ya existe un archivo con ese nombre");
    case EINVAL:
      return QStringLiteral("la operación no es válida para ese archivo");
    case ENOLCK:
    // On Linux both names have one value, and a second case label for it would not compile.
    case EOPNOTSUPP:  // ENOTSUP too
      return QStringLiteral("la carpeta compartida no admite bloqueos de archivos");
    case EAGAIN:
      return QStringLiteral("el recurso no está disponible por el momento");
    default:
      // Keeps the number visible: 200 gives "error del sistema 200".
      return QStringLiteral("error del sistema %1").arg(error);
  }
}

}  // namespace sys
