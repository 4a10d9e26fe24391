#include "platform/db/connection.h"

#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <utility>

#include <sys/stat.h>

#include "platform/db/binding.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlfunctions.h"
#include "platform/sys/bloqueo.h"
#include "platform/sys/error.h"
#include "platform/sys/razon_sistema.h"
#include "platform/sys/variant.h"

namespace db {

namespace {

// Maps an engine result code to the error number the windows test.
quint32 ErrorNumber(int rc) {
  const int primary = rc & 0xff;
  if (rc == SQLITE_CONSTRAINT_PRIMARYKEY || rc == SQLITE_CONSTRAINT_UNIQUE) return kErrDuplicateKey;
  switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return kErrLocked;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_CORRUPT:
    case SQLITE_FULL:
    case SQLITE_NOTADB:
    case SQLITE_READONLY:
      return kErrIo;
    default:
      return kErrSql;
  }
}

}  // namespace

Statement::~Statement() { sqlite3_finalize(s); }

Connection::Connection() = default;

Connection::~Connection() {
  Close();
  for (Recordset* rs : recordsets_) rs->ConnectionGone();
}

int64_t Connection::LastInsertRowId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

namespace {

// The engine's own file layer, but for the full name of a database in a folder the program holds: the
// engine names the database's journal after it and makes, looks for and deletes the journal by that name
// at every write, so a name through the held folder (sys::PorCarpetaTenida) keeps the journal beside the
// database when the folder is renamed under the running program, and never puts it in another folder
// that has taken the old name. Everything else is the engine's default layer, unchanged.
sqlite3_vfs* BaseVfs() {
  static sqlite3_vfs* const base = sqlite3_vfs_find(nullptr);
  return base;
}

int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  sqlite3_vfs* base = BaseVfs();
  const int rc = base->xFullPathname(base, name, size, out);
  if ((rc & 0xff) != SQLITE_OK) return rc;
  const QByteArray held = QFile::encodeName(sys::PorCarpetaTenida(QFile::decodeName(out)));
  if (held.size() < size && held != out) std::copy(held.constData(), held.constData() + held.size() + 1, out);
  return rc;
}

const char* HeldFolderVfs() {
  static const char* const name = [] {
    static sqlite3_vfs vfs = *BaseVfs();  // its pAppData is the default layer's own, which its calls read
    vfs.zName = "vorkal-carpeta-tenida";
    vfs.pNext = nullptr;
    vfs.xFullPathname = &FullPathname;
    return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK ? vfs.zName : nullptr;
  }();
  return name;
}

}  // namespace

void Connection::Open(const QString& absolutePath) { OpenFile(absolutePath, false); }

void Connection::OpenReadOnly(const QString& absolutePath) { OpenFile(absolutePath, true); }

void Connection::OpenFile(const QString& absolutePath, bool readOnly) {
  Close();
  const QString path = QFileInfo(absolutePath).absoluteFilePath();
  CheckDatabaseFile(path);
  sqlite3* handle = nullptr;
  const int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle,
                                 readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, HeldFolderVfs());
  if (rc != SQLITE_OK) {
    const QString msg = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QStringLiteral("out of memory");
    sqlite3_close_v2(handle);
    throw DbError(kErrIo, QStringLiteral("No se puede abrir la base de datos '%1': %2").arg(path, msg));
  }
  db_ = handle;
  path_ = path;
  try {
    Configure(readOnly);
    // Reading the schema proves the file is a database: a file of other contents, or one cut short
    // (shorter than its header says), fails here and is named as damaged, never by the statement that
    // found it.
    Scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
  } catch (const DbError&) {
    const int primary = sqlite3_errcode(db_) & 0xff;
    Close();
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) throw DamagedDatabase(path);
    throw;
  } catch (...) {
    Close();
    throw;
  }
}

DbError DamagedDatabase(const QString& path) {
  return DbError(kErrIo, QStringLiteral("El archivo '%1' está dañado o no es una base de datos del sistema.").arg(path));
}

namespace {

// What a name that is not a regular file stands for, as the refusal says it.
QString KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return QStringLiteral("una carpeta");
  if (S_ISFIFO(mode)) return QStringLiteral("una tubería (FIFO)");
  if (S_ISSOCK(mode)) return QStringLiteral("un socket");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("un dispositivo");
  if (S_ISLNK(mode)) return QStringLiteral("un enlace");
  return QStringLiteral("un archivo especial");
}

}  // namespace

