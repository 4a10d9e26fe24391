/*
 * Lets the user pick the folder of the earlier version's tables and copies them into the current
 * database, then ends the program. A choice in the volume list or the folder tree goes through
 * ListaCarpetas::SetPath, whose signal updates the label, and Importar later reads the chosen path
 * from the tree. Importar checks the folder, asks before existing data is lost and runs the copy,
 * which reports through Avance to the bars and panels. While it runs, importando_ blocks a second
 * start and the ways of closing the window. Failures travel as exceptions to cmdImportar_Click,
 * which shows them and makes the window usable again.
 */
#include "import/frmimportardatos.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStorageInfo>
#include <QVBoxLayout>

#include "core/aviso.h"
#include "core/dataenvironment.h"
#include "import/importacion_anterior.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/sys/error.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/msgbox.h"

namespace importacion {

// ================================================================ the folder list

ListaCarpetas::ListaCarpetas(QWidget* parent) : QTreeView(parent), model_(new QFileSystemModel(this)) {
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  model_->setReadOnly(true);
  setModel(model_);
  // Column 0 holds the name; the remaining columns of the file model are of no use in choosing a
  // folder.
  for (int c = 1; c < model_->columnCount(); ++c) hideColumn(c);
  setHeaderHidden(true);
  ui::Connect(this, &QTreeView::doubleClicked, this, [this](const QModelIndex& i) { Elegir(i); });
  // The folders are read in the background: the chosen one is shown once its parent has been read.
  ui::Connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& dir) {
    // With /srv/datos/viejo chosen, the selection is repeated when /srv/datos has been loaded. The
    // comparison relies on path_ being stored absolute and cleaned.
    if (!path_.isEmpty() && QDir::cleanPath(dir) == QFileInfo(path_).absolutePath()) Mostrar();
  });
}

// Selects path_ in the tree, scrolls to it and opens it. It can run twice for one choice, from
// SetPath and again when the parent folder has loaded, so it must stay harmless to repeat.
void ListaCarpetas::Mostrar() {
  const QModelIndex i = model_->index(path_);
  if (!i.isValid()) return;
  setCurrentIndex(i);
  scrollTo(i);
  expand(i);
}

// The checks come before any assignment, so a refused folder leaves the path, the tree and the
// label as they were. path_ must be set before Mostrar, which reads it, and before the signal that
// announces it.
bool ListaCarpetas::SetPath(const QString& path) {
  const QFileInfo fi(path);
  if (!fi.isDir() || !QDir(fi.absoluteFilePath()).isReadable()) return false;
  path_ = QDir::cleanPath(fi.absoluteFilePath());
  QString raiz = QDir::rootPath();
  // The tree starts at the root of the volume that holds the folder, so the user can also move up
  // from the chosen folder. "/" serves when the volume cannot be determined.
  const QStorageInfo volumen(path_);
  if (volumen.isValid() && !volumen.rootPath().isEmpty()) raiz = volumen.rootPath();
  model_->setRootPath(raiz);
  setRootIndex(model_->index(raiz));
  Mostrar();
  emit PathCambiado(path_);
  return true;
}

// Enter with no current row arrives here with an invalid index and does nothing. The result of
// SetPath is dropped on purpose of the flow: an unreadable folder simply leaves the earlier choice
// standing.
void ListaCarpetas::Elegir(const QModelIndex& index) {
  if (!index.isValid()) return;
  SetPath(model_->filePath(index));
}

// Enter is used up here and goes neither to the tree's own handling nor up to the dialog; other
// keys keep their usual effect in the tree.
void ListaCarpetas::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    Elegir(currentIndex());
    e->accept();
    return;
  }
  QTreeView::keyPressEvent(e);
}

// ================================================================ the window

const QString frmImportarDatos::kCaption = QStringLiteral("Importar Datos de la versión anterior");
const QString frmImportarDatos::kDirectorioMal =
    QStringLiteral("Atención !!! Directorio mal seleccionado\rLa selección se realiza con Doble Click");
const QString frmImportarDatos::kSinVersionAnterior =
    QStringLiteral("Atención !!! El Directorio seleccionado no posee la Información de la Versión anterior");
