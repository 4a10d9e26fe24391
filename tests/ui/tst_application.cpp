// The application object shows an error that escapes a handler instead of ending the program.
#include <QPushButton>
#include <QtTest>

#include "platform/db/error.h"
#include "platform/ui/application.h"
#include "platform/ui/msgbox.h"

class TestApplication : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { ui::testing::SetTestMode(true); }
  void init() { ui::testing::ClearLog(); }

  void anEscapedErrorIsShownAndTheProgramGoesOn_data() {
    QTest::addColumn<bool>("database");
    QTest::newRow("database error") << true;
    QTest::newRow("other error") << false;
  }
  void anEscapedErrorIsShownAndTheProgramGoesOn() {
    QFETCH(bool, database);
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked, [database] {
      if (database) throw db::DbError(db::kErrLocked, QStringLiteral("database is locked"));
      throw std::runtime_error("sin memoria");
    });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(ui::testing::Log().size(), 1);
    QCOMPARE(ui::testing::LastMessage().prompt,
             database ? QStringLiteral("database is locked") : QStringLiteral("sin memoria"));
    QCOMPARE(ui::testing::LastMessage().buttons, ui::vbOKOnly | ui::vbCritical);
    // The window still works.
    QVERIFY(button.isVisible());
  }
};

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  ui::Application app(argc, argv);
  TestApplication test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_application.moc"
