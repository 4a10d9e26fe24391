// The taxpayer window: its controls and binding, loading and the two modes, the row display, Add,
// Modify, Delete, the provisional number, Cancel, Select and Exit. The change rules of the dependent
// fields are in frmcontribuyente_reglas.cpp, Save in frmcontribuyente_grabar.cpp.
#include "taxpayers/frmcontribuyente.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/dataenvironment.h"
#include "core/numero_inscripcion.h"
#include "platform/sys/val.h"
#include "platform/sys/variant.h"
#include "shell/frmmenu.h"
#include "core/rutinas_comunes.h"
#include "shell/ventanas.h"
#include "platform/db/connection.h"
#include "platform/db/criteria.h"
#include "platform/db/error.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/help.h"
#include "platform/ui/maskededit.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"
#include "taxpayers/domicilio.h"

namespace taxpayers {

using core::de;

const QString frmContribuyente::kCaption = QStringLiteral("Contribuyentes - Régimen General");
const QString frmContribuyente::kTituloConsultar = QStringLiteral("  Consultar Contribuyente  ");
const QString frmContribuyente::kTituloAgregar = QStringLiteral("  Agregar Contribuyente  ");
const QString frmContribuyente::kTituloModificar = QStringLiteral("  Modificar Contribuyente  ");
// cmdNIBrutosFicticio carries its state in its caption: cmdNIBrutosFicticio_Click compares the
// text with kCaptionNumeroReal to decide what a click does. Changing either caption anywhere else
// in the window therefore changes the button's behaviour, not just its look.
const QString frmContribuyente::kCaptionProvisorio = QStringLiteral("Nº Ing.Brutos p/Inscripción");
const QString frmContribuyente::kCaptionNumeroReal = QStringLiteral("Cambio p/Nº Real");
const QString frmContribuyente::kRecuerdeProvisorio = QStringLiteral(
    "¡¡ Recuerde !!  El Nº de Inscripción asignado por el sistema es provisorio. Para poder generar DD.JJ. "
    "deberá reemplazarlo por el Nº otorgado por la QZN e ingresar la CUIT, por la opción MOD./BAJA de esta "
    "pantalla");
// Shown when Numero_Provisorio_Libre answers 0. The number box is then left as it was, so the user
// can type a number by hand.
const QString frmContribuyente::kSinNumerosProvisorios = QStringLiteral(
    "Atención !!!  No quedan Nº de Inscripción provisorios libres (del 1 al 999). Ingrese el Nº otorgado "
    "por la QZN");
// Unfinished on purpose: Confirmacion_Borrado appends the number, the name and the closing
// question mark, so the trailing blank has to stay.
const QString frmContribuyente::kConfirmaBorrado =
    QStringLiteral("¿Confirma el Borrado del Contribuyente con toda sus datos anexos ");
// Used twice: as the last of the skeleton's texts in the constructor and as the title of the
// confirmation box in cmdBorrar_Click.
const QString frmContribuyente::kTituloBorrado = QStringLiteral("Borrado de Contribuyentes");
const QString frmContribuyente::kExistente = QStringLiteral("Atención !!!  Contribuyente Existente");
const QString frmContribuyente::kRecuerdeCompletar = QStringLiteral(
    "Recuerde !!  Para completar la carga del Contribuyente, debe cargar las Actividades a desarrollar e "
    "Integrantes de Firma");

namespace {

const QString kNIbrutos = QStringLiteral("NIbrutos");
const QString kNombre = QStringLiteral("Nombre");

// The tables that hang from a taxpayer, in the order they are emptied when it is deleted.
const char* const kTablasAnexas[] = {
    "IntegrantesFirma",  "ActividadesContribuyente", "HeadDDJJAnual",
    "HeadDDJJMensual",   "ProveedoresxDDJJ",         "RetencionesxDDJJ",
    "PagosDDJJ",         "MontosImponiblesDDJJAnual", "MontoImponibleDDJJMensual",
    "SaldosAnteriores"};

// The index becomes part of the label's object name, and DataGrid1_RowColChange finds labels 20
// and 23 again through it. Each index must therefore be used once in the window, and those two
// must keep their numbers.
QLabel* Etiqueta(QWidget* parent, int indice, const QString& caption) {
  return ui::NewLabel(parent, ui::ArrayName(QStringLiteral("lblFieldLabel"), indice), caption);
}

using ui::Named;

// A row of several controls in one cell of a grid layout.
QHBoxLayout* Fila(QGridLayout* grid, int row, int column, std::initializer_list<QWidget*> controles,
                  int span = 1) {
  // The inner margins are cleared so that the controls line up with those placed directly in the
  // grid, and the final stretch takes the spare width, which keeps the controls together at the
  // left. A span above 1 lets the row run across several grid columns.
  auto* box = new QHBoxLayout;
  box->setContentsMargins(0, 0, 0, 0);
  for (QWidget* w : controles) box->addWidget(w);
  box->addStretch(1);
  grid->addLayout(box, row, column, 1, span);
  return box;
}

}  // namespace

// ---------------------------------------------------------------- values

qint64 frmContribuyente::Numero(const QVariant& valor) { return sys::ValEntero(valor); }

// Gives the combo's bound value as a number, the form in which Dependientes receives its codes.
// Use Vacio when the question is whether there is a value at all.
qint64 frmContribuyente::Codigo(const ui::DataCombo* combo) { return Numero(combo->BoundValue()); }

// Tests the raw bound value for null before any conversion, since a number alone could not tell a
// missing value from a real code.
bool frmContribuyente::Vacio(const ui::DataCombo* combo) { return sys::IsNullValue(combo->BoundValue()); }

// Reads ClipText rather than the displayed text, so that the hyphens of a mask such as "#####-#"
// do not take part in the number.
qint64 frmContribuyente::Digitos(const ui::MaskedEdit* box) { return sys::ValEntero(box->ClipText()); }

// Right-aligns a document number in the nine digit places of the masks of txtND and txtNroDocC.
// 12345678 becomes one blank followed by its eight digits, so the last digit lands in the last
// place; 123456789 is left as it is. Null gives an empty string, which leaves the box blank
// instead of showing a zero, and a longer number is not cut.
QString frmContribuyente::Nueve(const QVariant& numero) {
  if (sys::IsNullValue(numero)) return QString();
  return QString::number(Numero(numero)).rightJustified(9, QLatin1Char(' '));
}

// Compares without regard to case or surrounding blanks, so " TITULAR " matches. A null Cargo
// turns into an empty string and does not match.
bool frmContribuyente::EsTitular(const QVariant& cargo) {
  return cargo.toString().trimmed().compare(QLatin1String("Titular"), Qt::CaseInsensitive) == 0;
}

// Scope guard that keeps silencio_ above zero while the window itself fills its controls. It
// counts instead of setting a flag because guards nest: Preparar_Nuevo holds one and calls
// DataGrid1_RowColChange, which takes another, so the count goes 1, 2, 1 and reaches 0 when the
// outer one ends. A plain flag would be cleared too early, in the middle of Preparar_Nuevo.
class frmContribuyente::Silencio {
 public:
  explicit Silencio(frmContribuyente* w) : w_(w) { ++w_->silencio_; }
  ~Silencio() { --w_->silencio_; }
  // A copy would lower the count on destruction without having raised it.
  Silencio(const Silencio&) = delete;
  Silencio& operator=(const Silencio&) = delete;

