#pragma once
// Database dumps for comparing a whole database before and after an operation: every row of a table,
// in key order, one line per row with each value quoted as SQL writes it (so 1 and 1.0 and '1' differ).
#include <QMap>
#include <QString>

namespace testsupport {

// The rows of one table of the database file, in key order (all columns when it has no key).
QString DumpTable(const QString& databasePath, const QString& table);
// Every table of the database file, by name.
QMap<QString, QString> DumpDatabase(const QString& databasePath);

}  // namespace testsupport
