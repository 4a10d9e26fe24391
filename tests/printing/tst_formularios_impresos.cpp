// Every shipped form printed over data larger than one sheet holds: from the renderer's own layout of
// each sheet, nothing lies outside the page margins, no text is larger than its box or runs into
// another, also with every text as long as the windows accept it; read back from the PDF, the
// annexes, the annual form and the certificate hold every row and their totals.
#include <QDir>
#include <QPainter>
#include <QtTest>
#include <memory>

#include "annual_print/impresion_anual.h"
#include "core/dataenvironment.h"
#include "core/rutinas_comunes.h"
#include "platform/db/recordset.h"
#include "platform/report/control.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"
#include "platform/report/snapshot.h"
#include "printing/formulario_pago.h"
#include "printing/formularios_registro.h"
#include "shell/frmmenu.h"
#include "shell/impresion.h"
#include "support/reports.h"
#include "support/testdb.h"

using core::de;
using namespace testsupport;

namespace {

constexpr qint64 kNib = 7654321;
constexpr int kAnio = 2024;
constexpr int kRetenciones = 70;
constexpr int kProveedores = 70;
constexpr int kIntegrantes = 15;
constexpr int kLineasAnuales = 14;  // three sheets of the annual form
constexpr int kLineasAnticipo = 12;

QString Dos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
QString Tres(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

// How the long texts are written: accented words as typed, the same in capitals, every letter the
// widest one of the print font, or one word of the widest letter without a space.
enum class Letras { Corrientes, Mayusculas, MasAnchas, UnaPalabra };

// The widest letter of the print font in the program's character set (Windows-1252, that of the agency's
// files), in either weight the forms print: measured, not guessed.
QChar LetraMasAncha() {
  static const QChar letra = [] {
    QString letras = QStringLiteral("ŠŒŽšœžŸ");
    for (ushort c = 'A'; c <= 'z'; ++c) letras += QChar(c);
    for (ushort c = 0xC0; c <= 0xFF; ++c) letras += QChar(c);
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(1200 / 0.0254));
    device.setDotsPerMeterY(qRound(1200 / 0.0254));
    QChar mejor;
    double ancho = 0;
    for (bool negrita : {false, true}) {
      QFont font(QStringLiteral("DejaVu Sans"));
      font.setPointSizeF(100);
      font.setBold(negrita);
      font.setHintingPreference(QFont::PreferNoHinting);
      font.setStyleStrategy(QFont::PreferNoShaping);
      const QFontMetricsF fm(font, &device);
      for (QChar c : letras)
        if (c.isLetter() && fm.horizontalAdvance(c) > ancho) {
          ancho = fm.horizontalAdvance(c);
          mejor = c;
        }
    }
    return mejor;
  }();
  return letra;
}

// A text as long as a box of the windows lets the user type it: words of a name, accented throughout; in
// capitals, with every letter the widest of the print font, or as one word of that letter, when asked.
QString Largo(int n, Letras letras) {
  if (letras == Letras::UnaPalabra) return QString(n, LetraMasAncha());
  static const QString base = QStringLiteral("Ñáñez Echeverría de Güemes Iñíguez, María Ángeles ");
  QString t;
  while (t.size() < n) t += base;
  t.truncate(n);
  if (t.endsWith(QLatin1Char(' '))) t[n - 1] = QLatin1Char('s');
  if (letras == Letras::Mayusculas) return t.toUpper();
  if (letras == Letras::MasAnchas)
    for (QChar& c : t)
      if (c.isLetter()) c = LetraMasAncha();
  return t;
}

// The longest text each box of the windows accepts, by the column of the data it is stored in: names
// and addresses of the taxpayer, members, providers and agents (50), the signer and his character (30),
// a member's spouse (40) and charge (30), a withholding's voucher (20), the place of issue
// (core::kLargoLugarEmision), the remarks of the register forms (145). The agency's own texts, an
// activity's name from the activity code lists (as long as the register forms' work column holds, 230)
// and a locality (50), are words of its lists: long, accented and in capitals, never the widest letter
// over and over.
// How the agency's own texts are written where the typed ones are: in capitals where those are the
// widest letter.
Letras LetrasAgencia(Letras letras) {
  return letras == Letras::MasAnchas || letras == Letras::UnaPalabra ? Letras::Mayusculas : letras;
}

struct Textos {
  bool largos = false;
  Letras letras = Letras::Corrientes;
  QString operator()(int n, const QString& corriente) const { return largos ? Largo(n, letras) : corriente; }
  // An agency's text: in capitals where the typed ones are in the widest letters.
  QString Agencia(int n, const QString& corriente) const {
    return largos ? Largo(n, LetrasAgencia(letras)) : corriente;
  }
};

void TextosLargos(Letras letras) {
  auto L = [&](int n) { return Largo(n, letras); };
  auto A = [&](int n) { return Largo(n, LetrasAgencia(letras)); };
  Exec(QStringLiteral("UPDATE Contribuyentes SET Nombre = ?, NombreFantasia = ?, DomicilioFiscal = ?, "
                      "DomicilioComercial = ?, Suscriptor = ?, EnCaracter = ?"),
       {L(50), L(50), L(50), L(50), L(30), L(30)});
  Exec(QStringLiteral("UPDATE IntegrantesFirma SET Nombre = ? || substr('0' || NroDoc, -2), Domicilio = ?, Cargo = ?, "
                      "NombreC = CASE WHEN NombreC IS NULL THEN NULL ELSE ? END"),
       {L(48), L(50), L(30), L(40)});
  Exec(QStringLiteral("UPDATE Proveedores SET Nombre = ?, Domicilio = ?"), {L(50), L(50)});
  Exec(QStringLiteral("UPDATE AgentesRetencion SET Nombre = ?"), {L(50)});
  Exec(QStringLiteral("UPDATE RetencionesxDDJJ SET Comprobante = ? || substr('00' || Comprobante, -3)"), {L(17)});
  Exec(QStringLiteral("UPDATE TSLocalidades SET Localidad = ? || printf('%05d', rowid)"), {A(45)});
  Exec(QStringLiteral("UPDATE Actividades SET Nombre = ?"), {A(230)});
}

void Contribuyente(qint64 nib, const QString& cuit, int integrantes = kIntegrantes) {
  Exec(QStringLiteral("INSERT INTO Contribuyentes (NIbrutos, Nombre, Cuit, DomicilioFiscal, CodPostalFiscal, "
                      "DomicilioComercial, CodPostalComercial, Suscriptor, TipoDocS, NroDocS, EnCaracter, FechaCese, "
                      "CausaCese) VALUES (?, 'Distribuidora del Oeste Sociedad de Responsabilidad Limitada', ?, "
                      "'Avenida San Martín 1234, Piso 3, Departamento B', 6300, 'Calle Pellegrini 567', 6300, "
                      "'María de los Ángeles Fernández', 96, 23456789, 'SOCIO GERENTE', '2024-06-30', 1)"),
       {nib, cuit});
  for (int i = 1; i <= integrantes; ++i)
    Exec(QStringLiteral("INSERT INTO IntegrantesFirma (NIbrutos, TipoDoc, NroDoc, Nombre, Domicilio, CodPostal, "
                        "CodSubPostal, Cargo, EstadoCivil, TipoDocC, NroDocC, NombreC) VALUES (?, 96, ?, ?, "
                        "'Calle Quintana 1450', 6300, 0, 'Socio', ?, ?, ?, ?)"),
         {nib, 20000000 + i, QStringLiteral("INTEGRANTE %1 GONZALEZ").arg(Dos(i)), i % 2 ? 1 : 2, i % 2 ? 0 : 96,
          i % 2 ? 0 : 30000000 + i, i % 2 ? QString() : QStringLiteral("CONYUGE %1").arg(Dos(i))});
}

// The annual declaration: lines over three sheets, withholdings and providers over two annex sheets.
void DeclaracionAnual(qint64 nib = kNib, int lineas = kLineasAnuales) {
  Exec(QStringLiteral("INSERT INTO HeadDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, PeriodoDesde, PeriodoHasta, Descripcion) "
                      "VALUES (?, ?, 0, '2024-01-01', '2024-12-31', '')"),
       {nib, kAnio});
  Exec(QStringLiteral("INSERT INTO PagosDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, OtrosPagos, Fecha_1, Depositado_1) "
                      "VALUES (?, ?, 0, 1234.56, '2024-02-15', 150.5)"),
       {nib, kAnio});
  for (int i = 1; i <= lineas; ++i) {
    const int actividad = 611000 + i;
    Exec(QStringLiteral("INSERT INTO Actividades (Nomenclador, Actividad, Nombre) VALUES (3, ?, ?)"),
         {actividad, QStringLiteral("ACTIVIDAD ANUAL %1 DE VENTA AL POR MAYOR DE PRODUCTOS DIVERSOS").arg(Dos(i))});
    Exec(QStringLiteral("INSERT INTO AlicuotasxActividad (AnioDDJJ, Actividad, Alicuota, Importe, MontoMinimo, "
                        "MontoxUnidad, Maximo) VALUES (?, ?, 1, 3.5, 100, 0, 0)"),
         {kAnio, actividad});
    Exec(QStringLiteral("INSERT INTO MontosImponiblesDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, Actividad, Alicuota, "
                        "Nomenclador, Imponible1, Imponible6, Imponible12) VALUES (?, ?, 0, ?, 1, 3, 9876543.21, 99.99, 10)"),
         {nib, kAnio, actividad});
  }
  Exec(QStringLiteral("INSERT INTO AgentesRetencion (AgenteRetencion, Nombre, Marca) VALUES "
                      "(305001, 'Banco de la Provincia - Agente de Retención de Ingresos Brutos', 'A')"));
  for (int i = 1; i <= kRetenciones; ++i)
    Exec(QStringLiteral("INSERT INTO RetencionesxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, Fecha, Comprobante, "
                        "AgenteRetencion, ImporteRetenido) VALUES (?, ?, 0, ?, ?, ?, 305001, ?)"),
         {nib, kAnio, 1 + (i - 1) / 6, QStringLiteral("2024-%1-10").arg(Dos(1 + (i - 1) / 6)),
          QStringLiteral("C-%1").arg(Tres(i)), 1000 + i * 0.25});
  for (int i = 1; i <= kProveedores; ++i) {
    Exec(QStringLiteral("INSERT INTO Proveedores (Proveedor, Nombre, Domicilio, CodPostal, CodSubPostal, NIbrutos, Cuit) "
                        "VALUES (?, ?, 'Ruta Nacional 35 Kilómetro 330', 6300, 1, ?, '30-71234567-1')"),
         {i, QStringLiteral("PROVEEDOR %1 MAYORISTA").arg(Dos(i)), QString::number(1100000 + i)});
    Exec(QStringLiteral("INSERT INTO ProveedoresxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Proveedor, ModoCompra) "
                        "VALUES (?, ?, 0, ?, ?)"),
         {nib, kAnio, i, 1 + i % 4});
  }
}

// The advance of March with its lines, and the payment form's work rows as the window writes them.
void Anticipo(const Textos& t = {}) {
  for (int i = 1; i <= kLineasAnticipo; ++i) {
    const int actividad = 711000 + i;
    Exec(QStringLiteral("INSERT INTO Actividades (Nomenclador, Actividad, Nombre) VALUES (9, ?, ?)"),
         {actividad, t.Agencia(230, QStringLiteral("ACTIVIDAD MENSUAL %1 DE SERVICIOS PROFESIONALES%2")
                                .arg(Dos(i), i % 3 ? QString() : QStringLiteral(" DE CONSULTORÍA EN INFORMÁTICA Y SISTEMAS")))});
    Exec(QStringLiteral("INSERT INTO AlicuotasxActividad (AnioDDJJ, Actividad, Alicuota, Importe, MontoMinimo, "
                        "MontoxUnidad, Maximo) VALUES (?, ?, 1, 3.33, 80, 0, 0)"),
         {kAnio, actividad});
    Exec(QStringLiteral("INSERT INTO MontoImponibleDDJJMensual (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo, "
                        "Nomenclador, Actividad, Alicuota, ImponibleMensual, Unidades) VALUES (?, ?, 0, 3, 1, 9, ?, 1, ?, 0)"),
         {kNib, kAnio, actividad, 9999.99 - i});
  }
  Exec(QStringLiteral(
           "INSERT INTO tmpHeadDDJJMensual (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo, FechaPago, TotalImpuesto, "
           "DifMinimo, SaldoAnterior, OtrosPagos, OtrosAnticipos, TotalRetenciones, TasaInteres, TotalIntereses, "
           "TotalPago, FechaVto, MontoLetras, SiVaBarra3, Moneda, Barra_1, Barra_2, Barra_3, SBarra_1, SBarra_2, SBarra_3) "
           "VALUES (?, ?, 0, 3, 1, '2024-05-18', 3993.40, 0, 0, 0, 0, 0, 2.7, 107.82, 3993.40, '2024-04-10', "
           "'Son BOPRO: CUATRO MIL CIENTO UNO CON  22/100', 4, 1, '|1234567070030000200001500000013000000447<~', "
           "'|abcz~', '|12V~', '1234567070030000200001500000013000000447', 'abc', '12')"),
       {kNib, kAnio});
  de().ImpresionDDJJMovMensual(QString::number(kNib), QString::number(kAnio), QStringLiteral("0"), QStringLiteral("3"),
                               QStringLiteral("1"));
  printing::EscribirTrabajoFormulario(de().cn, de().rsImpresionDDJJMovMensual, Currency::FromText(QStringLiteral("4101.22")));
}

// The work rows of a register form written as the window writes them.
void FormularioRegistro(int formulario, qint64 nib, const Textos& t = {}) {
  printing::DatosFormulario d;
  d.formulario = formulario;
  d.nibrutos = nib;
  d.fechaCese = QDate(2024, 6, 30);
  d.causaCese = 1;
  d.lugar = t(core::kLargoLugarEmision, QStringLiteral("Santa Rosa, provincia de La Pampa"));
  d.fecha = QDate(2025, 3, 20);
  d.observaciones = t(145, QString(140, QLatin1Char('o')));
  for (int i = 1; i <= 14; ++i)
    // Long names of every length up to the longest: one, two, three lines and more.
    d.actividades << printing::ActividadRegistrada{3, i == 1 ? 1 : 0, 911000 + i,
                                                   t.Agencia(std::min(230, 40 + 15 * i), QStringLiteral("ACTIVIDAD REGISTRADA %1 DE COMERCIO AL POR MENOR DE "
                                                                         "ARTÍCULOS DE FERRETERÍA, PINTURAS Y PRODUCTOS CONEXOS")
                                                              .arg(Dos(i))),
                                                   QDate(2020, 1, i), i % 3 ? QDate() : QDate(2024, 12, 31)};
  for (int i = 1; i <= 7; ++i) {
    printing::IntegranteRegistrado m;
    m.tipoDoc = QStringLiteral("DNI");
    m.nroDoc = 20000000 + i;
    m.nombre = t(50, QStringLiteral("INTEGRANTE %1 GONZALEZ").arg(Dos(i)));
    m.codPostal = 6300;
    m.codSubPostal = 0;
    m.domicilio = t(50, QStringLiteral("Calle Quintana 1450"));
    m.cargo = t(30, QStringLiteral("Socio gerente"));
    m.estadoCivil = i % 2 ? 1 : 2;
    m.tipoDocC = i % 2 ? QStringLiteral("S/D") : QStringLiteral("DNI");
    m.nroDocC = i % 2 ? 0 : 30000000 + i;
    m.nombreC = i % 2 ? QString() : t(40, QStringLiteral("CONYUGE %1").arg(Dos(i)));
    d.integrantes << m;
  }
  for (const char* t : {"tmp1219Head", "tmp1219Body1", "tmp1219Body2"}) Exec(QStringLiteral("DELETE FROM ") + t);
  for (const printing::FilaTrabajo& f : printing::FilasFormulario(d, QDate(2025, 3, 20))) {
    QStringList marks;
    for (int i = 0; i < f.columnas.size(); ++i) marks << QStringLiteral("?");
    Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
             .arg(f.tabla, f.columnas.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
         f.valores);
  }
}

// Prints the annual declaration of a taxpayer: annex A, annex B and the form, in that order.
bool ImprimirAnual(qint64 nib) {
  annual_print::PedidoImpresion pedido;
  pedido.NIbrutos = nib;
  pedido.AnioDDJJ = kAnio;
  pedido.PeriodoDesde = QDate(kAnio, 1, 1);
  pedido.PeriodoHasta = QDate(kAnio, 12, 31);
  pedido.Lugar = QStringLiteral("Santa Rosa");
  pedido.Fecha = QDate(2025, 3, 20);
  return annual_print::Imprimir_DDJJ_Anual(pedido);
}

report::CapturedPrint Imprimir(const QString& archivo, const QString& titulo) {
  report::ReportControl& c = core::CryImpresion();
  c.SetReportFile(core::CarpetaPrograma() + QStringLiteral("\\") + archivo);
  c.SetWindowTitle(titulo);
  c.Print();
  return c.LastCapture();
}

// The text of each sheet of a print as read back from its PDF.
QStringList HojasPdf(const report::CapturedPrint& c, const QString& carpeta) {
  const QString pdf = QDir(carpeta).filePath(QFileInfo(c.reportFile).completeBaseName() + QStringLiteral(".pdf"));
  report::WritePdf(*c.snapshot, pdf);
  return PdfPages(pdf);
}

// The text of a print as read back from its PDF, all sheets in order.
QString TextoPdf(const report::CapturedPrint& c, const QString& carpeta) {
  return HojasPdf(c, carpeta).join(QStringLiteral("\n"));
}

// The cells of the tables on a sheet (headings apart), as the renderer lays them out.
QList<report::Placed> Celdas(const report::Snapshot& s, int sheet, bool headings) {
  QList<report::Placed> cells;
  for (const report::Placed& p : report::PlaceSheet(s, sheet))
    if (p.element->kind == report::Element::Kind::Table && (p.font.bold && !p.element->font.bold) == headings)
      cells << p;
  return cells;
}

// Where the lines of a placed text stand (mm): its box's width and the height its lines take, placed
// as the renderer aligns them.
QRectF Renglones(const report::Placed& p) {
  const double pad = 0.15;
  double left = p.box.left() + pad;
  if (p.flags & Qt::AlignRight)
    left = p.box.right() - pad - p.needed.width();
  else if (p.flags & Qt::AlignHCenter)
    left = p.box.center().x() - p.needed.width() / 2;
  const double top = (p.flags & Qt::AlignTop) ? p.box.top() : p.box.center().y() - p.needed.height() / 2;
  return QRectF(left, top, p.needed.width(), p.needed.height());
}

// The part of a sheet inside a rectangle (mm) drawn at a resolution on a white grey-scale image whose
// first pixel is the rectangle's top-left corner.
QImage RenderPart(const report::Snapshot& s, int sheet, int dpi, const QRectF& mm) {
  const double pxPerMm = dpi / 25.4;
  QImage image(qCeil(mm.width() * pxPerMm), qCeil(mm.height() * pxPerMm), QImage::Format_Grayscale8);
  image.setDotsPerMeterX(qRound(dpi / 0.0254));
  image.setDotsPerMeterY(qRound(dpi / 0.0254));
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.translate(-mm.left() * pxPerMm, -mm.top() * pxPerMm);
  report::RenderPage(s, sheet, painter);
  return image;
}

// The column of a table a cell stands in; nullptr for a heading or what is not a table's cell.
const report::TableColumn* ColumnaDe(const report::Placed& p, const report::Layout& l) {
  const report::Element& e = *p.element;
  if (e.kind != report::Element::Kind::Table || (p.font.bold && !e.font.bold)) return nullptr;
  double x = l.marginLeft + e.x;
  for (const report::TableColumn& col : e.columns) {
    if (qAbs(p.box.left() - (x + 0.85)) < 0.01) return &col;
    x += col.width;
  }
  return nullptr;
}

// A text without its spaces and line breaks, as the words read back from a PDF join.
QString SinEspacios(const QString& t) {
  static const QRegularExpression espacio(QStringLiteral("\\s"));
  return QString(t).remove(espacio);
}

// Whether a pixel is ink (darker than mid grey).
bool Tinta(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

}  // namespace

class TstFormulariosImpresos : public QObject {
  Q_OBJECT