void CheckDatabaseFile(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat st {};
  if (::stat(name.constData(), &st) != 0) {
    const int error = errno;
    // A dangling link is as missing as no name at all.
    if (error == ENOENT || error == ENOTDIR)
      throw DbError(kErrIo, QStringLiteral("No se encuentra el archivo de base de datos '%1'.").arg(path));
    throw DbError(kErrIo, QStringLiteral("No se puede abrir la base de datos '%1': %2")
                              .arg(path, sys::RazonDelSistema(error)));
  }
  if (!S_ISREG(st.st_mode)) {
    const QString kind = KindOf(st.st_mode);
    struct stat link {};
    if (::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
      throw DbError(kErrIo, QStringLiteral("'%1' es un enlace a %2 ('%3'), no a un archivo de base de datos.")
                                .arg(path, kind, QFileInfo(path).symLinkTarget()));
    }
    throw DbError(kErrIo, QStringLiteral("'%1' es %2, no un archivo de base de datos.").arg(path, kind));
  }
  // The engine reads a journal it finds beside the file (beside the file a link names) before anything
  // else, and the files of the other journal mode when the file asks for it: a pipe there would hang the
  // open as surely as one under the database's name. Only a regular file, never a link, is one of them.
  const QString real = QFileInfo(path).canonicalFilePath();
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    const QString side = (real.isEmpty() ? path : real) + QLatin1String(suffix);
    struct stat sst {};
    if (::lstat(QFile::encodeName(side).constData(), &sst) != 0 || S_ISREG(sst.st_mode)) continue;
    throw DbError(kErrIo, QStringLiteral("'%1' es %2, no un archivo de base de datos.").arg(side, KindOf(sst.st_mode)));
  }
}

void Connection::Create(const QString& absolutePath) {
  Close();
  const QString path = QFileInfo(absolutePath).absoluteFilePath();
  sqlite3* handle = nullptr;
  const int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, HeldFolderVfs());
  if (rc != SQLITE_OK) {
    const QString msg = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QStringLiteral("out of memory");
    sqlite3_close_v2(handle);
    throw DbError(kErrIo, QStringLiteral("No se puede crear la base de datos '%1': %2").arg(path, msg));
  }
  db_ = handle;
  path_ = path;
  try {
    MakeFilePrivate(path);
    Configure();
  } catch (...) {
    Close();
    throw;
  }
}

void MakeFilePrivate(const QString& path) {
  if (!QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
    throw DbError(kErrIo, QStringLiteral("No se pueden fijar los permisos de '%1'.").arg(path));
  }
}

void Connection::Configure(bool readOnly) {
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 2000);
  RegisterSqlFunctions(db_);
  // Rollback journal (the file stays one file, as the program's folder expects); foreign keys are not
  // declared, the program keeps its relations itself. A file opened for reading only is left as it is.
  if (readOnly) return;
  ExecuteScript(QStringLiteral("PRAGMA journal_mode=DELETE; PRAGMA foreign_keys=OFF;"));
}

void Connection::Close() {
  if (!db_) return;
  while (level_ > 0) {
    try {
      RollbackTrans();
    } catch (...) {
      level_ = 0;
    }
  }
  DropKept();
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

void Connection::Throw(int rc, const QString& context) const {
  QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
  if (!context.isEmpty()) msg += QStringLiteral(" [") + context + QStringLiteral("]");
  throw DbError(ErrorNumber(rc), msg);
}

sqlite3_stmt* Connection::Prepare(const QString& sql) {
  if (!db_) throw DbError(kErrObjectClosed, QStringLiteral("La conexión con la base de datos está cerrada."));
  const QByteArray text = TranslateSql(sql).toUtf8();
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  const int rc = sqlite3_prepare_v2(db_, text.constData(), text.size(), &stmt, &tail);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    Throw(rc, sql.simplified().left(200));
  }
  // One statement at a time, as the original engine ran them: a second statement after the first is an
  // error, never silently left unexecuted. Blanks and semicolons may follow.
  for (const char* p = tail; p && p < text.constData() + text.size(); ++p) {
    if (*p != ';' && !QChar::isSpace(static_cast<uchar>(*p))) {
      sqlite3_finalize(stmt);
      throw DbError(kErrSql, QStringLiteral("Se encontraron caracteres después del final de la instrucción SQL. [%1]")
                                 .arg(sql.simplified().left(200)));
    }
  }
  if (!stmt) throw DbError(kErrSql, QStringLiteral("La instrucción SQL está vacía."));
  return stmt;
}

