#pragma once
// Help: F1 on a window opens the help window at the window's help context number. The topics are HTML
// files named after their number (help/97.html) in the help folder beside the program.
#include <QDialog>
#include <QString>

class QTextBrowser;

namespace ui {

// Gives the window its help context number and makes F1 open that topic (0: F1 does nothing). Setting
// it again changes the number.
void SetHelpContext(QWidget* window, int context);
int HelpContext(const QWidget* window);  // 0 when none

// The folder of the topic files; by default "help" in the program's folder.
void SetHelpDirectory(const QString& path);
QString HelpDirectory();
// The file of a topic (it may not exist).
QString HelpTopicPath(int context);

class HelpWindow : public QDialog {
  Q_OBJECT
 public:
  explicit HelpWindow(QWidget* parent = nullptr);
  // Shows the topic, or "Ayuda no disponible" when its file is missing.
  void ShowTopic(int context);
  int Topic() const { return topic_; }
  QTextBrowser* Browser() const { return browser_; }

 private:
  QTextBrowser* browser_;
  int topic_ = 0;
};

// Opens (or brings forward) the help window of `owner` at the topic and returns it. The window is not
// modal and closes with its owner; it stays usable while the owner is shown modally.
HelpWindow* ShowHelp(int context, QWidget* owner = nullptr);

}  // namespace ui
