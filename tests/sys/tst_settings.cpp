// Settings kept by application, section and key, in a temporary INI file.
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/sys/settings.h"

// Stores text values under application, section and key in an INI file and reads them back, with a
// default for those not found. The file in use is a setting of the whole process: init points it
// into a temporary folder before each test, and cleanup deletes that file so the next test starts
// without values.
class TstSettings : public QObject {
  Q_OBJECT

 private:
  // One folder serves all the tests and is deleted with the object, so separation between tests
  // rests on cleanup removing the file.
  QTemporaryDir dir_;

 private slots:
  void init() { sys::SetSettingsFile(dir_.filePath(QStringLiteral("settings.ini"))); }
  void cleanup() {
    QFile::remove(dir_.filePath(QStringLiteral("settings.ini")));
    sys::SetSettingsFile(QString());
  }

  void missingValueGivesDefault() {
    QCOMPARE(sys::GetSetting(sys::kSettingsApp, sys::kSettingsSection, sys::kSettingsKeyNIbrutos, "0"),
             QStringLiteral("0"));
    // With no default given, a missing value reads as an empty text.
    QCOMPARE(sys::GetSetting("VORKAL", "Contribuyente", "NIbrutos"), QString());
  }

  void roundTrip() {
    sys::SaveSetting("VORKAL", "Contribuyente", "NIbrutos", "1234567");
    QCOMPARE(sys::GetSetting("VORKAL", "Contribuyente", "NIbrutos", "0"), QStringLiteral("1234567"));
    sys::SaveSetting("VORKAL", "Contribuyente", "NIbrutos", "0");
    // The stored "0" must win over the default "99": a zero is a value, not a missing one.
    QCOMPARE(sys::GetSetting("VORKAL", "Contribuyente", "NIbrutos", "99"), QStringLiteral("0"));
  }

  // The value is on disk at once, in the chosen file, kept apart by application and section.
  void writtenToTheChosenFile() {
    sys::SaveSetting("VORKAL", "Contribuyente", "NIbrutos", "12");
    sys::SaveSetting("OTRO", "Contribuyente", "NIbrutos", "34");
    sys::SaveSetting("VORKAL", "Otra", "NIbrutos", "56");
    // A QSettings opened on the path shows how the three names are laid out:
    // application/section/key.
    QSettings file(dir_.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    QCOMPARE(file.value("VORKAL/Contribuyente/NIbrutos").toString(), QStringLiteral("12"));
    QCOMPARE(sys::GetSetting("VORKAL", "Contribuyente", "NIbrutos"), QStringLiteral("12"));
    QCOMPARE(sys::GetSetting("OTRO", "Contribuyente", "NIbrutos"), QStringLiteral("34"));
    QCOMPARE(sys::GetSetting("VORKAL", "Otra", "NIbrutos"), QStringLiteral("56"));
  }

  // Another file starts empty: tests do not see each other's values.
  void filesAreIndependent() {
    sys::SaveSetting("VORKAL", "Contribuyente", "NIbrutos", "777");
    sys::SetSettingsFile(dir_.filePath(QStringLiteral("other.ini")));
    QCOMPARE(sys::GetSetting("VORKAL", "Contribuyente", "NIbrutos", "0"), QStringLiteral("0"));
    QCOMPARE(sys::SettingsFile(), dir_.filePath(QStringLiteral("other.ini")));
    sys::SetSettingsFile(dir_.filePath(QStringLiteral("settings.ini")));
    // Choosing another file neither moves nor clears the values of the first: 777 is found again
    // on return.
    QCOMPARE(sys::GetSetting("VORKAL", "Contribuyente", "NIbrutos", "0"), QStringLiteral("777"));
  }
};

QTEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"
