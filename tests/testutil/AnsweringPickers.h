#pragma once

// AnsweringPickers: file and folder pickers that a test answers. Main thread only; installed
// for the object's life.

#include <QList>
#include <QString>

#include "controls/FilePickers.h"

// Each pick takes the next queued answer (empty, as a cancel, when none is left) and keeps the
// request it answered.
class AnsweringPickers : public TkqFilePickers {
 public:
  AnsweringPickers() { FilePickers_Install(this); }
  ~AnsweringPickers() override { FilePickers_Install(nullptr); }

  void Answer(const QString& APath) { answers_.append(APath); }
  const QList<TkqFilePickRequest>& Requests() const { return requests_; }

  QString PickOpenFile(QWidget*, const TkqFilePickRequest& ARequest) override {
    return Take(ARequest);
  }
  QString PickSaveFile(QWidget*, const TkqFilePickRequest& ARequest) override {
    return Take(ARequest);
  }
  QString PickFolder(QWidget*, const TkqFilePickRequest& ARequest) override {
    return Take(ARequest);
  }

 private:
  QString Take(const TkqFilePickRequest& ARequest) {
    requests_.append(ARequest);
    return answers_.isEmpty() ? QString() : answers_.takeFirst();
  }

  QList<QString> answers_;
  QList<TkqFilePickRequest> requests_;
};
