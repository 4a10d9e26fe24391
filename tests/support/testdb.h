#pragma once
// Test fixtures: a fresh database made from data/ in a temporary folder.
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// The scripts the shipped database is made from.
QStringList DatabaseScripts();
// Creates a new database file from data/ inside dir and returns its absolute path.
QString MakeDatabase(const QTemporaryDir& dir, const QString& fileName = QStringLiteral("VORKAL.mdb"));

}  // namespace testsupport
