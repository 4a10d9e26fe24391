#pragma once
// What a program of the system leaves in its folder when it is cut short (a kill, a power cut, a full
// disk): the compaction's work file and its journal, and the file writer's temporary files (named with
// the writer's mark, sys::EsTemporal). A program that starts on the folder removes them once it holds the
// folder's lock, when no other program of the system can be writing there; a temporary file that an
// import recorded for renaming is given its name first (db::TerminarRenombres) and is not removed.
//
// Only those names are ours: the database and its journal, the update database, the files the user
// saved, their copies under any name the user gives them ("DJ307123.24O.backup"), and whatever else the
// folder holds are left alone; so is anything of those names that is not a plain file (a folder, a
// link). Files outside the program folder are never looked at.
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/sys/nombres.h"  // kArchivoBase, kArchivoCompactado

namespace sys {

// Whether a file name (without folder) is one of the program's leftovers.
bool EsResto(const QString& nombre);

// Removes the program's leftovers from the folder, but those `conservar` keeps; returns the names
// removed. A leftover that cannot be removed is left (the compaction, say, then reports it when it runs).
QStringList BorrarRestos(const QString& carpeta, const std::function<bool(const QString& nombre)>& conservar = {});

}  // namespace sys
