/*
 * Runs the modal window in which the user picks an official form, enters place, date and
 * observations, and prints it for the active taxpayer. Choosing an option stores its index in
 * FormularioSeleccionado and opens the entries. Printing then empties the work tables, gathers the
 * data with LeerDatos, has it checked, writes the rows in one transaction and starts the report
 * that goes with the form. The taxpayer and the registers come from the recordsets of the shared
 * data environment, so the taxpayer recordset must be open and on a row before LeerDatos runs.
 */
#include "printing/frmimpresion.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "core/dataenvironment.h"
#include "core/rutinas_comunes.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/report/error.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/help.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"
#include "printing/formularios_registro.h"
#include "shell/frmmenu.h"
#include "shell/impresion.h"
#include "shell/ventana_registro.h"
#include "taxpayers/frmcontribuyente.h"

namespace printing {

using core::de;

const QString frmImpresion::kCaption = QStringLiteral("Impresión de Formularios");

namespace {

using ui::Named;

}  // namespace

frmImpresion::frmImpresion(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmImpresion"));
  setWindowTitle(kCaption);
  // Conectar attaches handlers to widgets that Construir creates, and Form_Load sets their
  // starting state, so the order of these three calls has to stay.
  Construir();
  Conectar();
  Form_Load();
}

void frmImpresion::Mostrar(QWidget* parent, int helpContext) {
  // The window is a local object and exists only during this call; nothing may keep a pointer to
  // it afterwards.
  frmImpresion ventana(parent);
  if (helpContext != 0) ui::SetHelpContext(&ventana, helpContext);
  ui::ShowModal(&ventana);
}

void frmImpresion::Construir() {
  Frame2 = Named(new QGroupBox(QStringLiteral("  Formularios  "), this), QStringLiteral("Frame2"));
  auto* opciones = new QVBoxLayout(Frame2);
  for (const FormularioInfo& f : Formularios()) {
    // Named and stored under the form's index, not its position, so the sixth button is opForm_7.
    auto* op = Named(new QRadioButton(f.opcion, Frame2), QStringLiteral("opForm_%1").arg(f.indice));
    opForm.insert(f.indice, op);
    opciones->addWidget(op);
  }

  Frame1 = Named(new QGroupBox(QStringLiteral("  Ingrese Lugar y Fecha  "), this), QStringLiteral("Frame1"));
  txtEmitidoEn = ui::NewTextBox(Frame1, QStringLiteral("txtEmitidoEn"), core::kLargoLugarEmision);
  dpFechaEmision = Named(new ui::NullableDateEdit(Frame1), QStringLiteral("dpFechaEmision"));
  auto* lugar = new QGridLayout(Frame1);
  lugar->addWidget(ui::NewLabel(Frame1, QStringLiteral("Label1"), QStringLiteral("Emitido en:")), 0, 0);
  lugar->addWidget(txtEmitidoEn, 0, 1);
  lugar->addWidget(ui::NewLabel(Frame1, QStringLiteral("Label2"), QStringLiteral("Fecha:")), 1, 0);
  lugar->addWidget(dpFechaEmision, 1, 1, Qt::AlignLeft);

  Label3 = ui::NewLabel(this, QStringLiteral("Label3"), QStringLiteral("Observ.:"));
  txtObserv = Named(new QPlainTextEdit(this), QStringLiteral("txtObserv"));
  // Tab moves to the next control instead of putting a tab character in the text.
  txtObserv->setTabChangesFocus(true);
  txtObserv->setFixedHeight(60);

  cmdImprimir = Named(new QPushButton(QStringLiteral("Imprimir"), this), QStringLiteral("cmdImprimir"));
  cmdSalir = Named(new QPushButton(QStringLiteral("Salir"), this), QStringLiteral("cmdSalir"));
  cmdOtroContrib = Named(new QPushButton(QStringLiteral("Cambio Contribuyente Seleccionado"), this),
                           QStringLiteral("cmdOtroContrib"));

  auto* principal = new QVBoxLayout(this);
  principal->addWidget(Frame2);
  principal->addWidget(Frame1);
  auto* observ = new QHBoxLayout;
  observ->addWidget(Label3, 0, Qt::AlignTop);
  observ->addWidget(txtObserv, 1);
  principal->addLayout(observ);
  auto* botones = new QHBoxLayout;
  botones->addWidget(cmdOtroContrib);
  botones->addStretch(1);
  botones->addWidget(cmdImprimir);
  botones->addWidget(cmdSalir);
  principal->addLayout(botones);
  resize(520, 420);
}

void frmImpresion::Conectar() {
  for (auto it = opForm.cbegin(); it != opForm.cend(); ++it) {
    // Copied so that the handler keeps its own index after the loop has moved on.
    const int indice = it.key();
    // A click, the space bar or an arrow key that moves the choice: whatever checks the button.
    ui::Connect(it.value(), &QRadioButton::toggled, this, [this, indice](bool marcado) {
      // toggled also fires for the button that loses the choice; that signal is ignored, or the
      // old form could be selected again.
      if (marcado) opForm_Click(indice);
    });
  }
  ui::Connect(cmdImprimir, &QPushButton::clicked, this, [this] { cmdImprimir_Click(); });
  ui::Connect(cmdOtroContrib, &QPushButton::clicked, this, [this] { cmdOtroContrib_Click(); });
  ui::Connect(cmdSalir, &QPushButton::clicked, this, [this] { cmdSalir_Click(); });
  // The observations hold at most 145 characters, typed or pasted: what does not fit is dropped.
  ui::Connect(txtObserv, &QPlainTextEdit::textChanged, this, [this] {
    const QString texto = txtObserv->toPlainText();
    // Cutting the text below fires textChanged again; this return ends that second call.
    if (texto.size() <= kMaxObservaciones) return;
    QTextCursor cursor = txtObserv->textCursor();
    // Saved before the text is replaced, since that moves the cursor. Typing at position 10 of a
    // full box leaves the cursor at 11 and drops the last character.
    const int posicion = std::min<int>(cursor.position(), kMaxObservaciones);
    txtObserv->setPlainText(texto.left(kMaxObservaciones));
    cursor = txtObserv->textCursor();
    cursor.setPosition(posicion);
    txtObserv->setTextCursor(cursor);
  });
}

void frmImpresion::Form_Load() {
  dpFechaEmision->SetValue(QDate::currentDate());
  // This value matches no entry of Formularios, so printing is refused until an option is chosen.
  FormularioSeleccionado = kNingunFormulario;
  // Nothing but the choice of a form can be entered until one is chosen.
  Frame1->setEnabled(false);
  txtObserv->setEnabled(false);
}

void frmImpresion::opForm_Click(int index) {
  // Closed first, so that an index without a form leaves the entries disabled and the stored
  // choice as it was.
  Frame1->setEnabled(false);
  txtObserv->setEnabled(false);
  const FormularioInfo* f = BuscarFormulario(index);
  if (!f) return;
  Frame1->setEnabled(true);
  // The observations open only for forms that are marked for them, unlike the place and date,
  // which open for each form.
  txtObserv->setEnabled(f->observaciones);
  FormularioSeleccionado = index;
}

void frmImpresion::Rechazar(const QString& mensaje, const QString& foco) {
  ui::MsgBox(mensaje, ui::vbCritical, core::kTituloAtencion);
  if (foco.isEmpty()) return;
  // The focus is the object name that came with the refusal; if no child has that name, the focus
  // stays where it is.
  if (QWidget* w = findChild<QWidget*>(foco)) w->setFocus(Qt::OtherFocusReason);
}

// Fills d from the current taxpayer row, the window's entries and the registers the form uses. It
// moves through shared recordsets, and its database errors are left to cmdImprimir_Click to catch.
void frmImpresion::LeerDatos(DatosFormulario& d) {
  const db::Recordset& c = de().rsContribuyentes;
  d.formulario = FormularioSeleccionado;
  d.nibrutos = c.Long(QStringLiteral("NIbrutos"));
  d.fechaCese = c.Date(QStringLiteral("FechaCese"));
  d.causaCese = c.Value(QStringLiteral("CausaCese"));
  d.lugar = txtEmitidoEn->text();
  d.fecha = dpFechaEmision->Date();
  d.observaciones = txtObserv->toPlainText();

  // For a form that does not use activities the query is not run and the list stays empty; the
  // firm members below work the same way.
  if (LeeActividades(d.formulario)) {
    de().ActividadesxContribuyente(QString::number(d.nibrutos));
    db::Recordset& rs = de().rsActividadesxContribuyente;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
      d.actividades << ActividadRegistrada{static_cast<int>(rs.Long(QStringLiteral("Nomenclador"))),
                                           static_cast<int>(rs.Long(QStringLiteral("TipoActividad"))),
                                           rs.Long(QStringLiteral("Actividad")),
                                           rs.Text(QStringLiteral("Nombre")),
                                           rs.Date(QStringLiteral("FechaInicio")),
                                           rs.Date(QStringLiteral("FechaFinalizacion"))};
    // The loop leaves the shared recordset past its last row; this puts it back on the first.
    rs.MoveFirst();
  }
  if (LeeIntegrantes(d.formulario)) {
    de().IntegrantesFirma(d.nibrutos);
    db::Recordset& rs = de().rsIntegrantesFirma;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
      IntegranteRegistrado i;
      i.tipoDoc = rs.Text(QStringLiteral("Abreviatura"));
      i.nroDoc = rs.Value(QStringLiteral("NroDoc"));
      i.nombre = rs.Text(QStringLiteral("Nombre"));
      i.codPostal = rs.Value(QStringLiteral("CodPostal"));
      i.codSubPostal = rs.Value(QStringLiteral("CodSubPostal"));
      i.domicilio = rs.Text(QStringLiteral("Domicilio"));
      i.cargo = rs.Text(QStringLiteral("Cargo"));
      // Read as a raw value and not as a number so that Null survives; ValoresIntegrante needs it
      // to tell a missing marital status from a real code.
      i.estadoCivil = rs.Value(QStringLiteral("EstadoCivil"));
      i.tipoDocC = rs.Text(QStringLiteral("TDC"));
      i.nroDocC = rs.Value(QStringLiteral("NroDocC"));
      i.nombreC = rs.Text(QStringLiteral("NombreC"));
      d.integrantes << i;
    }
    rs.MoveFirst();
  }
}

