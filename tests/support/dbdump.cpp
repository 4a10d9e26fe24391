/*
 * Turns tables into text that can be compared as strings. Each dump first asks SQLite for the
 * table's columns and key, then builds one query that quotes, joins and orders the rows. Both
 * entry points open their own connection on the given path.
 */
#include "support/dbdump.h"

#include <QStringList>
#include <sqlite3.h>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"

namespace testsupport {

namespace {

QString Dump(db::Connection& cn, const QString& table) {
  QStringList columns, key;
  {
    sqlite3_stmt* st = cn.Prepare(QStringLiteral("SELECT name, pk FROM pragma_table_info(?) ORDER BY cid"));
    cn.Bind(st, {table});
    while (sqlite3_step(st) == SQLITE_ROW) {
      columns << db::ColumnValue(st, 0).toString();
      const int pk = db::ColumnValue(st, 1).toInt();
      if (pk > 0) {
        while (key.size() < pk) key << QString();
        // pk is the column's place in the key, counted from 1, and may differ from column order:
        // for PRIMARY KEY (b, a), a arrives first with pk 2, so the list is padded and a goes to
        // index 1.
        key[pk - 1] = columns.last();
      }
    }
    sqlite3_finalize(st);
  }
  QStringList quoted;
  // quote() turns NULL into the text NULL; a bare NULL would make the whole || chain, and so the
  // row, NULL.
  for (const QString& c : columns) quoted << QStringLiteral("quote(\"%1\")").arg(c);
  const QString order = (key.isEmpty() ? columns : key).join(QLatin1Char(','));
  const QString sql = QStringLiteral("SELECT group_concat(r, char(10)) FROM (SELECT %1 AS r FROM \"%2\" ORDER BY %3)")
                          .arg(quoted.join(QStringLiteral("||'|'||")), table, order);
  return table + QLatin1Char('\n') + cn.Scalar(sql).toString();
}

}  // namespace

QString DumpTable(const QString& databasePath, const QString& table) {
  db::Connection cn;
  cn.Open(databasePath);
  return Dump(cn, table);
}

QMap<QString, QString> DumpDatabase(const QString& databasePath) {
  db::Connection cn;
  cn.Open(databasePath);
  QMap<QString, QString> out;
  sqlite3_stmt* st = cn.Prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
  QStringList tables;
  while (sqlite3_step(st) == SQLITE_ROW) tables << db::ColumnValue(st, 0).toString();
  sqlite3_finalize(st);
  for (const QString& t : tables) out.insert(t, Dump(cn, t));
  return out;
}

}  // namespace testsupport
