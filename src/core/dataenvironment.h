#pragma once
// The data environment `de`: the one connection of the program to its database and the named commands
// that every window runs over it. Each command is a fixed SQL text with positional parameters and owns
// one recordset, named rs + the command's name, that lives for the whole run. A recordset keeps its
// current row, filter and sort after the window that ran the command has closed, so windows hand context
// to each other through it: the current row of rsContribuyentes is the active taxpayer, the current row
// of rsHeadDDJJAnual the chosen annual declaration, and so on.
//
// The commands are listed in comandos.def, one entry each (name, parameter kinds and names, base table,
// SQL). Running a command: call the member function that bears its name with the parameter values in the
// command's order. The command executes on cn (opened on first use) and opens its recordset on the first
// row, or at EOF when there are none. Running a command whose recordset is still open closes it first
// and runs again with the new parameters (see Run in the .cpp); callers that first test State() and
// close work the same.
//
// Parameters come in two kinds, L (a whole number) and T (a number or its text). Both are bound as
// numbers, because every parameter is compared with a numeric column: "12", 12 and 12.0 select the same
// rows. A value that is not a number raises DbError(kErrArgument); a Null value selects nothing.
//
// Errors are the data layer's (db::DbError): a failing command or a missing database file surfaces in
// the window that ran it.
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"

namespace core {

class DataEnvironment {
 public:
  DataEnvironment();
  ~DataEnvironment();
  DataEnvironment(const DataEnvironment&) = delete;
  DataEnvironment& operator=(const DataEnvironment&) = delete;

  // The database file (absolute path) that cn opens on first use; set at start-up and by tests. Until it
  // is set, the file VORKAL.mdb in the current directory (the program folder) is used. Setting another
  // path while cn is open closes every recordset and the connection; the next command opens the new file.
  void SetDatabasePath(const QString& absolutePath);
  // The same, asked of ruta at each use instead of kept (the program's database, in the folder the
  // program holds, wherever that folder has been moved since).
  void SetDatabasePath(std::function<QString()> ruta);
  QString DatabasePath() const;

  // The connection. Windows run their INSERT, UPDATE and DELETE statements through it; the compaction
  // closes it (after CloseAll) and the next command, or EnsureOpen, opens it again.
  db::Connection cn;
  // Opens cn on DatabasePath() when it is closed. A file without the tables the commands keep is refused
  // as damaged (db::DamagedDatabase) and left closed.
  void EnsureOpen();

  // ---- The commands (comandos.def, one entry each): for a command Name, the member function
  // Name(values...) runs it with one value per parameter, in the order comandos.def lists them, and the
  // recordset rsName holds its rows. A value is anything a QVariant holds (a number, its text, Null).
#define VORKAL_COMANDO(nombre, tipos, parametros, base, ...)                                    \
  template <typename... Valores>                                                                \
  void nombre(const Valores&... valores) {                                                      \
    static_assert(sizeof...(Valores) == sizeof(tipos) - 1, #nombre " takes: " parametros);     \
    Run(k##nombre, QVariantList{QVariant(valores)...});                                         \
  }                                                                                             \
  db::Recordset rs##nombre;
#include "core/comandos.def"
#undef VORKAL_COMANDO

  // For generic code and tests: the SQL text and parameter kinds of each command by name. For the shaped
  // command the text is that of its parent rows. run executes the command with the given values (their
  // count must match kinds).
  struct CommandInfo {
    QString name;
    QString sql;
    QString kinds;  // one letter per parameter, "L" or "T", e.g. "LLL" or "TTTT"
    db::Recordset* rs;
    std::function<void(const QVariantList&)> run;
  };
  const std::vector<CommandInfo>& Commands();
  // The command of that name (case-insensitive); nullptr when there is none.
  const CommandInfo* Command(const QString& name);

  // The recordset of a parameterless list command (the row source of a data-bound combo box), run when
  // it is closed and left as it is when it is open: what a combo's binding does when its window loads.
  // Raises kErrItemNotFound for an unknown command and kErrArgument for a command that takes parameters.
  db::Recordset& RowSource(const QString& commandName);

  // Closes every recordset (before the connection is closed for compaction, and at shut-down).
  void CloseAll();

 private:
  enum Comando : int {
#define VORKAL_COMANDO(nombre, ...) k##nombre,
#include "core/comandos.def"
#undef VORKAL_COMANDO
    kCantidadComandos
  };
  void Run(int command, const QVariantList& values);
  // After the database's path was set: closes every recordset and the connection when it is open on
  // another file.
  void CloseIfAnotherFile();

  QString path_;
  std::function<QString()> ruta_;
  std::vector<CommandInfo> commands_;
};

// The process-wide data environment, created on first use.
DataEnvironment& de();

}  // namespace core
