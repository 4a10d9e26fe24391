#pragma once
// Criteria of Find and Filter, in ADO's form ("NIbrutos = 12", "Nombre like 'AB*'",
// "AnioDDJJ = 2016 AND NroDDJJ = 1"). Criteria built from what the user typed are made with the
// literal constructors, so an apostrophe or a '*' typed by the user is just a character.
#include <QString>
#include <QVariant>
#include <vector>

namespace db {

struct Criterion {
  enum Op { Eq, Ne, Lt, Le, Gt, Ge, Like };
  enum Match { Exact, Prefix, Suffix, Contains };  // for Like: where the literal text must stand
  QString column;
  Op op = Eq;
  QVariant value;
  Match match = Exact;

  static Criterion Equals(const QString& column, const QVariant& value) { return {column, Eq, value, Exact}; }
  static Criterion StartsWith(const QString& column, const QString& literal) {
    return {column, Like, literal, Prefix};
  }
  static Criterion ContainsText(const QString& column, const QString& literal) {
    return {column, Like, literal, Contains};
  }
  // Parses one ADO criterion; throws DbError(kErrArgument) on a malformed text.
  static Criterion Parse(const QString& text);
};

// A filter: OR of groups, each an AND of criteria.
struct Criteria {
  std::vector<std::vector<Criterion>> any;
  bool Empty() const { return any.empty(); }
  static Criteria Parse(const QString& text);  // "" gives an empty filter
  static Criteria Of(const Criterion& c) { return Criteria{{{c}}}; }
};

// Case-insensitive comparison in Spanish order (accents folded, Ñ after N). Used by the ES collation,
// by Sort and by Find/Filter.
int CompareText(const QString& a, const QString& b);
// Compares two field values as Sort does: Null first, numbers numerically, text in Spanish order.
int CompareValues(const QVariant& a, const QVariant& b);
// Folds a text for case-insensitive matching (upper case, accents removed, Ñ kept).
QString FoldText(const QString& s);
bool Matches(const Criterion& c, const QVariant& fieldValue);
// SQL LIKE with % and _ wildcards, case-insensitive in the Spanish sense.
bool SqlLike(const QString& text, const QString& pattern, QChar escape = QChar());

}  // namespace db
