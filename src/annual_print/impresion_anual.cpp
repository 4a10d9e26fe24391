/*
 * Takes one declaration from the shared data environment to paper in a fixed sequence: check,
 * read, compute, store, print. Every figure is gathered in memory first, so the work tables are
 * touched only once the taxes and the control number are known. LlenarTablas then replaces their
 * contents, and printing starts after the commit. The recordsets of de() and the report control
 * are shared state, so each command has to run before its recordset is read, and the report file
 * has to be set before each print.
 */
#include "annual_print/impresion_anual.h"

#include <exception>

#include "core/aviso.h"
#include "core/dataenvironment.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/sys/error.h"
#include "platform/sys/val.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/msgbox.h"
#include "shell/frmmenu.h"
#include "shell/impresion.h"

namespace annual_print {

using core::de;

namespace {


void Refusal(const QString& texto) { ui::MsgBox(texto, ui::vbCritical | ui::vbOKOnly, core::kTituloAtencion); }

QString Archivo(const char* nombre) { return core::CarpetaPrograma() + QLatin1Char('\\') + QLatin1String(nombre); }

// Withholdings of the declaration in the command's order.
std::vector<Retencion> LeerRetenciones(db::Recordset& rs) {
  std::vector<Retencion> r;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
    r.push_back({rs.Long(QStringLiteral("AgenteRetencion")), static_cast<int>(rs.Long(QStringLiteral("Anticipo"))),
                 rs.Double(QStringLiteral("ImporteRetenido"))});
  return r;
}

// Fills the four work tables; runs inside the caller's transaction.
void LlenarTablas(const PedidoImpresion& p, const std::vector<LineaAnual>& lineas, const ImpuestoAnual& imp,
                  const std::array<double, 14>& retenciones, const std::array<double, 14>& depositado,
                  const std::array<QString, 13>& fechas, double otrosPagos, int nroControl) {
  db::Connection& cn = de().cn;
  // The tables carry a single declaration at a time, so the rows of the previous one go first.
  // These deletions belong to the caller's transaction too, which is why a later failure brings
  // the old rows back.
  for (const char* t : {"tmpHoja", "tmpRubroII", "tmpRubroIII", "tmpTRubroIII"})
    cn.Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));

