#include "platform/ui/application.h"

#include <cstdio>
#include <cstdlib>

#include <exception>

#include "platform/db/error.h"
#include "platform/ui/msgbox.h"

namespace ui {

namespace {
std::function<void()>& End() {
  static std::function<void()> end;
  return end;
}
}  // namespace

void SetEndProgram(std::function<void()> end) { End() = std::move(end); }

void EndProgram() {
  if (End()) {
    End()();
    return;
  }
  std::fflush(nullptr);
  std::_Exit(0);
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const db::DbError& e) {
    MsgBox(e.Description(), vbOKOnly | vbCritical);
  } catch (const std::exception& e) {
    MsgBox(QString::fromLocal8Bit(e.what()), vbOKOnly | vbCritical);
  }
  return false;
}

}  // namespace ui
