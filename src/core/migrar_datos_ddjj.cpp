#include "core/migrar_datos_ddjj.h"

#include "platform/ui/msgbox.h"

int Valor_Inicial(const QString& texto) {
  const QString t = texto.trimmed();
  int i = 0;
  while (i < t.size() && i < 9 && t[i].isDigit() && t[i].unicode() < 128) ++i;
  return t.left(i).toInt();
}

void Migrar_Datos_DDJJ(const QString& pAnioDDJJ, const QString& pNroDDJJ) {
  const int nro = Valor_Inicial(pNroDDJJ);
  if (nro == 0) return;
  const int anio = Valor_Inicial(pAnioDDJJ);
  const int anterior = nro - 1;
  const QString pregunta = QStringLiteral("¿Confirma que se actualicen los datos de la DD.JJ. ") + pAnioDDJJ +
                           QStringLiteral("/") + pNroDDJJ + QStringLiteral(" con la DD.JJ. ") +
                           QString::number(anio) + QStringLiteral("/") + QString::number(anterior) +
                           QStringLiteral(" ?");
  if (ui::MsgBox(pregunta, ui::vbYesNo | ui::vbCritical | ui::vbDefaultButton2, QStringLiteral("Migración de Datos")) !=
      ui::vbYes)
    return;
  // The copy of the rows follows.
}
