#pragma once

// TkqEmptyPasteGuard: an application event filter that drops a paste into a text edit while the
// clipboard offers nothing. Qt's text edits cannot take clipboard data without any format (what
// an empty clipboard gives on X11 after a login, or once its owner has gone): their paste ends the
// program. Main thread only; the application object owns the one instance.

#include <QClipboard>
#include <QObject>

class TkqEmptyPasteGuard : public QObject {
 public:
  using QObject::QObject;

  // Whether AMode's clipboard offers no data at all, so that a text edit may not paste from it.
  static bool ClipboardOffersNothing(QClipboard::Mode AMode = QClipboard::Clipboard);

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
};
