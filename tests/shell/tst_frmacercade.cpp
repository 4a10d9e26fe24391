// The about window as the splash of the start-up (its format checks, its timer, key and click) and as
// the progress window of the database compaction run from the main menu.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QSysInfo>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

#include "core/compactacion.h"
#include "core/dataenvironment.h"
#include "shell/frmacercade.h"
#include "shell/frmmenu.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/sys/regional.h"
#include "platform/sys/settings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/msgbox.h"
#include "support/testdb.h"

// Readable and writable by the file's user only (mode 0600).
static const QFileDevice::Permissions kPrivate =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;

using core::frmAcercaDe;
using core::frmMenu;

namespace {

const QString kCargando = QStringLiteral("Cargando Entorno...");
const QString kCompactando = QStringLiteral("Compactando la Base de Datos...");
const QString kMensajeFecha = QStringLiteral(
    "Atención !!! Para una correcta ejecución del Sistema, el formato de la Fecha debe respetar el formato "
    "dd/mm/aaaa\rpara realizar dicho cambio debe ir a Panel de Control, Configuración Regional, Fecha");
const QString kMensajeHora = QStringLiteral(
    "Atención !!! Para una correcta ejecución del Sistema, el formato de la Hora debe respetar el formato "
    "HH:mm:ss\rpara realizar dicho cambio debe ir a Panel de Control, Configuración Regional, Hora");
const QString kPregunta = QStringLiteral(
    "Este procedimiento compacta la base de datos depurándola de aquellos registros que han sido eliminados, "
    "esto permite optimizar el espacio en disco y mejorar la performance del sistema.\r\n"
    "Aunque el procedimiento es suficientemente seguro, se recomienda tener una copia de seguridad de la base.");

const QList<sys::RegionalItem> kItems = {
    sys::RegionalItem::ShortDate, sys::RegionalItem::LongDate, sys::RegionalItem::DecimalSeparator,
    sys::RegionalItem::ThousandsSeparator, sys::RegionalItem::TimeFormat,
    sys::RegionalItem::MonetaryDecimalSeparator, sys::RegionalItem::MonetaryThousandsSeparator,
    sys::RegionalItem::CurrencySymbol};

// A byte count with "," between thousands, written out independently of the program's formats.
QString Grouped(qint64 n) {
  QString digits = QString::number(n);
  for (int i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
  return digits;
}

// The program's date and time formats, as the main window puts them in force before the splash.
void ProgramFormats() {
  if (!sys::SetRegionalItem(sys::RegionalItem::ShortDate, QStringLiteral("dd/MM/yyyy")) ||
      !sys::SetRegionalItem(sys::RegionalItem::TimeFormat, QStringLiteral("HH:mm:ss")))
    testsupport::Stop(QStringLiteral("the program's formats were refused"));
}

// Row counts of every table of a database file, read through a connection of its own.
QMap<QString, qint64> RowCounts(const QString& path) {
  db::Connection cn;
  cn.Open(path);
  QMap<QString, qint64> counts;
  db::Recordset tables;
  tables.Open(cn, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
  for (; !tables.Eof(); tables.MoveNext()) {
    const QString name = tables.Text("name");
    counts.insert(name, cn.Scalar("SELECT count(*) FROM \"" + name + "\"").toLongLong());
  }
  return counts;
}

}  // namespace

class TstFrmAcercaDe : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<testsupport::ProgramFolder> folder_;
  QString dbPath_;

  QString WorkFile() const { return QDir(folder_->Path()).absoluteFilePath("VORKALc.mdb"); }

  // Leaves free pages in the database: many long rows written and deleted again.
  void Bloat() {
    db::Connection& cn = core::de().cn;
    db::Transaction tx(cn);
    const QString longName = QString(400, QLatin1Char('x'));
    for (int i = 0; i < 2000; ++i)
      cn.Execute("INSERT INTO Contribuyentes (NIbrutos, Nombre) VALUES (?, ?)", {500000 + i, longName});
    tx.Commit();
    cn.Execute("DELETE FROM Contribuyentes WHERE NIbrutos >= 500000");
  }

  // Runs "Compactar Base de Datos" answering its question with `answer`; while the progress window is
  // shown, checks that it refuses to close and waits for the compaction to close it.
  void RunCompaction(frmMenu& menu, int answer) {
    ui::testing::QueueAnswer(answer);
    ui::testing::OnModal("frmAcercaDe", [](QDialog* d) {
      auto* w = qobject_cast<frmAcercaDe*>(d);
      QVERIFY(w);
      QCOMPARE(w->lblTarea->text(), kCompactando);
      w->close();
      QVERIFY(w->isVisible());
      QTest::keyClick(w, Qt::Key_Escape);
      QVERIFY(w->isVisible());
      QTest::mouseClick(w->Frame1, Qt::LeftButton);
      QVERIFY(w->isVisible());
      // Timer1's next tick runs the compaction, which closes the window; the tick is brought forward.
      QSignalSpy tick(w->Timer1, &QTimer::timeout);
      w->Timer1->start(0);
      QVERIFY(tick.wait());
      QVERIFY(!w->isVisible());
      QVERIFY(w->CompactacionEjecutada());
    });
    menu.Menu("mnuCompactarBasedeDatos")->trigger();
  }

 private slots:
  void init() {
    folder_ = std::make_unique<testsupport::ProgramFolder>(QLocale(QLocale::Spanish, QLocale::Argentina));
    QVERIFY(folder_->IsValid());
    dbPath_ = folder_->DatabasePath();
    folder_->Exec("INSERT INTO Contribuyentes (NIbrutos, Nombre) VALUES (12, 'PROVISORIO DOCE')");
    folder_->Exec("INSERT INTO Contribuyentes (NIbrutos, Nombre) VALUES (1001, 'PRIMERO DEFINITIVO')");
  }

  void cleanup() {
    core::testing::PasoCompactacion = nullptr;
    for (sys::RegionalItem item : kItems) sys::SetRegionalItemRefused(item, false);
    if (core::de().cn.IsOpen() && core::de().cn.TransactionLevel() > 0) core::de().cn.RollbackTrans();
    ui::SetMousePointer(ui::MousePointer::Default);
    folder_.reset();
  }

  // ---------------------------------------------------------------- the splash

  void splashShowsProductVersionPlatformAndTask() {
    ProgramFormats();
    frmAcercaDe splash;
    QVERIFY(splash.FormatosValidos());
    QCOMPARE(splash.findChild<QLabel*>("lblProducto")->text(), QStringLiteral("VORKAL"));
    QCOMPARE(splash.findChild<QLabel*>("lblVersion")->text(),
             QStringLiteral("Versión %1.%2.%3").arg(VORKAL_VERSION_MAJOR).arg(VORKAL_VERSION_MINOR).arg(VORKAL_VERSION_PATCH));
    QCOMPARE(splash.findChild<QLabel*>("lblPlataforma")->text(), QSysInfo::prettyProductName());
    QVERIFY(!QSysInfo::prettyProductName().contains("Windows"));
    QCOMPARE(splash.findChild<QLabel*>("lblTarea")->text(), kCargando);
    QVERIFY(!splash.EmpezarComp);
    QCOMPARE(splash.Timer->interval(), 2000);
    QCOMPARE(splash.Timer1->interval(), 250);
  }

  // The two-second timer starts with the window's load; its tick closes the splash. The tick is brought
  // forward instead of waited for.
  void splashClosesAfterTwoSeconds() {
    ProgramFormats();
    frmAcercaDe splash;
    QVERIFY(splash.Timer->isActive());
    QCOMPARE(splash.Timer->interval(), 2000);
    splash.show();
    QVERIFY(splash.isVisible());
    QSignalSpy tick(splash.Timer, &QTimer::timeout);
    splash.Timer->start(0);
    QVERIFY(tick.wait());
    QVERIFY(!splash.isVisible());
  }

  void splashClosesOnKeyOrClick_data() {
    QTest::addColumn<bool>("click");
    QTest::newRow("key") << false;
    QTest::newRow("click on the frame") << true;
  }
  void splashClosesOnKeyOrClick() {
    QFETCH(bool, click);
    ProgramFormats();
    frmAcercaDe splash;
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    if (click)
      QTest::mouseClick(splash.Frame1, Qt::LeftButton);
    else
      QTest::keyClick(&splash, Qt::Key_A);
    QVERIFY(!splash.isVisible());
  }

  // While its task is the compaction the window stays: close, key, click and its own timer do nothing.
  void compactionWindowRefusesToClose() {
    ProgramFormats();
    frmAcercaDe w;
    w.SetTarea(frmAcercaDe::Tarea::Compactando);
    QCOMPARE(w.lblTarea->text(), kCompactando);
    w.show();
    w.close();
    QVERIFY(w.isVisible());
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QTest::mouseClick(w.Frame1, Qt::LeftButton);
    QVERIFY(w.isVisible());
    w.reject();
    QVERIFY(w.isVisible());
    QSignalSpy tick(w.Timer, &QTimer::timeout);  // the 2000 ms timer ticks, brought forward
    w.Timer->start(0);
    QVERIFY(tick.wait());
    QVERIFY(w.isVisible());
    w.SetTarea(frmAcercaDe::Tarea::Cargando);
    w.close();
    QVERIFY(!w.isVisible());
  }

  // The date as text in the program's formats must have 9 characters or more, and the time as text no
  // "M" nor "m".
  void formatChecks_data() {
    QTest::addColumn<QString>("shortDate");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("clock");
    QTest::addColumn<QString>("message");
    const QDate march5(2026, 3, 5);
    const QTime afternoon(15, 4, 5);
    QTest::newRow("program formats") << "dd/MM/yyyy" << "HH:mm:ss" << march5 << afternoon << QString();
    QTest::newRow("no leading zeros, 5 March") << "d/M/yyyy" << "HH:mm:ss" << march5 << afternoon << kMensajeFecha;
    QTest::newRow("no leading zeros, 10 December") << "d/M/yyyy" << "HH:mm:ss" << QDate(2026, 12, 10) << afternoon
                                                   << QString();
    QTest::newRow("two-digit year") << "dd/MM/yy" << "HH:mm:ss" << march5 << afternoon << kMensajeFecha;
    QTest::newRow("month first, short") << "M/d/yy" << "HH:mm:ss" << march5 << afternoon << kMensajeFecha;
    QTest::newRow("12-hour PM") << "dd/MM/yyyy" << "h:mm:ss AP" << march5 << afternoon << kMensajeHora;
    QTest::newRow("12-hour am") << "dd/MM/yyyy" << "h:mm:ss ap" << march5 << QTime(9, 4, 5) << kMensajeHora;
    QTest::newRow("hh without markers") << "dd/MM/yyyy" << "hh:mm:ss" << march5 << afternoon << QString();
    QTest::newRow("date checked first") << "d/M/yy" << "h:mm:ss AP" << march5 << afternoon << kMensajeFecha;
  }
  void formatChecks() {
    QFETCH(QString, shortDate);
    QFETCH(QString, time);
    QFETCH(QDate, date);
    QFETCH(QTime, clock);
    QFETCH(QString, message);
    QVERIFY(sys::SetRegionalItem(sys::RegionalItem::ShortDate, shortDate));
    QVERIFY(sys::SetRegionalItem(sys::RegionalItem::TimeFormat, time));
    QCOMPARE(frmAcercaDe::Verifica_Formatos(date, clock), message);
  }

  // The load shows the failed check's message (critical, the program's title) and says so to its caller.
  void loadShowsTheFailedCheck() {
    QVERIFY(sys::SetRegionalItem(sys::RegionalItem::ShortDate, "dd/MM/yyyy"));
    QVERIFY(sys::SetRegionalItem(sys::RegionalItem::TimeFormat, "h:mm:ss AP"));
    frmAcercaDe w;
    QVERIFY(!w.FormatosValidos());
    QCOMPARE(ui::testing::Log().size(), 1);
    QCOMPARE(ui::testing::LastMessage().prompt, kMensajeHora);
    QCOMPARE(ui::testing::LastMessage().buttons, int(ui::vbCritical));
    QCOMPARE(ui::testing::LastMessage().title, QStringLiteral("VORKAL"));
    QVERIFY(!w.Timer->isActive());
  }

  // ---------------------------------------------------------------- the start-up with the splash

  // A user whose own formats are "M/d/yy" and a 12-hour clock is not turned away: the checks test the
  // program's formats. The main window shows once the splash has closed.
  void startUpThroughTheSplash() {
    sys::CaptureUserFormats(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(sys::UserFormats().shortDate, QStringLiteral("M/d/yy"));
    sys::SaveSetting(sys::kSettingsApp, sys::kSettingsSection, sys::kSettingsKeyNIbrutos, "1001");
    frmMenu menu;
    QSignalSpy done(&menu, &frmMenu::inicioTerminado);
    QVERIFY(menu.Form_Initialize());
    QVERIFY(ui::testing::Log().isEmpty());
    QPointer<frmAcercaDe> splash = menu.Splash();
    QVERIFY(splash);
    QVERIFY(splash->isVisible());
    QVERIFY(!menu.isVisible());
    QVERIFY(!core::de().cn.IsOpen());  // the database opens after the splash
    QTest::keyClick(splash.data(), Qt::Key_Space);
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.at(0).at(0).toBool(), true);
    QVERIFY(menu.isVisible());
    QCOMPARE(menu.Panel1(), QStringLiteral("  Contribuyente Activo : 1001   -   PRIMERO DEFINITIVO"));
    QTRY_VERIFY(!splash);  // deleted once closed
    menu.close();
    QCOMPARE(sys::Regional().shortDate, QStringLiteral("M/d/yy"));
  }

  // Formats the program cannot put in force end the program before anything else happens.
  void startUpEndsWhenTheFormatsDoNotSuit() {
    sys::SetRegionalItemRefused(sys::RegionalItem::ShortDate, true);  // the user's "d/M/yy" stays
    frmMenu menu;
    QSignalSpy done(&menu, &frmMenu::inicioTerminado);
    QVERIFY(!menu.Form_Initialize());
    QCOMPARE(ui::testing::LastMessage().prompt, kMensajeFecha);
    QCOMPARE(ui::testing::LastMessage().buttons, int(ui::vbCritical));
    QVERIFY(!menu.Splash());
    QVERIFY(!menu.isVisible());
    QVERIFY(!core::de().cn.IsOpen());
    QCOMPARE(done.count(), 0);
  }

  void startUpWithoutDatabaseEnds() {
    QVERIFY(QFile::remove(dbPath_));
    frmMenu menu;
    QSignalSpy done(&menu, &frmMenu::inicioTerminado);
    QVERIFY(menu.Form_Initialize());
    QTest::keyClick(menu.Splash(), Qt::Key_Return);
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.at(0).at(0).toBool(), false);
    QVERIFY(!menu.isVisible());
    QVERIFY(ui::testing::LastMessage().prompt.contains(dbPath_));
  }

