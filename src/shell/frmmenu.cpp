// The main window: start-up, the main menu, the status bars and shut-down.
#include "shell/frmmenu.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

#include "core/compactacion.h"
#include "core/dataenvironment.h"
#include "core/numero_inscripcion.h"
#include "platform/sys/val.h"
#include "shell/frmacercade.h"
#include "core/rutinas_comunes.h"
#include "platform/db/error.h"
#include "platform/sys/bloqueo.h"
#include "platform/sys/regional.h"
#include "platform/sys/regional_switch.h"
#include "platform/sys/restos.h"
#include "platform/sys/settings.h"
#include "platform/sys/vbformat.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/help.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/events.h"

#ifndef VORKAL_VERSION_MAJOR
// Each part falls back to 0 when the build does not define it, which makes the version 0.0.0.
#define VORKAL_VERSION_MAJOR 0
#endif
#ifndef VORKAL_VERSION_MINOR
#define VORKAL_VERSION_MINOR 0
#endif
#ifndef VORKAL_VERSION_PATCH
#define VORKAL_VERSION_PATCH 0
#endif

namespace core {
namespace {

// Set at the end of the constructor and cleared in the destructor. The free functions below test
// it to choose between the window's widgets and the values kept by SinVentana. It does not own the
// window.
frmMenu* g_menu = nullptr;

// What the services keep while no main window exists.
struct PanelesSinVentana {
  QString panel1;
  // Index 0 holds panel 1 and index 4 holds panel 5. A window created later does not take these
  // texts over.
  QString statusBar2[5];
  bool statusBar2Visible = false;
};

PanelesSinVentana& SinVentana() {
  static PanelesSinVentana p;
  return p;
}

// An empty string means that no folder has been set, and CarpetaPrograma then looks further.
QString& Carpeta() {
  static QString carpeta;
  return carpeta;
}

const QString kMensajeCompactar = QStringLiteral(
    "Este procedimiento compacta la base de datos depurándola de aquellos registros que han sido "
    "eliminados, esto permite optimizar el espacio en disco y mejorar la performance del sistema.");
const QString kMensajeCompactar2 = QStringLiteral(
    "Aunque el procedimiento es suficientemente seguro, se recomienda tener una copia de seguridad de la "
    "base.");

// Twips to pixels and back, at the 15 twips per pixel of a 96 dpi screen.
constexpr double kTwipsPorPixel = 15.0;

// The program's own date and time formats, put in force for this process before the splash checks
// them; the separators follow the user's until the switch (Form_Load).
void FormatosFechaHoraDelPrograma() {
  sys::SetRegionalItem(sys::RegionalItem::ShortDate, QStringLiteral("dd/MM/yyyy"));
  sys::SetRegionalItem(sys::RegionalItem::TimeFormat, QStringLiteral("HH:mm:ss"));
}

// The counterpart of FormatosFechaHoraDelPrograma: it puts the user's own values of the same two
// items back in force. An item added to one function belongs in the other too.
void FormatosFechaHoraDelUsuario() {
  sys::SetRegionalItem(sys::RegionalItem::ShortDate, sys::UserRegionalItem(sys::RegionalItem::ShortDate));
  sys::SetRegionalItem(sys::RegionalItem::TimeFormat, sys::UserRegionalItem(sys::RegionalItem::TimeFormat));
}

}  // namespace

// ---------------------------------------------------------------- the main menu

// The main menu, one line per top menu, item or separator, in screen order. An item opens a window
// through the window registry (its form name, help context and mode) or runs a handler of the main
// window; `needs` gates it (Habilita_Menu). Adding a menu item is one line here.
const std::vector<frmMenu::MenuItem>& frmMenu::MenuItems() {
  using I = MenuItem;
  constexpr auto Registro = ModoVentana::Registro;
  constexpr auto Seleccion = ModoVentana::Seleccion;
  // The fields are positional, in the order declared in MenuItem, so a handler row has to fill in
  // every field before its handler. A Top row must come before its items and separators, because
  // BuildMenus adds them to the last menu opened. The names are the keys by which Menu() and
  // Habilita_Menu find the actions. The table is static because the menu actions keep references
  // to its rows for as long as they exist.
  static const std::vector<MenuItem> items = {
      {I::Top, "mnuAdministracion", "A&dministración"},
      {I::Item, "mnuSelecciondeContribuyente", "&Selección de Contribuyente", "frmContribuyente", 30, Seleccion, I::Always, true},
      {I::Item, "mnuContribuyentes", "&Contribuyentes ...", "frmContribuyente", 12, Registro, I::Always, true},
      {I::Item, "mnuProveedores", "&Proveedores ...", "frmProveedores"},
      {I::Item, "mnuAgentesdeRecaudacion", "Agentes de &Recaudación ...", "frmAgenteRetencion"},
      {I::Item, "mnuActividadesdelContribuyente", "A&ctividades del Contribuyente ...", "frmActividadesxContribuyente", 0, Registro, I::ActiveTaxpayer},
      {I::Item, "mnuIntegrantesdelaFirma", "&Integrantes de la Firma ...", "frmIntegrantes", 0, Registro, I::ActiveTaxpayer},
      {I::Separator, "mnuRaya"},
      {I::Item, "mnuVencimientos", "&Vencimientos ...", "frmVencimientos"},
      {I::Item, "mnuCotizaciones", "Cotizaciones ...", "frmCotizacion"},

      {I::Top, "mnuProcesos", "&Procesos"},
      {I::Item, "mnuDeclaracionJuradaAnual", "&Declaración Jurada Anual", "frmHeadDDJJ", 0, Registro, I::RealNumber},
      {I::Item, "mnuDeclaracionJuradaMensual", "Declaración Jurada &Mensual", "frmHeadDDJJm", 0, Registro, I::RealNumber},

      {I::Top, "mnuImpresion", "&Impresión"},
      {I::Item, "mnuDDJJMensual", "DD.JJ. &Mensual", "frmImpresionDDJJMensual"},
      {I::Item, "mnuDDJJAnual", "DD.JJ. &Anual", "frmImpresionDDJJAnual"},
      {I::Separator, "mnuRaya3"},
      {I::Item, "mnuFormulariosVarios", "&Formularios Varios", "frmImpresion", 0, Registro, I::ActiveTaxpayer},

      {I::Top, "mnuServicios", "Servicios"},
      {I::Item, "mnuObtenerDatosExternos", "Obtener Datos Externos", "frmImportar"},
      {I::Separator, "mnuRaya30"},
      {I::Item, "mnuCompactarBasedeDatos", "Compactar Base de Datos", nullptr, 0, Registro, I::Always, false, &frmMenu::mnuCompactarBasedeDatos_Click},
      {I::Separator, "mnuRayax"},
      {I::Item, "mnuImportarDatosVersion61", "Importar Datos Versión 6.1 o Superior", "frmImportarDatos"},
      {I::Separator, "mnuRayaxx"},
      {I::Item, "mnuSalir", "&Salir", nullptr, 0, Registro, I::Always, false, &frmMenu::mnuSalir_Click},
  };
  return items;
}

// ---------------------------------------------------------------- process-wide services

QString VersionPrograma() {
  // Version parts 2, 1 and 0 give "2.1.0".
  return QStringLiteral("%1.%2.%3").arg(VORKAL_VERSION_MAJOR).arg(VORKAL_VERSION_MINOR).arg(VORKAL_VERSION_PATCH);
}

// Without a window, one static dialog keeps its properties between calls. With one, the reference
// points into the window, so it must not be kept beyond the window's life.
ui::CommonDialog& DialogoComun() {
  static ui::CommonDialog sinVentana;
  return g_menu ? g_menu->CommonDialog1 : sinVentana;
}

// The first answer found wins: the folder set by SetCarpetaPrograma, then the folder held, then
// the folder of the executable.
QString CarpetaPrograma() {
  if (!Carpeta().isEmpty()) return Carpeta();
  // Once held, the folder held, by its path now: the program's path (which Qt keeps from the start) may
  // lead to another folder by then.
  const QString tenida = sys::CarpetaDelPrograma();
  if (!tenida.isEmpty()) return tenida;
  // Qt knows the executable's folder only through an application object; without one the current
  // directory is used.
  return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

// A relative path is made absolute here, so a later change of the current directory does not move
// the program folder.
void SetCarpetaPrograma(const QString& path) {
  Carpeta() = path.isEmpty() ? QString() : QDir(path).absolutePath();
}

// The path is worked out at each call and not stored, so it follows a change of the program
// folder.
QString RutaBaseDatos() { return QDir(CarpetaPrograma()).absoluteFilePath(sys::kArchivoBase); }

QString TextoContribuyenteActivo(const QVariant& NIbrutos, const QVariant& Nombre) {
  QString numero = NIbrutos.toString();
  bool ok = false;
  const double d = NIbrutos.toDouble(&ok);
  // A whole number held as a double is written as plain digits, without a decimal part or an
  // exponent: 30123456789.0 becomes 30123456789. The limit of 1e15 keeps the cast within qint64
  // and the value exact in a double. A value that is not a number keeps its own text.
  if (ok && d == std::floor(d) && std::fabs(d) < 1e15) numero = QString::number(static_cast<qint64>(d));
  return QStringLiteral("  Contribuyente Activo : ") + numero + QStringLiteral("   -   ") + Nombre.toString();
}

frmMenu* MenuPrincipal() { return g_menu; }

QString Panel1() { return g_menu ? g_menu->Panel1() : SinVentana().panel1; }

void SetPanel1(const QString& text) {
  if (g_menu)
    g_menu->SetPanel1(text);
  else
    SinVentana().panel1 = text;
}

// Panels count from 1 and the arrays from 0. A number outside 1 to 5 gives an empty text.
QString PanelStatusBar2(int i) {
  if (i < 1 || i > 5) return QString();
  if (g_menu) return g_menu->PanelStatusBar2(i)->text();
  return SinVentana().statusBar2[i - 1];
}

void SetPanelStatusBar2(int i, const QString& text) {
  // A number outside 1 to 5 is ignored, which also keeps the array index and the label pointer
  // below valid.
  if (i < 1 || i > 5) return;
  if (g_menu)
    g_menu->PanelStatusBar2(i)->setText(text);
  else
    SinVentana().statusBar2[i - 1] = text;
}

void MostrarStatusBar2(bool visible) {
  if (g_menu)
    g_menu->StatusBar2()->setVisible(visible);
  else
    SinVentana().statusBar2Visible = visible;
}

bool StatusBar2Visible() {
  // isHidden tells whether the bar itself was hidden. isVisible would also be false while the main
  // window is not yet shown, whatever MostrarStatusBar2 had asked for.
  return g_menu ? !g_menu->StatusBar2()->isHidden() : SinVentana().statusBar2Visible;
}

void Habilita_Menu(const QVariant& NIbrutos) {
  if (g_menu) g_menu->Habilita_Menu(NIbrutos);
}

// Form_Load calls this at start and Compactar_Base after a compaction. A DbError passes through to
// those callers, and both catch it.
void Cargar_Entorno(const QVariant& pNIB) {
  // With 0 the two declaration items go off while the list is loaded. The other gated items follow
  // panel 1, which still has its old text at this point.
  Habilita_Menu(0);

  qint64 numero = sys::ValEntero(pNIB);
  // Zero stands for no number given, and the number saved by Form_Unload is taken instead. If that
  // is 0 as well, the search below looks for NIbrutos = 0.
  if (numero == 0)
    numero = sys::ValEntero(sys::GetSetting(sys::kSettingsApp, sys::kSettingsSection, sys::kSettingsKeyNIbrutos,
                                      QStringLiteral("0")));

  DataEnvironment& env = de();
  db::Recordset& rs = env.rsContribuyentes;
  // An open recordset is closed before env.Contribuyentes() loads it, so the rows come from the
  // database as it is now, for example after a compaction.
  if (rs.State() == db::adStateOpen) rs.Close();
  env.Contribuyentes();

  bool encontrado = false;
  // An empty list skips the search and leaves encontrado false, so it ends with no taxpayer
  // active.
  if (rs.RecordCount() > 0) {
    rs.MoveFirst();
    // A successful search leaves that taxpayer as the current record. Form_Unload and
    // Compactar_Base later read NIbrutos from there, so code that moves this recordset changes
    // which number they save or restore.
    encontrado = rs.Find(QStringLiteral("NIbrutos = ") + QString::number(numero));
  }
  if (encontrado) {
    // Panel 1 is written before Habilita_Menu, which reads it to learn whether a taxpayer is
    // active. In the reverse order the items would follow the previous taxpayer.
    SetPanel1(TextoContribuyenteActivo(rs.Value(QStringLiteral("NIbrutos")), rs.Value(QStringLiteral("Nombre"))));
    Habilita_Menu(rs.Value(QStringLiteral("NIbrutos")));
  } else {
    // No such taxpayer: none is active.
    SetPanel1(QString());
    Habilita_Menu(0);
  }
}

// ---------------------------------------------------------------- the window

const QString frmMenu::kCaption = QStringLiteral("Sistema Declaración Jurada Ingresos Brutos");

// g_menu is set only after the three Build steps, because the free functions use the panels and
// actions without testing them for null. The last call finds panel 1 empty and so disables all the
// gated items.
frmMenu::frmMenu(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("frmMenu"));
  setWindowTitle(kCaption);
  ui::SetHelpContext(this, kHelpContext);
  BuildBackground();
  BuildStatusBars();
  BuildMenus();
  resize(800, 600);
  g_menu = this;
  Habilita_Menu(0);
}

frmMenu::~frmMenu() {
  // The pointer is cleared before Qt destroys the child widgets, so the free functions no longer
  // reach them. The comparison leaves it alone if another window has taken it over.
  if (g_menu == this) g_menu = nullptr;
  // The splash has no parent, so nothing else deletes it if this window goes first. The QPointer
  // is null once the splash has been destroyed, which prevents a second delete.
  if (splash_) delete splash_.data();
}

void frmMenu::BuildBackground() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("Fondo"));
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  fondo_ = new QWidget(central);
  fondo_->setObjectName(QStringLiteral("picFondo"));
  // Without this the child widget would not paint the palette colour set below.
  fondo_->setAutoFillBackground(true);
  QPalette pal = fondo_->palette();
  pal.setColor(QPalette::Window, QColor(0x1f, 0x3a, 0x5f));
  fondo_->setPalette(pal);
  // The logo and its frame are in no layout. This filter reports each resize of the background so
  // that Form_Resize can place them.
  fondo_->installEventFilter(this);
  layout->addWidget(fondo_, 1);

  cmdLogo_ = new QPushButton(fondo_);
  cmdLogo_->setObjectName(QStringLiteral("cmdLogo"));
  // The button serves as a frame behind the logo, so it must not take the keyboard focus.
  cmdLogo_->setFocusPolicy(Qt::NoFocus);

  picLogo_ = new QLabel(fondo_);
  picLogo_->setObjectName(QStringLiteral("picLogo"));
  picLogo_->setAlignment(Qt::AlignCenter);
  picLogo_->setTextFormat(Qt::RichText);
  picLogo_->setText(QStringLiteral(
      "<div style='color:#1f3a5f'><span style='font-size:36pt;font-weight:bold'>VORKAL</span><br/>"
      "<span style='font-size:11pt'>Declaración Jurada de Ingresos Brutos</span></div>"));
  picLogo_->setAutoFillBackground(true);
  QPalette logoPal = picLogo_->palette();
  logoPal.setColor(QPalette::Window, QColor(0xf4, 0xf1, 0xe8));
  picLogo_->setPalette(logoPal);
  picLogo_->setFixedSize(360, 140);
  // The frame button is larger than the logo and covers the same place, so the logo has to lie
  // above it.
  picLogo_->raise();

  // A QMainWindow has a place for one status bar, which StatusBar1 takes. This second one is
  // therefore an ordinary widget at the bottom of the central layout.
  statusBar2_ = new QStatusBar(central);
  statusBar2_->setObjectName(QStringLiteral("StatusBar2"));
  statusBar2_->setSizeGripEnabled(false);
  layout->addWidget(statusBar2_);

  setCentralWidget(central);
}