namespace {

// yyyy-MM-dd of a valid date of the years 1 to 9999, by hand: a loop that writes row after row binds
// many dates.
template <typename Char>
void WriteIsoDate(const QDate& d, Char* out) {
  const int y = d.year(), m = d.month(), day = d.day();
  const int digits[10] = {y / 1000, y / 100 % 10, y / 10 % 10, y % 10, -1, m / 10, m % 10, -1, day / 10, day % 10};
  for (int i = 0; i < 10; ++i) out[i] = static_cast<Char>(digits[i] < 0 ? '-' : '0' + digits[i]);
}

bool PlainYear(const QDate& d) { return d.year() >= 1 && d.year() <= 9999; }

}  // namespace

QVariant ToStorage(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::QDate: {
      const QDate d = v.toDate();
      if (!d.isValid()) return QVariant();
      if (!PlainYear(d)) return QVariant(d.toString(Qt::ISODate));
      char16_t iso[10];
      WriteIsoDate(d, iso);
      return QVariant(QString(reinterpret_cast<const QChar*>(iso), 10));
    }
    case QMetaType::QDateTime:
      return v.toDateTime().isValid() ? QVariant(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                                      : QVariant();
    case QMetaType::Bool:
      return v.toBool() ? 1 : 0;
    default:
      return v;
  }
}

void Connection::Bind(sqlite3_stmt* stmt, const QVariantList& params) {
  const int expected = sqlite3_bind_parameter_count(stmt);
  if (expected != params.size()) {
    throw DbError(kErrSql, QStringLiteral("La instrucción espera %1 parámetros y recibió %2.")
                               .arg(expected)
                               .arg(params.size()));
  }
  const std::vector<QString> numeric = NumericParameters(stmt);
  for (int i = 0; i < params.size(); ++i)
    BindValue(stmt, i + 1, params[i], static_cast<size_t>(i + 1) < numeric.size() ? numeric[i + 1] : QString());
}

