#pragma once
// The raw SQLite bulk insert the benchmarks measure against: one prepared statement per table, values
// bound in their own type, stepped and reset row after row.
#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdio>
#include <vector>

namespace bench {

using Rows = std::vector<std::vector<QVariant>>;

// Inserts the rows with the statement text (one "?" per value); returns how many went in.
inline long InsertRows(sqlite3* h, const QString& insertSql, const Rows& rows) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, insertSql.toUtf8().constData(), -1, &st, nullptr);
  long n = 0;
  for (const auto& r : rows) {
    for (size_t i = 0; i < r.size(); ++i) {
      const QVariant& v = r[i];
      const int k = static_cast<int>(i) + 1;
      if (v.isNull()) {
        sqlite3_bind_null(st, k);
      } else if (v.typeId() == QMetaType::LongLong) {
        sqlite3_bind_int64(st, k, v.toLongLong());
      } else if (v.typeId() == QMetaType::Double) {
        sqlite3_bind_double(st, k, v.toDouble());
      } else {
        const QByteArray b = v.toString().toUtf8();
        sqlite3_bind_text(st, k, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
      }
    }
    if (sqlite3_step(st) != SQLITE_DONE) std::printf("raw insert failed: %s\n", sqlite3_errmsg(h));
    sqlite3_reset(st);
    ++n;
  }
  sqlite3_finalize(st);
  return n;
}

// "?, ?, ?" for n values.
inline QString Marks(int n) {
  QString m;
  for (int i = 0; i < n; ++i) m += i ? QStringLiteral(", ?") : QStringLiteral("?");
  return m;
}

}  // namespace bench
