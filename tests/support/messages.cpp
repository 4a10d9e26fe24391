/*
 * Copies each logged record's prompt, leaving its buttons and title behind.
 */
#include "support/messages.h"

namespace testsupport {

QStringList Prompts() {
  QStringList list;
  for (const ui::MsgRecord& m : ui::testing::Log()) list << m.prompt;
  return list;
}

}  // namespace testsupport
