/*
 * Saves one declaration as a diskette file, from the save dialog to the closing message box.
 * Grabar_Diskette gets a file name, has LeerFilasDiskette copy the rows out of the shared data
 * environment, passes them to ArmarDiskette and writes the resulting lines as bytes. The path is
 * chosen before any query runs, and the file is written only once all its lines exist. Failures
 * while reading, building or writing meet in the last handlers, which restore the pointer and show
 * the error.
 */
#include "annual_print/diskette_grabar.h"

#include <exception>
#include <memory>

#include "core/aviso.h"
#include "core/dataenvironment.h"
#include "platform/db/error.h"
#include "platform/sys/error.h"
#include "platform/sys/archivo.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/msgbox.h"
#include "shell/frmmenu.h"

namespace annual_print {

namespace {

// Reads from the recordset's current row forward and leaves it at its end. The rows are copies
// that hold the name list by shared pointer, so they stay usable after the recordset moves or
// closes. No rows give an empty list.
QList<Fila> Filas(db::Recordset& rs) {
  QList<Fila> filas;
  // The column names are looked up once for all the rows.
  const auto columnas = std::make_shared<const Fila::Columnas>(rs.FieldNames());
  const int n = static_cast<int>(columnas->nombres.size());
  filas.reserve(rs.RecordCount());
  for (; !rs.Eof(); rs.MoveNext()) {
    // The list starts with n Null values, and position i must match name i, because Fila finds a
    // value by its column's position.
    QList<QVariant> valores(n);
    QVariant* valor = valores.data();
    for (int i = 0; i < n; ++i) valor[i] = rs.Value(i);
    filas.emplace_back(columnas, std::move(valores));
  }
  return filas;
}

// Carries an error that ArmarDiskette returned as data into the same kind of handler as the thrown
// ones.
struct Falla {
  int numero;
  QString descripcion;
};

}  // namespace

QString TextoCancelado() { return QStringLiteral("Atención !!!  Cancelo la Exportación"); }

QString TextoSinContribuyente() {
  return QStringLiteral("Atención !!! Existen Problemas para la Grabación del diskette") + QChar(13) +
         QStringLiteral("Chequee que todos los datos del Contribuyente esten completos, Ej. Localidad, Barrio, etc.");
}

QString TextoExito(const QVariant& nibrutos, const QVariant& nombre, const QString& archivo) {
  return QStringLiteral("Se Exportó Exitosamente la DD.JJ. Anual del Contribuyente") + QChar(13) +
         nibrutos.toString() + QLatin1Char(' ') + nombre.toString() + QChar(13) + QStringLiteral(" en el archivo ") +
         archivo;
}

bool LeerFilasDiskette(const DeclaracionDiskette& d, FilasDiskette* filas) {
  core::DataEnvironment& de = core::de();
  const qint32 nib = static_cast<qint32>(d.NIbrutos), anio = static_cast<qint32>(d.AnioDDJJ),
               nro = static_cast<qint32>(d.NroDDJJ);
  de.GrabaDSKDDJJAnual(nib);
  const QList<Fila> contribuyente = Filas(de.rsGrabaDSKDDJJAnual);
  // Tested before filas is first written, which keeps the caller's rows intact on false. Only the
  // first taxpayer row is used.
  if (contribuyente.isEmpty()) return false;
  filas->contribuyente = contribuyente.first();
  de.MontosImponiblesDDJJAnual(nib, anio, nro);
  filas->montos = Filas(de.rsMontosImponiblesDDJJAnual);
  de.PagosDDJJAnual(nib, anio, nro);
  filas->pagos = Filas(de.rsPagosDDJJAnual);
  de.RetencionesxDDJJ(nib, anio, nro);
  filas->retenciones = Filas(de.rsRetencionesxDDJJ);
  de.ProveedoresxDDJJ(nib, anio, nro);
  filas->proveedores = Filas(de.rsProveedoresxDDJJ);
  de.IntegrantesFirma(nib);
  filas->integrantes = Filas(de.rsIntegrantesFirma);
  return true;
}

void Grabar_Diskette(const DeclaracionDiskette& d) {
  ui::CommonDialog propio;
  core::frmMenu* menu = core::MenuPrincipal();
  // The dialog may be shared with the main window, so its name, extension and filter are set again
  // on each call.
  ui::CommonDialog& dialogo = menu ? menu->CommonDialog1 : propio;
  try {
    const QString extension = ExtensionDiskette(d.AnioDDJJ, d.NroDDJJ);
    dialogo.FileName = NombreDiskette(d.NIbrutos);
    dialogo.DefaultExt = extension;
    dialogo.Filter = FiltroDiskette(extension);
    // Makes a cancel arrive as the Cancelled exception caught below.
    dialogo.CancelError = true;
    dialogo.ShowSave();
  } catch (const ui::CommonDialog::Cancelled&) {
    ui::SetMousePointer(ui::MousePointer::Default);
    ui::MsgBox(TextoCancelado(), ui::vbOKOnly);
    return;
  }
  const QString archivo = dialogo.FileName;
  if (archivo.isEmpty()) return;

  // Each box below is preceded by a return to the default pointer.
  ui::SetMousePointer(ui::MousePointer::Hourglass);
  try {
    FilasDiskette filas;
    if (!LeerFilasDiskette(d, &filas)) {
      ui::SetMousePointer(ui::MousePointer::Default);
      ui::MsgBox(TextoSinContribuyente(), ui::vbCritical | ui::vbOKOnly, core::kTituloAtencion);
      return;
    }

    const ArchivoDiskette a = ArmarDiskette(d, filas);
    // A Null in a summed column, for example, ends in a box titled "Error 94", and no file is
    // written.
    if (!a.Ok()) throw Falla{a.ErrorNumero, a.ErrorDescripcion};
    // Whole or not at all: a disk that fills half way leaves the earlier file as it was.
    sys::EscribirArchivo(archivo, BytesDiskette(a.lineas));
    ui::SetMousePointer(ui::MousePointer::Default);
    ui::MsgBox(TextoExito(filas.contribuyente.value(QStringLiteral("NIbrutos")),
                          filas.contribuyente.value(QStringLiteral("Nombre")), archivo),
               ui::vbInformation | ui::vbOKOnly, QStringLiteral("Proceso Terminado"));
  } catch (const Falla& e) {
    ui::SetMousePointer(ui::MousePointer::Default);
    ui::MsgBox(e.descripcion, ui::vbCritical | ui::vbOKOnly, QStringLiteral("Error %1").arg(e.numero));
  } catch (const sys::Error& e) {  // the data layer's, or the file's
    ui::SetMousePointer(ui::MousePointer::Default);
    ui::MsgBox(e.Description(), ui::vbCritical | ui::vbOKOnly, QStringLiteral("Error %1").arg(e.Number()));
  } catch (const std::exception& e) {
    // A standard exception carries no number, hence the fixed 0.
    ui::SetMousePointer(ui::MousePointer::Default);
    ui::MsgBox(sys::TextoDe(e), ui::vbCritical | ui::vbOKOnly, QStringLiteral("Error 0"));
  }
}

}  // namespace annual_print