  // ---------------------------------------------------------------- the compaction

  void compactionCancelDoesNothing() {
    sys::SaveSetting(sys::kSettingsApp, sys::kSettingsSection, sys::kSettingsKeyNIbrutos, "1001");
    frmMenu menu;
    QVERIFY(menu.Form_Load());
    const QDateTime modified = QFileInfo(dbPath_).lastModified();
    const qint64 size = QFileInfo(dbPath_).size();
    ui::testing::QueueAnswer(ui::vbCancel);
    menu.Menu("mnuCompactarBasedeDatos")->trigger();
    QCOMPARE(ui::testing::Log().size(), 1);
    const ui::MsgRecord question = ui::testing::Log().at(0);
    QCOMPARE(question.prompt, kPregunta);
    QCOMPARE(question.buttons, int(ui::vbOKCancel | ui::vbQuestion | ui::vbDefaultButton2));
    QCOMPARE(question.title, QStringLiteral("Atención..."));
    QVERIFY(ui::testing::DialogLog().isEmpty());
    QCOMPARE(QFileInfo(dbPath_).lastModified(), modified);
    QCOMPARE(QFileInfo(dbPath_).size(), size);
    QVERIFY(!QFile::exists(WorkFile()));
    QCOMPARE(ui::CurrentMousePointer(), ui::MousePointer::Default);
  }

