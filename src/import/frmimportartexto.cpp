/*
 * Runs the import of a text file from a window with a path box and a report box. cmdImportar_Click
 * builds an ImportacionTexto and hands it two callbacks: one asks the user which declaration to
 * use, the other writes into the report through Informar. The import runs inside the click, so the
 * mouse pointer is switched to the hourglass and back around it and around its question. Failures
 * arrive as exceptions and end in a message box; the window stays open for another attempt.
 */
#include "import/frmimportartexto.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <exception>

#include "shell/frmmenu.h"
#include "import/archivo_texto_importacion.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/help.h"
#include "platform/ui/msgbox.h"

namespace importacion {

// Pairs of description and pattern, separated by "|".
const QString frmImportar::kFiltroAbrir =
    QStringLiteral("Archivos de texto (*.txt)|*.txt|Todos los archivos (*.*)|*.*");

frmImportar::frmImportar(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmImportar"));
  setWindowTitle(QStringLiteral("Obtener Datos Externos"));
  // Mostrar creates the window on the stack, so Qt must not delete it when it closes.
  setAttribute(Qt::WA_DeleteOnClose, false);

  Label1 = ui::NewLabel(this, QStringLiteral("Label1"), QStringLiteral("Archivo a Importar:"));
  txtArchivo = ui::NewTextBox(this, QStringLiteral("txtArchivo"));
  cmdBuscar = new QPushButton(QStringLiteral("...."), this);
  cmdBuscar->setObjectName(QStringLiteral("cmdBuscar"));
  cmdBuscar->setAutoDefault(false);
  txtDetalle = new QPlainTextEdit(this);
  txtDetalle->setObjectName(QStringLiteral("txtDetalle"));
  txtDetalle->setReadOnly(true);
  txtDetalle->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtDetalle->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  cmdImportar = new QPushButton(QStringLiteral("Confirma Importación de datos"), this);
  cmdImportar->setObjectName(QStringLiteral("cmdImportar"));
  // Keeps Enter in the path box from starting the import.
  cmdImportar->setAutoDefault(false);
  cmdCancelar = new QPushButton(QStringLiteral("Salir"), this);
  cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
  cmdCancelar->setAutoDefault(false);

  // The label on top, the path with its "...." button at its right, the report across the window and
  // the two buttons at the bottom, left and right.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  auto* fila = new QHBoxLayout;
  fila->addWidget(txtArchivo, 1);
  fila->addWidget(cmdBuscar);
  layout->addLayout(fila);
  layout->addWidget(txtDetalle, 1);
  auto* botones = new QHBoxLayout;
  botones->addWidget(cmdImportar);
  botones->addStretch(1);
  botones->addWidget(cmdCancelar);
  layout->addLayout(botones);
  resize(640, 420);

  setTabOrder(txtArchivo, cmdBuscar);
  setTabOrder(cmdBuscar, cmdImportar);
  setTabOrder(cmdImportar, cmdCancelar);
  // The report comes last, so Tab passes from the path through the three buttons before reaching
  // it.
  setTabOrder(cmdCancelar, txtDetalle);

  ui::Connect(cmdBuscar, &QPushButton::clicked, this, [this] { cmdBuscar_Click(); });
  ui::Connect(cmdImportar, &QPushButton::clicked, this, [this] { cmdImportar_Click(); });
  ui::Connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
  txtArchivo->setFocus();
}

void frmImportar::Mostrar(QWidget* parent, int helpContext) {
  frmImportar ventana(parent);
  // A helpContext of 0 means that the window gets no help topic of its own.
  if (helpContext != 0) ui::SetHelpContext(&ventana, helpContext);
  ui::ShowModal(&ventana);
}

// The Open dialog gets its own filter and proposes no name: the Save dialogs of other windows leave
// theirs in the main window's dialog, which could hide the text files.
void frmImportar::cmdBuscar_Click() {
  const QString elegido = ui::GetOpenFileName(QString(), kFiltroAbrir);
  // A cancelled dialog gives an empty name, and the path already typed stays.
  if (!elegido.isEmpty()) txtArchivo->setText(elegido);
}

void frmImportar::cmdImportar_Click() {
  // The path goes on as typed, without a check here; what is wrong with it comes back as an
  // exception from Ejecutar.
  const QString ruta = txtArchivo->text();
  ui::SetMousePointer(ui::MousePointer::Hourglass);
  // The import object is local to this call, so its callback that holds this cannot outlive the
  // window.
  ImportacionTexto proceso(
      core::CarpetaPrograma(),
      [](const QString& pregunta) {
        ui::SetMousePointer(ui::MousePointer::Default);
        const int respuesta =
            ui::MsgBox(pregunta, ui::vbYesNoCancel | ui::vbCritical | ui::vbDefaultButton1,
                       QStringLiteral("Detalles de la DD.JJ."));
        // After Yes or No the second pass follows, and the hourglass returns for it. After Cancel,
        // Ejecutar simply returns and the normal pointer can stay.
        if (respuesta != ui::vbCancel) ui::SetMousePointer(ui::MousePointer::Hourglass);
        return respuesta;
      },
      [this](const QString& texto, bool reemplazar) { Informar(texto, reemplazar); });
  try {
    proceso.Ejecutar(ruta);
    ui::SetMousePointer(ui::MousePointer::Default);
  } catch (...) {
    // current_exception has to be read inside the handler, where the exception is still active.
    // Catching everything keeps it out of Qt's event loop.
    const DescripcionFallo fallo = DescribirFallo(std::current_exception());
    // Restored before the box opens: the failure may have come with the hourglass still showing.
    ui::SetMousePointer(ui::MousePointer::Default);
    ui::MsgBox(fallo.descripcion, ui::vbCritical, QStringLiteral("Error ") + QString::number(fallo.numero));
  }
}

void frmImportar::cmdCancelar_Click() { close(); }

// detalle_ keeps the whole report with its CR LF breaks, and the box is filled afresh from a
// converted copy. After "A\r\n" and an appended "B", detalle_ is "A\r\nB" while the box gets
// "A\nB", two lines. Changing detalle_ itself would alter what Detalle() returns.
void frmImportar::Informar(const QString& texto, bool reemplazar) {
  if (reemplazar)
    detalle_ = texto;
  else
    detalle_ += texto;
  QString mostrado = detalle_;
  mostrado.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  txtDetalle->setPlainText(mostrado);
  // setPlainText puts the view back at the top, so it is moved to the end to keep the newest lines
  // in sight.
  txtDetalle->verticalScrollBar()->setValue(txtDetalle->verticalScrollBar()->maximum());
}

}  // namespace importacion
