#pragma once

// TFramePluginSetupRoot: the plug-in information page of the modules page: the plug-in's own
// description of itself, its e-mail and web addresses as links. Main thread only; the plug-in
// list owns the plug-in record.

#include <QUrl>

#include "app/frames/FrameCommonPlugin.h"

class QLabel;
class QListWidget;

// Links open only as http, https or mailto addresses; another address is shown, not opened.
class TFramePluginSetupRoot : public TFrameCommonPlugin {
  Q_OBJECT

 public:
  TFramePluginSetupRoot();

  // Fills the values from the plug-in's information copy.
  void PrepareFrame() override;
  void LanguageCulture_SetNativeOnce_GUI() override;
  void LanguageCulture_LoadCurrent_GUI() override;

  // The address a link label opens: "mailto:" and the e-mail address, or the web address when it
  // is an http or https address; an empty address otherwise.
  static QUrl EmailLinkUrl(const QString& AText);
  static QUrl WebLinkUrl(const QString& AText);

 public slots:
  // Open the shown address; nothing when it is "N/A" or cannot be opened.
  void lblEAVClick();
  void lblWAVClick();

 private:
  void FillPluginInfo();
  static void ShowLink(QLabel* ALabel, const QString& AText);

  QString FEmail;  // the shown addresses
  QString FUrl;
  QLabel* FlblCopV;
  QLabel* FlblAV;
  QLabel* FlblComV;
  QLabel* FlblEAV;
  QLabel* FlblWAV;
  QLabel* FlblNV;
  QLabel* FlblCaV;
  QLabel* FlblIV;
  QLabel* FlblDV;
  QLabel* FlblRSV;
  QLabel* FlblVV;
  QLabel* FlblIVV;
  QListWidget* FlbPluginFiles;
};
