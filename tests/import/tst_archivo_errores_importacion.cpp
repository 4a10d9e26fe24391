// The text import's error file on a disk that fills: the import stops with the failure, nothing it
// posted stays, and the error file of the previous import is left as it was. The same when the last
// inserts or the commit fail after every line was read; and when the error file cannot take its name
// once the import stood, the data stays, the list waits whole for the next start, which gives it its
// name, and the report says so in Spanish. A link under the error file's name is replaced, never
// written through.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>

#include <sys/stat.h>

#include "core/dataenvironment.h"
#include "import/archivo_texto_importacion.h"
#include "platform/db/renombres.h"
#include "platform/sys/archivo.h"
#include "platform/sys/restos.h"
#include "platform/ui/msgbox.h"
#include "support/testdb.h"

using namespace importacion;

namespace {

QByteArray Ancho(const QByteArray& texto, int ancho) { return texto.left(ancho).leftJustified(ancho, ' '); }

// A withholding line of taxpayer 23456, year 2024, May.
QByteArray LineaRetencion() {
  return "1" + QByteArray("0023456") + "2024" + "05" + Ancho("100014", 6) +
         Ancho("BANCO PROVINCIAL DEL SUR S.A.", 40) + Ancho("1", 13) + Ancho("20/05/2024", 10) + Ancho("100", 12);
}

const QByteArray kAnterior("the previous import's rejections\r\n");

const QByteArray kRechazada("X");  // a line that is rejected

}  // namespace

class TstArchivoErroresImportacion : public QObject {
  Q_OBJECT
  std::unique_ptr<testsupport::TestDatabase> db_;

  QString Ruta(const QString& nombre) const { return QDir(db_->Folder()).absoluteFilePath(nombre); }
  QByteArray Leer(const QString& nombre) const { return testsupport::FileBytes(Ruta(nombre)); }
  void EscribirAnterior() const { testsupport::WriteFileBytes(Ruta(QStringLiteral("Import_0023456.err")), kAnterior); }
  QString Entrada(bool conRechazo) const {
    QFile entrada(Ruta(QStringLiteral("entrada.txt")));
    if (!entrada.open(QIODevice::WriteOnly)) testsupport::Stop("cannot write the import file");
    entrada.write(LineaRetencion() + "\r\n" + (conRechazo ? kRechazada + "\r\n" : QByteArray()));
    return entrada.fileName();
  }
  // Runs one import into a new declaration; the report comes back in *informe, the failure as the result.
  // alImportar runs when the pass begins (the error file has been opened, nothing posted yet).
  std::exception_ptr Importar(bool conRechazo, QString* informe, const std::function<void()>& alImportar = {}) {
    ImportacionTexto importacion(
        db_->Folder(), [](const QString&) { return int(ui::vbNo); },
        [&](const QString& texto, bool reemplazar) {
          *informe = reemplazar ? texto : *informe + texto;
          if (alImportar && texto.startsWith(msg::kImportando)) alImportar();
        },
        QDate(2026, 12, 12));
    try {
      importacion.Ejecutar(Entrada(conRechazo));
    } catch (...) {
      return std::current_exception();
    }
    return nullptr;
  }
  qint64 Contar(const char* sql) const { return testsupport::Scalar(QString::fromLatin1(sql)).toLongLong(); }
  // The files of the folder named after the error file (its temporary files included).
  QStringList ArchivosDeErrores() const {
    return QDir(db_->Folder()).entryList({QStringLiteral("Import_0023456*"), QStringLiteral(".Import_0023456*")},
                                         QDir::AllEntries | QDir::Hidden | QDir::System);
  }

 private slots:
  void init() {
    db_ = std::make_unique<testsupport::TestDatabase>();
    QVERIFY(db_->IsValid());
    testsupport::Exec("INSERT INTO Contribuyentes (NIbrutos, Nombre) VALUES (23456, 'PEREZ JUAN')");
    testsupport::Exec("INSERT INTO HeadDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, PeriodoDesde, PeriodoHasta) "
                      "VALUES (23456, 2024, 0, '2024-01-01', '2024-12-31')");
    testsupport::Exec("INSERT INTO PagosDDJJ (NIbrutos, AnioDDJJ, NroDDJJ) VALUES (23456, 2024, 0)");
    testsupport::ActivateTaxpayer(23456);
  }
  void cleanup() {
    sys::testing::DiscoLlenoTras(-1);
    db_.reset();
  }

