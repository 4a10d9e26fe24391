// Qt's own texts speak Spanish in both programs: their application object installs Qt's Spanish catalogue
// as it starts, so the boxes' context menus, the file dialogs and the standard buttons are in Spanish.
// The test runs under the programs' own application object, as they do.
#include <QAction>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "platform/ui/application.h"

namespace {

bool HayCatalogo() {
  return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_es.qm"));
}

QStringList Textos(const QMenu& menu) {
  QStringList t;
  for (const QAction* a : menu.actions())
    if (!a->isSeparator()) t << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
  return t;
}

}  // namespace

class TstTraducciones : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    if (!HayCatalogo()) QSKIP("Qt's Spanish catalogue (qt6-translations-l10n) is not installed");
  }

  void theBoxesContextMenuIsSpanish() {
    QLineEdit box;
    box.setText(QStringLiteral("texto"));
    std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    const QStringList t = Textos(*menu);
    for (const char* esperado : {"Deshacer", "Rehacer", "Cortar", "Copiar", "Pegar"})
      QVERIFY2(t.contains(QLatin1String(esperado)), qPrintable(t.join(QStringLiteral(", "))));
    QVERIFY2(!t.contains(QStringLiteral("Paste")), qPrintable(t.join(QStringLiteral(", "))));
  }

  void theStandardButtonsAndTheFileDialogAreSpanish() {
    QDialogButtonBox botones(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    QCOMPARE(botones.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancelar"));
    QVERIFY(QCoreApplication::translate("QFileDialog", "Look in:") != QStringLiteral("Look in:"));
    QVERIFY(QCoreApplication::translate("QFileDialog", "File &name:") != QStringLiteral("File &name:"));
  }

  // Installing again changes nothing (one catalogue, installed once).
  void installingAgainIsHarmless() {
    QVERIFY(ui::InstalarTraduccionesQt());
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste").remove(QLatin1Char('&')), QStringLiteral("Pegar"));
  }
};

int main(int argc, char** argv) {
  ui::Application app(argc, argv);
  TstTraducciones test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_traducciones.moc"