  std::unique_ptr<TestDatabase> db_;

  // Every column of every table keeps one type size over all the sheets of the print.
  void ColumnsKeepOneSize(const report::CapturedPrint& c) {
    const QString file = QFileInfo(c.reportFile).fileName();
    QHash<QString, QSet<double>> sizes;  // table element and column's left edge -> sizes drawn
    for (int sheet = 0; sheet < c.pageCount; ++sheet)
      for (const report::Placed& p : Celdas(*c.snapshot, sheet, false))
        if (!p.text.isEmpty())
          sizes[QStringLiteral("%1, %2 mm").arg(p.element->Describe()).arg(p.box.left(), 0, 'f', 1)].insert(p.font.size);
    for (auto it = sizes.constBegin(); it != sizes.constEnd(); ++it)
      QVERIFY2(it.value().size() == 1, qPrintable(QStringLiteral("%1, %2: %3 tamaños").arg(file, it.key()).arg(it.value().size())));
  }

  // The ink of two neighbouring columns of a table, headings and rows, stands at least 2 mm apart on
  // the rendered sheet.
  void ColumnsStandApart(const report::CapturedPrint& c) {
    const QString file = QFileInfo(c.reportFile).fileName();
    constexpr int kDpi = 200;
    const double pxPerMm = kDpi / 25.4;
    for (int sheet = 0; sheet < c.pageCount; ++sheet) {
      QList<report::Placed> cells = Celdas(*c.snapshot, sheet, false) + Celdas(*c.snapshot, sheet, true);
      if (cells.isEmpty()) continue;
      const QImage image = RenderToImage(*c.snapshot, sheet, kDpi);
      // The cells of one row of one table, left to right.
      QMap<QString, QList<report::Placed>> rows;
      for (const report::Placed& p : cells)
        rows[QStringLiteral("%1/%2/%3").arg(p.element->index).arg(p.copy).arg(p.box.top(), 0, 'f', 2)] << p;
      for (auto it = rows.begin(); it != rows.end(); ++it) {
        QList<report::Placed>& row = it.value();
        std::sort(row.begin(), row.end(), [](const report::Placed& a, const report::Placed& b) { return a.box.left() < b.box.left(); });
        const int top = qCeil(row.first().box.top() * pxPerMm), bottom = qFloor(row.first().box.bottom() * pxPerMm);
        auto inkAt = [&](int x) {
          for (int y = top; y < bottom; ++y)
            if (Tinta(image, x, y)) return true;
          return false;
        };
        for (int i = 1; i < row.size(); ++i) {
          if (row[i - 1].text.isEmpty() || row[i].text.isEmpty()) continue;
          // From the border of the two columns, the white to the ink on each side.
          const int border = qRound((row[i - 1].box.right() + row[i].box.left()) / 2 * pxPerMm);
          int left = border, right = border;
          while (left > qRound(row[i - 1].box.left() * pxPerMm) && !inkAt(left)) --left;
          while (right < qRound(row[i].box.right() * pxPerMm) && !inkAt(right)) ++right;
          const double gap = (right - left - 1) / pxPerMm;
          QVERIFY2(gap >= 2.0 - 1 / pxPerMm,
                   qPrintable(QStringLiteral("%1, hoja %2: \"%3\" y \"%4\" a %5 mm").arg(file).arg(sheet + 1)
                                  .arg(row[i - 1].text, row[i].text).arg(gap, 0, 'f', 2)));
        }
      }
    }
  }

