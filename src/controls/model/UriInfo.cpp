// TkqUriInfo: creation, the path buffers, the lists made on demand and the maintenance of links
// between addresses.

#include "controls/model/UriInfo.h"

#include "foundation/Thread.h"
#include "rtl/StringList.h"

namespace {

// Empty text gives nullptr rather than a pointer to an empty buffer. Otherwise the pointer goes
// into AText's own storage and stays valid only while that string is alive and unchanged.
const char16_t* TextPtr(const QString& AText) {
  return AText.isEmpty() ? nullptr : reinterpret_cast<const char16_t*>(AText.utf16());
}

// Runs AStep, a change of AOther's lists, under AOther's write lock when ALocks is given.
template <typename Step>
void WithWriteLock(TkqReadWriteMaster* ALocks, const TkqUriInfo* AOther, Step&& AStep) {
  // Without a lock master the step runs bare. With one, only AOther's lock is taken, never this
  // address's, so the caller's own lists are read unlocked.
  if (!ALocks) return AStep();
  const TkqReadWriteMaster::Node node = ALocks->GetNode_Obj(AOther);
  TkqReadWriteMaster::AcquireWrite(node);
  // The release lives in a local object so that the write lock is given back even when AStep
  // throws.
  struct TRelease {
    TkqReadWriteMaster::Node Node;
    ~TRelease() { TkqReadWriteMaster::ReleaseWrite(Node); }
  } release{node};
  AStep();
}

// The list behind AList, or null when it was never made.
template <typename List>
List* Made(TkqUriInfo_DataEx* ADataEx, std::unique_ptr<List> TkqUriInfo_DataEx::*AList) {
  // Reads without creating anything, so const walks such as the Testlink methods leave addresses
  // without an extra record untouched.
  return ADataEx ? (ADataEx->*AList).get() : nullptr;
}

template <typename List>
List& Ensure(std::unique_ptr<List>& AList) {
  // Makes an empty list on first use; later calls return the same object.
  if (!AList) AList = std::make_unique<List>();
  return *AList;
}

using TDoneToByMember = std::unique_ptr<TkqUriInfo_DoneToBy_List> TkqUriInfo_DataEx::*;

// The outgoing list of each kind.
TDoneToByMember OutgoingList(TkqUriInfoDelinkKindRefs AKind) {
  // uidkrsSourcesExternal, and any value outside the enum, falls out of the switch to the last
  // return.
  switch (AKind) {
    case uidkrsLinksInternal:
      return &TkqUriInfo_DataEx::UriLinksToInternal_List_CD_PN;
    case uidkrsLinksExternal:
      return &TkqUriInfo_DataEx::UriLinksToExternal_List_CD_PN;
    case uidkrsSourcesInternal:
      return &TkqUriInfo_DataEx::UriSourcesToInternal_List_CD_PN;
    case uidkrsSourcesExternal:
      break;
  }
  return &TkqUriInfo_DataEx::UriSourcesToExternal_List_CD_PN;
}

bool IsLink(TkqUriInfoDelinkKindRefs AKind) {
  return AKind == uidkrsLinksInternal || AKind == uidkrsLinksExternal;
}

// The incoming list that answers an outgoing list of AKind.
TDoneToByMember IncomingList(TkqUriInfoDelinkKindRefs AKind) {
  // Internal and external kinds share one incoming list. If A links internally to B, A's
  // UriLinksToInternal list holds B and B's UriLinkedToBy list holds A; an external link from A to
  // C also lands in C's UriLinkedToBy.
  return IsLink(AKind) ? &TkqUriInfo_DataEx::UriLinkedToBy_List_CD_PN
                       : &TkqUriInfo_DataEx::UriSourcedToBy_List_CD_PN;
}

// The links a list of ADataEx holds; 0 when it was never made.
qint64 LinkCount(TkqUriInfo_DataEx* ADataEx, TDoneToByMember AList) {
  // This is the sum of the records' link counts, not the number of records: two targets with 3 and
  // 4 links give 7.
  const TkqUriInfo_DoneToBy_List* list = Made(ADataEx, AList);
  return list ? list->TotalLinkCount() : 0;
}

// The outgoing kind that an incoming kind stands for.
TkqUriInfoDelinkKindRefs OutgoingKind(TkqUriInfoDelinkKindRefd AKind) {
  // Both linked kinds read the same incoming list but map to different outgoing lists. So
  // delinking uidkrdLinkedInternal and then uidkrdLinkedExternal removes this address from both
  // outgoing link lists of every referrer.
  switch (AKind) {
    case uidkrdLinkedInternal:
      return uidkrsLinksInternal;
    case uidkrdLinkedExternal:
      return uidkrsLinksExternal;
    case uidkrdSourcedInternal:
      return uidkrsSourcesInternal;
    case uidkrdSourcedExternal:
      break;
  }
  return uidkrsSourcesExternal;
}

}  // namespace

