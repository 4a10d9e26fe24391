#pragma once
// The program's application object. An error that escapes a window's handler (a database failure in a
// button, a look-up or a timer) is shown to the user in a message box with its own description, and the
// program goes on, instead of ending: no typed data is lost to an unexpected failure.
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
