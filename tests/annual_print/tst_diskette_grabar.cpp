// Writing the diskette file against a real database: the dialog, the taxpayer query, the boxes, and a
// file that is written whole or not touched at all.
#include <QDir>
#include <QFile>
#include <QtTest>
#include <cerrno>
#include <memory>

#include "annual_print/diskette_grabar.h"
#include "platform/sys/archivo.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/msgbox.h"
#include "support/database.h"
#include "support/declaraciones.h"
#include "support/limite_archivo.h"
#include "support/testdb.h"

using namespace annual_print;

namespace {

constexpr qint64 kNib = 1234567;

DeclaracionDiskette Declaracion() {
  DeclaracionDiskette d;
  d.NIbrutos = kNib;
  d.AnioDDJJ = 2023;
  d.NroDDJJ = 0;
  d.PeriodoDesde = QDate(2023, 1, 1);
  d.PeriodoHasta = QDate(2023, 12, 31);
  return d;
}



}  // namespace

class TstDisketteGrabar : public QObject {
  Q_OBJECT
  std::unique_ptr<testsupport::TestDatabase> db_;

 private slots:
  void init() {
    db_ = std::make_unique<testsupport::TestDatabase>();
    QVERIFY(db_->IsValid());
    testsupport::InsertTaxpayer(kNib, QStringLiteral("Núñez"));
    testsupport::Exec(QStringLiteral("UPDATE Contribuyentes SET CodPostalFiscal = 6300, CodSubPostalFiscal = 0, "
                                     "CodPostalComercial = 6300, CodSubPostalComercial = 1 WHERE NIbrutos = ?"),
                      {kNib});
    testsupport::InsertAnnual(kNib, 2023, 0, QStringLiteral("2023-01-01"), QStringLiteral("2023-12-31"));
  }
  void cleanup() { db_.reset(); }

  void exito() {
    const QString path = db_->Folder() + QStringLiteral("/DJ123456.23O");
    testsupport::WriteFileBytes(path, "old");
    ui::testing::QueueFileName(path);
    ui::testing::QueueAnswer(ui::vbYes);  // to replace the earlier file
    Grabar_Diskette(Declaracion());
    const ui::testing::DialogRecord dlg = ui::testing::LastDialog();
    QCOMPARE(dlg.kind, QStringLiteral("Save"));
    QVERIFY(dlg.value.endsWith(QStringLiteral("DJ123456")));
    QVERIFY(dlg.prompt.contains(QStringLiteral("Archivo especial (*.23O)")));
    const ui::MsgRecord m = ui::testing::LastMessage();
    QCOMPARE(m.title, QStringLiteral("Proceso Terminado"));
    QCOMPARE(m.buttons, ui::vbInformation | ui::vbOKOnly);
    QCOMPARE(m.prompt, QStringLiteral("Se Exportó Exitosamente la DD.JJ. Anual del Contribuyente\r1234567 Núñez\r"
                                      " en el archivo ") + path);
    const QByteArray bytes = testsupport::FileBytes(path);
    QVERIFY(bytes.startsWith("\"112345672023001"));
    QVERIFY(bytes.contains("N\xDA\xD1" "EZ"));
    QVERIFY(bytes.contains("SANTA ROSA (ZONA QUINTAS)"));
    QCOMPARE(bytes.count("\r\n"), 3);  // records 1, 3 and 7
    QVERIFY(bytes.endsWith("\"\r\n"));
    QCOMPARE(ui::CurrentMousePointer(), ui::MousePointer::Default);
  }