 private:
  frmContribuyente* w_;
};

// ---------------------------------------------------------------- construction and loading

frmContribuyente::frmContribuyente(QWidget* parent, core::ModoVentana modo)
    : VentanaRegistro(QStringLiteral("frmContribuyente"), kCaption, kModificar | kSeleccion, parent), modo_(modo) {
  // The row current at opening is the active taxpayer: Cancel and Exit come back to it.
  db::Recordset& rs = de().rsContribuyentes;
  // Has to be read before Cargar below, which moves the recordset through Tras_Enlazar and
  // Buscar_Retorno and relies on this number to come back to the same row. With rows but none
  // current, the first one counts as the active taxpayer.
  if (rs.IsOpen() && rs.RecordCount() > 0) {
    if (!rs.HasCurrent()) rs.MoveFirst();
    NIbrutosRetorno = Numero(rs.Value(kNIbrutos));
  }
  ui::SetMousePointer(ui::MousePointer::Default);

  // The controls must exist before the definition below is filled in, because it copies their
  // pointers. Moving this call further down would hand null pointers or stale values to the
  // binding.
  Construir();
  ConectarReglas();

  Definicion d;
  d.textos = {kTituloAgregar, kTituloModificar, kTituloConsultar, kExistente, kTituloBorrado};
  // The recordset is the shared one of the data environment, not a private copy: whatever row this
  // window leaves current is the row that the rest of the program finds there.
  d.registros = &de().rsContribuyentes;
  d.comando = [] { de().Contribuyentes(); };
  // Pairs each control with its column of Contribuyentes. Two groups are absent because they are
  // filled elsewhere: the address controls are bound by their Domicilio objects in Tras_Enlazar,
  // and the documents of owner and spouse (dcTD, txtND, dcTipoDocC, txtNroDocC, txtConyuge) come
  // from rsIntegrantesFirma in DataGrid1_RowColChange. A new column of the taxpayer needs its
  // entry here.
  d.campos = {{txtNIbrutos, QStringLiteral("NIBrutos"), ui::BindAs::Number},
              {txtNombre, kNombre},
              {txtTeFiscal, QStringLiteral("TeFiscal")},
              {txtCuit, QStringLiteral("Cuit"), ui::BindAs::Text},
              {txtNombreFantasia, QStringLiteral("NombreFantasia")},
              {txtTeComercial, QStringLiteral("TeComercial")},
              {txtCantidadSucursales, QStringLiteral("CantidadSucursales"), ui::BindAs::Number},
              {txtNroAgenteRetencion, QStringLiteral("NroAgenteRetencion"), ui::BindAs::Number},
              {dcTipoIva, QStringLiteral("TipoIva")},
              {chkSicop, QStringLiteral("Sicop")},
              {dcTipoEmpresa, QStringLiteral("TipoEmpresa")},
              {dcEstadoCivil, QStringLiteral("EstadoCivil")},
              {chkEfectuaRetenciones, QStringLiteral("EfectuaRetenciones")},
              {dcEstadoFirma, QStringLiteral("EstadoFirma")},
              {dpFechaInscripcion, QStringLiteral("FechaInscripcion")},
              {dpFechaEstadoFirma, QStringLiteral("FechaEstadoFirma")},
              {dcTipoIngreso, QStringLiteral("TipoIngreso")},
              {dpFechaCese, QStringLiteral("FechaCese")},
              {dcCausaCese, QStringLiteral("CausaCese")},
              {txtSuscriptor, QStringLiteral("Suscriptor")},
              {txtEnCaracter, QStringLiteral("EnCaracter")},
              {txtNroDocS, QStringLiteral("NroDocS"), ui::BindAs::Number},
              {dcTipoDocS, QStringLiteral("TipoDocS")}};
  // The key control and the key column on the next line belong together and must stay in the same
  // order if the key ever gets another part.
  d.claves = {txtNIbrutos};
  d.columnasClave = {kNIbrutos};
  d.alternados = ui::ControlKinds(ui::ControlKind::DataCombo) | ui::ControlKind::CheckBox |
                 ui::ControlKind::DatePicker | ui::ControlKind::MaskedEdit;
  // Locality and province are texts derived from the postal code and subcode by BuscarLocalidad,
  // so they stay closed to typing even while the rest of the form is being edited.
  d.siempreDeshabilitados = {DomicilioFiscal->txtLocalidad, DomicilioFiscal->txtProvincia,
                             DomicilioComercial->txtLocalidad, DomicilioComercial->txtProvincia};
  d.desvincularAlCancelar = true;
  d.mostrarFila = true;
  d.focoAlAgregar = txtNIbrutos;
  d.focoAlModificar = txtNombre;
  // Loads: binds the controls, makes NIbrutosRetorno current (Tras_Enlazar) and runs the row display.
  Cargar(d);

  // Comes after Cargar because it looks at the row count and edit mode of the loaded recordset.
  Habilitar_Solapas();
  // The register shows the editing buttons; the picker only browsing, Select and Exit.
  const bool administracion = modo_ == core::ModoVentana::Registro;
  // Hiding, rather than disabling, keeps these buttons out of the picker whatever enabling the
  // skeleton does later. Select and Exit are shown in both modes.
  for (QPushButton* b : {cmdAgregar, cmdModificar, cmdBorrar, cmdGrabar, cmdCancelar}) b->setVisible(administracion);
  cmdSeleccion->setVisible(true);
  cmdSalir->setVisible(true);
  SSTab1->setCurrentIndex(0);
  // The list takes the keyboard when the window opens: the arrows browse at once.
  DataGrid1->setFocus(Qt::OtherFocusReason);
  // A default that Mostrar can replace, since it sets its own context after the constructor has
  // finished.
  ui::SetHelpContext(this, kHelpContext);
}

frmContribuyente::~frmContribuyente() = default;

// Runs the window on the stack, so its controls are gone when this returns. The caller has the
// modal result, Accepted from Select or Rejected from Exit, and the current row of the shared
// rsContribuyentes. A helpContext of 0 keeps the one set by the constructor.
int frmContribuyente::Mostrar(QWidget* parent, core::ModoVentana modo, int helpContext) {
  frmContribuyente ventana(parent, modo);
  if (helpContext != 0) ui::SetHelpContext(&ventana, helpContext);
  return ui::ShowModal(&ventana);
}

// Creates the controls that this window adds and lays out the inherited ones. DataGrid1, Frame1
// and the command buttons are used here without being created, so they must already exist when
// this runs; SSTab1 has to be made before the three page builders, which add their pages to it.
void frmContribuyente::Construir() {
  cmdModificar->setText(QStringLiteral("Mod./Baja"));

  SSTab1 = Named(new QTabWidget(this), QStringLiteral("SSTab1"));
  auto* lista = new QWidget;
  auto* listaLayout = new QVBoxLayout(lista);
  listaLayout->addWidget(DataGrid1);
  SSTab1->addTab(lista, QStringLiteral("Contribuyentes"));

  DataGrid1->SetColumns({{kNIbrutos, QStringLiteral("Nº Ing.Brutos"), QStringLiteral("######-#"), 100},
                         {kNombre, QStringLiteral("  Nombre"), QString(), 260},
                         {QStringLiteral("DomicilioFiscal"), QStringLiteral("  Domicilio Fiscal"), QString(), 220},
                         {QStringLiteral("BarrioFiscal"), QStringLiteral("  Barrio Fiscal"), QString(), 160}});

  // The order of these calls fixes the page indexes: list 0, fiscal 1, commercial 2, general 3.
  // Preparar_Nuevo and Preparar_Modificacion jump to page 1 and Habilitar_Solapas switches pages 1
  // to 3, so a page inserted or moved here means changing them too.
  ConstruirSolapaFiscal();
  ConstruirSolapaComercial();
  ConstruirSolapaGeneral();

  auto* botones = new QHBoxLayout;
  // The order of this list is the order of the buttons on screen, from left to right.
  for (QPushButton* b : {cmdAgregar, cmdModificar, cmdBorrar, cmdGrabar, cmdCancelar, cmdSeleccion, cmdSalir})
    botones->addWidget(b);
  auto* principal = new QVBoxLayout(this);
  principal->addWidget(SSTab1, 1);
  principal->addLayout(botones);
  resize(820, 600);

  // The number boxes take digits only (the masked ones through their masks).
  for (QLineEdit* w : std::initializer_list<QLineEdit*>{txtCantidadSucursales, txtNroDocS})
    ui::RestrictTyping(w, ui::BoxChars::Digits);

  ui::Connect(cmdNIBrutosFicticio, &QPushButton::clicked, this, [this] { cmdNIBrutosFicticio_Click(); });
}

// Fills the inherited Frame1. Rows 0 to 2 hold the number, the name and the tax data, and the
// address block starts at row 3.
void frmContribuyente::ConstruirSolapaFiscal() {
  auto* pagina = new QWidget;
  auto* paginaLayout = new QVBoxLayout(pagina);
  paginaLayout->addWidget(Frame1);
  paginaLayout->addStretch(1);
  SSTab1->addTab(pagina, QStringLiteral("Datos Fiscales"));

  auto* g = new QGridLayout(Frame1);
  txtNIbrutos = Named(new ui::MaskedEdit(QStringLiteral("######-#"), Frame1), QStringLiteral("txtNIbrutos"));
  cmdNIBrutosFicticio = Named(new QPushButton(kCaptionProvisorio, Frame1), QStringLiteral("cmdNIBrutosFicticio"));
  // Stays hidden while browsing. Preparar_Nuevo shows it, and so does Preparar_Modificacion when
  // the taxpayer has a provisional number; Antes_De_Cancelar hides it again.
  cmdNIBrutosFicticio->setVisible(false);
  cmdNIBrutosFicticio->setEnabled(false);
  txtNombre = ui::NewTextBox(Frame1, QStringLiteral("txtNombre"), 50);
  txtCuit = Named(new ui::MaskedEdit(QStringLiteral("##-########-#"), Frame1), QStringLiteral("txtCuit"));
  dcTipoIva = core::NuevoComboDeLista(Frame1, QStringLiteral("dcTipoIva"), QStringLiteral("CargaTipoIva"), QStringLiteral("Abreviatura"),
                    QStringLiteral("TipoIva"));
  chkSicop = Named(new QCheckBox(Frame1), QStringLiteral("chkSicop"));

  g->addWidget(Etiqueta(Frame1, 0, QStringLiteral("Nº Ing. Brutos:")), 0, 0);
  Fila(g, 0, 1, {txtNIbrutos, cmdNIBrutosFicticio});
  g->addWidget(Etiqueta(Frame1, 1, QStringLiteral("Nombre:")), 1, 0);
  g->addWidget(txtNombre, 1, 1);
  g->addWidget(Etiqueta(Frame1, 2, QStringLiteral("C.U.I.T.:")), 2, 0);
  Fila(g, 2, 1,
       {txtCuit, Etiqueta(Frame1, 3, QStringLiteral("Tipo Iva:")), dcTipoIva,
        Etiqueta(Frame1, 4, QStringLiteral("Sicop:")), chkSicop});

  DomicilioFiscal = new Domicilio(this, QStringLiteral("Fiscal"));
  // Construir returns the row after the address block, so the telephone lands below it however
  // many rows the block takes.
  int fila = DomicilioFiscal->Construir(g, 3);
  txtTeFiscal = ui::NewTextBox(Frame1, QStringLiteral("txtTeFiscal"), 20);
  g->addWidget(Etiqueta(Frame1, 5, QStringLiteral("Te.:")), fila, 0);
  g->addWidget(txtTeFiscal, fila, 1);
  g->setColumnStretch(1, 1);
}

// Same scheme as the fiscal page, except that Frame2 is created here and that the address starts
// at row 1, below the trade name. The telephone again uses the row returned by the address block.
void frmContribuyente::ConstruirSolapaComercial() {
  auto* pagina = new QWidget;
  auto* paginaLayout = new QVBoxLayout(pagina);
  Frame2 = Named(new QGroupBox(pagina), QStringLiteral("Frame2"));
  paginaLayout->addWidget(Frame2);
  paginaLayout->addStretch(1);
  SSTab1->addTab(pagina, QStringLiteral("Datos Comerciales"));

  auto* g = new QGridLayout(Frame2);
  txtNombreFantasia = ui::NewTextBox(Frame2, QStringLiteral("txtNombreFantasia"), 50);
  g->addWidget(Etiqueta(Frame2, 6, QStringLiteral("Nombre Fantasia:")), 0, 0);
  g->addWidget(txtNombreFantasia, 0, 1);
  DomicilioComercial = new Domicilio(this, QStringLiteral("Comercial"));
  const int fila = DomicilioComercial->Construir(g, 1);
  txtTeComercial = ui::NewTextBox(Frame2, QStringLiteral("txtTeComercial"), 0);
  g->addWidget(Etiqueta(Frame2, 7, QStringLiteral("Te.:")), fila, 0);
  g->addWidget(txtTeComercial, fila, 1);
  g->setColumnStretch(1, 1);
}

// Builds every dependent control once, including those that apply to some taxpayers only. Later
// code just shows, hides, enables or disables them, so the grid positions do not change from one
// row to the next.
void frmContribuyente::ConstruirSolapaGeneral() {
  auto* pagina = new QWidget;
  auto* paginaLayout = new QVBoxLayout(pagina);
  Frame3 = Named(new QGroupBox(pagina), QStringLiteral("Frame3"));
  paginaLayout->addWidget(Frame3);
  paginaLayout->addStretch(1);
  SSTab1->addTab(pagina, QStringLiteral("Datos Generales"));

  QWidget* f = Frame3;
  dcTipoEmpresa = core::NuevoComboDeLista(f, QStringLiteral("dcTipoEmpresa"), QStringLiteral("CargaTipoEmpresa"),
                        QStringLiteral("Detalle"), QStringLiteral("TipoEmpresa"));
  // As wide as its longest type ("Sociedad Comercial / Persona Jurídica"), whatever room the window has.
  ui::FitToLongestItem(dcTipoEmpresa);
  dpFechaInscripcion = Named(new ui::NullableDateEdit(f), QStringLiteral("dpFechaInscripcion"));
  dcEstadoCivil = core::NuevoComboDeLista(f, QStringLiteral("dcEstadoCivil"), QStringLiteral("CargaEstadoCivil"),
                        QStringLiteral("Detalle"), QStringLiteral("EstadoCivil"));
  txtCantidadSucursales = ui::NewTextBox(f, QStringLiteral("txtCantidadSucursales"), 2);
  txtCantidadSucursales->setAlignment(Qt::AlignCenter);
  txtCantidadSucursales->setMaximumWidth(60);
  txtNroAgenteRetencion =
      Named(new ui::MaskedEdit(QStringLiteral("#####-#"), f), QStringLiteral("txtNroAgenteRetencion"));
  chkEfectuaRetenciones = Named(new QCheckBox(f), QStringLiteral("chkEfectuaRetenciones"));
  dcEstadoFirma = core::NuevoComboDeLista(f, QStringLiteral("dcEstadoFirma"), QStringLiteral("CargaEstadoFirma"),
                        QStringLiteral("Detalle"), QStringLiteral("EstadoFirma"));
  dpFechaEstadoFirma = Named(new ui::NullableDateEdit(f), QStringLiteral("dpFechaEstadoFirma"));
  dcTipoIngreso = core::NuevoComboDeLista(f, QStringLiteral("dcTipoIngreso"), QStringLiteral("CargaTipoIngreso"),
                        QStringLiteral("Detalle"), QStringLiteral("TipoIngreso"));
  dpFechaCese = Named(new ui::NullableDateEdit(f), QStringLiteral("dpFechaCese"));
  dcCausaCese = core::NuevoComboDeLista(f, QStringLiteral("dcCausaCese"), QStringLiteral("CargaCausaCese"), QStringLiteral("Detalle"),
                      QStringLiteral("CausaCese"));
  // This combo belongs to the owner, dcTipoDocC to the spouse and dcTipoDocS to the signer of the
  // returns. All three are fed by the CargaTipoDocumento list, but only the signer's is bound to a
  // column of the taxpayer.
  dcTD = core::NuevoComboDeLista(f, QStringLiteral("dcTD"), QStringLiteral("CargaTipoDocumento"), QStringLiteral("Abreviatura"),
               QStringLiteral("TipoDoc"));
  txtND = Named(new ui::MaskedEdit(QStringLiteral("########-#"), f), QStringLiteral("txtND"));
  txtConyuge = ui::NewTextBox(f, QStringLiteral("txtConyuge"), 40);
  dcTipoDocC = core::NuevoComboDeLista(f, QStringLiteral("dcTipoDocC"), QStringLiteral("CargaTipoDocumento"),
                     QStringLiteral("Abreviatura"), QStringLiteral("TipoDoc"));
  txtNroDocC = Named(new ui::MaskedEdit(QStringLiteral("########-#"), f), QStringLiteral("txtNroDocC"));

  // These labels are kept in members because they are shown and hidden, or enabled and disabled,
  // together with the boxes they describe.
  lblDocIF = ui::NewLabel(f, QStringLiteral("lblDocIF"), QStringLiteral("Documento:"));
  Label3 = ui::NewLabel(f, QStringLiteral("Label3"), QStringLiteral("Doc. Conyuge:"));
  lblNombreConyuge = ui::NewLabel(f, QStringLiteral("lblNombreConyuge"), QStringLiteral("Nombre Conyuge:"));
  Label4 = ui::NewLabel(f, QStringLiteral("Label4"), QStringLiteral("Fecha de Cese:"));
  Label5 = ui::NewLabel(f, QStringLiteral("Label5"), QStringLiteral("Causa:"));
  // Labels 20 and 23 are held in local variables only; the row display reaches them afterwards by
  // their index in the lblFieldLabel array.
  QLabel* lblEfectua = Etiqueta(f, 20, QStringLiteral("Efectua Retenciones"));
  QLabel* lblFechaEstado = Etiqueta(f, 23, QStringLiteral("Fecha Estado Firma:"));

  auto* g = new QGridLayout(Frame3);
  g->addWidget(Etiqueta(f, 8, QStringLiteral("Tipo Empresa:")), 0, 0);
  g->addWidget(dcTipoEmpresa, 0, 1);
  g->addWidget(Etiqueta(f, 9, QStringLiteral("Fecha Inscripcion:")), 0, 2);
  g->addWidget(dpFechaInscripcion, 0, 3);
  g->addWidget(Etiqueta(f, 10, QStringLiteral("Estado Civil:")), 1, 0);
  g->addWidget(dcEstadoCivil, 1, 1);
  g->addWidget(Etiqueta(f, 11, QStringLiteral("Cantidad Sucursales:")), 1, 2);
  g->addWidget(txtCantidadSucursales, 1, 3);
  g->addWidget(Etiqueta(f, 12, QStringLiteral("Nº Agente Retencion:")), 2, 0);
  g->addWidget(txtNroAgenteRetencion, 2, 1);
  Fila(g, 2, 2, {chkEfectuaRetenciones, lblEfectua}, 2);
  g->addWidget(Etiqueta(f, 13, QStringLiteral("Estado Firma:")), 3, 0);
  g->addWidget(dcEstadoFirma, 3, 1);
  g->addWidget(lblFechaEstado, 3, 2);
  g->addWidget(dpFechaEstadoFirma, 3, 3);
  g->addWidget(Etiqueta(f, 14, QStringLiteral("Tipo Ingreso:")), 4, 0);
  g->addWidget(dcTipoIngreso, 4, 1);
  g->addWidget(Label4, 5, 0);
  g->addWidget(dpFechaCese, 5, 1);
  g->addWidget(Label5, 5, 2);
  g->addWidget(dcCausaCese, 5, 3);
  g->addWidget(lblDocIF, 6, 0);
  Fila(g, 6, 1, {dcTD, txtND}, 3);
  g->addWidget(lblNombreConyuge, 7, 0);
  g->addWidget(txtConyuge, 7, 1, 1, 3);
  g->addWidget(Label3, 8, 0);
  Fila(g, 8, 1, {dcTipoDocC, txtNroDocC}, 3);

  // A box inside Frame3 with a fixed caption of its own: Titulo_Marcos changes the captions of the
  // three outer frames and leaves this one alone.
  Frame4 = Named(new QGroupBox(QStringLiteral("  Datos del Suscriptor de la DD.JJ.  "), f), QStringLiteral("Frame4"));
  txtSuscriptor = ui::NewTextBox(Frame4, QStringLiteral("txtSuscriptor"), 30);
  dcTipoDocS = core::NuevoComboDeLista(Frame4, QStringLiteral("dcTipoDocS"), QStringLiteral("CargaTipoDocumento"),
                     QStringLiteral("Abreviatura"), QStringLiteral("TipoDoc"));
  // Eight digits at most, also when the owner's document is copied into the box (a document of a
  // C.U.I.T. type has a ninth, its check digit, which the signer's number does not take).
  txtNroDocS = ui::NewTextBox(Frame4, QStringLiteral("txtNroDocS"), 8);
  txtEnCaracter = ui::NewTextBox(Frame4, QStringLiteral("txtEnCaracter"), 30);
  auto* g4 = new QGridLayout(Frame4);
  g4->addWidget(Etiqueta(Frame4, 15, QStringLiteral("Nombre:")), 0, 0);
  g4->addWidget(txtSuscriptor, 0, 1);
  g4->addWidget(Etiqueta(Frame4, 16, QStringLiteral("Documento:")), 1, 0);
  Fila(g4, 1, 1, {dcTipoDocS, txtNroDocS});
  g4->addWidget(Etiqueta(Frame4, 17, QStringLiteral("En Caracter de:")), 2, 0);
  g4->addWidget(txtEnCaracter, 2, 1);
  g4->setColumnStretch(1, 1);
  g->addWidget(Frame4, 9, 0, 1, 4);
  g->setColumnStretch(1, 1);
  g->setColumnStretch(3, 1);

  // Hidden until a row or a rule calls for them.
  txtConyuge->setVisible(false);
  chkEfectuaRetenciones->setVisible(false);
  lblEfectua->setVisible(false);
}

// ---------------------------------------------------------------- the skeleton's procedures

void frmContribuyente::Titulo(const QString& caption) { Titulo_Marcos(caption); }

// Puts the same caption on all three frames, so the user can tell consulting, adding and modifying
// apart on whichever detail page is open.
void frmContribuyente::Titulo_Marcos(const QString& caption) {
  ui::SetFrameCaption(Frame1, caption);
  ui::SetFrameCaption(Frame2, caption);
  ui::SetFrameCaption(Frame3, caption);
}

// The detail pages need a row to show. On an empty list they are disabled, except during an
// AddNew, when the edit mode opens them so that the very first taxpayer can be entered. Call this
// again after anything that changes the row count or the edit mode, as Add, Cancel and Delete do.
void frmContribuyente::Habilitar_Solapas() {
  const db::Recordset& rs = Registros();
  const bool hayFilas = rs.IsOpen() && (rs.RecordCount() > 0 || rs.EditMode() == db::adEditAdd);
  for (int i = 1; i <= 3; ++i) SSTab1->setTabEnabled(i, hayFilas);
}

// Completes the binding with the two addresses, which the definition leaves out. The positioning
// comes last so that the address controls are already bound when the current row moves.
void frmContribuyente::Tras_Enlazar() {
  DomicilioFiscal->Enlazar(*Binder1);
  DomicilioComercial->Enlazar(*Binder1);
  Buscar_Retorno();
}

// Makes the taxpayer in NIbrutosRetorno current. The first MoveFirst makes the search begin at the
// top, whatever row was current. A number of 0, or one that is no longer in the list, ends on the
// first row; that second MoveFirst is needed because a search without a match can leave no current
// row. A closed or empty recordset is left untouched.
void frmContribuyente::Buscar_Retorno() {
  db::Recordset& rs = Registros();
  if (!rs.IsOpen() || rs.RecordCount() == 0) return;
  rs.MoveFirst();
  if (NIbrutosRetorno == 0 || !rs.Find(db::Criterion::Equals(kNIbrutos, NIbrutosRetorno))) rs.MoveFirst();
}

// Command buttons are among the kinds, so cmdNIBrutosFicticio, which sits in Frame1, is disabled
// along with the fields.
void frmContribuyente::Deshabilitar_Campos() {
  const ui::ControlKinds campos = ui::ControlKinds(ui::ControlKind::TextBox) | ui::ControlKind::MaskedEdit |
                                  ui::ControlKind::DataCombo | ui::ControlKind::CheckBox |
                                  ui::ControlKind::DatePicker | ui::ControlKind::CommandButton;
  for (QWidget* marco : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2), static_cast<QWidget*>(Frame3)})
    ui::SetEnabledByKind(marco, campos, false);
}

