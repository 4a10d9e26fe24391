// The main window: caption, menu tree, status bars, start-up with the active taxpayer of the last run,
// the menu gating, shut-down, the program's own formats and the menu items that open other windows.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>
#include <stdexcept>

#include <memory>

#include "core/dataenvironment.h"
#include "shell/frmmenu.h"
#include "core/rutinas_comunes.h"
#include "shell/ventanas.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/sys/regional.h"
#include "platform/sys/settings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/help.h"
#include "platform/ui/msgbox.h"
#include "support/testdb.h"

using core::frmMenu;

namespace {

const QString kCaption = QStringLiteral("Sistema Declaración Jurada Ingresos Brutos");
const QStringList kGated = {"mnuActividadesdelContribuyente", "mnuIntegrantesdelaFirma", "mnuFormulariosVarios",
                            "mnuDeclaracionJuradaAnual", "mnuDeclaracionJuradaMensual"};

QString Version() {
  return QStringLiteral("%1.%2.%3").arg(VORKAL_VERSION_MAJOR).arg(VORKAL_VERSION_MINOR).arg(VORKAL_VERSION_PATCH);
}

QString SavedNIbrutos() {
  return sys::GetSetting(sys::kSettingsApp, sys::kSettingsSection, sys::kSettingsKeyNIbrutos, QStringLiteral("<none>"));
}

void SaveNIbrutos(const QString& value) {
  sys::SaveSetting(sys::kSettingsApp, sys::kSettingsSection, sys::kSettingsKeyNIbrutos, value);
}

}  // namespace

