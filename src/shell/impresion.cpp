/*
 * Builds the report control on the first call and configures it fully before any caller receives
 * it.
 */
#include "shell/impresion.h"

#include "core/dataenvironment.h"
#include "core/numero_inscripcion.h"

namespace core {

const QString kConnectImpresion = QStringLiteral("VORKAL.mdb;pwd=zqk");

report::ReportControl& CryImpresion() {
  static report::ReportControl* control = [] {
    auto* c = new report::ReportControl();
    c->SetConnect(kConnectImpresion);
    c->SetNamedFormat(kFormatoNumeroInscripcion, &TextoNumeroInscripcion);
    c->SetConnection([]() -> db::Connection& {
      de().EnsureOpen();
      return de().cn;
    });
    return c;
  }();
  // Nothing here deletes the control, so the reference stays usable even during static destruction
  // at exit.
  return *control;
}

}  // namespace core
