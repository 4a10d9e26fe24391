// Measures a print request of a form the size of the payment form (three copies of about forty fields,
// a three-row table and two bar codes each) from the request to the closed PDF file, against a
// reference: a blank A4 page with one line of text written by QPdfWriter; then the shipped forms the
// same way. Each ratio is the median over pairs of back-to-back runs of the print and the blank page
// (bench/paired.h), measured in this one run. Runs on the offscreen platform.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <string>

#include "annual_print/impresion_anual.h"
#include "goal.h"
#include "paired.h"
#include "core/dataenvironment.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/report/control.h"
#include "platform/report/renderer.h"
#include "platform/report/snapshot.h"
#include "platform/ui/msgbox.h"
#include "shell/frmmenu.h"
#include "shell/impresion.h"

using vorkal::bench::MeasurePaired;
using vorkal::bench::PairedRatio;
using vorkal::bench::TimeMs;

namespace {

// Layout and Fill both loop up to this count, so the C0..C39 columns the layout names are the ones
// the table has. Four fields to a row, 4.5 apart, put the last row at y 48.5; a 41st field would
// land at y 53 and run into the date line at 54.
constexpr int kFields = 40;
// Odd, so Median takes the eighth of the sorted ratios rather than averaging two. MeasurePaired
// also makes one uncounted warming pair, so each side runs 16 times for each figure.
constexpr int kPairs = 15;

// The format key is left out altogether when no format is given, instead of being written as an
// empty string.
QJsonObject Field(double x, double y, const QString& column, const QString& format = QString()) {
  QJsonObject o{{"kind", "field"}, {"x", x}, {"y", y}, {"w", 40}, {"h", 4}, {"column", column}};
  if (!format.isEmpty()) o.insert("format", format);
  return o;
}

// The payment-form-sized layout: each copy 95 mm high.
QByteArray Layout() {
  QJsonArray elements;
  elements.append(QJsonObject{{"kind", "rect"}, {"x", 0}, {"y", 0}, {"w", 190}, {"h", 92}});
  elements.append(QJsonObject{{"kind", "text"}, {"x", 2}, {"y", 1}, {"w", 120}, {"h", 5}, {"text", "DECLARACION JURADA MENSUAL - ANTICIPO"},
                              {"font", QJsonObject{{"size", 10}, {"bold", true}}}});
  // i / 4 must stay an integer division, since it is the row number, while i % 4 is the column.
  // Field 6, for example, gets x = 2 + 2 * 47 = 96 and y = 8 + 1 * 4.5 = 12.5. The rightmost
  // column starts at 143 and ends at 183, inside the frame's 190.
  for (int i = 0; i < kFields; ++i) {
    const double x = 2 + (i % 4) * 47, y = 8 + (i / 4) * 4.5;
    // The formats take turns by i % 3, so the timed print mixes grouped decimals, a number with a
    // dash before its last digit, and plain values: C0 gets the first, C1 the second, C2 none.
    elements.append(Field(x, y, QStringLiteral("C%1").arg(i), i % 3 == 0 ? "#,##0.00" : (i % 3 == 1 ? "######-#" : "")));
  }
  elements.append(QJsonObject{{"kind", "field"}, {"x", 2}, {"y", 54}, {"w", 186}, {"h", 4}, {"column", "Fecha"}, {"format", "dd/mm/yyyy"}});
  // Three rows of 4 from y 58 end at 70, just above the bar codes at 71. Fill inserts exactly
  // max_rows rows, so the table is full in each copy.
  elements.append(QJsonObject{
      {"kind", "table"}, {"x", 2}, {"y", 58}, {"dataset", "act"}, {"row_height", 4}, {"max_rows", 3},
      {"columns", QJsonArray{QJsonObject{{"column", "Actividad"}, {"width", 30}},
                             QJsonObject{{"column", "Nombre"}, {"width", 90}},
                             QJsonObject{{"column", "Monto"}, {"width", 30}, {"format", "#,##0.00"}, {"align", "right"}}}}});
  elements.append(QJsonObject{{"kind", "code128"}, {"x", 0}, {"y", 71}, {"column", "Barra_1"}, {"height", 10}, {"caption_column", "SBarra_1"}});
  elements.append(QJsonObject{{"kind", "code128"}, {"x", 95}, {"y", 71}, {"column", "Barra_2"}, {"height", 10}, {"caption_column", "SBarra_2"}});
  // The act dataset takes its parameter from C0 of the main row, so its rows appear only if their
  // Numero equals that value. Copies are offset by 96 while the frame is 92 high, which leaves a
  // gap of 4 between one copy and the next.
  QJsonObject root{
      {"format", "vorkal-layout/1"},
      {"page", QJsonObject{{"size", "A4"}, {"margins", QJsonObject{{"left", 10}, {"top", 5}, {"right", 10}, {"bottom", 5}}}}},
      {"datasets", QJsonObject{{"main", QJsonObject{{"sql", "SELECT * FROM tmpBench"}, {"rows", "one"}}},
                               {"act", QJsonObject{{"sql", "SELECT * FROM tmpBenchAct WHERE Numero = :main.C0"}, {"rows", "many"}}}}},
      {"copies", QJsonArray{QJsonObject{{"name", "Banco"}, {"offset", 0}}, QJsonObject{{"name", "Contribuyente"}, {"offset", 96}},
                            QJsonObject{{"name", "Organismo"}, {"offset", 192}}}},
      {"elements", elements}};
  return QJsonDocument(root).toJson();
}

// The row is inserted without a column list, so the values must be appended in the order in which
// CREATE TABLE names the columns: C0 to C39, the date, the two bar code strings, then their two
// captions.
void Fill(db::Connection& cn) {
  QStringList cols;
  for (int i = 0; i < kFields; ++i) cols << QStringLiteral("C%1 REAL").arg(i);
  cn.Execute(QStringLiteral("CREATE TABLE tmpBench (%1, Fecha TEXT, Barra_1 TEXT, Barra_2 TEXT, SBarra_1 TEXT, SBarra_2 TEXT)")
                 .arg(cols.join(QStringLiteral(", "))));
  QVariantList values;
  QStringList marks;
  for (int i = 0; i < kFields; ++i) {
    // C0 comes out as exactly 1000, the key the activity rows below are stored under; C1 is
    // 1123.456 and C39 is 5814.784. Changing the base of 1000 without changing those rows would
    // leave the form's table empty.
    values << 1000.0 + i * 123.456;
    marks << QStringLiteral("?");
  }
  values << QStringLiteral("2021-03-05") << QStringLiteral("|1234567070030000200001500000013000000447<~")
         << QStringLiteral("|abcz~") << QStringLiteral("1234567070030000200001500000013000000447") << QStringLiteral("abc");
  // One mark for each of the five text values added above, which makes 45 marks for 45 columns.
  marks << QStringLiteral("?") << QStringLiteral("?") << QStringLiteral("?") << QStringLiteral("?") << QStringLiteral("?");
  cn.Execute(QStringLiteral("INSERT INTO tmpBench VALUES (%1)").arg(marks.join(QStringLiteral(","))), values);
  cn.Execute(QStringLiteral("CREATE TABLE tmpBenchAct (Numero REAL, Actividad INTEGER, Nombre TEXT, Monto REAL)"));
  // Numero is the literal 1000 so that the layout's filter on C0 finds these rows. The amounts are
  // 12345.67, 24691.34 and 37037.01, wide enough to need the thousands separator of their format.
  for (int i = 0; i < 3; ++i)
    cn.Execute(QStringLiteral("INSERT INTO tmpBenchAct VALUES (1000, ?, ?, ?)"),
               {111111 + i, QStringLiteral("ACTIVIDAD DE PRUEBA %1").arg(i), 12345.67 * (i + 1)});
}

// An annual declaration of six lines whose annexes run over several sheets: 70 withholdings and 70
// providers.
void FillLongAnnexes(db::Connection& cn) {
  // This must run on the database FillAnnual has already filled: it adds no activities, rates or
  // withholding agent of its own and refers to the ones made there. A single transaction spares a
  // commit for every insert.
  cn.BeginTrans();
  cn.Execute(QStringLiteral("INSERT INTO Contribuyentes (NIbrutos, Nombre, Suscriptor, TipoDocS, NroDocS, EnCaracter) "
                            "VALUES (6002, 'CONTRIBUYENTE DE ANEXOS LARGOS', 'SUSCRIPTOR', 0, 20111222, 'TITULAR')"));
  cn.Execute(QStringLiteral("INSERT INTO IntegrantesFirma (NIbrutos, TipoDoc, NroDoc, Nombre) VALUES (6002, 0, 20111222, 'SOCIO')"));
  cn.Execute(QStringLiteral("INSERT INTO HeadDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, PeriodoDesde, PeriodoHasta) "
                            "VALUES (6002, 2024, 0, '2024-01-01', '2024-12-31')"));
  cn.Execute(QStringLiteral("INSERT INTO PagosDDJJ (NIbrutos, AnioDDJJ, NroDDJJ) VALUES (6002, 2024, 0)"));
  // Activities 611001 to 611006 are the first six of the 48 that FillAnnual creates with
  // nomenclator 3 and rate 1 for 2024.
  for (int line = 0; line < 6; ++line)
    cn.Execute(QStringLiteral("INSERT INTO MontosImponiblesDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, Actividad, Alicuota, "
                              "Imponible1, Nomenclador) VALUES (6002, 2024, 0, ?, 1, 1234.5, 3)"),
               {611001 + line});
  // Provider numbers run from 100 to 169, clear of the 1 to 12 that FillAnnual uses. AddProviders
  // numbers its rows by the same 100 + i, so a later call has to start at 70 to avoid repeating
  // them. The withholdings are spread over advances 1 to 12 by i % 12.
  for (int i = 0; i < 70; ++i) {
    cn.Execute(QStringLiteral("INSERT INTO RetencionesxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, Fecha, Comprobante, "
                              "AgenteRetencion, ImporteRetenido) VALUES (6002, 2024, 0, ?, '2024-03-10', ?, 10010, 12.5)"),
               {1 + i % 12, QStringLiteral("L-%1").arg(i)});
    cn.Execute(QStringLiteral("INSERT INTO Proveedores (Proveedor, Nombre, CodPostal, CodSubPostal, NIbrutos) "
                              "VALUES (?, ?, 6300, 0, ?)"),
               {100 + i, QStringLiteral("PROVEEDOR LARGO %1").arg(i), QString::number(2000000 + i)});
    cn.Execute(QStringLiteral("INSERT INTO ProveedoresxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Proveedor, ModoCompra) "
                              "VALUES (6002, 2024, 0, ?, 1)"),
               {100 + i});
  }
  cn.CommitTrans();
}

// Providers from..to - 1 of a declaration of the long annexes' taxpayer, with names and addresses of
// every length up to the longest its window accepts.
void AddProviders(db::Connection& cn, qint64 nib, int from, int to) {
  cn.BeginTrans();
  for (int i = from; i < to; ++i) {
    // The limit runs through 10 to 50 characters as i grows, and the uncut text is longer than 50
    // for the numbers used here, so every limit takes effect. For i = 70, 70 % 41 is 29 and the
    // name keeps 39 characters.
    const QString nombre = QStringLiteral("PROVEEDOR %1 DE MATERIALES PARA LA CONSTRUCCIÓN Y AFINES").arg(i).left(10 + i % 41);
    // The address is cut with a different period, 39 against the name's 41, so long and short
    // names meet long and short addresses in changing combinations. An address shorter than its
    // limit is kept whole, as left() does.
    cn.Execute(QStringLiteral("INSERT INTO Proveedores (Proveedor, Nombre, Domicilio, CodPostal, CodSubPostal, NIbrutos, Cuit) "
                              "VALUES (?, ?, ?, 6300, 0, ?, '30-71234567-1')"),
               {100 + i, nombre, QStringLiteral("Avenida San Martín %1, Piso 3, Departamento B").arg(i).left(12 + i % 39),
                QString::number(2000000 + i)});
    // Only this row ties the provider to the taxpayer passed in nib; the NIbrutos stored with the
    // provider above is a number of its own. ModoCompra goes through 1 to 4.
    cn.Execute(QStringLiteral("INSERT INTO ProveedoresxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Proveedor, ModoCompra) "
                              "VALUES (?, 2024, 0, ?, ?)"),
               {nib, 100 + i, 1 + i % 4});
  }
  cn.CommitTrans();
}

// The sheets a print request of the main window's control makes, counted from a capture.
int SheetsOf(report::ReportControl& cry, const std::function<void()>& print) {
  // The caller's destination is kept and put back at the end, so that timed runs following the
  // count go on writing to PDF. Captures are cleared before the print, so that older ones are not
  // counted, and again after it, so that none are left behind.
  const report::Destination destination = cry.GetDestination();
  cry.SetDestination(report::Destination::Capture);
  cry.ClearCaptures();
  print();
  int sheets = 0;
  // One call of print may make several captured prints, as the annual form does with its three
  // requests, so the page counts are added up. The sum stays 0 if nothing was captured.
  for (const report::CapturedPrint& c : cry.Captures()) sheets += c.pageCount;
  cry.ClearCaptures();
  cry.SetDestination(destination);
  return sheets;
}

// A 48-line annual declaration with providers and withholdings, in a database of the program's schema.
void FillAnnual(db::Connection& cn) {
  cn.BeginTrans();
  cn.Execute(QStringLiteral("INSERT INTO Contribuyentes (NIbrutos, Nombre, Suscriptor, TipoDocS, NroDocS, EnCaracter) "
                            "VALUES (6001, 'CONTRIBUYENTE', 'SUSCRIPTOR', 0, 20111222, 'TITULAR')"));
  cn.Execute(QStringLiteral("INSERT INTO IntegrantesFirma (NIbrutos, TipoDoc, NroDoc, Nombre) VALUES (6001, 0, 20111222, 'SOCIO')"));
  cn.Execute(QStringLiteral("INSERT INTO HeadDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, PeriodoDesde, PeriodoHasta) "
                            "VALUES (6001, 2024, 0, '2024-01-01', '2024-12-31')"));
  cn.Execute(QStringLiteral("INSERT INTO PagosDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Fecha_1, Depositado_1) "
                            "VALUES (6001, 2024, 0, '2024-02-15', 150.5)"));
  // Every withholding in this database names agent 10010, including those FillLongAnnexes adds
  // later for the other taxpayer.
  cn.Execute(QStringLiteral("INSERT INTO AgentesRetencion (AgenteRetencion, Nombre) VALUES (10010, 'AGENTE')"));
  // Each pass adds one activity together with its 2024 rate, its taxable amounts and one
  // withholding. The four inserts must agree on year 2024 and, where they carry them, on the
  // activity number, rate 1 and nomenclator 3. Activities run from 611001 to 611048, and each of
  // the 12 advances gets four withholdings.
  for (int line = 0; line < 48; ++line) {
    const int actividad = 611001 + line;
    cn.Execute(QStringLiteral("INSERT INTO Actividades (Nomenclador, Actividad, Nombre) VALUES (3, ?, ?)"),
               {actividad, QStringLiteral("ACTIVIDAD DE PRUEBA %1").arg(line)});
    cn.Execute(QStringLiteral("INSERT INTO AlicuotasxActividad (AnioDDJJ, Actividad, Alicuota, Importe, MontoMinimo, "
                              "MontoxUnidad, Maximo) VALUES (2024, ?, 1, 3, 100, 0, 0)"),
               {actividad});
    cn.Execute(QStringLiteral("INSERT INTO MontosImponiblesDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, Actividad, Alicuota, "
                              "Imponible1, Imponible6, Imponible12, Nomenclador) VALUES (6001, 2024, 0, ?, 1, 1234.5, 99.99, 10, 3)"),
               {actividad});
    cn.Execute(QStringLiteral("INSERT INTO RetencionesxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, Fecha, Comprobante, "
                              "AgenteRetencion, ImporteRetenido) VALUES (6001, 2024, 0, ?, '2024-03-10', ?, 10010, 12.5)"),
               {1 + line % 12, QStringLiteral("C-%1").arg(line)});
  }
  for (int p = 1; p <= 12; ++p) {
    cn.Execute(QStringLiteral("INSERT INTO Proveedores (Proveedor, Nombre, CodPostal, CodSubPostal, NIbrutos) "
                              "VALUES (?, ?, 6300, 0, ?)"),
               {p, QStringLiteral("PROVEEDOR %1").arg(p), QString::number(1000 + p)});
    cn.Execute(QStringLiteral("INSERT INTO ProveedoresxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Proveedor, ModoCompra) "
                              "VALUES (6001, 2024, 0, ?, 1)"),
               {p});
  }
  cn.CommitTrans();
}

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin while QApplication is being constructed, so the variable has to
  // be set before that.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Declared before the connections and controls of main, so it is destroyed after them and the
  // directory is removed only once they are gone.
  QTemporaryDir dir;
  db::Connection cn;
  cn.Create(dir.filePath(QStringLiteral("bench.mdb")));
  Fill(cn);
  const QString layout = dir.filePath(QStringLiteral("bench.rpt"));
  {
    // The inner block destroys the QFile, which flushes and closes it, before the control is asked
    // to read the layout.
    QFile f(layout);
    f.open(QIODevice::WriteOnly);
    f.write(Layout());
  }