void frmMenu::BuildStatusBars() {
  statusBar1_ = new QStatusBar(this);
  statusBar1_->setObjectName(QStringLiteral("StatusBar1"));
  setStatusBar(statusBar1_);
  for (int i = 0; i < 3; ++i) {
    auto* panel = new QLabel(statusBar1_);
    panel->setObjectName(QStringLiteral("StatusBar1_Panel%1").arg(i + 1));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panels1_[i] = panel;
    // A long name is cut at the window's edge rather than widening the window.
    if (i == 0) panel->setMinimumWidth(1);
    if (i == 0)
      statusBar1_->addWidget(panel, 1);
    else
      statusBar1_->addPermanentWidget(panel);
  }
  panels1_[2]->setText(QStringLiteral("F1 Ayuda"));
  RefrescaFecha();
  // The date panel follows the clock across midnight.
  fecha_ = new QTimer(this);
  // A check each minute means that the date shown is at most about a minute late after midnight.
  fecha_->setInterval(60 * 1000);
  ui::Connect(fecha_, &QTimer::timeout, this, [this] { RefrescaFecha(); });
  fecha_->start();

  for (int i = 0; i < 5; ++i) {
    auto* panel = new QLabel(statusBar2_);
    panel->setObjectName(QStringLiteral("StatusBar2_Panel%1").arg(i + 1));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setMinimumWidth(1);
    panels2_[i] = panel;
    // Each panel as wide as its text ("  DD.JJ. Anual Seleccionada - Año: 2016" whole); the last one
    // takes the rest of the bar.
    statusBar2_->addWidget(panel, i == 4 ? 1 : 0);
  }
  // The bar stays hidden until MostrarStatusBar2(true) is called.
  statusBar2_->hide();
}