  // The question's default button is Cancel: a box closed without a choice compacts nothing.
  void compactionQuestionDefaultsToCancel() {
    frmMenu menu;
    QVERIFY(menu.Form_Load());
    menu.Menu("mnuCompactarBasedeDatos")->trigger();
    QCOMPARE(ui::testing::LastMessage().answer, int(ui::vbCancel));
    QVERIFY(ui::testing::DialogLog().isEmpty());
  }

  // Whatever stands under the work file's name goes before the copy, the name itself and never what a
  // link names: a user's file a link leads to keeps its bytes, and nothing is made where a dangling link
  // points.
  void compactionOk_data() {
    QTest::addColumn<QString>("staleWorkFile");
    QTest::newRow("plain") << QString();
    QTest::newRow("stale work file") << "file";
    QTest::newRow("a link to a user's file") << "link";
    QTest::newRow("a link to no file") << "dangling";
    QTest::newRow("a pipe") << "pipe";
  }
  void compactionOk() {
    QFETCH(QString, staleWorkFile);
    sys::SaveSetting(sys::kSettingsApp, sys::kSettingsSection, sys::kSettingsKeyNIbrutos, "1001");
    frmMenu menu;
    QVERIFY(menu.Form_Load());
    Bloat();
    const QString otros = QDir(folder_->Path()).absoluteFilePath("otros");
    QVERIFY(QDir().mkpath(otros));
    const QString delUsuario = QDir(otros).absoluteFilePath("notas.txt");
    const QString ninguno = QDir(otros).absoluteFilePath("ninguno.mdb");
    const QByteArray notas = "notas del usuario";
    if (staleWorkFile == "file") {
      QFile stale(WorkFile());
      QVERIFY(stale.open(QIODevice::WriteOnly));
      stale.write("left over by an earlier run");
    } else if (staleWorkFile == "link") {
      QFile f(delUsuario);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(notas);
      f.close();
      QVERIFY(QFile::link(delUsuario, WorkFile()));
    } else if (staleWorkFile == "dangling") {
      QVERIFY(QFile::link(ninguno, WorkFile()));
    } else if (staleWorkFile == "pipe") {
      QCOMPARE(::mkfifo(QFile::encodeName(WorkFile()).constData(), 0600), 0);
    }
    const QMap<QString, qint64> before = RowCounts(dbPath_);
    const qint64 sizeBefore = QFileInfo(dbPath_).size();

    RunCompaction(menu, ui::vbOK);

    QCOMPARE(menu.UltimaCompactacion().tamanioAnterior, sizeBefore);
    const qint64 sizeAfter = QFileInfo(dbPath_).size();
    QCOMPARE(menu.UltimaCompactacion().tamanioCompactada, sizeAfter);
    QVERIFY2(sizeAfter < sizeBefore, qPrintable(QStringLiteral("%1 -> %2").arg(sizeBefore).arg(sizeAfter)));
    QCOMPARE(ui::testing::Log().size(), 2);
    const ui::MsgRecord info = ui::testing::Log().at(1);
    QCOMPARE(info.prompt, "Base de datos compactada exitosamente.\r\n\r\nTamaño anterior             " +
                              Grouped(sizeBefore) + " bytes\r\nTamaño compactada     " + Grouped(sizeAfter) +
                              " bytes");
    QCOMPARE(info.buttons, int(ui::vbInformation));
    QCOMPARE(info.title, QStringLiteral("VORKAL"));
    QCOMPARE(ui::testing::LastDialog().kind, QStringLiteral("ShowModal"));
    QCOMPARE(ui::testing::LastDialog().prompt, QStringLiteral("frmAcercaDe"));
    QCOMPARE(ui::testing::LastDialog().answer, QStringLiteral("handled"));

    // The same taxpayer is active, on a connection open on the compacted file; no work file is left.
    QCOMPARE(menu.Panel1(), QStringLiteral("  Contribuyente Activo : 1001   -   PRIMERO DEFINITIVO"));
    QCOMPARE(core::de().rsContribuyentes.Long("NIbrutos"), 1001);
    QVERIFY(menu.Menu("mnuDeclaracionJuradaAnual")->isEnabled());
    QVERIFY(core::de().cn.IsOpen());
    QCOMPARE(core::de().cn.Scalar("SELECT count(*) FROM Contribuyentes").toInt(), 2);
    QVERIFY(!QFile::exists(WorkFile()));
    QVERIFY(!QFileInfo(WorkFile()).isSymLink());
    QVERIFY(!QFileInfo::exists(ninguno));
    if (staleWorkFile == "link") {
      QFile f(delUsuario);
      QVERIFY(f.open(QIODevice::ReadOnly));
      QCOMPARE(f.readAll(), notas);
    }
    QCOMPARE(RowCounts(dbPath_), before);
    QCOMPARE(ui::CurrentMousePointer(), ui::MousePointer::Default);
    // The compacted database is as private as the one it replaced.
    QCOMPARE(QFile::permissions(dbPath_), kPrivate);
  }

