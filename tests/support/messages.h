#pragma once
// The message boxes a test saw: the texts that several windows show, the list of texts logged, and the
// check that exactly one box was shown as expected. The boxes are in test mode (see ui::testing).
#include <QString>
#include <QStringList>
#include <QtTest>

#include "platform/ui/msgbox.h"

namespace testsupport {

// The refusal of a delete when other tables still refer to the row.
inline const QString kBorradoCancelado =
    QStringLiteral("Atención !!! Borrado cancelado\nExisten datos relacionados en otras tablas");
// A search by name that found nothing.
inline const QString kNoExisteDato = QStringLiteral("Atención !!! No existe el dato solicitado");

// The texts of the message boxes shown since the log was last cleared, in order.
QStringList Prompts();

}  // namespace testsupport

// Checks that exactly one message box was logged, with this text, style value (buttons | icon | default
// button) and title. A macro, so that a failed comparison ends the calling test function as a QCOMPARE
// written there would.
#define COMPARE_ONLY_MESSAGE(expectedPrompt, expectedButtons, expectedTitle) \
  do {                                                                       \
    QCOMPARE(ui::testing::Log().size(), 1);                                  \
    const ui::MsgRecord onlyMessage_ = ui::testing::LastMessage();           \
    QCOMPARE(onlyMessage_.prompt, expectedPrompt);                           \
    QCOMPARE(onlyMessage_.buttons, expectedButtons);                         \
    QCOMPARE(onlyMessage_.title, expectedTitle);                             \
  } while (false)
