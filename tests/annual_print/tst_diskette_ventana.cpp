// "Grabar a Diskette" of the annual printing window, driven through its controls: the file of the listed
// declaration written through the save dialog, the cancel box, and the year of the file's extension.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

#include "annual_print/diskette_grabar.h"
#include "annual_print/frmimpresionddjjanual.h"
#include "core/dataenvironment.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/msgbox.h"
#include "support/declaraciones.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"

using annual_print::frmImpresionDDJJAnual;
using core::de;
using namespace testsupport;

namespace {

constexpr qint64 kNib = 1234567;

// A taxpayer with a fiscal locality and a signer, so that both the window's checks and the taxpayer
// query of the file pass.
void Contribuyente() {
  InsertTaxpayer(kNib, QStringLiteral("Núñez"));
  Exec(QStringLiteral("UPDATE Contribuyentes SET CodPostalFiscal = 6300, CodSubPostalFiscal = 0, "
                      "CodPostalComercial = 6300, CodSubPostalComercial = 1, Suscriptor = 'Ana Pérez', "
                      "EnCaracter = 'Socia', TipoDocS = 0, NroDocS = 20111222 WHERE NIbrutos = ?"),
       {kNib});
}


void ElegirGrabarDsk(frmImpresionDDJJAnual* w) {
  QTest::mouseClick(w->OpGrabarDsk, Qt::LeftButton, {}, QPoint(5, w->OpGrabarDsk->height() / 2));
  QVERIFY(w->OpGrabarDsk->isChecked());
  QCOMPARE(w->cmdImprimir->text(), QStringLiteral("Grabar Dsk"));
}

}  // namespace

class TstDisketteVentana : public FormTest<frmImpresionDDJJAnual> {
  Q_OBJECT

  std::unique_ptr<TestDatabase> db_;

 private slots:
  void init() {
    db_ = std::make_unique<TestDatabase>();
    QVERIFY(db_->IsValid());
    Contribuyente();
  }
  void cleanup() {
    w_.reset();
    db_.reset();
  }

  // The declaration of the list's current row is written: its name and extension in the dialog, the
  // success box, the file's first record and its last line.
  void grabaLaDeclaracionListada() {
    InsertAnnual(kNib, 2023, 0, QStringLiteral("2023-01-01"), QStringLiteral("2023-12-31"));
    W().Posiciona(2023, 0);
    QVERIFY(W().cmdImprimir->isEnabled());
    ElegirGrabarDsk(&W());
    const QString path = db_->Folder() + QStringLiteral("/DJ123456.23O");
    ui::testing::QueueFileName(path);
    Click(QStringLiteral("cmdImprimir"));
    const ui::testing::DialogRecord dlg = ui::testing::LastDialog();
    QCOMPARE(dlg.kind, QStringLiteral("Save"));
    QVERIFY2(dlg.value.endsWith(QStringLiteral("DJ123456")), qPrintable(dlg.value));
    QVERIFY2(dlg.prompt.contains(QStringLiteral("Archivo especial (*.23O)")), qPrintable(dlg.prompt));
    const ui::MsgRecord m = ui::testing::LastMessage();
    QCOMPARE(ui::testing::Log().size(), 1);
    QCOMPARE(m.title, QStringLiteral("Proceso Terminado"));
    QVERIFY2(m.prompt.endsWith(path), qPrintable(m.prompt));
    const QByteArray bytes = testsupport::FileBytes(path);
    const QList<QByteArray> lineas = bytes.split('\n');
    QCOMPARE(lineas.size(), 4);  // records 1, 3 and 7, and nothing after the last CR LF
    QVERIFY(lineas.last().isEmpty());
    QVERIFY(lineas[0].startsWith("\"112345672023001"));
    QCOMPARE(lineas[0].size(), 571 + 1);  // the record between its quotes, and CR
    QVERIFY(lineas[0].endsWith("010205\"\r"));
    // 1234567 + 2023 + 0 + 1 (an original) + 125 = 1236716; / 0.0739125 = 16732163.
    QCOMPARE(lineas[2], QByteArray("\"7123456720230012163\"\r"));
  }

  // Cancelled in the save dialog: the cancel box, and no file.
  void cancelarNoGraba() {
    InsertAnnual(kNib, 2023, 0, QStringLiteral("2023-01-01"), QStringLiteral("2023-12-31"));
    W().Posiciona(2023, 0);
    ElegirGrabarDsk(&W());
    ui::testing::QueueFileName(QString());
    Click(QStringLiteral("cmdImprimir"));
    QCOMPARE(ui::testing::LastDialog().kind, QStringLiteral("Save"));
    COMPARE_ONLY_MESSAGE(annual_print::TextoCancelado(), ui::vbOKOnly, QStringLiteral("VORKAL"));
    QVERIFY(QDir(db_->Folder()).entryList({QStringLiteral("*.23O")}, QDir::Files).isEmpty());
    QCOMPARE(ui::CurrentMousePointer(), ui::MousePointer::Default);
  }

  // The window's own check comes first: a listed year without declarations opens no dialog.
  void sinDeclaracionesNoPreguntaArchivo() {
    W().Posiciona(1999, 0);
    ElegirGrabarDsk(&W());
    Click(QStringLiteral("cmdImprimir"));
    QCOMPARE(ui::testing::LastDialog().kind, QString());
    COMPARE_ONLY_MESSAGE(annual_print::kSinDeclaraciones, ui::vbCritical | ui::vbOKOnly, QStringLiteral("Atención"));
  }

  // Opened from the menu the year box shows last year and the list holds last year's declarations; the
  // file of one of them takes that year's extension.
  void desdeElMenuExtensionDelAnioListado() {
    const int actual = QDate::currentDate().year() - 1;
    InsertAnnual(kNib, actual, 0, QStringLiteral("%1-01-01").arg(actual), QStringLiteral("%1-12-31").arg(actual));
    frmImpresionDDJJAnual::Mostrar(nullptr, 0);
    frmImpresionDDJJAnual* w = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<frmImpresionDDJJAnual*>(t); f && f->isVisible()) w = f;
    QVERIFY(w != nullptr);
    QCOMPARE(w->txtSel_0->text(), QString::number(actual));
    ElegirGrabarDsk(w);
    const QString extension = QString::number(actual).right(2) + QLatin1Char('O');
    const QString path = db_->Folder() + QStringLiteral("/DJ123456.") + extension;
    ui::testing::QueueFileName(path);
    ClickEnabled(w, QStringLiteral("cmdImprimir"));
    const ui::testing::DialogRecord dlg = ui::testing::LastDialog();
    QVERIFY2(dlg.prompt.contains(QStringLiteral("Archivo especial (*.%1)").arg(extension)), qPrintable(dlg.prompt));
    QCOMPARE(ui::testing::LastMessage().title, QStringLiteral("Proceso Terminado"));
    QVERIFY(testsupport::FileBytes(path).startsWith("\"11234567" + QByteArray::number(actual) + "001"));
    w->close();
    QTest::qWait(0);
  }
};

QTEST_MAIN(TstDisketteVentana)
#include "tst_diskette_ventana.moc"
