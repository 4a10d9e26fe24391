/*
 * Decides which parameters of a write statement land unchanged in a column, and converts or
 * refuses values meant for numeric ones. ReadWrittenColumns splits the SQL into tokens, and a
 * Reader walks them once from left to right, recording a column name or position under each
 * parameter number. It is a narrow reading, not a full parser: a form it does not follow yields no
 * columns for the part it could not read, rather than an error. NumericAffinity and NumberFor are
 * independent of that reading and keep no state.
 */
#include "platform/db/binding.h"

#include <QHash>
#include <cmath>

#include "platform/db/error.h"

namespace db {

// The order of the tests matters: INT wins even when a text word is also present. A type with none
// of these words, such as DECIMAL(10,2) or DATE, counts as numeric, while an empty declaration
// does not.
bool NumericAffinity(const QString& declared) {
  const QString t = declared.toUpper();
  if (t.contains(QLatin1String("INT"))) return true;
  if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")) ||
      t.contains(QLatin1String("BLOB")) || t.isEmpty())
    return false;
  return true;
}

QVariant NumberFor(const QString& column, const QVariant& value) {
  if (value.isNull() || !value.isValid()) return QVariant();
  if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray) return value;
  const QString text = value.toString().trimmed();
  if (text.isEmpty()) return QVariant();
  bool ok = false;
  // Whole numbers are tried first so that large 64-bit values keep all their digits, which a
  // double would lose above 2^53. " 12 " becomes the integer 12 and "12.50" the real 12.5; "12,5"
  // is refused because the conversion expects a decimal point.
  const qlonglong whole = text.toLongLong(&ok);
  if (ok) return whole;
  const double real = text.toDouble(&ok);
  // The conversion accepts words such as "inf" and "nan"; the finite check sends them to the error
  // below.
  if (ok && std::isfinite(real)) return real;
  throw DbError(kErrTypeMismatch, QStringLiteral("No coinciden los tipos: el campo %1 es numérico y no admite '%2'.")
                                      .arg(column, value.toString()));
}

namespace {

// The pieces of an SQL text that the reading below needs: words and quoted names (their text without
// the quotes), literals, parameters (with the number the engine gives them) and single marks.
struct Token {
  // End is the default kind, so an empty Token serves as the closing sentinel.
  enum Kind { Word, Name, Literal, Parameter, Mark, End } kind = End;
  QString text;
  int number = 0;  // of a parameter
};

// Comments and blanks produce no token, so words inside them cannot be taken for clauses. As an
// example of the numbering, "?, :a, ?5, ?, :a" gives 1, 2, 5, 6, 2.
std::vector<Token> Tokens(const QString& sql) {
  std::vector<Token> out;
  QHash<QString, int> named;
  int largest = 0;
  const int n = sql.size();
  int i = 0;
  auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c.unicode() > 127; };
  while (i < n) {
    const QChar c = sql[i];
    if (c.isSpace()) {
      ++i;
    } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
      while (i < n && sql[i] != QLatin1Char('\n')) ++i;
    } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
      const int end = sql.indexOf(QLatin1String("*/"), i + 2);
      i = end < 0 ? n : end + 2;
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
      const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
      QString text;
      ++i;
      while (i < n) {
        if (sql[i] == close) {
          // A doubled quote stands for one quote inside the text, so 'it''s' reads as it's. Square
          // brackets have no such escape.
          if (close != QLatin1Char(']') && i + 1 < n && sql[i + 1] == close) {
            text += close;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        text += sql[i++];
      }
      out.push_back({c == QLatin1Char('\'') ? Token::Literal : Token::Name, text, 0});
    } else if (c == QLatin1Char('?')) {
      int j = i + 1;
      while (j < n && sql[j].isDigit()) ++j;
      int number = j > i + 1 ? sql.mid(i + 1, j - i - 1).toInt() : largest + 1;
      largest = std::max(largest, number);
      out.push_back({Token::Parameter, sql.mid(i, j - i), number});
      i = j;
    } else if ((c == QLatin1Char(':') || c == QLatin1Char('@') || c == QLatin1Char('$')) && i + 1 < n &&
               isWordChar(sql[i + 1])) {
      int j = i + 1;
      while (j < n && isWordChar(sql[j])) ++j;
      const QString name = sql.mid(i, j - i);
      // Numbers start at 1, so the 0 returned for a missing name means it has not been seen yet.
      int number = named.value(name);
      if (number == 0) {
        number = ++largest;
        named.insert(name, number);
      }
      out.push_back({Token::Parameter, name, number});
      i = j;
    } else if (isWordChar(c)) {
      int j = i + 1;
      while (j < n && (isWordChar(sql[j]) || (c.isDigit() && sql[j] == QLatin1Char('.')))) ++j;
      out.push_back({c.isDigit() ? Token::Literal : Token::Word, sql.mid(i, j - i), 0});
      i = j;
    } else {
      out.push_back({Token::Mark, QString(c), 0});
      ++i;
    }
  }
  out.push_back({});
  return out;
}

class Reader {
 public:
  explicit Reader(const QString& sql) : t_(Tokens(sql)) {
    // The maximum covers every parameter, including those in a WHERE clause, so the result vectors
    // can be indexed by any number in the statement.
    for (const Token& k : t_)
      if (k.kind == Token::Parameter) largest_ = std::max(largest_, k.number);
  }

