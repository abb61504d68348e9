#pragma once

// Text ports over the edit widgets, for find and replace. Main thread only; a port watches its
// widget, which may go while a search asks a question: a port without it shows no text and
// changes nothing.

#include <QPointer>
#include <memory>

#include "controls/model/TextPort.h"

class QLineEdit;
class QPlainTextEdit;
class QWidget;

// A plain or rich text edit; a line break is one character, as in the edit's cursor positions.
class TkqPlainTextEditPort : public TkqTextPort {
 public:
  explicit TkqPlainTextEditPort(QPlainTextEdit& AEdit);
  QString Text() const override;
  int SelStart() const override;
  int SelLength() const override;
  void SetSelection(int AStart, int ALength) override;
  void ReplaceSelection(const QString& AText) override;
  bool Alive() const override { return !FEdit.isNull(); }

 private:
  QPointer<QPlainTextEdit> FEdit;
};

class TkqLineEditPort : public TkqTextPort {
 public:
  explicit TkqLineEditPort(QLineEdit& AEdit);
  QString Text() const override;
  int SelStart() const override;
  int SelLength() const override;
  void SetSelection(int AStart, int ALength) override;
  void ReplaceSelection(const QString& AText) override;
  bool Alive() const override { return !FEdit.isNull(); }

 private:
  QPointer<QLineEdit> FEdit;
};

// The port for an edit widget (a combo box's line edit included); null for other widgets.
std::unique_ptr<TkqTextPort> TextPortFor(QWidget* AWidget);
