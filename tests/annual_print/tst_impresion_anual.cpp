// The annual printing window driven by its controls, and the print of the annual form with its annexes:
// the work tables it fills and the print requests it makes, captured by the report control.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

#include "annual_print/diskette_grabar.h"
#include "annual_print/frmimpresionddjjanual.h"
#include "annual_print/impresion_anual.h"
#include "annual_print/registro_ventanas.h"
#include "core/dataenvironment.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"
#include "shell/frmmenu.h"
#include "shell/impresion.h"
#include "shell/ventanas.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"

using annual_print::frmImpresionDDJJAnual;
using core::de;
using namespace testsupport;

namespace {

// The two taxpayer numbers let a test hold a declaration that must show up and one that must not.
// Some expected literals below rest on kAnio being 2024, such as the typed year "2023", which
// stands for kAnio - 1, so change them together.
constexpr qint64 kNib = 7654321;
constexpr qint64 kOtro = 1234567;
constexpr int kAnio = 2024;
const int kCritico = ui::vbCritical | ui::vbOKOnly;
const QString kAtencion = QStringLiteral("Atención");

// Adds the taxpayer and one member of the firm with the same document number, because a print with
// no members is refused. Tests that need a missing signer detail or no members take it away
// afterwards with their own statement.
void Contribuyente(qint64 nib, const QString& nombre, const QVariant& suscriptor = QStringLiteral("Ana Pérez")) {
  Exec(QStringLiteral("INSERT INTO Contribuyentes (NIbrutos, Nombre, Suscriptor, TipoDocS, NroDocS, EnCaracter) "
                      "VALUES (?,?,?,0,20111222,'Socia')"),
       {nib, nombre, suscriptor});
  Exec(QStringLiteral("INSERT INTO IntegrantesFirma (NIbrutos, TipoDoc, NroDoc, Nombre) VALUES (?,0,20111222,'Ana Pérez')"),
       {nib});
}

// An empty desde starts the period on 1 January of anio; the end is 31 December in either case.
// With pagos false the payments row is left out, which is how a test gets a declaration that has
// none.
void Declaracion(qint64 nib, int anio, int nro, const QString& desde = QString(), bool pagos = true) {
  Exec(QStringLiteral("INSERT INTO HeadDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, PeriodoDesde, PeriodoHasta, Descripcion) "
                      "VALUES (?,?,?,?,?,'')"),
       {nib, anio, nro, desde.isEmpty() ? QStringLiteral("%1-01-01").arg(anio) : desde, QStringLiteral("%1-12-31").arg(anio)});
  if (pagos)
    Exec(QStringLiteral("INSERT INTO PagosDDJJ (NIbrutos, AnioDDJJ, NroDDJJ) VALUES (?,?,?)"), {nib, anio, nro});
}

// An activity with its name and its rate row for the year, and the declaration's line of it.
void Linea(qint64 nib, int nro, qint64 actividad, int alicuota, double importe, const QString& nombre,
           const QVariantMap& montos = {}, double minimo = 0, bool conReferencia = true) {
  // The line needs both its activity and its rate row to be printable. Without them the
  // declaration's line is still inserted, but the print finds no amounts and refuses with
  // kSinMontos.
  if (conReferencia) {
    Exec(QStringLiteral("INSERT OR IGNORE INTO Actividades (Nomenclador, Actividad, Nombre) VALUES (3,?,?)"),
         {actividad, nombre});
    Exec(QStringLiteral("INSERT INTO AlicuotasxActividad (AnioDDJJ, Actividad, Alicuota, Importe, MontoMinimo, "
                        "MontoxUnidad, Maximo) VALUES (?,?,?,?,?,0,0)"),
         {kAnio, actividad, alicuota, importe, minimo});
  }
  // The fixed part has six columns for five bound marks and the literal 3. Each entry of montos
  // must extend cols, marks and v together: {Imponible1: 100} adds one column, one mark and a
  // sixth bound value. Column names cannot be bound, so the keys go into the statement text and
  // must be real column names.
  QString cols = QStringLiteral("NIbrutos, AnioDDJJ, NroDDJJ, Actividad, Alicuota, Nomenclador");
  QString marks = QStringLiteral("?,?,?,?,?,3");
  QVariantList v{nib, kAnio, nro, actividad, alicuota};
  for (auto it = montos.cbegin(); it != montos.cend(); ++it) {
    cols += QStringLiteral(", ") + it.key();
    marks += QStringLiteral(",?");
    v << it.value();
  }
  Exec(QStringLiteral("INSERT INTO MontosImponiblesDDJJAnual (%1) VALUES (%2)").arg(cols, marks), v);
}

void Proveedor(qint64 nib, int nro, int proveedor, const QString& nibProv) {
  Exec(QStringLiteral("INSERT OR IGNORE INTO Proveedores (Proveedor, Nombre, CodPostal, CodSubPostal, NIbrutos) "
                      "VALUES (?,'Proveedor Uno',6300,0,?)"),
       {proveedor, nibProv});
  Exec(QStringLiteral("INSERT INTO ProveedoresxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Proveedor, ModoCompra) VALUES (?,?,?,?,1)"),
       {nib, kAnio, nro, proveedor});
}

// The instalment and the date are separate arguments on purpose: a withholding dated in July can
// belong to instalment 3, and the print must group it by the instalment.
void Retencion(qint64 nib, int nro, int anticipo, const QString& fecha, const QString& comprobante, qint64 agente,
               double importe) {
  Exec(QStringLiteral("INSERT OR IGNORE INTO AgentesRetencion (AgenteRetencion, Nombre, Marca) VALUES (?,'Agente','M')"),
       {agente});
  Exec(QStringLiteral("INSERT INTO RetencionesxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, Fecha, Comprobante, "
                      "AgenteRetencion, ImporteRetenido) VALUES (?,?,?,?,?,?,?,?)"),
       {nib, kAnio, nro, anticipo, fecha, comprobante, agente, importe});
}

// The worked declaration: rectification 1 of 2024.
void DeclaracionTrabajada(const QString& desde = QString()) {
  // The figures are spread over different months so that each can be checked in its own row: March
  // is taxed at 3 percent, December has a second amount, the withholding belongs to instalment 2
  // and the deposit to month 4. Declaracion has to run before the UPDATE, which changes the
  // payments row that it inserts.
  Contribuyente(kNib, QStringLiteral("Comercial Norte"));
  Declaracion(kNib, kAnio, 1, desde);
  Linea(kNib, 1, 620100, 3, 3, QStringLiteral("Servicios de informática"),
        {{QStringLiteral("Imponible3"), 1000.50}, {QStringLiteral("Imponible12"), 200.00}});
  Exec(QStringLiteral("UPDATE PagosDDJJ SET OtrosPagos = 10.00, Depositado_4 = 50.25, Fecha_4 = '2024-05-10' "
                      "WHERE NIbrutos = ?"),
       {kNib});
  Retencion(kNib, 1, 2, QStringLiteral("2024-02-15"), QStringLiteral("A-1"), 30500, 12.34);
  Proveedor(kNib, 1, 1, QStringLiteral("123"));
}

// Builds the request that the window would otherwise make, for tests that call the print directly.
// The start of the period is read back from the stored declaration, so that must be inserted
// first. The lookup goes by taxpayer and number without the year, so keep one declaration per
// number in a test that uses it.
annual_print::PedidoImpresion Pedido(int nro, const QString& lugar = QStringLiteral("Santa Rosa")) {
  annual_print::PedidoImpresion p;
  p.NIbrutos = kNib;
  p.AnioDDJJ = kAnio;
  p.NroDDJJ = nro;
  p.PeriodoDesde = Scalar(QStringLiteral("SELECT PeriodoDesde FROM HeadDDJJAnual WHERE NIbrutos = ? AND NroDDJJ = ?"),
                          {kNib, nro}).toDate();
  p.PeriodoHasta = QDate(kAnio, 12, 31);
  p.Lugar = lugar;
  p.Fecha = QDate(2025, 3, 20);
  return p;
}

int Count(const QString& tabla) { return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla)).toInt(); }

