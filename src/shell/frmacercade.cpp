// The about window: the splash of the start-up and the progress window of the compaction.
#include "shell/frmacercade.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QSysInfo>
#include <QTimer>
#include <QVBoxLayout>

#include "core/dataenvironment.h"
#include "shell/frmmenu.h"
#include "platform/db/error.h"
#include "platform/sys/vbformat.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/events.h"

namespace core {

// SetTarea picks between these two texts. What the window may do follows from tarea_, not from the
// text, so rewording them changes nothing else.
const QString frmAcercaDe::kTareaCargando = QStringLiteral("Cargando Entorno...");
const QString frmAcercaDe::kTareaCompactando = QStringLiteral("Compactando la Base de Datos...");

namespace {

const QString kMensajeFecha = QStringLiteral(
    "Atención !!! Para una correcta ejecución del Sistema, el formato de la Fecha debe respetar el formato "
    "dd/mm/aaaa");
const QString kMensajeFecha2 =
    QStringLiteral("para realizar dicho cambio debe ir a Panel de Control, Configuración Regional, Fecha");
const QString kMensajeHora = QStringLiteral(
    "Atención !!! Para una correcta ejecución del Sistema, el formato de la Hora debe respetar el formato "
    "HH:mm:ss");
const QString kMensajeHora2 =
    QStringLiteral("para realizar dicho cambio debe ir a Panel de Control, Configuración Regional, Hora");

// A pointSize of 0 keeps the font's own size, which lets the plain labels follow the platform. The
// label belongs to its parent, and the caller still has to add it to a layout.
QLabel* NuevaEtiqueta(QWidget* parent, const QString& name, const QString& text, int pointSize, bool bold) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignCenter);
  QFont font = label->font();
  if (pointSize > 0) font.setPointSize(pointSize);
  font.setBold(bold);
  label->setFont(font);
  return label;
}

}  // namespace

// The date is tested first and only the first failure is reported, so the result holds one message
// at most.
QString frmAcercaDe::Verifica_Formatos(const QDate& fecha, const QTime& hora) {
  // The day and the time as text, in the formats in force for the program.
  const QString textoFecha = sys::Format(fecha, QStringLiteral("Short Date"));
  // Only the length is looked at: 05/03/2024 has 10 characters and passes, while 5/3/24 has 6 and
  // fails.
  if (textoFecha.size() < 9) return kMensajeFecha + QStringLiteral("\r") + kMensajeFecha2;
  const QString textoHora = sys::Format(hora, QStringLiteral("Long Time"));
  // A 12-hour text such as 09:15:00 AM carries an M from its AM or PM mark, while 09:15:00 has
  // none.
  if (textoHora.contains(QLatin1Char('M')) || textoHora.contains(QLatin1Char('m')))
    return kMensajeHora + QStringLiteral("\r") + kMensajeHora2;
  return QString();
}

