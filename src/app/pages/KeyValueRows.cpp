// Key and value label rows in a group box's grid.

#include "app/pages/KeyValueRows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

constexpr int kKeyWidth = 153;
constexpr int kRowHeight = 24;

}  // namespace

QGroupBox* NewKeyValueGroup(QWidget* AParent, const QString& AName, const QString& ACaption) {
  auto* group = new QGroupBox(ACaption, AParent);
  group->setObjectName(AName);
  auto* grid = new QGridLayout(group);
  grid->setColumnMinimumWidth(0, kKeyWidth);
  grid->setColumnStretch(1, 1);
  grid->setVerticalSpacing(2);
  return group;
}

QLabel* AddKeyValueRow(QGroupBox* AGroup, const QString& AKeyName, const QString& AKeyCaption,
                       const QString& AValueName) {
  auto* grid = static_cast<QGridLayout*>(AGroup->layout());
  const int row = grid->rowCount() == 1 && !grid->itemAtPosition(0, 0) ? 0 : grid->rowCount();
  auto* key = new QLabel(AKeyCaption, AGroup);
  key->setObjectName(AKeyName);
  key->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  key->setMinimumHeight(kRowHeight);
  auto* value = new QLabel(AGroup);
  value->setObjectName(AValueName);
  value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  value->setTextInteractionFlags(Qt::TextSelectableByMouse);
  value->setTextFormat(Qt::PlainText);
  value->setMinimumHeight(kRowHeight);
  grid->addWidget(key, row, 0);
  grid->addWidget(value, row, 1);
  return value;
}
