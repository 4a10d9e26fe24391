// The text import's error file on a disk that fills: the import stops with the failure, nothing it
// posted stays, and the error file of the previous import is left as it was. The same when the last
// inserts or the commit fail after every line was read; and when the error file cannot take its name
// once the import stood, the data stays and the report says that the error file was not written.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <exception>
#include <functional>
#include <memory>

#include "core/dataenvironment.h"
#include "import/archivo_texto_importacion.h"
#include "platform/sys/archivo.h"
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
  QByteArray Leer(const QString& nombre) const {
    QFile f(Ruta(nombre));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
  }
  void EscribirAnterior() const {
    QFile anterior(Ruta(QStringLiteral("Import_0023456.err")));
    if (!anterior.open(QIODevice::WriteOnly) || anterior.write(kAnterior) != kAnterior.size())
      testsupport::Stop("cannot write the previous error file");
  }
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
    return QDir(db_->Folder()).entryList({QStringLiteral("Import_0023456*")}, QDir::AllEntries | QDir::Hidden);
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

  // The import stood, then the error file could not take its name (a folder stands there now): the data
  // stays, and the report says that the error file was not written and why, in place of pointing to it.
  void anErrorFileThatCannotTakeItsNameIsReported_data() {
    QTest::addColumn<bool>("conRechazo");
    QTest::addColumn<QString>("cierre");
    QTest::newRow("a line rejected")
        << true << " Se produjeron algunos errores, pero no se pudo grabar su detalle en %1 ..... "
                   "Los datos importados quedaron grabados \r\n ";
    QTest::newRow("nothing rejected")
        << false << " El proceso concluyó con éxito, pero no se pudo vaciar el archivo de errores %1 ..... "
                    "Los datos importados quedaron grabados \r\n ";
  }
  void anErrorFileThatCannotTakeItsNameIsReported() {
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
    const QString resumen = QStringLiteral(" Se Importaron:  \r\n     1    Retenciones\r\n     0    Montos Imponibles\r\n\r\n");
    const QString inicio = msg::kIniciando + "\r\n\r\n" + msg::kImportando + "\r\n\r\n" + resumen + cierre.arg(ruta);
    QVERIFY2(informe.startsWith(inicio), qPrintable(informe));
    // Then why: the file writer's own words, naming the file.
    const QString porque = informe.mid(inicio.size());
    QVERIFY2(porque.contains(QDir::toNativeSeparators(ruta)) && porque.contains("no se pudo grabar el archivo"),
             qPrintable(porque));
    QVERIFY(!informe.contains("verifique"));
    QVERIFY(!informe.contains(msg::kNadaImportado));
    QVERIFY(QFileInfo(ruta).isDir());
    QCOMPARE(ArchivosDeErrores(), QStringList{QStringLiteral("Import_0023456.err")});
    QCOMPARE(core::de().cn.TransactionLevel(), 0);
  }
};

QTEST_MAIN(TstArchivoErroresImportacion)
#include "tst_archivo_errores_importacion.moc"