  // The dialog proposes the diskette's name without its extension: accepting it over an earlier file of
  // that name asks first, as typing it with its extension does. "No" leaves the earlier file as it was
  // (the dialog then cancelled); "Yes" writes the file under the name with its extension.
  void replacingTheEarlierFileAsksFirst_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");
    QTest::newRow("proposed name, Yes") << "DJ123456" << int(ui::vbYes);
    QTest::newRow("proposed name, No") << "DJ123456" << int(ui::vbNo);
    QTest::newRow("with its extension, Yes") << "DJ123456.23O" << int(ui::vbYes);
    QTest::newRow("with its extension, No") << "DJ123456.23O" << int(ui::vbNo);
  }
  void replacingTheEarlierFileAsksFirst() {
    QFETCH(QString, typed);
    QFETCH(int, answer);
    const QString path = db_->Folder() + QStringLiteral("/DJ123456.23O");
    testsupport::WriteFileBytes(path, "earlier good export");
    ui::testing::ClearLog();
    ui::testing::QueueFileName(db_->Folder() + QLatin1Char('/') + typed);
    ui::testing::QueueAnswer(answer);
    Grabar_Diskette(Declaracion());
    QVERIFY(ui::testing::LastDialog().value.endsWith(QStringLiteral("DJ123456")));
    const QList<ui::MsgRecord>& log = ui::testing::Log();
    QCOMPARE(log.size(), 2);
    QCOMPARE(log[0].prompt, QStringLiteral("DJ123456.23O ya existe.\r\n¿Desea reemplazarlo?"));
    QCOMPARE(log[0].buttons, ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2);
    QCOMPARE(log[0].answer, answer);
    if (answer == ui::vbYes) {
      QCOMPARE(log[1].title, QStringLiteral("Proceso Terminado"));
      QVERIFY2(log[1].prompt.endsWith(QStringLiteral(" en el archivo ") + path), qPrintable(log[1].prompt));
      QVERIFY(testsupport::FileBytes(path).startsWith("\"112345672023001"));
    } else {
      QCOMPARE(log[1].prompt, TextoCancelado());
      QCOMPARE(testsupport::FileBytes(path), QByteArray("earlier good export"));
    }
    QVERIFY(!QFile::exists(db_->Folder() + QStringLiteral("/DJ123456")));
    QCOMPARE(ui::CurrentMousePointer(), ui::MousePointer::Default);
  }

  // Refusals and failures: the box, and no file created or changed.
  void fallas_data() {
    QTest::addColumn<int>("caso");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("texto");
    QTest::newRow("cancel") << 0 << "VORKAL" << "Atención !!!  Cancelo la Exportación";
    QTest::newRow("no locality") << 1 << "Atención" << "Existen Problemas para la Grabación del diskette";
    QTest::newRow("null deposit") << 2 << "Error 94" << "Depositado_4";
    QTest::newRow("no such folder") << 3 << "Error 75" << "no existe la carpeta o el archivo\r\nElija una carpeta que exista.";
    // The disk fills half way through the file (here a file-size limit below the file's length).
    QTest::newRow("disk fills half way") << 4 << "Error 57" << "quedó como estaba";
    // A file the user may not replace (here its renaming refused, as the tests may run as root): the box
    // names the file and the reason, and says what the user can do.
    QTest::newRow("permission denied") << 5 << "Error 75"
                                       << "/salida.23O (permiso denegado).\r\nNo se grabó nada: si el archivo ya "
                                          "existía, quedó como estaba.\r\nElija otra carpeta u otro nombre, o pida "
                                          "a quien administra el equipo permiso para escribir en esa carpeta.";
  }
  void fallas() {
    QFETCH(int, caso);
    QFETCH(QString, titulo);
    QFETCH(QString, texto);
    QString path = db_->Folder() + QStringLiteral("/salida.23O");
    const bool existente = caso == 1 || caso == 2 || caso == 4 || caso == 5;
    if (existente) testsupport::WriteFileBytes(path, "earlier good export");
    if (caso == 0) ui::testing::QueueFileName(QString());
    else if (caso == 3) path = db_->Folder() + QStringLiteral("/no/such/folder/x.23O");
    if (caso != 0) ui::testing::QueueFileName(path);
    if (caso == 1)
      testsupport::Exec(QStringLiteral("UPDATE Contribuyentes SET CodPostalFiscal = 9999 WHERE NIbrutos = ?"), {kNib});
    if (caso == 2)
      testsupport::Exec(QStringLiteral("UPDATE PagosDDJJ SET Depositado_4 = NULL WHERE NIbrutos = ?"), {kNib});
    ui::testing::ClearLog();
    if (existente) ui::testing::QueueAnswer(ui::vbYes);  // to replace the earlier file
    {
      std::unique_ptr<testsupport::LimiteArchivo> limite;
      if (caso == 4) {
        limite = std::make_unique<testsupport::LimiteArchivo>(600);
        QVERIFY(limite->Ok());
      }
      if (caso == 5) sys::testing::FallarLlamada(sys::testing::Llamada::Renombrar, EACCES);
      Grabar_Diskette(Declaracion());
      sys::testing::FallarLlamada(sys::testing::Llamada::Renombrar, 0);
    }
    // The question to replace the earlier file, then the failure's box, and no success box.
    QCOMPARE(ui::testing::Log().size(), existente ? 2 : 1);
    if (existente) QVERIFY(ui::testing::Log().first().prompt.endsWith(QStringLiteral("¿Desea reemplazarlo?")));
    const ui::MsgRecord m = ui::testing::LastMessage();
    QCOMPARE(m.title, titulo);
    QVERIFY2(m.prompt.contains(texto), qPrintable(m.prompt));
    if (caso == 0) QCOMPARE(m.buttons, ui::vbOKOnly);
    else QCOMPARE(m.buttons, ui::vbCritical | ui::vbOKOnly);
    if (existente) QCOMPARE(testsupport::FileBytes(path), QByteArray("earlier good export"));
    else QVERIFY(!QFile::exists(path));
    QCOMPARE(QDir(db_->Folder()).entryList({QStringLiteral("*salida*")}, QDir::Files | QDir::Hidden),
             existente ? QStringList{QStringLiteral("salida.23O")} : QStringList());
    QCOMPARE(ui::CurrentMousePointer(), ui::MousePointer::Default);
  }
};

QTEST_MAIN(TstDisketteGrabar)
#include "tst_diskette_grabar.moc"