  // With no taxpayer active, the one saved in the settings becomes active afterwards, as at start-up.
  void compactionWithoutActiveTaxpayerTakesTheSavedOne() {
    frmMenu menu;
    QVERIFY(menu.Form_Load());
    QCOMPARE(menu.Panel1(), QString());
    sys::SaveSetting(sys::kSettingsApp, sys::kSettingsSection, sys::kSettingsKeyNIbrutos, "12");
    RunCompaction(menu, ui::vbOK);
    QCOMPARE(menu.Panel1(), QStringLiteral("  Contribuyente Activo : 12   -   PROVISORIO DOCE"));
  }

  // A failure at any step is reported; the database opens with all its rows, the connection is open,
  // the taxpayer is still active and no work file is left behind, nor the journal of a copy cut short.
  void compactionFailureKeepsAUsableDatabase_data() {
    QTest::addColumn<QString>("step");
    for (const char* step : {"tamanio", "copia", "cierre", "reemplazo", "apertura"}) QTest::newRow(step) << step;
  }
  void compactionFailureKeepsAUsableDatabase() {
    QFETCH(QString, step);
    sys::SaveSetting(sys::kSettingsApp, sys::kSettingsSection, sys::kSettingsKeyNIbrutos, "1001");
    frmMenu menu;
    QVERIFY(menu.Form_Load());
    Bloat();
    const QMap<QString, qint64> before = RowCounts(dbPath_);
    QStringList seen;
    core::testing::PasoCompactacion = [&](const QString& paso) {
      seen << paso;
      if (paso != step) return;
      QFile diario(WorkFile() + "-journal");  // what a copy cut short by a full disk leaves
      QVERIFY(diario.open(QIODevice::WriteOnly));
      diario.write("journal");
      diario.close();
      throw db::DbError(db::kErrIo, "Falla simulada en " + paso);
    };

    RunCompaction(menu, ui::vbOK);

    QCOMPARE(seen.last(), step);
    const ui::MsgRecord m = ui::testing::LastMessage();
    QCOMPARE(m.prompt, "Atención !!!  No se pudo compactar la base de datos.\r\nFalla simulada en " + step);
    QCOMPARE(m.buttons, int(ui::vbCritical));
    QCOMPARE(m.title, QStringLiteral("Atención"));
    for (const ui::MsgRecord& r : ui::testing::Log()) QVERIFY(!r.prompt.contains("exitosamente"));

    QVERIFY(!QFile::exists(WorkFile()));
    QVERIFY(!QFile::exists(WorkFile() + "-journal"));
    QVERIFY(core::de().cn.IsOpen());
    QCOMPARE(core::de().cn.Path(), dbPath_);
    QCOMPARE(RowCounts(dbPath_), before);
    QCOMPARE(menu.Panel1(), QStringLiteral("  Contribuyente Activo : 1001   -   PRIMERO DEFINITIVO"));
    QCOMPARE(core::de().rsContribuyentes.Long("NIbrutos"), 1001);
  }