  const int n = static_cast<int>(lineas.size());
  const int hojas = CantidadHojas(n);
  const LineaAnual vacia;
  const QString insHoja = QStringLiteral(
      "INSERT INTO tmpHoja (Hoja,NIbrutos,AnioDDJJ,NroDDJJ,Actividad1,Nombre1,ImpAlicuota1,Actividad2,Nombre2,"
      "ImpAlicuota2,Actividad3,Nombre3,ImpAlicuota3,Actividad4,Nombre4,ImpAlicuota4,Actividad5,Nombre5,"
      "ImpAlicuota5,Actividad6,Nombre6,ImpAlicuota6,Linea1,Linea2,Linea3,Linea4,Linea5,Linea6) "
      "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
  const QString insRubroII = QStringLiteral(
      "INSERT INTO tmpRubroII (Hoja,Mes,NombreMes,Imponible1,Imponible2,Imponible3,Imponible4,Imponible5,"
      "Imponible6) VALUES (?,?,?,?,?,?,?,?,?)");
  for (int hoja = 1; hoja <= hojas; ++hoja) {
    const int primera = (hoja - 1) * kLineasPorHoja;
    // Here p is the slot within the sheet and hides the outer request. Slots past the last line
    // yield the blank line, so every sheet binds the same number of values; the returned reference
    // relies on lineas and vacia outliving the loop.
    auto linea = [&](int p) -> const LineaAnual& { return primera + p < n ? lineas[primera + p] : vacia; };
    // Values are bound by position: four keys, then six groups of activity, name and amount, then
    // six line numbers, 28 in all. Changing the column list means changing this order as well.
    QVariantList v{hoja, p.NIbrutos, p.AnioDDJJ, p.NroDDJJ};
    for (int i = 0; i < kLineasPorHoja; ++i) {
      const LineaAnual& l = linea(i);
      v << l.Actividad << l.Nombre.left(50) << l.Importe;
    }
    // The lines are numbered on across the sheets; an empty slot has no number.
    for (int i = 0; i < kLineasPorHoja; ++i) v << (primera + i < n ? QVariant(primera + i + 1) : QVariant());
    cn.Execute(insHoja, v);
    for (int mes = 1; mes <= 12; ++mes) {
      QVariantList m{hoja, mes, NombreMes(mes)};
      for (int i = 0; i < kLineasPorHoja; ++i) m << linea(i).Imponible[mes];
      cn.Execute(insRubroII, m);
    }
  }
  // The monthly figures belong to the whole declaration, not to a sheet, so they are stored once,
  // under the number of the last sheet.
  for (int mes = 1; mes <= 12; ++mes)
    cn.Execute(QStringLiteral("INSERT INTO tmpRubroIII (Hoja,Mes,Fecha,Impuesto,DifMinimo,Retenciones,Depositado) "
                              "VALUES (?,?,?,?,?,?,?)"),
               {hojas, mes, fechas[mes], imp.Impuesto[mes], imp.DifMinimo[mes], retenciones[mes], depositado[mes]});
  // Slot 13 of the arrays carries the year's figure beside the months in 1 to 12. An invalid issue
  // date is stored as Null, a valid one as ISO text.
  cn.Execute(QStringLiteral("INSERT INTO tmpTRubroIII (NIbrutos,AnioDDJJ,NroDDJJ,Impuesto,DifMinimo,Retenciones,"
                            "Depositado,OtrosPagos,Lugar,Fecha,NroControl) VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
             {p.NIbrutos, p.AnioDDJJ, p.NroDDJJ, imp.Impuesto[13], imp.DifMinimo[13], retenciones[13],
              depositado[13], otrosPagos, p.Lugar, p.Fecha.isValid() ? QVariant(p.Fecha.toString(Qt::ISODate)) : QVariant(),
              nroControl});
}

void Imprimir(const char* archivo, const QString& titulo) {
  report::ReportControl& c = core::CryImpresion();
  c.SetReportFile(Archivo(archivo));
  c.SetWindowTitle(titulo);
  c.Print();
}

}  // namespace

std::vector<LineaAnual> LeerLineas(db::Recordset& rs) {
  std::vector<LineaAnual> lineas;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    LineaAnual l;
    l.Actividad = rs.Long(QStringLiteral("Actividad"));
    l.Alicuota = rs.Long(QStringLiteral("Alicuota"));
    l.Nombre = rs.Text(QStringLiteral("Nombre"));
    l.Importe = rs.Double(QStringLiteral("Importe"));
    l.MontoMinimo = rs.Double(QStringLiteral("MontoMinimo"));
    l.MontoxUnidad = rs.Double(QStringLiteral("MontoxUnidad"));
    // Read with Value, as the units below are, and not with Double, which would turn a Null into
    // 0.
    l.Maximo = rs.Value(QStringLiteral("Maximo"));
    for (int m = 1; m <= 12; ++m) {
      l.Imponible[m] = rs.Double(QStringLiteral("Imponible%1").arg(m));
      l.Unidades[m] = rs.Value(QStringLiteral("Unidades%1").arg(m));
    }
    lineas.push_back(l);
  }
  return lineas;
}