TkqUriInfo_DataEx::TkqUriInfo_DataEx() = default;
TkqUriInfo_DataEx::~TkqUriInfo_DataEx() = default;

TkqUriInfo::TkqUriInfo(bool AInfoIsRealInit, bool AHasDataEx, quint32* ASetKeyFromMasterPtr) {
  DataCore.ResponseTimeOuter = -1;
  DataCore.DownloadTimeOuter = -1;
  DataCore.ContentSizeExpected = -1;
  DataCore.ResponseCode = rcNoRequest;
  DataCore.UriClickNavCount = 255;
  // The caller's counter is raised first and the new value becomes the key: a counter at 41 leaves
  // 42 in both.
  if (ASetKeyFromMasterPtr) DataCore.KeyID = ++*ASetKeyFromMasterPtr;
  if (AInfoIsRealInit) DataCore.Flags |= uisfRealInit;
  // Without AHasDataEx the extra record is made later by DataEx_Ensure on the first list request.
  if (AHasDataEx) DataExPtr_PN = std::make_unique<TkqUriInfo_DataEx>();
}

TkqUriInfo::~TkqUriInfo() = default;

// ---- Paths ----

void TkqUriInfo::SetUriLinkDiskPathRela(const QString& ARela) {
  DataCore.UriLinkDiskPathRelaPtr = ARela;
}

void TkqUriInfo::SetUriLinkSelfPathFull(const QString& ARootOrFull, const QString& ARela) {
  DataCore.UriLinkSelfPathFullPtr = ARootOrFull + ARela;
  // Example: root "C:/site/" (8 chars) and relative "a/b.html" give the full path
  // "C:/site/a/b.html" with offset 8. An empty root gives offset 0, and an empty relative part
  // gives -1.
  DataCore.UriLinkSelfPathFull_RelaOffsetChars = ARela.isEmpty() ? -1 : int(ARootOrFull.size());
}

const char16_t* TkqUriInfo::GetUriLinkDiskPathRelaPtr() const {
  return TextPtr(DataCore.UriLinkDiskPathRelaPtr);
}

QString TkqUriInfo::GetUriLinkDiskPathRelaStr() const {
  return DataCore.UriLinkDiskPathRelaPtr;
}

QString TkqUriInfo::GetUriLinkSelfPathFullStr() const {
  return DataCore.UriLinkSelfPathFullPtr;
}

const char16_t* TkqUriInfo::GetUriLinkSelfPathFullPtr() const {
  return TextPtr(DataCore.UriLinkSelfPathFullPtr);
}

QString TkqUriInfo::GetUriLinkSelfPathFullOrRootStr() const {
  const int offset = DataCore.UriLinkSelfPathFull_RelaOffsetChars;
  // With offset 8 from the example above this returns "C:/site/". With offset 0 it returns an
  // empty string, and with -1 the whole path.
  return offset < 0 ? DataCore.UriLinkSelfPathFullPtr
                    : DataCore.UriLinkSelfPathFullPtr.left(offset);
}