  // VORKAL.mdb a link to where the user keeps the database: the file the link names is compacted beside
  // itself and replaced; the link stays the same link, the data stay where they are kept and go on
  // receiving the changes, and no work file is left in either folder.
  void compactionOverALinkReplacesTheFileItNames_data() {
    QTest::addColumn<bool>("relativo");
    QTest::newRow("absolute link") << false;
    QTest::newRow("relative link") << true;
  }
  void compactionOverALinkReplacesTheFileItNames() {
    QFETCH(bool, relativo);
    const QString datos = QDir(folder_->Path()).absoluteFilePath("datos");
    QVERIFY(QDir().mkdir(datos));
    const QString real = QDir(datos).absoluteFilePath("impuestos.db");
    QVERIFY(QFile::rename(dbPath_, real));
    const QString destino = relativo ? QStringLiteral("datos/impuestos.db") : real;
    QVERIFY(QFile::link(destino, dbPath_));
    const QString enlace = QFileInfo(dbPath_).symLinkTarget();
    QCOMPARE(enlace, real);
    sys::SaveSetting(sys::kSettingsApp, sys::kSettingsSection, sys::kSettingsKeyNIbrutos, "1001");
    frmMenu menu;
    QVERIFY(menu.Form_Load());
    Bloat();
    const QMap<QString, qint64> before = RowCounts(real);
    const qint64 sizeBefore = QFileInfo(real).size();

    RunCompaction(menu, ui::vbOK);

    QVERIFY2(ui::testing::LastMessage().prompt.startsWith("Base de datos compactada exitosamente."),
             qPrintable(ui::testing::LastMessage().prompt));
    QVERIFY(QFileInfo(dbPath_).isSymLink());
    QCOMPARE(QFileInfo(dbPath_).symLinkTarget(), real);
    QVERIFY(QFileInfo(real).isFile() && !QFileInfo(real).isSymLink());
    QCOMPARE(menu.UltimaCompactacion().tamanioAnterior, sizeBefore);
    QCOMPARE(menu.UltimaCompactacion().tamanioCompactada, QFileInfo(real).size());
    QVERIFY(QFileInfo(real).size() < sizeBefore);
    QCOMPARE(RowCounts(real), before);
    QVERIFY(!QFile::exists(WorkFile()));
    QVERIFY(!QFile::exists(QDir(datos).absoluteFilePath("VORKALc.mdb")));
    QCOMPARE(menu.Panel1(), QStringLiteral("  Contribuyente Activo : 1001   -   PRIMERO DEFINITIVO"));
    // The program goes on writing into the file the link names.
    core::de().cn.Execute("INSERT INTO Contribuyentes (NIbrutos, Nombre) VALUES (2002, 'DESPUES')");
    QCOMPARE(RowCounts(real).value("Contribuyentes"), before.value("Contribuyentes") + 1);
  }

  // The engine itself refuses: a transaction is open on the connection.
  void compactionRefusedByTheEngine() {
    frmMenu menu;
    QVERIFY(menu.Form_Load());
    const QMap<QString, qint64> before = RowCounts(dbPath_);
    auto holding = std::make_unique<db::Transaction>(core::de().cn);
    RunCompaction(menu, ui::vbOK);
    QVERIFY(ui::testing::LastMessage().prompt.startsWith("Atención !!!  No se pudo compactar la base de datos.\r\n"));
    QVERIFY(!QFile::exists(WorkFile()));
    QVERIFY(core::de().cn.IsOpen());
    holding.reset();  // rolled back
    QCOMPARE(RowCounts(dbPath_), before);
  }
};

QTEST_MAIN(TstFrmAcercaDe)
#include "tst_frmacercade.moc"