void Connection::BindValue(sqlite3_stmt* stmt, int index, const QVariant& value, const QString& numericColumn) {
  QVariant v = ToStorage(value);
  if (!numericColumn.isEmpty()) v = NumberFor(numericColumn, v);
  int rc;
  if (sys::IsNullValue(v)) {
    rc = sqlite3_bind_null(stmt, index);
  } else if (sys::IsIntegerValue(v)) {
    rc = sqlite3_bind_int64(stmt, index, v.toLongLong());
  } else if (sys::IsNumericValue(v)) {
    rc = sqlite3_bind_double(stmt, index, v.toDouble());
  } else {
    const QByteArray b = v.toString().toUtf8();
    rc = sqlite3_bind_text(stmt, index, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
  }
  if (rc != SQLITE_OK) Throw(rc);
}

void Connection::BindValue(sqlite3_stmt* stmt, int index, qint64 value) {
  const int rc = sqlite3_bind_int64(stmt, index, value);
  if (rc != SQLITE_OK) Throw(rc);
}

void Connection::BindValue(sqlite3_stmt* stmt, int index, double value) {
  const int rc = sqlite3_bind_double(stmt, index, value);
  if (rc != SQLITE_OK) Throw(rc);
}

void Connection::BindValue(sqlite3_stmt* stmt, int index, const QString& text, const QString& numericColumn) {
  if (!numericColumn.isEmpty()) {
    BindValue(stmt, index, QVariant(text), numericColumn);
    return;
  }
  // Most texts are short and plain ASCII: their UTF-8 is written on the stack, without an allocation.
  constexpr qsizetype kShort = 256;
  const qsizetype n = text.size();
  int rc;
  if (n <= kShort) {
    char bytes[kShort];
    const ushort* p = text.utf16();
    qsizetype i = 0;
    while (i < n && p[i] < 0x80) {
      bytes[i] = static_cast<char>(p[i]);
      ++i;
    }
    if (i == n) {
      rc = sqlite3_bind_text(stmt, index, bytes, static_cast<int>(n), SQLITE_TRANSIENT);
      if (rc != SQLITE_OK) Throw(rc);
      return;
    }
  }
  const QByteArray b = text.toUtf8();
  rc = sqlite3_bind_text(stmt, index, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) Throw(rc);
}

void Connection::BindValue(sqlite3_stmt* stmt, int index, const QDate& date, const QString& numericColumn) {
  if (!numericColumn.isEmpty() || !date.isValid() || !PlainYear(date)) {
    BindValue(stmt, index, QVariant(date), numericColumn);
    return;
  }
  char iso[10];
  WriteIsoDate(date, iso);
  const int rc = sqlite3_bind_text(stmt, index, iso, 10, SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) Throw(rc);
}

void BindColumn(Connection& cn, sqlite3_stmt* stmt, int index, sqlite3_stmt* from, int column,
                const QString& numericColumn) {
  const int type = sqlite3_column_type(from, column);
  if (type == SQLITE_BLOB || (type == SQLITE_TEXT && !numericColumn.isEmpty())) {
    cn.BindValue(stmt, index, ColumnValue(from, column), numericColumn);
    return;
  }
  const int rc = sqlite3_bind_value(stmt, index, sqlite3_column_value(from, column));
  if (rc != SQLITE_OK) cn.Throw(rc);
}

std::vector<QString> Connection::NumericParameters(sqlite3_stmt* stmt) {
  if (sqlite3_stmt_readonly(stmt)) return {};
  const int count = sqlite3_bind_parameter_count(stmt);
  if (count == 0) return {};
  const WrittenColumns written = ReadWrittenColumns(QString::fromUtf8(sqlite3_sql(stmt)));
  if (written.table.isEmpty()) return {};
  // The table's columns in order, with whether each is numeric.
  std::vector<std::pair<QString, bool>> columns;
  {
    Statement info;
    info.s = Prepare(written.schema.isEmpty() ? QStringLiteral("SELECT name, type FROM pragma_table_info(?)")
                                              : QStringLiteral("SELECT name, type FROM pragma_table_info(?, ?)"));
    sqlite3_bind_text16(info.s, 1, written.table.utf16(), -1, SQLITE_TRANSIENT);
    if (!written.schema.isEmpty()) sqlite3_bind_text16(info.s, 2, written.schema.utf16(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(info.s) == SQLITE_ROW) {
      const QString name = ColumnValue(info.s, 0).toString();
      columns.emplace_back(name, NumericAffinity(ColumnValue(info.s, 1).toString()));
    }
  }
  std::vector<QString> numeric(static_cast<size_t>(count) + 1);
  bool any = false;
  for (int p = 1; p <= count && static_cast<size_t>(p) < written.names.size(); ++p) {
    const std::pair<QString, bool>* column = nullptr;
    if (!written.names[p].isEmpty()) {
      for (const auto& c : columns)
        if (c.first.compare(written.names[p], Qt::CaseInsensitive) == 0) column = &c;
    } else if (written.positions[p] >= 0 && static_cast<size_t>(written.positions[p]) < columns.size()) {
      column = &columns[written.positions[p]];
    }
    if (column && column->second) {
      numeric[p] = column->first;
      any = true;
    }
  }
  if (!any) return {};
  return numeric;
}

QVariant ColumnValue(sqlite3_stmt* stmt, int i) {
  switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
      return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
      return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT: {
      const char* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
      return QVariant(QString::fromUtf8(t, sqlite3_column_bytes(stmt, i)));
    }
    case SQLITE_BLOB:
      return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)),
                                 sqlite3_column_bytes(stmt, i)));
    default:
      return QVariant();
  }
}

// At most this many texts stay prepared; past it the oldest are dropped all at once.
constexpr int kMaxKept = 48;

const Connection::KeptStatement& Connection::Kept(const QString& sql) {
  const auto it = kept_.constFind(sql);
  if (it != kept_.constEnd()) return *it;
  KeptStatement k;
  k.stmt = Prepare(sql);
  try {
    k.numeric = NumericParameters(k.stmt);
  } catch (...) {
    sqlite3_finalize(k.stmt);
    throw;
  }
  if (kept_.size() >= kMaxKept) DropKept();
  return *kept_.insert(sql, std::move(k));
}

void Connection::DropKept() {
  for (const KeptStatement& k : std::as_const(kept_)) sqlite3_finalize(k.stmt);
  kept_.clear();
}

namespace {

// A statement that changes the schema: the columns kept statements were read against may be others now.
bool ChangesSchema(const QString& sql) {
  const QString start = sql.trimmed().left(8).toUpper();
  return start.startsWith(QLatin1String("CREATE")) || start.startsWith(QLatin1String("DROP")) ||
         start.startsWith(QLatin1String("ALTER"));
}

}  // namespace

