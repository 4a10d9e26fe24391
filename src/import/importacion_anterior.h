#pragma once
// The import of an earlier version's data: a folder of the old version's table files copied into the
// database in one transaction, after the taxpayer and declaration tables (and the withholding agents
// entered by hand) have been emptied.
//
// The copy runs on deC, a connection of its own to the database file, apart from the window, so that
// tests and the benchmark run it without one; the window follows it through AvanceImportacion.
//
// The old tables are read whole before anything is written, each once, and their rows are grouped by
// the selection the copy uses (the taxpayer number; the taxpayer, year, declaration number and
// rectification code), in file order. Selections are equalities of values: numbers compare as numbers,
// texts without their trailing blanks. Every text taken from an old field is stored without its trailing
// blanks; codes are compared on the value as stored.
//
// Each row's key is looked up first. A row whose key the database already holds (inserted earlier in the
// same run, or a withholding agent of the agency that the deletes keep) is skipped without a word and
// without reading any more of it, so that a repeated row is never refused for a value it would not have
// stored; a skipped taxpayer takes everything that hangs on it along. A declaration header whose key is
// taken is filed under its number plus 50.
//
// The copy is a table (Bloques() in the .cpp), one row per old table: the database table it goes to, the
// columns of its key, and every column with where its value comes from (an old field through its
// converter, the taxpayer or declaration being copied, or a constant). The rows are read by one loop; the
// three blocks that do more (a taxpayer takes what hangs on it along, a header renumbered, the payments
// row of a declaration) go through the same statements and values.
#include <QDate>
#include <QString>
#include <memory>

#include "platform/db/connection.h"
#include "platform/db/statement.h"

namespace importacion {

// What the window shows while the copy runs.
class AvanceImportacion {
 public:
  virtual ~AvanceImportacion() = default;
  virtual void MostrarBarras() {}                      // both bars become visible
  virtual void Barra1(int /*valor*/, int /*maximo*/) {}  // taxpayers done of all
  virtual void Barra2(int /*valor*/, int /*maximo*/) {}  // rows done of the table being copied
  virtual void Panel1(const QString& /*texto*/) {}     // the step being run
  virtual void Panel2(const QString& /*texto*/) {}     // the taxpayer being copied
};

// deC: the import's own connection to the database file, with the statements of the copy (each table's
// key probe and insert), each prepared once, when first asked for, and run with bound values.
// Destroying it rolls back a transaction still open and closes the connection; a rollback that fails is
// logged and told with the import's error (db::RecordRollbackFailure), and the closing undoes the rest.
class EntornoDatosC {
 public:
  explicit EntornoDatosC(const QString& rutaBase);
  ~EntornoDatosC();
  EntornoDatosC(const EntornoDatosC&) = delete;
  EntornoDatosC& operator=(const EntornoDatosC&) = delete;

  db::Connection cn;

  // The statement of that text, prepared on cn the first time it is asked for and kept until deC closes.
  db::PreparedStatement& Sentencia(const QString& sql);

 private:
  struct Sentencias;
  std::unique_ptr<Sentencias> s_;
};

// The old version's tables of one folder, read and checked when made: every table and every field the
// copy reads is there and readable, or a dbf::Error names the file (and field).
class TablasAnteriores {
 public:
  explicit TablasAnteriores(const QString& carpeta);
  ~TablasAnteriores();
  TablasAnteriores(const TablasAnteriores&) = delete;
  TablasAnteriores& operator=(const TablasAnteriores&) = delete;

  struct Datos;
  std::unique_ptr<Datos> d;
};

// Whether the folder holds the old table `nombre` (found without regard to case) as a regular file: a
// folder, a named pipe or a device of that name is no table.
bool HayTablaAnterior(const QString& carpeta, const QString& nombre);

// The copy itself, in one transaction on deC.cn: the twelve deletes, then agents, providers and taxpayers
// with everything that hangs on them, and the commit. On an error (dbf::Error, db::DbError) everything is
// rolled back and the error reaches the caller.
void CopiarTablas(TablasAnteriores& tablas, EntornoDatosC& deC, AvanceImportacion* avance);

// The whole import on a database file, without a window: reads the folder, opens deC, runs the copy and
// closes deC; on an error the database is as it was and the error reaches the caller.
void ImportarVersionAnterior(const QString& carpeta, const QString& rutaBase, AvanceImportacion* avance = nullptr);

}  // namespace importacion