// ---------------------------------------------------------------- row display

bool frmContribuyente::Posicionar_Titular() {
  // Moves rsIntegrantesFirma to the owner's row, the first whose Cargo is "Titular". True means
  // that the recordset has a current member, not that an owner was found: without one, the first
  // member is used. False means closed or empty, and then no row may be read.
  db::Recordset& m = de().rsIntegrantesFirma;
  if (!m.IsOpen() || m.RecordCount() == 0) return false;
  const int cargo = m.FieldIndex(QStringLiteral("Cargo"));
  for (int i = 0; i < m.RecordCount(); ++i) {
    // The index is negative when the recordset has no Cargo column; no row matches then and the
    // first member is taken.
    if (cargo >= 0 && EsTitular(m.ValueAt(i, cargo))) {
      // Skips the move when the row is already current, which avoids a needless change of
      // position.
      if (m.AbsolutePosition() != i) m.SetAbsolutePosition(i);
      return true;
    }
  }
  m.MoveFirst();
  return true;
}

// Displays what the binding does not cover: the visibility of the dependent fields, the names of
// the localities and the members' documents. It ignores its arguments and works on the recordset's
// current row, which is why Preparar_Nuevo and cmdBorrar_Click can call it directly with (1, 1).
void frmContribuyente::DataGrid1_RowColChange(int, int) {
  Silencio silencio(this);
  // These five are not bound, so they are blanked before anything else. Without this, a taxpayer
  // without members, or the early return below, would leave the previous taxpayer's documents on
  // screen.
  dcTD->SetBoundValue(0);
  dcTipoDocC->SetBoundValue(0);
  txtND->SetText(QString());
  txtNroDocC->SetText(QString());
  txtConyuge->setText(QString());

  db::Recordset& rs = Registros();
  // A row being added is let through even when the recordset reports no current row.
  const bool nuevo = rs.IsOpen() && rs.EditMode() == db::adEditAdd;
  if (!rs.IsOpen() || (!rs.HasCurrent() && !nuevo)) return;

  const auto valor = [&rs](const char* columna) { return Numero(rs.Value(QString::fromLatin1(columna))); };
  const qint64 nibrutos = valor("NIbrutos");
  // The number that cmdNIBrutosFicticio_Click puts back when a change of number is undone. A
  // taxpayer being added has no earlier number, hence 0; Agregando must therefore be set correctly
  // before this runs.
  NIbrutosAnterior = Agregando ? 0 : nibrutos;

  // Taken from the stored row, since this shows what the row holds. DatosActuales is the
  // counterpart that reads the controls while the user edits. Both hand their data to
  // Dependientes, so what is visible and what is enabled follow one set of rules.
  DatosDependientes datos;
  datos.tipoEmpresa = valor("TipoEmpresa");
  datos.estadoCivil = valor("EstadoCivil");
  datos.estadoFirma = valor("EstadoFirma");
  datos.nroAgenteRetencion = valor("NroAgenteRetencion");
  datos.hayCese = !rs.IsNull(QStringLiteral("FechaCese"));
  const CamposDependientes campos = Dependientes(datos);
  const ui::ControlArray<QLabel> etiquetas(this, QStringLiteral("lblFieldLabel"));

  txtConyuge->setVisible(campos.conyuge);
  lblNombreConyuge->setVisible(campos.conyuge);
  etiquetas[23]->setVisible(campos.fechaEstadoFirma);
  dpFechaEstadoFirma->setVisible(campos.fechaEstadoFirma);
  etiquetas[20]->setVisible(campos.efectuaRetenciones);
  chkEfectuaRetenciones->setVisible(campos.efectuaRetenciones);
  // The owner's type, number and label appear or disappear as one group; the spouse's group and
  // the closing date and cause follow in the same way.
  for (QWidget* w : {static_cast<QWidget*>(dcTD), static_cast<QWidget*>(txtND), static_cast<QWidget*>(lblDocIF)})
    w->setVisible(campos.documentoTitular);
  for (QWidget* w : {static_cast<QWidget*>(dcTipoDocC), static_cast<QWidget*>(txtNroDocC), static_cast<QWidget*>(Label3)})
    w->setVisible(campos.conyuge);
  for (QWidget* w : {static_cast<QWidget*>(dpFechaCese), static_cast<QWidget*>(Label4),
                     static_cast<QWidget*>(dcCausaCese), static_cast<QWidget*>(Label5)})
    w->setVisible(campos.causaCese);

  // The row stores just the postal code and subcode of each address; the locality and province
  // texts are looked up from them on every change of row.
  DomicilioFiscal->BuscarLocalidad(rs.Value(QStringLiteral("CodPostalFiscal")),
                                   rs.Value(QStringLiteral("CodSubPostalFiscal")));
  DomicilioComercial->BuscarLocalidad(rs.Value(QStringLiteral("CodPostalComercial")),
                                      rs.Value(QStringLiteral("CodSubPostalComercial")));

  // The owner's and spouse's documents, from the taxpayer's firm members.
  de().IntegrantesFirma(nibrutos);
  // Relies on the members of this taxpayer having just been loaded by the line above. When there
  // are none, the boxes keep the blanks set at the start.
  if (Posicionar_Titular()) {
    const db::Recordset& m = de().rsIntegrantesFirma;
    dcTD->SetBoundValue(m.Value(QStringLiteral("TipoDoc")));
    txtND->SetText(Nueve(m.Value(QStringLiteral("NroDoc"))));
    dcTipoDocC->SetBoundValue(m.Value(QStringLiteral("TipoDocC")));
    txtNroDocC->SetText(Nueve(m.Value(QStringLiteral("NroDocC"))));
    txtConyuge->setText(m.Text(QStringLiteral("NombreC")));
  }
}

