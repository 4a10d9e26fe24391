#pragma once
// The work of the updater, apart from its window: the schema upgrade of the user's database, the
// installation of the bar-code font and the refresh of the agency's reference tables from the update
// database. Each database phase runs in one transaction of its own and makes all its changes or none.
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/sys/restos.h"

namespace db {
class Connection;
}

namespace actualizacion {

inline const QString kBaseUsuario = sys::kArchivoBase;
inline const QString kBaseActualizacion = QStringLiteral("aVORKAL.mdb");
inline const QString kArchivoFuente = QStringLiteral("Bc128abt.ttf");

// The ranges of the reference rows that a refresh replaces; the update database holds no others.
constexpr int kAnioDesde = 2004;            // code lists per year and due dates from this year on
constexpr int kParametrosDesde = 12;        // parameters whose type is above this one
constexpr int kAnioAlicuotas = 2017;        // the rates of this year
constexpr int kNomencladorReemplazado = 3;  // the code list delivered whole

// ---- Schema phase.

struct ResultadoEsquema {
  bool temporalAusente = false;  // tmp1219Body1 was not there before the run
  bool agregoBarras = false;     // a bar-code column of tmpHeadDDJJMensual was added
};

// Rebuilds tmp1219Body1 empty, adds every missing column of tmpHeadDDJJMensual, tmpHoja, Contribuyentes
// and ActividadesContribuyente (names compared without regard to case; existing columns are never
// touched) and the work table tmpMovDDJJMensual when it is missing, in one transaction that is committed
// before it returns. Errors are db::DbError; nothing is changed then.
ResultadoEsquema ActualizarEsquema(db::Connection& cn);

// ---- The bar-code font.

// Runs a program with its arguments and gives its exit code (-1 when it could not run).
using Ejecutor = std::function<int(const QString& programa, const QStringList& argumentos)>;
Ejecutor EjecutorSistema();

// The user's fonts folder: $XDG_DATA_HOME/fonts, by default ~/.local/share/fonts.
QString CarpetaFuentes();
// Copies the file into the folder (made when missing), replacing one of the same name whole or not at
// all; a failure is silent and leaves the earlier copy as it was.
void CopiaArchivo(const QString& origen, const QString& carpetaDestino);
// Makes the fonts of the folder known to the system (fc-cache -f on it); a failure is silent.
void RegistraFuente(const QString& carpeta, const Ejecutor& ejecutar);
// Both, for the font file of the program folder.
void InstalarFuente(const QString& carpetaPrograma, const Ejecutor& ejecutar);

// ---- Reference-table refresh.

// Called with the bar's value and maximum: rates, due dates, neighbourhoods and streets, one step a row.
using Avance = std::function<void(int valor, int maximo)>;

// Refreshes the reference tables of the user's database from the update database (opened read-only,
// never created) in one transaction, begun before the update database is opened; commits at the end.
// Errors are db::DbError (or the conversion error of a due date); nothing is changed then.
void RefrescarTablas(db::Connection& usuario, const QString& rutaActualizacion, const Avance& avance = {});

}  // namespace actualizacion
