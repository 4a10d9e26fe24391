#pragma once
// Writing the annual declaration's diskette file from the printing window: the save dialog, the
// taxpayer query, the commands' rows, the file saved whole or not at all, and the boxes.
#include "annual_print/diskette.h"

namespace annual_print {

// The texts of the boxes.
QString TextoCancelado();
QString TextoSinContribuyente();
QString TextoExito(const QVariant& nibrutos, const QVariant& nombre, const QString& archivo);

// Runs the taxpayer query and the five record commands of declaration d and hands over their rows;
// false, leaving filas untouched, when the taxpayer query returns nothing.
bool LeerFilasDiskette(const DeclaracionDiskette& d, FilasDiskette* filas);

// Writes the file of declaration d. The save dialog is the main window's common dialog (or a dialog of
// its own when there is no main window); it proposes the name without its extension, adds the extension
// and asks before it replaces an existing file of that name. Its cancel (a "No" to that question and then
// Cancel included) shows the cancel box and an empty name ends quietly.
// The taxpayer query runs before the file is touched, and the file is written through a save file, so a
// refusal, a cancel or a failure neither creates a file nor changes an existing one.
void Grabar_Diskette(const DeclaracionDiskette& d);

}  // namespace annual_print