void frmMenu::RefrescaFecha() {
  // The text is made with the short date format in force at the time of the call, which is why
  // Form_Load calls this again after setting the formats.
  panels1_[1]->setText(sys::Format(QDate::currentDate(), QStringLiteral("Short Date")));
}

void frmMenu::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MenuBar"));
  QMenu* menu = nullptr;
  // The loop must go by reference: the click handlers keep &item, which has to point into the
  // static table and not at a copy that ends with the loop.
  for (const MenuItem& item : MenuItems()) {
    const QString name = QString::fromUtf8(item.name);
    if (item.kind == MenuItem::Top) {
      menu = bar->addMenu(QString::fromUtf8(item.caption));
      menu->setObjectName(name);
      // The action gets the menu's name too, because Menu() compares the names of actions and not
      // of menus.
      menu->menuAction()->setObjectName(name);
    } else if (item.kind == MenuItem::Separator) {
      menu->addSeparator()->setObjectName(name);
    } else {
      QAction* action = menu->addAction(QString::fromUtf8(item.caption));
      action->setObjectName(name);
      ui::Connect(action, &QAction::triggered, this, [this, &item] { Elegir(item); });
    }
  }
}

// The search covers two levels, the top menus and their direct entries, separators included. An
// item in a deeper submenu would not be found.
QAction* frmMenu::Menu(const QString& name) const {
  for (QAction* top : menuBar()->actions()) {
    if (top->objectName() == name) return top;
    if (QMenu* menu = top->menu()) {
      for (QAction* item : menu->actions())
        if (item->objectName() == name) return item;
    }
  }
  return nullptr;
}

