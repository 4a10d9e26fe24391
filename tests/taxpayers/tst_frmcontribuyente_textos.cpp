// The taxpayer window shows its texts whole where they used to be cut: the company type's drop-down is
// as wide as its longest type, and in the fiscal address of a locality with a street list the street and
// barrio drop-downs stand where the free domicile and barrio boxes stand, right after their labels and
// as wide as them.
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "core/dataenvironment.h"
#include "platform/ui/datacombo.h"
#include "support/gui.h"
#include "support/testdb.h"
#include "taxpayers/domicilio.h"
#include "taxpayers/frmcontribuyente.h"

using taxpayers::frmContribuyente;

namespace {

// The room a combo box gives the text of its chosen item.
int TextRoom(QComboBox* combo) {
  QStyleOptionComboBox opt;
  opt.initFrom(combo);
  opt.editable = combo->isEditable();
  opt.frame = combo->hasFrame();
  return combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo).width();
}

// Where a control stands across its frame: its left and right edges in the frame's coordinates.
QPair<int, int> Across(QWidget* control, QWidget* frame) {
  const QPoint left = control->mapTo(frame, QPoint(0, 0));
  return {left.x(), left.x() + control->width()};
}

}  // namespace

class TstFrmContribuyenteTextos : public testsupport::FormTest<frmContribuyente> {
  Q_OBJECT

  std::unique_ptr<testsupport::TestDatabase> db_;

 private slots:
  void init() {
    db_ = std::make_unique<testsupport::TestDatabase>();
    QVERIFY(db_->IsValid());
  }
  void cleanup() {
    w_.reset();
    db_.reset();
  }

  // Every company type, the longest "Sociedad Comercial / Persona Jurídica" included, shows whole in the
  // window as it opens.
  void everyCompanyTypeShowsWhole() {
    OpenActive();
    Click(QStringLiteral("cmdAgregar"));
    W().SSTab1->setCurrentIndex(3);  // "Datos Generales"
    ui::DataCombo* tipo = W().dcTipoEmpresa;
    QTRY_VERIFY(tipo->isVisible());
    QVERIFY(tipo->count() >= 3);
    bool longest = false;
    for (int i = 0; i < tipo->count(); ++i) {
      tipo->setCurrentIndex(i);
      const QString text = tipo->currentText();
      longest = longest || text == QStringLiteral("Sociedad Comercial / Persona Jurídica");
      const int needed = tipo->fontMetrics().horizontalAdvance(text);
      QVERIFY2(TextRoom(tipo) >= needed,
               qPrintable(QStringLiteral("%1: %2 px for %3 px").arg(text).arg(TextRoom(tipo)).arg(needed)));
    }
    QVERIFY(longest);
  }

  // A locality with a street list: the street and barrio drop-downs take the place of the boxes they
  // replace, from the column of the other fields to its end; another locality gives the boxes back.
  void streetAndBarrioTakeTheBoxesPlace() {
    OpenActive();
    Click(QStringLiteral("cmdAgregar"));
    W().SSTab1->setCurrentIndex(1);  // "Datos Fiscales"
    taxpayers::Domicilio* fiscal = W().DomicilioFiscal;
    QTRY_VERIFY(fiscal->txtProvincia->isVisible());
    QWidget* frame = fiscal->txtProvincia->parentWidget();
    const QPair<int, int> columna = Across(fiscal->txtProvincia, frame);
    const QPair<int, int> libre = Across(fiscal->txtDomicilio, frame);
    QCOMPARE(libre, columna);

    testsupport::AnswerLocalityLookUp(6300, 0);  // SANTA ROSA, with its street list
    Click(QStringLiteral("cmdLocalidadF"));
    QTRY_VERIFY(fiscal->dcCalle->isVisible());
    QVERIFY(fiscal->txtDomicilio->isHidden());
    QCOMPARE(Across(fiscal->dcCalle, frame), columna);
    QVERIFY(fiscal->txtDomicilio->geometry().contains(fiscal->txtDomicilio->geometry().left(), fiscal->dcCalle->geometry().center().y()));
    if (fiscal->ConBarrio()) {
      QVERIFY(fiscal->dcBarrio->isVisible());
      QCOMPARE(Across(fiscal->dcBarrio, frame), columna);
      QVERIFY(fiscal->txtBarrio->geometry().contains(fiscal->txtBarrio->geometry().left(), fiscal->dcBarrio->geometry().center().y()));
    }

    testsupport::AnswerLocalityLookUp(6360, 0);  // GENERAL PICO, without one
    Click(QStringLiteral("cmdLocalidadF"));
    QTRY_VERIFY(fiscal->txtDomicilio->isVisible());
    QVERIFY(fiscal->dcCalle->isHidden());
    QCOMPARE(Across(fiscal->txtDomicilio, frame), columna);
  }
};

QTEST_MAIN(TstFrmContribuyenteTextos)
#include "tst_frmcontribuyente_textos.moc"
