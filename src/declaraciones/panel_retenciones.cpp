/*
 * Lists and edits the withholdings of a declaration on top of a generic register panel, in an
 * annual or a monthly layout chosen by the variant. The constructor works in a fixed order:
 * Construir makes the controls, a Definicion describes the recordset, query, bound fields and
 * keys, Conectar attaches the handlers, and Cargar hands it all to the base. The overridden steps
 * then prepare, check, complete and delete a row. Rows and declaration headers live in recordsets
 * of the shared data environment de(), so the keys are read again at each step. The amount stays
 * outside the binding, and four helpers keep its exact text behind the formatted one.
 */
#include "declaraciones/panel_retenciones.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "core/dataenvironment.h"
#include "core/importe.h"
#include "platform/db/error.h"
#include "platform/sys/regional.h"
#include "platform/sys/val.h"
#include "platform/sys/vbformat.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/events.h"
#include "platform/ui/maskededit.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"
#include "registers/frmagenteretencion.h"

namespace declaraciones {

using core::de;

namespace {

// Shared by the amount box and both grid layouts, so an amount reads the same in each. It rounds
// to two decimals, so text in this format must not be taken back as the amount.
const QString kFormatoImporte = QStringLiteral("#,##0.00");
// What an amount box shows formatted, and the amount as it was typed or loaded behind it.
constexpr char kTextoMostrado[] = "ImporteMostrado";
constexpr char kTextoImporte[] = "ImporteTexto";

// Tested before LeerImporte so that an empty text, a lone "-" or a lone separator counts as no
// amount yet instead of as zero.
bool TieneDigitos(const QString& t) {
  return std::any_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
}

// An open recordset can hold rows and still have no current one, so all three conditions are
// needed before a caller reads Value or Text.
bool HayFilas(const db::Recordset& rs) { return rs.IsOpen() && rs.RecordCount() > 0 && rs.HasCurrent(); }

// Without a current row this gives an invalid QVariant, which each caller turns into its own
// default: the query uses 0 for the advance, Anticipo() an empty string.
QVariant Valor(const db::Recordset& rs, const QString& columna) {
  return rs.IsOpen() && rs.HasCurrent() ? rs.Value(columna) : QVariant();
}

// Decides the layout before the controls exist. After Construir a null txtAnticipo says the same
// thing, and the later code tests either one.
bool EsAnual(const core::VarianteRetencion& v) { return v.ventana == core::VarianteRetencion::Ventana::Anual; }

// Takes the variant as an argument because it runs in the base class initialiser, before variante_
// is set. The button names given here match the members that the constructor aliases.
core::PanelRegistro::Nombres NombresDe(const core::VarianteRetencion& v) {
  core::PanelRegistro::Nombres n;
  n.marco = v.marco;
  n.grilla = QStringLiteral("DataGrid4");
  n.agregar = {QStringLiteral("cmdAgregarR"), QStringLiteral("Agregar")};
  n.modificar = {QStringLiteral("cmdModifR"), QStringLiteral("Modificar")};
  n.borrar = {QStringLiteral("cmdBorrarR"), QStringLiteral("Borrar")};
  n.grabar = {QStringLiteral("cmdGrabarR"), QStringLiteral("Grabar")};
  n.cancelar = {QStringLiteral("cmdCancelarR"), QStringLiteral("Cancelar")};
  return n;
}

}  // namespace

// ---------------------------------------------------------------- amount boxes

QString TextoImporte(const QLineEdit* box) {
  // The remembered amount counts while the box still shows the exact text MostrarImporte put
  // there. With 1234.5678 behind "1,234.57" the result is 1234.5678; once the user changes the box
  // to "1,234.5", the texts differ and the box's own text is the amount.
  const QVariant mostrado = box->property(kTextoMostrado);
  if (mostrado.isValid() && mostrado.toString() == box->text()) return box->property(kTextoImporte).toString();
  return box->text();
}

// Starts from TextoImporte and not from the visible text, so calling it twice does not round
// twice: the second call finds the same exact amount and formats it again. A text without a
// readable amount leaves both the box and its properties as they were.
void MostrarImporte(QLineEdit* box) {
  const QString texto = TextoImporte(box);
  if (!TieneDigitos(texto)) return;
  const std::optional<Currency> importe = core::LeerImporte(texto);
  if (!importe) return;
  const QString f = sys::Format(importe->ToDouble(), kFormatoImporte);
  // Both properties are set before the text changes, so a handler that runs on the change already
  // finds a matching pair and reads the exact amount.
  box->setProperty(kTextoImporte, texto);
  box->setProperty(kTextoMostrado, f);
  if (f != box->text()) box->setText(f);
}

// Reverses MostrarImporte for typing. The properties stay as they are: as soon as the plain text
// differs from the remembered formatted one, TextoImporte reads the box itself.
void EditarImporte(QLineEdit* box) {
  const QString texto = TextoImporte(box);
  if (!TieneDigitos(texto)) return;
  const std::optional<Currency> importe = core::LeerImporte(texto);
  if (!importe) return;
  QString plano = importe->ToString();
  // The amount's own text uses "."; where the regional decimal is ",", 1234.5 goes into the box as
  // "1234,5". With no regional decimal set the "." stays.
  if (!sys::Regional().decimal.isEmpty()) plano.replace(QLatin1Char('.'), sys::Regional().decimal);
  if (plano != box->text()) box->setText(plano);
}

void PonerImporte(QLineEdit* box, const QVariant& importe) {
  const std::optional<Currency> c = Currency::FromVariant(importe);
  // Breaks the old pair first. Otherwise a new amount whose plain text equals the old formatted
  // one would be read as the old amount: with 12.3456 behind "12.35", loading 12.35 would give
  // back 12.3456.
  box->setProperty(kTextoMostrado, QVariant());
  if (!c) {
    box->clear();
    return;
  }
  QString plano = c->ToString();
  if (!sys::Regional().decimal.isEmpty()) plano.replace(QLatin1Char('.'), sys::Regional().decimal);
  box->setText(plano);
  MostrarImporte(box);
}

// ---------------------------------------------------------------- construction

PanelRetenciones::PanelRetenciones(const core::VarianteRetencion& variante, QWidget* parent,
                                   QLineEdit* anticipoCabecera)
    : PanelRegistro(NombresDe(variante), parent), variante_(variante), anticipoCabecera_(anticipoCabecera) {
  // variante_ is a reference, so the variant passed in must outlive the panel.
  setObjectName(QStringLiteral("PanelRetenciones"));
  // The members ending in R and DataGrid4 are second names for the base's widgets, not new ones.
  // They are null until this point, so nothing may use them earlier.
  DataGrid4 = DataGrid1;
  cmdAgregarR = cmdAgregar;
  cmdModifR = cmdModificar;
  cmdBorrarR = cmdBorrar;
  cmdGrabarR = cmdGrabar;
  cmdCancelarR = cmdCancelar;
  // Must come before the Definicion, which stores pointers to these controls, tests txtAnticipo
  // and looks up the first focus by object name.
  Construir();

  const bool anual = EsAnual(variante_);
  Definicion d;
  d.textos = {variante_.tituloAgregar, variante_.tituloModificar, variante_.tituloConsulta, variante_.existente,
              core::kTituloBorradoRegistros};
  d.registros = anual ? &de().rsRetencionesxDDJJ : &de().rsRetencionesxDDJJxAnticipo;
  // The lambda captures just the layout flag and reads the header recordsets each time it runs, so
  // a reload follows whichever declaration is current then, not the one at construction.
  d.comando = [anual] {
    const db::Recordset& cab = de().rsHeadDDJJAnual;
    // Without a chosen declaration the list is empty (no declaration has the keys 0).
    const QVariant nib = HayFilas(cab) ? cab.Value(QStringLiteral("NIbrutos")) : QVariant(0);
    const QVariant anio = HayFilas(cab) ? cab.Value(QStringLiteral("AnioDDJJ")) : QVariant(0);
    const QVariant nro = HayFilas(cab) ? cab.Value(QStringLiteral("NroDDJJ")) : QVariant(0);
    if (anual) {
      de().RetencionesxDDJJ(nib, anio, nro);
    } else {
      // The monthly list is narrowed by the advance of the monthly header as well. With no current
      // header row, or a null advance, 0 is passed.
      const QVariant mes = Valor(de().rsHeadDDJJMensual, QStringLiteral("Anticipo"));
      de().RetencionesxDDJJxAnticipo(nib, anio, nro, mes.isNull() ? QVariant(0) : mes);
    }
  };
  // The monthly layout has no box for the advance, so it is neither bound nor a key control here;
  // Completar writes that column instead. The key columns below include Anticipo in both layouts.
  if (txtAnticipo) d.campos << Campo{txtAnticipo, QStringLiteral("Anticipo"), ui::BindAs::Number};
  d.campos << Campo{dpFechaR, QStringLiteral("Fecha")}
           << Campo{txtComprobante, QStringLiteral("Comprobante"), ui::BindAs::Text}
           << Campo{txtAgenteRetencion, QStringLiteral("AgenteRetencion"), ui::BindAs::Number};
  // The amount is not bound: it is shown formatted with the amount typed behind it (Mostrar_Fila), and
  // Completar stores what was typed.
  if (txtAnticipo) d.claves << txtAnticipo;
  // The picker button goes with the key controls because it changes the agent, which is part of
  // the row's key.
  d.claves << dpFechaR << txtComprobante << txtAgenteRetencion << cmdAyuda;
  d.columnasClave = {QStringLiteral("Anticipo"), QStringLiteral("Fecha"), QStringLiteral("Comprobante"),
                     QStringLiteral("AgenteRetencion")};
  d.alternados = ui::ControlKinds(ui::ControlKind::DatePicker) | ui::ControlKind::MaskedEdit;
  d.siempreDeshabilitados = {txtNAgente};
  d.recordarFila = true;
  d.mostrarFila = true;
  // Looked up by object name among the controls Construir made, so the name in the variant must
  // match one of them; findChild gives null otherwise.
  d.focoAlAgregar = findChild<QWidget*>(variante_.focoAlAgregar);
  d.focoAlModificar = txtImporteRetenido;
  // Attached before Cargar so that the handlers are in place when the first rows are loaded and
  // bound.
  Conectar();
  Cargar(d, *this);
}

PanelRetenciones::~PanelRetenciones() {
  // The shared recordset outlives the panel: nothing may stay bound to its controls.
  Binder1->SetRecordset(nullptr);
  DataGrid1->SetDataSource(nullptr);
}

void PanelRetenciones::Construir() {
  const bool anual = EsAnual(variante_);
  auto* campos = new QGridLayout(Frame1);
  // First free column of the top row. The annual layout puts the advance in columns 0 and 1, so
  // the date starts at column 2; in the monthly layout it starts at 0.
  int col = 0;
  if (anual) {
    txtAnticipo = ui::NewTextBox(Frame1, QStringLiteral("txtAnticipo"), 2);
    campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblAnticipo"), QStringLiteral("Anticipo:")), 0, 0);
    campos->addWidget(txtAnticipo, 0, 1);
    col = 2;
  }
  dpFechaR = ui::Named(new ui::NullableDateEdit(Frame1), QStringLiteral("dpFechaR"));
  txtComprobante = ui::NewTextBox(Frame1, QStringLiteral("txtComprobante"), anual ? 20 : 12);
  txtAgenteRetencion = ui::Named(new ui::MaskedEdit(QStringLiteral("#####-#"), Frame1), QStringLiteral("txtAgenteRetencion"));
  cmdAyuda = ui::NewButton(Frame1, QStringLiteral("cmdAyuda"), QStringLiteral("...."));
  // The agent's number and its picker take only their room, so that the agent's name shows whole beside
  // them in the narrower monthly window too.
  txtAgenteRetencion->setMaximumWidth(txtAgenteRetencion->fontMetrics().horizontalAdvance(QStringLiteral("99999-99")) + 20);
  cmdAyuda->setMaximumWidth(cmdAyuda->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 24);
  txtNAgente = ui::NewTextBox(Frame1, QStringLiteral("txtNAgente"));
  // Read-only and without focus, since the name is derived from the number: it is filled by the
  // lookup, the picker or the row shown, not by typing.
  txtNAgente->setReadOnly(true);
  txtNAgente->setFocusPolicy(Qt::NoFocus);
  txtImporteRetenido = ui::NewTextBox(Frame1, QStringLiteral("txtImporteRetenido"), 15);
  txtImporteRetenido->setMinimumWidth(txtImporteRetenido->fontMetrics().horizontalAdvance(QStringLiteral("9,999,999.99")) + 20);
  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblFechaR"), QStringLiteral("Fecha:")), 0, col);
  campos->addWidget(dpFechaR, 0, col + 1);
  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblComprobante"), QStringLiteral("Comprobante:")), 1, 0);
  campos->addWidget(txtComprobante, 1, 1);
  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblAgente"), QStringLiteral("Agente Recaudación:")), 1, 2);
  campos->addWidget(txtAgenteRetencion, 1, 3);
  campos->addWidget(cmdAyuda, 1, 4);
  campos->addWidget(txtNAgente, 1, 5);
  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblImporte"), QStringLiteral("Importe:")), 2, 0);
  campos->addWidget(txtImporteRetenido, 2, 1);
  // The name sits in column 5, which takes the spare width when the window grows while the other
  // fields keep theirs.
  campos->setColumnStretch(5, 1);

  if (anual) {
    // The annual list mixes the advances of a declaration, so it has an Anticipo column. The
    // monthly list below leaves it out, since all its rows belong to the one advance its query was
    // given.
    DataGrid1->SetColumns({{QStringLiteral("NIbrutos"), QStringLiteral("NIbrutos"), QString(), 0},
                           {QStringLiteral("AnioDDJJ"), QStringLiteral("AnioDDJJ"), QString(), 0},
                           {QStringLiteral("NroDDJJ"), QStringLiteral("NroDDJJ"), QString(), 0},
                           {QStringLiteral("Anticipo"), QStringLiteral("Anticipo"), QString(), 60},
                           {QStringLiteral("Fecha"), QStringLiteral("Fecha"), QStringLiteral("dd/mm/yyyy"), 90},
                           {QStringLiteral("Comprobante"), QStringLiteral("Nº Comp."), QString(), 100},
                           {QStringLiteral("AgenteRetencion"), QStringLiteral("AgenteRetencion"), QString(), 90},
                           {QStringLiteral("ImporteRetenido"), QStringLiteral("Importe"), kFormatoImporte, 100},
                           {QStringLiteral("Nombre"), QStringLiteral("Agente de Recaudación"), QString(), 250}});
  } else {
    DataGrid1->SetColumns({{QStringLiteral("Fecha"), QStringLiteral("Fecha"), QString(), 85},
                           {QStringLiteral("Comprobante"), QStringLiteral("Comprobante"), QString(), 100},
                           {QStringLiteral("AgenteRetencion"), QStringLiteral("Agente"), QStringLiteral("#####-#"), 70},
                           {QStringLiteral("Nombre"), QStringLiteral("Nombre"), QString(), 280},
                           {QStringLiteral("ImporteRetenido"), QStringLiteral("Importe"), kFormatoImporte, 100}});
  }
}

void PanelRetenciones::Conectar() {
  ui::Connect(cmdAyuda, &QPushButton::clicked, this, [this] { cmdAyuda_Click(); });
  ui::OnChange(txtAgenteRetencion, [this] { txtAgenteRetencion_Change(); });
  if (txtAnticipo) ui::RestrictTyping(txtAnticipo, ui::BoxChars::Digits);
  ui::RestrictTyping(txtComprobante, ui::BoxChars::Digits);
  // The amount withheld may be negative: its "-" stands in front only, typed or pasted ("12-" and "1-2"
  // are refused whole), and one decimal separator.
  ui::RestrictTyping(txtImporteRetenido, ui::BoxChars::SignedDecimal);
  ui::DeclareAmountBox(txtImporteRetenido);
  // The key passes by reference through the rule together with the text in front of it, and
  // whatever the rule returns replaces the key.
  ui::OnKeyPress(txtImporteRetenido,
                 [this](int& key) { key = core::TeclaImporteRetenido(ui::TextBeforeKey(txtImporteRetenido), key); });
  // Entered, the amount box holds the amount to edit, wholly selected, so that what is typed replaces it;
  // left, a text that is no amount becomes "0" and the amount is shown formatted again.
  ui::OnGotFocus(txtImporteRetenido, [this] {
    EditarImporte(txtImporteRetenido);
    // Queued because Qt handles a mouse press after the focus change, and that press would place
    // the cursor and drop a selection made at once.
    QMetaObject::invokeMethod(txtImporteRetenido, &QLineEdit::selectAll, Qt::QueuedConnection);
  });
  ui::OnLostFocus(txtImporteRetenido, [this] {
    const QString texto = TextoImporte(txtImporteRetenido);
    // A lone "-" has no digits, so it becomes "0"; MostrarImporte then shows "0.00" with "0" kept
    // behind it. The replacement has to come first, since MostrarImporte leaves unreadable text
    // alone.
    if (texto.trimmed().isEmpty() || !TieneDigitos(texto) || !core::LeerImporte(texto))
      txtImporteRetenido->setText(QStringLiteral("0"));
    MostrarImporte(txtImporteRetenido);
  });
  // The row shown follows the recordset wherever it moves, not only through the grid.
  db::Recordset* rs = EsAnual(variante_) ? &de().rsRetencionesxDDJJ : &de().rsRetencionesxDDJJxAnticipo;
  // Skipped while a row is being edited: Mostrar_Fila would overwrite the unsaved amount, which no
  // binding holds, with the stored one.
  for (auto senal : {&db::Recordset::currentChanged, &db::Recordset::rowsReset})
    ui::Connect(rs, senal, this, [this] {
      if (!EnEdicion()) Mostrar_Fila();
    });
}

// ---------------------------------------------------------------- loading and the row shown

void PanelRetenciones::Cargar_Retenciones() {
  // Binds first and then refreshes by hand, because the agent's name and the amount are not among
  // the bound fields. The two 1s are placeholders; the handler ignores its arguments.
  Enlazar_Controles();
  DataGrid4_RowColChange(1, 1);
}

// The base knows the grid as DataGrid1, so its row-change step is passed on to the handler under
// the grid's other name.
void PanelRetenciones::DataGrid1_RowColChange(int lastRow, int lastCol) { DataGrid4_RowColChange(lastRow, lastCol); }

void PanelRetenciones::DataGrid4_RowColChange(int, int) { Mostrar_Fila(); }

void PanelRetenciones::Mostrar_Fila() {
  txtNAgente->clear();
  const db::Recordset& rs = Registros();
  // A row being added counts as no row, so its name and amount are shown empty instead of being
  // read from a record not yet stored.
  const bool fila = HayFilas(rs) && rs.EditMode() != db::adEditAdd;
  if (fila) {
    txtNAgente->setText(rs.Text(QStringLiteral("Nombre")));
    // Puts the cursor at the start so that a name longer than the box shows its beginning.
    txtNAgente->setCursorPosition(0);
  }
  PonerImporte(txtImporteRetenido, fila ? rs.Value(QStringLiteral("ImporteRetenido")) : QVariant());
}

// ---------------------------------------------------------------- the agent

bool PanelRetenciones::Buscar_Agente(qint64 numero) {
  de().ObtieneAgenteRetencion(numero);
  const db::Recordset& agente = de().rsObtieneAgenteRetencion;
  if (!HayFilas(agente)) return false;
  txtNAgente->setText(agente.Text(QStringLiteral("Nombre")));
  txtNAgente->setCursorPosition(0);
  return true;
}

// The agent's name follows the number at every change: typed, set by the picker or shown by the list.
void PanelRetenciones::txtAgenteRetencion_Change() {
  const core::NumeroAgente agente = core::LeerAgente(txtAgenteRetencion->ClipText());
  // A number of 0 causes neither a lookup nor a refusal.
  if (agente.numero == 0) return;
  const bool hallado = Buscar_Agente(agente.numero);
  // Whether a miss is refused depends on the number read, the lookup and whether a row is being
  // added, so browsing to a row and typing a new one can be treated differently.
  if (core::AlCambiarAgente(agente, hallado, ModoActual() == Modo::Agregando) == core::AgenteCambiado::Rechazar)
    Rechazar(core::Rechazo{core::kAgenteInexistente, txtAgenteRetencion->objectName()});
}

void PanelRetenciones::cmdAyuda_Click() {
  // The agent belongs to the row's key, so the picker does nothing while browsing or modifying.
  if (ModoActual() != Modo::Agregando) return;
  if (!registers::frmAgenteRetencion::Elegir(this)) return;
  const db::Recordset& agentes = de().rsAgentesRetencion;
  if (!agentes.HasCurrent()) return;
  // Setting the number also runs the change handler with its own lookup. The name is written
  // afterwards, so the one from the chosen row is what remains.
  txtAgenteRetencion->SetText(agentes.Text(QStringLiteral("AgenteRetencion")));
  txtNAgente->setText(agentes.Text(QStringLiteral("Nombre")));
  txtNAgente->setCursorPosition(0);
}

// ---------------------------------------------------------------- the register's steps

QString PanelRetenciones::Anticipo() const {
  // The panel's own box comes first, then the header's box as it stands on screen, and the stored
  // monthly header when the panel was built without either.
  if (txtAnticipo) return txtAnticipo->text();
  if (anticipoCabecera_) return anticipoCabecera_->text();
  return Valor(de().rsHeadDDJJMensual, QStringLiteral("Anticipo")).toString();
}

// The date is read before the base step, which may replace what the picker shows as it moves to
// the new row.
void PanelRetenciones::cmdAgregar_Click() {
  // The annual tab's date picker keeps the date it shows for the new row.
  const QVariant fecha = dpFechaR->Value();
  GanchosRegistro::cmdAgregar_Click();
  // The base step can end without entering add mode; the date and the selection then stay
  // untouched.
  if (ModoActual() != Modo::Agregando) return;
  if (EsAnual(variante_)) dpFechaR->SetValue(fecha);
  // What is typed first replaces the "0" the new row starts with.
  if (auto* box = qobject_cast<QLineEdit*>(focusWidget())) box->selectAll();
}

void PanelRetenciones::Preparar_Nuevo() {
  if (txtAnticipo) txtAnticipo->setText(QStringLiteral("0"));
  txtComprobante->setText(QStringLiteral("0"));
  txtAgenteRetencion->SetText(QStringLiteral("0"));
  txtNAgente->clear();
  // Drops the previous row's shown and exact texts before "0" goes in, so TextoImporte reads the
  // new "0" directly.
  PonerImporte(txtImporteRetenido, QVariant());
  txtImporteRetenido->setText(QStringLiteral("0"));
}

// Works on the raw texts, with the exact amount from TextoImporte instead of the rounded display.
// The agent is looked up again just when adding, because a modification cannot change it.
bool PanelRetenciones::Validar() {
  const db::Recordset& cab = de().rsHeadDDJJAnual;
  core::Retencion r{Anticipo(), dpFechaR->Date(), txtComprobante->text(), txtAgenteRetencion->ClipText(),
                    TextoImporte(txtImporteRetenido)};
  const core::NumeroAgente agente = core::LeerAgente(r.agente);
  // Save looks the agent up again: a row of an agent missing from the register would never be listed.
  if (ModoActual() == Modo::Agregando && agente.numero != 0) r.agenteRegistrado = Buscar_Agente(agente.numero);
  // The year and period bounds come from the current annual header in both layouts, the monthly
  // one included.
  const core::DeclaracionRetencion declaracion{static_cast<int>(sys::ValEntero(Valor(cab, QStringLiteral("AnioDDJJ")))),
                                               sys::ToDate(Valor(cab, QStringLiteral("PeriodoDesde"))),
                                               sys::ToDate(Valor(cab, QStringLiteral("PeriodoHasta")))};
  // core::Validar returns a refusal or nothing; a refusal goes to Rechazar, whose result becomes
  // the answer.
  if (const std::optional<core::Rechazo> rechazo = core::Validar(variante_, r, declaracion)) return Rechazar(*rechazo);
  return true;
}

// Fills the columns that no bound control supplies: the declaration's three keys, the advance in
// the monthly layout, and the amount. It reads the annual header directly, so a declaration must
// be current.
void PanelRetenciones::Completar() {
  db::Recordset& rs = Registros();
  const db::Recordset& cab = de().rsHeadDDJJAnual;
  for (const char* columna : {"NIbrutos", "AnioDDJJ", "NroDDJJ"})
    rs.SetValue(QLatin1String(columna), cab.Value(QLatin1String(columna)));
  // The monthly tab declares the withholding in the advance the header shows.
  if (!txtAnticipo) rs.SetValue(QStringLiteral("Anticipo"), Valor(de().rsHeadDDJJMensual, QStringLiteral("Anticipo")));
  // Stores the exact amount: with 1234.5678 behind "1,234.57", 1234.5678 is written. The result of
  // LeerImporte is dereferenced directly, so this step needs a text that reads as an amount.
  rs.SetValue(QStringLiteral("ImporteRetenido"), core::LeerImporte(TextoImporte(txtImporteRetenido))->ToVariant());
}

QString PanelRetenciones::Confirmacion_Borrado() { return variante_.confirmaBorrado; }

// The row's key bound as it is stored: a quote inside the voucher is just a character. A delete the
// database refuses is shown with its description; the list is read again either way.
void PanelRetenciones::Borrar_Registro() {
  const db::Recordset& rs = Registros();
  const db::Recordset& cab = de().rsHeadDDJJAnual;
  // EnsureOpen is inside the try, so a db::DbError raised while opening is shown like one from the
  // delete. Other exception types pass through.
  try {
    de().EnsureOpen();
    // Seven columns identify the row. Anticipo is taken from the row itself, so the same statement
    // serves both layouts.
    de().cn.Execute(QStringLiteral("DELETE FROM RetencionesxDDJJ WHERE NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ? "
                                   "AND Anticipo = ? AND Fecha = ? AND Comprobante = ? AND AgenteRetencion = ?"),
                    {Valor(de().rsContribuyentes, QStringLiteral("NIbrutos")), cab.Value(QStringLiteral("AnioDDJJ")),
                     cab.Value(QStringLiteral("NroDDJJ")), rs.Value(QStringLiteral("Anticipo")),
                     rs.Value(QStringLiteral("Fecha")), rs.Value(QStringLiteral("Comprobante")),
                     rs.Value(QStringLiteral("AgenteRetencion"))});
  } catch (const db::DbError& e) {
    ui::MsgBox(e.Description());
  }
}

void PanelRetenciones::Antes_De_Cancelar() {
  // The agent box is bound as a number, so an emptied one gets "0" before the cancel goes on. A
  // header box given by the monthly window is disabled again here.
  if (txtAgenteRetencion->ClipText().isEmpty()) txtAgenteRetencion->SetText(QStringLiteral("0"));
  if (anticipoCabecera_) anticipoCabecera_->setEnabled(false);
}

}  // namespace declaraciones