// A number outside 1 to 3 gives nullptr, so a caller with a computed number must test the result.
QLabel* frmMenu::Panel(int i) const { return i >= 1 && i <= 3 ? panels1_[i - 1] : nullptr; }

QLabel* frmMenu::PanelStatusBar2(int i) const { return i >= 1 && i <= 5 ? panels2_[i - 1] : nullptr; }

QString frmMenu::Panel1() const { return panels1_[0]->text(); }

void frmMenu::SetPanel1(const QString& text) { panels1_[0]->setText(text); }

// ---------------------------------------------------------------- start-up and shut-down

bool frmMenu::Form_Initialize() {
  FormatosFechaHoraDelPrograma();
  // The constructor already runs the format checks, so the program's formats are set on the line
  // before. The splash has no parent because the main window is not shown yet.
  auto* splash = new frmAcercaDe();
  if (!splash->FormatosValidos()) {
    delete splash;
    return false;
  }
  // From here on the splash is deleted by the finished handler below, or by the destructor if the
  // window goes first.
  splash_ = splash;
  // Between the splash and the main window no window shows; that must not end the program.
  const bool quitOnLast = QGuiApplication::quitOnLastWindowClosed();
  QGuiApplication::setQuitOnLastWindowClosed(false);
  // The rest of the start-up runs when the splash closes, long after this method has returned
  // true. The caller learns the real outcome from inicioTerminado.
  ui::Connect(splash, &QDialog::finished, this, [this, splash, quitOnLast] {
    // The splash is still emitting its signal at this point, so it cannot be deleted at once;
    // deleteLater waits until control is back in the event loop.
    splash->deleteLater();
    const bool ok = Form_Load();
    if (ok) show();
    // The old setting comes back only after show(), when there is a visible window again to keep
    // the program running.
    QGuiApplication::setQuitOnLastWindowClosed(quitOnLast);
    emit inicioTerminado(ok);
  });
  splash->show();
  return true;
}

