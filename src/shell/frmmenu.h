#pragma once
// The main window frmMenu: the program's start-up object and its shell. It shows the splash, puts the
// program's own number and date formats in force, opens the database, makes the taxpayer of the last
// run active again and offers the main menu from which every other window is opened. Closing it saves
// the active taxpayer in the settings, puts the user's formats back and ends the program.
//
// It also serves the other windows: panel 1 of StatusBar1 shows the active taxpayer (an empty panel
// means none is active), StatusBar2 shows the selected declaration and advance, CommonDialog1 asks for
// the names of output and input files, and Habilita_Menu gates the taxpayer-dependent menu items. The
// free functions below reach those services whether or not the main window exists (a window tested on
// its own keeps the panel texts in the process).
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <vector>

#include "shell/frmacercade.h"
#include "shell/impresion.h"
#include "shell/ventanas.h"
#include "platform/ui/dialogs.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QTimer;

namespace core {

// The program's version as "major.minor.revision".
QString VersionPrograma();

// The program folder: the database, the report files and the help topics live there. It is the folder
// of the executable unless set (tests set a temporary folder); setting an empty path goes back to it.
QString CarpetaPrograma();
void SetCarpetaPrograma(const QString& path);
// The database file in the program folder, as an absolute path.
QString RutaBaseDatos();
// The main window's common dialog CommonDialog1; while no main window exists, one kept for the run.
ui::CommonDialog& DialogoComun();

// The text of panel 1 for a taxpayer: "  Contribuyente Activo : " NIbrutos "   -   " Nombre.
QString TextoContribuyenteActivo(const QVariant& NIbrutos, const QVariant& Nombre);

class frmMenu : public QMainWindow {
  Q_OBJECT

 public:
  explicit frmMenu(QWidget* parent = nullptr);
  ~frmMenu() override;

  static constexpr int kHelpContext = 97;
  static const QString kCaption;  // "Sistema Declaración Jurada Ingresos Brutos"

  // ---- Start-up and shut-down.
  // Puts the program's date and time formats in force and shows the splash (frmAcercaDe), which closes
  // itself after two seconds or on a key or click; then Form_Load runs and the window shows, and
  // inicioTerminado tells the outcome. Returns false, without showing anything further, when the
  // splash's format checks end the program (their message has been shown).
  bool Form_Initialize();
  // The rest of the start-up, also run by tests without the splash: the separator probe and the switch
  // of the program's formats, the caption and version, the database in the program folder and
  // Cargar_Entorno(0). Returns false when the database is missing or cannot be opened (a message naming
  // the file has been shown): the program then ends.
  bool Form_Load();
  // Saves the active taxpayer's number in the settings ("0" when none) and puts the user's formats back.
  // Runs once, when the window closes.
  void Form_Unload();

  // Loads the taxpayer list and makes the taxpayer pNIB active (0: the one saved in the settings).
  // A number that is not found leaves no taxpayer active: panel 1 empty, gated items disabled.
  void Cargar_Entorno(const QVariant& pNIB);
  // Enables the five gated items from panel 1 and the taxpayer number.
  void Habilita_Menu(const QVariant& NIbrutos);

  // ---- Services to other windows.
  // The decimal separator of the user's formats as found at start, before any switch.
  QString PuntoDecimal;
  // The common file dialog, keeping its properties between uses.
  ui::CommonDialog CommonDialog1;
  // The report control through which every form is printed (the process's one, see shell/impresion.h).
  report::ReportControl& CryImpresion = core::CryImpresion();

  QStatusBar* StatusBar1() const { return statusBar1_; }
  QStatusBar* StatusBar2() const { return statusBar2_; }
  // Panel i (1 to 3) of StatusBar1 and panel i (1 to 5) of StatusBar2.
  QLabel* Panel(int i) const;
  QLabel* PanelStatusBar2(int i) const;
  QString Panel1() const;
  void SetPanel1(const QString& text);

  // A menu or menu item by its name (mnuAdministracion, mnuSalir ...); nullptr when there is none.
  QAction* Menu(const QString& name) const;

  // The outcome of the last compaction run from the menu (sizes included).
  const ResultadoCompactacion& UltimaCompactacion() const { return ultimaCompactacion_; }

  // The splash while it is shown by Form_Initialize.
  frmAcercaDe* Splash() const { return splash_; }

  // The layout of the logo for a window of the given size, in pixels: where the logo and the frame
  // button behind it go. The logo stands centred a little above the middle; the frame is the logo
  // widened by 220 twips and moved up by 110 and left by 120 twips.
  struct LogoLayout {
    QRect logo;
    QRect frame;
  };
  static LogoLayout Distribucion_Logo(const QSize& window, const QSize& logo);

 signals:
  // Emitted when the start-up begun by Form_Initialize is over: false when the program must end.
  void inicioTerminado(bool ok);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // One line of the main menu's table (frmmenu.cpp): a top menu, an item or a separator.
  struct MenuItem {
    enum Kind { Top, Item, Separator };
    enum Needs { Always, ActiveTaxpayer, RealNumber };  // the gating of Habilita_Menu
    Kind kind;
    const char* name;                // objectName of the menu, item or separator
    const char* caption = nullptr;
    const char* form = nullptr;      // the window the item opens through the registry
    int helpContext = 0;             // 0: the window's own
    ModoVentana mode = ModoVentana::Registro;
    Needs needs = Always;
    bool hourglass = false;          // the pointer is an hourglass while the window loads
    void (frmMenu::*handler)() = nullptr;  // instead of a window
  };
  static const std::vector<MenuItem>& MenuItems();
  void Elegir(const MenuItem& item);
  void mnuCompactarBasedeDatos_Click();
  void mnuSalir_Click();

  void BuildMenus();
  void BuildStatusBars();
  void BuildBackground();
  void Form_Resize();
  void RefrescaFecha();

  QStatusBar* statusBar1_ = nullptr;
  QStatusBar* statusBar2_ = nullptr;
  QLabel* panels1_[3] = {};
  QLabel* panels2_[5] = {};
  QWidget* fondo_ = nullptr;
  QLabel* picLogo_ = nullptr;
  QPushButton* cmdLogo_ = nullptr;
  QTimer* fecha_ = nullptr;
  QPointer<frmAcercaDe> splash_;
  bool unloaded_ = false;
  ResultadoCompactacion ultimaCompactacion_;
};

// The main window while it exists; nullptr otherwise.
frmMenu* MenuPrincipal();

// Panel 1 of the main window's first status bar (the active taxpayer).
QString Panel1();
void SetPanel1(const QString& text);
// Panel i (1 to 5) of the main window's second status bar, and whether that bar shows.
QString PanelStatusBar2(int i);
void SetPanelStatusBar2(int i, const QString& text);
void MostrarStatusBar2(bool visible);
bool StatusBar2Visible();

// The gating of the main menu: "A&ctividades del Contribuyente ...", "&Integrantes de la Firma ..." and
// "&Formularios Varios" are enabled while panel 1 is not empty; "&Declaración Jurada Anual" and
// "Declaración Jurada &Mensual" also need a real number (core::EsNumeroReal: above 1000). Callers write
// panel 1 first.
void Habilita_Menu(const QVariant& NIbrutos);

// Cargar_Entorno of the main window (see frmMenu); works on panel 1 also without the window.
void Cargar_Entorno(const QVariant& pNIB);

}  // namespace core
