#include "platform/ui/msgbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QQueue>
#include <QWidget>
#include <cstdio>
#include <vector>

namespace ui {
namespace {

QString& Titulo() {
  static QString t = QStringLiteral("VORKAL");
  return t;
}

struct State {
  bool testMode = false;
  QQueue<int> answers;
  QList<MsgRecord> log;
};

State& state() {
  static State s;
  return s;
}

// The answers of a box's buttons, left to right, as the style value lays them out.
std::vector<int> ButtonsOf(int style) {
  switch (style & 7) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
  }
}

// The answer of the box's default button; a default-button flag beyond the box's buttons means the first.
int DefaultAnswer(int style) {
  const std::vector<int> buttons = ButtonsOf(style);
  const size_t index = static_cast<size_t>((style >> 8) & 3);
  return index < buttons.size() ? buttons[index] : buttons.front();
}

QMessageBox::Icon IconOf(int style) {
  switch (style & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

QMessageBox::StandardButton StandardOf(int answer) {
  switch (answer) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
    default: return QMessageBox::NoButton;
  }
}

// The user interface is in Spanish, whatever the translations installed. Sí, No, Anular, Reintentar and
// Omitir carry access keys (the box takes the letter with or without Alt); Enter and Escape serve OK and
// Cancel.
QString CaptionOf(int answer) {
  switch (answer) {
    case vbOK: return QStringLiteral("Aceptar");
    case vbCancel: return QStringLiteral("Cancelar");
    case vbAbort: return QStringLiteral("&Anular");
    case vbRetry: return QStringLiteral("&Reintentar");
    case vbIgnore: return QStringLiteral("&Omitir");
    case vbYes: return QStringLiteral("&Sí");
    case vbNo: return QStringLiteral("&No");
    default: return QString();
  }
}

int ShowBox(const QString& prompt, int style, const QString& title) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    // No window system to show a box on: say it on the console and take the default button.
    std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(prompt));
    return DefaultAnswer(style);
  }
  // Texts written for the old boxes break lines with a lone carriage return; show it as a line break.
  QString text = prompt;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QMessageBox box(IconOf(style), title, text, QMessageBox::NoButton, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  const std::vector<int> answers = ButtonsOf(style);
  const int defaultAnswer = DefaultAnswer(style);
  std::vector<std::pair<QAbstractButton*, int>> map;
  for (int answer : answers) {
    QPushButton* b = box.addButton(StandardOf(answer));
    b->setText(CaptionOf(answer));
    map.emplace_back(b, answer);
    if (answer == defaultAnswer) box.setDefaultButton(b);
    if (answer == vbCancel || (answers.size() == 1)) box.setEscapeButton(b);
  }
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  for (const auto& [button, answer] : map) {
    if (button == clicked) return answer;
  }
  // Closed without a button: Cancel where the box has one, else its default.
  for (int answer : answers) {
    if (answer == vbCancel) return vbCancel;
  }
  return defaultAnswer;
}

}  // namespace

QString ProgramTitle() { return Titulo(); }
void SetProgramTitle(const QString& title) { Titulo() = title; }

int MsgBox(const QString& prompt, int buttons, const QString& title) {
  const QString shownTitle = title.isEmpty() ? ProgramTitle() : title;
  State& s = state();
  if (!s.testMode) return ShowBox(prompt, buttons, shownTitle);
  const int answer = s.answers.isEmpty() ? DefaultAnswer(buttons) : s.answers.dequeue();
  s.log.append(MsgRecord{prompt, buttons, shownTitle, answer});
  return answer;
}

namespace testing {

void SetTestMode(bool on) { state().testMode = on; }

bool TestMode() { return state().testMode; }

void QueueAnswer(int answer) { state().answers.enqueue(answer); }

const QList<MsgRecord>& Log() { return state().log; }

MsgRecord LastMessage() {
  const QList<MsgRecord>& log = state().log;
  return log.isEmpty() ? MsgRecord{QString(), 0, QString(), 0} : log.last();
}

void ClearLog() {
  state().log.clear();
  state().answers.clear();
}

}  // namespace testing
}  // namespace ui
