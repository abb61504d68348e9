// Key and value label rows in a group box's form.

#include "app/pages/KeyValueRows.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

constexpr int kKeyWidth = 153;
constexpr int kRowHeight = 24;

// Puts every value below its key as soon as one value's longest word does not fit beside its
// key, so that no value is cut.
class TKeyValueGroup : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

  // As narrow as the rows below their keys may be: the page does not grow wider than its pane
  // for rows beside their keys.
  QSize minimumSizeHint() const override {
    QSize hint = QGroupBox::minimumSizeHint();
    const auto* form = qobject_cast<const QFormLayout*>(layout());
    if (!form) return hint;
    int widest = 0;
    for (int i = 0; i < form->count(); ++i)
      widest = qMax(widest, form->itemAt(i)->minimumSize().width());
    for (int r = 0; r < form->rowCount(); ++r)
      if (const QLayoutItem* key = form->itemAt(r, QFormLayout::LabelRole))
        widest = qMax(widest, key->sizeHint().width());
    const QMargins margins = form->contentsMargins();
    const int frame = hint.width() - form->totalMinimumSize().width();
    hint.setWidth(frame + margins.left() + margins.right() + widest);
    return hint;
  }

 protected:
  bool event(QEvent* AEvent) override {
    if (AEvent->type() == QEvent::Resize || AEvent->type() == QEvent::LayoutRequest) UpdateWrap();
    return QGroupBox::event(AEvent);
  }

 private:
  void UpdateWrap() {
    auto* form = qobject_cast<QFormLayout*>(layout());
    if (!form) return;
    const int room = form->contentsRect().width();
    bool fits = true;
    for (int r = 0; r < form->rowCount(); ++r) {
      const QLayoutItem* key = form->itemAt(r, QFormLayout::LabelRole);
      const QLayoutItem* value = form->itemAt(r, QFormLayout::FieldRole);
      if (key && value)
        fits = fits &&
               key->sizeHint().width() + form->horizontalSpacing() + value->minimumSize().width() <=
                   room;
    }
    const QFormLayout::RowWrapPolicy policy =
        fits ? QFormLayout::DontWrapRows : QFormLayout::WrapAllRows;
    if (form->rowWrapPolicy() == policy) return;
    // Keys beside their values are right-aligned, keys above them left-aligned.
    const Qt::Alignment keys = (fits ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    for (int r = 0; r < form->rowCount(); ++r)
      if (const QLayoutItem* key = form->itemAt(r, QFormLayout::LabelRole))
        if (auto* label = qobject_cast<QLabel*>(key->widget())) label->setAlignment(keys);
    form->setLabelAlignment(keys);
    form->setRowWrapPolicy(policy);
  }
};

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
  auto* group = new TKeyValueGroup(ACaption, AParent);
  group->setObjectName(AName);
  auto* form = new QFormLayout(group);
  form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  form->setVerticalSpacing(2);
  for (const TKeyValueRow& spec : ARows) {
    const QString stem = QLatin1String(spec.Stem);
    QLabel* key = NewRowLabel(group, stem + u'K', Qt::AlignRight);
    key->setText(QLatin1String(spec.Caption));
    key->setMinimumWidth(kKeyWidth);
    QLabel* value = NewRowLabel(group, stem + u'V', Qt::AlignLeft);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setTextFormat(Qt::PlainText);
    value->setWordWrap(true);  // a long value takes lines, not the page's width
    form->addRow(key, value);
    *spec.Value = value;
  }
  return group;
}