const QString frmImportarDatos::kProblemasConexion =
    QStringLiteral("Atención !!  Existen problemas para conectar la Base de Datos");
const QString frmImportarDatos::kDatosIngresados = QStringLiteral(
    "Atención !!  El sistema posee datos ingresados, si continúa los mismos se perderan por las causas antes "
    "mencionadas");
const QString frmImportarDatos::kExito = QStringLiteral(
    "El proceso de Importación de Datos concluyó en forma exitosa\r\rPor razones de seguridad de datos deberá "
    "reiniciar nuevamente el sistema");

namespace {
using core::kTituloAtencion;
const QString kTituloImportacion = QStringLiteral("Importación de datos");
const QString kSistema = QStringLiteral("  Sistema de Declaración Jurada de Ingresos Brutos - VORKAL");
}  // namespace

// The progress of the copy on the window's bars and panels, repainted a few dozen times a second.
class frmImportarDatos::Avance : public AvanceImportacion {
 public:
  // The window is borrowed, not owned: this object must not outlive it. Importar keeps it as a
  // local, which ensures that. The clock has to be started here, since Pintar reads it on its
  // first call.
  explicit Avance(frmImportarDatos* w) : w_(w) { reloj_.start(); }
  void MostrarBarras() override {
    w_->ProgressBar1->setVisible(true);
    w_->ProgressBar2->setVisible(true);
    Pintar(true);
  }
  void Barra1(int valor, int maximo) override {
    v1_ = valor;
    m1_ = maximo;
    Pintar(false);
  }
  void Barra2(int valor, int maximo) override {
    v2_ = valor;
    m2_ = maximo;
    Pintar(false);
  }
  void Panel1(const QString& t) override {
    p1_ = t;
    Pintar(false);
  }
  void Panel2(const QString& t) override {
    p2_ = t;
    Pintar(false);
  }
  void Final() { Pintar(true); }