bool frmMenu::Form_Load() {
  // Repeated here because this method can also run without Form_Initialize.
  FormatosFechaHoraDelPrograma();
  // The separator has to be probed before the switch below changes it. Form_Unload uses the stored
  // value to know which way to put the user's formats back.
  PuntoDecimal = sys::ProbeDecimalSeparator();
  if (PuntoDecimal == QStringLiteral(",")) {
    QString mensaje;
    sys::Setear_Configuracion_Regional(mensaje);
  }
  RefrescaFecha();
  setWindowTitle(kCaption + QStringLiteral("  -  Versión ") + VersionPrograma());
  // The report control starts on the main report with its connect text (it reads through de().cn).
  CryImpresion.SelectSubreport(QString());
  CryImpresion.SetConnect(kConnectImpresion);

  // The connection and the compaction address the one database file of the program folder, asked each
  // time (the folder held may have been moved meanwhile).
  const QString ruta = RutaBaseDatos();
  de().SetDatabasePath(&RutaBaseDatos);
  try {
    de().EnsureOpen();
    // Zero makes the taxpayer saved by the last run active. An error while the list is loaded ends
    // the start-up in the same way as one while the database is opened.
    Cargar_Entorno(0);
  } catch (const db::DbError& e) {
    ui::MsgBox(QStringLiteral("Atención !!!  No se puede abrir la base de datos ") + ruta + QStringLiteral("\r\n") +
                   e.Description() + QStringLiteral("\r\n") + QStringLiteral("El sistema se cerrará."),
               ui::vbCritical, core::kTituloAtencion);
    return false;
  }
  return true;
}

