/*
 * Builds the due-date form and supplies its save checks, the clean-up of the interest rate, the
 * delete prompt and the delete itself. The constructor binds four controls to the columns of
 * rsVencimientos through a Definicion. A row is identified by year and advance number together,
 * and that pair recurs in the key lists, the prompt, the related-rows query and the DELETE, so a
 * change to the key touches them all. Validar judges the boxes, while the prompt and both
 * statements read the current row of the recordset.
 */
#include "registers/frmvencimientos.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "core/dataenvironment.h"
#include "core/rutinas_comunes.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/help.h"
#include "platform/ui/nullable_date_edit.h"

namespace registers {

using core::de;

namespace {

const QString kAnioIncorrecto = QStringLiteral("Atención !!!  Año del anticipo incorrecto");
const QString kAnticipoIncorrecto = QStringLiteral("Atención !!!  Nº de Anticipo Incorrecto");
const QString kFechaObligatoria =
    QStringLiteral("Atención !!!  Debe ingresar una fecha de Vencimiento válida para en Anticipo");
const QString kAnioFechaIncorrecto = QStringLiteral("Atención !!!  El año de la fecha de vencimiento es Incorrecto");

// A whole number typed in a box; false for an empty or non-numeric text.
bool Entero(const QString& texto, int& valor) {
  // Surrounding blanks are dropped, so " 7 " gives 7. A number too large for an int also fails and
  // leaves valor at 0; callers must test the result before using valor.
  bool ok = false;
  valor = texto.trimmed().toInt(&ok);
  return ok;
}

}  // namespace

frmVencimientos::frmVencimientos(QWidget* parent)
    : VentanaRegistro(QStringLiteral("frmVencimientos"), QStringLiteral("Vencimientos"), kModificar, parent) {
  auto* campos = new QGridLayout(Frame1);
  txtAnioAnticipo = ui::NewTextBox(Frame1, QStringLiteral("txtAnioAnticipo"), 4);
  txtAnticipo = ui::NewTextBox(Frame1, QStringLiteral("txtAnticipo"), 2);
  dpFechaVto = new ui::NullableDateEdit(Frame1);
  dpFechaVto->setObjectName(QStringLiteral("dpFechaVto"));
  txtPorcInteres = ui::NewTextBox(Frame1, QStringLiteral("txtPorcInteres"), 12);

  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblAnioAnticipo"), QStringLiteral("Año Anticipo:")), 0, 0);
  campos->addWidget(txtAnioAnticipo, 0, 1);
  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblAnticipo"), QStringLiteral("Nº Anticipo:")), 0, 2);
  campos->addWidget(txtAnticipo, 0, 3);
  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblFechaVto"), QStringLiteral("Fecha Vto.:")), 1, 0);
  campos->addWidget(dpFechaVto, 1, 1);
  campos->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblPorcInteres"), QStringLiteral("% Interes:")), 1, 2);
  campos->addWidget(txtPorcInteres, 1, 3);
  campos->setColumnStretch(4, 1);

  ui::RestrictTyping(txtAnioAnticipo, ui::BoxChars::Digits);
  ui::RestrictTyping(txtAnticipo, ui::BoxChars::Digits);
  ui::RestrictTyping(txtPorcInteres, ui::BoxChars::Rate);
  // The handler receives the key by reference and can replace it. It passes on the text already in
  // the box as well, because whether a key is acceptable in a number can depend on what precedes
  // it.
  ui::OnKeyPress(txtPorcInteres,
                 [this](int& key) { key = Valida_Tecla_Numerica(ui::TextBeforeKey(txtPorcInteres), key); });

  DataGrid1->SetColumns({{QStringLiteral("AnioAnticipo"), QStringLiteral("Año Anticipo"), QString(), 110},
                         {QStringLiteral("Anticipo"), QStringLiteral("Nº Anticipo"), QString(), 100},
                         {QStringLiteral("FechaVto"), QStringLiteral("  Fecha Vto."), QString(), 120},
                         {QStringLiteral("PorcInteres"), QStringLiteral("  % Interes"), QString(), 110}});

  Definicion d;
  d.textos = {QStringLiteral("  Agregar Vencimientos  "), QStringLiteral("  Modificar Vencimientos  "), QString(),
              QStringLiteral("Atención !!!  Vencimiento Existente"), QStringLiteral("Borrado de Vencimientos")};
  d.registros = &de().rsVencimientos;
  d.comando = [] { de().Vencimientos(); };
  d.campos = {{txtAnioAnticipo, QStringLiteral("AnioAnticipo"), ui::BindAs::Number},
              {txtAnticipo, QStringLiteral("Anticipo"), ui::BindAs::Number},
              {dpFechaVto, QStringLiteral("FechaVto")},
              {txtPorcInteres, QStringLiteral("PorcInteres"), ui::BindAs::Number}};
  // Neither column is unique alone: a year has several advances and an advance number returns
  // every year. The boxes and the columns are listed in the same order, year first.
  d.claves = {txtAnioAnticipo, txtAnticipo};
  d.columnasClave = {QStringLiteral("AnioAnticipo"), QStringLiteral("Anticipo")};
  d.alternados = ui::ControlKind::DatePicker;
  // Newest year first, then ascending advances: 2024/1, 2024/2, 2023/1. This keeps a saved row in
  // the order the list is shown in.
  d.ordenTrasGrabar = QStringLiteral("AnioAnticipo DESC, Anticipo ASC");
  d.focoAlDuplicar = txtAnioAnticipo;
  Cargar(d);
  ui::SetHelpContext(this, kHelpContext);
}

// Checks in screen order. An empty or non-numeric year or advance number is out of range.
bool frmVencimientos::Validar() {
  int anio = 0;
  // Entero comes first in the condition, so the limits are compared only with a number that was
  // really read. Both limits are accepted: 1995 and 2050 pass, 1994 and 2051 do not.
  if (!Entero(txtAnioAnticipo->text(), anio) || anio < 1995 || anio > 2050)
    return Panel().Rechazar(kAnioIncorrecto, txtAnioAnticipo);
  int anticipo = 0;
  if (!Entero(txtAnticipo->text(), anticipo) || anticipo < 1 || anticipo > 12)
    return Panel().Rechazar(kAnticipoIncorrecto, txtAnticipo);
  // The null test precedes the reading of the year, which needs a real date.
  if (dpFechaVto->IsNull()) return Panel().Rechazar(kFechaObligatoria, dpFechaVto);
  const int anioVto = dpFechaVto->Date().year();
  // Relies on anio having passed its own check above. For an advance of 2024, due dates in 2024
  // and 2025 pass while 2023 and 2026 are refused, so a late advance can fall due early in the
  // next year.
  if (anioVto < anio || anioVto > anio + 1) return Panel().Rechazar(kAnioFechaIncorrecto, dpFechaVto);
  return true;  // the interest percentage is stored as typed
}

// The percentage is written as a number: "." as decimal point; a text that holds no number is 0.
void frmVencimientos::Completar() {
  const QString typed = txtPorcInteres->text().trimmed();
  // An empty box stays empty; the replacement by 0 applies only to text that was typed.
  if (typed.isEmpty()) return;
  bool ok = false;
  const QString numero = OFormato(typed);
  numero.toDouble(&ok);
  txtPorcInteres->setText(ok ? numero : QStringLiteral("0"));
}

QString frmVencimientos::Confirmacion_Borrado() {
  const db::Recordset& rs = Registros();
  // Both key parts are shown, as in "2024 - 3 ?", since the number alone would not tell the years
  // apart.
  return QStringLiteral("¿Confirma el Borrado del Vencimiento ") + rs.Text(QStringLiteral("AnioAnticipo")) +
         QStringLiteral(" - ") + rs.Text(QStringLiteral("Anticipo")) + QStringLiteral(" ?");
}

// Any monthly advance of that year and number, of any taxpayer, keeps the due date.
bool frmVencimientos::Tiene_Datos_Relacionados() {
  const db::Recordset& rs = Registros();
  // The values are bound by position: the year is matched with AnioDDJJ, which is named
  // differently in this table, and the advance number with Anticipo.
  return Panel().ExistenFilas(QStringLiteral("SELECT * FROM HeadDDJJMensual WHERE AnioDDJJ = ? AND Anticipo = ?"),
                              {rs.Value(QStringLiteral("AnioAnticipo")), rs.Value(QStringLiteral("Anticipo"))});
}

void frmVencimientos::Borrar_Registro() {
  const db::Recordset& rs = Registros();
  // Both conditions are needed: without the second the whole year would go, without the first that
  // advance number of every year. The key comes from the stored row, so edited boxes cannot
  // redirect the delete.
  de().cn.Execute(QStringLiteral("DELETE FROM Vencimientos WHERE AnioAnticipo = ? AND Anticipo = ?"),
                  {rs.Value(QStringLiteral("AnioAnticipo")), rs.Value(QStringLiteral("Anticipo"))});
}

}  // namespace registers
