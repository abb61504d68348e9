// Tests of the document viewer host with recording viewers (registries, reuse and replacement
// of the active viewer, the catch-all class, no new views after closing) and of the text
// viewer. Fixture: a host over a plain container widget.

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QWidget>

#include "foundation/Errors.h"
#include "framework/windows/DocViewer.h"
#include "framework/windows/DocViewerText.h"
#include "testutil/Files.h"

namespace {

// Counts what the host asks of it; the log is shared by every instance of a test.
struct ViewerLog {
  QStringList Calls;
  int Created = 0;
  int Freed = 0;
};

template <char Tag>
class RecordingViewer : public TkqdvViewer {
 public:
  static inline ViewerLog* Log = nullptr;
  RecordingViewer() { ++Log->Created; }
  ~RecordingViewer() override { ++Log->Freed; }
  void ViewerInit() override { Log->Calls << QStringLiteral("%1:init %2").arg(Tag).arg(Path()); }
  void ViewerOpen() override { Log->Calls << QStringLiteral("%1:open %2").arg(Tag).arg(Path()); }
  void Clean() override { Log->Calls << QStringLiteral("%1:clean").arg(Tag); }
};
using ViewerA = RecordingViewer<'A'>;
using ViewerB = RecordingViewer<'B'>;

class DocViewerHostTest : public testing::Test {
 protected:
  DocViewerHostTest() {
    ViewerA::Log = ViewerB::Log = &log_;
    host_.HostContainer = &container_;
    host_.OnStateChanged = [this](TkqdvHost&, TkqdvStateChanges AChanged) { changes_ << AChanged; };
  }

