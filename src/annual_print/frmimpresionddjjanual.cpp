/*
 * Lists a year's annual declarations and prints the selected one or writes its diskette file. The
 * list is a recordset of the shared data environment: Posiciona fills it, the grid shows it, and
 * the handlers read its current row instead of keeping a copy. Mostrar opens the window either
 * modally for one taxpayer or as an independent window for last year. Each row change runs a
 * second query that decides whether the action button is enabled.
 */
#include "annual_print/frmimpresionddjjanual.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "annual_print/diskette_grabar.h"
#include "annual_print/impresion_anual.h"
#include "core/aviso.h"
#include "core/dataenvironment.h"
#include "core/rutinas_comunes.h"
#include "platform/db/recordset.h"
#include "platform/sys/val.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/help.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"
#include "shell/ventanas.h"

namespace annual_print {

using core::de;

const QString frmImpresionDDJJAnual::kCaption = QStringLiteral("Impresión DD.JJ. Anual");

namespace {
}

// Builds the controls, lays them out and connects their events, but loads no declarations.
// Posiciona has to be called afterwards to fill the grid, as Mostrar does in both of its branches.
frmImpresionDDJJAnual::frmImpresionDDJJAnual(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmImpresionDDJJAnual"));
  setWindowTitle(kCaption);

  Frame1 = new QGroupBox(QStringLiteral("  Selección del Año de impresión  "), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  txtSel_0 = ui::NewTextBox(Frame1, ui::ArrayName(QStringLiteral("txtSel"), 0), 4);
  lblFieldLabel[0] = ui::NewLabel(this, ui::ArrayName(QStringLiteral("lblFieldLabel"), 0), QStringLiteral("Fecha:"));
  lblFieldLabel[1] = ui::NewLabel(this, ui::ArrayName(QStringLiteral("lblFieldLabel"), 1), QStringLiteral("Emitido en:"));
  lblFieldLabel[2] = ui::NewLabel(Frame1, ui::ArrayName(QStringLiteral("lblFieldLabel"), 2), QStringLiteral("Año:"));
  auto* f1 = new QHBoxLayout(Frame1);
  f1->addWidget(lblFieldLabel[2]);
  f1->addWidget(txtSel_0);
  f1->addStretch(1);

  DataGrid1 = new ui::DataGrid(this);
  DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
  const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
  // The first text of each column is the recordset field it shows, so it must match a column of
  // the list's query. The pattern on the first one displays 1234567 as 123456-7.
  DataGrid1->SetColumns({{QStringLiteral("NIbrutos"), QStringLiteral("Nº I.Brutos"), QStringLiteral("######-#"), 80, derecha},
                         {QStringLiteral("Nombre"), QStringLiteral("  Nombre"), QString(), 220},
                         {QStringLiteral("AnioDDJJ"), QStringLiteral("AnioDDJJ"), QString(), 60},
                         {QStringLiteral("NroDDJJ"), QStringLiteral(" Nº"), QString(), 40, derecha},
                         {QStringLiteral("PeriodoDesde"), QStringLiteral(" Periodo D."), QString(), 80, derecha},
                         {QStringLiteral("PeriodoHasta"), QStringLiteral(" Periodo H."), QString(), 80, derecha},
                         {QStringLiteral("Descripcion"), QStringLiteral("Observaciones"), QString(), 200}});

  Frame2 = new QGroupBox(this);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  OpImprimir = new QRadioButton(QStringLiteral("Imprimir"), Frame2);
  OpImprimir->setObjectName(QStringLiteral("OpImprimir"));
  OpGrabarDsk = new QRadioButton(QStringLiteral("Grabar a Diskette"), Frame2);
  OpGrabarDsk->setObjectName(QStringLiteral("OpGrabarDsk"));
  OpImprimir->setChecked(true);
  auto* f2 = new QVBoxLayout(Frame2);
  f2->addWidget(OpImprimir);
  f2->addWidget(OpGrabarDsk);

  txtEmitidoEn = ui::NewTextBox(this, QStringLiteral("txtEmitidoEn"), core::kLargoLugarEmision);
  dpFechaEmision = ui::Named(new ui::NullableDateEdit(this), QStringLiteral("dpFechaEmision"));
  dpFechaEmision->CheckBox()->setVisible(false);  // the form always carries its date of issue

  cmdImprimir = new QPushButton(this);
  cmdImprimir->setObjectName(QStringLiteral("cmdImprimir"));
  cmdSalir = new QPushButton(QStringLiteral("Salir"), this);
  cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box
  // could then press one of them.
  for (QPushButton* b : {cmdImprimir, cmdSalir}) b->setAutoDefault(false);

  auto* emision = new QGridLayout;
  emision->addWidget(lblFieldLabel[1], 0, 0);
  emision->addWidget(txtEmitidoEn, 0, 1);
  emision->addWidget(lblFieldLabel[0], 1, 0);
  emision->addWidget(dpFechaEmision, 1, 1, Qt::AlignLeft);
  auto* abajo = new QHBoxLayout;
  abajo->addWidget(Frame2);
  abajo->addLayout(emision, 1);
  abajo->addWidget(cmdImprimir);
  abajo->addWidget(cmdSalir);
  auto* todo = new QVBoxLayout(this);
  todo->addWidget(Frame1);
  todo->addWidget(DataGrid1, 1);
  todo->addLayout(abajo);
  resize(860, 460);

  ui::SelectOnEntry(txtSel_0);
  // Digits and backspace (8) pass; setting the key to 0 discards any other. Pasted text is left to
  // the checks in txtSel_LostFocus.
  ui::OnKeyPress(txtSel_0, [](int& key) {
    if (key != 8 && !(key >= '0' && key <= '9')) key = 0;
  });
  // The query runs when the box is left, not at each digit typed.
  ui::OnLostFocus(txtSel_0, [this] { txtSel_LostFocus(); });
  // The new row and column are ignored because the handler reads the recordset's current row.
  ui::OnRowColChange(DataGrid1, [this](int, int) { DataGrid1_RowColChange(); });
  ui::Connect(OpImprimir, &QRadioButton::clicked, this, [this] { cmdImprimir->setText(QStringLiteral("Imprimir")); });
  ui::Connect(OpGrabarDsk, &QRadioButton::clicked, this, [this] { cmdImprimir->setText(QStringLiteral("Grabar Dsk")); });
  ui::Connect(cmdImprimir, &QPushButton::clicked, this, [this] { cmdImprimir_Click(); });
  ui::Connect(cmdSalir, &QPushButton::clicked, this, [this] { cmdSalir_Click(); });

  // Form_Load
  dpFechaEmision->SetValue(QDate::currentDate());
  // Checking a radio button from code does not emit clicked, so the caption for the initial choice
  // is set by hand.
  cmdImprimir->setText(QStringLiteral("Imprimir"));
}

// The caller is recognised by its object name. From frmHeadDDJJ the window works on that form's
// current declaration; from elsewhere it opens on a whole year.
void frmImpresionDDJJAnual::Mostrar(QWidget* parent, int helpContext) {
  if (parent != nullptr && parent->objectName() == QLatin1String("frmHeadDDJJ")) {
    const db::Recordset& rs = de().rsHeadDDJJAnual;
    // With no current declaration there, the window does not open and no message appears.
    if (!rs.IsOpen() || rs.RecordCount() <= 0 || !rs.HasCurrent()) return;
    const int anio = static_cast<int>(rs.Long(QStringLiteral("AnioDDJJ")));
    const double nib = static_cast<double>(rs.Long(QStringLiteral("NIbrutos")));
    // This window lives on the stack, which works because ShowModal holds the function until it is
    // closed.
    frmImpresionDDJJAnual ventana(parent);
    if (helpContext != 0) ui::SetHelpContext(&ventana, helpContext);
    ventana.txtSel_0->setText(QString::number(anio));
    // Locked because leaving the box would list the year again without the taxpayer.
    ventana.txtSel_0->setEnabled(false);
    ventana.Posiciona(anio, nib);
    ui::ShowModal(&ventana);
    return;
  }
  auto* ventana = new frmImpresionDDJJAnual(parent);
  // The function returns while this window is still open, so the window has to delete itself on
  // closing.
  ventana->setAttribute(Qt::WA_DeleteOnClose);
  if (helpContext != 0) ui::SetHelpContext(ventana, helpContext);
  // Last year's declarations, the ones presented this year; the box shows the year listed.
  const int anio = QDate::currentDate().year() - 1;
  ventana->txtSel_0->setText(QString::number(anio));
  ventana->Posiciona(anio, 0);
  ventana->show();
}

// Runs the year's query, narrows it to one taxpayer unless nib is 0, binds the grid and then
// brings the button in line with the current row.
void frmImpresionDDJJAnual::Posiciona(int anio, double nib) {
  db::Recordset& rs = de().rsMuestraHeadDDJJAnual;
  de().MuestraHeadDDJJAnual(QString::number(anio));
  // The cast writes the number as plain digits: 1234567 gives "NIBrutos = 1234567", where a double
  // would be formatted as 1.23457e+06.
  if (nib != 0) rs.SetFilter(QStringLiteral("NIBrutos = %1").arg(static_cast<qint64>(nib)));
  DataGrid1->SetDataSource(&rs);
  DataGrid1_RowColChange();
}

// Only the latest declaration of a taxpayer and year can be processed.
void frmImpresionDDJJAnual::DataGrid1_RowColChange() {
  const db::Recordset& rs = de().rsMuestraHeadDDJJAnual;
  // With no current row the button keeps its state, so cmdImprimir_Click tests the same conditions
  // again.
  if (!rs.IsOpen() || rs.RecordCount() <= 0 || !rs.HasCurrent()) return;
  de().ObtieneUltimoNroDDJJ(rs.Long(QStringLiteral("NIbrutos")), rs.Long(QStringLiteral("AnioDDJJ")));
  const db::Recordset& ultima = de().rsObtieneUltimoNroDDJJ;
  // HasCurrent comes first so that no number is read from an empty result. If a taxpayer's latest
  // declaration for the year is number 2, rows 0 and 1 disable the button and row 2 enables it.
  cmdImprimir->setEnabled(ultima.HasCurrent() &&
                          ultima.Long(QStringLiteral("NroDDJJ")) == rs.Long(QStringLiteral("NroDDJJ")));
}

void frmImpresionDDJJAnual::txtSel_LostFocus() {
  // An emptied box shows 0, which the test below takes as no year, so the former list stays.
  if (txtSel_0->text().isEmpty()) txtSel_0->setText(QStringLiteral("0"));
  const double anio = sys::Val(txtSel_0->text());
  // A pasted text that is not a year in range lists nothing new.
  if (anio == 0 || std::fabs(anio) > 32767) return;
  // Rounds to the nearest whole year, halves going to the even one: 2003.5 lists 2004 and 2002.5
  // lists 2002. The range test above ensures that the result fits an int.
  Posiciona(static_cast<int>(std::nearbyint(anio)), 0);
}

void frmImpresionDDJJAnual::cmdImprimir_Click() {
  const db::Recordset& rs = de().rsMuestraHeadDDJJAnual;
  if (!rs.IsOpen() || rs.RecordCount() <= 0 || !rs.HasCurrent()) {
    ui::MsgBox(kSinDeclaraciones, ui::vbCritical | ui::vbOKOnly, core::kTituloAtencion);
    return;
  }
  // All four signer columns must hold a value before either output starts; the first Null found
  // stops the action with a message. An empty text is not Null and passes.
  for (const char* c : {"Suscriptor", "EnCaracter", "TipoDocS", "NroDocS"}) {
    if (rs.IsNull(QLatin1String(c))) {
      ui::MsgBox(kSinSuscriptor, ui::vbCritical | ui::vbOKOnly, core::kTituloAtencion);
      return;
    }
  }
  if (OpImprimir->isChecked())
    Imprimir_DDJJ_Anual();
  else
    Grabar_Diskette();
}

// Gathers the current row's keys and period with the place and date typed in the window, so the
// printing code needs nothing from the controls.
void frmImpresionDDJJAnual::Imprimir_DDJJ_Anual() {
  const db::Recordset& rs = de().rsMuestraHeadDDJJAnual;
  PedidoImpresion p;
  p.NIbrutos = rs.Long(QStringLiteral("NIbrutos"));
  p.AnioDDJJ = rs.Long(QStringLiteral("AnioDDJJ"));
  p.NroDDJJ = rs.Long(QStringLiteral("NroDDJJ"));
  p.PeriodoDesde = rs.Date(QStringLiteral("PeriodoDesde"));
  p.PeriodoHasta = rs.Date(QStringLiteral("PeriodoHasta"));
  p.Lugar = txtEmitidoEn->text();
  p.Fecha = dpFechaEmision->Date();
  // The namespace is required: inside the class the bare name finds this method, which takes no
  // arguments.
  annual_print::Imprimir_DDJJ_Anual(p);
}

// The diskette file of the declaration in the list's current row.
void frmImpresionDDJJAnual::Grabar_Diskette() {
  const db::Recordset& rs = de().rsMuestraHeadDDJJAnual;
  DeclaracionDiskette d;
  d.NIbrutos = rs.Long(QStringLiteral("NIbrutos"));
  d.AnioDDJJ = rs.Long(QStringLiteral("AnioDDJJ"));
  d.NroDDJJ = rs.Long(QStringLiteral("NroDDJJ"));
  // The period is passed as a variant so that a Null date stays Null, which the record's date
  // field writes as ten blanks.
  d.PeriodoDesde = rs.Value(QStringLiteral("PeriodoDesde"));
  d.PeriodoHasta = rs.Value(QStringLiteral("PeriodoHasta"));
  annual_print::Grabar_Diskette(d);
}

void frmImpresionDDJJAnual::cmdSalir_Click() {
  db::Recordset& rs = de().rsMuestraHeadDDJJAnual;
  // The recordset outlives the window, so the taxpayer filter that Posiciona may have set is
  // removed before closing.
  if (rs.IsOpen()) rs.SetFilter(QString());
  close();
}

}  // namespace annual_print