  // A wrapped text's ink stays within the lines it was measured in: drawn at the resolution of the PDF
  // files, it breaks into the same lines, never one more that would run out of its box. Each column of
  // wrapped texts is drawn on its own, which costs a fraction of the whole sheet at that resolution.
  void WrappedInkStaysInItsLines(const report::CapturedPrint& c) {
    const QString file = QFileInfo(c.reportFile).fileName();
    constexpr int kDpi = 600;  // as report::WritePdf draws
    const double pxPerMm = kDpi / 25.4;
    for (int sheet = 0; sheet < c.pageCount; ++sheet) {
      QMap<QPair<int, int>, QList<report::Placed>> columns;  // by the box's left and right (0.1 mm)
      for (const report::Placed& p : report::PlaceSheet(*c.snapshot, sheet))
        if (p.what == report::Placed::What::Text && !p.text.isEmpty() && (p.flags & Qt::TextWordWrap))
          columns[{qRound(p.box.left() * 10), qRound(p.box.right() * 10)}] << p;
      for (const QList<report::Placed>& wrapped : columns) {
        QRectF part = wrapped.first().box;
        for (const report::Placed& p : wrapped) part = part.united(p.box);
        const QImage image = RenderPart(*c.snapshot, sheet, kDpi, part);
        for (const report::Placed& p : wrapped) {
          const QRectF lines = Renglones(p).translated(-part.topLeft());
          const QRectF box = p.box.translated(-part.topLeft());
          for (int y = qCeil(box.top() * pxPerMm); y < std::min(image.height(), qFloor(box.bottom() * pxPerMm)); ++y) {
            if (y >= (lines.top() - 0.3) * pxPerMm && y <= (lines.bottom() + 0.3) * pxPerMm) continue;
            const uchar* line = image.constScanLine(y);
            const int right = std::min(image.width(), qFloor(box.right() * pxPerMm));
            int x = qCeil(box.left() * pxPerMm);
            while (x < right && line[x] >= 128) ++x;
            QVERIFY2(x == right, qPrintable(QStringLiteral("%1, hoja %2: \"%3\" fuera de sus líneas a %4 mm")
                                                .arg(file).arg(sheet + 1).arg(p.text)
                                                .arg(part.top() + y / pxPerMm, 0, 'f', 1)));
          }
        }
      }
    }
  }