// ---------------------------------------------------------------- Add and Modify

DatosDependientes frmContribuyente::DatosActuales() {
  // Collects the state from the controls, so it sees values that have been typed or chosen but not
  // yet saved.
  DatosDependientes d;
  d.tipoEmpresa = Codigo(dcTipoEmpresa);
  d.estadoCivil = Codigo(dcEstadoCivil);
  d.estadoFirma = Codigo(dcEstadoFirma);
  d.nroAgenteRetencion = Digitos(txtNroAgenteRetencion);
  // The closing fields depend on whether there is a closing date, not on which date it is.
  d.hayCese = !dpFechaCese->IsNull();
  d.agregando = Agregando;
  // Only a one-owner firm asks whether the owner already is a member (this positions rsIntegrantesFirma).
  d.hayIntegrantes = d.tipoEmpresa == kUnipersonal && !Agregando && Posicionar_Titular();
  return d;
}

// Sets what can be edited and leaves visibility to the row display. The owner's label follows
// documentoTitular while its boxes follow documentoTitularEditable, so a document can be shown as
// applicable and still be locked.
void frmContribuyente::Habilitar_Dependientes() {
  const CamposDependientes campos = Dependientes(DatosActuales());
  dpFechaEstadoFirma->setEnabled(campos.fechaEstadoFirma);
  dcTD->setEnabled(campos.documentoTitularEditable);
  txtND->setEnabled(campos.documentoTitularEditable);
  lblDocIF->setEnabled(campos.documentoTitular);
  for (QWidget* w : {static_cast<QWidget*>(txtConyuge), static_cast<QWidget*>(dcTipoDocC),
                     static_cast<QWidget*>(txtNroDocC), static_cast<QWidget*>(Label3)})
    w->setEnabled(campos.conyuge);
  chkEfectuaRetenciones->setEnabled(campos.efectuaRetenciones);
  dcEstadoCivil->setEnabled(campos.estadoCivilEditable);
  dcCausaCese->setEnabled(campos.causaCese);
}

