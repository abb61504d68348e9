// Tests of TkqUriInfo: creation, the path buffers, and copying and removing links between
// addresses, with and without locks.

#include <gtest/gtest.h>

#include "controls/model/UriInfo.h"
#include "foundation/Thread.h"
#include "rtl/StringList.h"
#include "testutil/QtPrint.h"

namespace {

TEST(UriInfo, CreatesWithItsDefaultsAndTheNextKey) {
  // With the second argument true, the constructor increments master from 41 and takes 42 as its
  // key.
  quint32 master = 41;
  const TkqUriInfo real(true, true, &master);
  EXPECT_EQ(real.DataCore.KeyID, 42u);
  EXPECT_EQ(master, 42u);
  EXPECT_EQ(real.DataCore.ResponseTimeOuter, -1);
  EXPECT_EQ(real.DataCore.DownloadTimeOuter, -1);
  EXPECT_EQ(real.DataCore.ContentSizeExpected, -1);
  EXPECT_EQ(real.DataCore.ResponseCode, rcNoRequest);
  EXPECT_EQ(real.DataCore.UriClickNavCount, 255);
  EXPECT_EQ(real.DataCore.Flags, TkqUriInfo_StateFlags(uisfRealInit));
  ASSERT_NE(real.DataExPtr_PN, nullptr);
  EXPECT_EQ(real.DataExPtr_PN->UriLinksToInternal_List_CD_PN, nullptr);

  // With the first argument false there is no key, there are no flags and there is no extra
  // record.
  TkqUriInfo probe(false, false, nullptr);
  EXPECT_EQ(probe.DataCore.KeyID, 0u);
  EXPECT_EQ(probe.DataCore.Flags, 0u);
  EXPECT_EQ(probe.DataExPtr_PN, nullptr);
  probe.DataCore.Flags = uisfCatSitemapIncluded | uisfCatSitemapExcluded | uisfRealInit;
  // This clears only the two sitemap category flags and leaves uisfRealInit set.
  probe.Data_Clear_Flags_C_Cat_Sitemap();
  EXPECT_EQ(probe.DataCore.Flags, TkqUriInfo_StateFlags(uisfRealInit));
  // The Ensure call creates the extra record on demand. A second call returns the same list rather
  // than a new one.
  TStringList& stats = probe.DataEx_Ensure_UriSummaryStatsFound();  // makes the extra record
  EXPECT_TRUE(stats.Sorted() && stats.CaseSensitive() && stats.OwnsObjects());
  EXPECT_EQ(&probe.DataEx_Ensure_UriSummaryStatsFound(), &stats);
}

TEST(UriInfo, KeepsTheFullPathWithItsRootAndRelativeParts) {
  TkqUriInfo info(true, false, nullptr);
  EXPECT_EQ(info.GetUriLinkSelfPathFullPtr(), nullptr);
  // The root and the relative part are stored as one full path. The Root and Rela getters split it
  // again at the stored offset.
  info.SetUriLinkSelfPathFull("http://example.com/", "docs/a.html");
  EXPECT_EQ(info.GetUriLinkSelfPathFullStr(), "http://example.com/docs/a.html");
  EXPECT_EQ(info.GetUriLinkSelfPathFullOrRootStr(), "http://example.com/");
  EXPECT_EQ(info.GetUriLinkSelfPathFullOrRelaStr(), "docs/a.html");
  EXPECT_EQ(QString::fromUtf16(info.GetUriLinkSelfPathFullOrRelaPtr()), "docs/a.html");
  // With an empty relative part the offset becomes -1, and the Rela getter falls back to the whole
  // path.
  info.SetUriLinkSelfPathFull("http://example.com/", "");
  EXPECT_EQ(info.DataCore.UriLinkSelfPathFull_RelaOffsetChars, -1);
  EXPECT_EQ(info.GetUriLinkSelfPathFullOrRootStr(), "http://example.com/");
  EXPECT_EQ(info.GetUriLinkSelfPathFullOrRelaStr(), "http://example.com/");
  // The disk path is kept apart from the full path, as its own relative text.
  info.SetUriLinkDiskPathRela("docs/a.html");
  EXPECT_EQ(QString::fromUtf16(info.GetUriLinkDiskPathRelaPtr()), "docs/a.html");
  EXPECT_EQ(info.GetUriLinkDiskPathRelaStr(), "docs/a.html");
}

// a links to b (internal, twice) and c (external) and uses d as a resource; e redirects to b.
class UriInfoLinks : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    Link(a, b, 2, uidkrsLinksInternal);
    Link(a, c, 1, uidkrsLinksExternal);
    Link(a, d, 1, uidkrsSourcesInternal);
    e.DataEx_Ensure_UriLinksToInternal_List();
    e.DataExPtr_PN->UriRedirectsToRef_PN = &b;
    // The redirect is recorded on both sides by hand: e points to b and b lists e.
    b.DataEx_Ensure_UriRedirectedToBy_List().AddRef(&e);
    b.DataCore.ResponseCode = TkqHttpResponseCode(200);
    // b gets a response code and a path so that e's redirect getters have something to read.
    b.SetUriLinkSelfPathFull("http://example.com/", "b.html");
  }
  // Records a link both ways.
  static void Link(TkqUriInfo& AFrom, TkqUriInfo& ATo, quint16 ACount,
                   TkqUriInfoDelinkKindRefs AKind) {
    switch (AKind) {
      case uidkrsLinksInternal:
        AFrom.DataEx_Ensure_UriLinksToInternal_List().AddLinks(&ATo, ACount);
        break;
      case uidkrsLinksExternal:
        AFrom.DataEx_Ensure_UriLinksToExternal_List().AddLinks(&ATo, ACount);
        break;
      default:
        AFrom.DataEx_Ensure_UriSourcesToInternal_List().AddLinks(&ATo, ACount);
        ATo.DataEx_Ensure_UriSourcedToBy_List().AddLinks(&AFrom, ACount);
        return;
    }
    ATo.DataEx_Ensure_UriLinkedToBy_List().AddLinks(&AFrom, ACount);
  }
  // The same test runs once with a lock object and once with nullptr, and expects the same counts
  // both times.
  TkqReadWriteMaster* Locks() { return GetParam() ? &FLocks : nullptr; }

  TkqUriInfo a{true, false, nullptr}, b{true, false, nullptr}, c{true, false, nullptr},
      d{true, false, nullptr}, e{true, false, nullptr}, f{true, false, nullptr};

 private:
  TkqReadWriteMaster FLocks{mrewWriter};
};

