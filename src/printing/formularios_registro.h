#pragma once
// The official forms that the registers fill (frmImpresion): which forms there are, the checks a print
// makes before writing, and the rows it writes into the work tables tmp1219Head, tmp1219Body1 and
// tmp1219Body2. Plain records in, plain rows out: the window reads the taxpayer, its activities and its
// firm members, asks RevisarFormulario and writes FilasFormulario in their order.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "core/rechazo.h"

namespace printing {

// FormularioSeleccionado before any form is chosen.
inline constexpr int kNingunFormulario = 10;

// The forms by the index of their option button.
enum Formulario : int {
  kInscripcion = 0,
  kReinscripcion = 1,
  kCertificadoCumplimiento = 2,
  kFacilidadesPago = 3,
  kBaja = 4,
  kBonificacion = 7,
};

struct FormularioInfo {
  int indice = 0;
  QString opcion;        // the option button's caption
  QString titulo;        // the report window's title
  QString archivo;       // the report file under the program's folder ("\qzn1219.rpt")
  bool observaciones = false;  // whether the observations box is enabled for it
};

// The six forms in the order of their option buttons.
const QList<FormularioInfo>& Formularios();
// The form of that index; nullptr for none.
const FormularioInfo* BuscarFormulario(int indice);

// An activity of the taxpayer as the command ActividadesxContribuyente lists it.
struct ActividadRegistrada {
  int nomenclador = 0;
  int tipoActividad = 0;  // 1: principal
  qint64 actividad = 0;
  QString nombre;
  QDate inicio;  // invalid when none
  QDate fin;     // invalid while the activity goes on
};

// A firm member as the command IntegrantesFirma lists it.
struct IntegranteRegistrado {
  QString tipoDoc;  // the document type's abbreviation
  QVariant nroDoc;
  QString nombre;
  QVariant codPostal;
  QVariant codSubPostal;
  QString domicilio;
  QString cargo;
  QVariant estadoCivil;  // Null when the member has none
  QString tipoDocC;      // the spouse's document type; empty when there is no spouse document
  QVariant nroDocC;
  QString nombreC;
};

// What a print reads: the chosen form, the active taxpayer, the window's entries and the registers.
struct DatosFormulario {
  int formulario = kNingunFormulario;
  qint64 nibrutos = 0;
  QDate fechaCese;     // invalid when the taxpayer has not ceased
  QVariant causaCese;  // Null when it has no cause
  QString lugar;
  QDate fecha;  // invalid when the date picker holds none
  QString observaciones;
  QList<ActividadRegistrada> actividades;
  QList<IntegranteRegistrado> integrantes;
};

// A refusal: its message and the control that takes the focus (empty: the focus stays).
using core::Rechazo;

// The messages of the refusals.
extern const QString kSinContribuyente;
extern const QString kSinFormulario;
extern const QString kNumeroNoValido;
extern const QString kContribuyenteInscripto;
extern const QString kSinLugar;
extern const QString kSinFecha;
extern const QString kSinActividades;
extern const QString kSinIntegrantes;
extern const QString kSinFechaCese;

// The chosen form's own checks, in the order the print makes them; nothing when the form may print.
std::optional<Rechazo> RevisarFormulario(const DatosFormulario& d);

// Whether the form reads the taxpayer's activities, or its firm members.
bool LeeActividades(int formulario);
bool LeeIntegrantes(int formulario);

// One row to write: the table, its columns and the values in the same order.
struct FilaTrabajo {
  QString tabla;
  QStringList columnas;
  QVariantList valores;
};

// The work-table rows of a form that passed its checks, in the order of writing: activity sheets,
// member sheets, header rows. hoy is the date written as FechaCese of every form but the cessation.
QList<FilaTrabajo> FilasFormulario(const DatosFormulario& d, const QDate& hoy);

}  // namespace printing
