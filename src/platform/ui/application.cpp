#include "platform/ui/application.h"

#include <exception>

#include "platform/db/error.h"
#include "platform/ui/msgbox.h"

namespace ui {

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