// After the skeleton's AddNew, toggle and caption: the presets of a new taxpayer.
void frmContribuyente::Preparar_Nuevo() {
  Silencio silencio(this);
  // Must come before the calls at the end: DataGrid1_RowColChange uses it to clear
  // NIbrutosAnterior, and DatosActuales uses it to skip the question about existing members.
  Agregando = true;
  provisorioDelBoton_ = 0;
  SSTab1->setCurrentIndex(1);
  // Clears the locality texts left by the taxpayer that was on screen before.
  DomicilioFiscal->LimpiarLocalidad();
  DomicilioComercial->LimpiarLocalidad();

  // Written into the new row by Save, like anything the user types.
  dcTipoEmpresa->SetBoundValue(kSociedadDeHecho);
  dcEstadoFirma->SetBoundValue(kEstadoFirmaNormal);
  // A zero, not a blank, stands for having no withholding agent number; the number of branches
  // starts at zero in the same way.
  txtNroAgenteRetencion->SetText(QStringLiteral("0"));
  txtCantidadSucursales->setText(QStringLiteral("0"));
  chkSicop->setChecked(false);
  dcEstadoCivil->SetBoundValue(kSoltero);
  chkEfectuaRetenciones->setChecked(false);

  cmdNIBrutosFicticio->setText(kCaptionProvisorio);
  cmdNIBrutosFicticio->setVisible(true);
  dcTD->SetBoundValue(0);
  txtND->SetText(QString());

  // Refreshes the display for the new row, blanking the member documents and setting visibility.
  // The enabling comes afterwards because it reads the presets from the controls, and the pages
  // last because they depend on the add mode.
  DataGrid1_RowColChange(1, 1);
  Habilitar_Dependientes();
  Habilitar_Solapas();
}