// The titles come in the order in which the prints were captured, so comparing the list checks the
// order of the annexes and the form as well as their presence.
QStringList Titulos() {
  QStringList t;
  for (const report::CapturedPrint& c : core::CryImpresion().Captures()) t << c.title;
  return t;
}

}  // namespace

// Qt Test runs init and cleanup around each test, and again for each row that a "_data" slot
// supplies, so no row sees the tables, captures or window of another.
class TstImpresionAnual : public FormTest<frmImpresionDDJJAnual> {
  Q_OBJECT

  std::unique_ptr<TestDatabase> db_;

  // Makes the row of that taxpayer and number current.
  void Seleccionar(qint64 nib, int nro) {
    // Positions are counted from 0, both for reading a value and for making the row current.
    // Taxpayer and number must both match, as several taxpayers can have a declaration with the
    // same number. A pair that is not listed ends in Stop, so that a test does not go on with
    // whichever row was current.
    db::Recordset& rs = de().rsMuestraHeadDDJJAnual;
    for (int i = 0; i < rs.RecordCount(); ++i) {
      if (rs.ValueAt(i, rs.FieldIndex(QStringLiteral("NIbrutos"))).toLongLong() == nib &&
          rs.ValueAt(i, rs.FieldIndex(QStringLiteral("NroDDJJ"))).toInt() == nro) {
        rs.SetAbsolutePosition(i);
        return;
      }
    }
    Stop(QStringLiteral("declaration not listed"));
  }

