// A text import killed (kill -9) part way, then the next start-up on its folder: an import killed
// between the commit and its error file's renaming stands, and its error list takes its name at the
// start-up, byte for byte; an import killed before its commit is undone, and the previous error list
// stays as it was. Neither leaves a temporary file or a record behind once the start-up has run.
//
// The import runs in this test program started again with "--importar <folder> <step>": it imports the
// folder's "entrada.txt" into a new declaration, prints "detenido" when its error file reaches the step
// ("completo": written and synced, the transaction not yet committed; "nombrar": committed, about to
// take its name), and waits there to be killed.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <memory>

#include <unistd.h>

#include "core/dataenvironment.h"
#include "import/archivo_texto.h"
#include "import/archivo_texto_importacion.h"
#include "platform/sys/archivo.h"
#include "platform/sys/bloqueo.h"
#include "platform/ui/application.h"
#include "platform/ui/msgbox.h"
#include "support/testdb.h"

using namespace importacion;

namespace {

constexpr int kEspera = 60000;  // ms: a bound for a loaded machine, never reached when all goes well

QByteArray Ancho(const QByteArray& texto, int ancho) { return texto.left(ancho).leftJustified(ancho, ' '); }

// A withholding line of taxpayer 23456, year 2024, May.
QByteArray LineaRetencion() {
  return "1" + QByteArray("0023456") + "2024" + "05" + Ancho("100014", 6) +
         Ancho("BANCO PROVINCIAL DEL SUR S.A.", 40) + Ancho("1", 13) + Ancho("20/05/2024", 10) + Ancho("100", 12);
}

const QByteArray kAnterior("the previous import's rejections\r\n");

// The file imported: one withholding and three lines the import rejects; and the error list it makes.
QByteArray Entrada() { return LineaRetencion() + "\r\nX\r\n1corta\r\n\r\n"; }
QByteArray ListaNueva() {
  return "X" + ACp1252(msg::kRegistroIndefinido) + "\r\n" + "1corta" + ACp1252(msg::kFormatoIncompleto) + "\r\n" +
         ACp1252(msg::kRegistroIndefinido) + "\r\n";
}

// ---------------------------------------------------------------- the import that is killed

int EjecutarImportacion(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString carpeta = QString::fromLocal8Bit(argv[2]);
  const sys::testing::PasoArchivo paso = qstrcmp(argv[3], "nombrar") == 0 ? sys::testing::PasoArchivo::AntesDeNombrar
                                                                           : sys::testing::PasoArchivo::Completo;
  core::de().SetDatabasePath(QDir(carpeta).absoluteFilePath(QStringLiteral("VORKAL.mdb")));
  testsupport::ActivateTaxpayer(23456);
  sys::testing::AlPaso([paso](sys::testing::PasoArchivo llegado, const QString&) {
    if (llegado != paso) return;
    std::puts("detenido");
    std::fflush(stdout);
    for (;;) ::pause();  // until the test kills the process
  });
  ImportacionTexto importacion(
      carpeta, [](const QString&) { return int(ui::vbNo); }, [](const QString&, bool) {}, QDate(2026, 12, 12));
  importacion.Ejecutar(QDir(carpeta).absoluteFilePath(QStringLiteral("entrada.txt")));
  std::puts("terminado");
  return 0;
}

}  // namespace

class TstImportacionInterrumpida : public QObject {
  Q_OBJECT
  std::unique_ptr<testsupport::TestDatabase> db_;

