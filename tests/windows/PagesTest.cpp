// The pages: the frame protocol's base answers and start-up order, the project information page
// and the plug-in information page for a built-in and for the C example plug-in.

#include <QDesktopServices>
#include <QLabel>
#include <QListWidget>
#include <memory>

#include "app/pages/FrameCommon.h"
#include "app/pages/FramePluginSetupRoot.h"
#include "app/pages/FrameProjectSetupRoot.h"
#include "batch/PluginInfoTexts.h"
#include "batch/PluginStoredLibInfo.h"
#include "rtl/DateUtils.h"
#include "windows/AppWindowsTestEnv.h"

namespace {

// A page that overrides nothing but its start-up steps, which it records.
class RecordingFrame : public TFrameCommon {
 public:
  QStringList Steps;
  void DoInitFrame() override { Steps << "DoInitFrame"; }
  void LanguageCulture_SetNativeOnce_GUI() override { Steps << "SetNativeOnce"; }
  void PrepareFrame() override { Steps << "PrepareFrame"; }
  void CommonEndLoadFrame() override { Steps << "CommonEndLoadFrame"; }
  void SoonShowFrame() override { Steps << (isVisible() ? "visible" : "SoonShowFrame"); }
  void LanguageCulture_LoadCurrent_GUI() override { Steps << "LoadCurrent"; }
  void JustShownFrame() override { Steps << (isVisible() ? "JustShownFrame" : "hidden"); }
  void OfferInsertFilePath() { FTrySupportService_InsertFilePath = true; }
};

// Records the addresses the desktop is asked to open.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  UrlRecorder() {
    for (const char* scheme : {"http", "https", "mailto", "file", "javascript"})
      QDesktopServices::setUrlHandler(scheme, this, "Open");
  }
  ~UrlRecorder() override {
    for (const char* scheme : {"http", "https", "mailto", "file", "javascript"})
      QDesktopServices::unsetUrlHandler(scheme);
  }
  QList<QUrl> Opened;

 public slots:
  void Open(const QUrl& AUrl) { Opened << AUrl; }
};

using PagesTest = AppWindowsTest;

TEST_F(PagesTest, BaseFrameOffersNothingAndStartsUpInOrder) {
  QWidget parent;
  auto* frame = new RecordingFrame;
  EXPECT_FALSE(frame->CanImport());
  EXPECT_FALSE(frame->CanExport());
  EXPECT_FALSE(frame->Can_Frame_Print());
  EXPECT_FALSE(frame->Frame_Print());
  EXPECT_FALSE(frame->Can_ServiceRequest_InsertFilePath());
  EXPECT_FALSE(frame->ServiceRequest_InsertFilePath());
  EXPECT_FALSE(frame->ServiceRequest_OpenTextEditor());
  EXPECT_TRUE(frame->QueryCloseFrame());
  frame->OfferInsertFilePath();
  EXPECT_TRUE(frame->ServiceRequest_InsertFilePath());
  EXPECT_FALSE(frame->ServiceRequest_OpenTextEditor());

  parent.show();
  FrameStartUp(*frame, parent);
  EXPECT_EQ(frame->parentWidget(), &parent);
  EXPECT_EQ(frame->Steps,
            (QStringList{"DoInitFrame", "SetNativeOnce", "PrepareFrame", "CommonEndLoadFrame",
                         "SoonShowFrame", "LoadCurrent", "JustShownFrame"}));
}

TEST_F(PagesTest, ProjectInformationShowsTheOptionsProjectData) {
  TProgramOptions& options = module_.ProgramOptions();
  options.SetProjectData_SavedVersion("3.2.1");
  options.SetProjectData_CreatedDT(EncodeDateTime(2024, 2, 29, 13, 5, 9, 0));
  options.SetProjectData_ModifiedDT(EncodeDateTime(2025, 1, 2, 3, 4, 5, 0));
  QWidget parent;
  auto* page = new TFrameProjectSetupRoot(options);
  FrameStartUp(*page, parent);
  const auto value = [&](const char* AName) { return page->findChild<QLabel*>(AName)->text(); };
  EXPECT_TRUE(value("lblPV").endsWith("demos/Demo.tvx")) << value("lblPV").toStdString();
  EXPECT_EQ(value("lblSWVV"), "3.2.1");
  EXPECT_EQ(value("lblPCV"), "2024-02-29 13:05:09");
  EXPECT_EQ(value("lblPLMV"), "2025-01-02 03:04:05");
  EXPECT_EQ(page->findChild<QLabel*>("lblPLMK")->text(), "Project last modified:");

  options.SetProjectCurrentFilePath(QString());
  page->SoonShowFrame();
  EXPECT_EQ(value("lblPV"), "N/A - no project loaded - settings copied from default project");
}