  WrittenColumns Read() {
    WrittenColumns w;
    if (IsWord("INSERT")) {
      ++p_;
      // Passes over OR and the conflict word after it, as in OR REPLACE.
      if (IsWord("OR")) p_ += 2;
      if (!Take("INTO")) return {};
    } else if (IsWord("REPLACE")) {
      ++p_;
      if (!Take("INTO")) return {};
    } else if (IsWord("UPDATE")) {
      ++p_;
      if (IsWord("OR")) p_ += 2;
      return Update();
    } else {
      return {};
    }
    if (!TableName(w)) return {};
    if (IsWord("AS")) p_ += 2;
    QStringList columns;
    if (IsMark('(')) {
      ++p_;
      while (At().kind == Token::Word || At().kind == Token::Name) {
        columns << At().text;
        ++p_;
        if (IsMark(',')) ++p_;
      }
      if (!IsMark(')')) return {};
      ++p_;
    }
    // INSERT ... SELECT and DEFAULT VALUES end here: the table is reported, but no parameter is
    // tied to a column.
    if (!Take("VALUES")) return Empty(w);
    Size(w);
    while (IsMark('(')) {
      ++p_;
      // The count restarts for each row, so parameters of a second row map to the same columns as
      // those of the first.
      int item = 0;
      for (;;) {
        const int start = p_;
        Skip();
        // A single token consumed means that the parameter is the whole item. With columns a, b,
        // c, the row (?, ? + 1, ?) ties 1 to a and 3 to c; item still advances past the
        // expression, which keeps c aligned.
        if (p_ == start + 1 && t_[start].kind == Token::Parameter) {
          const int number = t_[start].number;
          if (columns.isEmpty())
            w.positions[number] = item;
          else if (item < columns.size())
            w.names[number] = columns[item];
        }
        ++item;
        if (IsMark(',')) {
          ++p_;
          continue;
        }
        break;
      }
      if (!IsMark(')')) return Empty(w);
      ++p_;
      if (!IsMark(',')) break;
      ++p_;
    }
    return w;
  }

 private:
  WrittenColumns Update() {
    WrittenColumns w;
    if (!TableName(w)) return {};
    if (IsWord("AS")) p_ += 2;
    // INDEXED BY name takes three tokens, and NOT INDEXED below takes two.
    if (IsWord("INDEXED")) p_ += 3;
    if (IsWord("NOT")) p_ += 2;
    if (!Take("SET")) return {};
    Size(w);
    for (;;) {
      if (At().kind != Token::Word && At().kind != Token::Name) break;  // (a, b) = ... is left out
      const QString column = At().text;
      ++p_;
      if (!IsMark('=')) break;
      ++p_;
      const int start = p_;
      Skip();
      // In "SET a = ?, b = b + ?, c = ? WHERE d = ?" this records 1 for a and 3 for c. Skip stops
      // at WHERE, which is what leaves the last assignment a single token.
      if (p_ == start + 1 && t_[start].kind == Token::Parameter) w.names[t_[start].number] = column;
      if (!IsMark(',')) break;
      ++p_;
    }
    return w;
  }

  // The table's name, with its schema when one is written.
  bool TableName(WrittenColumns& w) {
    if (At().kind != Token::Word && At().kind != Token::Name) return false;
    w.table = At().text;
    ++p_;
    if (IsMark('.')) {
      ++p_;
      if (At().kind != Token::Word && At().kind != Token::Name) return false;
      // The first name turns out to be the schema only once a dot follows it.
      w.schema = w.table;
      w.table = At().text;
      ++p_;
    }
    return true;
  }

  // Passes over one item: up to a comma or a closing parenthesis outside parentheses, or, in SET, up to
  // the clause that ends the assignments.
  void Skip() {
    // Commas inside parentheses belong to the item, so coalesce(?, 0) is passed over whole. The
    // token that stops the walk is left for the caller to examine.
    int depth = 0;
    for (; At().kind != Token::End; ++p_) {
      if (IsMark('(')) {
        ++depth;
      } else if (IsMark(')')) {
        if (depth == 0) return;
        --depth;
      } else if (depth == 0 && IsMark(',')) {
        return;
      } else if (depth == 0 && (IsWord("FROM") || IsWord("WHERE") || IsWord("RETURNING") || IsWord("ORDER") ||
                                IsWord("LIMIT") || IsWord("ON"))) {
        return;
      } else if (IsMark(';')) {
        return;
      }
    }
  }

  void Size(WrittenColumns& w) const {
    w.names.assign(largest_ + 1, QString());
    w.positions.assign(largest_ + 1, -1);
  }
  WrittenColumns Empty(WrittenColumns& w) const {
    Size(w);
    return w;
  }

  // Clamps to the End token, so the fixed jumps of two or three tokens may overshoot a truncated
  // statement without reading outside the vector.
  const Token& At() const { return t_[std::min(p_, static_cast<int>(t_.size()) - 1)]; }
  bool IsWord(const char* word) const {
    // Only unquoted words match, so a table or column quoted as "values" is not mistaken for the
    // keyword.
    return At().kind == Token::Word && At().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
  }
  bool IsMark(char mark) const { return At().kind == Token::Mark && At().text == QLatin1Char(mark); }
  bool Take(const char* word) {
    if (!IsWord(word)) return false;
    ++p_;
    return true;
  }

  std::vector<Token> t_;
  // Moves only forward, so a Reader serves for one call of Read.
  int p_ = 0;
  int largest_ = 0;
};

}  // namespace

WrittenColumns ReadWrittenColumns(const QString& sql) { return Reader(sql).Read(); }

}  // namespace db