  // No text comes near another: on every sheet, two texts stand at least half a millimetre apart, one
  // beside the other or one above the other, so that no word touches a word of another text and a
  // wrapped text never runs into the row below it.
  void TextsKeepApart(const report::CapturedPrint& c) {
    const QString file = QFileInfo(c.reportFile).fileName();
    QStringList faltas;
    for (int sheet = 0; sheet < c.pageCount; ++sheet) {
      QList<QPair<QRectF, QString>> texts;
      for (const report::Placed& p : report::PlaceSheet(*c.snapshot, sheet))
        if (p.what == report::Placed::What::Text && !p.text.isEmpty()) texts.append({Renglones(p), p.text});
      for (int i = 0; i < texts.size(); ++i)
        for (int j = i + 1; j < texts.size(); ++j) {
          const QRectF& a = texts[i].first;
          const QRectF& b = texts[j].first;
          const double across = std::max(b.left() - a.right(), a.left() - b.right());
          const double down = std::max(b.top() - a.bottom(), a.top() - b.bottom());
          const double gap = std::max(across, down);
          if (gap < 0.5 - 1e-6)
            faltas << QStringLiteral("%1, hoja %2: \"%3\" y \"%4\" a %5 mm")
                          .arg(file).arg(sheet + 1).arg(texts[i].second, texts[j].second).arg(gap, 0, 'f', 2);
        }
    }
    QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
  }

  // Every text is drawn within its box; the texts as long as the windows accept them (legibles) at a size
  // a clerk reads (6 points or more). A text or field that the layout does not wrap (a name, an address,
  // the place of issue, the signer's name and character) stays close to the size of its line's labels, 7
  // points or more, on as many lines as it needs; one word without a space goes below 7 points only where
  // its box has no height for a second line at 7 points. A value of a wrapping column keeps its table's
  // size, and one word where the layout wraps stays at 7 points or more: it takes more lines, broken
  // inside the word.
  void TextsInTheirBoxes(const report::CapturedPrint& c, bool legibles) {
    const QString file = QFileInfo(c.reportFile).fileName();
    const report::Layout& l = *c.snapshot->layout;
    // Two lines at 7 points (DejaVu Sans takes 1.164 em a line).
    const double dosLineas = 2 * 7 * 25.4 / 72 * 1.164;
    QStringList faltas;
    for (int sheet = 0; sheet < c.pageCount; ++sheet)
      for (const report::Placed& p : report::PlaceSheet(*c.snapshot, sheet)) {
        if (p.what != report::Placed::What::Text || p.text.isEmpty()) continue;
        const QString what = QStringLiteral("%1, hoja %2, %3 \"%4\"").arg(file).arg(sheet + 1).arg(p.element->Describe(), p.text);
        const QRectF lines = Renglones(p);
        if (!p.fits || lines.left() < p.box.left() - 1e-6 || lines.right() > p.box.right() + 1e-6 ||
            lines.top() < p.box.top() - 1e-6 || lines.bottom() > p.box.bottom() + 1e-6)
          faltas << what + QStringLiteral(" sale de su recuadro");
        if (SinEspacios(p.drawn.isNull() ? p.text : p.drawn) != SinEspacios(p.text))
          faltas << what + QStringLiteral(" dibujado \"%1\"").arg(p.drawn);
        if (legibles && p.font.size < 6.0) faltas << what + QStringLiteral(" a %1 puntos").arg(p.font.size);
        const bool unaPalabra = SinEspacios(p.text) == p.text;
        const bool suelto = p.element->kind == report::Element::Kind::Field || p.element->kind == report::Element::Kind::Text;
        const report::TableColumn* columna = ColumnaDe(p, l);
        if (suelto && !p.element->wrap && p.font.size < std::min(7.0, p.element->font.size)) {
          if (!unaPalabra)
            faltas << what + QStringLiteral(" a %1 puntos, lejos de los %2 de su renglón").arg(p.font.size).arg(p.element->font.size);
          else if (p.box.height() >= dosLineas)
            faltas << what + QStringLiteral(" a %1 puntos en una línea de un recuadro de %2 mm").arg(p.font.size).arg(p.box.height());
        }
        if (columna && columna->wrap && p.font.size != p.element->font.size)
          faltas << what + QStringLiteral(" a %1 puntos en su columna de %2").arg(p.font.size).arg(p.element->font.size);
        const bool parte = (suelto && p.element->wrap) || (columna && columna->wrap);
        if (legibles && unaPalabra && parte && p.font.size < 7.0)
          faltas << what + QStringLiteral(" a %1 puntos donde el diseño lo parte en líneas").arg(p.font.size);
      }
    QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
  }

