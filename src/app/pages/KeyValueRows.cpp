// Key and value label rows in a group box's grid.

#include "app/pages/KeyValueRows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

constexpr int kKeyWidth = 153;
constexpr int kRowHeight = 24;

QLabel* NewRowLabel(QGroupBox* AGroup, const QString& AName, Qt::Alignment AAlignment) {
  auto* label = new QLabel(AGroup);
  label->setObjectName(AName);
  label->setAlignment(AAlignment | Qt::AlignVCenter);
  label->setMinimumHeight(kRowHeight);
  return label;
}

}  // namespace

QGroupBox* NewKeyValueGroup(QWidget* AParent, const QString& AName, const QString& ACaption,
                            std::initializer_list<TKeyValueRow> ARows) {
  auto* group = new QGroupBox(ACaption, AParent);
  group->setObjectName(AName);
  auto* grid = new QGridLayout(group);
  grid->setColumnMinimumWidth(0, kKeyWidth);
  grid->setColumnStretch(1, 1);
  grid->setVerticalSpacing(2);
  int row = 0;
  for (const TKeyValueRow& spec : ARows) {
    const QString stem = QLatin1String(spec.Stem);
    QLabel* key = NewRowLabel(group, stem + u'K', Qt::AlignRight);
    key->setText(QLatin1String(spec.Caption));
    QLabel* value = NewRowLabel(group, stem + u'V', Qt::AlignLeft);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setTextFormat(Qt::PlainText);
    value->setWordWrap(true);  // a long value takes lines, not the page's width
    grid->addWidget(key, row, 0);
    grid->addWidget(value, row++, 1);
    *spec.Value = value;
  }
  return group;
}
