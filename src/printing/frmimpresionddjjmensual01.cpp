#include "printing/frmimpresionddjjmensual01.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "core/aviso.h"
#include "core/dataenvironment.h"
#include "core/impuesto.h"
#include "core/rutinas_comunes.h"
#include "platform/db/recordset.h"
#include "platform/sys/archivo.h"
#include "platform/sys/variant.h"
#include "platform/sys/vbformat.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"
#include "platform/ui/recordset_model.h"
#include "shell/rutinas_comunes.h"
#include "shell/ventanas.h"
#include "shell/frmmenu.h"
#include "shell/impresion.h"
#include "platform/report/control.h"
#include "platform/ui/window.h"
#include "printing/code128.h"
#include "printing/codigos_barra.h"
#include "printing/formulario_pago.h"
#include <QPointer>
#include <stdexcept>

namespace printing {

using core::de;

namespace {

// A box the program fills: shown and selectable, never typed into, and left out of the Tab order.
QLineEdit* CajaCalculada(QWidget* parent, const QString& name) {
  QLineEdit* box = ui::NewTextBox(parent, name);
  box->setReadOnly(true);
  box->setFocusPolicy(Qt::ClickFocus);
  box->setAlignment(Qt::AlignRight);
  return box;
}

// The formats of the grid's copy of the lines: the taxable amount "###0.00", the tax "#,##0.00".
QString FormatoColumna(const QString& field) {
  if (field.compare(QLatin1String("ImponibleMensual"), Qt::CaseInsensitive) == 0) return QStringLiteral("###0.00");
  if (field.compare(QLatin1String("Total"), Qt::CaseInsensitive) == 0) return QStringLiteral("#,##0.00");
  return QString();
}

// Columns of the lines that the grid keeps but does not show: the advance's keys, the same on every line,
// the activity code list, and the per-unit minimum and its limit.
bool ColumnaOculta(const QString& field) {
  static const QStringList ocultas = {QStringLiteral("NIbrutos"),     QStringLiteral("AnioDDJJ"),
                                      QStringLiteral("NroDDJJ"),      QStringLiteral("Anticipo"),
                                      QStringLiteral("NroAnticipo"),  QStringLiteral("Nomenclador"),
                                      QStringLiteral("MontoxUnidad"), QStringLiteral("Maximo")};
  return ocultas.contains(field, Qt::CaseInsensitive);
}

bool EsVerdadero(const QVariant& v) { return !v.isNull() && v.isValid() && v.toLongLong() != 0; }

}  // namespace

frmImpresionDDJJMensual01::frmImpresionDDJJMensual01(QWidget* parent) : QDialog(parent) {
  setObjectName(kFormName);
  setWindowTitle(QStringLiteral("Procesar DD.JJ. Mensual"));
  const ui::Loading cargando(this);  // what the load puts in the controls computes nothing
  Crear_Controles();
  Form_Load();
}

void frmImpresionDDJJMensual01::Mostrar(QWidget* parent, int /*helpContext*/) {
  frmImpresionDDJJMensual01 ventana(parent);
  ui::ShowModal(&ventana);
}

void frmImpresionDDJJMensual01::Crear_Controles() {
  auto* principal = new QVBoxLayout(this);

  // The advance: taxpayer and keys, shown as stored.
  auto* fraAnticipo = new QGroupBox(this);
  fraAnticipo->setObjectName(QStringLiteral("fraAnticipo"));
  auto* claves = new QGridLayout(fraAnticipo);
  const auto clave = [fraAnticipo](const QString& name) {
    QLineEdit* box = ui::NewTextBox(fraAnticipo, name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
  };
  txtNIbrutos = clave(QStringLiteral("txtNIbrutos"));
  txtNombre = clave(QStringLiteral("txtNombre"));
  txtAnioDDJJ = clave(QStringLiteral("txtAnioDDJJ"));
  txtNroDDJJ = clave(QStringLiteral("txtNroDDJJ"));
  txtAnticipo = clave(QStringLiteral("txtAnticipo"));
  txtNroAnticipo = clave(QStringLiteral("txtNroAnticipo"));
  lblDDJJ = ui::NewLabel(fraAnticipo, QStringLiteral("lblDDJJ"), QString());
  lblDDJJm = ui::NewLabel(fraAnticipo, QStringLiteral("lblDDJJm"), QString());
  for (QLineEdit* corto : {txtAnioDDJJ, txtNroDDJJ, txtAnticipo, txtNroAnticipo}) corto->setMaximumWidth(70);
  txtNIbrutos->setMaximumWidth(110);
  claves->addWidget(txtNIbrutos, 0, 1);
  claves->addWidget(txtNombre, 0, 2, 1, 3);
  claves->addWidget(ui::NewLabel(fraAnticipo, QStringLiteral("lblAnioDDJJ"), QStringLiteral("Año DD.JJ.:")), 1, 0);
  claves->addWidget(txtAnioDDJJ, 1, 1);
  claves->addWidget(txtNroDDJJ, 1, 2);
  claves->addWidget(lblDDJJ, 1, 3);
  claves->addWidget(ui::NewLabel(fraAnticipo, QStringLiteral("lblAnticipo"), QStringLiteral("Anticipo:")), 2, 0);
  claves->addWidget(txtAnticipo, 2, 1);
  claves->addWidget(txtNroAnticipo, 2, 2);
  claves->addWidget(lblDDJJm, 2, 3);
  claves->setColumnStretch(4, 1);
  principal->addWidget(fraAnticipo);

  // The advance's lines: a copy, read only.
  DataGrid1 = new QTableView(this);
  DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
  lineas_ = new QStandardItemModel(this);
  DataGrid1->setModel(lineas_);
  DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DataGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DataGrid1->verticalHeader()->setVisible(false);
  DataGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  principal->addWidget(DataGrid1, 1);

  // The amounts: payment and tax on the left, credits and what is paid on the right.
  auto* fraImportes = new QGroupBox(this);
  fraImportes->setObjectName(QStringLiteral("fraImportes"));
  auto* importes = new QGridLayout(fraImportes);
  const auto etiqueta = [fraImportes](const QString& name, const QString& caption) {
    return ui::NewLabel(fraImportes, name, caption);
  };
  const auto editable = [fraImportes](const QString& name) {
    QLineEdit* box = ui::NewTextBox(fraImportes, name, 15);
    box->setAlignment(Qt::AlignRight);
    return box;
  };

  // Created in the order the Tab key visits them.
  dpFechaPago = new ui::NullableDateEdit(fraImportes);
  dpFechaPago->setObjectName(QStringLiteral("dpFechaPago"));
  dpFechaPago->CheckBox()->setVisible(false);  // a payment always has its date
  dcMoneda = new ui::DataCombo(fraImportes);
  dcMoneda->setObjectName(QStringLiteral("dcMoneda"));
  txtOS[kSaldoAnterior] = editable(ui::ArrayName(QStringLiteral("txtOS"), kSaldoAnterior));
  txtOtAnticipos = editable(QStringLiteral("txtOtAnticipos"));
  txtOS[kOtrosPagos] = editable(ui::ArrayName(QStringLiteral("txtOS"), kOtrosPagos));
  txtOS[kImportePagar] = editable(ui::ArrayName(QStringLiteral("txtOS"), kImportePagar));
  txtImpuesto = CajaCalculada(fraImportes, QStringLiteral("txtImpuesto"));
  txtDifMinimo = CajaCalculada(fraImportes, QStringLiteral("txtDifMinimo"));
  txtSubtotal = CajaCalculada(fraImportes, QStringLiteral("txtSubtotal"));
  txtRetencion = CajaCalculada(fraImportes, QStringLiteral("txtRetencion"));
  txtSaldo = CajaCalculada(fraImportes, QStringLiteral("txtSaldo"));
  txtInteres = CajaCalculada(fraImportes, QStringLiteral("txtInteres"));
  txtTotalInteres = CajaCalculada(fraImportes, QStringLiteral("txtTotalInteres"));
  txtImpDepositar = CajaCalculada(fraImportes, QStringLiteral("txtImpDepositar"));

  importes->addWidget(etiqueta(QStringLiteral("lblFechaPago"), QStringLiteral("Fecha Pago:")), 0, 0);
  importes->addWidget(dpFechaPago, 0, 1);
  importes->addWidget(etiqueta(QStringLiteral("lblMoneda"), QStringLiteral("Moneda:")), 1, 0);
  importes->addWidget(dcMoneda, 1, 1);
  importes->addWidget(txtImpDepositar, 1, 2);
  importes->addWidget(etiqueta(QStringLiteral("lblImpuesto"), QStringLiteral("Total Impuesto:")), 2, 0);
  importes->addWidget(txtImpuesto, 2, 1);
  importes->addWidget(etiqueta(QStringLiteral("lblDifMinimo"), QStringLiteral("Dif. Mínimo:")), 3, 0);
  importes->addWidget(txtDifMinimo, 3, 1);
  importes->addWidget(etiqueta(QStringLiteral("lblSubtotal"), QStringLiteral("Subtotal:")), 4, 0);
  importes->addWidget(txtSubtotal, 4, 1);

  importes->addWidget(etiqueta(QStringLiteral("lblSaldosAnteriores"), QStringLiteral("Saldos Anteriores:")), 0, 3);
  importes->addWidget(txtOS[kSaldoAnterior], 0, 4);
  importes->addWidget(etiqueta(QStringLiteral("lblOtAnticipos"), QStringLiteral("Otros Anticipos:")), 1, 3);
  importes->addWidget(txtOtAnticipos, 1, 4);
  importes->addWidget(etiqueta(QStringLiteral("lblOtrosPagos"), QStringLiteral("Otros Pagos:")), 2, 3);
  importes->addWidget(txtOS[kOtrosPagos], 2, 4);
  importes->addWidget(etiqueta(QStringLiteral("lblRetencion"), QStringLiteral("Retenciones:")), 3, 3);
  importes->addWidget(txtRetencion, 3, 4);
  importes->addWidget(etiqueta(QStringLiteral("lblSaldo"), QStringLiteral("Saldo Final:")), 4, 3);
  importes->addWidget(txtSaldo, 4, 4);
  importes->addWidget(etiqueta(QStringLiteral("lblImportePagar"), QStringLiteral("Ing. Importe Pagar:")), 5, 3);
  importes->addWidget(txtOS[kImportePagar], 5, 4);
  importes->addWidget(etiqueta(QStringLiteral("lblInteres"), QStringLiteral("Intereses:")), 6, 3);
  importes->addWidget(txtInteres, 6, 4);
  importes->addWidget(txtTotalInteres, 6, 5);
  importes->setColumnMinimumWidth(2, 110);
  importes->setColumnStretch(2, 1);
  principal->addWidget(fraImportes);

  // Print or web file, and the buttons.
  auto* fila = new QHBoxLayout;
  OpImprimir = new QRadioButton(QStringLiteral("Imprimir"), this);
  OpImprimir->setObjectName(QStringLiteral("OpImprimir"));
  OpImprimir->setChecked(true);
  OpWeb = new QRadioButton(QStringLiteral("Presentación Web"), this);
  OpWeb->setObjectName(QStringLiteral("OpWeb"));
  cmdImprimir = new QPushButton(QStringLiteral("Generar"), this);
  cmdImprimir->setObjectName(QStringLiteral("cmdImprimir"));
  cmdImprimir->setAutoDefault(false);
  cmdSalir = new QPushButton(QStringLiteral("Salir"), this);
  cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
  cmdSalir->setAutoDefault(false);
  fila->addWidget(OpImprimir);
  fila->addWidget(OpWeb);
  fila->addStretch(1);
  fila->addWidget(cmdImprimir);
  fila->addWidget(cmdSalir);
  principal->addLayout(fila);
  resize(820, 600);

  // ---- Events (each wiring shows a handler's failure in a box). Leaving a box is wired before entering
  // one, so that the box left has recomputed the others before the box entered shows its text.
  ui::OnChange(dcMoneda, [this] { dcMoneda_Change(); });
  ui::OnChange(dpFechaPago, [this] { dpFechaPago_Change(); });
  ui::OnLostFocus(txtOtAnticipos, [this] { txtOtAnticipos_LostFocus(); });
  for (int i = 0; i < static_cast<int>(txtOS.size()); ++i) ui::OnLostFocus(txtOS[i], [this, i] { txtOS_LostFocus(i); });
  // Amount boxes hold digits and one decimal separator, typed and pasted as in every amount box
  // (ui::RestrictTyping). While the user is in one it shows its amount without thousands separators, all
  // of it selected however the box was entered.
  for (QLineEdit* box : {txtOS[0], txtOS[1], txtOS[2], txtOtAnticipos}) {
    ui::RestrictTyping(box, ui::BoxChars::Decimal);
    ui::OnKeyPress(box, [box](int& key) { key = Valida_Tecla_Numerica(ui::TextBeforeKey(box), key); });
    ui::OnGotFocus(box, [box] {
      box->setText(TextoEditable(box->text()));
      box->selectAll();
    });
  }
  ui::Connect(cmdImprimir, &QPushButton::clicked, this, [this] { cmdImprimir_Click(); });
  ui::Connect(cmdSalir, &QPushButton::clicked, this, [this] { cmdSalir_Click(); });
}

void frmImpresionDDJJMensual01::Form_Load() {
  db::Recordset& rs = de().rsMuestraHeadDDJJMensual;
  CotizacionPago = 1;

  // The advance.
  txtNIbrutos->setText(rs.Text(QStringLiteral("NIbrutos")));
  txtNombre->setText(rs.Text(QStringLiteral("Nombre")));
  txtAnioDDJJ->setText(rs.Text(QStringLiteral("AnioDDJJ")));
  txtNroDDJJ->setText(rs.Text(QStringLiteral("NroDDJJ")));
  txtAnticipo->setText(rs.Text(QStringLiteral("Anticipo")));
  txtNroAnticipo->setText(rs.Text(QStringLiteral("NroAnticipo")));
  lblDDJJ->setText(rs.Long(QStringLiteral("NroDDJJ")) > 0 ? QStringLiteral("Rectificativa") : QStringLiteral("Original"));
  lblDDJJm->setText(rs.Long(QStringLiteral("NroAnticipo")) > 0 ? QStringLiteral("Rectificativo")
                                                                : QStringLiteral("Original"));
  const QVariant nib = rs.Value(QStringLiteral("NIbrutos"));
  const QVariant anio = rs.Value(QStringLiteral("AnioDDJJ"));
  const QVariant nro = rs.Value(QStringLiteral("NroDDJJ"));
  const QVariant anticipo = rs.Value(QStringLiteral("Anticipo"));
  const QVariant nroAnticipo = rs.Value(QStringLiteral("NroAnticipo"));
  marca_ = EsVerdadero(rs.Value(QStringLiteral("Marca")));

  // Its lines, and their copy in the grid.
  db::Recordset& lineas = de().rsImpresionDDJJMovMensual;
  de().ImpresionDDJJMovMensual(nib, anio, nro, anticipo, nroAnticipo);
  Copiar_Lineas();
  cmdImprimir->setEnabled(lineas.RecordCount() > 0);

  // Tax and minimum, over the lines from the first; the lines are left past their last row.
  Currency minimo;
  QString impuesto;
  Calcula_Impuesto_Anticipo(lineas, minimo, impuesto);

  // A posted advance can no longer be changed here.
  for (QWidget* w : std::initializer_list<QWidget*>{dpFechaPago, txtOS[kSaldoAnterior], txtOtAnticipos,
                                                    txtOS[kOtrosPagos], dcMoneda, txtOS[kImportePagar]})
    w->setEnabled(!marca_);

  CajasImportes cajas;
  CargarImpuesto(cajas, minimo, impuesto);

  // The currency list, and the advance's currency.
  dcMoneda->SetRowSource(&de().RowSource(QStringLiteral("CargaMonedas")), QStringLiteral("Abreviatura"),
                         QStringLiteral("Moneda"));
  dcMoneda->SetBoundValue(rs.Value(QStringLiteral("Moneda")));

  const QDate fechaPago = rs.Date(QStringLiteral("FechaPago"));
  dpFechaPago->SetValue(fechaPago.isValid() ? fechaPago : QDate::currentDate());
  FechaVencimiento = rs.Date(QStringLiteral("FechaVto"));

  if (!marca_) {
    cajas.Retencion = FormatoImporte(
        Currency::FromVariant(rs.Value(QStringLiteral("TRetenc"))).value_or(Currency()));
    cajas.OS[kSaldoAnterior] = FormatoImporte(Currency());  // the previous balance is typed by the user
    de().ObtieneAnticiposAnteriores(nib, anio, nro, anticipo, nroAnticipo);
    db::Recordset& anteriores = de().rsObtieneAnticiposAnteriores;
    std::vector<std::optional<Currency>> valores;
    for (int row = 0; row < anteriores.RecordCount(); ++row)
      valores.push_back(Currency::FromVariant(anteriores.ValueAt(row, anteriores.FieldIndex(QStringLiteral("TAntAnteriores")))));
    cajas.OtAnticipos = FormatoImporte(OtrosAnticipos(valores));
    cajas.OS[kOtrosPagos] =
        FormatoImporte(Currency::FromVariant(rs.Value(QStringLiteral("OtrosPagos"))).value_or(Currency()));
    Mostrar_Cajas(cajas);
    Recalcular_Saldo(0);
  } else {
    Obtener_Cotizacion();
    AnticipoGuardado guardado;
    const auto importe = [&rs](const char* campo) { return Currency::FromVariant(rs.Value(QLatin1String(campo))); };
    guardado.SaldoAnterior = importe("SaldoAnterior");
    guardado.TotalRetenciones = importe("TotalRetenciones");
    guardado.OtrosAnticipos = importe("OtrosAnticipos");
    guardado.OtrosPagos = importe("OtrosPagos");
    guardado.TasaInteres = importe("TasaInteres");
    guardado.TotalIntereses = importe("TotalIntereses");
    guardado.TotalPago = importe("TotalPago");
    SaldoCalculado = CargarGuardado(cajas, guardado, CotizacionPago);
    Mostrar_Cajas(cajas);
  }
}

// A copy of the lines with the same columns, each line's Total cut to cents; notes whether some line's
// taxable amount reaches 10000. The lines' recordset is left on its first row.
void frmImpresionDDJJMensual01::Copiar_Lineas() {
  db::Recordset& rs = de().rsImpresionDDJJMovMensual;
  HayImponibleMayor = false;
  lineas_->clear();
  const QStringList campos = rs.FieldNames();
  lineas_->setColumnCount(campos.size());
  lineas_->setHorizontalHeaderLabels(campos);
  const int total = rs.FieldIndex(QStringLiteral("Total"));
  const int imponible = rs.FieldIndex(QStringLiteral("ImponibleMensual"));
  const Currency limite = Currency::FromInteger(10000);
  for (int row = 0; row < rs.RecordCount(); ++row) {
    QList<QStandardItem*> items;
    for (int col = 0; col < campos.size(); ++col) {
      QVariant valor = rs.ValueAt(row, col);
      if (col == total && !valor.isNull())
        valor = Trunca_Decimales(valor, 2, QStringLiteral(".")).toDouble();
      if (col == imponible && Currency::FromVariant(valor).value_or(Currency()) >= limite) HayImponibleMayor = true;
      auto* item = new QStandardItem(ui::DisplayText(valor, FormatoColumna(campos[col])));
      item->setData(valor, ui::RecordsetModel::RawValueRole);
      if (sys::IsNumericValue(valor)) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      items << item;
    }
    lineas_->appendRow(items);
  }
  for (int col = 0; col < campos.size(); ++col) DataGrid1->setColumnHidden(col, ColumnaOculta(campos[col]));
  // The activity's name takes the width left.
  const int nombre = rs.FieldIndex(QStringLiteral("Nombre"));
  if (nombre >= 0) DataGrid1->horizontalHeader()->setSectionResizeMode(nombre, QHeaderView::Stretch);
  if (rs.RecordCount() > 0) rs.MoveFirst();
}

CajasImportes frmImpresionDDJJMensual01::Leer_Cajas() const {
  CajasImportes c;
  c.Impuesto = txtImpuesto->text();
  c.DifMinimo = txtDifMinimo->text();
  c.Subtotal = txtSubtotal->text();
  for (size_t i = 0; i < txtOS.size(); ++i) c.OS[i] = txtOS[i]->text();
  c.OtAnticipos = txtOtAnticipos->text();
  c.Retencion = txtRetencion->text();
  c.Saldo = txtSaldo->text();
  c.Interes = txtInteres->text();
  c.TotalInteres = txtTotalInteres->text();
  c.ImpDepositar = txtImpDepositar->text();
  return c;
}

void frmImpresionDDJJMensual01::Mostrar_Cajas(const CajasImportes& c) {
  // Only the texts that change: a box the user has just entered keeps its selection.
  const auto mostrar = [](QLineEdit* box, const QString& texto) {
    if (box->text() != texto) box->setText(texto);
  };
  mostrar(txtImpuesto, c.Impuesto);
  mostrar(txtDifMinimo, c.DifMinimo);
  mostrar(txtSubtotal, c.Subtotal);
  for (size_t i = 0; i < txtOS.size(); ++i) mostrar(txtOS[i], c.OS[i]);
  mostrar(txtOtAnticipos, c.OtAnticipos);
  mostrar(txtRetencion, c.Retencion);
  mostrar(txtSaldo, c.Saldo);
  mostrar(txtInteres, c.Interes);
  mostrar(txtTotalInteres, c.TotalInteres);
  mostrar(txtImpDepositar, c.ImpDepositar);
}

void frmImpresionDDJJMensual01::Recalcular_Saldo(int origen) {
  CajasImportes cajas = Leer_Cajas();
  Recalculo datos;
  datos.origen = origen;
  datos.fechaPago = dpFechaPago->Date();
  datos.fechaVto = de().rsMuestraHeadDDJJMensual.Date(QStringLiteral("FechaVto"));
  datos.figuraInteres = [this, &datos] { return Calcular_Tasa_Interes(datos.fechaPago); };
  datos.cotizacion = [this] {
    Obtener_Cotizacion();
    return CotizacionPago;
  };
  SaldoCalculado = printing::Recalcular_Saldo(cajas, datos);
  Mostrar_Cajas(cajas);
}

double frmImpresionDDJJMensual01::Calcular_Tasa_Interes(const QDate& fechaPago) {
  const db::Recordset& adv = de().rsMuestraHeadDDJJMensual;
  de().ObtieneVtos(adv.Value(QStringLiteral("AnioDDJJ")));
  const db::Recordset& rs = de().rsObtieneVtos;
  const int anio = rs.FieldIndex(QStringLiteral("AnioAnticipo"));
  const int mes = rs.FieldIndex(QStringLiteral("Anticipo"));
  const int fecha = rs.FieldIndex(QStringLiteral("FechaVto"));
  const int porc = rs.FieldIndex(QStringLiteral("PorcInteres"));
  std::vector<Vencimiento> vtos;
  for (int row = 0; row < rs.RecordCount(); ++row) {
    Vencimiento v;
    v.AnioAnticipo = rs.ValueAt(row, anio).toInt();
    v.Anticipo = rs.ValueAt(row, mes).toInt();
    v.FechaVto = sys::ToDate(rs.ValueAt(row, fecha));
    v.PorcInteres = rs.ValueAt(row, porc).toDouble();
    vtos.push_back(v);
  }
  return printing::Calcular_Tasa_Interes(vtos, static_cast<int>(adv.Long(QStringLiteral("Anticipo"))),
                                         adv.Date(QStringLiteral("FechaVto")), fechaPago, &FechaVencimiento);
}

void frmImpresionDDJJMensual01::Obtener_Cotizacion() {
  const Cotizacion c = printing::Obtener_Cotizacion(de().cn, dcMoneda->BoundValue(), dpFechaPago->Date());
  CotizacionPago = c.valor;
  CotizacionExacta = c.exacta;
}

void frmImpresionDDJJMensual01::dcMoneda_Change() {
  if (!marca_) Recalcular_Saldo(0);
}

void frmImpresionDDJJMensual01::dpFechaPago_Change() {
  if (!marca_) Recalcular_Saldo(0);
}

void frmImpresionDDJJMensual01::txtOtAnticipos_LostFocus() {
  if (marca_) return;
  txtOtAnticipos->setText(Reformatear(txtOtAnticipos->text()));
  Recalcular_Saldo(0);
}

void frmImpresionDDJJMensual01::txtOS_LostFocus(int index) {
  if (marca_) return;
  txtOS[index]->setText(Reformatear(txtOS[index]->text()));
  Recalcular_Saldo(index);
}

namespace {

// The lines of the advance, in the command's order, as the bar codes and the web file read them.
std::vector<LineaBarra> LineasBarra(const db::Recordset& rs) {
  std::vector<LineaBarra> lineas;
  const int actividad = rs.FieldIndex(QStringLiteral("Actividad"));
  const int alicuota = rs.FieldIndex(QStringLiteral("Alicuota"));
  const int imponible = rs.FieldIndex(QStringLiteral("ImponibleMensual"));
  for (int row = 0; row < rs.RecordCount(); ++row) {
    LineaBarra l;
    l.Actividad = rs.ValueAt(row, actividad).toLongLong();
    l.Alicuota = rs.ValueAt(row, alicuota).toLongLong();
    l.ImponibleMensual = Currency::FromVariant(rs.ValueAt(row, imponible)).value_or(Currency());
    lineas.push_back(l);
  }
  return lineas;
}

ClavesAnticipo Claves(const db::Recordset& adv) {
  return {adv.Value(QStringLiteral("NIbrutos")), adv.Value(QStringLiteral("AnioDDJJ")),
          adv.Value(QStringLiteral("NroDDJJ")), adv.Value(QStringLiteral("Anticipo")),
          adv.Value(QStringLiteral("NroAnticipo"))};
}

}  // namespace

// "Generar", in its steps: the check; the question whether the advance is to be posted (the answer goes
// to RespuestaAfectar for the monthly window); the bar codes; then, as one transaction, the quote, the
// work table, the print (or the certificate when the advance may only be presented on the web) or the
// web file, and after a Yes the money columns of the advance; then the window closes.
// A failure after the question (a statement, the report, a payment form whose bar codes cannot hold a
// field, the advance's taxpayer that cannot be read for the web file) shows its description, stores
// nothing, leaves the window open and turns a Yes into a No so that nothing is posted. The web file's
// own outcome is not such a failure: a cancelled save dialog or a file that cannot be written is shown
// by Exportar_DDJJ_Mensual, and the steps after it run as after a written file (see there).
void frmImpresionDDJJMensual01::cmdImprimir_Click() {
  ImportesFormulario importes;
  if (!Verificar_Generacion(importes)) return;
  bool sinAfectar = false;
  if (!Confirmar_Afectacion(sinAfectar)) return;

  const bool imprimir = OpImprimir->isChecked();
  QPointer<QWidget> preview;
  const bool ok = ui::Guard([&] {
    ui::Hourglass reloj;
    const CodigosBarra codigos = Codigos_Barra(importes);
    TotalImponible = codigos.TotalImponible.ToDouble();
    QString motivoWeb;
    if (imprimir) {
      motivoWeb = Motivo_Solo_Web(importes);
      // The certificate carries no bar codes; a payment form whose symbol cannot hold a field is refused.
      if (motivoWeb.isEmpty()) {
        const QString noImprimible = CodigosNoImprimibles(codigos);
        if (!noImprimible.isEmpty()) throw std::runtime_error(noImprimible.toStdString());
      }
    }

    db::Transaction tx(de().cn);
    Escribir_Trabajo(importes);
    if (imprimir) {
      Escribir_Codigos_Barra(codigos);
      preview = Imprimir_Formulario(motivoWeb);
    } else {
      // Written, cancelled or failed, the file's outcome has been shown; whichever it was, the amounts are
      // stored below after a Yes, the Yes stands (the monthly window posts the advance) and the window
      // closes.
      Exportar_DDJJ_Mensual(importes, codigos.TotalImponible, de().rsImpresionDDJJMovMensual);
    }
    if (sinAfectar) Guardar_Importes(importes);
    tx.Commit();
  });
  if (!ok) {
    if (sinAfectar) ::SetRespuestaAfectar(ui::vbNo);
    return;
  }
  close();
  if (preview) ui::Ventana_Al_Frente(preview);
}

bool frmImpresionDDJJMensual01::Verificar_Generacion(ImportesFormulario& importes) {
  EstadoGeneracion estado;
  estado.moneda = dcMoneda->Text();
  estado.imprimir = OpImprimir->isChecked();
  estado.web = OpWeb->isChecked();
  estado.cotizacionUsable = CotizacionUsable();
  estado.fechaPago = dpFechaPago->Date();
  estado.cajas = Leer_Cajas();
  if (const std::optional<core::Rechazo> rechazo = VerificarGeneracion(estado, importes))
    return core::MostrarRechazo(this, *rechazo);
  return true;
}

bool frmImpresionDDJJMensual01::Confirmar_Afectacion(bool& sinAfectar) {
  // A Null Marca asks nothing and stores nothing, as a posted advance.
  const QVariant marca = de().rsMuestraHeadDDJJMensual.Value(QStringLiteral("Marca"));
  sinAfectar = !marca.isNull() && !EsVerdadero(marca);
  if (!sinAfectar) return true;
  const int respuesta = ui::MsgBox(
      QStringLiteral("Confirma afectar el Anticipo a la DD.JJ. Anual ? \r\r"
                     "Este Anticipo será afectado a la DDJJ Anual correspondiente. Por lo que aconsejamos que de "
                     "no estar seguro compruebe sus datos en pantalla antes de generarlo"),
      ui::vbYesNo | ui::vbCritical | ui::vbDefaultButton2, QStringLiteral("Generación DD.JJ. Mensual"));
  ::SetRespuestaAfectar(respuesta == ui::vbYes ? ui::vbYes : ui::vbNo);
  return respuesta == ui::vbYes;
}

CodigosBarra frmImpresionDDJJMensual01::Codigos_Barra(const ImportesFormulario& importes) const {
  const db::Recordset& adv = de().rsMuestraHeadDDJJMensual;
  const DatosBarra barra = DatosCodigosBarra(Claves(adv), adv.Text(QStringLiteral("AnioDDJJ")), importes,
                                             dcMoneda->BoundValue().toString());
  return Armar_Codigos_Barra(barra, LineasBarra(de().rsImpresionDDJJMovMensual));
}

QString frmImpresionDDJJMensual01::Motivo_Solo_Web(const ImportesFormulario& importes) const {
  // The advance's own taxpayer: the print selector prints advances of any taxpayer.
  const bool sicop =
      LeerContribuyenteAnticipo(de().cn, de().rsMuestraHeadDDJJMensual.Value(QStringLiteral("NIbrutos"))).Sicop;
  return MotivoSoloWeb(
      DatosParaSoloWeb(importes, HayImponibleMayor, de().rsImpresionDDJJMovMensual.RecordCount(), sicop));
}

void frmImpresionDDJJMensual01::Escribir_Trabajo(const ImportesFormulario& importes) {
  const qint64 moneda = dcMoneda->BoundValue().toLongLong();
  const QDate fechaPago = dpFechaPago->Date();
  const db::Recordset& lineas = de().rsImpresionDDJJMovMensual;
  // The quote used becomes the payment date's own.
  if (!CotizacionExacta)
    de().cn.Execute(QStringLiteral("INSERT INTO Cotizacion (Fecha,Moneda,Cotizacion) VALUES (?,?,?)"),
                    {fechaPago, moneda, CotizacionPago});
  de().cn.Execute(QStringLiteral("DELETE FROM tmpHeadDDJJMensual"));
  const Columnas fila = FilaTrabajo(Claves(de().rsMuestraHeadDDJJMensual), fechaPago, importes, FechaVencimiento,
                                    MontoEnLetrasFormulario(importes.ImpDepositar, dcMoneda->Text()),
                                    SiVaBarra3(moneda, lineas.RecordCount()), moneda);
  de().cn.Execute(SentenciaInsertar(QStringLiteral("tmpHeadDDJJMensual"), fila), Valores(fila));
  EscribirTrabajoFormulario(de().cn, lineas, importes.ImpDepositar);
}

void frmImpresionDDJJMensual01::Escribir_Codigos_Barra(const CodigosBarra& codigos) {
  const Columnas columnas = ColumnasCodigosBarra(codigos);
  de().cn.Execute(SentenciaActualizar(QStringLiteral("tmpHeadDDJJMensual"), columnas), Valores(columnas));
  de().tmpHeadDDJJMensual();
}

QWidget* frmImpresionDDJJMensual01::Imprimir_Formulario(const QString& motivoWeb) {
  report::ReportControl& cry = core::CryImpresion();
  const QString connect = cry.Connect();
  if (!motivoWeb.isEmpty()) {
    ui::MsgBox(motivoWeb, ui::vbOKOnly | ui::vbCritical, core::kTituloAtencion);
    cry.SetReportFile(core::CarpetaPrograma() + QStringLiteral("\\qzn1217Bis.rpt"));
    cry.SetWindowTitle(QStringLiteral("Constancia de la DD.JJ. Mensual"));
  } else {
    cry.SetReportFile(core::CarpetaPrograma() + QStringLiteral("\\qzn1217.rpt"));
    cry.SetWindowTitle(QStringLiteral("Impresión de la DD.JJ. Mensual"));
    cry.SelectSubreport(QStringLiteral("Actividades2"));
    cry.SetConnect(connect);
  }
  cry.SelectSubreport(QStringLiteral("Actividades"));
  cry.SetConnect(connect);
  cry.Print();
  return ui::Ventana_Activa();
}

void frmImpresionDDJJMensual01::Guardar_Importes(const ImportesFormulario& importes) {
  const Columnas columnas =
      ColumnasAfectacion(dpFechaPago->Date(), importes, SaldoCalculado, dcMoneda->BoundValue().toLongLong());
  QVariantList valores = Valores(columnas);
  const ClavesAnticipo claves = Claves(de().rsMuestraHeadDDJJMensual);
  valores << claves.NIbrutos << claves.AnioDDJJ << claves.NroDDJJ << claves.Anticipo << claves.NroAnticipo;
  de().cn.Execute(SentenciaActualizar(QStringLiteral("HeadDDJJMensual"), columnas,
                                      QStringLiteral("NIBrutos = ? and AnioDDJJ = ? and NroDDJJ = ? and Anticipo = ? "
                                                     "and NroAnticipo = ?")),
                  valores);
}

// The web-presentation file: the user picks its name in the main window's save dialog (which adds the
// extension and asks before it replaces an existing file of that name); the records are
// written whole or not at all (sys::EscribirArchivo), so a failure leaves no new file and an existing
// one as it was. The file's success, a cancel of the dialog and a failure to write the file
// (sys::ErrorArchivo, shown as "Error n" with its description) are reported here and return normally:
// the caller goes on and stores the amounts. Anything else that fails (reading the advance's taxpayer,
// before the dialog) throws to the caller.
void frmImpresionDDJJMensual01::Exportar_DDJJ_Mensual(const ImportesFormulario& importes, Currency totalImponible,
                                                     const db::Recordset& lineas) {
  const db::Recordset& adv = de().rsMuestraHeadDDJJMensual;
  const DatosWeb datos = DatosArchivoWeb(Claves(adv), dcMoneda->BoundValue().toString(), dpFechaPago->Date(), importes,
                                         totalImponible, SaldoCalculado);
  std::vector<LineaWeb> lineasWeb;
  const int unidades = lineas.FieldIndex(QStringLiteral("Unidades"));
  const std::vector<LineaBarra> lb = LineasBarra(lineas);
  for (size_t i = 0; i < lb.size(); ++i) {
    LineaWeb l;
    l.Actividad = lb[i].Actividad;
    l.Alicuota = lb[i].Alicuota;
    l.ImponibleMensual = lb[i].ImponibleMensual;
    l.Unidades = lineas.ValueAt(static_cast<int>(i), unidades).toLongLong();
    lineasWeb.push_back(l);
  }

  // The success message names the advance's own taxpayer, not the active one.
  const QString nombre = LeerContribuyenteAnticipo(de().cn, adv.Value(QStringLiteral("NIbrutos"))).Nombre;

  const QString extension = ExtensionArchivoWeb(txtAnioDDJJ->text(), datos.NroAnticipo);
  ui::CommonDialog& dialogo = core::DialogoComun();
  dialogo.FileName = NombreArchivoWeb(datos.NIbrutos, datos.Anticipo);
  dialogo.DefaultExt = extension;
  dialogo.Filter = QStringLiteral("Archivo especial (*.%1)").arg(extension);
  dialogo.CancelError = true;
  ui::SetMousePointer(ui::MousePointer::Default);
  try {
    dialogo.ShowSave();
  } catch (const ui::CommonDialog::Cancelled&) {
    ui::MsgBox(QStringLiteral("Atención !!!  Cancelo la Exportación de la DD.JJ. Mensual"), ui::vbOKOnly);
    return;
  }
  const QString ruta = dialogo.FileName;
  if (ruta.isEmpty()) return;

  QByteArray texto;
  for (const QString& registro : RegistrosWeb(datos, lineasWeb)) texto += registro.toLatin1() + "\r\n";
  try {
    sys::EscribirArchivo(ruta, texto);
  } catch (const sys::ErrorArchivo& e) {
    ui::MsgBox(e.Description(), ui::vbOKOnly | ui::vbCritical, QStringLiteral("Error %1").arg(e.Number()));
    return;
  }
  ui::MsgBox(QStringLiteral("Se Exportó Exitosamente la DD.JJ. Mensual del Contribuyente\r%1 - %2\ren el archivo %3")
                 .arg(adv.Text(QStringLiteral("NIbrutos")), nombre, ruta),
             ui::vbOKOnly | ui::vbInformation, QStringLiteral("Proceso Terminado"));
}

void frmImpresionDDJJMensual01::cmdSalir_Click() { close(); }

}  // namespace printing
