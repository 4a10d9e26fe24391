#pragma once
// Compaction of the program's database: the file is rewritten without its free pages into the work file
// VORKALc.mdb beside it, and the work file then takes the database's place.
//
// The steps: the size of the database; a work file left by an earlier run is removed; the database is
// copied, compacted, into the work file (SQLite's VACUUM INTO over the open connection) and the copy is
// checked and flushed to disk; the size of the copy; every recordset of the data environment and the
// connection are closed; the work file is renamed over the database in one atomic step, so that at every
// moment the database's name holds a whole database, the old one or the compacted one; the connection
// is opened again. When the database's name is a symbolic link, all of this happens beside the file the
// link names, which is the one replaced; the link is left as it is. Any failure is caught: the work file
// is removed when it has not taken the database's place, the connection is opened again on the file
// under the database's name, and the failure is returned for the caller to report.
#include <QString>
#include <QtGlobal>
#include <functional>

#include "platform/sys/restos.h"

namespace core {

// The work file's name; it lives in the database's folder, or in the folder of the file a link under the
// database's name names (a program that starts on its folder removes one left behind there, with its
// journal: sys::BorrarRestos).
using sys::kArchivoCompactado;

struct ResultadoCompactacion {
  bool ok = false;
  QString error;  // what failed, when not ok
  // Sizes in bytes of the database before and of the compacted copy (0 for a step not reached).
  qint64 tamanioAnterior = 0;
  qint64 tamanioCompactada = 0;
};

// Compacts the database that the data environment addresses (de().DatabasePath()). Leaves the
// connection open (unless even reopening failed, which the error then says); the recordsets of the data
// environment may have been closed, so the caller runs its commands again (Cargar_Entorno).
ResultadoCompactacion CompactarBaseDatos();

// The work file's absolute path for a database file.
QString RutaArchivoCompactado(const QString& rutaBase);

namespace testing {
// Called after each step with its name: "tamanio" (size taken), "copia" (work file written and checked),
// "cierre" (connection closed), "reemplazo" (work file renamed over the database), "apertura"
// (connection reopened). A hook that throws stands for a failure at that point.
extern std::function<void(const QString& paso)> PasoCompactacion;
}  // namespace testing

}  // namespace core