  void aFullDiskStopsTheImportAndKeepsTheOldErrorFile_data() {
    QTest::addColumn<bool>("lleno");
    QTest::newRow("room on the disk") << false;
    QTest::newRow("the disk fills at the first rejection") << true;
  }
  void aFullDiskStopsTheImportAndKeepsTheOldErrorFile() {
    QFETCH(bool, lleno);
    {
      QFile anterior(Ruta(QStringLiteral("Import_0023456.err")));
      QVERIFY(anterior.open(QIODevice::WriteOnly));
      anterior.write(kAnterior);
    }
    {
      QFile entrada(Ruta(QStringLiteral("entrada.txt")));
      QVERIFY(entrada.open(QIODevice::WriteOnly));
      entrada.write(LineaRetencion() + "\r\nX\r\n");  // one withholding, one line that is rejected
    }
    QString informe;
    ImportacionTexto importacion(
        db_->Folder(), [](const QString&) { return int(ui::vbYes); },
        [&informe](const QString& texto, bool reemplazar) { informe = reemplazar ? texto : informe + texto; },
        QDate(2026, 12, 12));
    if (lleno) sys::testing::DiscoLlenoTras(0);
    std::exception_ptr fallo;
    try {
      importacion.Ejecutar(Ruta(QStringLiteral("entrada.txt")));
    } catch (...) {
      fallo = std::current_exception();
    }
    sys::testing::DiscoLlenoTras(-1);

    const qint64 retenciones =
        testsupport::Scalar(QStringLiteral("SELECT COUNT(*) FROM RetencionesxDDJJ WHERE NIbrutos = 23456")).toLongLong();
    if (!lleno) {
      QVERIFY(!fallo);
      QVERIFY(Leer(QStringLiteral("Import_0023456.err")).startsWith("X"));
      QCOMPARE(retenciones, qint64(1));
      QVERIFY(informe.contains(QStringLiteral("Se produjeron algunos errores")));
      return;
    }
    QVERIFY(fallo);
    const DescripcionFallo d = DescribirFallo(fallo);
    QCOMPARE(d.numero, qint64(sys::ErrorArchivo::kDiscoLleno));
    QVERIFY2(d.descripcion.contains(QDir::toNativeSeparators(Ruta(QStringLiteral("Import_0023456.err")))),
             qPrintable(d.descripcion));
    QCOMPARE(Leer(QStringLiteral("Import_0023456.err")), kAnterior);
    QCOMPARE(retenciones, qint64(0));
    QVERIFY(!informe.contains(QStringLiteral("Se produjeron")));
    QCOMPARE(core::de().cn.TransactionLevel(), 0);
  }

  // Every line read and the error file written, the new declaration's header or payments row, or the
  // commit, fails: nothing stays, the report says so, and the previous error file is as it was.
  void aFailureAfterThePassKeepsTheOldErrorFile_data() {
    QTest::addColumn<QString>("falla");
    QTest::addColumn<bool>("conRechazo");
    QTest::newRow("header insert, a line rejected") << "HeadDDJJAnual" << true;
    QTest::newRow("payments insert, a line rejected") << "PagosDDJJ" << true;
    QTest::newRow("payments insert, nothing rejected") << "PagosDDJJ" << false;
    QTest::newRow("the commit, a line rejected") << "COMMIT" << true;
  }
  void aFailureAfterThePassKeepsTheOldErrorFile() {
    QFETCH(QString, falla);
    QFETCH(bool, conRechazo);
    if (falla == QLatin1String("COMMIT")) {
      // A deferred foreign key that the payments row breaks: the engine refuses the commit itself.
      testsupport::Exec("PRAGMA foreign_keys = ON");
      testsupport::Exec("CREATE TABLE Padre (y INTEGER PRIMARY KEY)");
      testsupport::Exec("CREATE TABLE Vigia (x INTEGER REFERENCES Padre(y) DEFERRABLE INITIALLY DEFERRED)");
      testsupport::Exec("CREATE TRIGGER falla AFTER INSERT ON PagosDDJJ BEGIN INSERT INTO Vigia VALUES (1); END");
    } else {
      testsupport::Exec(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, "
                                       "'disco lleno'); END")
                            .arg(falla));
    }
    EscribirAnterior();
    QString informe;

    const std::exception_ptr fallo = Importar(conRechazo, &informe);