// Prepares the form for changing the current row, so a current row is required.
void frmContribuyente::Preparar_Modificacion() {
  db::Recordset& rs = Registros();
  Agregando = false;
  provisorioDelBoton_ = 0;
  // The taxpayer being modified becomes the one to return to, so a Cancel comes back to it and not
  // to the one that was active when the window opened.
  NIbrutosRetorno = Numero(rs.Value(kNIbrutos));
  Habilitar_Dependientes();
  // The row display hides the closing date when the rules do not call for it. Here it is shown
  // regardless, because otherwise there would be no box in which to enter the closing of an active
  // taxpayer.
  dpFechaCese->setVisible(true);
  Label4->setVisible(true);
  // Only a provisional number can be replaced, and only through the button.
  const bool provisorio = core::EsNumeroProvisorio(NIbrutosRetorno);
  cmdNIBrutosFicticio->setVisible(provisorio);
  // The caption is also the button's state: with this one, the first click opens the number box
  // for the real number.
  cmdNIBrutosFicticio->setText(provisorio ? kCaptionNumeroReal : QString());
  SSTab1->setCurrentIndex(1);
}

// ---------------------------------------------------------------- provisional number

qint64 frmContribuyente::Numero_Provisorio_Libre(qint64 desde) {
  // Returns the lowest free provisional number from desde upwards, or 0 if there is none. Starts
  // below 1 are raised to 1; numbers below the start are not tried. With 1, 2 and 4 taken, a start
  // of 0 gives 3 and a start of 4 gives 5.
  de().EnsureOpen();
  const qint64 inicio = std::max<qint64>(desde, 1);
  if (!core::EsNumeroProvisorio(inicio)) return 0;
  // One query brings the numbers in use from the start up to the limit, which is excluded, and the
  // search then runs in memory instead of asking the database once per candidate.
  QSet<qint64> usados;
  db::Recordset rs;
  rs.Open(de().cn, QStringLiteral("SELECT NIbrutos FROM Contribuyentes WHERE NIbrutos >= ? AND NIbrutos < ?"),
          {inicio, core::kLimiteNumeroProvisorio});
  for (int i = 0; i < rs.RecordCount(); ++i) usados.insert(Numero(rs.ValueAt(i, 0)));
  rs.Close();
  for (qint64 n = inicio; core::EsNumeroProvisorio(n); ++n)
    if (!usados.contains(n)) return n;
  return 0;
}

