#pragma once
// Input boxes, the open/save file dialog, showing a window modally and the screen's mouse pointer.
//
// In test mode (the message boxes' switch, ui::testing::SetTestMode) nothing here ever blocks: input
// boxes and file dialogs take their answers from queues and are logged, and a window shown modally is
// shown, handed to the handler a test registered for its objectName, and closed again. The log of these
// dialogs is kept apart from the message boxes' log.
#include <QList>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace ui {

// Asks for a line of text. A box without a title of its own shows the program's title "VORKAL".
// Cancel gives "".
QString InputBox(const QString& prompt, const QString& title = QString(),
                 const QString& defaultValue = QString());

// The file dialogs. `filter` may be written as the common dialog wanted it ("Texto (*.txt)|*.txt|Todos
// (*.*)|*.*") or as Qt does ("Texto (*.txt);;Todos (*)"). The dialog opens in `initialDir` with
// `defaultName` proposed. Cancel gives "", otherwise the absolute path chosen.
//
// A save adds `defaultExt` (with or without its dot) to a name typed without an extension and gives back
// the path of the file that will be written. Whenever that file exists, however the name was typed, the
// dialog asks "<name> ya existe. ¿Desea reemplazarlo?" (Sí/No, No by default); "No" keeps the dialog open
// for another name. In test mode the question is a message box (answered from its queue) and each
// queued file name is one name typed: after a "No" the next queued name is taken, none left is Cancel.
QString GetOpenFileName(const QString& title, const QString& filter = QString(),
                        const QString& initialDir = QString(), const QString& defaultName = QString());
QString GetSaveFileName(const QString& title, const QString& filter = QString(),
                        const QString& initialDir = QString(), const QString& defaultName = QString(),
                        const QString& defaultExt = QString());

// The common file dialog of the main window: one object that keeps its properties between uses, so a
// use that sets nothing finds what the previous one left.
class CommonDialog {
 public:
  static constexpr int kCancelErrorNumber = 32755;
  // Thrown by ShowSave/ShowOpen on Cancel while CancelError is true.
  struct Cancelled {
    int Number() const { return kCancelErrorNumber; }
  };

  QString FileName;     // proposed before showing; the chosen full path after ("" when cancelled)
  QString DefaultExt;   // without the dot; added to a chosen name that has no extension (a save asks
                        // about the file with it, see GetSaveFileName)
  QString Filter;       // see GetOpenFileName
  QString DialogTitle;  // empty: "Guardar como" / "Abrir"
  QString InitDir;      // empty: the folder of FileName, else the current folder
  bool CancelError = false;

  // Each returns true when a name was chosen.
  bool ShowSave();
  bool ShowOpen();

 private:
  bool Finish(const QString& chosen);
};

// Shows a window modally and returns its result (QDialog::Accepted or Rejected) once it is hidden or
// closed. A window with Qt::WA_DeleteOnClose is gone afterwards; any other stays loaded for the caller to
// read and delete.
int ShowModal(QDialog* window);

// The screen's mouse pointer: the busy hourglass or the default pointer.
enum class MousePointer { Default, Hourglass };
void SetMousePointer(MousePointer pointer);
MousePointer CurrentMousePointer();

// The hourglass for the life of the object; the pointer in force before comes back at its end.
class Hourglass {
 public:
  Hourglass();
  ~Hourglass();
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;

 private:
  MousePointer previous_;
};

namespace testing {

// One dialog as it was answered in test mode.
//   kind "InputBox": prompt, title, value = the default text, answer = the text returned.
//   kind "Open"/"Save": prompt = the filter, title, value = the proposed path, answer = the path returned
//   (one record for the dialog, however many names were typed in it).
//   kind "ShowModal": prompt = the window's objectName, title = its window title, answer = "handled" when
//   a handler ran, "closed" when none was registered; "refused close" is appended when the window would
//   not close and had to be hidden.
struct DialogRecord {
  QString kind;
  QString prompt;
  QString title;
  QString value;
  QString answer;
};

// InputBox answers in order; with none queued an input box gives its default text (its OK button).
void QueueInput(const QString& answer);
// File dialog answers in order ("" = Cancel); with none queued a file dialog is cancelled. A save that
// asks about an existing file and is answered No takes the next one.
void QueueFileName(const QString& path);
// A handler for every modal show of the window with this objectName; it runs while the window is shown
// and may click its buttons, choose rows, or show further windows modally. Registering again replaces it.
using ModalHandler = std::function<void(QDialog*)>;
void OnModal(const QString& objectName, ModalHandler handler);

const QList<DialogRecord>& DialogLog();
DialogRecord LastDialog();  // empty record when none
// Empties the queues and the log and forgets the modal handlers.
void ClearDialogs();

}  // namespace testing
}  // namespace ui
