/*
 * Keeps the currency quotes, each identified by its currency and date, in a window that can add
 * and delete but not modify. The constructor ties the currency list, the date and the value box to
 * the recordset and passes the definition to Cargar. Preparar_Nuevo fills in a new record, Validar
 * accepts only values above 0 and up to 1, and Completar rewrites the text in the form that was
 * checked. The check and the saved text both go through OFormato, so they cannot disagree about
 * the decimal separator.
 */
#include "registers/frmcotizacion.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "core/dataenvironment.h"
#include "core/rutinas_comunes.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/help.h"
#include "platform/ui/nullable_date_edit.h"

namespace registers {

using core::de;

namespace {

const QString kMonedaObligatoria = QStringLiteral("Atención !!!  La Moneda es de ingreso obligatorio");
const QString kValorObligatorio = QStringLiteral("Atención !!!  El valor de la cotización es de ingreso obligatorio");
const QString kValorMayorAUno = QStringLiteral("Atención !!!  El valor de la cotización no puede superar 1 (Peso)");

}  // namespace

// The 0 asks for none of the optional buttons. Without "Modificar", a wrong quote is corrected by
// deleting it and adding it again.
frmCotizacion::frmCotizacion(QWidget* parent)
    : VentanaRegistro(QStringLiteral("frmCotizacion"), QStringLiteral("Cotizaciones de Moneda"), 0, parent) {
  auto* campos = new QGridLayout(Frame1);
  dcMoneda = new ui::DataCombo(Frame1);
  dcMoneda->setObjectName(QStringLiteral("dcMoneda"));
  dpFecha = new ui::NullableDateEdit(Frame1);
  dpFecha->setObjectName(QStringLiteral("dpFecha"));
  // A quote always has its day: the picker cannot be emptied (Add proposes today's date).
  dpFecha->CheckBox()->setVisible(false);
  txtCotizacion = ui::NewTextBox(Frame1, QStringLiteral("txtCotizacion"), 12);

  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblMoneda"), QStringLiteral("Moneda:")), 0, 0);
  campos->addWidget(dcMoneda, 0, 1);
  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblFecha"), QStringLiteral("Fecha:")), 1, 0);
  campos->addWidget(dpFecha, 1, 1);
  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblCotizacion"), QStringLiteral("Cotización:")), 2, 0);
  campos->addWidget(txtCotizacion, 2, 1);
  campos->setColumnStretch(2, 1);

  // Two filters work on typing: this one limits the characters, and the next one judges each key
  // against the text already before it. The key arrives by reference, so the value assigned to it
  // replaces what was typed.
  ui::RestrictTyping(txtCotizacion, ui::BoxChars::Rate);
  ui::OnKeyPress(txtCotizacion,
                 [this](int& key) { key = Valida_Tecla_Numerica(ui::TextBeforeKey(txtCotizacion), key); });

  DataGrid1->SetColumns({{QStringLiteral("Moneda"), QStringLiteral(" Moneda"), QString(), 80},
                         {QStringLiteral("Denominacion"), QStringLiteral("Denominacion"), QString(), 260},
                         {QStringLiteral("Fecha"), QStringLiteral("     Fecha"), QString(), 110},
                         {QStringLiteral("Cotizacion"), QStringLiteral("      Cotización"), QString(), 120}});

  // The currencies' list, read once as the window loads.
  Panel().Proteger([this]() {
    // The list shows Abreviatura, while the value bound to the record is Moneda.
    dcMoneda->SetRowSource(&de().RowSource(QStringLiteral("CargaMonedas")), QStringLiteral("Abreviatura"),
                           QStringLiteral("Moneda"));
  });

  Definicion d;
  // The second text, the title used for modifying, stays empty because this window has no such
  // mode.
  d.textos = {QStringLiteral("  Agregar Cotizaciones de Moneda  "), QString(), QString(),
              QStringLiteral("Atención !!!  Cotización Existente"), QStringLiteral("Borrado de Registros")};
  d.registros = &de().rsCotizaciones;
  d.comando = [] { de().Cotizaciones(); };
  d.campos = {{dcMoneda, QStringLiteral("Moneda")},
              {dpFecha, QStringLiteral("Fecha")},
              {txtCotizacion, QStringLiteral("Cotizacion"), ui::BindAs::Number}};
  // Currency and date together make the key: one currency may have many quotes, but one per day.
  // Borrar_Registro deletes by the same pair.
  d.columnasClave = {QStringLiteral("Moneda"), QStringLiteral("Fecha")};
  d.alternados = ui::ControlKinds(ui::ControlKind::DatePicker) | ui::ControlKind::DataCombo;
  d.desvincularAlCancelar = true;
  Cargar(d);  // after a save the list is read again (no sort of its own)
  ui::SetHelpContext(this, kHelpContext);
}

double frmCotizacion::ValorCotizacion(const QString& texto) {
  bool ok = false;
  const double valor = OFormato(texto).toDouble(&ok);
  return ok ? valor : 0.0;
}

void frmCotizacion::Preparar_Nuevo() {
  txtCotizacion->setText(QStringLiteral("0"));
  // The computer's local date is only a proposal; the user can pick another day before saving.
  dpFecha->SetValue(QDate::currentDate());
}

bool frmCotizacion::Validar() {
  // The date has no check of its own, because its check box is hidden and Preparar_Nuevo has
  // already given it a day.
  if (dcMoneda->Text().isEmpty()) return Panel().Rechazar(kMonedaObligatoria, dcMoneda);
  const double valor = ValorCotizacion(txtCotizacion->text());
  // A quote is worth more than nothing: 0 (and a negative text pasted in) is no quote.
  if (valor <= 0) return Panel().Rechazar(kValorObligatorio, txtCotizacion);
  // The upper limit is inclusive: 0.5 and 1 pass, 1.01 is refused.
  if (valor > 1) return Panel().Rechazar(kValorMayorAUno, txtCotizacion);
  return true;
}

// The quote is written as the number that the checks read.
void frmCotizacion::Completar() { txtCotizacion->setText(OFormato(txtCotizacion->text())); }

QString frmCotizacion::Confirmacion_Borrado() {
  return QStringLiteral("¿Confirma el Borrado de la Cotización Seleccionada ?");
}

// The row's currency and date, bound as they are stored: exactly that quote goes.
void frmCotizacion::Borrar_Registro() {
  const db::Recordset& rs = Registros();
  // Both conditions are needed: with the currency alone, its quotes of every date would be
  // deleted.
  de().cn.Execute(QStringLiteral("DELETE FROM Cotizacion WHERE Moneda = ? AND Fecha = ?"),
                  {rs.Value(QStringLiteral("Moneda")), rs.Value(QStringLiteral("Fecha"))});
}

}  // namespace registers