    QVERIFY(fallo);
    const DescripcionFallo d = DescribirFallo(fallo);
    QVERIFY2(d.descripcion.contains(falla == QLatin1String("COMMIT") ? "FOREIGN KEY" : "disco lleno"),
             qPrintable(d.descripcion));
    QCOMPARE(Leer(QStringLiteral("Import_0023456.err")), kAnterior);
    QCOMPARE(ArchivosDeErrores(), QStringList{QStringLiteral("Import_0023456.err")});
    QCOMPARE(Contar("SELECT COUNT(*) FROM RetencionesxDDJJ WHERE NIbrutos = 23456"), qint64(0));
    QCOMPARE(Contar("SELECT COUNT(*) FROM HeadDDJJAnual WHERE NIbrutos = 23456"), qint64(1));
    QCOMPARE(informe, msg::kIniciando + "\r\n\r\n" + msg::kImportando + "\r\n\r\n" + msg::kNadaImportado + "\r\n\r\n");
    QCOMPARE(core::de().cn.TransactionLevel(), 0);
  }

  // The import stood, then the error list could not take its name (a folder stands there now): the data
  // stays, the list stays whole with its record, as after a program cut short there, and the report says
  // in one Spanish text that the data stand, why the list has not its name, where it waits and that the
  // next start gives it its name; the next start does.
  void anErrorFileThatCannotTakeItsNameWaitsForTheNextStart_data() {
    QTest::addColumn<bool>("conRechazo");
    QTest::addColumn<QString>("cierre");
    QTest::newRow("a line rejected")
        << true << " Los datos importados quedaron grabados y se produjeron algunos errores, pero su detalle no "
                   "pudo tomar el nombre %1: en su lugar hay una carpeta. El detalle quedó guardado en %2 y tomará "
                   "ese nombre la próxima vez que se inicie el programa.";
    QTest::newRow("nothing rejected")
        << false << " El proceso concluyó con éxito y los datos importados quedaron grabados, pero no se pudo vaciar "
                    "el archivo de errores %1: en su lugar hay una carpeta. Se vaciará la próxima vez que se inicie "
                    "el programa; hasta entonces, lo que contiene no corresponde a esta importación.";
  }
  void anErrorFileThatCannotTakeItsNameWaitsForTheNextStart() {
    QFETCH(bool, conRechazo);
    QFETCH(QString, cierre);
    EscribirAnterior();
    const QString ruta = Ruta(QStringLiteral("Import_0023456.err"));
    QString informe;

    const std::exception_ptr fallo = Importar(conRechazo, &informe, [&] {
      // Once the error file is open, a folder holding a file takes its name.
      if (!QFile::remove(ruta) || !QDir().mkdir(ruta)) testsupport::Stop("cannot make the folder");
      QFile dentro(QDir(ruta).absoluteFilePath(QStringLiteral("dentro.txt")));
      if (!dentro.open(QIODevice::WriteOnly)) testsupport::Stop("cannot fill the folder");
    });

    QVERIFY(!fallo);
    QCOMPARE(Contar("SELECT COUNT(*) FROM RetencionesxDDJJ WHERE NIbrutos = 23456"), qint64(1));
    QCOMPARE(Contar("SELECT COUNT(*) FROM HeadDDJJAnual WHERE NIbrutos = 23456 AND NroDDJJ = 1"), qint64(1));
    QCOMPARE(Contar("SELECT COUNT(*) FROM PagosDDJJ WHERE NIbrutos = 23456 AND NroDDJJ = 1"), qint64(1));
    QVERIFY(QFileInfo(ruta).isDir());
    // The list, whole, under the writer's temporary name, and its record.
    const QStringList archivos = ArchivosDeErrores();
    QCOMPARE(archivos.size(), 2);
    QCOMPARE(archivos.at(1), QStringLiteral("Import_0023456.err"));
    const QString temporal = archivos.at(0);
    QVERIFY2(sys::EsTemporalDe(temporal, QStringLiteral("Import_0023456.err")), qPrintable(temporal));
    const QByteArray lista = conRechazo ? kRechazada + ACp1252(msg::kRegistroIndefinido) + "\r\n" : QByteArray();
    QCOMPARE(Leer(temporal), lista);
    QCOMPARE(Contar("SELECT COUNT(*) FROM RenombresPendientes"), qint64(1));
    const QString resumen = QStringLiteral(" Se Importaron:  \r\n     1    Retenciones\r\n     0    Montos Imponibles\r\n\r\n");
    QCOMPARE(informe, msg::kIniciando + "\r\n\r\n" + msg::kImportando + "\r\n\r\n" + resumen +
                          (conRechazo ? cierre.arg(ruta, Ruta(temporal)) : cierre.arg(ruta)));
    QCOMPARE(core::de().cn.TransactionLevel(), 0);

    // The user takes the folder away; the next start gives the list its name.
    QVERIFY(QDir(ruta).removeRecursively());
    const db::RenombresPendientes pendientes = db::TerminarRenombres(db_->Path());
    QVERIFY(pendientes.temporales.isEmpty());
    QCOMPARE(Leer(QStringLiteral("Import_0023456.err")), lista);
    QCOMPARE(ArchivosDeErrores(), QStringList{QStringLiteral("Import_0023456.err")});
    QCOMPARE(Contar("SELECT COUNT(*) FROM RenombresPendientes"), qint64(0));
  }

  // A list waiting for its name is older than the list of an import run before the next start: the
  // newer list keeps the name, and the start-up's cleanup removes the older one.
  void aNewerImportSupersedesAWaitingList() {
    EscribirAnterior();
    const QString ruta = Ruta(QStringLiteral("Import_0023456.err"));
    QString informe;
    QVERIFY(!Importar(true, &informe, [&] {
      if (!QFile::remove(ruta) || !QDir().mkdir(ruta)) testsupport::Stop("cannot make the folder");
    }));
    QCOMPARE(ArchivosDeErrores().size(), 2);  // the list waits
    QVERIFY(QDir().rmdir(ruta));

    QVERIFY(!Importar(false, &informe));
    const QByteArray nueva = Leer(QStringLiteral("Import_0023456.err"));
    QVERIFY(nueva != kRechazada + ACp1252(msg::kRegistroIndefinido) + "\r\n");

    const db::RenombresPendientes pendientes = db::TerminarRenombres(db_->Path());
    sys::BorrarRestos(db_->Folder(), [&](const QString& n) { return pendientes.Conserva(n); });
    QCOMPARE(Leer(QStringLiteral("Import_0023456.err")), nueva);
    QCOMPARE(ArchivosDeErrores(), QStringList{QStringLiteral("Import_0023456.err")});
    QCOMPARE(Contar("SELECT COUNT(*) FROM RenombresPendientes"), qint64(0));
  }

  // A failure after the commit (here the report fails at the summary) reaches the caller, but the import
  // stands and the report never says that nothing was imported.
  void aFailureAfterTheCommitLeavesTheImportStanding_data() {
    QTest::addColumn<bool>("conRechazo");
    QTest::newRow("a line rejected") << true;
    QTest::newRow("nothing rejected") << false;
  }
  void aFailureAfterTheCommitLeavesTheImportStanding() {
    QFETCH(bool, conRechazo);
    EscribirAnterior();
    QString informe;
    ImportacionTexto importacion(
        db_->Folder(), [](const QString&) { return int(ui::vbNo); },
        [&](const QString& texto, bool reemplazar) {
          if (texto.contains(QStringLiteral("Se Importaron"))) throw std::runtime_error("el informe no se pudo escribir");
          informe = reemplazar ? texto : informe + texto;
        },
        QDate(2026, 12, 12));

    QVERIFY_THROWS_EXCEPTION(std::runtime_error, importacion.Ejecutar(Entrada(conRechazo)));

    QVERIFY(importacion.Completa());
    QCOMPARE(informe, msg::kIniciando + "\r\n\r\n" + msg::kImportando + "\r\n\r\n");
    QCOMPARE(Contar("SELECT COUNT(*) FROM RetencionesxDDJJ WHERE NIbrutos = 23456"), qint64(1));
    QCOMPARE(Leer(QStringLiteral("Import_0023456.err")),
             conRechazo ? kRechazada + ACp1252(msg::kRegistroIndefinido) + "\r\n" : QByteArray());
    QCOMPARE(core::de().cn.TransactionLevel(), 0);
  }

  // The error file's name is written without asking, in the program folder: a link under it (to a user's
  // file, or to nothing) is replaced by the new list, and the file it pointed to keeps its bytes.
  void aLinkUnderTheErrorFilesNameIsReplaced_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("conRechazo");
    QTest::newRow("a link to a user's file, a line rejected") << "usuario" << true;
    QTest::newRow("a link to a user's file, nothing rejected") << "usuario" << false;
    QTest::newRow("a link to nothing") << "nada" << true;
  }
  void aLinkUnderTheErrorFilesNameIsReplaced() {
    QFETCH(QString, caso);
    QFETCH(bool, conRechazo);
    QTemporaryDir otra;
    const QString suyo = otra.filePath(QStringLiteral("tesis.txt"));
    const QByteArray bytes("the user's own work\n");
    if (caso == QLatin1String("usuario")) {
      QFile f(suyo);
      QVERIFY(f.open(QIODevice::WriteOnly));
      QCOMPARE(f.write(bytes), bytes.size());
    }
    const QString ruta = Ruta(QStringLiteral("Import_0023456.err"));
    QVERIFY(QFile::link(suyo, ruta));
    QString informe;

    QVERIFY(!Importar(conRechazo, &informe));

    QCOMPARE(Contar("SELECT COUNT(*) FROM RetencionesxDDJJ WHERE NIbrutos = 23456"), qint64(1));
    QVERIFY(!QFileInfo(ruta).isSymLink());
    QCOMPARE(Leer(QStringLiteral("Import_0023456.err")),
             conRechazo ? kRechazada + ACp1252(msg::kRegistroIndefinido) + "\r\n" : QByteArray());
    if (caso == QLatin1String("usuario")) {
      QFile f(suyo);
      QVERIFY(f.open(QIODevice::ReadOnly));
      QCOMPARE(f.readAll(), bytes);
    } else {
      QVERIFY(!QFileInfo::exists(suyo));
    }
    QVERIFY2(informe.endsWith(conRechazo ? QStringLiteral(" Se produjeron algunos errores, verifique los mismos en ") + ruta
                                         : QStringLiteral(" El proceso concluyó con éxito")),
             qPrintable(informe));
    QCOMPARE(ArchivosDeErrores(), QStringList{QStringLiteral("Import_0023456.err")});
  }

  // A pipe or a folder under the error file's name: the import is refused at once with the box naming
  // the file, before anything is posted; the pipe is never opened (it would block) and stays.
  void aPipeOrAFolderUnderTheErrorFilesNameRefusesTheImport_data() {
    QTest::addColumn<QString>("caso");
    QTest::newRow("a pipe") << "tuberia";
    QTest::newRow("a folder") << "carpeta";
  }
  void aPipeOrAFolderUnderTheErrorFilesNameRefusesTheImport() {
    QFETCH(QString, caso);
    const QString ruta = Ruta(QStringLiteral("Import_0023456.err"));
    if (caso == QLatin1String("tuberia"))
      QCOMPARE(::mkfifo(QFile::encodeName(ruta).constData(), 0666), 0);
    else
      QVERIFY(QDir().mkdir(ruta));
    QString informe;

    const std::exception_ptr fallo = Importar(true, &informe);

    QVERIFY(fallo);
    const DescripcionFallo d = DescribirFallo(fallo);
    QCOMPARE(d.numero, qint64(sys::ErrorArchivo::kAcceso));
    QCOMPARE(d.descripcion, QStringLiteral("Error de acceso a la ruta o al archivo %1: %2\r\n%3")
                                .arg(QDir::toNativeSeparators(ruta),
                                     caso == QLatin1String("tuberia")
                                         ? QStringLiteral("no es un archivo común (es una tubería, un dispositivo o un socket)")
                                         : QStringLiteral("en su lugar hay una carpeta"),
                                     QStringLiteral("Elija otro nombre, o mueva a otra carpeta lo que ocupa ese nombre.")));
    QCOMPARE(Contar("SELECT COUNT(*) FROM RetencionesxDDJJ WHERE NIbrutos = 23456"), qint64(0));
    QCOMPARE(Contar("SELECT COUNT(*) FROM HeadDDJJAnual WHERE NIbrutos = 23456"), qint64(1));
    QVERIFY(!informe.contains(msg::kImportando));
    struct stat st {};
    QCOMPARE(::lstat(QFile::encodeName(ruta).constData(), &st), 0);
    QVERIFY(caso == QLatin1String("tuberia") ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode));
    QCOMPARE(ArchivosDeErrores(), QStringList{QStringLiteral("Import_0023456.err")});
  }
};

QTEST_MAIN(TstArchivoErroresImportacion)
#include "tst_archivo_errores_importacion.moc"