QString TkqUriInfo::GetUriLinkSelfPathFullOrRelaStr() const {
  const int offset = DataCore.UriLinkSelfPathFull_RelaOffsetChars;
  return offset < 0 ? DataCore.UriLinkSelfPathFullPtr : DataCore.UriLinkSelfPathFullPtr.mid(offset);
}

const char16_t* TkqUriInfo::GetUriLinkSelfPathFullOrRelaPtr() const {
  const char16_t* full = GetUriLinkSelfPathFullPtr();
  const int offset = DataCore.UriLinkSelfPathFull_RelaOffsetChars;
  // Only a positive offset moves the pointer. Both -1 (no relative part) and 0 give the start, and
  // a null full pointer stays null.
  return full && offset > 0 ? full + offset : full;
}

QString TkqUriInfo::GetUriLinkRedirectsToStr() const {
  // UriRedirectsToRef_PN is not owned; DataEx_Delink_Shared_Redirected on the target clears it
  // when the target is delinked.
  const TkqUriInfo* target = DataExPtr_PN ? DataExPtr_PN->UriRedirectsToRef_PN : nullptr;
  return target ? target->GetUriLinkSelfPathFullStr() : QString();
}

TkqHttpResponseCode TkqUriInfo::Get_RedirecsToRef_ResponseCode() const {
  const TkqUriInfo* target = DataExPtr_PN ? DataExPtr_PN->UriRedirectsToRef_PN : nullptr;
  return target ? target->DataCore.ResponseCode : rcNoRequest;
}

// ---- Lists ----

TkqUriInfo_DataEx& TkqUriInfo::DataEx_Ensure() {
  return Ensure(DataExPtr_PN);
}

TkqUriInfo_DoneToBy_List& TkqUriInfo::Refs(TkqUriInfoDelinkKindRefs AKind) {
  // Picks the member by kind and creates both the extra record and that list when missing.
  return Ensure(DataEx_Ensure().*OutgoingList(AKind));
}

TkqUriInfo_DoneToBy_List& TkqUriInfo::DataEx_Ensure_UriLinksToInternal_List() {
  return Ensure(DataEx_Ensure().UriLinksToInternal_List_CD_PN);
}

TkqUriInfo_DoneToBy_List& TkqUriInfo::DataEx_Ensure_UriLinksToExternal_List() {
  return Ensure(DataEx_Ensure().UriLinksToExternal_List_CD_PN);
}

TkqUriInfo_DoneToBy_List& TkqUriInfo::DataEx_Ensure_UriLinkedToBy_List() {
  return Ensure(DataEx_Ensure().UriLinkedToBy_List_CD_PN);
}

TkqUriInfo_DoneToBy_List& TkqUriInfo::DataEx_Ensure_UriSourcesToInternal_List() {
  return Ensure(DataEx_Ensure().UriSourcesToInternal_List_CD_PN);
}

TkqUriInfo_DoneToBy_List& TkqUriInfo::DataEx_Ensure_UriSourcesToExternal_List() {
  return Ensure(DataEx_Ensure().UriSourcesToExternal_List_CD_PN);
}

TkqUriInfo_DoneToBy_List& TkqUriInfo::DataEx_Ensure_UriSourcedToBy_List() {
  return Ensure(DataEx_Ensure().UriSourcedToBy_List_CD_PN);
}

TkqUriInfo_Core_List& TkqUriInfo::DataEx_Ensure_UriRedirectedToBy_List() {
  return Ensure(DataEx_Ensure().UriRedirectedToBy_List_CD_PN);
}

TStringList& TkqUriInfo::DataEx_Ensure_UriSummaryStatsFound() {
  // The list's settings are applied only when it is created, so an existing list keeps whatever
  // settings it has.
  std::unique_ptr<TStringList>& list = DataEx_Ensure().UriSummaryStatsFound_PN;
  if (!list) {
    list = std::make_unique<TStringList>();
    list->SetOwnsObjects(true);
    list->SetCaseSensitive(true);
    list->SetDuplicates(dupIgnore);
    list->SetSorted(true);
  }
  return *list;
}