  const QString referencePdf = dir.filePath(QStringLiteral("reference.pdf"));
  // Setting up the writer, drawing and end(), which completes the PDF, all fall inside the clock,
  // so the reference covers a whole file just as the prints do. The same path is overwritten on
  // each run. At QPdfWriter's default 1200 dpi, the text position of 1000 units is about 21 mm.
  const auto blank = [&] {
    return TimeMs([&] {
      QPdfWriter writer(referencePdf);
      writer.setPageSize(QPageSize(QPageSize::A4));
      QPainter p(&writer);
      p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
      p.drawText(QPointF(1000, 1000), QStringLiteral("Una línea de texto de referencia."));
      p.end();
    });
  };

  report::ReportControl control;
  control.SetConnection([&cn]() -> db::Connection& { return cn; });
  control.SetReportFile(layout);
  control.SetWindowTitle(QStringLiteral("Impresión de la DD.JJ. Mensual"));
  control.SetDestination(report::Destination::PdfFile);
  control.SetPdfFile(dir.filePath(QStringLiteral("form.pdf")));
  const PairedRatio form = MeasurePaired(kPairs, [&] { return TimeMs([&] { control.Print(); }); }, blank);

  // The ratio is the median of the pairs' own ratios, so dividing the two printed times need not
  // give exactly the same number.
  std::printf("print_bench: reference page %.2f ms, payment-form-sized page %.2f ms (medians of %d pairs), "
              "ratio %.2f (goal <= 5)\n",
              form.referenceMs, form.measuredMs, form.pairs, form.ratio);
  vorkal::bench::ReportGoal("print: payment-form-sized page / blank page", form.ratio, 5);

