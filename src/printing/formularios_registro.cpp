/*
 * Decides whether a registration form may be printed and lays its data out as rows for the work
 * tables, without touching the window or the database. The caller uses LeeActividades and
 * LeeIntegrantes to know which registers to load into a DatosFormulario, passes it to
 * RevisarFormulario, and only then asks FilasFormulario for the rows. The form's index steers all
 * of these functions, so a new form has to be considered in each of them. Body and header rows are
 * tied together by the sheet number in Hoja.
 */
#include "printing/formularios_registro.h"

#include <algorithm>

namespace printing {

const QString kSinContribuyente = QStringLiteral("Atención !!! No Existe ningun Contribuyente seleccionado");
const QString kSinFormulario = QStringLiteral("Atención !!! Debe seleccionar un Formulario a Imprimir");
const QString kNumeroNoValido = QStringLiteral("Atención !!! El Nº de Contribuyente no es Válido");
const QString kContribuyenteInscripto = QStringLiteral(
    "Atención !!! Esta intentando emitir un comprobante de inscripción para un Contribuyente Inscripto");
const QString kSinLugar = QStringLiteral("Atención !!! Debe ingresar donde fué emitido");
const QString kSinFecha = QStringLiteral("Atención !!!  La Fecha de Emisión no debe ser nula");
const QString kSinActividades = QStringLiteral("Atención !!! El contribuyente no posee Actividades cargadas");
const QString kSinIntegrantes = QStringLiteral("Atención !!! No posee Integrantes de Firma");
const QString kSinFechaCese = QStringLiteral(
    "Atención !!!  Debe ingresar la Fecha y Motivo de Cese de Actividades en el contribuyente");

namespace {

// Columnas numbers the column groups up to these counts, so a larger value needs matching columns
// in the work tables, which now run to Actividad6 and NombreC3.
constexpr int kActividadesPorHoja = 6;
constexpr int kIntegrantesPorHoja = 3;
constexpr int kNomencladorFormulario = 3;  // only activities of this code list go on the registration forms
constexpr qint64 kPrimerNumeroInscripto = 1000;

// Object names of controls in frmImpresion, which looks them up by this text to move the focus;
// they have to be renamed in both places together.
const QString kLugar = QStringLiteral("txtEmitidoEn");
const QString kFecha = QStringLiteral("dpFechaEmision");

QString Fecha(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// A document: its type, one blank, its number; nothing when there is no type.
QString Documento(const QString& tipo, const QVariant& numero) {
  if (tipo.isEmpty()) return QString();
  return tipo + QLatin1Char(' ') + numero.toString();
}

std::optional<Rechazo> Numero(const DatosFormulario& d) {
  // 999 is refused and 1000 passes. No control is named because the number is not typed in the
  // window.
  if (d.nibrutos < kPrimerNumeroInscripto) return Rechazo{kNumeroNoValido, QString()};
  return std::nullopt;
}

std::optional<Rechazo> LugarYFecha(const DatosFormulario& d) {
  // The place is checked before the date, so when both are missing the message and the focus are
  // those of the place.
  if (d.lugar.isEmpty()) return Rechazo{kSinLugar, kLugar};
  if (!d.fecha.isValid()) return Rechazo{kSinFecha, kFecha};
  return std::nullopt;
}

// Returns the first refusal in the list. The checks have all run by the time this is called, so
// none may rely on an earlier one having passed; their order only decides which message is shown.
std::optional<Rechazo> Primero(std::initializer_list<std::optional<Rechazo>> revisiones) {
  for (const auto& r : revisiones)
    if (r) return r;
  return std::nullopt;
}

// Builds the column names in the order in which Hojas appends the values: "Hoja" with the group
// Doc, Nombre and 2 groups gives Hoja, Doc1, Nombre1, Doc2, Nombre2.
QStringList Columnas(const QStringList& fijas, const QStringList& grupo, int grupos) {
  QStringList c = fijas;
  for (int g = 1; g <= grupos; ++g)
    for (const QString& nombre : grupo) c << nombre + QString::number(g);
  return c;
}

// Same order and count as the values of ValoresActividad; a change to one needs the same change in
// the other.
const QStringList kGrupoActividad = {QStringLiteral("Actividad"), QStringLiteral("Nombre"), QStringLiteral("FechaInicio"),
                                     QStringLiteral("FechaFinal"), QStringLiteral("TipoAct")};
// Same order and count as the values of ValoresIntegrante.
const QStringList kGrupoIntegrante = {QStringLiteral("Doc"),          QStringLiteral("Nombre"),
                                      QStringLiteral("Domicilio"),    QStringLiteral("Cargo"),
                                      QStringLiteral("EstadoCivil"),  QStringLiteral("DocC"),
                                      QStringLiteral("NombreC")};

QVariantList ValoresActividad(const ActividadRegistrada* a) {
  // An empty slot still returns a value for every column of its group, otherwise the values of the
  // row would no longer line up with its columns.
  if (!a) return {qint64(0), QString(), QString(), QString(), QString()};
  // An activity that goes on writes ten blanks as its end date, the width of dd/MM/yyyy, unlike
  // the empty text of an unused slot. Every type other than 1 is written as S.
  return {a->actividad, a->nombre, Fecha(a->inicio), a->fin.isValid() ? Fecha(a->fin) : QString(10, QLatin1Char(' ')),
          a->tipoActividad == 1 ? QStringLiteral("P") : QStringLiteral("S")};
}

QVariantList ValoresIntegrante(const IntegranteRegistrado* i, bool conCodigoPostal) {
  // An unused slot writes 0 as marital status, whereas a real member without one writes Null.
  if (!i) return {QString(), QString(), QString(), QString(), qint64(0), QString(), QString()};
  QString domicilio = i->domicilio;
  // With codes 1234 and 1 the address ends in " (1234-1)".
  if (conCodigoPostal)
    domicilio += QStringLiteral(" (") + i->codPostal.toString() + QLatin1Char('-') + i->codSubPostal.toString() +
                 QLatin1Char(')');
  // A member without a marital status writes Null, never an empty value into a number column.
  const QVariant estado = i->estadoCivil.isNull() ? QVariant() : QVariant(i->estadoCivil.toLongLong());
  return {Documento(i->tipoDoc, i->nroDoc), i->nombre, domicilio, i->cargo, estado,
          Documento(i->tipoDocC, i->nroDocC), i->nombreC};
}

// Sheets of `porHoja` entries: one row per sheet, sheets numbered from 1, empty slots blank.
template <typename T, typename Valores>
QList<FilaTrabajo> Hojas(const QString& tabla, const QStringList& columnas, const QList<T>& lista, int porHoja,
                         Valores valores) {
  QList<FilaTrabajo> filas;
  // Seven activities at six per sheet give sheet 1 full and sheet 2 with one entry and five blank
  // slots. An empty list gives no rows at all.
  for (int p = 0, hoja = 1; p < lista.size(); p += porHoja, ++hoja) {
    FilaTrabajo f{tabla, columnas, {hoja}};
    // k runs past the end of the list on the last sheet; the null pointer asks for the blank
    // values of the slot.
    for (int k = p; k < p + porHoja; ++k) f.valores << valores(k < lista.size() ? &lista[k] : nullptr);
    filas << f;
  }
  return filas;
}

}  // namespace

const QList<FormularioInfo>& Formularios() {
  // Built on the first call and never changed, so the pointers that BuscarFormulario hands out
  // stay valid. Each report file starts with a backslash because it is appended directly to the
  // program's folder.
  static const QList<FormularioInfo> f = {
      {kInscripcion, QStringLiteral("Solicitud de Inscripción"), QStringLiteral("Formulario F. A1219"),
       QStringLiteral("\\qzn1219.rpt"), true},
      {kReinscripcion, QStringLiteral("Solicitud de Reinscripción / Modificación de Datos"),
       QStringLiteral("Formulario F. A1219"), QStringLiteral("\\qzn1219.rpt"), true},
      {kCertificadoCumplimiento, QStringLiteral("Solicitud de Certificado de Cumplimiento Fiscal "),
       QStringLiteral("Formulario F. A1223"), QStringLiteral("\\qzn1223.rpt"), false},
      {kFacilidadesPago, QStringLiteral("Solicitud de Facilidades de Pago"), QStringLiteral("Formulario F. A1222"),
       QStringLiteral("\\qzn1222.rpt"), false},
      {kBaja, QStringLiteral("Solicitud de Baja en Registros "), QStringLiteral("Formulario F. A1220"),
       QStringLiteral("\\qzn1220.rpt"), true},
      {kBonificacion, QStringLiteral("Constancia de Bonificación al Contribuyente Cumplidor"),
       QStringLiteral("Formulario F. A1226"), QStringLiteral("\\qzn1226.rpt"), false},
  };
  return f;
}

// Searches by index and not by position, since the indices have a gap: kBonificacion is 7 but
// stands sixth in the list.
const FormularioInfo* BuscarFormulario(int indice) {
  for (const FormularioInfo& f : Formularios())
    if (f.indice == indice) return &f;
  return nullptr;
}

// Has to cover every form whose checks in RevisarFormulario require activities; one left out here
// would arrive with an empty list and be refused.
bool LeeActividades(int formulario) {
  return formulario == kInscripcion || formulario == kReinscripcion || formulario == kCertificadoCumplimiento ||
         formulario == kBonificacion;
}

bool LeeIntegrantes(int formulario) {
  return formulario == kInscripcion || formulario == kReinscripcion || formulario == kBaja;
}

std::optional<Rechazo> RevisarFormulario(const DatosFormulario& d) {
  const auto actividades = [&]() -> std::optional<Rechazo> {
    if (d.actividades.isEmpty()) return Rechazo{kSinActividades, QString()};
    return std::nullopt;
  };
  const auto integrantes = [&]() -> std::optional<Rechazo> {
    if (d.integrantes.isEmpty()) return Rechazo{kSinIntegrantes, QString()};
    return std::nullopt;
  };
  switch (d.formulario) {
    case kInscripcion:
      // Comes before the shared checks, so this message wins even when the place is empty; after
      // it the registration follows the same path as the re-registration.
      if (d.nibrutos > kPrimerNumeroInscripto) return Rechazo{kContribuyenteInscripto, kLugar};
      [[fallthrough]];
    case kReinscripcion:
      return Primero({LugarYFecha(d), actividades(), integrantes()});
    case kCertificadoCumplimiento:
    case kBonificacion:
      return Primero({Numero(d), LugarYFecha(d), actividades()});
    case kFacilidadesPago:
      return Primero({Numero(d), LugarYFecha(d)});
    case kBaja:
      // The cessation date belongs to the taxpayer's record and not to this window, so no control
      // gets the focus.
      if (!d.fechaCese.isValid()) return Rechazo{kSinFechaCese, QString()};
      return Primero({Numero(d), LugarYFecha(d), integrantes()});
    default:
      // Also reached with kNingunFormulario, the value before a choice is made.
      return Rechazo{kSinFormulario, QString()};
  }
}

QList<FilaTrabajo> FilasFormulario(const DatosFormulario& d, const QDate& hoy) {
  QList<FilaTrabajo> filas;
  // Counts the sheets of the print and so the header rows written at the end; with none, no header
  // is written.
  int hojas = 0;
  const bool registro = d.formulario == kInscripcion || d.formulario == kReinscripcion;

  if (registro) {
    QList<ActividadRegistrada> lista;
    // RevisarFormulario looks at the unfiltered activities, so this list can still come out empty;
    // the member sheets alone then set the number of sheets.
    for (const ActividadRegistrada& a : d.actividades)
      if (a.nomenclador == kNomencladorFormulario) lista << a;
    const QList<FilaTrabajo> act =
        Hojas(QStringLiteral("tmp1219Body1"), Columnas({QStringLiteral("Hoja")}, kGrupoActividad, kActividadesPorHoja),
              lista, kActividadesPorHoja, ValoresActividad);
    filas << act;
    hojas = static_cast<int>(act.size());
  } else if ((d.formulario == kCertificadoCumplimiento || d.formulario == kBonificacion) && !d.actividades.isEmpty()) {
    // Only the first activity, whatever its code list, and no end date.
    const QVariantList v = ValoresActividad(&d.actividades.first());
    // The positions are those of ValoresActividad; v[3], the end date, is skipped.
    filas << FilaTrabajo{QStringLiteral("tmp1219Body1"),
                         {QStringLiteral("Hoja"), QStringLiteral("Actividad1"), QStringLiteral("Nombre1"),
                          QStringLiteral("FechaInicio1"), QStringLiteral("TipoAct1")},
                         {1, v[0], v[1], v[2], v[4]}};
    hojas = 1;
  } else if (d.formulario == kFacilidadesPago) {
    // This form has no body rows, just one header row.
    hojas = 1;
  }

  if (registro || d.formulario == kBaja) {
    // The registration forms add the postal code to each member's address; the cessation form
    // prints the address alone.
    const QList<FilaTrabajo> miembros = Hojas(
        QStringLiteral("tmp1219Body2"), Columnas({QStringLiteral("Hoja")}, kGrupoIntegrante, kIntegrantesPorHoja),
        d.integrantes, kIntegrantesPorHoja,
        [registro](const IntegranteRegistrado* i) { return ValoresIntegrante(i, registro); });
    filas << miembros;
    // The longer body decides: 8 activities fill 2 sheets and 7 members fill 3, so 3 headers are
    // written and sheet 3 has no activity row.
    hojas = registro ? std::max(hojas, static_cast<int>(miembros.size())) : static_cast<int>(miembros.size());
  }

  QStringList columnas = {QStringLiteral("Hoja"),      QStringLiteral("NIbrutos"), QStringLiteral("TipoForm"),
                          QStringLiteral("FechaCese"), QStringLiteral("CausaCese"), QStringLiteral("Lugar"),
                          QStringLiteral("Fecha")};
  const bool conObservaciones = d.formulario != kFacilidadesPago;
  if (conObservaciones) columnas << QStringLiteral("Observaciones");
  // The cessation form alone carries the taxpayer's own cessation date and cause; the others write
  // hoy and 1 in those columns.
  const bool baja = d.formulario == kBaja;
  // A ceased taxpayer without a cause writes Null, never an empty value into a number column.
  const QVariant causa = baja ? (d.causaCese.isNull() ? QVariant() : QVariant(d.causaCese.toLongLong())) : QVariant(1);
  for (int hoja = 1; hoja <= hojas; ++hoja) {
    QVariantList v = {hoja, d.nibrutos, d.formulario, baja ? d.fechaCese : hoy, causa, d.lugar, d.fecha};
    // Appended last, just as its column was added last.
    if (conObservaciones) v << d.observaciones;
    filas << FilaTrabajo{QStringLiteral("tmp1219Head"), columnas, v};
  }
  return filas;
}

}  // namespace printing
