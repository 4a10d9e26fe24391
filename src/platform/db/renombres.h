#pragma once
// A file that must take its name exactly when a transaction of the database commits: the import's error
// file lists the lines of the import the transaction posts, so it must stand when they stand, and only
// then. The file writer (sys::ArchivoSalida) completes and syncs the temporary file before the commit;
// RegistrarRenombre records, in the same transaction, that the temporary file is to take its name; after
// the commit the caller renames it (Commit()) and drops the record (OlvidarRenombre).
//
// A program cut short between the commit and the renaming leaves the record, and so does a renaming that
// fails after the commit (the caller keeps the temporary file: ArchivoSalida::ConservarSiNoTomaNombre):
// the next start-up, once it holds the folder's lock and before it clears the folder (ui::TomarCarpeta),
// gives the temporary file its name (TerminarRenombres) and drops the record. A transaction rolled back
// (or cut short before its commit) takes its record with it, and the start-up's cleanup removes the
// temporary file.
//
// The record is a row of RenombresPendientes, made when first needed (an older database takes it without
// an upgrade): the temporary file's name and the name it is to take, without folder, both in the
// database's folder.
//
// The table travels with the database (a copy sent to an accountant, a backup put back), so the start-up
// takes its rows as what they are, data anyone may have written: it renames only an import's error file
// (NombreArchivoErrores) from exactly a temporary file the writer makes for that name
// (sys::EsTemporalDe), and drops any other row without touching a file. The database, its journal, the
// folder's lock, the programs and any other file of the folder are never renamed or replaced, whatever a
// row says.
#include <QString>
#include <QStringList>

namespace sys {
class ArchivoSalida;
}

namespace db {

class Connection;

// The import's error file, the one file whose renaming is recorded: "Import_", the taxpayer field of the
// import file's first line as it stands (up to kLargoCampoErrores characters, blanks and leading zeros
// included), ".err"; a "/", a "\" or a NUL in the field becomes "_", so that the file stays in its folder.
constexpr int kLargoCampoErrores = 7;
QString NombreArchivoErrores(const QString& campo);
// Whether a file name (without folder) is one that NombreArchivoErrores gives.
bool EsArchivoErrores(const QString& nombre);

// Records, in the connection's open transaction, that the file's completed temporary file is to take the
// file's name. The file must be an import's error file (EsArchivoErrores) in the database's folder; with
// no transaction open, a file elsewhere or of another name, it raises DbError and records nothing. A
// record of the same name still waiting (an older list) is dropped in the same transaction.
void RegistrarRenombre(Connection& cn, const sys::ArchivoSalida& archivo);

// Drops the record of a temporary file (its name without folder, or its path) once it has its name, or
// is gone.
void OlvidarRenombre(Connection& cn, const QString& temporal);

// What the start-up left pending: the temporary files of recorded renamings that could not be done (a
// folder stands under the name, say), which stay with their records for the next start. When the
// database could not be read, every temporary file of the writer stays.
struct RenombresPendientes {
  bool leidos = true;
  QStringList temporales;
  // Whether the folder's cleanup must keep this file (a name without folder).
  bool Conserva(const QString& nombre) const;
};

// Finishes the renamings recorded in the database at rutaBase (a missing database has none): each
// recorded temporary file that is a plain file of the database's folder takes its name, and its record
// is dropped; a record whose temporary file is gone is dropped, and so is a record of anything but an
// import's error file from its writer's temporary file, without touching a file. Never raises: a database
// that cannot be opened or read is told by the program's own opening, later.
RenombresPendientes TerminarRenombres(const QString& rutaBase);

}  // namespace db