void frmContribuyente::cmdNIBrutosFicticio_Click() {
  // The caption decides the branch. While adding, clicks alternate between assigning a provisional
  // number and clearing it for a typed one; while modifying, they alternate between clearing the
  // box for the real number and putting the old number back.
  const bool numeroReal = cmdNIBrutosFicticio->text() == kCaptionNumeroReal;
  if (Agregando && !numeroReal) {
    // The next provisional number, or the lowest free one after it when a taxpayer already has it.
    de().Parametros(1);
    const db::Recordset& p = de().rsParametros;
    // Without a parameter row the value is 0, and the search then begins at 1.
    const qint64 valor = p.HasCurrent() ? Numero(p.Value(QStringLiteral("Valor"))) : 0;
    const qint64 numero = Numero_Provisorio_Libre(valor);
    // Leaves before anything is changed, so the box, the caption and provisorioDelBoton_ stay as
    // they were.
    if (numero == 0) {
      ui::MsgBox(kSinNumerosProvisorios, ui::vbCritical, core::kTituloAtencion);
      return;
    }
    ui::MsgBox(kRecuerdeProvisorio, ui::vbCritical, core::kTituloAtencion);
    // Shown, not yet reserved: Save reserves it.
    txtNIbrutos->SetText(QString::number(numero));
    // Locked so that the number in the box remains the one recorded in provisorioDelBoton_ on the
    // next line. The user unlocks it by clicking the button again.
    txtNIbrutos->setEnabled(false);
    provisorioDelBoton_ = numero;
    Panel().Enfocar(txtNombre);
    cmdNIBrutosFicticio->setText(kCaptionNumeroReal);
    return;
  }
  if (numeroReal) {
    // Adding: the user types the real number after all. Modifying: a provisional taxpayer gets its
    // real number.
    txtNIbrutos->SetText(QStringLiteral("0"));
    // The number in the box no longer comes from the button, so the record of the assigned one is
    // dropped.
    provisorioDelBoton_ = 0;
    // Before the focus call, because in Qt a disabled widget cannot take the keyboard focus.
    txtNIbrutos->setEnabled(true);
    Panel().Enfocar(txtNIbrutos);
    cmdNIBrutosFicticio->setText(kCaptionProvisorio);
    return;
  }
  // Modifying: the change is taken back; the box keeps its enabled state.
  txtNIbrutos->SetText(QString::number(NIbrutosAnterior));
  // With this caption the next click clears the box for the real number again, so the user can
  // switch back and forth as often as needed.
  cmdNIBrutosFicticio->setText(kCaptionNumeroReal);
}

