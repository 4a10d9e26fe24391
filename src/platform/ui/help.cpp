/*
 * Ties F1 on a window to an HTML topic chosen by number. The number sits on the window as a
 * dynamic property and is read when F1 is pressed, so it can change without rewiring the key.
 * ShowHelp then reuses or makes the owner's help window, and ShowTopic turns the number into a
 * file path under the help folder.
 */
#include "platform/ui/help.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace ui {
namespace {

const char* const kHelpContext = "HelpContextID";
const QString kShortcutName = QStringLiteral("HelpShortcut");

QString& Directory() {
  static QString dir;
  return dir;
}

}  // namespace

void SetHelpContext(QWidget* window, int context) {
  if (!window) return;
  window->setProperty(kHelpContext, context);
  // One F1 shortcut per window: with two, Qt finds the key ambiguous and emits activated for
  // neither.
  if (window->findChild<QShortcut*>(kShortcutName, Qt::FindDirectChildrenOnly)) return;
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), window);
  shortcut->setObjectName(kShortcutName);
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, window, [window]() {
    const int context = HelpContext(window);
    if (context != 0) ShowHelp(context, window);
  });
}

int HelpContext(const QWidget* window) { return window ? window->property(kHelpContext).toInt() : 0; }

void SetHelpDirectory(const QString& path) { Directory() = path; }

QString HelpDirectory() {
  // An empty path counts as unset, so setting one brings back the default folder.
  if (!Directory().isEmpty()) return Directory();
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help"));
}

QString HelpTopicPath(int context) {
  return QDir(HelpDirectory()).filePath(QStringLiteral("%1.html").arg(context));
}

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent), browser_(new QTextBrowser(this)) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(QStringLiteral("Ayuda - VORKAL"));
  setModal(false);
  // An open help window alone doesn't keep the program running.
  setAttribute(Qt::WA_QuitOnClose, false);
  browser_->setObjectName(QStringLiteral("txtAyuda"));
  browser_->setOpenExternalLinks(false);
  auto* close = new QPushButton(QStringLiteral("Cerrar"), this);
  close->setObjectName(QStringLiteral("cmdCerrar"));
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(browser_, 1);
  layout->addWidget(close, 0, Qt::AlignRight);
  resize(520, 420);
}

void HelpWindow::ShowTopic(int context) {
  topic_ = context;
  const QString path = HelpTopicPath(context);
  if (QFileInfo::exists(path)) {
    browser_->setSearchPaths({HelpDirectory()});
    browser_->setSource(QUrl::fromLocalFile(path));
  } else {
    browser_->clear();
    browser_->setPlainText(QStringLiteral("Ayuda no disponible"));
  }
}

HelpWindow* ShowHelp(int context, QWidget* owner) {
  QWidget* window = owner ? owner->window() : nullptr;
  // Without an owner there is no parent to search, so each such call opens another window.
  HelpWindow* help = window ? window->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  if (!help) {
    help = new HelpWindow(window);
    // A window of its own, not a dialog held by its owner's modal state.
    help->setWindowFlags(Qt::Window);
    // Closing destroys the window, so the pointer ShowHelp returned must not be used after that;
    // the next call builds a new one.
    help->setAttribute(Qt::WA_DeleteOnClose);
  }
  help->ShowTopic(context);
  help->show();
  help->raise();
  help->activateWindow();
  return help;
}

}  // namespace ui