bool Imprimir_DDJJ_Anual(const PedidoImpresion& p) {
  core::DataEnvironment& e = de();
  if (p.Lugar.isEmpty()) {
    Refusal(kSinLugar);
    return false;
  }
  // The recordset filled here serves twice: its row count decides the refusal, and LeerLineas
  // later walks it for the amounts.
  e.ImpresionDDJJMovAnual(p.NIbrutos, p.AnioDDJJ, p.NroDDJJ);
  if (e.rsImpresionDDJJMovAnual.RecordCount() <= 0) {
    Refusal(kSinMontos);
    return false;
  }
  // Only the presence of signing members matters here; their rows are not read in this routine.
  e.IntegrantesFirma(p.NIbrutos);
  if (e.rsIntegrantesFirma.RecordCount() <= 0) {
    Refusal(kSinIntegrantes);
    return false;
  }

  QString fallo;
  try {
    ui::Hourglass reloj;  // back to the pointer before on any way out, before a failure is shown
    const std::vector<LineaAnual> lineas = LeerLineas(e.rsImpresionDDJJMovAnual);
    const ImpuestoAnual imp = CalcularImpuesto(lineas);

    // Collects what the control number depends on besides the lines. It is filled alongside the
    // printing arrays, so the number and the printed figures come from the same reads.
    DatosControl datos;
    datos.NIbrutos = p.NIbrutos;
    datos.AnioDDJJ = p.AnioDDJJ;
    datos.NroDDJJ = p.NroDDJJ;
    datos.PeriodoDesde = p.PeriodoDesde;
    datos.PeriodoHasta = p.PeriodoHasta;

    // Withholdings count in the month of their advance, whatever their date.
    std::array<double, 14> retenciones{};
    e.RetencionesxDDJJ(p.NIbrutos, p.AnioDDJJ, p.NroDDJJ);
    datos.Retenciones = LeerRetenciones(e.rsRetencionesxDDJJ);
    for (const Retencion& r : datos.Retenciones) {
      // A withholding whose advance is outside 1 to 12 counts in the year's total only. With 100
      // in advance 3 and 50 in advance 0, slot 3 gets 100 and slot 13 gets 150. Without the range
      // check, an advance of 13 would be added to the total twice and a larger one would write
      // past the array.
      if (r.Anticipo >= 1 && r.Anticipo <= 12) retenciones[r.Anticipo] += r.ImporteRetenido;
      retenciones[13] += r.ImporteRetenido;
    }

    // Payments: a declaration without its payments row prints with none.
    std::array<double, 14> depositado{};
    std::array<QString, 13> fechas{};
    e.PagosDDJJAnual(p.NIbrutos, p.AnioDDJJ, p.NroDDJJ);
    db::Recordset& pagos = e.rsPagosDDJJAnual;
    if (pagos.HasCurrent()) {
      datos.OtrosPagos = pagos.Double(QStringLiteral("OtrosPagos"));
      for (int m = 1; m <= 12; ++m) {
        const QDate f = pagos.Date(QStringLiteral("Fecha_%1").arg(m));
        // A month without a valid date gets a null text, while its deposited amount is still read
        // and added to the total.
        fechas[m] = f.isValid() ? f.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        depositado[m] = pagos.Double(QStringLiteral("Depositado_%1").arg(m));
        datos.Depositado[m] = depositado[m];
        depositado[13] += depositado[m];
      }
    }

    e.ProveedoresxDDJJ(p.NIbrutos, p.AnioDDJJ, p.NroDDJJ);
    db::Recordset& prov = e.rsProveedoresxDDJJ;
    for (prov.MoveFirst(); !prov.Eof(); prov.MoveNext()) datos.NIBProveedores << prov.Text(QStringLiteral("NIBProv"));
    const bool hayProveedores = !datos.NIBProveedores.isEmpty();
    const bool hayRetenciones = !datos.Retenciones.empty();

    // Needs the withholdings, payments and providers already loaded, and has to come before the
    // tables are filled because the number is stored in tmpTRubroIII.
    const int nroControl = CalcularNroControl(datos, lineas);

    {
      // The inner block ends the transaction before any report runs, so the reports find committed
      // rows. An exception before Commit leaves the block without committing.
      db::Transaction tr(e.cn);
      LlenarTablas(p, lineas, imp, retenciones, depositado, fechas, datos.OtrosPagos, nroControl);
      tr.Commit();
    }

    if (hayProveedores) Imprimir("qzn1215-1.rpt", kTituloAnexoA);
    if (hayRetenciones) Imprimir("qzn1215-2.rpt", kTituloAnexoB);

    report::ReportControl& c = core::CryImpresion();
    c.SetReportFile(Archivo("qzn1215.rpt"));
    c.SetWindowTitle(kTituloFormulario);
    c.SelectSubreport(QString());
    // The connection is taken before either subreport is selected and then handed to both, so that
    // they read from the same database as the main report.
    const QString connect = c.Connect();
    c.SelectSubreport(QStringLiteral("QZN1215A"));
    c.SetConnect(connect);
    c.SelectSubreport(QStringLiteral("QZN1215b"));
    c.SetConnect(connect);
    c.Print();
    return true;
  } catch (const std::exception& err) {
    fallo = sys::TextoDe(err);
  }
  // Reached only after an exception; the successful path has already returned.
  ui::MsgBox(fallo, ui::vbCritical | ui::vbOKOnly, core::kTituloAtencion);
  return false;
}

}  // namespace annual_print