  // The shipped payment form over a filled work table: the worked advance with two lines.
  db::Connection program;
  program.Create(dir.filePath(QStringLiteral("program.mdb")));
  {
    QFile schema(QStringLiteral(VORKAL_DATA_DIR "/schema.sql"));
    schema.open(QIODevice::ReadOnly);
    program.ExecuteScript(QString::fromUtf8(schema.readAll()));
  }
  program.Execute(QStringLiteral("INSERT INTO Contribuyentes (NIbrutos, Nombre, Cuit) VALUES (1234567, 'Ferretería del Centro', '20-12345678-6')"));
  program.Execute(QStringLiteral("INSERT INTO Actividades (Nomenclador, Actividad, Nombre) VALUES (9, 111111, 'Venta de herramientas'), (9, 222222, 'Reparaciones')"));
  program.Execute(QStringLiteral("INSERT INTO AlicuotasxActividad (AnioDDJJ, Actividad, Alicuota, Importe, MontoMinimo, MontoxUnidad, Maximo) VALUES (2007, 111111, 1, 3, 150, 0, 0), (2007, 222222, 2, 3.5, 80, 0, 0)"));
  program.Execute(QStringLiteral("INSERT INTO MontoImponibleDDJJMensual (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo, Nomenclador, Actividad, Alicuota, ImponibleMensual, Unidades) VALUES (1234567, 2007, 0, 3, 0, 9, 111111, 1, 3000, 0), (1234567, 2007, 0, 3, 0, 9, 222222, 2, 1234.56, 0)"));
  // The work table is filled with finished figures that agree with the rows above and below: taxes
  // of 90 and 43.2 make 133.2, the 16.8 difference brings that to the 150 minimum, less 20
  // withheld is 130, and 3.44 % of 130 is 4.47.
  program.Execute(QStringLiteral(
      "INSERT INTO tmpHeadDDJJMensual (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo, FechaPago, TotalImpuesto, DifMinimo, "
      "SaldoAnterior, OtrosPagos, OtrosAnticipos, TotalRetenciones, TasaInteres, TotalIntereses, TotalPago, FechaVto, MontoLetras, "
      "SiVaBarra3, Moneda, Barra_1, Barra_2, Barra_3, SBarra_1, SBarra_2, SBarra_3) VALUES (1234567, 2007, 0, 3, 0, '2007-05-18', "
      "133.2, 16.8, 0, 0, 0, 20, 3.44, 4.47, 130, '2007-04-10', 'Son BOPRO: CUARENTA Y TRES CON  38/100', 4, 1, "
      "'|1234567070030000200001500000013000000447<~', '|abcz~', '|12V~', '1234567070030000200001500000013000000447', 'abc', '12')"));
  // Matches the amount in words stored in MontoLetras, forty-three with 38/100.
  program.Execute(QStringLiteral("UPDATE tmpHeadDDJJMensual SET ImporteDepositar = 43.38"));
  // Each tax is the base times the rate: 3000 at 3 % is 90, and 1234.56 at 3.5 % is 43.21, entered
  // as 43.2.
  program.Execute(QStringLiteral("INSERT INTO tmpMovDDJJMensual (Linea, Actividad, Nombre, Alicuota, Importe, ImponibleMensual, Impuesto) VALUES (1, 111111, 'Venta de herramientas', 1, 3, 3000, 90), (2, 222222, 'Reparaciones', 2, 3.5, 1234.56, 43.2)"));
  report::ReportControl shipped;
  shipped.SetConnection([&program]() -> db::Connection& { return program; });
  shipped.SetReportFile(QStringLiteral(VORKAL_DATA_DIR "/reports/qzn1217.rpt"));
  shipped.SetWindowTitle(QStringLiteral("Impresión de la DD.JJ. Mensual"));
  shipped.SetDestination(report::Destination::PdfFile);
  shipped.SetPdfFile(dir.filePath(QStringLiteral("qzn1217.pdf")));
  const PairedRatio qzn1217 = MeasurePaired(kPairs, [&] { return TimeMs([&] { shipped.Print(); }); }, blank);
  std::printf("print_bench: qzn1217.rpt over its work table %.2f ms (reference page %.2f ms), ratio %.2f (goal <= 5)\n",
              qzn1217.measuredMs, qzn1217.referenceMs, qzn1217.ratio);
  vorkal::bench::ReportGoal("print: qzn1217.rpt / blank page", qzn1217.ratio, 5);