 private slots:
  // The report control is shared by all the tests, so its destination is set to capture and its
  // earlier captures are dropped before each one. The folder is set because the print looks for
  // its report files there.
  void init() {
    db_ = std::make_unique<TestDatabase>();
    QVERIFY(db_->IsValid());
    core::SetCarpetaPrograma(QStringLiteral(VORKAL_DATA_DIR "/reports"));
    core::CryImpresion().SetDestination(report::Destination::Capture);
    core::CryImpresion().ClearCaptures();
  }
  // The window goes first, while the database whose recordsets it shows is still there; the
  // database goes last.
  void cleanup() {
    w_.reset();
    core::CryImpresion().ClearCaptures();
    core::SetCarpetaPrograma(QString());
    db_.reset();
  }

  // ------------------------------------------------------------------ the window

  void soloLaUltimaSeProcesa() {
    Contribuyente(kNib, QStringLiteral("Comercial Norte"));
    for (int nro : {0, 1, 2}) Declaracion(kNib, kAnio, nro);
    W().Posiciona(kAnio, kNib);
    QCOMPARE(de().rsMuestraHeadDDJJAnual.RecordCount(), 3);
    // Moving the current row is enough to switch the button: with numbers 0, 1 and 2 listed, it
    // must be off on 0 and 1 and on at 2.
    for (int nro : {0, 1, 2}) {
      Seleccionar(kNib, nro);
      QCOMPARE(W().cmdImprimir->isEnabled(), nro == 2);
    }
  }

  void anioSinDeclaraciones() {
    W().Posiciona(1999, 0);
    Click(QStringLiteral("cmdImprimir"));
    COMPARE_ONLY_MESSAGE(annual_print::kSinDeclaraciones, kCritico, kAtencion);
  }

  // A null in any of the four signer columns stops the print, while an empty signer text does not
  // count as missing. The empty column name marks that last row, for which the test stores ''
  // instead of NULL.
  void datosDelSuscriptor_data() {
    QTest::addColumn<QString>("columna");
    QTest::addColumn<bool>("rechaza");
    QTest::newRow("null signer") << "Suscriptor" << true;
    QTest::newRow("null capacity") << "EnCaracter" << true;
    QTest::newRow("null document type") << "TipoDocS" << true;
    QTest::newRow("null document") << "NroDocS" << true;
    QTest::newRow("empty signer passes") << "" << false;
  }
  void datosDelSuscriptor() {
    QFETCH(QString, columna);
    QFETCH(bool, rechaza);
    Contribuyente(kNib, QStringLiteral("Comercial Norte"));
    Declaracion(kNib, kAnio, 0);
    if (columna.isEmpty())
      Exec(QStringLiteral("UPDATE Contribuyentes SET Suscriptor = ''"));
    else
      Exec(QStringLiteral("UPDATE Contribuyentes SET %1 = NULL").arg(columna));
    W().Posiciona(kAnio, 0);
    Click(QStringLiteral("cmdImprimir"));  // no place of issue: a passing signer meets the next check
    COMPARE_ONLY_MESSAGE(rechaza ? annual_print::kSinSuscriptor : annual_print::kSinLugar, kCritico, kAtencion);
    // The comparison is exact: the first separator in the message is a plain hyphen and the second
    // an en dash, written here as an escape so that the two are not confused.
    QVERIFY(annual_print::kSinSuscriptor.contains(QStringLiteral("Administración - Contribuyentes \u2013 Datos Generales")));
  }