void TkqUriInfo::Data_Clear_Flags_C_Cat_Sitemap() {
  // Clears both sitemap bits together and keeps the other flags, such as uisfRealInit.
  DataCore.Flags &= ~kqUriInfoFlags_CatSitemap;
}

// ---- Link maintenance ----

void TkqUriInfo::DataEx_Copylink_Shared_Refs(TkqUriInfoDelinkKindRefs AKind, TkqUriInfo& ATo,
                                             TkqReadWriteMaster* ALocks) {
  // No extra record or no list of this kind means nothing to copy. This address's own list is read
  // without taking its lock.
  const TkqUriInfo_DoneToBy_List* links = Made(DataExPtr_PN.get(), OutgoingList(AKind));
  for (int i = 0; links && i < links->Count(); ++i) {
    // Item returns a copy of the record, so its reference and count can be used inside the lock
    // steps below. The record's buffer is not copied to ATo.
    const TkqUriInfo_DoneToBy_Item item = links->Item(i);
    // Counts are added, not replaced. If this address has 3 links to B and ATo already has 2,
    // ATo's record for B becomes 5 and B's record for ATo grows by 3; copying twice adds twice.
    // Each side is locked on its own, one lock at a time.
    WithWriteLock(ALocks, &ATo, [&] { ATo.Refs(AKind).AddLinks(item.Ref, item.LinkCount); });
    WithWriteLock(ALocks, item.Ref, [&] {
      Ensure(item.Ref->DataEx_Ensure().*IncomingList(AKind)).AddLinks(&ATo, item.LinkCount);
    });
  }
}

void TkqUriInfo::DataEx_Copylink_All(TkqUriInfo& ATo, TkqReadWriteMaster* ALocks) {
  // Only the four outgoing kinds are copied; the incoming lists and the redirect target stay with
  // this address.
  for (const TkqUriInfoDelinkKindRefs kind :
       {uidkrsLinksInternal, uidkrsLinksExternal, uidkrsSourcesInternal, uidkrsSourcesExternal})
    DataEx_Copylink_Shared_Refs(kind, ATo, ALocks);
}

void TkqUriInfo::DataEx_Delink_Shared_Refs(TkqUriInfoDelinkKindRefs AKind,
                                           TkqReadWriteMaster* ALocks) {
  // Removes whole records whatever their link count. This address's own outgoing list is left as
  // it is.
  const TkqUriInfo_DoneToBy_List* links = Made(DataExPtr_PN.get(), OutgoingList(AKind));
  for (int i = 0; links && i < links->Count(); ++i) {
    TkqUriInfo* target = links->Ref(i);
    WithWriteLock(ALocks, target, [&] {
      // A target whose incoming list was never made has nothing to remove and is skipped.
      if (auto* incoming = Made(target->DataExPtr_PN.get(), IncomingList(AKind)))
        incoming->RemoveRef(this);
    });
  }
}

void TkqUriInfo::DataEx_Delink_Shared_Refd(TkqUriInfoDelinkKindRefd AKind,
                                           TkqReadWriteMaster* ALocks) {
  const TkqUriInfoDelinkKindRefs outgoing = OutgoingKind(AKind);
  // The referrers come from this address's incoming list. Each referrer's outgoing list of the
  // mapped kind loses this address, and the incoming list itself is not cleared.
  const TkqUriInfo_DoneToBy_List* referrers = Made(DataExPtr_PN.get(), IncomingList(outgoing));
  for (int i = 0; referrers && i < referrers->Count(); ++i) {
    TkqUriInfo* referrer = referrers->Ref(i);
    WithWriteLock(ALocks, referrer, [&] {
      if (auto* links = Made(referrer->DataExPtr_PN.get(), OutgoingList(outgoing)))
        links->RemoveRef(this);
    });
  }
}

