#pragma once
// The program's application object. Handlers catch their own errors where they are wired (ui::Guard,
// ui::Connect and the On... wirings of events.h): Qt's event dispatch must never be unwound by an
// exception. notify() is only the last resort for a handler that was wired some other way: it logs the
// receiver and the event that let the error through, so that the wiring can be mended, and shows the
// description in a message box instead of ending the program.
#include <QApplication>
#include <functional>

namespace ui {

// Ends the program at once, without any window's closing handler (nothing is saved on the way out). A
// test puts a function of its own in its place; an empty function puts the real end back.
void EndProgram();
void SetEndProgram(std::function<void()> end);

class Application : public QApplication {
 public:
  Application(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace ui
