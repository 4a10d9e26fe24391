#pragma once
// Fixtures of the data layer's tests, which link the data layer alone: a fresh database file made from
// data/, and the way a helper stops its test.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace testsupport {

// Stops the test, failing it with the reason: what a helper does when it cannot do its part, so that
// the test never goes on from a state it did not reach. (A QVERIFY inside a helper would only return
// from the helper.)
[[noreturn]] void Stop(const QString& why);

// Runs a helper that checks with QVERIFY or QCOMPARE (to report actual and expected values), and ends
// the calling test function when one of its checks failed.
#define CHECKED(call)                            \
  do {                                           \
    call;                                        \
    if (QTest::currentTestFailed()) return;      \
  } while (false)

// The whole of a file's bytes; "<missing>" when there is no file to read, so that a file that is gone
// never reads as an empty one.
QByteArray FileBytes(const QString& path);
// Makes (or empties) the file at path and writes bytes into it; stops the test when it cannot.
void WriteFileBytes(const QString& path, const QByteArray& bytes);

// The scripts the shipped database is made from, as the build runs them.
QStringList DatabaseScripts();
// Creates a new database file from data/ inside dir and returns its absolute path.
QString MakeDatabase(const QTemporaryDir& dir, const QString& fileName = QStringLiteral("VORKAL.mdb"));

}  // namespace testsupport