// The values saved and restored here are the ones Form_Load reads and sets, so a change to one
// method usually needs its counterpart in the other.
void frmMenu::Form_Unload() {
  // A window can receive more than one close event; the flag keeps a later one from saving and
  // restoring again.
  if (unloaded_) return;
  unloaded_ = true;
  qint64 numero = 0;
  const db::Recordset& rs = de().rsContribuyentes;
  // As in Compactar_Base, panel 1 decides whether a taxpayer is active. Otherwise 0 is saved, and
  // the next start finds no number to go by.
  if (!Panel1().isEmpty() && rs.HasCurrent()) numero = rs.Long(QStringLiteral("NIbrutos"));
  sys::SaveSetting(sys::kSettingsApp, sys::kSettingsSection, sys::kSettingsKeyNIbrutos, QString::number(numero));
  // This mirrors the test in Form_Load: a full switch is undone in full, otherwise only the date
  // and time formats go back. If Form_Load did not run, PuntoDecimal is empty and the second
  // branch applies.
  if (PuntoDecimal == QStringLiteral(",")) {
    QString mensaje;
    sys::Restaurar_Configuracion_Regional(mensaje);
  } else {
    FormatosFechaHoraDelUsuario();
  }
}

void frmMenu::closeEvent(QCloseEvent* event) {
  Form_Unload();
  // Closing the main window ends the program: a modeless window still open goes with it.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    // Leaving out this window avoids closing it again from within its own close event. Hidden
    // windows and popup menus need no closing.
    if (w != this && w->isVisible() && !qobject_cast<QMenu*>(w)) w->close();
  }
  event->accept();
}