void TkqUriInfo::DataEx_Delink_Shared_Redirects(TkqReadWriteMaster* ALocks) {
  TkqUriInfo* target = DataExPtr_PN ? DataExPtr_PN->UriRedirectsToRef_PN : nullptr;
  if (!target) return;
  WithWriteLock(ALocks, target, [&] {
    if (auto* redirected =
            Made(target->DataExPtr_PN.get(), &TkqUriInfo_DataEx::UriRedirectedToBy_List_CD_PN))
      redirected->RemoveRef(this);
  });
}

void TkqUriInfo::DataEx_Delink_Shared_Redirected(TkqReadWriteMaster* ALocks) {
  const TkqUriInfo_Core_List* sources =
      Made(DataExPtr_PN.get(), &TkqUriInfo_DataEx::UriRedirectedToBy_List_CD_PN);
  for (int i = 0; sources && i < sources->Count(); ++i) {
    TkqUriInfo* source = sources->Ref(i);
    WithWriteLock(ALocks, source, [&] {
      // Only sources that still point here are cleared, so a source that has since been pointed
      // elsewhere keeps its target.
      if (source->DataExPtr_PN && source->DataExPtr_PN->UriRedirectsToRef_PN == this)
        source->DataExPtr_PN->UriRedirectsToRef_PN = nullptr;
    });
  }
}

void TkqUriInfo::DataEx_Delink_All(TkqReadWriteMaster* ALocks) {
  // The order is: this address's outgoing references, then the incoming ones, then both redirect
  // directions. Each step holds at most one other address's lock at a time. This address's own
  // lists and redirect pointer are not emptied.
  for (const TkqUriInfoDelinkKindRefs kind :
       {uidkrsLinksInternal, uidkrsLinksExternal, uidkrsSourcesInternal, uidkrsSourcesExternal})
    DataEx_Delink_Shared_Refs(kind, ALocks);
  for (const TkqUriInfoDelinkKindRefd kind :
       {uidkrdLinkedInternal, uidkrdLinkedExternal, uidkrdSourcedInternal, uidkrdSourcedExternal})
    DataEx_Delink_Shared_Refd(kind, ALocks);
  DataEx_Delink_Shared_Redirects(ALocks);
  DataEx_Delink_Shared_Redirected(ALocks);
}

// Reads only: lists never made count as 0, and no record or list is created.
TkqUriInfo_LinkCounts TkqUriInfo::DataEx_Testlink_Links() const {
  TkqUriInfo_DataEx* ex = DataExPtr_PN.get();
  TkqUriInfo_LinkCounts counts;
  counts.LinksToInternal = LinkCount(ex, &TkqUriInfo_DataEx::UriLinksToInternal_List_CD_PN);
  counts.LinksToExternal = LinkCount(ex, &TkqUriInfo_DataEx::UriLinksToExternal_List_CD_PN);
  counts.LinkedToBy = LinkCount(ex, &TkqUriInfo_DataEx::UriLinkedToBy_List_CD_PN);
  return counts;
}

TkqUriInfo_LinkCounts TkqUriInfo::DataEx_Testlink_All() const {
  TkqUriInfo_DataEx* ex = DataExPtr_PN.get();
  TkqUriInfo_LinkCounts counts = DataEx_Testlink_Links();
  counts.SourcesToInternal = LinkCount(ex, &TkqUriInfo_DataEx::UriSourcesToInternal_List_CD_PN);
  counts.SourcesToExternal = LinkCount(ex, &TkqUriInfo_DataEx::UriSourcesToExternal_List_CD_PN);
  counts.SourcedToBy = LinkCount(ex, &TkqUriInfo_DataEx::UriSourcedToBy_List_CD_PN);
  const TkqUriInfo_Core_List* redirected =
      Made(ex, &TkqUriInfo_DataEx::UriRedirectedToBy_List_CD_PN);
  // The redirect list has no link counts, so this is its number of records.
  counts.RedirectedToBy = redirected ? redirected->Count() : 0;
  return counts;
}