  // The print as painted: every word read back from its PDF stands within the box of the text it belongs
  // to and within 0.1 mm of where the renderer measured that text's lines, and the words of each text
  // read back whole, in order.
  void PaintedAsLaidOut(const report::CapturedPrint& c) {
    const QString file = QFileInfo(c.reportFile).fileName();
    const QString pdf = QDir(db_->Folder()).filePath(QFileInfo(c.reportFile).completeBaseName() + QStringLiteral(".pdf"));
    report::WritePdf(*c.snapshot, pdf);
    const QList<QList<PdfWord>> pages = PdfWords(pdf);
    QCOMPARE(pages.size(), c.pageCount);
    constexpr double kTolerancia = 0.1;  // mm
    QStringList faltas;
    for (int sheet = 0; sheet < c.pageCount; ++sheet) {
      QList<report::Placed> texts;
      for (const report::Placed& p : report::PlaceSheet(*c.snapshot, sheet))
        if (p.what == report::Placed::What::Text && !SinEspacios(p.text).isEmpty()) texts << p;
      QList<QList<PdfWord>> leidas(texts.size());
      for (const PdfWord& w : pages[sheet]) {
        int owner = -1;
        for (int i = 0; i < texts.size() && owner < 0; ++i)
          if (texts[i].box.contains(w.box.center()) && SinEspacios(texts[i].text).contains(w.text)) owner = i;
        if (owner < 0) {
          faltas << QStringLiteral("%1, hoja %2: \"%3\" a %4, %5 mm fuera de todo texto")
                        .arg(file).arg(sheet + 1).arg(w.text).arg(w.box.left(), 0, 'f', 2).arg(w.box.top(), 0, 'f', 2);
          continue;
        }
        leidas[owner] << w;
      }
      for (int i = 0; i < texts.size(); ++i) {
        const report::Placed& p = texts[i];
        const QString what = QStringLiteral("%1, hoja %2, %3 \"%4\"").arg(file).arg(sheet + 1).arg(p.element->Describe(), p.text);
        QList<PdfWord> words = leidas[i];
        if (words.isEmpty()) {
          faltas << what + QStringLiteral(" no se lee");
          continue;
        }
        // In reading order: line by line from the top, each from the left.
        std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) { return a.box.top() < b.box.top(); });
        QString leido;
        QRectF read;
        for (int first = 0; first < words.size();) {
          int last = first;
          while (last < words.size() && words[last].box.top() - words[first].box.top() < 0.8) ++last;
          std::sort(words.begin() + first, words.begin() + last,
                    [](const PdfWord& a, const PdfWord& b) { return a.box.left() < b.box.left(); });
          for (int j = first; j < last; ++j) {
            leido += words[j].text;
            read = read.isNull() ? words[j].box : read.united(words[j].box);
          }
          first = last;
        }
        if (leido != SinEspacios(p.text)) faltas << what + QStringLiteral(" se lee \"%1\"").arg(leido);
        const QRectF lines = Renglones(p);
        if (read.left() < lines.left() - kTolerancia || read.right() > lines.right() + kTolerancia ||
            read.left() < p.box.left() || read.right() > p.box.right())
          faltas << what + QStringLiteral(" pintado de %1 a %2 mm, medido de %3 a %4 mm en un recuadro de %5 a %6 mm")
                               .arg(read.left(), 0, 'f', 2).arg(read.right(), 0, 'f', 2)
                               .arg(lines.left(), 0, 'f', 2).arg(lines.right(), 0, 'f', 2)
                               .arg(p.box.left(), 0, 'f', 2).arg(p.box.right(), 0, 'f', 2);
      }
    }
    QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
  }

  // In every column of a table, a value on several lines stands as far from the rows above and below
  // it as the values of one line stand from each other.
  void WrappedRowsKeepTheirGap(const report::CapturedPrint& c) {
    const QString file = QFileInfo(c.reportFile).fileName();
    for (int sheet = 0; sheet < c.pageCount; ++sheet) {
      // The cells of each column of each table, top to bottom.
      QMap<QString, QList<report::Placed>> columns;
      for (const report::Placed& p : Celdas(*c.snapshot, sheet, false))
        columns[QStringLiteral("%1/%2/%3").arg(p.element->index).arg(p.copy).arg(p.box.left(), 0, 'f', 2)] << p;
      for (const QList<report::Placed>& cells : columns) {
        const report::Element& e = *cells.first().element;
        for (int i = 1; i < cells.size(); ++i) {
          const report::Placed& a = cells[i - 1];
          const report::Placed& b = cells[i];
          if (a.text.isEmpty() || b.text.isEmpty()) continue;
          // One line of the column's size in a row of the table's height leaves this much between rows.
          const double line = std::min(a.needed.height(), b.needed.height());
          const double gap = Renglones(b).top() - Renglones(a).bottom();
          if (gap < e.rowHeight - line - 0.01)
            QFAIL(qPrintable(QStringLiteral("%1, hoja %2: \"%3\" y \"%4\" a %5 mm; una línea de otra, a %6 mm")
                                  .arg(file).arg(sheet + 1).arg(a.text, b.text).arg(gap, 0, 'f', 2)
                                  .arg(e.rowHeight - line, 0, 'f', 2)));
        }
      }
    }
  }

  // Every sheet of a print, as the renderer lays it out: each box inside the page margins, each text
  // within its box.
  void SheetsStayOnThePaper(const report::CapturedPrint& c) {
    const report::Layout& l = *c.snapshot->layout;
    const double left = l.marginLeft, top = l.marginTop;
    const double right = l.PaperWidth() - l.marginRight, bottom = l.PaperHeight() - l.marginBottom;
    const QString file = QFileInfo(c.reportFile).fileName();
    QVERIFY2(c.pageCount > 0, qPrintable(file));
    for (int sheet = 0; sheet < c.pageCount; ++sheet) {
      for (const report::Placed& p : report::PlaceSheet(*c.snapshot, sheet)) {
        const QString what = QStringLiteral("%1, hoja %2, %3 \"%4\"").arg(file).arg(sheet + 1).arg(p.element->Describe(), p.text);
        const QRectF b = p.box.normalized();
        QVERIFY2(b.left() >= left - 1e-6 && b.right() <= right + 1e-6 && b.top() >= top - 1e-6 &&
                     b.bottom() <= bottom + 1e-6,
                 qPrintable(what + QStringLiteral(" fuera de los márgenes")));
        QVERIFY2(p.fits, qPrintable(what + QStringLiteral(" no cabe en su recuadro")));
      }
    }
  }

  // Prints every shipped form over data larger than a sheet, with the texts as given, and checks each
  // print's sheets; every file of the folder must have been printed.
  void PrintEveryShippedForm(const Textos& t) {
    QSet<QString> printed;
    auto check = [&](const report::CapturedPrint& c) {
      SheetsStayOnThePaper(c);
      CHECKED(TextsInTheirBoxes(c, t.largos));
      CHECKED(ColumnsKeepOneSize(c));
      CHECKED(ColumnsStandApart(c));
      CHECKED(TextsKeepApart(c));
      CHECKED(WrappedRowsKeepTheirGap(c));
      if (t.largos) CHECKED(WrappedInkStaysInItsLines(c));  // the texts that reach the ends of their lines
      if (HaveTool(QStringLiteral("pdftotext"))) CHECKED(PaintedAsLaidOut(c));
      printed.insert(QFileInfo(c.reportFile).fileName());
    };

    DeclaracionAnual();
    if (t.largos) TextosLargos(t.letras);
    annual_print::PedidoImpresion pedido;
    pedido.NIbrutos = kNib;
    pedido.AnioDDJJ = kAnio;
    pedido.PeriodoDesde = QDate(kAnio, 1, 1);
    pedido.PeriodoHasta = QDate(kAnio, 12, 31);
    pedido.Lugar = t(core::kLargoLugarEmision, QStringLiteral("Santa Rosa, provincia de La Pampa"));
    pedido.Fecha = QDate(2025, 3, 20);
    QVERIFY(annual_print::Imprimir_DDJJ_Anual(pedido));
    const QList<report::CapturedPrint> anuales = core::CryImpresion().Captures();
    QCOMPARE(anuales.size(), 3);
    QVERIFY(anuales[0].pageCount > 1);  // annex A, 70 providers
    QVERIFY(anuales[1].pageCount > 1);  // annex B, 70 withholdings
    if (!t.largos) QCOMPARE(anuales[2].pageCount, 3);  // 14 lines, 15 members on the last sheet
    for (const report::CapturedPrint& c : anuales) CHECKED(check(c));

    Anticipo(t);
    for (const char* f : {"qzn1217.rpt", "qzn1217Bis.rpt"}) CHECKED(check(Imprimir(QLatin1String(f), QStringLiteral("Anticipo"))));

    const QList<QPair<int, const char*>> registros = {
        {printing::kInscripcion, "qzn1219.rpt"}, {printing::kBaja, "qzn1220.rpt"}, {printing::kFacilidadesPago, "qzn1222.rpt"},
        {printing::kCertificadoCumplimiento, "qzn1223.rpt"}, {printing::kBonificacion, "qzn1226.rpt"}};
    for (const auto& r : registros) {
      FormularioRegistro(r.first, r.first == printing::kInscripcion ? 5 : kNib, t);
      const report::CapturedPrint c = Imprimir(QLatin1String(r.second), QStringLiteral("Formulario"));
      if (r.first == printing::kInscripcion) QCOMPARE(c.pageCount, 3);  // 14 activities, 6 a sheet
      CHECKED(check(c));
    }

    for (const QString& f : QDir(QStringLiteral(VORKAL_DATA_DIR "/reports")).entryList({QStringLiteral("*.rpt")}))
      QVERIFY2(printed.contains(f), qPrintable(f + QStringLiteral(" no se imprimió")));
  }

 private slots:
  void init() {
    db_ = std::make_unique<TestDatabase>();
    QVERIFY(db_->IsValid());
    core::SetCarpetaPrograma(QStringLiteral(VORKAL_DATA_DIR "/reports"));
    core::CryImpresion().ClearCaptures();
    core::CryImpresion().SetDestination(report::Destination::Capture);
    Contribuyente(kNib, QStringLiteral("30-71234567-1"));
    // A provisional taxpayer, whose C.U.I.T. box the taxpayer window leaves as its hyphens.
    Exec(QStringLiteral("INSERT INTO Contribuyentes (NIbrutos, Nombre, Cuit) VALUES (5, 'Contribuyente Provisorio', '--')"));
  }

  void cleanup() {
    core::CryImpresion().ClearCaptures();
    core::CryImpresion().SetDestination(report::Destination::Window);
    core::SetCarpetaPrograma(QString());
    db_.reset();
  }

  void everyShippedFormStaysOnThePaper() { PrintEveryShippedForm({}); }

  // Every text as long as its box in the windows accepts it, accented, prints whole on every shipped
  // form: nothing drawn smaller than its box holds, nothing running into its neighbours.
  void everyTextAtItsLongestPrintsWhole_data() {
    QTest::addColumn<Letras>("letras");
    QTest::newRow("as typed") << Letras::Corrientes;
    QTest::newRow("in capitals") << Letras::Mayusculas;
    QTest::newRow("in the widest letter") << Letras::MasAnchas;
    QTest::newRow("as one word of the widest letter") << Letras::UnaPalabra;
  }
  void everyTextAtItsLongestPrintsWhole() {
    QFETCH(Letras, letras);
    PrintEveryShippedForm({true, letras});
  }

  void annexesHoldEveryRowAndTheTotalAfterTheLast() {
    if (!HaveTool(QStringLiteral("pdftotext"))) QSKIP("pdftotext is not installed");
    DeclaracionAnual();
    annual_print::PedidoImpresion pedido;
    pedido.NIbrutos = kNib;
    pedido.AnioDDJJ = kAnio;
    pedido.Lugar = QStringLiteral("Santa Rosa");
    pedido.Fecha = QDate(2025, 3, 20);
    QVERIFY(annual_print::Imprimir_DDJJ_Anual(pedido));
    const QList<report::CapturedPrint> c = core::CryImpresion().Captures();
    QCOMPARE(c.size(), 3);

    const QString anexoA = TextoPdf(c[0], db_->Folder());
    for (int i = 1; i <= kProveedores; ++i)
      QVERIFY2(anexoA.count(QStringLiteral("PROVEEDOR %1 MAYORISTA").arg(Dos(i))) == 1, qPrintable(Dos(i)));
    QVERIFY(anexoA.contains(QStringLiteral("110000-7")));  // the provider's number with its check digit
    QVERIFY(anexoA.contains(QStringLiteral("Compras en otras Provincias")));

    const QString anexoB = TextoPdf(c[1], db_->Folder());
    qsizetype ultimo = -1;
    for (int i = 1; i <= kRetenciones; ++i) {
      const QString comprobante = QStringLiteral("C-%1").arg(Tres(i));
      QVERIFY2(anexoB.count(comprobante) == 1, qPrintable(comprobante));
      ultimo = std::max(ultimo, anexoB.indexOf(comprobante));
    }
    QCOMPARE(anexoB.count(QStringLiteral("Total retenido")), 1);
    QVERIFY(anexoB.indexOf(QStringLiteral("Total retenido")) > ultimo);
    // 70 × 1000 + 0.25 × (1 + … + 70)
    QVERIFY(anexoB.contains(QStringLiteral("70,621.25")));
    QVERIFY(anexoB.contains(QStringLiteral("30500-1")));  // the agent with its check digit
    // The agent's name on two lines of its column: more than one sheet, the last counting them all.
    QVERIFY(c[1].pageCount > 1);
    QVERIFY(anexoB.contains(QStringLiteral("Hoja %1 de %1").arg(c[1].pageCount)));
  }

  void annualFormHoldsTheSignerAndEveryMember() {
    if (!HaveTool(QStringLiteral("pdftotext"))) QSKIP("pdftotext is not installed");
    DeclaracionAnual();
    annual_print::PedidoImpresion pedido;
    pedido.NIbrutos = kNib;
    pedido.AnioDDJJ = kAnio;
    pedido.Lugar = QStringLiteral("Santa Rosa");
    pedido.Fecha = QDate(2025, 3, 20);
    QVERIFY(annual_print::Imprimir_DDJJ_Anual(pedido));
    const QString texto = TextoPdf(core::CryImpresion().LastCapture(), db_->Folder());
    for (const QString& s : {QStringLiteral("Carácter:"), QStringLiteral("SOCIO GERENTE"), QStringLiteral("Documento:"),
                             QStringLiteral("23456789"), QStringLiteral("María de los Ángeles Fernández"),
                             QStringLiteral("Firma del Suscriptor"), QStringLiteral("Otros pagos"), QStringLiteral("1,234.56")})
      QVERIFY2(texto.contains(s), qPrintable(s));
    for (int i = 1; i <= kIntegrantes; ++i)
      QVERIFY2(texto.count(QStringLiteral("INTEGRANTE %1 GONZALEZ").arg(Dos(i))) == 1, qPrintable(Dos(i)));
    // Lines numbered on across the sheets; the empty slots of the last sheet print nothing.
    QVERIFY(texto.contains(QRegularExpression(QStringLiteral("\\b14\\s+611014\\b"))));
    QVERIFY(!texto.contains(QRegularExpression(QStringLiteral("\\b000000\\b"))));
  }

  // Forms 1219 and 1220: the marital status by its name, nothing for a member without a spouse; for a
  // provisional taxpayer no C.U.I.T. and the number as the program shows it.
  void registerFormsShowNamesNotCodes_data() {
    QTest::addColumn<int>("formulario");
    QTest::addColumn<qint64>("nib");
    QTest::addColumn<QString>("archivo");
    QTest::addColumn<QStringList>("con");
    QTest::addColumn<QStringList>("sin");
    QTest::newRow("registration of a provisional taxpayer")
        << int(printing::kInscripcion) << qint64(5) << QStringLiteral("qzn1219.rpt")
        << QStringList{QStringLiteral("Soltero/a"), QStringLiteral("Casado/a"), QStringLiteral("CONYUGE 02"),
                       QStringLiteral("DNI 30000002")}
        << QStringList{QStringLiteral("S/D 0"), QStringLiteral("Estado Civil: 1"), QStringLiteral("--"), QStringLiteral("-5")};
    QTest::newRow("cessation") << int(printing::kBaja) << kNib << QStringLiteral("qzn1220.rpt")
                               << QStringList{QStringLiteral("Soltero/a"), QStringLiteral("30-71234567-1"),
                                              QStringLiteral("765432-1"), QStringLiteral("Cese Definitivo")}
                               << QStringList{QStringLiteral("S/D 0")};
  }

  void registerFormsShowNamesNotCodes() {
    if (!HaveTool(QStringLiteral("pdftotext"))) QSKIP("pdftotext is not installed");
    QFETCH(int, formulario);
    QFETCH(qint64, nib);
    QFETCH(QString, archivo);
    QFETCH(QStringList, con);
    QFETCH(QStringList, sin);
    FormularioRegistro(formulario, nib);
    const QString texto = TextoPdf(Imprimir(archivo, QStringLiteral("Formulario")), db_->Folder());
    for (const QString& s : con) QVERIFY2(texto.contains(s), qPrintable(s));
    for (const QString& s : sin) QVERIFY2(!texto.contains(s), qPrintable(s));
    // "Cónyuge:" only for the members that have one: members 2, 4 and 6 of seven.
    QCOMPARE(texto.count(QStringLiteral("Cónyuge:")), 3);
  }

  void certificateHoldsEveryLineAndReadableTotals() {
    if (!HaveTool(QStringLiteral("pdftotext"))) QSKIP("pdftotext is not installed");
    Anticipo();
    const QString texto = TextoPdf(Imprimir(QStringLiteral("qzn1217Bis.rpt"), QStringLiteral("Constancia")), db_->Folder());
    for (int i = 1; i <= kLineasAnticipo; ++i)
      QVERIFY2(texto.count(QStringLiteral("ACTIVIDAD MENSUAL %1").arg(Dos(i))) == 1, qPrintable(Dos(i)));
    // The first line's tax, cut to cents: 9998.99 × 3.33 / 100 = 332.966367.
    QVERIFY(texto.contains(QStringLiteral("332.96")));
    for (const QString& s : {QStringLiteral("Impuesto determinado"), QStringLiteral("3,993.40"),
                             QStringLiteral("Total a depositar:"), QStringLiteral("4,101.22"),
                             QStringLiteral("CUATRO MIL CIENTO UNO"), QStringLiteral("Bonos Provinciales de Cancelación"),
                             QStringLiteral("Nº Anticipo:"), QStringLiteral("Rectificativo")})
      QVERIFY2(texto.contains(s), qPrintable(s));
    QVERIFY(!texto.contains(QStringLiteral("Rectificativa:")));
  }

  // A firm with more members than one sheet holds beside the declaration: the members continue on a
  // sheet of their own, every sheet counts the whole print, the declaration's data and totals print
  // once and the signer closes the last sheet.
  void annualFormMembersContinueOnSheetsOfTheirOwn_data() {
    QTest::addColumn<int>("integrantes");
    QTest::addColumn<int>("lineas");
    QTest::addColumn<int>("hojas");
    QTest::newRow("32 members beside one sheet of lines") << 32 << 1 << 1;
    QTest::newRow("33 members: the signer on a second sheet") << 33 << 1 << 2;
    QTest::newRow("45 members over two sheets") << 45 << 1 << 2;
    QTest::newRow("45 members after two sheets of lines") << 45 << 7 << 3;
  }
  void annualFormMembersContinueOnSheetsOfTheirOwn() {
    if (!HaveTool(QStringLiteral("pdftotext"))) QSKIP("pdftotext is not installed");
    QFETCH(int, integrantes);
    QFETCH(int, lineas);
    QFETCH(int, hojas);
    constexpr qint64 kFirma = 3456789;
    Contribuyente(kFirma, QStringLiteral("30-71234567-1"), integrantes);
    DeclaracionAnual(kFirma, lineas);
    QVERIFY(ImprimirAnual(kFirma));
    const report::CapturedPrint c = core::CryImpresion().LastCapture();
    QCOMPARE(c.pageCount, hojas);
    const QStringList hoja = HojasPdf(c, db_->Folder());
    QCOMPARE(hoja.size(), hojas);
    const int hojasLineas = annual_print::CantidadHojas(lineas);
    for (int i = 0; i < hojas; ++i) {
      const QString n = QString::number(i + 1);
      QVERIFY2(hoja[i].contains(QStringLiteral("Hoja %1 de %2").arg(i + 1).arg(hojas)), qPrintable(n));
      QVERIFY2(hoja[i].count(QStringLiteral("Hoja ")) == 1, qPrintable(n));
      QVERIFY2(hoja[i].contains(QStringLiteral("DECLARACION JURADA ANUAL")), qPrintable(n));
      QVERIFY2(hoja[i].contains(QStringLiteral("345678-9")), qPrintable(n));
      // The lines and their amounts on the sheets of lines only.
      QCOMPARE(hoja[i].count(QStringLiteral("RUBRO I - ACTIVIDADES")), i < hojasLineas ? 1 : 0);
      QCOMPARE(hoja[i].count(QStringLiteral("Enero")), i < hojasLineas ? 1 : 0);
      // The declaration's totals and issue once, on the last sheet of lines.
      for (const QString& s : {QStringLiteral("RUBRO III - LIQUIDACION"), QStringLiteral("Totales"),
                               QStringLiteral("Emitido en:"), QStringLiteral("Nº de Control:")})
        QVERIFY2(hoja[i].count(s) == (i == hojasLineas - 1 ? 1 : 0), qPrintable(n + QStringLiteral(": ") + s));
      // The signer closes the last sheet.
      QCOMPARE(hoja[i].count(QStringLiteral("Firma del Suscriptor")), i == hojas - 1 ? 1 : 0);
      QCOMPARE(hoja[i].count(QStringLiteral("María de los Ángeles Fernández")), i == hojas - 1 ? 1 : 0);
    }
    const QString todo = hoja.join(QLatin1Char('\n'));
    for (int i = 1; i <= integrantes; ++i)
      QVERIFY2(todo.count(QStringLiteral("INTEGRANTE %1 GONZALEZ").arg(Dos(i))) == 1, qPrintable(Dos(i)));
  }

  // A member's name longer than its column's line takes a second line in a taller row of its own: the
  // column keeps the table's size for every member, the name prints whole, and the other rows keep
  // their height.
  void aLongMemberNameTakesASecondLine_data() {
    QTest::addColumn<int>("integrantes");
    QTest::addColumn<QList<int>>("largos");  // members (from 1) with a name of the longest length
    QTest::newRow("one long name among 15") << 15 << QList<int>{3};
    QTest::newRow("45 members, every third long") << 45 << QList<int>{1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31, 34, 37, 40, 43};
    QTest::newRow("45 long names") << 45 << [] {
      QList<int> todos;
      for (int i = 1; i <= 45; ++i) todos << i;
      return todos;
    }();
  }
  void aLongMemberNameTakesASecondLine() {
    QFETCH(int, integrantes);
    QFETCH(QList<int>, largos);
    constexpr qint64 kFirma = 3456789;
    Contribuyente(kFirma, QStringLiteral("30-71234567-1"), integrantes);
    const QString nombre = QStringLiteral("Ñáñez Echeverría de Güemes Iñíguez, María Ángeles");
    QCOMPARE(nombre.size(), 49);
    for (int i : largos)
      Exec(QStringLiteral("UPDATE IntegrantesFirma SET Nombre = ? WHERE NIbrutos = ? AND NroDoc = ?"),
           {i % 2 ? nombre : nombre.toUpper(), kFirma, 20000000 + i});
    DeclaracionAnual(kFirma, 1);
    QVERIFY(ImprimirAnual(kFirma));
    const report::CapturedPrint c = core::CryImpresion().LastCapture();
    const report::Element* tabla = c.snapshot->layout->TableNamed(QStringLiteral("Integrantes"));
    QVERIFY(tabla);
    const double nombreIzquierda = c.snapshot->layout->marginLeft + tabla->x;
    int vistos = 0, largosVistos = 0;
    for (int sheet = 0; sheet < c.pageCount; ++sheet)
      for (const report::Placed& p : Celdas(*c.snapshot, sheet, false)) {
        if (p.element != tabla) continue;
        QVERIFY2(p.fits, qPrintable(p.text));
        // Every value of the table at the table's own size, names and numbers alike.
        QVERIFY2(p.font.size == tabla->font.size, qPrintable(QStringLiteral("%1 a %2 pt").arg(p.text).arg(p.font.size)));
        if (p.box.left() > nombreIzquierda + 1) continue;  // the document columns
        ++vistos;
        const double renglon = p.font.size * 25.4 / 72;
        if (p.text.compare(nombre, Qt::CaseInsensitive) == 0) {
          ++largosVistos;
          QVERIFY2(p.needed.height() > 1.5 * renglon, "el nombre largo en dos líneas");
          QVERIFY(p.box.height() > tabla->rowHeight + renglon);
        } else {
          QVERIFY2(p.needed.height() < 1.5 * renglon, qPrintable(p.text));
          QCOMPARE(p.box.height(), tabla->rowHeight);
        }
      }
    QCOMPARE(vistos, integrantes);
    QCOMPARE(largosVistos, largos.size());
    CHECKED(TextsKeepApart(c));
    CHECKED(WrappedRowsKeepTheirGap(c));
    CHECKED(SheetsStayOnThePaper(c));
  }

  // A declaration of two lines: the columns of the sheet's four empty slots show no amounts, neither
  // as text nor as ink, while the two lines show every month.
  void rubroIIShowsNothingUnderAHiddenHeading() {
    constexpr qint64 kDos = 2345678;
    Contribuyente(kDos, QStringLiteral("30-71234567-1"));
    DeclaracionAnual(kDos, 2);
    QVERIFY(ImprimirAnual(kDos));
    const report::CapturedPrint c = core::CryImpresion().LastCapture();
    QCOMPARE(c.pageCount, 1);
    const report::Layout& l = *c.snapshot->layout;
    const report::Element* rubro2 = nullptr;
    for (const report::Element& e : l.elements)
      if (e.kind == report::Element::Kind::Table && e.dataset == QLatin1String("rubro2")) rubro2 = &e;
    QVERIFY(rubro2);
    QCOMPARE(rubro2->columns.size(), 7);
    QHash<int, int> shown;  // column -> cells with a text
    for (const report::Placed& p : Celdas(*c.snapshot, 0, false)) {
      if (p.element != rubro2 || p.text.isEmpty()) continue;
      double x = l.marginLeft + rubro2->x;
      int column = 0;
      while (column < rubro2->columns.size() - 1 && p.box.left() > x + rubro2->columns[column].width) x += rubro2->columns[column++].width;
      ++shown[column];
    }
    QCOMPARE(shown.value(0), 12);  // the months
    QCOMPARE(shown.value(1), 12);
    QCOMPARE(shown.value(2), 12);
    for (int column = 3; column < 7; ++column) QVERIFY2(shown.value(column) == 0, qPrintable(QString::number(column)));

    // No ink in the box of the four empty columns.
    constexpr int kDpi = 100;
    const double pxPerMm = kDpi / 25.4;
    const QImage image = RenderToImage(*c.snapshot, 0, kDpi);
    double left = l.marginLeft + rubro2->x;
    for (int column = 0; column < 3; ++column) left += rubro2->columns[column].width;
    const double right = l.marginLeft + rubro2->x + rubro2->TableWidth();
    const double top = l.marginTop + rubro2->y, bottom = top + rubro2->h;
    int tinta = 0;
    for (int y = qCeil(top * pxPerMm); y < qFloor(bottom * pxPerMm); ++y)
      for (int x = qCeil(left * pxPerMm); x < qFloor(right * pxPerMm); ++x) tinta += Tinta(image, x, y);
    QCOMPARE(tinta, 0);
  }

  // The box of each member on forms 1219 and 1220: its rows of labels and values all alike, one under the
  // other with no gap, so that with names of one line the spacing is even.
  void memberBoxesHaveRowsAlike_data() {
    QTest::addColumn<QString>("archivo");
    QTest::newRow("registration") << QStringLiteral("qzn1219.rpt");
    QTest::newRow("cessation") << QStringLiteral("qzn1220.rpt");
  }
  void memberBoxesHaveRowsAlike() {
    QFETCH(QString, archivo);
    const std::shared_ptr<const report::Layout> l = report::LoadLayout(QStringLiteral(VORKAL_DATA_DIR "/reports/") + archivo);
    int cajas = 0;
    for (const report::Element& rect : l->elements) {
      if (rect.kind != report::Element::Kind::Rect) continue;
      const QRectF caja(rect.x, rect.y, rect.w, rect.h);
      QMap<double, QSet<double>> filas;  // the top of each row -> the heights of its boxes
      bool deIntegrante = false;
      for (const report::Element& e : l->elements)
        if ((e.kind == report::Element::Kind::Text || e.kind == report::Element::Kind::Field) &&
            caja.contains(QRectF(e.x, e.y, e.w, e.h))) {
          filas[e.y].insert(e.h);
          deIntegrante = deIntegrante || e.text == QLatin1String("Documento:");
        }
      if (!deIntegrante) continue;
      ++cajas;
      QCOMPARE(filas.size(), 4);
      const double alto = *filas.first().begin();
      double y = filas.firstKey();
      for (auto it = filas.constBegin(); it != filas.constEnd(); ++it) {
        const QString fila = QStringLiteral("%1 mm").arg(it.key());
        QVERIFY2(it.value().size() == 1 && *it.value().begin() == alto, qPrintable(fila));
        QVERIFY2(qAbs(it.key() - y) < 1e-9, qPrintable(fila));
        y += alto;
      }
      QVERIFY(y <= caja.bottom());
    }
    QCOMPARE(cajas, 3);
  }

  // A provisional taxpayer's number has no check digit: every form prints it plain.
  void provisionalNumberPrintsPlainOnEveryForm() {
    if (!HaveTool(QStringLiteral("pdftotext"))) QSKIP("pdftotext is not installed");
    constexpr qint64 kProvisorio = 457;
    Contribuyente(kProvisorio, QStringLiteral("--"));
    DeclaracionAnual(kProvisorio, 2);
    QVERIFY(ImprimirAnual(kProvisorio));
    QList<report::CapturedPrint> prints = core::CryImpresion().Captures();
    QCOMPARE(prints.size(), 3);
    Anticipo();
    Exec(QStringLiteral("UPDATE tmpHeadDDJJMensual SET NIbrutos = ?"), {kProvisorio});
    for (const char* f : {"qzn1217.rpt", "qzn1217Bis.rpt"}) prints << Imprimir(QLatin1String(f), QStringLiteral("Anticipo"));
    const QList<QPair<int, const char*>> registros = {
        {printing::kInscripcion, "qzn1219.rpt"}, {printing::kBaja, "qzn1220.rpt"}, {printing::kFacilidadesPago, "qzn1222.rpt"},
        {printing::kCertificadoCumplimiento, "qzn1223.rpt"}, {printing::kBonificacion, "qzn1226.rpt"}};
    for (const auto& r : registros) {
      FormularioRegistro(r.first, kProvisorio);
      prints << Imprimir(QLatin1String(r.second), QStringLiteral("Formulario"));
    }
    QCOMPARE(prints.size(), 10);
    const QRegularExpression plain(QStringLiteral("(?<![\\d,.-])457(?![\\d,.-])"));
    for (const report::CapturedPrint& c : prints) {
      const QString file = QFileInfo(c.reportFile).fileName();
      const QString texto = TextoPdf(c, db_->Folder());
      QVERIFY2(texto.contains(plain), qPrintable(file));
      QVERIFY2(!texto.contains(QStringLiteral("45-7")), qPrintable(file));
    }
  }

  // The register forms count their sheets as every other form does, so that a missing one shows.
  void registerFormsCountTheirSheets_data() {
    QTest::addColumn<int>("formulario");
    QTest::addColumn<QString>("archivo");
    QTest::newRow("registration, 14 activities six a sheet") << int(printing::kInscripcion) << QStringLiteral("qzn1219.rpt");
    QTest::newRow("cessation, 7 members three a sheet") << int(printing::kBaja) << QStringLiteral("qzn1220.rpt");
  }
  void registerFormsCountTheirSheets() {
    if (!HaveTool(QStringLiteral("pdftotext"))) QSKIP("pdftotext is not installed");
    QFETCH(int, formulario);
    QFETCH(QString, archivo);
    FormularioRegistro(formulario, kNib);
    const QStringList hoja = HojasPdf(Imprimir(archivo, QStringLiteral("Formulario")), db_->Folder());
    QCOMPARE(hoja.size(), 3);
    for (int i = 0; i < 3; ++i) {
      QVERIFY2(hoja[i].contains(QStringLiteral("Hoja %1 de 3").arg(i + 1)), qPrintable(hoja[i]));
      QCOMPARE(hoja[i].count(QStringLiteral("Hoja ")), 1);
    }
  }
};

QTEST_MAIN(TstFormulariosImpresos)
#include "tst_formularios_impresos.moc"
