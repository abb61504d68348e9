// TFramePluginSetupRoot: the information copy of a plug-in in three groups, and its links.

#include "app/pages/FramePluginSetupRoot.h"

#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "app/pages/KeyValueRows.h"
#include "batch/PluginInfoTexts.h"
#include "batch/PluginStoredLibInfo.h"
#include "controls/ControlRoutines.h"

namespace {

const QString kPluginRootSection = QStringLiteral("__FrontMain_PluginRoot");
const QString kNotAvailable = QStringLiteral("N/A");

QString OrNotAvailable(const QString& AText) {
  return AText.isEmpty() ? kNotAvailable : AText;
}

// The groups and the key labels.
const QStringList kPluginRootTranslated = {"gbGeneral", "lblCopK",   "lblAK", "lblComK", "lblEAK",
                                           "lblWAK",    "gbDetails", "lblNK", "lblCaK",  "lblIK",
                                           "lblDK",     "lblRSK",    "lblVK", "lblIVK",  "gbFiles"};

}  // namespace

// The two key-value groups receive the addresses of the value-label fields, and the lines below
// use those fields, FlblDV first. So the fields must be set by the time each NewKeyValueGroup call
// returns.
TFramePluginSetupRoot::TFramePluginSetupRoot() {
  auto* layout = new QVBoxLayout(this);
  QGroupBox* general =
      NewKeyValueGroup(this, QStringLiteral("gbGeneral"), QStringLiteral("General"),
                       {{"lblCop", "Copyright:", &FlblCopV},
                        {"lblA", "Author:", &FlblAV},
                        {"lblCom", "Company:", &FlblComV},
                        {"lblEA", "Email address:", &FlblEAV},
                        {"lblWA", "Website address:", &FlblWAV}});
  QGroupBox* details =
      NewKeyValueGroup(this, QStringLiteral("gbDetails"), QStringLiteral("Plugin Info"),
                       {{"lblN", "Name:", &FlblNV},
                        {"lblCa", "Category:", &FlblCaV},
                        {"lblI", "Identifier:", &FlblIV},
                        {"lblD", "Description:", &FlblDV},
                        {"lblRS", "Release State:", &FlblRSV},
                        {"lblV", "Version:", &FlblVV},
                        {"lblIV", "Interface version:", &FlblIVV}});
  // The description label keeps at least three text lines of height, so a long description still
  // has room when the page is small.
  FlblDV->setMinimumHeight(FlblDV->fontMetrics().lineSpacing() * 3);
  auto* files = new QGroupBox(QStringLiteral("Plugin Files"), this);
  files->setObjectName(QStringLiteral("gbFiles"));
  auto* filesLayout = new QVBoxLayout(files);
  FlbPluginFiles = new QListWidget(files);
  FlbPluginFiles->setObjectName(QStringLiteral("lbPluginFiles"));
  // The list takes what the information rows leave.
  FlbPluginFiles->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  // The Ignored vertical policy lets the layout shrink the list below its size hint, and this
  // minimum stops it at 48 pixels.
  FlbPluginFiles->setMinimumHeight(48);
  filesLayout->addWidget(FlbPluginFiles);
  layout->addWidget(general);
  layout->addWidget(details);
  // Only the files group gets stretch 1, so it takes all height the two information groups do not
  // need.
  layout->addWidget(files, 1);
  // Only these two labels render rich text and react to links, because ShowLink writes an anchor
  // into them.
  for (QLabel* link : {FlblEAV, FlblWAV}) {
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  }
  // The anchor's target is "#", so the activated link string is ignored; the slots open the stored
  // FEmail and FUrl instead.
  connect(FlblEAV, &QLabel::linkActivated, this, &TFramePluginSetupRoot::lblEAVClick);
  connect(FlblWAV, &QLabel::linkActivated, this, &TFramePluginSetupRoot::lblWAVClick);
}

void TFramePluginSetupRoot::PrepareFrame() {
  FillPluginInfo();
}

void TFramePluginSetupRoot::FillPluginInfo() {
  // Without a current plug-in record, the labels keep whatever they showed before.
  if (!F_PropPlugin_CurPSLI) return;
  const TPluginInfoCopy info = F_PropPlugin_CurPSLI->PluginInfoCopy();
  FlblCopV->setText(info.CopyRight);
  FlblAV->setText(info.Author);
  FlblComV->setText(OrNotAvailable(info.HasCompany));
  // The raw addresses are kept because the labels hold HTML, not the address the click slots need.
  FEmail = info.HasEmail;
  FUrl = info.HasUrl;
  ShowLink(FlblEAV, FEmail);
  ShowLink(FlblWAV, FUrl);
  FlblNV->setText(info.PluginName);
  FlblCaV->setText(PluginCategoryToText(info.PluginCategory, QString()));
  FlblIV->setText(info.StrID);
  FlblDV->setText(info.PluginDesc);
  FlblRSV->setText(ReleaseStateToText(info.ReleaseState));
  FlblVV->setText(info.PluginVersion);
  FlblIVV->setText(info.InterfaceVersion);
}

// An empty address shows an escaped "N/A" with the arrow cursor. Any other address becomes a link
// showing the address with a pointing-hand cursor.
void TFramePluginSetupRoot::ShowLink(QLabel* ALabel, const QString& AText) {
  if (AText.isEmpty()) {
    ALabel->setText(kNotAvailable.toHtmlEscaped());
    ALabel->setCursor(Qt::ArrowCursor);
    return;
  }
  ALabel->setText(LinkText(QStringLiteral("#"), AText));
  ALabel->setCursor(Qt::PointingHandCursor);
}

QUrl TFramePluginSetupRoot::EmailLinkUrl(const QString& AText) {
  const QString address = AText.trimmed();
  if (address.isEmpty() || address.contains(u'?') || address.contains(u'&')) return QUrl();
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  url.setPath(address);
  return url;
}

QUrl TFramePluginSetupRoot::WebLinkUrl(const QString& AText) {
  QUrl url(AText.trimmed(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != u"http" && scheme != u"https" && scheme != u"mailto"))
    return QUrl();
  return url;
}

void TFramePluginSetupRoot::lblEAVClick() {
  // An empty URL means the click does nothing.
  if (const QUrl url = EmailLinkUrl(FEmail); !url.isEmpty()) QDesktopServices::openUrl(url);
}

void TFramePluginSetupRoot::lblWAVClick() {
  if (const QUrl url = WebLinkUrl(FUrl); !url.isEmpty()) QDesktopServices::openUrl(url);
}

void TFramePluginSetupRoot::LanguageCulture_SetNativeOnce_GUI() {
  // Both language methods use the same section and control list, so the saved native texts and the
  // loaded translations match control for control.
  SaveTransControls(kPluginRootSection, kPluginRootTranslated);
}

void TFramePluginSetupRoot::LanguageCulture_LoadCurrent_GUI() {
  LoadTransControls(kPluginRootSection, kPluginRootTranslated);
}
