#include "updater/form1.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/sys/error.h"
#include "platform/sys/regional.h"
#include "platform/ui/application.h"
#include "platform/ui/events.h"
#include "platform/ui/msgbox.h"
#include "updater/actualizacion.h"

namespace actualizacion {

namespace {
QString& Carpeta() {
  static QString c;
  return c;
}
Ejecutor& EjecutorActual() {
  static Ejecutor e;
  return e;
}
// The exit status of a start that was refused or failed (the program did not do its work).
constexpr int kArranqueFallido = 1;

}  // namespace

const QString Form1::kCaption = QStringLiteral("Revoduvudoze VORKAL");
const QString Form1::kTexto = QStringLiteral(
    "Este programa actualiza la Base de Datos del Sistema VORKAL de acuerdo a la nueva ley impositiva, "
    "incorporando las Alícuotas de las Actividades y los Vencimientos para el año corriente. ");
const QString Form1::kDisquete = QStringLiteral(
    "Atención!!! Este programa no debe ejecutarse desde un Disquette\r\nCópielo a alguna carpeta de su disco "
    "duro, y vuelva a ejecutarlo");
const QString Form1::kExito = QStringLiteral("El proceso concluyó con éxito");
const QString Form1::kTemporal = QStringLiteral("La tabla Temporal no existe, se procede a crearla");

QString Form1::CarpetaPrograma() {
  if (!Carpeta().isEmpty()) return Carpeta();
  // Once held, the folder held, by its path now: the program's path (which Qt keeps from the start) may
  // lead to another folder by then.
  const QString tenida = sys::CarpetaDelPrograma();
  return tenida.isEmpty() ? QCoreApplication::applicationDirPath() : tenida;
}

void Form1::SetCarpetaPrograma(const QString& carpeta) { Carpeta() = carpeta; }

void Form1::SetEjecutor(Ejecutor ejecutar) { EjecutorActual() = std::move(ejecutar); }

QString Form1::TextoBaseNoEncontrada(const QString& carpeta) {
  return QStringLiteral("No se pudo encontrar la Base de Datos del VORKAL en ") + carpeta +
         QStringLiteral("\r\rEste actualizador debe copiarse en el mismo directorio donde fué instalado VORKAL\r"
                        "por defecto el instalador proponía C:\\Archivos de Programa\\VORKAL");
}

QString Form1::TextoError(const std::exception& e, const QString& separador) {
  if (const auto* d = dynamic_cast<const db::DbError*>(&e))
    return QString::number(static_cast<qint32>(d->Number())) + separador + d->Description();
  return QStringLiteral("-1") + separador + sys::TextoDe(e);
}

Form1::Form1(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(kCaption);
  Label1 = new QLabel(kTexto, this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  Cmd_Iniciar = new QPushButton(QStringLiteral("Iniciar"), this);
  Cmd_Iniciar->setObjectName(QStringLiteral("Cmd_Iniciar"));
  Cmd_Iniciar->setEnabled(false);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setVisible(false);
  auto* l = new QVBoxLayout(this);
  l->addWidget(Label1);
  l->addStretch(1);
  l->addWidget(ProgressBar1);
  l->addWidget(Cmd_Iniciar, 0, Qt::AlignHCenter);
  resize(480, 200);
  ui::Connect(Cmd_Iniciar, &QPushButton::clicked, this, [this] { Cmd_Iniciar_Click(); });
}

Form1::~Form1() = default;

bool Form1::Form_Load() {
  try {
    setWindowTitle(kCaption + QStringLiteral("  -  Versión %1.%2.%3")
                                  .arg(VORKAL_VERSION_MAJOR)
                                  .arg(VORKAL_VERSION_MINOR)
                                  .arg(VORKAL_VERSION_PATCH));
    SeparadorDecimal = sys::ProbeDecimalSeparator();
    const QString carpeta = CarpetaPrograma();
    if (carpeta.left(2) == QLatin1String("A:")) {
      ui::MsgBox(kDisquete, ui::vbOKOnly | ui::vbCritical);
      ui::EndProgram(kArranqueFallido);
      return false;
    }
    const QString ruta = QDir(carpeta).filePath(kBaseUsuario);
    // Only a missing name is "not found"; a folder, a pipe or a device under it is named by the open.
    if (!QFileInfo::exists(ruta)) {
      ui::MsgBox(TextoBaseNoEncontrada(QDir::toNativeSeparators(carpeta)));
      ui::EndProgram(kArranqueFallido);
      return false;
    }
    // Never under a running VORKAL: its tables would change beneath it. Held, the folder is cleared of
    // the work files a program cut short left there.
    if (!ui::TomarCarpeta(Bloqueo, carpeta)) {
      ui::EndProgram(kArranqueFallido);
      return false;
    }
    // Opened in the folder held, by its path now (the folder may have been moved since it was named).
    dbUsuario.Open(QDir(CarpetaPrograma()).filePath(kBaseUsuario));
    Cmd_Iniciar->setEnabled(true);
    return true;
  } catch (const std::exception& e) {
    ui::MsgBox(TextoError(e, QStringLiteral(" - ")));
    ui::EndProgram(kArranqueFallido);
    return false;
  }
}

void Form1::Cmd_Iniciar_Click() {
  ProgressBar1->setVisible(true);
  Cmd_Iniciar->setEnabled(false);
  repaint();
  try {
    const ResultadoEsquema esquema = ActualizarEsquema(dbUsuario);
    if (esquema.temporalAusente) ui::MsgBox(kTemporal);
    if (esquema.agregoBarras) InstalarFuente(CarpetaPrograma(), EjecutorActual() ? EjecutorActual() : EjecutorSistema());
    RefrescarTablas(dbUsuario, QDir(CarpetaPrograma()).filePath(kBaseActualizacion), [this](int valor, int maximo) {
      ProgressBar1->setRange(0, qMax(maximo, 1));
      ProgressBar1->setValue(qBound(0, valor, qMax(maximo, 1)));
      if (valor % 200 == 0) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    ui::MsgBox(kExito);
    ui::EndProgram();
  } catch (const std::exception& e) {
    ui::MsgBox(db::WithRollbackFailures(TextoError(e, QStringLiteral(": "))));
  }
}

}  // namespace actualizacion