  // The annual form of a 48-line declaration with both annexes: three print requests to PDF.
  ui::testing::SetTestMode(true);
  const QString annualDb = QDir(dir.path()).absoluteFilePath(QStringLiteral("annual.mdb"));
  db::CreateDatabaseIfMissing(annualDb, {QStringLiteral(VORKAL_DATA_DIR "/schema.sql"), QStringLiteral(VORKAL_DATA_DIR "/seed.sql")});
  // The path is set before EnsureOpen so that the shared connection opens the bench's own
  // database, and FillAnnual needs that connection open.
  core::de().SetDatabasePath(annualDb);
  core::de().EnsureOpen();
  FillAnnual(core::de().cn);
  core::SetCarpetaPrograma(QStringLiteral(VORKAL_DATA_DIR "/reports"));
  // A reference to the program's shared control, not a control of the bench's own, so the
  // destination set here also holds for the prints annual_print makes through it.
  report::ReportControl& cry = core::CryImpresion();
  cry.SetDestination(report::Destination::PdfFile);
  cry.SetPdfFile(dir.filePath(QStringLiteral("annual.pdf")));
  annual_print::PedidoImpresion pedido;
  pedido.NIbrutos = 6001;
  pedido.AnioDDJJ = 2024;
  pedido.PeriodoDesde = QDate(2024, 1, 1);
  pedido.PeriodoHasta = QDate(2024, 12, 31);
  pedido.Lugar = QStringLiteral("SANTA ROSA");
  pedido.Fecha = QDate(2025, 3, 20);
  // Counted once, outside the clock. SheetsOf returns the control to PdfFile, so the pairs below
  // time PDF output.
  const int pages = SheetsOf(cry, [&] { annual_print::Imprimir_DDJJ_Anual(pedido); });
  const auto annualPrint = [&] {
    if (!annual_print::Imprimir_DDJJ_Anual(pedido)) std::printf("print_bench: the annual print failed\n");
  };
  // The measured side returns milliseconds per page, so the ratio sets one page of the form
  // against one blank page: 40 ms over 8 pages would count as 5 ms. The printed total multiplies
  // the pages back in. Clearing the captures stays outside TimeMs.
  const PairedRatio annual = MeasurePaired(
      kPairs,
      [&] {
        cry.ClearCaptures();
        return TimeMs(annualPrint) / pages;
      },
      blank);
  std::printf("print_bench: annual form of 48 lines with both annexes, %d pages in 3 requests: %.2f ms, "
              "%.2f ms a page (reference page %.2f ms), ratio %.2f a page (goal <= 5)\n",
              pages, annual.measuredMs * pages, annual.measuredMs, annual.referenceMs, annual.ratio);
  vorkal::bench::ReportGoal("print: annual form of 48 lines with annexes, a page / blank page", annual.ratio, 5);