void frmImpresion::cmdImprimir_Click() {
  const db::Recordset& contribuyentes = de().rsContribuyentes;
  // The tests go from open to filled to positioned, and each is made only when the one before it
  // holds. LeerDatos reads the current row without checking again.
  if (!contribuyentes.IsOpen() || contribuyentes.RecordCount() == 0 || !contribuyentes.HasCurrent()) {
    Rechazar(kSinContribuyente, QString());
    return;
  }
  // Besides proving that a form is chosen, the entry supplies the report file and window title
  // used at the end.
  const FormularioInfo* form = BuscarFormulario(FormularioSeleccionado);
  if (FormularioSeleccionado > 8 || !form) {
    Rechazar(kSinFormulario, QString());
    return;
  }

  try {
    // Inside the try block, so a DbError while opening the connection is shown like any other
    // database error.
    de().EnsureOpen();
    // Emptied before the form's own checks: a print refused after this leaves the tables empty.
    for (const char* tabla : {"tmp1219Head", "tmp1219Body1", "tmp1219Body2"})
      de().cn.Execute(QStringLiteral("DELETE FROM ") + QLatin1String(tabla));

    DatosFormulario d;
    LeerDatos(d);
    // Returns before the transaction starts, so a refused print has no rows to undo.
    if (const auto rechazo = RevisarFormulario(d)) {
      Rechazar(rechazo->mensaje, rechazo->foco);
      return;
    }

    {
      // The inner block ends before the report starts, so by then the hourglass object is gone and
      // the transaction is finished.
      ui::Hourglass reloj;
      // The sheets of one print stand or fall together.
      db::Transaction tx(de().cn);
      for (const FilaTrabajo& f : FilasFormulario(d, QDate::currentDate())) {
        QStringList marcas;
        // One marker per column: a row with three columns ends in VALUES (?,?,?). FilasFormulario
        // has to return as many values as columns.
        for (int i = 0; i < f.columnas.size(); ++i) marcas << QStringLiteral("?");
        // The table and column names come from the fixed texts of FilasFormulario; what the user
        // typed travels only as bound values.
        de().cn.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(f.tabla, f.columnas.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
                        f.valores);
      }
      // A DbError in one of the inserts skips this line and goes to the handler below, so no
      // report is started.
      tx.Commit();
    }

    report::ReportControl& control = core::CryImpresion();
    // Joined without a separator because archivo already begins with a backslash.
    control.SetReportFile(core::CarpetaPrograma() + form->archivo);
    control.SetWindowTitle(form->titulo);
    control.Print();
  } catch (const report::ReportError& e) {
    // The report runs after the commit, so when it fails the rows of this print remain in the work
    // tables until the next print empties them.
    ui::MsgBox(e.Description(), ui::vbCritical, core::kTituloAtencion);
  } catch (const db::DbError& e) {
    // The text also includes failures of the rollback itself, when there were any.
    ui::MsgBox(db::WithRollbackFailures(e.Description()), ui::vbCritical, core::kTituloAtencion);
  }
}

void frmImpresion::cmdOtroContrib_Click() {
  ui::Hourglass reloj;
  // Nothing is read back here: the next print takes whichever taxpayer is then current in
  // rsContribuyentes, while the chosen form and the entries of this window stay as they are.
  taxpayers::frmContribuyente::Mostrar(this, core::ModoVentana::Seleccion, taxpayers::frmContribuyente::kHelpContext);
}

void frmImpresion::cmdSalir_Click() { close(); }

}  // namespace printing