  QString Ruta(const QString& nombre) const { return QDir(db_->Folder()).absoluteFilePath(nombre); }
  QByteArray Leer(const QString& nombre) const { return testsupport::FileBytes(Ruta(nombre)); }
  void Escribir(const QString& nombre, const QByteArray& bytes) const { testsupport::WriteFileBytes(Ruta(nombre), bytes); }
  QStringList Temporales() const {
    QStringList t;
    for (const QString& n : QDir(db_->Folder()).entryList(QDir::Files | QDir::Hidden))
      if (sys::EsTemporal(n)) t << n;
    return t;
  }
  qint64 Contar(const QString& sql) const { return testsupport::Scalar(sql).toLongLong(); }
  qint64 Registros() const {
    if (!Contar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'RenombresPendientes'")) return 0;
    return Contar("SELECT COUNT(*) FROM RenombresPendientes");
  }

 private slots:
  void init() {
    db_ = std::make_unique<testsupport::TestDatabase>();
    QVERIFY(db_->IsValid());
    testsupport::Exec("INSERT INTO Contribuyentes (NIbrutos, Nombre) VALUES (23456, 'PEREZ JUAN')");
    testsupport::Exec("INSERT INTO HeadDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, PeriodoDesde, PeriodoHasta) "
                      "VALUES (23456, 2024, 0, '2024-01-01', '2024-12-31')");
    testsupport::Exec("INSERT INTO PagosDDJJ (NIbrutos, AnioDDJJ, NroDDJJ) VALUES (23456, 2024, 0)");
  }
  void cleanup() { db_.reset(); }

  void theStartUpAfterAKilledImport_data() {
    QTest::addColumn<QString>("paso");
    QTest::addColumn<bool>("confirmada");
    QTest::newRow("killed between the commit and the renaming") << "nombrar" << true;
    QTest::newRow("killed before the commit") << "completo" << false;
  }
  void theStartUpAfterAKilledImport() {
    QFETCH(QString, paso);
    QFETCH(bool, confirmada);
    Escribir("Import_0023456.err", kAnterior);
    Escribir("entrada.txt", Entrada());
    testsupport::CloseDataEnvironment();

    QProcess importacion;
    importacion.setProgram(QCoreApplication::applicationFilePath());
    importacion.setArguments({"--importar", db_->Folder(), paso});
    importacion.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    importacion.start();
    QByteArray salida;
    QTRY_VERIFY_WITH_TIMEOUT((salida += importacion.readAllStandardOutput()).contains("detenido") ||
                                 importacion.state() == QProcess::NotRunning,
                             kEspera);
    QVERIFY2(salida.contains("detenido"), salida.constData());
    // Stopped at the step: the new list whole in the writer's temporary file, the old one under the name.
    QCOMPARE(Temporales().size(), 1);
    QCOMPARE(Leer(Temporales().at(0)), ListaNueva());
    QCOMPARE(Leer("Import_0023456.err"), kAnterior);
    QCOMPARE(::kill(static_cast<pid_t>(importacion.processId()), SIGKILL), 0);
    QTRY_VERIFY_WITH_TIMEOUT(importacion.state() == QProcess::NotRunning, kEspera);
    QCOMPARE(importacion.exitStatus(), QProcess::CrashExit);
    QCOMPARE(Leer("Import_0023456.err"), kAnterior);

    // The next program on the folder: the lock, then what the killed one left.
    sys::BloqueoCarpeta bloqueo;
    QVERIFY(ui::TomarCarpeta(bloqueo, db_->Folder()));

    QCOMPARE(Leer("Import_0023456.err"), confirmada ? ListaNueva() : kAnterior);
    QCOMPARE(Temporales(), QStringList());
    QCOMPARE(Registros(), qint64(0));
    QCOMPARE(Contar("SELECT COUNT(*) FROM RetencionesxDDJJ WHERE NIbrutos = 23456"), qint64(confirmada ? 1 : 0));
    QCOMPARE(Contar("SELECT COUNT(*) FROM HeadDDJJAnual WHERE NIbrutos = 23456 AND NroDDJJ = 1"),
             qint64(confirmada ? 1 : 0));
  }
};

int main(int argc, char** argv) {
  if (argc >= 4 && qstrcmp(argv[1], "--importar") == 0) return EjecutarImportacion(argc, argv);
  QApplication app(argc, argv);
  TstImportacionInterrumpida test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "tst_importacion_interrumpida.moc"
