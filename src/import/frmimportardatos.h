#pragma once
// frmImportarDatos ("Importar Datos de la versión anterior"): takes over the whole data set of the
// earlier version from a folder of its table files (see importacion_anterior.h), after the user has
// chosen the folder and confirmed that the data already entered will be lost. A successful import ends
// the program at once (the user starts it again); a failed one leaves the database as it was and the
// window open.
//
// There are no drives on this system: drvList lists the mounted volumes and the home folder, and
// choosing one moves dirList to its root (one that cannot be read puts the previous choice back,
// silently). A folder of dirList is chosen by double click or Enter; the chosen folder is dirList's Path.
#include <QDialog>
#include <QString>
#include <QTreeView>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace importacion {

// The folder list: a tree of the folders under a root; Path is the folder last chosen by double click or
// Enter (or set by the program).
class ListaCarpetas : public QTreeView {
  Q_OBJECT

 public:
  explicit ListaCarpetas(QWidget* parent = nullptr);
  QString Path() const { return path_; }
  // Shows the tree from the root of `path` and chooses `path`; false, and nothing changes, when the
  // folder cannot be read.
  bool SetPath(const QString& path);

 signals:
  // The chosen folder changed.
  void PathCambiado(const QString& path);

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Elegir(const QModelIndex& index);
  void Mostrar();
  QFileSystemModel* model_;
  QString path_;
};

class frmImportarDatos : public QDialog {
  Q_OBJECT

 public:
  static const QString kCaption;             // "Importar Datos de la versión anterior"
  static const QString kDirectorioMal;       // root folder refused
  static const QString kSinVersionAnterior;  // no "Contrib.dbf" in the folder
  static const QString kProblemasConexion;   // the folder cannot be read
  static const QString kDatosIngresados;     // the question when the database holds taxpayers
  static const QString kExito;               // the end of a successful import

  explicit frmImportarDatos(QWidget* parent = nullptr);
  ~frmImportarDatos() override;

  // Opens the window modally, as the menu does.
  static void Mostrar(QWidget* parent, int helpContext = 0);

  QLabel* Label1 = nullptr;
  QComboBox* drvList = nullptr;
  ListaCarpetas* dirList = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* cmdImportar = nullptr;
  QPushButton* cmdSalir = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QProgressBar* ProgressBar2 = nullptr;
  QStatusBar* StatusBar1 = nullptr;

  QString Panel1() const;
  QString Panel2() const;

  void cmdImportar_Click();
  void cmdSalir_Click();
  void drvList_Change();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  class Avance;
  void Importar();
  QLabel* panels_[2] = {nullptr, nullptr};
  QString unidad_;  // the volume whose root dirList shows
  bool importando_ = false;
};

}  // namespace importacion