// The core:: prefix is needed: without it the name would mean this method, which would then call
// itself without end.
void frmMenu::Cargar_Entorno(const QVariant& pNIB) { core::Cargar_Entorno(pNIB); }

// An item that needs a real number must pass both tests. With panel 1 filled, 1001 enables the
// declaration items and 1000 does not; with panel 1 empty, all the gated items go off whatever the
// number.
void frmMenu::Habilita_Menu(const QVariant& NIbrutos) {
  const bool activo = !Panel1().isEmpty();
  const bool real = activo && EsNumeroReal(sys::Val(NIbrutos));
  for (const MenuItem& item : MenuItems()) {
    if (item.needs == MenuItem::Always) continue;
    if (QAction* a = Menu(QString::fromUtf8(item.name)))
      a->setEnabled(item.needs == MenuItem::ActiveTaxpayer ? activo : real);
  }
}

// ---------------------------------------------------------------- layout

frmMenu::LogoLayout frmMenu::Distribucion_Logo(const QSize& window, const QSize& logo) {
  // The layout is reckoned in twips, as the window was drawn, and placed in pixels.
  const double W = window.width() * kTwipsPorPixel, H = window.height() * kTwipsPorPixel;
  const double w = logo.width() * kTwipsPorPixel, h = logo.height() * kTwipsPorPixel;
  const double top = std::round((H - h * 1.2) / 2.0);
  const double left = std::round((W - w * 1.02) / 2.0);
  // Rounding to the nearest pixel happens only here, after the sums in twips, so the offsets do
  // not gather rounding errors.
  auto px = [](double twips) { return static_cast<int>(std::lround(twips / kTwipsPorPixel)); };
  LogoLayout l;
  l.logo = QRect(px(left), px(top), logo.width(), logo.height());
  l.frame = QRect(px(left - 120), px(top - 110), px(w + 220), px(h + 220));
  return l;
}