  // The two declarations belong to different taxpayers and different years, so the taxpayer in the
  // single listed row tells which listing is in force. The window has to be active, since the year
  // box acts when the focus leaves it.
  void cajaDelAnio() {
    Contribuyente(kNib, QStringLiteral("Comercial Norte"));
    Contribuyente(kOtro, QStringLiteral("Otro"));
    Declaracion(kNib, kAnio, 0);
    Declaracion(kOtro, kAnio - 1, 0);
    OpenActive();
    W().txtSel_0->setText(QString::number(kAnio - 1));
    W().Posiciona(kAnio, kNib);
    QCOMPARE(de().rsMuestraHeadDDJJAnual.RecordCount(), 1);
    // Typed letters are dropped; leaving the box with another year lists it for all taxpayers.
    W().txtSel_0->setFocus();
    Type(W().txtSel_0, QStringLiteral("2a02b3"));
    QCOMPARE(W().txtSel_0->text(), QStringLiteral("2023"));
    W().cmdSalir->setFocus();
    QCOMPARE(de().rsMuestraHeadDDJJAnual.RecordCount(), 1);
    QCOMPARE(de().rsMuestraHeadDDJJAnual.Long(QStringLiteral("NIbrutos")), kOtro);
    // Posiciona had narrowed the list to kNib. If that filter outlived the change of year, the
    // declaration of kOtro would be hidden.
    QVERIFY(de().rsMuestraHeadDDJJAnual.Filter().isEmpty());
    // Cleared, the box says "0" and the list stays.
    W().txtSel_0->setFocus();
    Type(W().txtSel_0, QString());
    W().cmdSalir->setFocus();
    QCOMPARE(W().txtSel_0->text(), QStringLiteral("0"));
    QCOMPARE(de().rsMuestraHeadDDJJAnual.Long(QStringLiteral("NIbrutos")), kOtro);
  }

  // The recordset is shared and outlives the window. It must stay open but lose the taxpayer
  // filter, so the count goes from 1 back to 2.
  void salirQuitaElFiltro() {
    Contribuyente(kNib, QStringLiteral("Comercial Norte"));
    Contribuyente(kOtro, QStringLiteral("Otro"));
    Declaracion(kNib, kAnio, 0);
    Declaracion(kOtro, kAnio, 0);
    W().Posiciona(kAnio, kNib);
    QCOMPARE(de().rsMuestraHeadDDJJAnual.RecordCount(), 1);
    Click(QStringLiteral("cmdSalir"));
    QVERIFY(de().rsMuestraHeadDDJJAnual.IsOpen());
    QCOMPARE(de().rsMuestraHeadDDJJAnual.RecordCount(), 2);
  }

  void opcionesYGrabarDsk() {
    Contribuyente(kNib, QStringLiteral("Comercial Norte"));
    Declaracion(kNib, kAnio, 0);
    W().Posiciona(kAnio, 0);
    QCOMPARE(W().cmdImprimir->text(), QStringLiteral("Imprimir"));
    QCOMPARE(W().dpFechaEmision->Date(), QDate::currentDate());
    // The click lands near the left edge, at half height, because a radio button reacts on its
    // indicator and label and not on the whole width of the widget; the middle could miss.
    QTest::mouseClick(W().OpGrabarDsk, Qt::LeftButton, {}, QPoint(5, W().OpGrabarDsk->height() / 2));
    QCOMPARE(W().cmdImprimir->text(), QStringLiteral("Grabar Dsk"));
    // The answer must be queued before the click that asks for the file name. An empty name stands
    // for a cancelled dialog, which must give the cancelled text and nothing else.
    ui::testing::QueueFileName(QString());  // the save dialog cancelled
    Click(QStringLiteral("cmdImprimir"));
    QCOMPARE(Prompts(), QStringList{annual_print::TextoCancelado()});
    QTest::mouseClick(W().OpImprimir, Qt::LeftButton, {}, QPoint(5, W().OpImprimir->height() / 2));
    QCOMPARE(W().cmdImprimir->text(), QStringLiteral("Imprimir"));
  }