  // The annexes of 70 rows each, which run over several sheets.
  FillLongAnnexes(core::de().cn);
  // Only the taxpayer changes; FillLongAnnexes uses the same year and period as the first
  // declaration.
  pedido.NIbrutos = 6002;
  // This full request is not timed. The loop below changes only the report file and the title, so
  // everything else on the control is as this request leaves it.
  if (!annual_print::Imprimir_DDJJ_Anual(pedido)) std::printf("print_bench: the annual print failed\n");
  for (const auto& anexo : {std::make_pair("qzn1215-1.rpt", "annex A of 70 providers"),
                            std::make_pair("qzn1215-2.rpt", "annex B of 70 withholdings")}) {
    cry.SetReportFile(QStringLiteral(VORKAL_DATA_DIR "/reports/") + QLatin1String(anexo.first));
    cry.SetWindowTitle(QLatin1String(anexo.second));
    const int sheets = SheetsOf(cry, [&] { cry.Print(); });
    const PairedRatio annex = MeasurePaired(kPairs, [&] { return TimeMs([&] { cry.Print(); }) / sheets; }, blank);
    std::printf("print_bench: %s, %d pages: %.2f ms, %.2f ms a page (reference page %.2f ms), ratio %.2f a page "
                "(goal <= 5)\n",
                anexo.second, sheets, annex.measuredMs * sheets, annex.measuredMs, annex.referenceMs, annex.ratio);
    // The joined string is a temporary that lives until the end of this full expression, so the
    // pointer from c_str() stays valid throughout the call.
    vorkal::bench::ReportGoal((std::string("print: ") + anexo.second + ", a page / blank page").c_str(), annex.ratio, 5);
  }