TEST_P(UriInfoLinks, CopiesLinksToAnotherAddressAndRemovesAllThatReferToOne) {
  EXPECT_EQ(e.GetUriLinkRedirectsToStr(), "http://example.com/b.html");
  EXPECT_EQ(e.Get_RedirecsToRef_ResponseCode(), TkqHttpResponseCode(200));
  // a has no redirect, so it reports rcNoRequest.
  EXPECT_EQ(a.Get_RedirecsToRef_ResponseCode(), rcNoRequest);

  a.DataEx_Copylink_All(f, Locks());
  // f first gets a copy of all of a's links (2 internal to b, 1 external to c, 1 source d), then
  // a's internal ones again, so 2 + 2 = 4. b's back links are then a's 2 plus f's 4 = 6, and d's
  // are 1 + 1 = 2.
  a.DataEx_Copylink_Shared_Refs(uidkrsLinksInternal, f, Locks());  // counts add up
  EXPECT_EQ(
      f.DataEx_Testlink_All(),
      (TkqUriInfo_LinkCounts{.LinksToInternal = 4, .LinksToExternal = 1, .SourcesToInternal = 1}));
  EXPECT_EQ(b.DataEx_Testlink_All(), (TkqUriInfo_LinkCounts{.LinkedToBy = 6, .RedirectedToBy = 1}));
  EXPECT_EQ(d.DataEx_Testlink_All(), (TkqUriInfo_LinkCounts{.SourcedToBy = 2}));
  EXPECT_EQ(a.DataEx_Testlink_Links(),
            (TkqUriInfo_LinkCounts{.LinksToInternal = 2, .LinksToExternal = 1}));

  // Delinking f takes it out of every target's back-link list: b drops back to a's 2, and d no
  // longer lists f.
  f.DataEx_Delink_All(Locks());
  EXPECT_EQ(b.DataEx_Testlink_All(), (TkqUriInfo_LinkCounts{.LinkedToBy = 2, .RedirectedToBy = 1}));
  EXPECT_EQ(d.DataExPtr_PN->UriSourcedToBy_List_CD_PN->IndexOfRef(&f), -1);

  b.DataEx_Delink_All(Locks());  // a's link to b and e's redirect go
  EXPECT_EQ(a.DataEx_Testlink_Links(), (TkqUriInfo_LinkCounts{.LinksToExternal = 1}));
  EXPECT_EQ(e.DataExPtr_PN->UriRedirectsToRef_PN, nullptr);
  e.DataExPtr_PN->UriRedirectsToRef_PN = &c;
  c.DataEx_Ensure_UriRedirectedToBy_List().AddRef(&e);
  // Only e's redirect to c is removed. c keeps its back link from a's external link.
  e.DataEx_Delink_Shared_Redirects(Locks());
  EXPECT_EQ(c.DataEx_Testlink_All(), (TkqUriInfo_LinkCounts{.LinkedToBy = 1}));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutLocks, UriInfoLinks, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& AInfo) {
                           // testing::Bool yields false then true, and these names label the two
                           // runs.
                           return AInfo.param ? "Locked" : "Unlocked";
                         });

}  // namespace
