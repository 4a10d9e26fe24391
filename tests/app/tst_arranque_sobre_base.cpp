// The programs over database names that are not their database: VORKAL's start-up over a pipe, a
// folder, a link to a device, an empty file, a damaged one or a database of other tables shows one box
// that names the file and says what is wrong with it (never a statement) and ends, leaving the name as it
// was; the updater's "Iniciar" over a pipe for the update database shows a box naming it and returns,
// and its start over a pipe for the user's database names it and ends.
//
// Each run is a process of its own (this test program started again with "--correr <what> <case>": it
// lays out a program folder, runs the start-up or the update with the boxes in test mode and prints what
// they showed), so that a start that hangs on a pipe fails its row within a bound instead of hanging the
// test.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include "core/dataenvironment.h"
#include "platform/db/connection.h"
#include "platform/ui/application.h"
#include "platform/ui/msgbox.h"
#include "shell/frmmenu.h"
#include "support/testdb.h"
#include "updater/form1.h"

using actualizacion::Form1;

namespace {

// ---------------------------------------------------------------- the runner



// Puts under ruta (a whole database) what the case names.
void Preparar(const QString& ruta, const QString& caso) {
  const QByteArray nombre = QFile::encodeName(ruta);
  if (caso == QLatin1String("entera")) return;
  if (caso == QLatin1String("vacio")) return testsupport::WriteFileBytes(ruta, QByteArray());
  if (caso == QLatin1String("basura")) return testsupport::WriteFileBytes(ruta, QByteArray("no es una base de datos\n").repeated(400));
  if (caso == QLatin1String("mitad")) {
    const QByteArray entera = testsupport::FileBytes(ruta);
    return testsupport::WriteFileBytes(ruta, entera.left(entera.size() / 2));
  }
  if (caso == QLatin1String("ajena")) {
    db::Connection cn;
    cn.Open(ruta);
    const QStringList tablas = cn.Scalar(QStringLiteral("SELECT group_concat(name, char(10)) FROM sqlite_master "
                                                        "WHERE type = 'table'"))
                                   .toString()
                                   .split(QLatin1Char('\n'));
    for (const QString& t : tablas) cn.Execute(QStringLiteral("DROP TABLE \"%1\"").arg(t));
    cn.Execute(QStringLiteral("CREATE TABLE Clientes (Id INTEGER PRIMARY KEY, Nombre TEXT)"));
    return;
  }
  if (!QFile::remove(ruta)) testsupport::Stop(QStringLiteral("cannot remove ") + ruta);
  if (caso == QLatin1String("tuberia") && ::mkfifo(nombre.constData(), 0600) == 0) return;
  if (caso == QLatin1String("carpeta") && QDir().mkdir(ruta)) return;
  if (caso == QLatin1String("enlace a dispositivo") && ::symlink("/dev/null", nombre.constData()) == 0) return;
  testsupport::Stop(QStringLiteral("cannot lay out ") + caso);
}

// What stands under a name: its kind, its inode and, for a file, its bytes.
QByteArray Estado(const QString& ruta) {
  struct stat st {};
  if (::lstat(QFile::encodeName(ruta).constData(), &st) != 0) return "ausente";
  QByteArray e = QByteArray::number(quint64(st.st_mode)) + ' ' + QByteArray::number(quint64(st.st_ino));
  if (S_ISREG(st.st_mode)) e += ' ' + testsupport::FileBytes(ruta).toBase64();
  return e;
}

void Imprimir(const char* clave, const QString& valor) {
  std::printf("%s %s\n", clave, valor.toUtf8().toBase64().constData());
}

// --correr vorkal <case>: VORKAL's start-up over a program folder whose VORKAL.mdb is the case.
// --correr actualizador <case>: the updater over a folder whose aVORKAL.mdb is the case: the load, then
// "Iniciar".
// --correr actualizador-base <case>: the updater's load over a folder whose VORKAL.mdb is the case.
int Correr(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  const QString que = args.value(2);
  const QString caso = args.value(3);
  ui::testing::SetTestMode(true);
  ui::testing::ClearLog();
  int fines = 0;
  ui::SetEndProgram([&fines] { ++fines; });
  testsupport::ProgramFolder carpeta(QLocale(QLocale::Spanish, QLocale::Argentina));
  if (!carpeta.IsValid()) return 2;
  QTemporaryDir fuentes;
  qputenv("XDG_DATA_HOME", fuentes.path().toLocal8Bit());

  QString ruta = carpeta.DatabasePath();
  bool cargado = false;
  if (que == QLatin1String("vorkal")) {
    Preparar(ruta, caso);
    Imprimir("ruta", ruta);
    const QByteArray antes = Estado(ruta);
    {
      core::frmMenu menu;
      cargado = menu.Form_Load();
      Imprimir("abierta", core::de().cn.IsOpen() ? QStringLiteral("si") : QStringLiteral("no"));
    }
    Imprimir("igual", Estado(ruta) == antes ? QStringLiteral("si") : QStringLiteral("no"));
  } else {
    Form1::SetCarpetaPrograma(carpeta.Path());
    Form1::SetEjecutor([](const QString&, const QStringList&) { return 0; });
    if (que == QLatin1String("actualizador")) {
      const QString actualizacion = QDir(carpeta.Path()).absoluteFilePath(QStringLiteral("aVORKAL.mdb"));
      db::CreateDatabaseIfMissing(actualizacion, testsupport::DatabaseScripts()
                                                     << QStringLiteral(VORKAL_DATA_DIR "/update.sql"));
      ruta = actualizacion;
    }
    Preparar(ruta, caso);
    Imprimir("ruta", ruta);
    const QByteArray antes = Estado(ruta);
    {
      Form1 form;
      cargado = form.Form_Load();
      if (cargado && que == QLatin1String("actualizador")) {
        form.Cmd_Iniciar_Click();
        Imprimir("boton", form.Cmd_Iniciar->isEnabled() ? QStringLiteral("si") : QStringLiteral("no"));
      }
    }
    Imprimir("igual", Estado(ruta) == antes ? QStringLiteral("si") : QStringLiteral("no"));
  }
  Imprimir("cargado", cargado ? QStringLiteral("si") : QStringLiteral("no"));
  Imprimir("fines", QString::number(fines));
  for (const ui::MsgRecord& m : ui::testing::Log()) Imprimir("caja", m.prompt);
  std::fflush(stdout);
  return 0;
}

// ---------------------------------------------------------------- the test's side

// Long enough for a loaded machine to lay out a folder and start; a run hung on a pipe fails its row.
constexpr int kEspera = 60000;

struct Corrida {
  bool termino = false;
  QMultiMap<QString, QString> valores;  // key -> values, in the order printed
  QString Valor(const QString& clave) const { return valores.value(clave); }
  QStringList Cajas() const {
    QStringList c = valores.values(QStringLiteral("caja"));
    std::reverse(c.begin(), c.end());  // QMultiMap gives the latest first
    return c;
  }
};

Corrida CorrerEnProceso(const QString& que, const QString& caso) {
  Corrida c;
  QProcess p;
  p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--correr"), que, caso});
  if (!p.waitForStarted()) return c;
  if (!p.waitForFinished(kEspera)) {
    p.kill();
    p.waitForFinished(-1);
    return c;
  }
  c.termino = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  for (const QByteArray& linea : p.readAllStandardOutput().split('\n')) {
    const int espacio = linea.indexOf(' ');
    if (espacio <= 0) continue;
    c.valores.insert(QString::fromUtf8(linea.left(espacio)), QString::fromUtf8(QByteArray::fromBase64(linea.mid(espacio + 1))));
  }
  return c;
}

}  // namespace

