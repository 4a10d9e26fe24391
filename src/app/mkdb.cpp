// Builds a database file from SQL scripts when the file is missing; an existing file is left alone.
#include <QCoreApplication>
#include <QTextStream>

#include "platform/db/connection.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  QTextStream err(stderr);
  if (args.size() < 3) {
    err << "usage: vorkal-mkdb DATABASE SCRIPT.sql...\n";
    return 2;
  }
  try {
    const bool made = db::CreateDatabaseIfMissing(args[1], args.mid(2));
    QTextStream(stdout) << (made ? "Created " : "Kept existing ") << args[1] << "\n";
  } catch (const db::DbError& e) {
    err << "vorkal-mkdb: " << e.Description() << "\n";
    return 1;
  }
  return 0;
}