  void desdeElMenu() {
    Contribuyente(kNib, QStringLiteral("Comercial Norte"));
    // The year box shows the year listed: last year's declarations, not this year's.
    const int anterior = QDate::currentDate().year() - 1;
    // Both years have a declaration, so finding one row, of last year, shows that the window chose
    // the year and did not just list what there was.
    Declaracion(kNib, anterior, 0);
    Declaracion(kNib, anterior + 1, 0);
    frmImpresionDDJJAnual::Mostrar(nullptr, 0);
    frmImpresionDDJJAnual* w = nullptr;
    // Mostrar returns no window here and the one it opens is not modal, so the test looks for it
    // among the visible top-level widgets.
    for (QWidget* t : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<frmImpresionDDJJAnual*>(t); f && f->isVisible()) w = f;
    QVERIFY(w != nullptr);
    QVERIFY(!w->isModal());
    QCOMPARE(w->txtSel_0->text(), QString::number(anterior));
    QVERIFY(w->txtSel_0->isEnabled());
    QCOMPARE(de().rsMuestraHeadDDJJAnual.RecordCount(), 1);
    QCOMPARE(de().rsMuestraHeadDDJJAnual.Long(QStringLiteral("AnioDDJJ")), qint64(anterior));
    // The event loop is given a turn after the close, so that pending events are handled before
    // cleanup takes the database away.
    w->close();
    QTest::qWait(0);
  }

  // Opened from the annual window, the print window is tied to that window's taxpayer and year:
  // the year box is disabled and the declaration of kOtro stays out of the list. A plain widget
  // with the object name of the annual window plays the parent.
  void desdeLaVentanaAnual() {
    Contribuyente(kNib, QStringLiteral("Comercial Norte"));
    Contribuyente(kOtro, QStringLiteral("Otro"));
    Declaracion(kNib, kAnio, 0);
    Declaracion(kOtro, kAnio, 0);
    de().HeadDDJJAnual(kNib);
    QWidget anual;
    anual.setObjectName(QStringLiteral("frmHeadDDJJ"));
    bool visto = false;
    // The handler must be in place before MostrarVentana, which does not return until the modal
    // window closes; the handler closes it with cmdSalir. A failed QVERIFY inside the lambda
    // leaves just the lambda, so visto is checked afterwards to prove that it ran up to that
    // point.
    ui::testing::OnModal(QStringLiteral("frmImpresionDDJJAnual"), [&](QDialog* d) {
      auto* w = qobject_cast<frmImpresionDDJJAnual*>(d);
      QVERIFY(w);
      visto = true;
      QVERIFY(!w->txtSel_0->isEnabled());
      QCOMPARE(w->txtSel_0->text(), QString::number(kAnio));
      QCOMPARE(de().rsMuestraHeadDDJJAnual.RecordCount(), 1);
      QCOMPARE(de().rsMuestraHeadDDJJAnual.Long(QStringLiteral("NIbrutos")), kNib);
      ClickEnabled(w, QStringLiteral("cmdSalir"));
    });
    annual_print::RegistrarVentanas();
    QVERIFY(core::MostrarVentana(QStringLiteral("frmImpresionDDJJAnual"), &anual));
    QVERIFY(visto);
    QVERIFY(de().rsMuestraHeadDDJJAnual.Filter().isEmpty());
  }

  // ------------------------------------------------------------------ the print