  // A long annex: 700 providers over some twenty sheets. Every sheet draws its table's columns at the
  // sizes measured over all the rows of the print, so a long table's sheets must not each measure the
  // whole table again: timed as a preview lays it out (the request and every sheet placed) and to PDF.
  AddProviders(core::de().cn, 6002, 70, 700);
  cry.SetReportFile(QStringLiteral(VORKAL_DATA_DIR "/reports/qzn1215-1.rpt"));
  cry.SetWindowTitle(QStringLiteral("annex A of 700 providers"));
  // Captured instead of written to a file, so the first figure covers layout alone, without the
  // PDF output.
  cry.SetDestination(report::Destination::Capture);
  int longSheets = 0;
  const PairedRatio placed = MeasurePaired(
      kPairs,
      [&] {
        // Done before the clock starts, so the captures of earlier runs neither pile up nor get
        // released inside the timed part.
        cry.ClearCaptures();
        const double ms = TimeMs([&] {
          cry.Print();
          const report::CapturedPrint c = cry.LastCapture();
          // Set through the reference capture on every run, the warming one included, so the count
          // is known before the first counted pair and is still there for the PDF runs further
          // down.
          longSheets = c.pageCount;
          for (int sheet = 0; sheet < c.pageCount; ++sheet) report::PlaceSheet(*c.snapshot, sheet);
        });
        // The lower bound of 1 avoids a division by zero if the capture reports no pages.
        return ms / std::max(1, longSheets);
      },
      blank);
  cry.ClearCaptures();
  cry.SetDestination(report::Destination::PdfFile);
  // The PDF runs do no counting of their own; they divide by the page count the captured runs left
  // in longSheets.
  const PairedRatio longPdf =
      MeasurePaired(kPairs, [&] { return TimeMs([&] { cry.Print(); }) / std::max(1, longSheets); }, blank);
  std::printf("print_bench: annex A of 700 providers, %d pages: laid out %.2f ms a page, ratio %.2f a page; "
              "to PDF %.2f ms a page, ratio %.2f a page (reference page %.2f ms) (goals <= 1 and <= 5)\n",
              longSheets, placed.measuredMs, placed.ratio, longPdf.measuredMs, longPdf.ratio, longPdf.referenceMs);
  // Laying out has the tighter goal of 1, no more than a blank page per sheet, while the PDF
  // figure includes drawing and writing and is held to 5.
  vorkal::bench::ReportGoal("print: annex A of 700 providers laid out, a page / blank page", placed.ratio, 1);
  vorkal::bench::ReportGoal("print: annex A of 700 providers to PDF, a page / blank page", longPdf.ratio, 5);
  // The shared data environment is not a local of main, so its database is closed explicitly here,
  // before the temporary directory that holds it is removed.
  core::de().CloseAll();
  return 0;
}
