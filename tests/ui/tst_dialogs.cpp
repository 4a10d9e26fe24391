// Input boxes, file dialogs, the common dialog, modal windows and the mouse pointer, in test mode: queued
// answers, the log, scripted modal windows (also one opened from inside another), and nothing blocks.
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/ui/binding.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/save_file_dialog.h"
#include "support/database_file.h"

using namespace ui;

namespace {

// A look-up in the manner of the program's: a grid over a recordset and two buttons; "Seleccionar"
// disables "Salir" and hides the window, "Salir" disables "Seleccionar" and hides it.
class LookUp : public QDialog {
 public:
  LookUp(db::Recordset* rs, QWidget* parent = nullptr) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAyudaLocalidades"));
    setWindowTitle(QStringLiteral("Ayuda de Localidades"));
    grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("DataGrid1"));
    grid->SetDataSource(rs);
    cmdSeleccion = new QPushButton(QStringLiteral("Seleccionar"), this);
    cmdSeleccion->setObjectName(QStringLiteral("cmdSeleccion"));
    cmdSalir = new QPushButton(QStringLiteral("Salir"), this);
    cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid);
    layout->addWidget(cmdSeleccion);
    layout->addWidget(cmdSalir);
    connect(cmdSeleccion, &QPushButton::clicked, this, [this] {
      cmdSalir->setEnabled(false);
      hide();
    });
    connect(cmdSalir, &QPushButton::clicked, this, [this] {
      cmdSeleccion->setEnabled(false);
      hide();
    });
  }
  DataGrid* grid;
  QPushButton* cmdSeleccion;
  QPushButton* cmdSalir;
};

// A window that opens the look-up modally from its button and copies the choice.
class Caller : public QDialog {
 public:
  explicit Caller(db::Recordset* rs) : rs_(rs) {
    setObjectName(QStringLiteral("frmProveedores"));
    cmdLocalidad = new QPushButton(QStringLiteral("...."), this);
    cmdLocalidad->setObjectName(QStringLiteral("cmdLocalidad"));
    txtLocalidad = new QLineEdit(this);
    connect(cmdLocalidad, &QPushButton::clicked, this, [this] {
      Hourglass busy;
      LookUp look(rs_, this);
      ShowModal(&look);
      if (look.cmdSeleccion->isEnabled() && rs_->HasCurrent()) txtLocalidad->setText(rs_->Text(QStringLiteral("Localidad")));
    });
  }
  QPushButton* cmdLocalidad;
  QLineEdit* txtLocalidad;

 private:
  db::Recordset* rs_;
};

// A window that refuses to close until its work is done.
class Busy : public QDialog {
 public:
  Busy() { setObjectName(QStringLiteral("frmOcupado")); }
  bool done = false;

 protected:
  void closeEvent(QCloseEvent* e) override {
    if (done)
      e->accept();
    else
      e->ignore();
  }
};

}  // namespace

