// A print saved as a PDF file: the file is whole or the earlier one stays as it was, and a new file is
// as private as the user's umask makes it (it carries a taxpayer's data).
#include <QDir>
#include <QFile>
#include <QtTest>
#include <memory>
#include <sys/stat.h>

#include "core/dataenvironment.h"
#include "platform/db/connection.h"
#include "platform/report/control.h"
#include "platform/report/error.h"
#include "support/limite_archivo.h"
#include "support/testdb.h"

using report::Destination;
using report::ReportControl;
using report::ReportError;

namespace {

const QByteArray kFormulario = R"({
  "format": "vorkal-layout/1",
  "datasets": { "main": { "sql": "SELECT Nombre FROM tstValor", "rows": "one" } },
  "elements": [
    { "kind": "text", "x": 0, "y": 0, "w": 80, "h": 6, "text": "Formulario de prueba" },
    { "kind": "field", "x": 0, "y": 10, "w": 120, "h": 6, "column": "Nombre" }
  ]
})";


}  // namespace

class TstGuardarPdf : public QObject {
  Q_OBJECT
  std::unique_ptr<testsupport::TestDatabase> db_;
  std::unique_ptr<ReportControl> control_;

  QString Carpeta() const { return db_->Folder() + QStringLiteral("/pdf"); }

 private slots:
  void init() {
    db_ = std::make_unique<testsupport::TestDatabase>();
    QVERIFY(db_->IsValid());
    testsupport::Exec(QStringLiteral("CREATE TABLE tstValor (Nombre TEXT)"));
    testsupport::Exec(QStringLiteral("INSERT INTO tstValor VALUES ('Pérez, José')"));
    QVERIFY(QDir().mkpath(Carpeta()));
    const QString rpt = db_->Folder() + QStringLiteral("/formulario.rpt");
    QFile f(rpt);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(kFormulario);
    f.close();
    control_ = std::make_unique<ReportControl>();
    control_->SetConnection([]() -> db::Connection& { return core::de().cn; });
    control_->SetReportFile(rpt);
    control_->SetDestination(Destination::PdfFile);
  }
  void cleanup() {
    control_.reset();
    db_.reset();
  }

  void aNewPdfFollowsTheUmask() {
    const QString pdf = Carpeta() + QStringLiteral("/nuevo.pdf");
    control_->SetPdfFile(pdf);
    const mode_t antes = ::umask(077);
    control_->Print();
    ::umask(antes);
    QVERIFY(testsupport::FileBytes(pdf).startsWith("%PDF"));
    QCOMPARE(QFile::permissions(pdf) & ~(QFileDevice::ExeOwner | QFileDevice::ExeUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
  }

  // The disk fills while the PDF is written: an error naming the file, the earlier PDF as it was, and
  // nothing else left in the folder.
  void aPdfCutShortLeavesTheEarlierOne() {
    const QString pdf = Carpeta() + QStringLiteral("/formulario.pdf");
    {
      QFile f(pdf);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("%PDF earlier print");
    }
    control_->SetPdfFile(pdf);
    try {
      testsupport::LimiteArchivo limite(1000);
      QVERIFY(limite.Ok());
      control_->Print();
      QFAIL("a PDF cut short was reported written");
    } catch (const ReportError& e) {
      QVERIFY2(e.Description().contains(pdf), qPrintable(e.Description()));
    }
    QCOMPARE(testsupport::FileBytes(pdf), QByteArray("%PDF earlier print"));
    QCOMPARE(QDir(Carpeta()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("formulario.pdf")});
  }
};

QTEST_MAIN(TstGuardarPdf)
#include "tst_guardar_pdf.moc"
