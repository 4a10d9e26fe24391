#pragma once
// The real save dialog behind ui::GetSaveFileName and CommonDialog::ShowSave (dialogs.h): Qt's widget
// file dialog that asks about the file that will be written (the name typed plus the extension the save
// adds when it has none) rather than about the name as typed, whenever that file exists; Qt's own
// question is off. "No" keeps the dialog open for another name. The program shows it through
// GetSaveFileName; tests drive it shown without a modal loop, calling accept() as the Save button does.
#include <QFileDialog>

namespace ui {

class SaveFileDialog : public QFileDialog {
 public:
  SaveFileDialog(QWidget* parent, const QString& title, const QString& proposed, const QString& filter,
                 const QString& defaultExt);
  // The file that will be written: the absolute path of the name chosen, with the extension.
  QString Chosen() const;
  void accept() override;

 private:
  QString defaultExt_;
};

}  // namespace ui