class TstDialogs : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

 private slots:
  void init() {
    testing::SetTestMode(true);
    testing::ClearLog();
    testing::ClearDialogs();
  }

  void inputBox() {
    testing::QueueInput(QStringLiteral("SAN"));
    testing::QueueInput(QString());  // Cancel
    QCOMPARE(InputBox(QStringLiteral("Ingrese Nombre a Buscar"), QStringLiteral("Busqueda por Nombre")),
             QStringLiteral("SAN"));
    QCOMPARE(InputBox(QStringLiteral("Ingrese Cód. Postal a Buscar"), QStringLiteral("Busqueda por Código Postal")),
             QString());
    // Nothing queued: the box answers with its default text; no title of its own shows the program's.
    QCOMPARE(InputBox(QStringLiteral("Año"), QString(), QStringLiteral("2016")), QStringLiteral("2016"));

    const QList<testing::DialogRecord>& log = testing::DialogLog();
    QCOMPARE(log.size(), 3);
    QCOMPARE(log[0].kind, QStringLiteral("InputBox"));
    QCOMPARE(log[0].prompt, QStringLiteral("Ingrese Nombre a Buscar"));
    QCOMPARE(log[0].title, QStringLiteral("Busqueda por Nombre"));
    QCOMPARE(log[1].answer, QString());
    QCOMPARE(log[2].title, QStringLiteral("VORKAL"));
    QCOMPARE(log[2].value, QStringLiteral("2016"));
    QVERIFY(testing::Log().isEmpty());  // message boxes keep a log of their own
  }

  void fileDialogs() {
    const QString chosen = QDir(dir_.path()).filePath(QStringLiteral("DJM_1001.txt"));
    testing::QueueFileName(chosen);
    QCOMPARE(GetSaveFileName(QStringLiteral("Guardar"), QStringLiteral("Texto (*.txt)|*.txt"), dir_.path(),
                             QStringLiteral("DJM_1001.txt")),
             chosen);
    QCOMPARE(testing::LastDialog().kind, QStringLiteral("Save"));
    QCOMPARE(testing::LastDialog().value, chosen);
    QCOMPARE(testing::LastDialog().prompt, QStringLiteral("Texto (*.txt)|*.txt"));
    // Nothing queued: cancelled.
    QCOMPARE(GetOpenFileName(QStringLiteral("Abrir")), QString());
    QCOMPARE(testing::LastDialog().kind, QStringLiteral("Open"));
    // A relative answer comes back absolute.
    testing::QueueFileName(QStringLiteral("relativo.txt"));
    QVERIFY(QFileInfo(GetOpenFileName(QString())).isAbsolute());
  }

  void commonDialog() {
    CommonDialog dlg;
    dlg.FileName = QDir(dir_.path()).filePath(QStringLiteral("1001_2016_0"));
    dlg.DefaultExt = QStringLiteral("txt");
    dlg.Filter = QStringLiteral("Archivos de texto (*.txt)|*.txt");
    testing::QueueFileName(dlg.FileName);
    QVERIFY(dlg.ShowSave());
    QCOMPARE(dlg.FileName, QDir(dir_.path()).filePath(QStringLiteral("1001_2016_0.txt")));
    QCOMPARE(testing::LastDialog().value, QDir(dir_.path()).filePath(QStringLiteral("1001_2016_0")));

    // The next use finds what the last one left; a cancel empties the name.
    QVERIFY(!dlg.ShowOpen());
    QCOMPARE(testing::LastDialog().value, QDir(dir_.path()).filePath(QStringLiteral("1001_2016_0.txt")));
    QCOMPARE(dlg.FileName, QString());

    // With CancelError a cancel is an error numbered 32755.
    dlg.CancelError = true;
    try {
      dlg.ShowSave();
      QFAIL("a cancel must raise the dialog's cancel error");
    } catch (const CommonDialog::Cancelled& e) {
      QCOMPARE(e.Number(), 32755);
    }
  }

  // A save asks before it gives the name of a file that exists, about the file it will write: the name
  // as typed with the extension the save adds, however it was typed. "No" (also the default answer)
  // keeps the dialog open: the next name typed, or Cancel. Both the plain save and the common dialog.
  void aSaveAsksBeforeReplacingTheFileItWillWrite_data() {
    QTest::addColumn<QString>("ext");         // the extension the save adds
    QTest::addColumn<QStringList>("typed");   // the names typed in the dialog, in order
    QTest::addColumn<QList<int>>("answers");  // to the questions, in order
    QTest::addColumn<QStringList>("asked");   // the files asked about
    QTest::addColumn<QString>("chosen");      // the file that will be written; "" = cancelled
    const QList<int> yes{vbYes}, no{vbNo}, none;
    QTest::newRow("proposed name without extension, Yes")
        << "23O" << QStringList{"DJ123456"} << yes << QStringList{"DJ123456.23O"} << "DJ123456.23O";
    QTest::newRow("proposed name without extension, No")
        << "23O" << QStringList{"DJ123456"} << no << QStringList{"DJ123456.23O"} << "";
    QTest::newRow("no answer is No") << "23O" << QStringList{"DJ123456"} << none << QStringList{"DJ123456.23O"} << "";
    QTest::newRow("typed with its extension, Yes")
        << "23O" << QStringList{"DJ123456.23O"} << yes << QStringList{"DJ123456.23O"} << "DJ123456.23O";
    QTest::newRow("extension given with its dot")
        << ".23O" << QStringList{"DJ123456"} << yes << QStringList{"DJ123456.23O"} << "DJ123456.23O";
    QTest::newRow("No, then a new name") << "23O" << QStringList{"DJ123456", "DJ999999"} << no
                                         << QStringList{"DJ123456.23O"} << "DJ999999.23O";
    QTest::newRow("No twice, then Yes") << "23O" << QStringList{"DJ123456", "informe.pdf", "DJ123456.23O"}
                                        << QList<int>{vbNo, vbNo, vbYes}
                                        << QStringList{"DJ123456.23O", "informe.pdf", "DJ123456.23O"}
                                        << "DJ123456.23O";
    QTest::newRow("a new name is not asked about")
        << "23O" << QStringList{"DJ999999"} << none << QStringList() << "DJ999999.23O";
    QTest::newRow("another extension typed stays")
        << "23O" << QStringList{"DJ123456.txt"} << none << QStringList() << "DJ123456.txt";
    QTest::newRow("no extension to add, existing")
        << "" << QStringList{"informe.pdf"} << yes << QStringList{"informe.pdf"} << "informe.pdf";
    QTest::newRow("no extension to add, name without one")
        << "" << QStringList{"DJ123456"} << none << QStringList() << "DJ123456";
  }
  void aSaveAsksBeforeReplacingTheFileItWillWrite() {
    QFETCH(QString, ext);
    QFETCH(QStringList, typed);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, asked);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    const QDir carpeta(dir.path());
    testsupport::WriteFileBytes(carpeta.filePath(QStringLiteral("DJ123456.23O")), "earlier");
    testsupport::WriteFileBytes(carpeta.filePath(QStringLiteral("informe.pdf")), "earlier");
    const QString esperado = chosen.isEmpty() ? QString() : carpeta.filePath(chosen);
    for (const bool common : {false, true}) {
      testing::ClearLog();
      testing::ClearDialogs();
      for (const QString& nombre : typed) testing::QueueFileName(carpeta.filePath(nombre));
      for (const int answer : answers) testing::QueueAnswer(answer);
      if (common) {
        CommonDialog dlg;
        dlg.FileName = carpeta.filePath(QStringLiteral("DJ123456"));
        dlg.DefaultExt = ext;
        QCOMPARE(dlg.ShowSave(), !chosen.isEmpty());
        QCOMPARE(dlg.FileName, esperado);
      } else {
        QCOMPARE(GetSaveFileName(QString(), QStringLiteral("Archivo especial (*.23O)"), dir.path(),
                                 QStringLiteral("DJ123456"), ext),
                 esperado);
      }
      QCOMPARE(testing::DialogLog().size(), 1);  // one dialog, however many names were typed in it
      QCOMPARE(testing::LastDialog().answer, esperado);
      QStringList preguntados;
      for (const MsgRecord& m : testing::Log()) {
        QCOMPARE(m.title, QStringLiteral("Guardar como"));
        QCOMPARE(m.buttons, vbYesNo | vbExclamation | vbDefaultButton2);
        const QString sufijo = QStringLiteral(" ya existe.\r\n¿Desea reemplazarlo?");
        QVERIFY2(m.prompt.endsWith(sufijo), qPrintable(m.prompt));
        preguntados << m.prompt.chopped(sufijo.size());
      }
      QCOMPARE(preguntados, asked);
    }
    // Asking writes nothing.
    QCOMPARE(testsupport::FileBytes(carpeta.filePath(QStringLiteral("DJ123456.23O"))), QByteArray("earlier"));
    QCOMPARE(carpeta.entryList(QDir::Files), QStringList({QStringLiteral("DJ123456.23O"), QStringLiteral("informe.pdf")}));
  }

  // The real save dialog, shown without a modal loop and accepted as its Save button does: it asks about
  // the file it will write, the name typed with the extension added, and stays open on a No.
  void theRealSaveDialogAsksAboutTheFileItWillWrite_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");  // to the question; 0: no question is asked
    QTest::addColumn<bool>("accepted");
    QTest::newRow("proposed name, Yes") << "DJ123456" << int(vbYes) << true;
    QTest::newRow("proposed name, No") << "DJ123456" << int(vbNo) << false;
    QTest::newRow("with its extension, Yes") << "DJ123456.23O" << int(vbYes) << true;
    QTest::newRow("with its extension, No") << "DJ123456.23O" << int(vbNo) << false;
    QTest::newRow("a new name") << "DJ999999" << 0 << true;
  }
  void theRealSaveDialogAsksAboutTheFileItWillWrite() {
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    const QDir carpeta(dir.path());
    testsupport::WriteFileBytes(carpeta.filePath(QStringLiteral("DJ123456.23O")), "earlier");
    SaveFileDialog dialogo(nullptr, QStringLiteral("Guardar como"), carpeta.filePath(QStringLiteral("DJ123456")),
                           QStringLiteral("Archivo especial (*.23O)"), QStringLiteral("23O"));
    dialogo.show();
    dialogo.selectFile(carpeta.filePath(typed));
    if (answer) testing::QueueAnswer(answer);
    dialogo.accept();
    QCOMPARE(dialogo.result() == QDialog::Accepted, accepted);
    QCOMPARE(dialogo.isVisible(), !accepted);
    if (answer) {
      QCOMPARE(testing::Log().size(), 1);
      QCOMPARE(testing::LastMessage().prompt, QStringLiteral("DJ123456.23O ya existe.\r\n¿Desea reemplazarlo?"));
      QCOMPARE(testing::LastMessage().title, QStringLiteral("Guardar como"));
      QCOMPARE(testing::LastMessage().buttons, vbYesNo | vbExclamation | vbDefaultButton2);
    } else {
      QVERIFY(testing::Log().isEmpty());
    }
    const QString esperado = typed.endsWith(QStringLiteral(".23O")) ? typed : typed + QStringLiteral(".23O");
    QCOMPARE(dialogo.Chosen(), carpeta.filePath(esperado));
    dialogo.hide();
    QCOMPARE(testsupport::FileBytes(carpeta.filePath(QStringLiteral("DJ123456.23O"))), QByteArray("earlier"));
  }

  void modalWindowWithoutHandlerIsClosed() {
    QDialog w;
    w.setObjectName(QStringLiteral("frmCotizacion"));
    w.setWindowTitle(QStringLiteral("Cotizaciones"));
    QCOMPARE(ShowModal(&w), int(QDialog::Rejected));
    QVERIFY(!w.isVisible());
    QCOMPARE(testing::LastDialog().kind, QStringLiteral("ShowModal"));
    QCOMPARE(testing::LastDialog().prompt, QStringLiteral("frmCotizacion"));
    QCOMPARE(testing::LastDialog().title, QStringLiteral("Cotizaciones"));
    QCOMPARE(testing::LastDialog().answer, QStringLiteral("closed"));
  }

  void modalHandlerDrivesTheWindow() {
    QDialog w;
    w.setObjectName(QStringLiteral("frmNuevaDDJJ"));
    auto* ok = new QPushButton(QStringLiteral("Aceptar"), &w);
    ok->setObjectName(QStringLiteral("cmdAceptar"));
    QObject::connect(ok, &QPushButton::clicked, &w, &QDialog::accept);
    bool visibleInHandler = false;
    testing::OnModal(QStringLiteral("frmNuevaDDJJ"), [&](QDialog* d) {
      visibleInHandler = d->isVisible();
      QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
    });
    QCOMPARE(ShowModal(&w), int(QDialog::Accepted));
    QVERIFY(visibleInHandler);
    QCOMPARE(testing::LastDialog().answer, QStringLiteral("handled"));
    // Registered handlers stay for the next show.
    QCOMPARE(ShowModal(&w), int(QDialog::Accepted));
    // A window that deletes itself on close is gone, safely.
    auto* gone = new QDialog;
    gone->setObjectName(QStringLiteral("frmNuevaDDJJ"));
    gone->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QDialog> guard(gone);
    testing::OnModal(QStringLiteral("frmNuevaDDJJ"), nullptr);
    ShowModal(gone);
    QVERIFY(guard.isNull());
  }

  void nestedModalLookUp() {
    const QString path = QDir(dir_.path()).filePath(QStringLiteral("lookup.db"));
    QFile::remove(path);
    db::Connection cn;
    cn.Create(path);
    cn.ExecuteScript(QStringLiteral(
        "CREATE TABLE TSLocalidades (CodPostal INTEGER, CodSubPostal INTEGER, Localidad TEXT);"
        "INSERT INTO TSLocalidades VALUES (6300, 0, 'VILLA CENTRO'), (6360, 0, 'PUEBLO NUEVO'), "
        "(6330, 0, 'LAS TOSCAS');"));
    db::Recordset rs;
    rs.Open(cn, QStringLiteral("SELECT * FROM TSLocalidades ORDER BY Localidad"));

    // The window under test opens the look-up; the test chooses the second row and presses Select.
    Caller caller(&rs);
    testing::OnModal(QStringLiteral("frmProveedores"), [](QDialog* d) {
      d->findChild<QPushButton*>(QStringLiteral("cmdLocalidad"))->click();
    });
    testing::OnModal(QStringLiteral("frmAyudaLocalidades"), [](QDialog* d) {
      auto* grid = d->findChild<DataGrid*>(QStringLiteral("DataGrid1"));
      grid->selectRow(1);
      QVERIFY(CurrentMousePointer() == MousePointer::Hourglass);
      QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdSeleccion")), Qt::LeftButton);
    });
    ShowModal(&caller);
    QCOMPARE(caller.txtLocalidad->text(), QStringLiteral("PUEBLO NUEVO"));
    QVERIFY(CurrentMousePointer() == MousePointer::Default);
    QCOMPARE(testing::DialogLog().size(), 2);
    QCOMPARE(testing::DialogLog()[0].prompt, QStringLiteral("frmAyudaLocalidades"));  // the inner one ends first
    QCOMPARE(testing::DialogLog()[1].prompt, QStringLiteral("frmProveedores"));

    // Leaving the look-up with Salir is a cancel: nothing is copied.
    caller.txtLocalidad->clear();
    testing::OnModal(QStringLiteral("frmAyudaLocalidades"), [](QDialog* d) {
      d->findChild<DataGrid*>(QStringLiteral("DataGrid1"))->selectRow(2);
      d->findChild<QPushButton*>(QStringLiteral("cmdSalir"))->click();
    });
    caller.cmdLocalidad->click();  // outside a modal show too
    QCOMPARE(caller.txtLocalidad->text(), QString());
  }

  void modalWindowThatWillNotClose() {
    Busy w;
    ShowModal(&w);
    QVERIFY(!w.isVisible());  // hidden all the same, so the test goes on
    QCOMPARE(testing::LastDialog().answer, QStringLiteral("closed, refused close"));
    w.done = true;
    testing::OnModal(QStringLiteral("frmOcupado"), [](QDialog*) {});
    ShowModal(&w);
    QCOMPARE(testing::LastDialog().answer, QStringLiteral("handled"));
  }

  void hourglass() {
    QVERIFY(CurrentMousePointer() == MousePointer::Default);
    {
      Hourglass busy;
      QVERIFY(CurrentMousePointer() == MousePointer::Hourglass);
      QVERIFY(QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor);
      {
        Hourglass inner;
        QVERIFY(CurrentMousePointer() == MousePointer::Hourglass);
      }
      QVERIFY(CurrentMousePointer() == MousePointer::Hourglass);
    }
    QVERIFY(CurrentMousePointer() == MousePointer::Default);
    QVERIFY(!QGuiApplication::overrideCursor());

    // A caller sets the hourglass and the window it opens puts the pointer back when it loads.
    SetMousePointer(MousePointer::Hourglass);
    {
      Hourglass loading;
      SetMousePointer(MousePointer::Default);
    }
    QVERIFY(CurrentMousePointer() == MousePointer::Hourglass);  // what was in force before
    SetMousePointer(MousePointer::Default);
    QVERIFY(!QGuiApplication::overrideCursor());
  }
};

QTEST_MAIN(TstDialogs)
#include "tst_dialogs.moc"
