#pragma once

// TkqPanel: a panel with a caption whose painting a window may take over. Main thread only;
// the parent widget owns the panel.

#include <QFrame>
#include <QString>
#include <functional>

class QPainter;

// Paints its caption in the middle (or as Alignment says) unless a paint handler is set,
// which then paints the whole panel.
class TkqPanel : public QFrame {
 public:
  using TkqPaintEvent = std::function<void(TkqPanel& APanel, QPainter& APainter)>;

  explicit TkqPanel(QWidget* AParent = nullptr);

  const QString& Caption() const { return FCaption; }
  void SetCaption(const QString& ACaption);
  Qt::Alignment Alignment() const { return FAlignment; }
  void SetAlignment(Qt::Alignment AAlignment);
  void SetOnPaint(TkqPaintEvent AOnPaint);

 protected:
  void paintEvent(QPaintEvent* AEvent) override;

 private:
  QString FCaption;
  Qt::Alignment FAlignment = Qt::AlignCenter;
  TkqPaintEvent FOnPaint;
};