// All the widgets are built before the format checks. A failed check returns early with both
// timers stopped and no task text, so the caller must ask FormatosValidos before showing the
// window.
frmAcercaDe::frmAcercaDe(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAcercaDe"));
  setWindowTitle(QStringLiteral("Acerca de VORKAL"));
  setModal(false);

  auto* outer = new QVBoxLayout(this);
  Frame1 = new QFrame(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setFrameShape(QFrame::StyledPanel);
  // A press on one of the labels arrives here as well, because a plain QLabel leaves it unaccepted
  // and Qt passes it on to its parent.
  Frame1->installEventFilter(this);
  outer->addWidget(Frame1);

  auto* layout = new QVBoxLayout(Frame1);
  layout->setContentsMargins(24, 18, 24, 18);
  auto* logo = NuevaEtiqueta(Frame1, QStringLiteral("picLogo"), QStringLiteral("Ingresos Brutos"), 11, false);
  lblProducto = NuevaEtiqueta(Frame1, QStringLiteral("lblProducto"), QStringLiteral("VORKAL"), 28, true);
  lblVersion = NuevaEtiqueta(Frame1, QStringLiteral("lblVersion"), QString(), 0, false);
  auto* lblDescripcion = NuevaEtiqueta(Frame1, QStringLiteral("lblDescripcion"),
                                       QStringLiteral("Sistema Declaración Jurada Ingresos Brutos"), 0, false);
  // The platform this build runs on.
  lblPlataforma = NuevaEtiqueta(Frame1, QStringLiteral("lblPlataforma"), QSysInfo::prettyProductName(), 0, false);
  lblTarea = NuevaEtiqueta(Frame1, QStringLiteral("lblTarea"), QString(), 0, true);
  QSizePolicy policy = lblTarea->sizePolicy();
  policy.setRetainSizeWhenHidden(true);  // the blinking text keeps its place
  lblTarea->setSizePolicy(policy);
  layout->addWidget(lblProducto);
  layout->addWidget(logo);
  layout->addWidget(lblDescripcion);
  layout->addWidget(lblVersion);
  layout->addWidget(lblPlataforma);
  layout->addSpacing(12);
  layout->addWidget(lblTarea);

  Timer = new QTimer(this);
  Timer->setObjectName(QStringLiteral("Timer"));
  // The timer repeats. During a compaction its close() is refused by closeEvent, and the next
  // timeout simply tries again.
  Timer->setInterval(2000);
  ui::Connect(Timer, &QTimer::timeout, this, [this] { Timer_Timer(); });
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(250);
  ui::Connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

  // Form_Load: the date and time checks first; a failure is shown and the caller ends the program.
  const QString mensaje = Verifica_Formatos(QDate::currentDate(), QTime::currentTime());
  if (!mensaje.isEmpty()) {
    formatosValidos_ = false;
    ui::MsgBox(mensaje, ui::vbCritical);
    return;
  }
  // The menu sets its own task and EmpezarComp after construction. No tick can come in between,
  // since the timers need the event loop.
  EmpezarComp = false;
  lblVersion->setText(QStringLiteral("Versión ") + VersionPrograma());
  SetTarea(Tarea::Cargando);
  Timer->start();
  Timer1->start();
}

frmAcercaDe::~frmAcercaDe() = default;

void frmAcercaDe::SetTarea(Tarea tarea) {
  tarea_ = tarea;
  lblTarea->setText(tarea == Tarea::Cargando ? kTareaCargando : kTareaCompactando);
}

// Closing a visible QDialog goes through reject() to this method, and the base call emits
// finished, on which the start-up waits. The test here also stops a direct accept() or reject()
// that bypasses closeEvent.
void frmAcercaDe::done(int result) {
  if (!PuedeCerrar()) return;  // the compaction is pending or running
  Timer->stop();
  Timer1->stop();
  QDialog::done(result);
}

void frmAcercaDe::closeEvent(QCloseEvent* event) {
  if (!PuedeCerrar()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// The base handler is not called, so Escape and Enter have no special meaning here. PuedeCerrar
// still decides in closeEvent.
void frmAcercaDe::keyPressEvent(QKeyEvent* event) {
  // Any key asks the window to close.
  event->accept();
  close();
}

bool frmAcercaDe::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Frame1 && event->type() == QEvent::MouseButtonPress) {
    close();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void frmAcercaDe::Timer_Timer() { close(); }

void frmAcercaDe::Timer1_Timer() {
  if (EmpezarComp) {
    // Cleared before the work starts, so that one request gives one compaction even if another
    // tick arrives meanwhile.
    EmpezarComp = false;
    Compactar_Base();
    return;
  }
  // One blink takes two ticks: 250 ms shown and 250 ms hidden.
  lblTarea->setVisible(!lblTarea->isVisible());
}

void frmAcercaDe::Compactar_Base() {
  // The taxpayer active now is active again afterwards; with none, the saved one decides, as at start.
  qint64 activo = 0;
  const db::Recordset& rs = de().rsContribuyentes;
  // The number is read before the compaction because Cargar_Entorno later closes and reloads this
  // recordset. Panel 1 tells whether a taxpayer is active, and HasCurrent guards the read.
  if (!Panel1().isEmpty() && rs.HasCurrent()) activo = rs.Long(QStringLiteral("NIbrutos"));

  resultado_ = CompactarBaseDatos();
  try {
    // The reload runs whether or not the compaction succeeded, so the program has its taxpayer
    // list again either way.
    Cargar_Entorno(activo);
  } catch (const db::DbError& e) {
    // A failed reload makes the whole outcome a failure. Its text goes on a new line below an
    // error of the compaction, so both are shown.
    resultado_.ok = false;
    if (!resultado_.error.isEmpty()) resultado_.error += QStringLiteral("\r\n");
    resultado_.error += e.Description();
  }
  // This means that the compaction ran, not that it succeeded; the menu looks at Resultado().ok
  // for that.
  compactada_ = true;
  // The task must go back to Cargando before close(). Otherwise closeEvent would ignore the close
  // and the modal wait in the menu would not end.
  SetTarea(Tarea::Cargando);
  lblTarea->setVisible(true);
  close();
}

}  // namespace core