TEST_F(PagesTest, PluginInformationOfABuiltInLinksItsAddresses) {
  TPluginStoredLibInfo* plugin = FindPluginByStrID("kestrune_NoOp");
  ASSERT_TRUE(plugin);
  QWidget parent;
  auto* page = new TFramePluginSetupRoot;
  TMemoryStream none;
  page->DoInitData(none, QString(), plugin);
  FrameStartUp(*page, parent);
  const auto value = [&](const char* AName) { return page->findChild<QLabel*>(AName)->text(); };
  EXPECT_EQ(value("lblNV"), "NoOp");
  EXPECT_EQ(value("lblIV"), "kestrune_NoOp");
  EXPECT_EQ(value("lblAV"), "Kestrune Software");
  EXPECT_EQ(value("lblComV"), "Kestrune Software");
  EXPECT_EQ(value("lblVV"), "1.03");
  EXPECT_EQ(value("lblRSV"), ReleaseStateToText(plugin->PluginInfoCopy().ReleaseState));
  EXPECT_FALSE(value("lblCaV").isEmpty());
  EXPECT_TRUE(value("lblEAV").contains("support@kestrune.example"));
  EXPECT_TRUE(page->findChild<QListWidget*>("lbPluginFiles"));

  UrlRecorder recorder;
  page->lblEAVClick();
  page->lblWAVClick();
  EXPECT_EQ(recorder.Opened, (QList<QUrl>{QUrl("mailto:support@kestrune.example"),
                                          QUrl("https://www.kestrune.example")}));
}

TEST_F(PagesTest, PluginInformationOfTheExamplePluginShowsNotAvailable) {
  TPluginStoredLibInfo* plugin = FindPluginByStrID("brindle_example_noop");
  ASSERT_TRUE(plugin);
  QWidget parent;
  auto* page = new TFramePluginSetupRoot;
  TMemoryStream none;
  page->DoInitData(none, QString(), plugin);
  FrameStartUp(*page, parent);
  const auto value = [&](const char* AName) { return page->findChild<QLabel*>(AName)->text(); };
  EXPECT_EQ(value("lblNV"), "ExampleNoop");
  EXPECT_EQ(value("lblIVV"), QString::fromUtf16(BRINDLE_PLUGIN_INTERFACE_VERSION));
  EXPECT_EQ(value("lblRSV"), ReleaseStateToText(rsStable | rsNotProdUseAll));
  for (const char* name : {"lblComV", "lblEAV", "lblWAV"}) EXPECT_EQ(value(name), "N/A") << name;
  UrlRecorder recorder;
  page->lblEAVClick();
  page->lblWAVClick();
  EXPECT_TRUE(recorder.Opened.isEmpty());
}

TEST(PluginLinks, OnlyWebAndMailAddressesOpen) {
  const struct {
    const char* Text;
    const char* Web;
  } web[] = {
      {"https://example.org/a?b=1", "https://example.org/a?b=1"},
      {"HTTP://example.org", "http://example.org"},
      {"mailto:me@example.org", "mailto:me@example.org"},
      {"file:///etc/passwd", ""},
      {"/usr/bin/xterm", ""},
      {"javascript:alert(1)", ""},
      {"www.example.org", ""},
  };
  for (const auto& c : web)
    EXPECT_EQ(TFramePluginSetupRoot::WebLinkUrl(c.Text).toString(), c.Web) << c.Text;
  EXPECT_EQ(TFramePluginSetupRoot::EmailLinkUrl(" me@example.org ").toString(),
            "mailto:me@example.org");
  EXPECT_TRUE(TFramePluginSetupRoot::EmailLinkUrl("me@example.org?attach=/etc/passwd").isEmpty());
  EXPECT_TRUE(TFramePluginSetupRoot::EmailLinkUrl("").isEmpty());
}

}  // namespace

#include "PagesTest.moc"