  void imprimeLaDeclaracionTrabajada() {
    DeclaracionTrabajada();
    W().Posiciona(kAnio, kNib);
    W().txtEmitidoEn->setText(QStringLiteral("D'Elía"));  // pasted: the key helper types ASCII only
    Click(QStringLiteral("cmdImprimir"));
    // A print that succeeds shows no box. If one appears, its text becomes the failure message,
    // which tells why the print was refused.
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(Prompts().join(QLatin1Char('|'))));
    QCOMPARE(Titulos(), (QStringList{annual_print::kTituloAnexoA, annual_print::kTituloAnexoB,
                                    annual_print::kTituloFormulario}));
    const QList<report::CapturedPrint>& c = core::CryImpresion().Captures();
    QVERIFY(c[0].reportFile.endsWith(QStringLiteral("qzn1215-1.rpt")));
    QVERIFY(c[1].reportFile.endsWith(QStringLiteral("qzn1215-2.rpt")));
    QVERIFY(c[2].reportFile.endsWith(QStringLiteral("qzn1215.rpt")));
    QCOMPARE(c[0].rows.value(QStringLiteral("prov")).size(), 1);
    QCOMPARE(c[1].rows.value(QStringLiteral("ret")).size(), 1);
    const report::CapturedPrint& f = c[2];
    QCOMPARE(f.connects.value(QStringLiteral("QZN1215A")), f.connects.value(QString()));
    QCOMPARE(f.connects.value(QStringLiteral("QZN1215b")), f.connects.value(QString()));
    // These two checks are needed besides the comparisons above: value() on a missing key gives an
    // empty value, so two missing connections would compare equal.
    QVERIFY(f.connects.contains(QStringLiteral("QZN1215A")));
    QVERIFY(f.connects.contains(QStringLiteral("QZN1215b")));
    QCOMPARE(f.pageCount, 1);
    const QVariantMap decl = f.rows.value(QStringLiteral("decl")).value(0);
    QCOMPARE(decl.value(QStringLiteral("Lugar")).toString(), QStringLiteral("D'Elía"));
    QCOMPARE(decl.value(QStringLiteral("NroControl")).toInt(), 8584);
    QCOMPARE(decl.value(QStringLiteral("OtrosPagos")).toDouble(), 10.0);
    QCOMPARE(decl.value(QStringLiteral("Retenciones")).toDouble(), 12.34);
    // The stored date 2024-05-10 is printed as day/month/year in the row of month 4, the month it
    // pays and not the month of the payment. A month with no deposit has an empty date.
    QCOMPARE(Scalar(QStringLiteral("SELECT Fecha FROM tmpRubroIII WHERE Mes = 4")).toString(), QStringLiteral("10/05/2024"));
    QCOMPARE(Scalar(QStringLiteral("SELECT Fecha FROM tmpRubroIII WHERE Mes = 5")).toString(), QString());
    QCOMPARE(Scalar(QStringLiteral("SELECT Retenciones FROM tmpRubroIII WHERE Mes = 2")).toDouble(), 12.34);
    // March's tax is 1000.50 * 3 / 100 = 30.015, which the work table keeps without rounding to
    // cents.
    QCOMPARE(Scalar(QStringLiteral("SELECT Impuesto FROM tmpRubroIII WHERE Mes = 3")).toDouble(), 1000.50 * 3 / 100);
  }

  // The same declaration with its period starting on 1 April must give 7975, against the 8584
  // expected for the January start. This goes straight to the print, without the window.
  void periodoDesdeAbril() {
    DeclaracionTrabajada(QStringLiteral("2024-04-01"));
    QVERIFY(annual_print::Imprimir_DDJJ_Anual(Pedido(1)));
    QCOMPARE(Scalar(QStringLiteral("SELECT NroControl FROM tmpTRubroIII")).toInt(), 7975);
  }

  void anexosSegunCorresponda_data() {
    QTest::addColumn<bool>("proveedores");
    QTest::addColumn<bool>("retenciones");
    QTest::addColumn<QStringList>("titulos");
    // An annex is printed when the declaration has rows for it. A comes before B, and the form
    // comes last in every combination.
    const QString a = annual_print::kTituloAnexoA, b = annual_print::kTituloAnexoB, f = annual_print::kTituloFormulario;
    QTest::newRow("both") << true << true << QStringList{a, b, f};
    QTest::newRow("no providers") << false << true << QStringList{b, f};
    QTest::newRow("no withholdings") << true << false << QStringList{a, f};
    QTest::newRow("neither") << false << false << QStringList{f};
  }
  void anexosSegunCorresponda() {
    QFETCH(bool, proveedores);
    QFETCH(bool, retenciones);
    QFETCH(QStringList, titulos);
    Contribuyente(kNib, QStringLiteral("Comercial Norte"));
    Declaracion(kNib, kAnio, 0);
    Linea(kNib, 0, 620100, 3, 3, QStringLiteral("Actividad"), {{QStringLiteral("Imponible1"), 100.0}});
    if (proveedores) Proveedor(kNib, 0, 1, QStringLiteral("55"));
    if (retenciones) Retencion(kNib, 0, 1, QStringLiteral("2024-01-10"), QStringLiteral("X"), 30500, 1.0);
    QVERIFY(annual_print::Imprimir_DDJJ_Anual(Pedido(0)));
    QCOMPARE(Titulos(), titulos);
  }

  // A sheet holds six activity lines, so the count is lines / 6 rounded up: 6 lines fill one
  // sheet, 7 need a second, and 55 need ten, the last with a single line.
  void hojas_data() {
    QTest::addColumn<int>("lineas");
    QTest::addColumn<int>("hojas");
    QTest::newRow("6 lines") << 6 << 1;
    QTest::newRow("7 lines") << 7 << 2;
    QTest::newRow("55 lines") << 55 << 10;
  }
  void hojas() {
    QFETCH(int, lineas);
    QFETCH(int, hojas);
    Contribuyente(kNib, QStringLiteral("Comercial Norte"));
    Declaracion(kNib, kAnio, 0);
    for (int i = 1; i <= lineas; ++i)
      Linea(kNib, 0, 100000 + i, 1, 1, QStringLiteral("Actividad %1").arg(i), {{QStringLiteral("Imponible1"), 10.0 * i}});
    QVERIFY(annual_print::Imprimir_DDJJ_Anual(Pedido(0)));
    QCOMPARE(Count(QStringLiteral("tmpHoja")), hojas);
    // The monthly rows of tmpRubroII are repeated for each sheet, as each sheet has its own
    // activities. tmpRubroIII has one set of twelve for the whole declaration, and it belongs to
    // the last sheet.
    QCOMPARE(Count(QStringLiteral("tmpRubroII")), 12 * hojas);
    QCOMPARE(Count(QStringLiteral("tmpRubroIII")), 12);
    QCOMPARE(Scalar(QStringLiteral("SELECT COUNT(*) FROM tmpRubroIII WHERE Hoja = ?"), {hojas}).toInt(), 12);
    QCOMPARE(core::CryImpresion().LastCapture().pageCount, hojas);
    // The last sheet: its lines, then blank ones.
    const int enUltima = lineas - (hojas - 1) * 6;
    for (int p = 1; p <= 6; ++p) {
      const qint64 act = Scalar(QStringLiteral("SELECT Actividad%1 FROM tmpHoja WHERE Hoja = ?").arg(p), {hojas}).toLongLong();
      // With 55 lines, 54 are on the first nine sheets, so the tenth has activity 100055 in
      // position 1 and 0 in positions 2 to 6. This also checks that the lines keep the order of
      // their activity numbers.
      QCOMPARE(act, p <= enUltima ? 100000 + (hojas - 1) * 6 + p : 0);
    }
    // Every line's January amount is on its sheet.
    QCOMPARE(Scalar(QStringLiteral("SELECT SUM(Imponible1 + Imponible2 + Imponible3 + Imponible4 + Imponible5 + "
                                   "Imponible6) FROM tmpRubroII WHERE Mes = 1")).toDouble(),
             10.0 * lineas * (lineas + 1) / 2);
  }

  void retencionesPorAnticipoYNombres() {
    Contribuyente(kNib, QStringLiteral("Comercial Norte"));
    Declaracion(kNib, kAnio, 0);
    const QString largo = QStringLiteral("Venta al por mayor de artículos de l'hogar y otros bienes de consumo final");
    Linea(kNib, 0, 620100, 3, 3, largo, {{QStringLiteral("Imponible1"), 100.0}});
    // Both withholdings belong to instalment 3 though their dates are in January and July. They
    // must add up to 1.25 + 2.50 = 3.75 in month 3 and leave month 7 at 0.
    Retencion(kNib, 0, 3, QStringLiteral("2024-01-10"), QStringLiteral("A"), 30500, 1.25);
    Retencion(kNib, 0, 3, QStringLiteral("2024-07-10"), QStringLiteral("B"), 30500, 2.50);
    QVERIFY(annual_print::Imprimir_DDJJ_Anual(Pedido(0)));
    QCOMPARE(Scalar(QStringLiteral("SELECT Retenciones FROM tmpRubroIII WHERE Mes = 3")).toDouble(), 3.75);
    QCOMPARE(Scalar(QStringLiteral("SELECT Retenciones FROM tmpRubroIII WHERE Mes = 7")).toDouble(), 0.0);
    QCOMPARE(Scalar(QStringLiteral("SELECT Retenciones FROM tmpTRubroIII")).toDouble(), 3.75);
    // The name is cut to its first 50 characters. The apostrophe falls within them, so the next
    // check proves that a quote in a name reaches the table unchanged.
    QCOMPARE(Scalar(QStringLiteral("SELECT Nombre1 FROM tmpHoja")).toString(), largo.left(50));
    QVERIFY(Scalar(QStringLiteral("SELECT Nombre1 FROM tmpHoja")).toString().contains(QLatin1Char('\'')));
  }

  void rechazos_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("empty place") << "lugar" << annual_print::kSinLugar;
    QTest::newRow("no lines") << "sinLineas" << annual_print::kSinMontos;
    QTest::newRow("lines without reference rows") << "sinReferencia" << annual_print::kSinMontos;
    QTest::newRow("no members") << "sinIntegrantes" << annual_print::kSinIntegrantes;
  }
  void rechazos() {
    QFETCH(QString, caso);
    QFETCH(QString, mensaje);
    Contribuyente(kNib, QStringLiteral("Comercial Norte"));
    Declaracion(kNib, kAnio, 0);
    // Each case spoils one thing and leaves the rest valid, so the message can come from that
    // check alone. Lines without their reference rows get the same message as no lines at all.
    if (caso != QLatin1String("sinLineas"))
      Linea(kNib, 0, 620100, 3, 3, QStringLiteral("A"), {{QStringLiteral("Imponible1"), 1.0}}, 0,
            caso != QLatin1String("sinReferencia"));
    if (caso == QLatin1String("sinIntegrantes")) Exec(QStringLiteral("DELETE FROM IntegrantesFirma"));
    Exec(QStringLiteral("INSERT INTO tmpHoja (Hoja) VALUES (99)"));  // the previous print's rows
    QVERIFY(!annual_print::Imprimir_DDJJ_Anual(Pedido(0, caso == QLatin1String("lugar") ? QString() : QStringLiteral("X"))));
    COMPARE_ONLY_MESSAGE(mensaje, kCritico, kAtencion);
    // The marker row 99 must survive: a refused print may not clear or fill the work tables, so
    // these checks have to come before the tables are touched.
    QCOMPARE(Count(QStringLiteral("tmpHoja")), 1);
    QVERIFY(core::CryImpresion().Captures().isEmpty());
    QCOMPARE(ui::CurrentMousePointer(), ui::MousePointer::Default);
  }

  // Nulls count as 0 and a declaration without its payments row prints with none.
  void nulosYSinPagos() {
    Contribuyente(kNib, QStringLiteral("Comercial Norte"));
    Declaracion(kNib, kAnio, 0, QString(), false);
    Linea(kNib, 0, 620100, 3, 3, QStringLiteral("A"), {{QStringLiteral("Imponible1"), QVariant()}, {QStringLiteral("Imponible2"), 100.0}});
    // The limits of the rate are nulled as well as January's amount. February alone is then taxed,
    // 100 * 3 / 100 = 3.0, where a null carried into the sum would lose the total.
    Exec(QStringLiteral("UPDATE AlicuotasxActividad SET MontoMinimo = NULL, MontoxUnidad = NULL, Maximo = NULL"));
    QVERIFY(annual_print::Imprimir_DDJJ_Anual(Pedido(0)));
    QCOMPARE(Scalar(QStringLiteral("SELECT Impuesto FROM tmpTRubroIII")).toDouble(), 3.0);
    QCOMPARE(Scalar(QStringLiteral("SELECT Depositado FROM tmpTRubroIII")).toDouble(), 0.0);
  }

  // A print that fails leaves the tables as they were, says why and restores the pointer.
  void fallaDeImpresion() {
    DeclaracionTrabajada();
    Exec(QStringLiteral("INSERT INTO tmpHoja (Hoja) VALUES (99)"));
    // The folder set by init is replaced by an empty one, so the print passes its checks and fails
    // on the missing report. The wording of the box is left open; one box with the critical icon
    // is what counts. The temporary folder disappears when the test returns, and cleanup resets
    // the path.
    QTemporaryDir vacia;
    core::SetCarpetaPrograma(vacia.path());  // no report files there
    QVERIFY(!annual_print::Imprimir_DDJJ_Anual(Pedido(1)));
    QCOMPARE(ui::testing::Log().size(), 1);
    QCOMPARE(ui::testing::LastMessage().buttons, kCritico);
    QVERIFY(core::CryImpresion().Captures().isEmpty());
    QCOMPARE(ui::CurrentMousePointer(), ui::MousePointer::Default);
  }
};

// QTEST_MAIN supplies the application object that the widgets need. The moc include below it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstImpresionAnual)
#include "tst_impresion_anual.moc"
