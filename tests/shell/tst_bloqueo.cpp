// One program per folder: the second start on a folder says so, naming the folder, and ends; the first
// goes on holding the folder; a lock left by a program that is gone is taken over.
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QtTest>

#include "shell/bloqueo.h"
#include "platform/ui/msgbox.h"

class TstBloqueo : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { ui::testing::SetTestMode(true); }
  void init() { ui::testing::ClearLog(); }

  void aSecondProgramOnTheSameFolderIsTurnedAway() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    core::BloqueoCarpeta primero;
    QVERIFY(primero.Tomar(dir.path()));
    QVERIFY(ui::testing::Log().isEmpty());
    QVERIFY(QFile::exists(QDir(dir.path()).filePath(core::kArchivoBloqueo)));

    core::BloqueoCarpeta segundo;
    QVERIFY(!segundo.Tomar(dir.path()));
    QCOMPARE(ui::testing::Log().size(), 1);
    const ui::MsgRecord m = ui::testing::LastMessage();
    QCOMPARE(m.prompt, core::kCarpetaEnUso.arg(QDir::toNativeSeparators(QDir(dir.path()).absolutePath())));
    QVERIFY(m.prompt.contains(dir.path()));
    QCOMPARE(m.buttons, ui::vbOKOnly | ui::vbCritical);
    QVERIFY(!segundo.Tomado());
    QVERIFY(primero.Tomado());  // the first goes on

    // Another folder is another program's.
    QTemporaryDir otra;
    core::BloqueoCarpeta tercero;
    QVERIFY(tercero.Tomar(otra.path()));
  }

  void theFolderIsFreeAgainWhenTheProgramEnds() {
    QTemporaryDir dir;
    {
      core::BloqueoCarpeta primero;
      QVERIFY(primero.Tomar(dir.path()));
    }
    core::BloqueoCarpeta luego;
    QVERIFY(luego.Tomar(dir.path()));
    QVERIFY(ui::testing::Log().isEmpty());
  }

  // A lock file whose program is gone (a crash) does not keep the folder.
  void aLockLeftByAGoneProgramIsTakenOver() {
    QTemporaryDir dir;
    QFile stale(QDir(dir.path()).filePath(core::kArchivoBloqueo));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray::number(2147483000) + "\nVORKAL\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    core::BloqueoCarpeta nuevo;
    QVERIFY(nuevo.Tomar(dir.path()));
    QVERIFY(ui::testing::Log().isEmpty());
  }
};

QTEST_MAIN(TstBloqueo)
#include "tst_bloqueo.moc"