  ViewerLog log_;
  QList<TkqdvStateChanges> changes_;  // the host reports into it until it goes
  QWidget container_;
  TkqdvHost host_;
};

TEST_F(DocViewerHostTest, RegistryPatternsIgnoreCaseAndTheLastRegistrationWins) {
  host_.RegisterNewViewer(pdaDisk, "*.TXT", ViewerClass<ViewerA>());
  host_.ViewDocument(pdaDisk, "/docs/a.txt");
  ASSERT_NE(dynamic_cast<ViewerA*>(host_.ActiveViewer()), nullptr);
  host_.CloseActiveViewer(false);
  host_.RegisterNewViewer(pdaDisk, "*.txt", ViewerClass<ViewerB>());
  host_.ViewDocument(pdaDisk, "/docs/a.txt");
  EXPECT_NE(dynamic_cast<ViewerB*>(host_.ActiveViewer()), nullptr);
  // The web registry is separate: nothing registered there, nothing changes.
  host_.ViewDocument(pdaHttp, "http://example.test/a.txt");
  EXPECT_EQ(host_.ActiveViewer()->Path(), "/docs/a.txt");
}

TEST_F(DocViewerHostTest, SamePatternReusesTheViewerAnotherPatternReplacesIt) {
  host_.RegisterNewViewer(pdaDisk, kqPatternAnyPath, ViewerClass<ViewerA>());
  host_.ViewDocument(pdaDisk, "/d/a.txt");
  TkqdvViewer* first = host_.ActiveViewer();
  host_.ViewDocument(pdaDisk, "/d/b.txt");
  EXPECT_EQ(host_.ActiveViewer(), first);
  EXPECT_EQ(first->Path(), "/d/b.txt");
  host_.ViewDocument(pdaDisk, "/d/c.log");
  EXPECT_EQ(log_.Created, 2);
  EXPECT_EQ(log_.Freed, 1);
  EXPECT_EQ(log_.Calls,
            QStringList({"A:init /d/a.txt", "A:open /d/a.txt", "A:init /d/b.txt", "A:open /d/b.txt",
                         "A:clean", "A:init /d/c.log", "A:open /d/c.log"}));
  // Created, then closed and created again.
  EXPECT_EQ(changes_, QList<TkqdvStateChanges>({scHostViewer, scHostViewer, scHostViewer}));
}

TEST_F(DocViewerHostTest, SamePathAndRequestDataInitialisesOnceAndOpensTwice) {
  host_.RegisterNewViewer(pdaHttp, kqPatternAnyPath, ViewerClass<ViewerA>());
  host_.ViewDocument(pdaHttp, "http://h.test/p.php", "q=1");
  host_.ViewDocument(pdaHttp, "http://h.test/p.php", "q=1");
  EXPECT_EQ(log_.Calls, QStringList({"A:init http://h.test/p.php", "A:open http://h.test/p.php",
                                     "A:open http://h.test/p.php"}));
  // Other request data: the same viewer, prepared again.
  host_.ViewDocument(pdaHttp, "http://h.test/p.php", "q=2");
  EXPECT_EQ(log_.Calls.size(), 5);
  EXPECT_EQ(host_.ActiveViewer()->RequestData(), "q=2");
}

TEST_F(DocViewerHostTest, UnregisteredPatternsAndClosedHostsViewNothing) {
  host_.RegisterNewViewer(pdaDisk, "*.txt", ViewerClass<ViewerA>());
  EXPECT_NO_THROW(host_.ViewDocument(pdaDisk, "/d/a.log"));
  EXPECT_EQ(host_.ActiveViewer(), nullptr);
  host_.ViewDocument(pdaDisk, "/d/a.txt");
  host_.CloseActiveViewer(true);
  EXPECT_EQ(host_.ActiveViewer(), nullptr);
  host_.ViewDocument(pdaDisk, "/d/b.txt");
  EXPECT_EQ(host_.ActiveViewer(), nullptr);
  EXPECT_EQ(log_.Created, 1);
  EXPECT_EQ(log_.Freed, 1);
}

TEST_F(DocViewerHostTest, OtherDataAccessIsRefusedAndUnimplementedOperationsRaise) {
  EXPECT_THROW(host_.RegisterNewViewer(pdaMemory, "*.txt", ViewerClass<ViewerA>()),
               EkqParamOutOfValidRangeError);
  EXPECT_THROW(host_.ViewDocument(pdaNone, "/a.txt"), EkqParamOutOfValidRangeError);
  host_.RegisterNewViewer(pdaDisk, "*.txt", ViewerClass<ViewerA>());
  host_.ViewDocument(pdaDisk, "/a.txt");
  EXPECT_THROW(host_.ActiveViewer()->Print(), EAbstractError);
  // Only viewers with a control count as an active host's viewer.
  EXPECT_EQ(TkqdvHost::GetActiveHost({nullptr, &host_}), nullptr);
  EXPECT_FALSE(TkqdvHost::GetActiveHostViewerCanDoPrior({&host_}));
}

TEST_F(DocViewerHostTest, TextViewerShowsFilesAndTextsAndCleansOnlyWhenVisible) {
  container_.show();
  host_.RegisterNewViewer(pdaDisk, kqPatternAnyPath, ViewerClass<TkqdvViewerText>());
  host_.ViewDocument(pdaDisk, "*.txt");
  auto* viewer = static_cast<TkqdvViewerText*>(host_.ActiveViewer());
  EXPECT_TRUE(viewer->Memo()->isVisible());
  EXPECT_EQ(viewer->Memo()->parentWidget(), &container_);
  EXPECT_EQ(viewer->GetDocumentAsStr(), "");
  viewer->SetDocumentAsStr("Tip: €uro and 日本");
  EXPECT_EQ(viewer->GetDocumentAsStr(), "Tip: €uro and 日本");
  EXPECT_EQ(host_.ActiveViewerControl(), nullptr);

  QTemporaryDir dir;
  const QString file = dir.filePath("notes.txt");
  WriteBytes(file, "\xEF\xBB\xBFline one\nline two");
  // "*.txt" is no file name, so a real file has another pattern and gets a viewer of its own.
  host_.ViewDocument(pdaDisk, file);
  viewer = static_cast<TkqdvViewerText*>(host_.ActiveViewer());
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->Memo()->parentWidget(), &container_);
  EXPECT_EQ(viewer->GetDocumentAsStr(), "line one\nline two");

  viewer->Memo()->hide();
  viewer->Clean();
  EXPECT_EQ(viewer->GetDocumentAsStr(), "line one\nline two");
  viewer->Memo()->show();
  viewer->Clean();
  EXPECT_FALSE(viewer->Memo()->isVisible());
  EXPECT_EQ(viewer->GetDocumentAsStr(), "");
}

}  // namespace
