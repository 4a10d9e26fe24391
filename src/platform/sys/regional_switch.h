#pragma once
// Switching the program's number and date formats to "." decimals and "," thousands at start-up, and
// back at exit. Only the formats of this process change (sys::Regional()); the user's system-wide
// settings are never touched, and the restore puts back exactly the formats the user had at start.
//
// Both routines report the same way: the result says whether every separator is in
// force afterwards, and `mensaje` receives the message of the last item that could not be set (it is
// left as it was when every item was set). Nothing is shown here; the caller decides whether to show it.
#include <QString>

namespace sys {

// Puts in force: short date "dd/MM/yyyy", long date "dddd, d' de 'MMMM' de 'yyyy", decimal ".",
// thousands ",", time "HH:mm:ss", monetary "." and ",", currency "$".
bool Setear_Configuracion_Regional(QString& mensaje);

// Puts back the user's formats as captured at start (UserFormats()), every item of them.
bool Restaurar_Configuracion_Regional(QString& mensaje);

}  // namespace sys