// ---------------------------------------------------------------- Delete

QString frmContribuyente::Confirmacion_Borrado() {
  // Needs a current row, which cmdBorrar_Click checks first. For number 25 the text ends in "25 -
  // ", the name and " ?".
  const db::Recordset& rs = Registros();
  return kConfirmaBorrado + QString::number(Numero(rs.Value(kNIbrutos))) + QStringLiteral(" - ") +
         rs.Text(kNombre) + QStringLiteral(" ?");
}

// The taxpayer goes with everything that hangs from it, carried balances included, in one transaction:
// a failure leaves every row in place.
void frmContribuyente::cmdBorrar_Click() {
  db::Recordset& rs = Registros();
  if (!rs.IsOpen() || !rs.HasCurrent()) return;
  // The second button, Cancel, is the default, so pressing Enter by reflex does not delete the
  // taxpayer.
  const int respuesta =
      ui::MsgBox(Confirmacion_Borrado(), ui::vbOKCancel | ui::vbCritical | ui::vbDefaultButton2, kTituloBorrado);
  if (respuesta != ui::vbOK) return;

  // Copied now because the row is gone after the delete, while the number is still needed for the
  // dependent tables and for the comparison with NIbrutosRetorno.
  const qint64 nibrutos = Numero(rs.Value(kNIbrutos));
  db::Connection& cn = de().cn;
  {
    // A failure rolls everything back and is shown by the button's handler.
    db::Transaction tx(cn);
    // The dependent rows go before the taxpayer itself. A table name cannot be a bound parameter,
    // so it is inserted from the fixed list, while the number is bound. A new table that hangs
    // from the taxpayer has to be added to kTablasAnexas, or its rows would stay behind.
    for (const char* tabla : kTablasAnexas)
      cn.Execute(QStringLiteral("DELETE FROM %1 WHERE NIbrutos = ?").arg(QLatin1String(tabla)), {nibrutos});
    rs.Delete();
    // Until this line nothing is final: an exception from any delete leaves the block without the
    // commit. The list is read again after the block, once the transaction is over.
    tx.Commit();
  }

  // Settles what becomes of the active taxpayer. If 5 was active and is deleted from 3, 5 and 8,
  // the first row left, 3, takes its place; if 8 is deleted instead, 5 stays active. With no rows
  // left the number becomes 0.
  const bool eraRetorno = nibrutos == NIbrutosRetorno;
  Panel().Enlazar_Controles();  // the list read again, first row current
  const bool quedan = rs.RecordCount() > 0;
  if (!quedan) {
    NIbrutosRetorno = 0;
  } else if (eraRetorno) {
    rs.MoveFirst();
    NIbrutosRetorno = Numero(rs.Value(kNIbrutos));
  }
  // Reloading left the first row current, which need not be the active taxpayer, so the position
  // is restored before the display, the panel and the menu read the row.
  Buscar_Retorno();
  DataGrid1_RowColChange(1, 1);
  if (quedan) {
    core::SetPanel1(core::TextoContribuyenteActivo(rs.Value(kNIbrutos), rs.Value(kNombre)));
    core::Habilita_Menu(rs.Value(kNIbrutos));
  } else {
    // With no taxpayer left, the panel is emptied and the menu is told 0, so neither keeps
    // referring to the deleted one.
    core::SetPanel1(QString());
    core::Habilita_Menu(0);
  }
  // Goes back to the list first, so that no detail page is open when an empty list disables them.
  SSTab1->setCurrentIndex(0);
  Habilitar_Solapas();
}

// ---------------------------------------------------------------- Cancel, Select, Exit

void frmContribuyente::Antes_De_Cancelar() {
  // The rules may have left some fields enabled or disabled: in view mode every field is disabled.
  Deshabilitar_Campos();
  // Has to be false before a row is displayed again, since DataGrid1_RowColChange would otherwise
  // record 0 as its earlier number.
  Agregando = false;
  provisorioDelBoton_ = 0;
  cmdNIBrutosFicticio->setVisible(false);
  cmdNIBrutosFicticio->setText(kCaptionProvisorio);
}

void frmContribuyente::cmdCancelar_Click() {
  // The inherited cancel goes first: the pages are enabled according to the row count and edit
  // mode that it leaves behind, so after cancelling an Add on an empty list they close again.
  VentanaRegistro::cmdCancelar_Click();
  SSTab1->setCurrentIndex(0);
  Habilitar_Solapas();
  DataGrid1->setFocus(Qt::OtherFocusReason);
}

// Makes the current row the active taxpayer of the program, telling the panel and the menu before
// the window closes. Without a current row nothing happens and the window stays open.
void frmContribuyente::cmdSeleccion_Click() {
  db::Recordset& rs = Registros();
  if (!rs.IsOpen() || !rs.HasCurrent()) return;
  core::SetPanel1(core::TextoContribuyenteActivo(rs.Value(kNIbrutos), rs.Value(kNombre)));
  core::Habilita_Menu(rs.Value(kNIbrutos));
  done(QDialog::Accepted);
}

void frmContribuyente::cmdSalir_Click() {
  // NIbrutosRetorno may have changed since the window opened: Preparar_Modificacion sets it to the
  // taxpayer being modified, and cmdBorrar_Click replaces it when the active one is deleted. Rows
  // merely browsed do not alter it, so leaving this way undoes the browsing in the shared
  // recordset.
  Buscar_Retorno();  // the active taxpayer is again the one recorded at opening
  done(QDialog::Rejected);
}

}  // namespace taxpayers