class TstArranqueSobreBase : public QObject {
  Q_OBJECT

 private slots:
  void vorkalStartsOnlyOverItsDatabase_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("motivo");  // the line of the box that says what is wrong; %1 the path
    const QString danado = QStringLiteral("El archivo '%1' está dañado o no es una base de datos del sistema.");
    QTest::newRow("a pipe") << "tuberia" << "'%1' es una tubería (FIFO), no un archivo de base de datos.";
    QTest::newRow("a folder") << "carpeta" << "'%1' es una carpeta, no un archivo de base de datos.";
    QTest::newRow("a link to a device")
        << "enlace a dispositivo" << "'%1' es un enlace a un dispositivo ('/dev/null'), no a un archivo de base de datos.";
    QTest::newRow("an empty file") << "vacio" << danado;
    QTest::newRow("garbage") << "basura" << danado;
    QTest::newRow("cut to half") << "mitad" << danado;
    QTest::newRow("a database of other tables") << "ajena" << danado;
  }
  void vorkalStartsOnlyOverItsDatabase() {
    QFETCH(QString, caso);
    QFETCH(QString, motivo);
    const Corrida c = CorrerEnProceso(QStringLiteral("vorkal"), caso);
    QVERIFY2(c.termino, "the start-up did not end");
    const QString ruta = c.Valor(QStringLiteral("ruta"));
    QCOMPARE(c.Valor(QStringLiteral("cargado")), QStringLiteral("no"));
    QCOMPARE(c.Cajas(), QStringList{QStringLiteral("Atención !!!  No se puede abrir la base de datos %1\r\n%2\r\n"
                                                   "El sistema se cerrará.")
                                        .arg(ruta, motivo.arg(ruta))});
    QCOMPARE(c.Valor(QStringLiteral("abierta")), QStringLiteral("no"));
    QCOMPARE(c.Valor(QStringLiteral("igual")), QStringLiteral("si"));
  }

  // The whole database starts, through the same runner.
  void vorkalStartsOverItsDatabase() {
    const Corrida c = CorrerEnProceso(QStringLiteral("vorkal"), QStringLiteral("entera"));
    QVERIFY2(c.termino, "the start-up did not end");
    QCOMPARE(c.Valor(QStringLiteral("cargado")), QStringLiteral("si"));
    QCOMPARE(c.Cajas(), QStringList());
  }

  // "Iniciar" over an update database that is a pipe: one box naming it; the window stays, its button
  // disabled, and the program is not ended.
  void theUpdateOverAPipeSaysSoAndReturns() {
    const Corrida c = CorrerEnProceso(QStringLiteral("actualizador"), QStringLiteral("tuberia"));
    QVERIFY2(c.termino, "the update did not end");
    const QString ruta = c.Valor(QStringLiteral("ruta"));
    QVERIFY(ruta.endsWith(QStringLiteral("/aVORKAL.mdb")));
    QCOMPARE(c.Valor(QStringLiteral("cargado")), QStringLiteral("si"));
    QCOMPARE(c.Cajas(), QStringList{QStringLiteral("-2147217843: '%1' es una tubería (FIFO), no un archivo de base de "
                                                   "datos.")
                                        .arg(ruta)});
    QCOMPARE(c.Valor(QStringLiteral("boton")), QStringLiteral("no"));
    QCOMPARE(c.Valor(QStringLiteral("fines")), QStringLiteral("0"));
    QCOMPARE(c.Valor(QStringLiteral("igual")), QStringLiteral("si"));
  }

  // The updater started over a user's database that is a pipe or a folder: one box naming it, and the end.
  void theUpdaterOverAPipeForTheDatabaseSaysSoAndEnds_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("a pipe") << "tuberia" << "'%1' es una tubería (FIFO), no un archivo de base de datos.";
    QTest::newRow("a folder") << "carpeta" << "'%1' es una carpeta, no un archivo de base de datos.";
  }
  void theUpdaterOverAPipeForTheDatabaseSaysSoAndEnds() {
    QFETCH(QString, caso);
    QFETCH(QString, motivo);
    const Corrida c = CorrerEnProceso(QStringLiteral("actualizador-base"), caso);
    QVERIFY2(c.termino, "the updater's load did not end");
    const QString ruta = c.Valor(QStringLiteral("ruta"));
    QCOMPARE(c.Valor(QStringLiteral("cargado")), QStringLiteral("no"));
    QCOMPARE(c.Cajas(), QStringList{QStringLiteral("-2147217843 - ") + motivo.arg(ruta)});
    QCOMPARE(c.Valor(QStringLiteral("fines")), QStringLiteral("1"));
    QCOMPARE(c.Valor(QStringLiteral("igual")), QStringLiteral("si"));
  }
};

int main(int argc, char** argv) {
  if (argc >= 4 && qstrcmp(argv[1], "--correr") == 0) return Correr(argc, argv);
  QApplication app(argc, argv);
  TstArranqueSobreBase test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "tst_arranque_sobre_base.moc"
