// The text import's error file on a disk that fills: the import stops with the failure, nothing it
// posted stays, and the error file of the previous import is left as it was.
#include <QDir>
#include <QFile>
#include <QtTest>
#include <exception>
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

}  // namespace

class TstArchivoErroresImportacion : public QObject {
  Q_OBJECT
  std::unique_ptr<testsupport::TestDatabase> db_;

  QString Ruta(const QString& nombre) const { return QDir(db_->Folder()).absoluteFilePath(nombre); }
  QByteArray Leer(const QString& nombre) const {
    QFile f(Ruta(nombre));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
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
};

QTEST_MAIN(TstArchivoErroresImportacion)
#include "tst_archivo_errores_importacion.moc"
