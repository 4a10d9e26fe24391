#pragma once
// Message boxes in the program's own terms: the style values and answers of the original MsgBox, one
// call to show a box, and a test mode in which no box appears and every box is logged and answered from
// a queue, so that no test ever blocks on a modal dialog.
#include <QList>
#include <QString>

namespace ui {

// VB's MsgBox style values, combinable with |.
enum : int { vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4,
  vbRetryCancel = 5, vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
  vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512 };
// Answers.
enum : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// The title of boxes and dialogs that have none of their own: "VORKAL" unless a program sets its own
// (the updater shows its name).
QString ProgramTitle();
void SetProgramTitle(const QString& title);

// Shows a message box; a box without a title of its own shows the program's title (ProgramTitle()).
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());

// One box as it was shown: its text, its style value (buttons | icon | default button), the title it
// showed ("VORKAL" for a box without a title of its own) and the answer it gave.
struct MsgRecord { QString prompt; int buttons; QString title; int answer; };

namespace testing {
  // While test mode is on no box is shown: each MsgBox takes the next queued answer (or, when the queue is
  // empty, the box's default button: OK, or Yes/No/Cancel per the default-button flag) and is logged.
  void SetTestMode(bool on);
  bool TestMode();
  void QueueAnswer(int answer);
  const QList<MsgRecord>& Log();
  MsgRecord LastMessage();      // empty record when none
  void ClearLog();              // also clears the answer queue
}

}  // namespace ui
