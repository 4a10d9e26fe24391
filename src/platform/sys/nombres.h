#pragma once
// The names of the system's own files and programs, in one place: the database, the compaction's work
// file, the folder's lock file and the updater. Whatever looks for one of them by name takes it from here.
#include <QString>

namespace sys {

// The database, and the compaction's work file beside it.
inline const QString kArchivoBase = QStringLiteral("VORKAL.mdb");
inline const QString kArchivoCompactado = QStringLiteral("VORKALc.mdb");

// The folder's lock file (sys::BloqueoCarpeta).
inline const QString kArchivoBloqueo = QStringLiteral("VORKAL.lck");

// The updater's program name (the lock file records the name of the program that holds it).
inline const QString kNombreActualizador = QStringLiteral("Revoduvudoze");

}  // namespace sys
