#include "platform/ui/dialogs.h"

#include "platform/ui/save_file_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QInputDialog>
#include <QPointer>
#include <QQueue>
#include <QRegularExpression>

#include "platform/ui/msgbox.h"

namespace ui {
namespace {


struct State {
  QQueue<QString> inputs;
  QQueue<QString> fileNames;
  QHash<QString, testing::ModalHandler> handlers;
  QList<testing::DialogRecord> log;
  MousePointer pointer = MousePointer::Default;
};

State& state() {
  static State s;
  return s;
}

bool HaveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// A question is answered with the normal pointer, even while the program shows the hourglass.
class ArrowWhileAsking {
 public:
  ArrowWhileAsking() : pushed_(state().pointer == MousePointer::Hourglass) {
    if (pushed_) QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
  }
  ~ArrowWhileAsking() {
    if (pushed_) QGuiApplication::restoreOverrideCursor();
  }

 private:
  bool pushed_;
};

// "Texto (*.txt)|*.txt|Todos (*.*)|*.*" -> "Texto (*.txt);;Todos (*.*)". A filter already in Qt's form
// passes unchanged. The patterns of one entry are separated by ";" in the common dialog, by blanks in Qt.
QString QtFilter(const QString& filter) {
  if (!filter.contains(QLatin1Char('|'))) return filter;
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList entries;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    const QString patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
    // The description usually shows its patterns already; Qt reads them from the last parentheses.
    static const QRegularExpression shown(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    description.remove(shown);
    entries << QStringLiteral("%1 (%2)").arg(description, patterns);
  }
  if (parts.size() % 2 == 1 && !parts.last().isEmpty()) entries << parts.last();
  return entries.join(QStringLiteral(";;"));
}

QString ProposedPath(const QString& initialDir, const QString& defaultName) {
  if (defaultName.isEmpty()) return initialDir;
  if (initialDir.isEmpty() || QFileInfo(defaultName).isAbsolute()) return defaultName;
  return QDir(initialDir).filePath(defaultName);
}

// The file a save writes: the name as chosen, with the default extension (with or without its dot)
// added when the name has none. The one rule for the dialog's question and for the name it gives back.
QString WithExtension(const QString& path, const QString& defaultExt) {
  QString ext = defaultExt;
  if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
  if (ext.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  return path + QLatin1Char('.') + ext;
}

// Whether a save may write the file at path: nothing stands under its name, or the user agrees to replace
// it. No is the default answer, as it is the safe one.
bool MayReplace(const QString& path, const QString& title) {
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) return true;
  return MsgBox(QStringLiteral("%1 ya existe.\r\n¿Desea reemplazarlo?").arg(info.fileName()),
                vbYesNo | vbExclamation | vbDefaultButton2, title) == vbYes;
}

QString AskFileName(bool save, const QString& title, const QString& filter, const QString& initialDir,
                    const QString& defaultName, const QString& defaultExt) {
  const QString proposed = ProposedPath(initialDir, defaultName);
  if (testing::TestMode()) {
    // The queued names stand for what the user types, one after another while the dialog stays open: a
    // save asks, as the dialog does, before it gives a name whose file exists, and a "No" takes the next.
    State& s = state();
    QString chosen;
    while (!s.fileNames.isEmpty()) {
      const QString answer = s.fileNames.dequeue();
      if (answer.isEmpty()) break;
      const QString path = QFileInfo(answer).absoluteFilePath();
      if (!save || QFileInfo(path).isDir()) {
        chosen = path;
        break;
      }
      if (MayReplace(WithExtension(path, defaultExt), title)) {
        chosen = WithExtension(path, defaultExt);
        break;
      }
    }
    s.log.append({save ? QStringLiteral("Save") : QStringLiteral("Open"), filter, title, proposed, chosen});
    return chosen;
  }
  if (!HaveWidgets()) return QString();
  ArrowWhileAsking arrow;
  QWidget* parent = QApplication::activeWindow();
  const QString qtFilter = QtFilter(filter);
  if (!save) {
    const QString chosen = QFileDialog::getOpenFileName(parent, title, proposed, qtFilter);
    return chosen.isEmpty() ? QString() : QFileInfo(chosen).absoluteFilePath();
  }
  SaveFileDialog dialog(parent, title, proposed, qtFilter, defaultExt);
  if (dialog.exec() != QDialog::Accepted) return QString();
  return dialog.Chosen();
}

}  // namespace

SaveFileDialog::SaveFileDialog(QWidget* parent, const QString& title, const QString& proposed,
                               const QString& filter, const QString& defaultExt)
    : QFileDialog(parent, title, proposed, filter), defaultExt_(defaultExt) {
  setAcceptMode(QFileDialog::AcceptSave);
  setFileMode(QFileDialog::AnyFile);
  // The widget dialog, whose accept() is this one's: a desktop's own dialog would not ask about the
  // extension added afterwards.
  setOption(QFileDialog::DontUseNativeDialog);
  setOption(QFileDialog::DontConfirmOverwrite);
}

QString SaveFileDialog::Chosen() const {
  const QStringList files = selectedFiles();
  return files.isEmpty() ? QString() : WithExtension(QFileInfo(files.first()).absoluteFilePath(), defaultExt_);
}

void SaveFileDialog::accept() {
  const QStringList files = selectedFiles();
  // A folder typed or chosen is opened by Qt's accept(), not written.
  if (!files.isEmpty() && !QFileInfo(files.first()).isDir() && !MayReplace(Chosen(), windowTitle())) return;
  QFileDialog::accept();
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultValue) {
  const QString shownTitle = title.isEmpty() ? ProgramTitle() : title;
  if (testing::TestMode()) {
    State& s = state();
    const QString answer = s.inputs.isEmpty() ? defaultValue : s.inputs.dequeue();
    s.log.append({QStringLiteral("InputBox"), prompt, shownTitle, defaultValue, answer});
    return answer;
  }
  if (!HaveWidgets()) return QString();
  ArrowWhileAsking arrow;
  QInputDialog box(QApplication::activeWindow());
  box.setInputMode(QInputDialog::TextInput);
  box.setWindowTitle(shownTitle);
  box.setLabelText(prompt);
  box.setTextValue(defaultValue);
  box.setOkButtonText(QStringLiteral("Aceptar"));
  box.setCancelButtonText(QStringLiteral("Cancelar"));
  return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

QString GetOpenFileName(const QString& title, const QString& filter, const QString& initialDir,
                        const QString& defaultName) {
  return AskFileName(false, title.isEmpty() ? QStringLiteral("Abrir") : title, filter, initialDir, defaultName,
                     QString());
}

QString GetSaveFileName(const QString& title, const QString& filter, const QString& initialDir,
                        const QString& defaultName, const QString& defaultExt) {
  return AskFileName(true, title.isEmpty() ? QStringLiteral("Guardar como") : title, filter, initialDir,
                     defaultName, defaultExt);
}

bool CommonDialog::ShowSave() {
  const QFileInfo proposed(FileName);
  const QString dir = !InitDir.isEmpty() ? InitDir : (proposed.isAbsolute() ? proposed.absolutePath() : QString());
  return Finish(
      GetSaveFileName(DialogTitle, Filter, dir, FileName.isEmpty() ? QString() : proposed.fileName(), DefaultExt));
}

bool CommonDialog::ShowOpen() {
  const QFileInfo proposed(FileName);
  const QString dir = !InitDir.isEmpty() ? InitDir : (proposed.isAbsolute() ? proposed.absolutePath() : QString());
  return Finish(GetOpenFileName(DialogTitle, Filter, dir, FileName.isEmpty() ? QString() : proposed.fileName()));
}

bool CommonDialog::Finish(const QString& chosen) {
  if (chosen.isEmpty()) {
    FileName.clear();
    if (CancelError) throw Cancelled{};
    return false;
  }
  FileName = WithExtension(chosen, DefaultExt);  // a save's answer has it already
  return true;
}

int ShowModal(QDialog* window) {
  if (!window) return QDialog::Rejected;
  if (!testing::TestMode()) {
    return window->exec();  // deletes a window with WA_DeleteOnClose
  }
  State& s = state();
  const QString name = window->objectName();
  testing::DialogRecord record{QStringLiteral("ShowModal"), name, window->windowTitle(), QString(), QString()};
  QPointer<QDialog> guard(window);
  window->setResult(QDialog::Rejected);
  window->show();
  const auto it = s.handlers.constFind(name);
  if (it != s.handlers.constEnd()) {
    const testing::ModalHandler handler = it.value();  // a copy: the handler may register others
    handler(window);
    record.answer = QStringLiteral("handled");
  } else {
    record.answer = QStringLiteral("closed");
  }
  int result = QDialog::Rejected;
  if (guard) {
    result = guard->result();
    // Closing clears the attribute and defers the deletion.
    const bool deleteOnClose = guard->testAttribute(Qt::WA_DeleteOnClose);
    if (guard->isVisible()) {
      guard->close();
      if (guard && guard->isVisible()) {
        // The window would not close (it is busy); it cannot block a test, so it is hidden.
        record.answer += QStringLiteral(", refused close");
        guard->hide();
      }
    }
    if (guard) {
      result = guard->result();
      // As after a real modal show, a window that deletes itself on close is gone now.
      if (deleteOnClose) delete guard.data();
    }
  }
  s.log.append(record);
  return result;
}

void SetMousePointer(MousePointer pointer) {
  State& s = state();
  if (pointer == s.pointer) return;
  s.pointer = pointer;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  if (pointer == MousePointer::Hourglass)
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  else
    QGuiApplication::restoreOverrideCursor();
}

MousePointer CurrentMousePointer() { return state().pointer; }

Hourglass::Hourglass() : previous_(CurrentMousePointer()) { SetMousePointer(MousePointer::Hourglass); }

Hourglass::~Hourglass() { SetMousePointer(previous_); }

namespace testing {

void QueueInput(const QString& answer) { state().inputs.enqueue(answer); }

void QueueFileName(const QString& path) { state().fileNames.enqueue(path); }

void OnModal(const QString& objectName, ModalHandler handler) {
  if (handler)
    state().handlers.insert(objectName, std::move(handler));
  else
    state().handlers.remove(objectName);
}

const QList<DialogRecord>& DialogLog() { return state().log; }

DialogRecord LastDialog() {
  const QList<DialogRecord>& log = state().log;
  return log.isEmpty() ? DialogRecord{} : log.last();
}

void ClearDialogs() {
  State& s = state();
  s.inputs.clear();
  s.fileNames.clear();
  s.handlers.clear();
  s.log.clear();
}

}  // namespace testing
}  // namespace ui