int Connection::Execute(const QString& sql, const QVariantList& params) {
  int changes;
  {
    const KeptStatement& kept = Kept(sql);
    sqlite3_stmt* stmt = kept.stmt;
    // Whatever happens, the statement is left ready for its next run, holding no values and no lock.
    struct Ready {
      sqlite3_stmt* s;
      ~Ready() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
      }
    } ready{stmt};
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != params.size()) {
      throw DbError(kErrSql, QStringLiteral("La instrucción espera %1 parámetros y recibió %2.")
                                 .arg(expected)
                                 .arg(params.size()));
    }
    for (int i = 0; i < params.size(); ++i)
      BindValue(stmt, i + 1, params[i],
                static_cast<size_t>(i + 1) < kept.numeric.size() ? kept.numeric[i + 1] : QString());
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) Throw(rc, sql.simplified().left(200));
    changes = sqlite3_changes(db_);
  }
  if (ChangesSchema(sql)) DropKept();
  return changes;
}

void Connection::ExecuteScript(const QString& sql) {
  if (!db_) throw DbError(kErrObjectClosed, QStringLiteral("La conexión con la base de datos está cerrada."));
  char* err = nullptr;
  const int rc = sqlite3_exec(db_, TranslateSql(sql).toUtf8().constData(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    const QString msg = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_free(err);
    DropKept();
    throw DbError(ErrorNumber(sqlite3_extended_errcode(db_)), msg);
  }
  DropKept();  // a script may have changed the schema
}

QVariant Connection::Scalar(const QString& sql, const QVariantList& params) {
  Statement st;
  st.s = Prepare(sql);
  Bind(st.s, params);
  const int rc = sqlite3_step(st.s);
  if (rc == SQLITE_ROW) return ColumnValue(st.s, 0);
  if (rc != SQLITE_DONE) Throw(rc, sql.simplified().left(200));
  return QVariant();
}

void Connection::FollowEngine() {
  if (level_ == 0 || !db_ || !sqlite3_get_autocommit(db_)) return;
  // The engine rolled the whole transaction back by itself.
  level_ = 0;
  for (Recordset* rs : recordsets_) rs->OnRollback(1);
}

void Connection::BeginTrans() {
  FollowEngine();
  if (level_ == 0)
    Execute(QStringLiteral("BEGIN IMMEDIATE"));
  else
    Execute(QStringLiteral("SAVEPOINT lvl%1").arg(level_ + 1));
  ++level_;
}

void Connection::CommitTrans() {
  if (level_ == 0) throw DbError(kErrSql, QStringLiteral("No hay una transacción activa."));
  FollowEngine();
  if (level_ == 0) {
    throw DbError(kErrSql, QStringLiteral("La transacción fue anulada por el motor de la base de datos; no se "
                                          "grabó nada."));
  }
  if (level_ == 1)
    Execute(QStringLiteral("COMMIT"));
  else
    Execute(QStringLiteral("RELEASE lvl%1").arg(level_));
  for (Recordset* rs : recordsets_) rs->OnCommit(level_);
  --level_;
}

void Connection::RollbackTrans() {
  if (level_ == 0) throw DbError(kErrSql, QStringLiteral("No hay una transacción activa."));
  FollowEngine();
  if (level_ == 0) return;  // already rolled back by the engine
  const int level = level_;
  // The level goes down only once the engine has rolled back: a failing rollback leaves both as they were.
  if (level == 1) {
    Execute(QStringLiteral("ROLLBACK"));
  } else {
    Execute(QStringLiteral("ROLLBACK TO lvl%1").arg(level));
    Execute(QStringLiteral("RELEASE lvl%1").arg(level));
  }
  level_ = level - 1;
  // Rows that recordsets wrote inside the rolled-back level go back to what the database holds.
  for (Recordset* rs : recordsets_) rs->OnRollback(level);
}

// ---------------------------------------------------------------- Transaction

namespace {

QStringList& RollbackFailures() {
  static QStringList failures;
  return failures;
}

}  // namespace

QString TakeRollbackFailures() {
  const QString text = RollbackFailures().join(QStringLiteral("\r\n"));
  RollbackFailures().clear();
  return text;
}

QString WithRollbackFailures(const QString& description) {
  const QString failures = TakeRollbackFailures();
  return failures.isEmpty() ? description : description + QStringLiteral("\r\n") + failures;
}

Transaction::Transaction(Connection& cn) : cn_(cn) {
  cn_.BeginTrans();
  level_ = cn_.TransactionLevel();
}

void RecordRollbackFailure(const std::exception& e) {
  const QString text = QStringLiteral("No se pudo deshacer la transacción: %1").arg(sys::TextoDe(e));
  qWarning("%s", qPrintable(text));
  RollbackFailures() << text;
}

Transaction::~Transaction() {
  if (done_) return;
  try {
    Rollback();
  } catch (const std::exception& e) {
    RecordRollbackFailure(e);
  }
}

void Transaction::Commit() {
  if (done_) throw DbError(kErrSql, QStringLiteral("La transacción ya terminó."));
  if (cn_.TransactionLevel() > level_)
    throw DbError(kErrSql, QStringLiteral("Una transacción interna sigue abierta; no se grabó nada."));
  cn_.CommitTrans();
  done_ = true;
}

void Transaction::Rollback() {
  if (done_) return;
  done_ = true;
  if (!cn_.IsOpen()) return;  // closing the connection rolled everything back
  while (cn_.TransactionLevel() >= level_) cn_.RollbackTrans();
}

void Connection::Attach(Recordset* rs) {
  if (std::find(recordsets_.begin(), recordsets_.end(), rs) == recordsets_.end()) recordsets_.push_back(rs);
}

void Connection::Detach(Recordset* rs) {
  recordsets_.erase(std::remove(recordsets_.begin(), recordsets_.end(), rs), recordsets_.end());
}

QString RewriteOutsideQuotes(const QString& sql, const std::function<int(const QString&, int, QString&)>& token) {
  QString out;
  out.reserve(sql.size());
  QChar quote;
  for (int i = 0; i < sql.size(); ++i) {
    const QChar c = sql[i];
    if (!quote.isNull()) {
      out += c;
      if (c == quote) {
        if (i + 1 < sql.size() && sql[i + 1] == quote) {
          out += sql[++i];
        } else {
          quote = QChar();
        }
      }
      continue;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
      quote = c == QLatin1Char('[') ? QLatin1Char(']') : c;
      out += c;
      continue;
    }
    const int last = token(sql, i, out);
    if (last >= i) {
      i = last;
      continue;
    }
    out += c;
  }
  return out;
}

QString Connection::TranslateSql(const QString& input) {
  // Jet's "DELETE * FROM t" (how the program empties its report work tables) is "DELETE FROM t" here.
  static const QRegularExpression deleteStar(QStringLiteral(R"(^(\s*DELETE)\s+\*\s*(FROM\b))"),
                                             QRegularExpression::CaseInsensitiveOption);
  QString sql = input;
  if (sql.contains(QLatin1Char('*'))) sql.replace(deleteStar, QStringLiteral("\\1 \\2"));
  if (!sql.contains(QLatin1Char('#'))) return sql;
  return RewriteOutsideQuotes(sql, [](const QString& text, int i, QString& out) {
    if (text[i] != QLatin1Char('#')) return -1;
    const int end = text.indexOf(QLatin1Char('#'), i + 1);
    if (end <= i) return -1;
    const QStringList parts = text.mid(i + 1, end - i - 1).trimmed().split(QLatin1Char('/'));
    if (parts.size() != 3) return -1;
    bool okM, okD, okY;
    const int m = parts[0].toInt(&okM), d = parts[1].toInt(&okD), y = parts[2].toInt(&okY);
    const QDate date(y, m, d);
    if (!okM || !okD || !okY || !date.isValid()) return -1;
    out += QLatin1Char('\'') + date.toString(Qt::ISODate) + QLatin1Char('\'');
    return end;
  });
}

bool CreateDatabaseIfMissing(const QString& path, const QStringList& scripts) {
  const QString target = QFileInfo(path).absoluteFilePath();
  if (QFileInfo::exists(target)) {
    MakeFilePrivate(target);  // a database made before files were made private
    return false;
  }
  QDir().mkpath(QFileInfo(target).absolutePath());
  const QString work = target + QStringLiteral(".building");
  QFile::remove(work);
  try {
    Connection cn;
    cn.Create(work);
    Transaction tx(cn);
    for (const QString& script : scripts) {
      QFile f(script);
      if (!f.open(QIODevice::ReadOnly)) throw DbError(kErrIo, QStringLiteral("No se puede leer '%1'.").arg(script));
      try {
        cn.ExecuteScript(QString::fromUtf8(f.readAll()));
      } catch (const DbError& e) {
        throw DbError(e.Number(), QStringLiteral("%1: %2").arg(QFileInfo(script).fileName(), e.Description()));
      }
    }
    tx.Commit();
  } catch (...) {
    QFile::remove(work);
    throw;
  }
  if (!QFile::rename(work, target)) {
    QFile::remove(work);
    throw DbError(kErrIo, QStringLiteral("No se puede crear '%1'.").arg(target));
  }
  return true;
}

}  // namespace db
