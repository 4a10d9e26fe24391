#pragma once
// The program's application object. An error that escapes a window's handler (a database failure in a
// button, a look-up or a timer) is shown to the user in a message box with its own description, and the
// program goes on, instead of ending: no typed data is lost to an unexpected failure.
#include <QApplication>

namespace ui {

class Application : public QApplication {
 public:
  Application(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace ui
