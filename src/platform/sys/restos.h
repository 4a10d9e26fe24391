#pragma once
// What a program of the system leaves in its folder when it is cut short (a kill, a power cut, a full
// disk): the compaction's work file and its journal, and the temporary file a save writes beside the file
// it replaces ("<name>.XXXXXX", six letters or digits) for the files the program writes in its folder by
// default (the annual diskette file, the monthly web file, the import's error file). A program that
// starts on the folder removes them once it holds the folder's lock, when no other program of the
// system can be writing there.
//
// Only those names are ours: the database and its journal, the update database, the files the user
// saved, and whatever else the folder holds are left alone; so is anything of those names that is not a
// plain file (a folder, a link). Files outside the program folder are never looked at.
#include <QString>
#include <QStringList>

namespace sys {

// The compaction's work file, beside the database.
inline const QString kArchivoCompactado = QStringLiteral("VORKALc.mdb");

// Whether a file name (without folder) is one of the program's leftovers.
bool EsResto(const QString& nombre);

// Removes the program's leftovers from the folder; returns the names removed. A leftover that cannot be
// removed is left (the compaction, say, then reports it when it runs).
QStringList BorrarRestos(const QString& carpeta);

}  // namespace sys