class TstFrmMenu : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<testsupport::ProgramFolder> folder_;
  QString dbPath_;

  // The gated items' enabled state in the order of kGated.
  static QList<bool> Gating(const frmMenu& menu) {
    QList<bool> states;
    for (const QString& name : kGated) states << menu.Menu(name)->isEnabled();
    return states;
  }

 private slots:
  // Each test: a fresh program folder with its database, its own settings file, a user who writes
  // decimals with a comma, and four taxpayers.
  void init() {
    folder_ = std::make_unique<testsupport::ProgramFolder>(QLocale(QLocale::Spanish, QLocale::Argentina));
    QVERIFY(folder_->IsValid());
    dbPath_ = folder_->DatabasePath();
    const QVariantList rows[] = {{12, "PROVISORIO DOCE"}, {999, "ULTIMO PROVISORIO"}, {1000, "MIL EXACTO"},
                                 {1001, "PRIMERO DEFINITIVO"}};
    for (const QVariantList& row : rows)
      folder_->Exec("INSERT INTO Contribuyentes (NIbrutos, Nombre) VALUES (?, ?)", row);
  }

  void cleanup() {
    for (const QString name : {"frmContribuyente", "frmProveedores", "frmImpresionDDJJAnual"})
      core::RegistrarVentana(name, core::MostrarVentanaFn());
    folder_.reset();
  }

  void captionMenuTreeAndStatusBars() {
    frmMenu menu;
    QCOMPARE(menu.objectName(), QStringLiteral("frmMenu"));
    QCOMPARE(menu.windowTitle(), kCaption);
    QVERIFY(menu.Form_Load());
    QCOMPARE(menu.windowTitle(), kCaption + QStringLiteral("  -  Versión ") + Version());

    // Every top-level menu followed by its items, captions with their access keys, "-" for separators.
    const QStringList expected = {
        "mnuAdministracion|A&dministración",
        "mnuSelecciondeContribuyente|&Selección de Contribuyente",
        "mnuContribuyentes|&Contribuyentes ...",
        "mnuProveedores|&Proveedores ...",
        "mnuAgentesdeRecaudacion|Agentes de &Recaudación ...",
        "mnuActividadesdelContribuyente|A&ctividades del Contribuyente ...",
        "mnuIntegrantesdelaFirma|&Integrantes de la Firma ...",
        "mnuRaya|-",
        "mnuVencimientos|&Vencimientos ...",
        "mnuCotizaciones|Cotizaciones ...",
        "mnuProcesos|&Procesos",
        "mnuDeclaracionJuradaAnual|&Declaración Jurada Anual",
        "mnuDeclaracionJuradaMensual|Declaración Jurada &Mensual",
        "mnuImpresion|&Impresión",
        "mnuDDJJMensual|DD.JJ. &Mensual",
        "mnuDDJJAnual|DD.JJ. &Anual",
        "mnuRaya3|-",
        "mnuFormulariosVarios|&Formularios Varios",
        "mnuServicios|Servicios",
        "mnuObtenerDatosExternos|Obtener Datos Externos",
        "mnuRaya30|-",
        "mnuCompactarBasedeDatos|Compactar Base de Datos",
        "mnuRayax|-",
        "mnuImportarDatosVersion61|Importar Datos Versión 6.1 o Superior",
        "mnuRayaxx|-",
        "mnuSalir|&Salir",
    };
    QStringList tree;
    for (QAction* top : menu.menuBar()->actions()) {
      QVERIFY(top->menu());
      tree << top->objectName() + "|" + top->text();
      for (QAction* item : top->menu()->actions())
        tree << item->objectName() + "|" + (item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    QCOMPARE(tree, expected);

    // StatusBar1: the active taxpayer, today's date, "F1 Ayuda"; StatusBar2: five empty panels, hidden.
    auto* bar1 = menu.findChild<QStatusBar*>("StatusBar1");
    QVERIFY(bar1);
    QCOMPARE(menu.findChild<QLabel*>("StatusBar1_Panel3")->text(), QStringLiteral("F1 Ayuda"));
    QCOMPARE(menu.findChild<QLabel*>("StatusBar1_Panel2")->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    auto* bar2 = menu.findChild<QStatusBar*>("StatusBar2");
    QVERIFY(bar2);
    QVERIFY(bar2->isHidden());
    for (int i = 1; i <= 5; ++i) {
      auto* panel = menu.findChild<QLabel*>(QStringLiteral("StatusBar2_Panel%1").arg(i));
      QVERIFY(panel);
      QCOMPARE(panel->text(), QString());
    }
    // Other windows write the second bar through the process-wide services.
    core::SetPanelStatusBar2(1, "  DD.JJ. Anual Seleccionada - Año: 2024");
    core::MostrarStatusBar2(true);
    QCOMPARE(menu.findChild<QLabel*>("StatusBar2_Panel1")->text(), QStringLiteral("  DD.JJ. Anual Seleccionada - Año: 2024"));
    QVERIFY(!bar2->isHidden());
    core::MostrarStatusBar2(false);
    QVERIFY(bar2->isHidden());
    QCOMPARE(ui::HelpContext(&menu), 97);
  }

  // The taxpayer saved at the end of the last run becomes active; the gated items follow.
  void startUpGating_data() {
    QTest::addColumn<QString>("saved");  // "<none>": no value saved
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QList<bool>>("gating");
    const QList<bool> none = {false, false, false, false, false};
    const QList<bool> provisional = {true, true, true, false, false};
    const QList<bool> all = {true, true, true, true, true};
    QTest::newRow("missing") << "<none>" << "" << none;
    QTest::newRow("zero") << "0" << "" << none;
    QTest::newRow("provisional 12") << "12" << "  Contribuyente Activo : 12   -   PROVISORIO DOCE" << provisional;
    QTest::newRow("provisional 999") << "999" << "  Contribuyente Activo : 999   -   ULTIMO PROVISORIO" << provisional;
    QTest::newRow("1000 itself") << "1000" << "  Contribuyente Activo : 1000   -   MIL EXACTO" << provisional;
    QTest::newRow("1001") << "1001" << "  Contribuyente Activo : 1001   -   PRIMERO DEFINITIVO" << all;
    QTest::newRow("number gone") << "4711" << "" << none;
    QTest::newRow("not a number") << "abc" << "" << none;
  }
  void startUpGating() {
    QFETCH(QString, saved);
    QFETCH(QString, panel);
    QFETCH(QList<bool>, gating);
    if (saved != "<none>") SaveNIbrutos(saved);
    frmMenu menu;
    QVERIFY(menu.Form_Load());
    QCOMPARE(menu.findChild<QLabel*>("StatusBar1_Panel1")->text(), panel);
    QCOMPARE(core::Panel1(), panel);
    QCOMPARE(Gating(menu), gating);
    // The other items are never gated.
    for (const QString name : {"mnuSelecciondeContribuyente", "mnuContribuyentes", "mnuProveedores",
                                "mnuCompactarBasedeDatos", "mnuObtenerDatosExternos", "mnuSalir"})
      QVERIFY2(menu.Menu(name)->isEnabled(), qPrintable(name));
    // The active taxpayer is the current row of rsContribuyentes.
    if (!panel.isEmpty())
      QCOMPARE(core::de().rsContribuyentes.Text("NIbrutos"), saved);
    else
      QVERIFY(!core::de().rsContribuyentes.HasCurrent());
  }

  // A long name in panel 1 is cut at the window's edge: the window keeps its size and the date and
  // "F1 Ayuda" panels stay in sight.
  void longNameKeepsTheWindowsWidth() {
    frmMenu menu;
    menu.resize(800, 600);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    menu.SetPanel1(core::TextoContribuyenteActivo(1001, QString(300, QLatin1Char('N'))));
    QCoreApplication::processEvents();
    QCOMPARE(menu.width(), 800);
    QVERIFY(menu.minimumSizeHint().width() <= 800);
    auto* bar = menu.findChild<QStatusBar*>("StatusBar1");
    for (const char* name : {"StatusBar1_Panel2", "StatusBar1_Panel3"}) {
      auto* panel = menu.findChild<QLabel*>(name);
      QTRY_VERIFY2(panel->isVisible() && panel->geometry().right() < bar->width(), name);
    }
    QCOMPARE(menu.Panel1(), core::TextoContribuyenteActivo(1001, QString(300, QLatin1Char('N'))));
    // The same for the declaration bar.
    core::SetPanelStatusBar2(1, QString(300, QLatin1Char('D')));
    core::MostrarStatusBar2(true);
    QCoreApplication::processEvents();
    QVERIFY(menu.minimumSizeHint().width() <= 800);
    core::MostrarStatusBar2(false);
  }

  // The start-up over thousands of taxpayers finds the saved taxpayer in the list. (How long it takes
  // is measured by `make bench`.)
  void startUpOnThousandsOfTaxpayers() {
    {
      db::Connection cn;
      cn.Open(dbPath_);
      db::Transaction tx(cn);
      for (int i = 2000; i < 7000; ++i)
        cn.Execute("INSERT INTO Contribuyentes (NIbrutos, Nombre, DomicilioFiscal) VALUES (?, ?, ?)",
                   {i, QStringLiteral("CONTRIBUYENTE %1").arg(9000 - i), QStringLiteral("CALLE %1").arg(i)});
      tx.Commit();
    }
    SaveNIbrutos("6999");
    frmMenu menu;
    QVERIFY(menu.Form_Load());
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QCOMPARE(core::de().rsContribuyentes.RecordCount(), 5004);
    QCOMPARE(menu.Panel1(), QStringLiteral("  Contribuyente Activo : 6999   -   CONTRIBUYENTE 2001"));
  }

  // A number that is not found leaves no taxpayer active, whatever panel 1 showed before.
  void cargarEntornoNotFoundClearsPanel() {
    SaveNIbrutos("1001");
    frmMenu menu;
    QVERIFY(menu.Form_Load());
    QCOMPARE(Gating(menu), (QList<bool>{true, true, true, true, true}));
    menu.Cargar_Entorno(4711);
    QCOMPARE(menu.Panel1(), QString());
    QCOMPARE(Gating(menu), (QList<bool>{false, false, false, false, false}));
    QVERIFY(core::de().rsContribuyentes.Eof());
    // A number given is searched, not the saved one.
    menu.Cargar_Entorno(12);
    QCOMPARE(menu.Panel1(), QStringLiteral("  Contribuyente Activo : 12   -   PROVISORIO DOCE"));
    QCOMPARE(Gating(menu), (QList<bool>{true, true, true, false, false}));
  }

  // Habilita_Menu reads panel 1 as the caller left it, and the number it is given.
  void habilitaMenu_data() {
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QVariant>("nibrutos");
    QTest::addColumn<QList<bool>>("gating");
    QTest::newRow("empty panel, big number") << "" << QVariant(5000) << QList<bool>{false, false, false, false, false};
    QTest::newRow("panel, 1000") << "x" << QVariant(1000) << QList<bool>{true, true, true, false, false};
    QTest::newRow("panel, 1001") << "x" << QVariant(1001) << QList<bool>{true, true, true, true, true};
    QTest::newRow("panel, 1001 as text") << "x" << QVariant("1001") << QList<bool>{true, true, true, true, true};
    QTest::newRow("panel, 1000.5") << "x" << QVariant(1000.5) << QList<bool>{true, true, true, true, true};
    QTest::newRow("panel, Null") << "x" << QVariant() << QList<bool>{true, true, true, false, false};
  }
  void habilitaMenu() {
    QFETCH(QString, panel);
    QFETCH(QVariant, nibrutos);
    QFETCH(QList<bool>, gating);
    frmMenu menu;
    core::SetPanel1(panel);
    core::Habilita_Menu(nibrutos);
    QCOMPARE(Gating(menu), gating);
  }

  // Quitting saves the active taxpayer ("0" when none) and the next start makes it active again.
  void quittingSavesActiveTaxpayer_data() {
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("written");
    QTest::newRow("none active") << "<none>" << "0";
    QTest::newRow("number gone") << "4711" << "0";
    QTest::newRow("provisional") << "12" << "12";
    QTest::newRow("1001") << "1001" << "1001";
  }
  void quittingSavesActiveTaxpayer() {
    QFETCH(QString, saved);
    QFETCH(QString, written);
    if (saved != "<none>") SaveNIbrutos(saved);
    {
      frmMenu menu;
      QVERIFY(menu.Form_Load());
      menu.show();
      QVERIFY(menu.close());
    }
    QCOMPARE(SavedNIbrutos(), written);

    frmMenu next;
    QVERIFY(next.Form_Load());
    QCOMPARE(next.Panel1().isEmpty(), written == "0");
    if (written != "0") QVERIFY(next.Panel1().startsWith("  Contribuyente Activo : " + written + "   -   "));
  }

  // "&Salir" closes the main window, which saves the taxpayer another window made active.
  void salirSavesTheTaxpayerMadeActiveMeanwhile() {
    SaveNIbrutos("12");
    frmMenu menu;
    QVERIFY(menu.Form_Load());
    menu.show();
    menu.Cargar_Entorno(1001);
    menu.Menu("mnuSalir")->trigger();
    QVERIFY(!menu.isVisible());
    QCOMPARE(SavedNIbrutos(), QStringLiteral("1001"));
  }

  // A missing or unreadable database stops the start-up with a message naming the file.
  void unusableDatabaseIsReported_data() {
    QTest::addColumn<QByteArray>("contents");  // empty: the file is removed
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a database") << QByteArray("this is not a database file, only text. ").repeated(200);
  }
  void unusableDatabaseIsReported() {
    QFETCH(QByteArray, contents);
    QVERIFY(QFile::remove(dbPath_));
    if (!contents.isEmpty()) {
      QFile f(dbPath_);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(contents);
    }
    frmMenu menu;
    QVERIFY(!menu.Form_Load());
    const ui::MsgRecord m = ui::testing::LastMessage();
    QVERIFY2(m.prompt.startsWith("Atención !!!  No se puede abrir la base de datos " + dbPath_), qPrintable(m.prompt));
    QCOMPARE(m.buttons, int(ui::vbCritical));
    QCOMPARE(m.title, QStringLiteral("Atención"));
    // Nothing was created in place of a missing file.
    QCOMPARE(QFile::exists(dbPath_), !contents.isEmpty());
  }

  // The connection opens the database of the program folder by its absolute path, whatever the
  // current directory.
  void databaseOfTheProgramFolder() {
    const QString before = QDir::currentPath();
    QDir::setCurrent(QDir::tempPath());
    frmMenu menu;
    const bool ok = menu.Form_Load();
    QDir::setCurrent(before);
    QVERIFY(ok);
    QCOMPARE(core::de().DatabasePath(), dbPath_);
    QCOMPARE(QFileInfo(core::de().cn.Path()).canonicalFilePath(), QFileInfo(dbPath_).canonicalFilePath());
  }

  // A comma user: the program's formats switch to "." decimals at start and back at exit; the user's
  // locale is never touched.
  void commaUserIsSwitchedAndRestored() {
    const QLocale systemBefore = QLocale::system();
    const QLocale defaultBefore;
    {
      frmMenu menu;
      QVERIFY(menu.Form_Load());
      QCOMPARE(menu.PuntoDecimal, QStringLiteral(","));
      QCOMPARE(sys::Regional().decimal, QStringLiteral("."));
      QCOMPARE(sys::Regional().thousands, QStringLiteral(","));
      QCOMPARE(sys::Regional().shortDate, QStringLiteral("dd/MM/yyyy"));
      QCOMPARE(sys::Regional().time, QStringLiteral("HH:mm:ss"));
      QCOMPARE(sys::Regional().currency, QStringLiteral("$"));
      QCOMPARE(SeparadorDecimal, QStringLiteral("."));
      menu.show();
      menu.close();
    }
    QCOMPARE(sys::Regional().decimal, QStringLiteral(","));
    QCOMPARE(sys::Regional().thousands, QStringLiteral("."));
    QCOMPARE(sys::Regional().shortDate, sys::UserFormats().shortDate);
    QCOMPARE(QLocale::system().name(), systemBefore.name());
    QCOMPARE(QLocale::system().decimalPoint(), systemBefore.decimalPoint());
    QCOMPARE(QLocale().name(), defaultBefore.name());
  }

  // A point user keeps the separators and currency of their own; the program's date and time formats
  // are in force for the run and the user's come back at exit.
  void pointUserIsNotSwitched() {
    sys::CaptureUserFormats(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const QString currency = sys::UserFormats().currency;
    QVERIFY(currency != QStringLiteral("$"));
    {
      frmMenu menu;
      QVERIFY(menu.Form_Load());
      QCOMPARE(menu.PuntoDecimal, QStringLiteral("."));
      QCOMPARE(sys::Regional().currency, currency);  // the switch did not run
      QCOMPARE(sys::Regional().shortDate, QStringLiteral("dd/MM/yyyy"));
      QCOMPARE(SeparadorDecimal, QStringLiteral("."));
      menu.show();
      menu.close();
    }
    QCOMPARE(sys::Regional().currency, currency);
    QCOMPARE(sys::Regional().decimal, QStringLiteral("."));
    QCOMPARE(sys::Regional().shortDate, sys::UserFormats().shortDate);
  }

  // Items whose windows are not in this version say so and the program goes on; registered windows
  // open with the main window as parent.
  void menuItemsOpenRegisteredWindows() {
    frmMenu menu;
    QVERIFY(menu.Form_Load());
    menu.Menu("mnuProveedores")->trigger();
    QCOMPARE(ui::testing::LastMessage().prompt, QStringLiteral("Esta función no está disponible en esta versión."));
    QCOMPARE(ui::testing::LastMessage().buttons, int(ui::vbOKOnly));
    QCOMPARE(ui::testing::LastMessage().title, QStringLiteral("VORKAL"));

    QStringList opened;
    core::RegistrarVentana("frmProveedores", [&](QWidget* parent, int help) {
      QCOMPARE(parent, static_cast<QWidget*>(&menu));
      opened << QStringLiteral("frmProveedores %1").arg(help);
    });
    core::RegistrarVentana("frmImpresionDDJJAnual", [&](QWidget*, int help) {
      opened << QStringLiteral("frmImpresionDDJJAnual %1").arg(help);
    });
    ui::testing::ClearLog();
    menu.Menu("mnuProveedores")->trigger();
    menu.Menu("mnuDDJJAnual")->trigger();
    QCOMPARE(opened, (QStringList{"frmProveedores 0", "frmImpresionDDJJAnual 0"}));
    QVERIFY(ui::testing::Log().isEmpty());
  }

  // A window that fails on a database error while it loads reports it and the menu goes on, with the
  // pointer back to normal.
  void windowFailingToLoadIsReported() {
    frmMenu menu;
    QVERIFY(menu.Form_Load());
    menu.show();
    core::RegistrarVentana("frmProveedores", [](QWidget*, int) {
      throw db::DbError(db::kErrSql, QStringLiteral("no such table: Proveedores"));
    });
    core::RegistrarVentana("frmContribuyente", [](QWidget*, int) {
      throw db::DbError(db::kErrIo, QStringLiteral("disk I/O error"));
    });
    menu.Menu("mnuProveedores")->trigger();
    menu.Menu("mnuContribuyentes")->trigger();
    // Any other failure, an amount out of the money type's range say, is reported the same way.
    core::RegistrarVentana("frmProveedores", [](QWidget*, int) { throw std::overflow_error("importe fuera de rango"); });
    menu.Menu("mnuProveedores")->trigger();
    QCOMPARE(ui::testing::Log().size(), 3);
    QCOMPARE(ui::testing::Log().at(2).prompt, QStringLiteral("importe fuera de rango"));
    QCOMPARE(ui::testing::Log().at(2).buttons, int(ui::vbCritical));
    QCOMPARE(ui::testing::Log().at(0).prompt, QStringLiteral("no such table: Proveedores"));
    QCOMPARE(ui::testing::Log().at(0).buttons, int(ui::vbCritical));
    QCOMPARE(ui::testing::Log().at(0).title, QStringLiteral("VORKAL"));
    QCOMPARE(ui::testing::Log().at(1).prompt, QStringLiteral("disk I/O error"));
    QCOMPARE(ui::CurrentMousePointer(), ui::MousePointer::Default);
    QVERIFY(menu.isVisible());
    QVERIFY(menu.Menu("mnuSalir")->isEnabled());
  }

  // The two taxpayer items: hourglass, the mode, the help context number; the pointer is normal after.
  void taxpayerItems_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("administracion");
    QTest::addColumn<int>("help");
    QTest::newRow("selection") << "mnuSelecciondeContribuyente" << false << 30;
    QTest::newRow("register") << "mnuContribuyentes" << true << 12;
  }
  void taxpayerItems() {
    QFETCH(QString, item);
    QFETCH(bool, administracion);
    QFETCH(int, help);
    frmMenu menu;
    QVERIFY(menu.Form_Load());
    int shownHelp = -1;
    bool mode = !administracion;
    ui::MousePointer pointer = ui::MousePointer::Default;
    core::RegistrarVentana("frmContribuyente", core::MostrarVentanaConModoFn([&](QWidget*, int h, core::ModoVentana m) {
      shownHelp = h;
      mode = m == core::ModoVentana::Registro;
      pointer = ui::CurrentMousePointer();
    }));
    menu.Menu(item)->trigger();
    QCOMPARE(shownHelp, help);
    QCOMPARE(mode, administracion);
    QCOMPARE(pointer, ui::MousePointer::Hourglass);
    QCOMPARE(ui::CurrentMousePointer(), ui::MousePointer::Default);
  }

  // Alt pressed and released alone takes the keyboard to the menu bar, as on the desktop the program
  // came from: "Servicios" has no access key of its own and is reached from there with the arrows.
  void altAloneEntersTheMenuBar() {
    frmMenu menu;
    QVERIFY(menu.Form_Load());
    menu.show();
    menu.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&menu));
    QMenuBar* bar = menu.menuBar();
    QVERIFY(!bar->activeAction());
    QTest::keyClick(&menu, Qt::Key_Alt);
    QTRY_VERIFY(bar->activeAction());
    QCOMPARE(bar->activeAction()->objectName(), QStringLiteral("mnuAdministracion"));
    QTest::keyClick(bar, Qt::Key_Left);
    QCOMPARE(bar->activeAction()->objectName(), QStringLiteral("mnuServicios"));
    QTest::keyClick(bar, Qt::Key_Escape);
    QTRY_VERIFY(!bar->activeAction());
    menu.Form_Unload();
  }

  // F1 opens the help window at the main window's topic.
  void f1OpensHelp() {
    frmMenu menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowActive(&menu));
    QTest::keyClick(&menu, Qt::Key_F1);
    ui::HelpWindow* help = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* h = qobject_cast<ui::HelpWindow*>(w)) help = h;
    QVERIFY(help);
    QCOMPARE(help->Topic(), 97);
    menu.Form_Unload();
  }

  // The logo stands centred a little above the middle, with its frame button around it.
  void logoLayout_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSize>("logo");
    QTest::addColumn<QRect>("logoRect");
    QTest::addColumn<QRect>("frameRect");
    // 800 x 600 px = 12000 x 9000 twips; logo 360 x 140 px = 5400 x 2100 twips:
    // top = (9000 - 2520) / 2 = 3240 tw = 216 px; left = (12000 - 5508) / 2 = 3246 tw = 216.4 px;
    // frame: left 3126 tw, top 3130 tw, 5620 x 2320 tw.
    QTest::newRow("800x600") << QSize(800, 600) << QSize(360, 140) << QRect(216, 216, 360, 140)
                             << QRect(208, 209, 375, 155);
    // 666 x 500 px = 9990 x 7500 tw; logo 3000 x 1500 tw: top = (7500 - 1800) / 2 = 2850 tw = 190 px;
    // left = (9990 - 3060) / 2 = 3465 tw = 231 px; frame: left 3345, top 2740, 3220 x 1720 tw.
    QTest::newRow("odd sizes") << QSize(666, 500) << QSize(200, 100) << QRect(231, 190, 200, 100)
                               << QRect(223, 183, 215, 115);
  }
  void logoLayout() {
    QFETCH(QSize, window);
    QFETCH(QSize, logo);
    QFETCH(QRect, logoRect);
    QFETCH(QRect, frameRect);
    const frmMenu::LogoLayout l = frmMenu::Distribucion_Logo(window, logo);
    QCOMPARE(l.logo, logoRect);
    QCOMPARE(l.frame, frameRect);
  }
  void logoFollowsTheWindow() {
    frmMenu menu;
    menu.resize(900, 700);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    auto* fondo = menu.findChild<QWidget*>("picFondo");
    auto* logo = menu.findChild<QLabel*>("picLogo");
    auto* frame = menu.findChild<QPushButton*>("cmdLogo");
    const frmMenu::LogoLayout expected = frmMenu::Distribucion_Logo(fondo->size(), logo->size());
    QCOMPARE(logo->geometry(), expected.logo);
    QCOMPARE(frame->geometry(), expected.frame);
    menu.resize(640, 480);
    QTRY_COMPARE(logo->geometry(), frmMenu::Distribucion_Logo(fondo->size(), logo->size()).logo);
  }
};

QTEST_MAIN(TstFrmMenu)
#include "tst_frmmenu.moc"
