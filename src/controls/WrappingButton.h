#pragma once

// TkqWrappingButton: a check box or radio button whose text wraps to the width it is given, so
// that a long caption neither is cut nor makes its page wider. Main thread only; the parent owns
// the button.

#include <QCheckBox>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <type_traits>

// The whole button is clickable; its height follows its width (heightForWidth). It is a
// TButton for every purpose (qobject_cast, text, toggling).
template <typename TButton>
class TkqWrappingButton : public TButton {
  static_assert(std::is_same_v<TButton, QCheckBox> || std::is_same_v<TButton, QRadioButton>);
  static constexpr bool kCheck = std::is_same_v<TButton, QCheckBox>;
  static constexpr QStyle::ControlElement kControl =
      kCheck ? QStyle::CE_CheckBox : QStyle::CE_RadioButton;
  static constexpr QStyle::SubElement kContents =
      kCheck ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
  static constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;

 public:
  explicit TkqWrappingButton(QWidget* AParent = nullptr) : TButton(AParent) {
    // Narrower than its text on one line, taller as it wraps.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum, QSizePolicy::CheckBox);
    policy.setHeightForWidth(true);
    this->setSizePolicy(policy);
  }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int AWidth) const override {
    const QRect text = TextArea(QRect(0, 0, AWidth, 0));
    const int lines = this->fontMetrics()
                          .boundingRect(text, kTextFlags | Qt::TextShowMnemonic, this->text())
                          .height();
    return std::max(lines, TButton::sizeHint().height());
  }
  // As wide as the indicator and a few words: the text wraps below that.
  QSize minimumSizeHint() const override {
    const int width = this->width() - TextArea(this->rect()).width() +
                      this->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 12;
    return {width, heightForWidth(width)};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    this->initStyleOption(&option);
    const QString text = option.text;
    option.text.clear();
    painter.drawControl(kControl, option);  // the indicator and the focus frame
    option.text = text;
    painter.drawItemText(this->style()->subElementRect(kContents, &option, this),
                         kTextFlags | Qt::TextShowMnemonic, option.palette, this->isEnabled(), text,
                         QPalette::WindowText);
  }
  bool hitButton(const QPoint& APos) const override { return this->rect().contains(APos); }

 private:
  // Where the text goes in a button of ARect.
  QRect TextArea(const QRect& ARect) const {
    QStyleOptionButton option;
    this->initStyleOption(&option);
    option.rect = ARect;
    return this->style()->subElementRect(kContents, &option, this);
  }
};

using TkqWrappingCheckBox = TkqWrappingButton<QCheckBox>;
using TkqWrappingRadioButton = TkqWrappingButton<QRadioButton>;
