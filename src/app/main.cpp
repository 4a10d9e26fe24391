// Start-up of the program: opens the database in the program folder and says so.
#include <QApplication>
#include <QDir>
#include <QMessageBox>

#include "platform/db/connection.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QDir::setCurrent(QCoreApplication::applicationDirPath());
  const QString path = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("VORKAL.mdb");
  db::Connection cn;
  try {
    cn.Open(path);
  } catch (const db::DbError& e) {
    QMessageBox::critical(nullptr, "VORKAL", e.Description());
    return 1;
  }
  QMessageBox::information(nullptr, "VORKAL", QString("Base de datos abierta: %1").arg(path));
  return 0;
}
