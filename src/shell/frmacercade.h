#pragma once
// The about window frmAcercaDe, in its two uses. At start-up it is the splash: its load checks that the
// program's date and time formats in force suit the program (the caller ends the program otherwise),
// and it closes itself after two seconds, on any key or on a click on its frame. From the menu item
// "Compactar Base de Datos" it is the progress window of the compaction: the menu sets the task to
// Compactando (lblTarea shows "Compactando la Base de Datos...") and EmpezarComp, and the compaction
// runs at the next tick of Timer1; while the task is not Cargando the window refuses to close.
#include <QDate>
#include <QDialog>
#include <QString>
#include <QTime>

#include "core/compactacion.h"

class QCloseEvent;
class QFrame;
class QKeyEvent;
class QLabel;
class QTimer;

namespace core {

class frmAcercaDe : public QDialog {
  Q_OBJECT

 public:
  static const QString kTareaCargando;     // "Cargando Entorno..."
  static const QString kTareaCompactando;  // "Compactando la Base de Datos..."

  // The window's task, which lblTarea shows: loading (the splash; the window may close) or compacting
  // (the window stays until the compaction closes it).
  enum class Tarea { Cargando, Compactando };
  void SetTarea(Tarea tarea);
  Tarea TareaActual() const { return tarea_; }

  // Form_Load: the date and time checks (their message is shown when one fails, see FormatosValidos),
  // the version and the task text; both timers start.
  explicit frmAcercaDe(QWidget* parent = nullptr);
  ~frmAcercaDe() override;

  // False when the load's date or time check failed: its message has been shown and the caller ends the
  // program.
  bool FormatosValidos() const { return formatosValidos_; }

  // The checks of the load for a given day and time, in the program's formats in force: the date as
  // text must have at least 9 characters and the time as text no "M" nor "m". Returns the message to
  // show, empty when both pass.
  static QString Verifica_Formatos(const QDate& fecha, const QTime& hora);

  // True asks for the compaction at the next tick of Timer1.
  bool EmpezarComp = false;

  QLabel* lblTarea = nullptr;
  QLabel* lblVersion = nullptr;
  QLabel* lblProducto = nullptr;
  QLabel* lblPlataforma = nullptr;
  QFrame* Frame1 = nullptr;
  QTimer* Timer = nullptr;   // 2000 ms: closes the splash
  QTimer* Timer1 = nullptr;  // 250 ms: starts the compaction, blinks the task text

  // Runs the compaction, restores the active taxpayer through Cargar_Entorno and closes the window.
  void Compactar_Base();
  // Whether Compactar_Base has run, and how it went.
  bool CompactacionEjecutada() const { return compactada_; }
  const ResultadoCompactacion& Resultado() const { return resultado_; }

  // The window may close only while its task is Cargando.
  bool PuedeCerrar() const { return tarea_ == Tarea::Cargando; }

  // The timers' handlers: Timer closes the splash; Timer1 starts a requested compaction, or blinks the
  // task text.
  void Timer_Timer();
  void Timer1_Timer();

 public slots:
  void done(int result) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Tarea tarea_ = Tarea::Cargando;
  bool formatosValidos_ = true;
  bool compactada_ = false;
  ResultadoCompactacion resultado_;
};

}  // namespace core
