#include "platform/db/sqlfunctions.h"

#include <sqlite3.h>

#include <QDate>
#include <QString>
#include <cmath>

#include "platform/db/connection.h"
#include "platform/db/criteria.h"
#include "platform/sys/vbformat.h"

namespace db {

namespace {

QString TextArg(sqlite3_value* v) {
  const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return t ? QString::fromUtf8(t, sqlite3_value_bytes(v)) : QString();
}

QVariant VariantArg(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      return QVariant(static_cast<qlonglong>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
      return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT:
      return QVariant(TextArg(v));
    default:
      return QVariant();
  }
}

void ResultText(sqlite3_context* ctx, const QString& s) {
  const QByteArray b = s.toUtf8();
  sqlite3_result_text(ctx, b.constData(), b.size(), SQLITE_TRANSIENT);
}

int CollateSpanish(void*, int la, const void* a, int lb, const void* b) {
  return CompareText(QString::fromUtf8(static_cast<const char*>(a), la),
                     QString::fromUtf8(static_cast<const char*>(b), lb));
}

void FnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  // like(pattern, text [, escape]) — SQLite passes the pattern first.
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  QChar esc;
  if (argc == 3) {
    const QString e = TextArg(argv[2]);
    if (e.size() != 1) {
      sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
      return;
    }
    esc = e[0];
  }
  sqlite3_result_int(ctx, SqlLike(TextArg(argv[1]), TextArg(argv[0]), esc) ? 1 : 0);
}

void FnFormat(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  ResultText(ctx, sys::Format(VariantArg(argv[0]), TextArg(argv[1])));
}

void DatePart(sqlite3_context* ctx, sqlite3_value* v, int part) {
  const QDate d = sys::ToDate(VariantArg(v));
  if (!d.isValid()) {
    sqlite3_result_null(ctx);
    return;
  }
  sqlite3_result_int(ctx, part == 0 ? d.year() : part == 1 ? d.month() : d.day());
}

void FnYear(sqlite3_context* ctx, int, sqlite3_value** argv) { DatePart(ctx, argv[0], 0); }
void FnMonth(sqlite3_context* ctx, int, sqlite3_value** argv) { DatePart(ctx, argv[0], 1); }
void FnDay(sqlite3_context* ctx, int, sqlite3_value** argv) { DatePart(ctx, argv[0], 2); }

bool Truthy(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
      return false;
    case SQLITE_INTEGER:
      return sqlite3_value_int64(v) != 0;
    case SQLITE_FLOAT:
      return sqlite3_value_double(v) != 0.0;
    default: {
      const QString t = TextArg(v).trimmed();
      return !(t.isEmpty() || t == QLatin1String("0") || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
    }
  }
}

void FnIIf(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_result_value(ctx, Truthy(argv[0]) ? argv[1] : argv[2]);
}

void FnNz(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
    sqlite3_result_value(ctx, argv[0]);
  else if (argc > 1)
    sqlite3_result_value(ctx, argv[1]);
  else
    sqlite3_result_int(ctx, 0);
}

// VB's Val: the leading number of a text, "." as the decimal point, blanks ignored; 0 when none.
void FnVal(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const int type = sqlite3_value_type(argv[0]);
  if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
    sqlite3_result_value(ctx, argv[0]);
    return;
  }
  QString t = TextArg(argv[0]);
  t.remove(QLatin1Char(' '));
  int i = 0;
  QString num;
  if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) num += t[i++];
  bool dot = false;
  while (i < t.size() && (t[i].isDigit() || (!dot && t[i] == QLatin1Char('.')))) {
    if (t[i] == QLatin1Char('.')) dot = true;
    num += t[i++];
  }
  bool ok = false;
  const double d = num.toDouble(&ok);
  if (!ok) {
    sqlite3_result_int(ctx, 0);
  } else if (!dot && std::fabs(d) < 9.0e15) {
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
  } else {
    sqlite3_result_double(ctx, d);
  }
}

void FnInt(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(std::floor(sqlite3_value_double(argv[0]))));
}

void FnLeft(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  ResultText(ctx, TextArg(argv[0]).left(sqlite3_value_int(argv[1])));
}
void FnRight(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  ResultText(ctx, TextArg(argv[0]).right(sqlite3_value_int(argv[1])));
}
void FnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  const int start = std::max(1, sqlite3_value_int(argv[1]));
  ResultText(ctx, TextArg(argv[0]).mid(start - 1, argc > 2 ? sqlite3_value_int(argv[2]) : -1));
}
void FnLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  sqlite3_result_int(ctx, TextArg(argv[0]).size());
}
void FnUCase(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  ResultText(ctx, TextArg(argv[0]).toUpper());
}
void FnLCase(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  ResultText(ctx, TextArg(argv[0]).toLower());
}
void FnTrim(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  ResultText(ctx, TextArg(argv[0]).trimmed());
}

void Define(sqlite3* db, const char* name, int nArg, void (*fn)(sqlite3_context*, int, sqlite3_value**),
            bool deterministic = true) {
  sqlite3_create_function_v2(db, name, nArg, SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0), nullptr,
                             fn, nullptr, nullptr, nullptr);
}

}  // namespace

void RegisterSqlFunctions(sqlite3* db) {
  // Name columns are declared NOCASE, which keeps the file readable by any tool; here NOCASE becomes the
  // Spanish comparison, so ORDER BY Nombre and indexes follow it.
  sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, CollateSpanish, nullptr);
  sqlite3_create_collation_v2(db, "ES", SQLITE_UTF8, nullptr, CollateSpanish, nullptr);
  Define(db, "like", 2, FnLike);
  Define(db, "like", 3, FnLike);
  Define(db, "Format", 2, FnFormat, false);  // follows the program's separators, which may change
  Define(db, "Year", 1, FnYear);
  Define(db, "Month", 1, FnMonth);
  Define(db, "Day", 1, FnDay);
  Define(db, "IIf", 3, FnIIf);
  Define(db, "Nz", 1, FnNz);
  Define(db, "Nz", 2, FnNz);
  Define(db, "Val", 1, FnVal);
  Define(db, "Int", 1, FnInt);
  Define(db, "Left", 2, FnLeft);
  Define(db, "Right", 2, FnRight);
  Define(db, "Mid", 2, FnMid);
  Define(db, "Mid", 3, FnMid);
  Define(db, "Len", 1, FnLen);
  Define(db, "UCase", 1, FnUCase);
  Define(db, "LCase", 1, FnLCase);
  Define(db, "Trim", 1, FnTrim);
}

}  // namespace db