void frmMenu::Form_Resize() {
  // The size is that of the background, not of the window, so the menu and the status bars do not
  // count.
  const LogoLayout l = Distribucion_Logo(fondo_->size(), picLogo_->size());
  picLogo_->setGeometry(l.logo);
  cmdLogo_->setGeometry(l.frame);
}

bool frmMenu::eventFilter(QObject* watched, QEvent* event) {
  // The event is only observed and goes on to the base class, so the background still handles its
  // own resize.
  if (watched == fondo_ && event->type() == QEvent::Resize) Form_Resize();
  return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- menu items

void frmMenu::Elegir(const MenuItem& item) {
  // A handler takes precedence, and the form fields of such a row are not used.
  if (item.handler) {
    (this->*item.handler)();
    return;
  }
  if (item.hourglass) ui::SetMousePointer(ui::MousePointer::Hourglass);
  MostrarVentana(QString::fromUtf8(item.form), this, item.helpContext, item.mode);
  // A window that loads puts the pointer back itself; one that did not load leaves it here.
  if (item.hourglass) ui::SetMousePointer(ui::MousePointer::Default);
}

// Closing goes through closeEvent, so this item saves and restores the same things as the window's
// own close button.
void frmMenu::mnuSalir_Click() { close(); }

void frmMenu::mnuCompactarBasedeDatos_Click() {
  // The second button, Cancel, is the default, so pressing Enter does not start the compaction.
  const int respuesta = ui::MsgBox(kMensajeCompactar + QStringLiteral("\r\n") + kMensajeCompactar2,
                                   ui::vbOKCancel | ui::vbQuestion | ui::vbDefaultButton2,
                                   QStringLiteral("Atención..."));
  if (respuesta != ui::vbOK) return;

  ui::SetMousePointer(ui::MousePointer::Hourglass);
  auto* ventana = new frmAcercaDe(this);
  if (!ventana->FormatosValidos()) {
    // The format checks end the program, as at start-up.
    delete ventana;
    ui::SetMousePointer(ui::MousePointer::Default);
    QCoreApplication::exit(1);
    return;
  }
  // Both settings must be made before the window is shown. The task keeps the user from closing
  // it, and EmpezarComp makes the first tick of Timer1, 250 ms later, start the work from inside
  // the modal loop, when the window is already on the screen.
  ventana->SetTarea(frmAcercaDe::Tarea::Compactando);
  ventana->EmpezarComp = true;
  // This returns when Compactar_Base closes the window at its end, so the outcome can be read
  // straight afterwards.
  ui::ShowModal(ventana);
  ui::SetMousePointer(ui::MousePointer::Default);

  const bool ejecutada = ventana->CompactacionEjecutada();
  // A copy is needed, because Resultado() returns a reference into the window that is deleted on
  // the next line.
  const ResultadoCompactacion resultado = ventana->Resultado();
  delete ventana;
  // If no compaction ran, the outcome of the earlier one stays available through
  // UltimaCompactacion.
  if (ejecutada) ultimaCompactacion_ = resultado;
  if (!ejecutada) return;
  // The error text may come from the compaction, from the reload of the taxpayers after it, or
  // from both.
  if (!resultado.ok) {
    ui::MsgBox(QStringLiteral("Atención !!!  No se pudo compactar la base de datos.") + QStringLiteral("\r\n") +
                   resultado.error,
               ui::vbCritical, core::kTituloAtencion);
    return;
  }
  const QString crlf = QStringLiteral("\r\n");
  ui::MsgBox(QStringLiteral("Base de datos compactada exitosamente.") + crlf + crlf +
                 QStringLiteral("Tamaño anterior             ") +
                 sys::Format(resultado.tamanioAnterior, QStringLiteral("#,##0")) + QStringLiteral(" bytes") + crlf +
                 QStringLiteral("Tamaño compactada     ") +
                 sys::Format(resultado.tamanioCompactada, QStringLiteral("#,##0")) + QStringLiteral(" bytes"),
             ui::vbInformation);
}

}  // namespace core
