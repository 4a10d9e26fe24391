#pragma once
// The report control through which every official form is printed: CryImpresion of the main window.
// One object for the whole run, reached here whether or not the main window exists, so that a window
// tested on its own prints through the same control. It reads through the data environment's
// connection (opened on demand), so work tables written inside an open transaction are printed.
#include <QString>

#include "platform/report/control.h"

namespace core {

// The connect text the control holds from the start: the database file and its password.
extern const QString kConnectImpresion;  // "VORKAL.mdb;pwd=zqk"

report::ReportControl& CryImpresion();

}  // namespace core
