#pragma once
// Form1, the updater's one window ("Revoduvudoze VORKAL  -  Versión " and the version). On load it
// probes the decimal separator, refuses to run from a diskette, takes the program folder's lock (with
// VORKAL running on the folder it says so and ends, touching nothing) and opens the user's database of
// the program folder (never creating it); any failure there ends the program after one box. The lock is
// held while the window lives, so that VORKAL does not start on the folder meanwhile. "Iniciar" runs
// the update: the schema phase (committed on its own), the bar-code font when that phase added the
// bar-code columns, and the reference-table refresh; success ends the program, a failure leaves the
// window open with the button disabled.
#include <QString>
#include <QWidget>

#include "platform/db/connection.h"
#include "platform/sys/bloqueo.h"
#include "updater/actualizacion.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace actualizacion {

class Form1 : public QWidget {
  Q_OBJECT

 public:
  static const QString kCaption;   // "Revoduvudoze VORKAL"
  static const QString kTexto;     // Label1
  static const QString kDisquete;  // refusal to run from a diskette
  static const QString kExito;     // "El proceso concluyó con éxito"
  static const QString kTemporal;  // "La tabla Temporal no existe, se procede a crearla"

  explicit Form1(QWidget* parent = nullptr);
  ~Form1() override;

  // The program folder: the user's database, the update database and the font file are read there. It
  // is the program's own folder unless set (tests set another); an empty path goes back to it.
  static QString CarpetaPrograma();
  static void SetCarpetaPrograma(const QString& carpeta);
  // The runner of the font registration (fc-cache); tests give their own, an empty one puts the real back.
  static void SetEjecutor(Ejecutor ejecutar);

  // The start-up; false when it ended the program (its box has been shown).
  bool Form_Load();
  void Cmd_Iniciar_Click();

  QString SeparadorDecimal;
  sys::BloqueoCarpeta Bloqueo;  // the program folder's lock, held from the start-up on
  db::Connection dbUsuario;

  QLabel* Label1 = nullptr;
  QPushButton* Cmd_Iniciar = nullptr;
  QProgressBar* ProgressBar1 = nullptr;

  // The text of the box shown when the user's database is missing.
  static QString TextoBaseNoEncontrada(const QString& carpeta);
  // "n: description" / "n - description" for an error of the data layer (its number as a signed 32-bit
  // decimal) or any other.
  static QString TextoError(const std::exception& e, const QString& separador);
};

}  // namespace actualizacion
