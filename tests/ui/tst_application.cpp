// Handlers are guarded where they are wired: an error raised by a handler (a database error or any other)
// is shown in a critical box with its description, and the next click works.
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QPushButton>
#include <QtTest>
#include <stdexcept>

#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/sys/archivo.h"
#include "platform/sys/error.h"
#include "platform/ui/application.h"
#include "platform/ui/events.h"
#include "platform/ui/msgbox.h"

class TestApplication : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { ui::testing::SetTestMode(true); }
  void init() { ui::testing::ClearLog(); }

  void aFailingHandlerIsShownAndTheNextClickWorks_data() {
    QTest::addColumn<bool>("database");
    QTest::addColumn<bool>("connect");  // ui::Connect, else ui::OnClick
    QTest::newRow("database error, Connect") << true << true;
    QTest::newRow("other error, Connect") << false << true;
    QTest::newRow("database error, OnClick") << true << false;
    QTest::newRow("other error, OnClick") << false << false;
  }
  void aFailingHandlerIsShownAndTheNextClickWorks() {
    QFETCH(bool, database);
    QFETCH(bool, connect);
    QPushButton button;
    int clicks = 0;
    const auto handler = [&clicks, database] {
      if (++clicks > 1) return;
      if (database) throw db::DbError(db::kErrLocked, QStringLiteral("database is locked"));
      throw std::overflow_error("importe fuera de rango");
    };
    if (connect)
      ui::Connect(&button, &QPushButton::clicked, &button, handler);
    else
      ui::OnClick(&button, handler);
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(ui::testing::Log().size(), 1);
    QCOMPARE(ui::testing::LastMessage().prompt,
             database ? QStringLiteral("database is locked") : QStringLiteral("importe fuera de rango"));
    QCOMPARE(ui::testing::LastMessage().buttons, ui::vbOKOnly | ui::vbCritical);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks, 2);
    QCOMPARE(ui::testing::Log().size(), 1);
  }

  // A failure is shown by its own description, accents and all: a failure of any layer by its
  // Description() (not by its what(), a byte string), a standard exception made from one of the
  // program's texts as the UTF-8 it was made of.
  void aFailureIsShownByItsDescription_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("description");
    const QString acentos = QStringLiteral("No se encontró el año de la declaración: «Ñandú» según índice");
    QTest::newRow("a layer's failure with accents") << "sys" << acentos;
    QTest::newRow("a database error with accents") << "db" << acentos;
    QTest::newRow("a file's failure with accents") << "archivo" << acentos;
    QTest::newRow("a standard exception made from a text with accents") << "std" << acentos;
    // A description quoting what a file held may carry any character: it is shown whole.
    QTest::newRow("a description that quotes a NUL from a file")
        << "sys" << (QStringLiteral("Línea 3: «A") + QChar(0) + QStringLiteral("B» no es un número válido"));
  }
  void aFailureIsShownByItsDescription() {
    QFETCH(QString, kind);
    QFETCH(QString, description);
    QPushButton button;
    ui::Connect(&button, &QPushButton::clicked, &button, [&] {
      if (kind == QLatin1String("sys")) throw sys::Error(5, description);
      if (kind == QLatin1String("db")) throw db::DbError(db::kErrLocked, description);
      if (kind == QLatin1String("archivo")) throw sys::ErrorArchivo(sys::ErrorArchivo::kEscritura, description);
      throw std::runtime_error(description.toStdString());
    });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(ui::testing::Log().size(), 1);
    QCOMPARE(ui::testing::LastMessage().prompt, description);
    QCOMPARE(ui::testing::LastMessage().buttons, ui::vbOKOnly | ui::vbCritical);
  }

  // A handler that takes the signal's arguments gets them.
  void connectPassesTheArguments() {
    QLineEdit box;
    QString seen;
    ui::Connect(&box, &QLineEdit::textChanged, &box, [&seen](const QString& t) { seen = t; });
    box.setText(QStringLiteral("ABC"));
    QCOMPARE(seen, QStringLiteral("ABC"));
  }

  // A failing key handler types nothing.
  void aFailingKeyHandlerTypesNothing() {
    QLineEdit box;
    ui::OnKeyPress(&box, [](int&) { throw std::runtime_error("falla"); });
    box.show();
    QTest::keyClick(&box, Qt::Key_A);
    QCOMPARE(box.text(), QString());
    QCOMPARE(ui::testing::LastMessage().prompt, QStringLiteral("falla"));
  }

  // A rollback that failed while the error left the handler is logged and added to the box the user sees.
  void aFailedRollbackIsShownWithTheError() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QPushButton button;
    ui::Connect(&button, &QPushButton::clicked, &button, [&dir] {
      db::Connection cn;
      cn.Create(dir.filePath(QStringLiteral("rollback.db")));
      db::Transaction outer(cn);
      db::Transaction inner(cn);
      cn.Execute(QStringLiteral("RELEASE lvl2"));  // the inner level's savepoint is gone: its rollback fails
      throw db::DbError(db::kErrIo, QStringLiteral("disco lleno"));
    });
    button.show();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^No se pudo deshacer la transacción")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^No se pudo deshacer la transacción")));
    QTest::mouseClick(&button, Qt::LeftButton);
    const QStringList lines = ui::testing::LastMessage().prompt.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.value(0), QStringLiteral("disco lleno"));
    QVERIFY2(lines.value(1).startsWith(QStringLiteral("No se pudo deshacer la transacción: no such savepoint")),
             qPrintable(lines.value(1)));
    QVERIFY(db::TakeRollbackFailures().isEmpty());  // shown once
  }
};

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  ui::Application app(argc, argv);
  TestApplication test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_application.moc"
