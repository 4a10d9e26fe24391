#pragma once
// The system's reason for a failed file operation, in the user's language: the boxes and reports say why
// a file could not be written in Spanish words, never in the system's own English text ("Is a directory").
#include <QString>

namespace sys {

// The reason for the system's error number (errno): a short lower-case phrase that ends a sentence,
// "no queda espacio en el disco". A number without a phrase of its own reads "error del sistema n".
QString RazonDelSistema(int error);

}  // namespace sys