 private:
  void Pintar(bool ya) {
    // At most one ordinary repaint in 40 ms. A value that arrives sooner is kept in its field and
    // appears with the next repaint: after a paint, a call at 10 ms is stored and one at 45 ms
    // shows both. The last values may thus be left unpainted, which is why Final forces a paint.
    if (!ya && reloj_.elapsed() < 40) return;
    reloj_.restart();
    // A range of 0 to 0 makes a QProgressBar show a busy indicator, so the first bar looks busy
    // until it gets a maximum; the second has a maximum of at least 1 and does not. The values are
    // capped because QProgressBar ignores one beyond its range: 12 of 10 is shown as 10.
    w_->ProgressBar1->setRange(0, qMax(m1_, 0));
    w_->ProgressBar1->setValue(qMin(v1_, qMax(m1_, 0)));
    w_->ProgressBar2->setRange(0, qMax(m2_, 1));
    w_->ProgressBar2->setValue(qMin(v2_, qMax(m2_, 1)));
    w_->panels_[0]->setText(p1_);
    w_->panels_[1]->setText(p2_);
    // The copy runs in this same thread, so without this call the window would not repaint until
    // the end. User input is held back so that no click or key acts on the window in the middle of
    // the copy.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  frmImportarDatos* w_;
  QElapsedTimer reloj_;
  int v1_ = 0, m1_ = 0, v2_ = 0, m2_ = 1;
  QString p1_, p2_;
};

frmImportarDatos::frmImportarDatos(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmImportarDatos"));
  setWindowTitle(kCaption);

  Label1 = new QLabel(QStringLiteral("Directorio Versión Anterior"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  drvList = new QComboBox(this);
  drvList->setObjectName(QStringLiteral("drvList"));
  dirList = new ListaCarpetas(this);
  dirList->setObjectName(QStringLiteral("dirList"));
  Label3 = new QLabel(QStringLiteral(
                          "Recuerde !!  Este proceso debe ser ejecutado como primer paso luego de la instalación, "
                          "dado que el mismo antes de realizar la importación de la versión 6.1 o superior borra la "
                          "Base de Datos actual para evitar inconsistencias. "),
                      this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setWordWrap(true);
  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  cmdImportar = new QPushButton(QStringLiteral("Importar Datos"), this);
  cmdImportar->setObjectName(QStringLiteral("cmdImportar"));
  cmdSalir = new QPushButton(QStringLiteral("Salir"), this);
  cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
  // In a QDialog, Enter may press an auto-default button. With both turned off, Enter cannot start
  // the import or close the window by that route.
  cmdImportar->setAutoDefault(false);
  cmdSalir->setAutoDefault(false);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar2 = new QProgressBar(this);
  ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
  for (QProgressBar* b : {ProgressBar1, ProgressBar2}) {
    b->setTextVisible(false);
    b->setVisible(false);
  }
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  // The first panel takes the spare width of the bar; the second keeps its own size, at least 80
  // pixels.
  for (int i = 0; i < 2; ++i) {
    panels_[i] = new QLabel(StatusBar1);
    panels_[i]->setObjectName(QStringLiteral("StatusBar1_Panel%1").arg(i + 1));
    panels_[i]->setFrameShape(QFrame::Panel);
    panels_[i]->setFrameShadow(QFrame::Sunken);
    panels_[i]->setMinimumWidth(i == 0 ? 1 : 80);
    StatusBar1->addWidget(panels_[i], i == 0 ? 1 : 0);
  }

  auto* izquierda = new QVBoxLayout;
  izquierda->addWidget(Label1);
  izquierda->addWidget(drvList);
  izquierda->addWidget(dirList, 1);
  auto* derecha = new QVBoxLayout;
  derecha->addWidget(Label3);
  derecha->addWidget(Label2);
  derecha->addStretch(1);
  derecha->addWidget(cmdImportar);
  derecha->addWidget(cmdSalir);
  auto* arriba = new QHBoxLayout;
  arriba->addLayout(izquierda, 3);
  arriba->addLayout(derecha, 2);
  auto* todo = new QVBoxLayout(this);
  todo->addLayout(arriba, 1);
  todo->addWidget(ProgressBar1);
  todo->addWidget(ProgressBar2);
  todo->addWidget(StatusBar1);
  resize(640, 420);

  // The volumes, then the home folder; dirList starts in the current folder (the program's).
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
    if (!v.isValid() || !v.isReady()) continue;
    // The visible text is in native form, but the item's data keeps the plain path, which findData
    // and SetPath use.
    drvList->addItem(QDir::toNativeSeparators(v.rootPath()), v.rootPath());
  }
  drvList->addItem(QDir::toNativeSeparators(QDir::homePath()), QDir::homePath());
  // Label2 shows the folder chosen in dirList, so that the user sees what will be imported.
  ui::Connect(dirList, &ListaCarpetas::PathCambiado, Label2,
          [this](const QString& p) { Label2->setText(QDir::toNativeSeparators(p)); });
  Label2->setWordWrap(true);
  // Must follow the connection above, or Label2 would stay empty until the user chose a folder.
  dirList->SetPath(QDir::currentPath());
  const QStorageInfo actual(QDir::currentPath());
  const int i = drvList->findData(actual.rootPath());
  if (i >= 0) drvList->setCurrentIndex(i);
  // Taken from the list itself, not from the current folder: if that folder's volume is not
  // listed, the combo box keeps the item it already shows, and unidad_ has to agree with it.
  unidad_ = drvList->currentData().toString();

  // activated is emitted for a choice by the user and not for setCurrentIndex, so drvList_Change
  // can put the old item back without calling itself. It also comes when the same item is chosen
  // again, which returns the tree to that volume.
  ui::Connect(drvList, qOverload<int>(&QComboBox::activated), this, [this] { drvList_Change(); });
  ui::Connect(cmdImportar, &QPushButton::clicked, this, [this] { cmdImportar_Click(); });
  ui::Connect(cmdSalir, &QPushButton::clicked, this, [this] { cmdSalir_Click(); });

  // Form_Load
  panels_[0]->setText(kSistema);
}

frmImportarDatos::~frmImportarDatos() = default;

void frmImportarDatos::Mostrar(QWidget* parent, int /*helpContext*/) {
  // The window lives on the stack and is destroyed when this function returns.
  frmImportarDatos ventana(parent);
  ui::ShowModal(&ventana);
}

QString frmImportarDatos::Panel1() const { return panels_[0]->text(); }
QString frmImportarDatos::Panel2() const { return panels_[1]->text(); }

void frmImportarDatos::drvList_Change() {
  const QString unidad = drvList->currentData().toString();
  if (dirList->SetPath(unidad)) {
    unidad_ = unidad;
    return;
  }
  // A volume that cannot be read: the previous choice comes back, without a word.
  const int i = drvList->findData(unidad_);
  if (i >= 0) drvList->setCurrentIndex(i);
}

void frmImportarDatos::cmdSalir_Click() {
  if (!importando_) close();
}

// Refuses the close button of the frame during an import, when the code below it on the stack
// still uses the window's bars and panels.
void frmImportarDatos::closeEvent(QCloseEvent* e) {
  if (importando_) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

// Escape reaches a QDialog through reject and not through closeEvent, so it needs its own guard.
void frmImportarDatos::reject() {
  if (!importando_) QDialog::reject();
}

// Sets the flag and disables the buttons before Importar, and restores them after it. Both
// handlers swallow the exception, so the restoring lines also run after a failure and no exception
// passes into Qt's event loop.
void frmImportarDatos::cmdImportar_Click() {
  if (importando_) return;
  importando_ = true;
  cmdImportar->setEnabled(false);
  cmdSalir->setEnabled(false);
  try {
    Importar();
  } catch (const std::exception& e) {
    ui::MsgBox(db::WithRollbackFailures(sys::TextoDe(e)), ui::vbCritical);
  } catch (...) {
    ui::MsgBox(db::WithRollbackFailures(QStringLiteral("Error inesperado durante la importación.")), ui::vbCritical);
  }
  importando_ = false;
  cmdImportar->setEnabled(true);
  cmdSalir->setEnabled(true);
}

void frmImportarDatos::Importar() {
  const QString carpeta = dirList->Path();
  // Without a choice, or with the root folder itself, there is nothing to import from; this is
  // taken as a missing double click. The root of another mounted volume passes this test.
  if (carpeta.isEmpty() || QDir::cleanPath(carpeta) == QDir::rootPath()) {
    ui::MsgBox(kDirectorioMal, ui::vbInformation, kTituloAtencion);
    return;
  }
  const QDir dir(carpeta);
  // SetPath has already checked this, but the folder may have been removed or unmounted since
  // then.
  if (!dir.exists() || !dir.isReadable()) {
    ui::MsgBox(kProblemasConexion, ui::vbCritical);
    return;
  }
  if (!HayTablaAnterior(carpeta, QStringLiteral("Contrib.dbf"))) {
    ui::MsgBox(kSinVersionAnterior, ui::vbInformation, kTituloAtencion);
    return;
  }

  // deC: opened here, closed when this function leaves, whatever happens.
  EntornoDatosC deC(core::de().DatabasePath());
  if (deC.cn.Scalar(QStringLiteral("SELECT COUNT(*) FROM Contribuyentes")).toLongLong() != 0) {
    // Asked when there is at least one taxpayer; with none, the import goes straight on. The
    // second button, Cancel, is the default, so a careless Enter keeps the data.
    const int r = ui::MsgBox(kDatosIngresados, ui::vbOKCancel | ui::vbCritical | ui::vbDefaultButton2,
                             kTituloImportacion);
    if (r == ui::vbCancel) return;
  }

  // Every old table is read and checked before anything is deleted.
  ui::Hourglass reloj;
  TablasAnteriores tablas(carpeta);
  Avance avance(this);
  // A failure in the copy leaves by exception, skipping the success message and the end of the
  // program below.
  CopiarTablas(tablas, deC, &avance);
  avance.Final();
  ProgressBar2->setVisible(false);
  panels_[0]->setText(QString());
  ui::MsgBox(kExito, ui::vbInformation);
  // At once: the main window's shut-down does not run, so the active taxpayer is not saved.
  ui::EndProgram();
}

}  // namespace importacion
