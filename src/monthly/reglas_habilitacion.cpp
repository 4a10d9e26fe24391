#include "monthly/reglas_habilitacion.h"

namespace monthly {

namespace {

void Poner(QHash<QString, bool>& h, std::initializer_list<const char*> nombres, bool habilitado) {
  for (const char* n : nombres) h.insert(QLatin1String(n), habilitado);
}

}  // namespace

QHash<QString, bool> Habilitacion(const EstadoMensual& e) {
  QHash<QString, bool> h;
  const Edicion ed = e.edicion;
  const bool consulta = ed == Edicion::Ninguna;
  const bool anticipo = ed == Edicion::Anticipo;

  // Tabs: while browsing, the declarations always, the advances when there is a declaration, the
  // amounts and withholdings when there is an advance; during an edit, only the edited one.
  h.insert(QStringLiteral("tab_0"), consulta);
  h.insert(QStringLiteral("tab_1"), consulta ? e.hayAnuales : anticipo);
  h.insert(QStringLiteral("tab_2"), consulta ? e.hayAnticipos : ed == Edicion::Montos);
  h.insert(QStringLiteral("tab_3"), consulta ? e.hayAnticipos : ed == Edicion::Retenciones);
  // Frames: all while browsing, only the edited one during an edit.
  h.insert(QStringLiteral("Frame1"), consulta || anticipo);
  h.insert(QStringLiteral("Frame2"), consulta || ed == Edicion::Montos);
  h.insert(QStringLiteral("Frame3"), consulta || ed == Edicion::Retenciones);

  // Browsing: the grids, the choice of taxpayer and declaration, and leaving.
  Poner(h, {"DataGrid1", "cmdOtroContrib", "cmdNDDJJ", "DataGrid3", "DataGrid2", "DataGrid4", "cmdSalir"}, consulta);
  // The changes, only on the latest declaration and the newest version of the month.
  const bool permitido = consulta && e.hayAnuales && e.esUltimaDDJJ && e.esUltimoAnticipo;
  Poner(h, {"cmdAgregar", "cmdBorrar", "cmdImprimirAnticipo", "cmdAgregarMI", "cmdModifMI", "cmdBajasMI",
            "cmdAgregarR", "cmdModifR", "cmdBorrarR"},
        permitido);
  h.insert(QStringLiteral("cmdActualiza"), consulta && e.hayAnticipos && e.anticipoActualizable);

  // The advance being added: its month, and Save while the month may take a new version.
  h.insert(QStringLiteral("txtAnticipo"), anticipo);
  h.insert(QStringLiteral("txtNroAnticipo"), false);
  h.insert(QStringLiteral("cmdGrabar"), anticipo && !e.numeracionRechazada);
  h.insert(QStringLiteral("cmdCancelar"), anticipo);

  return h;
}

}  // namespace monthly
