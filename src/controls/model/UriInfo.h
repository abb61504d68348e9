#pragma once

// TkqUriInfo: one address of a crawled web site with its facts and link lists, a data model that
// the program itself never creates. Not locked: link maintenance takes the other addresses'
// write locks from a TkqReadWriteMaster when one is given. An address owns its extra record,
// lists and buffers, never the addresses they refer to.

#include <QByteArray>
#include <QString>
#include <memory>

#include "controls/model/UriInfoLists.h"
#include "foundation/StringPrimitives.h"
#include "rtl/Classes.h"
#include "rtl/DateUtils.h"

class TkqReadWriteMaster;
class TStringList;

// The HTTP status of the address's last request (an HTTP status number), or rcNoRequest.
enum TkqHttpResponseCode : qint16 { rcNoRequest = -1 };

// The state flags of an address, a set of bits.
enum TkqUriInfo_StateFlag : quint32 {
  uisfRealInit = 0x1,            // created as a real address, not as a search probe
  uisfCatSitemapIncluded = 0x2,  // sitemap category: listed
  uisfCatSitemapExcluded = 0x4,  // sitemap category: left out
};
using TkqUriInfo_StateFlags = quint32;
inline constexpr TkqUriInfo_StateFlags kqUriInfoFlags_CatSitemap =
    uisfCatSitemapIncluded | uisfCatSitemapExcluded;

// The outgoing lists of an address, and the incoming ones seen from the other side.
enum TkqUriInfoDelinkKindRefs {
  uidkrsLinksInternal,
  uidkrsLinksExternal,
  uidkrsSourcesInternal,
  uidkrsSourcesExternal
};
enum TkqUriInfoDelinkKindRefd {
  uidkrdLinkedInternal,
  uidkrdLinkedExternal,
  uidkrdSourcedInternal,
  uidkrdSourcedExternal
};

// The facts every address has. Buffers are owned; all values start at zero.
struct TkqUriInfo_DataCore {
  quint32 KeyID = 0;
  QByteArray SuggestedTitlePtr_UTF8;
  QByteArray SuggestedDescPtr_UTF8;
  QByteArray SuggestedKeysPtr_UTF8;
  QByteArray SuggestedH1Ptr_UTF8;
  QByteArray SuggestedH2Ptr_UTF8;
  float UriImportanceStatsScore = 0;
  float UriImportanceStatsScoreScaled = 0;
  float UriChangeFreqStatsScoreScaled = 0;
  quint16 UriLinksToInternalExCount = 0;
  quint16 UriLinksToExternalExCount = 0;
  quint32 UriLinkedToByExCount = 0;
  quint16 UriSourcesToInternalExCount = 0;
  quint16 UriSourcesToExternalExCount = 0;
  quint32 UriSourcedToByExCount = 0;
  quint32 UriRedirectedToByExCount = 0;
  quint32 UriSummaryStatsFoundExCount = 0;
  qint32 ResponseTimeOuter = 0;
  qint32 DownloadTimeOuter = 0;
  qint32 ContentSizeExpected = 0;
  quint16 ContentWordCount = 0;
  TDateTime LastModified = 0;
  quint16 ContentWidth = 0;
  quint16 ContentHeight = 0;
  TkqxMimeType ContentMimeTypeOrg = mt_Unknown;
  TkqxCharset ContentCharSetOrg = cs_Unknown;
  TkqxLanguageCode ContentLanguageCodeOrg = lc_Unknown;
  TkqHttpResponseCode ResponseCode = TkqHttpResponseCode(0);
  TkqUriInfo_StateFlags Flags = 0;
  QString UriLinkDiskPathRelaPtr;
  QString UriLinkSelfPathFullPtr;
  // Where the relative part of UriLinkSelfPathFullPtr starts; -1 when it has none.
  qint32 UriLinkSelfPathFull_RelaOffsetChars = 0;
  quint16 RevisitAfterMins = 0;
  quint8 ContentValidationErrors_HTML = 0;
  quint8 ContentValidationErrors_CSS = 0;
  quint8 ContentValidationErrors_Spell = 0;
  quint8 ContentValidationSE_Indexed = 0;
  quint8 UriClickNavCount = 0;
};

// The facts that only some addresses have: content, headers and the link lists, each list made
// when first needed.
struct TkqUriInfo_DataEx {
  TkqUriInfo_DataEx();
  ~TkqUriInfo_DataEx();

  QString ResponseContentPtr_Owner;
  QString ResponseHeadersPtr_Owner;
  QString SearchStringsPtr_Owner;
  std::unique_ptr<TkqUriInfo_DoneToBy_List> UriLinksToInternal_List_CD_PN;
  std::unique_ptr<TkqUriInfo_DoneToBy_List> UriLinksToExternal_List_CD_PN;
  std::unique_ptr<TkqUriInfo_DoneToBy_List> UriLinkedToBy_List_CD_PN;
  std::unique_ptr<TkqUriInfo_DoneToBy_List> UriSourcesToInternal_List_CD_PN;
  std::unique_ptr<TkqUriInfo_DoneToBy_List> UriSourcesToExternal_List_CD_PN;
  std::unique_ptr<TkqUriInfo_DoneToBy_List> UriSourcedToBy_List_CD_PN;
  std::unique_ptr<TkqUriInfo_Core_List> UriRedirectedToBy_List_CD_PN;
  // Sorted, case-sensitive, duplicates ignored, owning its objects.
  std::unique_ptr<TStringList> UriSummaryStatsFound_PN;
  TkqUriInfo* UriRedirectsToRef_PN = nullptr;  // not owned
};

// What a walk over an address's lists counted: the links of each list (the addresses of the
// redirect list).
struct TkqUriInfo_LinkCounts {
  qint64 LinksToInternal = 0;
  qint64 LinksToExternal = 0;
  qint64 LinkedToBy = 0;
  qint64 SourcesToInternal = 0;
  qint64 SourcesToExternal = 0;
  qint64 SourcedToBy = 0;
  qint64 RedirectedToBy = 0;
  bool operator==(const TkqUriInfo_LinkCounts&) const = default;
};

class TkqUriInfo : public TObject {
 public:
  // Times and expected size -1, response code rcNoRequest, click count 255; the key is the
  // master counter after incrementing it (0 without one); flags uisfRealInit when
  // AInfoIsRealInit; an empty extra record when AHasDataEx.
  TkqUriInfo(bool AInfoIsRealInit, bool AHasDataEx, quint32* ASetKeyFromMasterPtr);
  ~TkqUriInfo() override;
  QString ClassName() const override { return QStringLiteral("TkqUriInfo"); }

  TkqUriInfo_DataCore DataCore;
  std::unique_ptr<TkqUriInfo_DataEx> DataExPtr_PN;

  // ---- Paths ----
  void SetUriLinkDiskPathRela(const QString& ARela);
  // The full path ARootOrFull + ARela, remembering where ARela starts (-1 for an empty ARela).
  void SetUriLinkSelfPathFull(const QString& ARootOrFull, const QString& ARela);
  // Pointers into the buffers, nullptr for an empty text; valid until the text changes.
  const char16_t* GetUriLinkDiskPathRelaPtr() const;
  QString GetUriLinkDiskPathRelaStr() const;
  QString GetUriLinkSelfPathFullStr() const;
  const char16_t* GetUriLinkSelfPathFullPtr() const;
  // The root part of the full path, or the whole when it has no relative part.
  QString GetUriLinkSelfPathFullOrRootStr() const;
  // The relative part of the full path, or the whole when it has none.
  QString GetUriLinkSelfPathFullOrRelaStr() const;
  const char16_t* GetUriLinkSelfPathFullOrRelaPtr() const;
  // The full path of the address this one redirects to; empty when none.
  QString GetUriLinkRedirectsToStr() const;
  // The response code of the address this one redirects to; rcNoRequest when none.
  TkqHttpResponseCode Get_RedirecsToRef_ResponseCode() const;

  // ---- Lists, made on demand (with the extra record) ----
  TkqUriInfo_DoneToBy_List& DataEx_Ensure_UriLinksToInternal_List();
  TkqUriInfo_DoneToBy_List& DataEx_Ensure_UriLinksToExternal_List();
  TkqUriInfo_DoneToBy_List& DataEx_Ensure_UriLinkedToBy_List();
  TkqUriInfo_DoneToBy_List& DataEx_Ensure_UriSourcesToInternal_List();
  TkqUriInfo_DoneToBy_List& DataEx_Ensure_UriSourcesToExternal_List();
  TkqUriInfo_DoneToBy_List& DataEx_Ensure_UriSourcedToBy_List();
  TkqUriInfo_Core_List& DataEx_Ensure_UriRedirectedToBy_List();
  TStringList& DataEx_Ensure_UriSummaryStatsFound();
  void Data_Clear_Flags_C_Cat_Sitemap();

  // ---- Link maintenance; ALocks may be null ----
  // Adds this address's outgoing links of AKind to ATo's list of that kind (counts added), and
  // ATo to each target's incoming list.
  void DataEx_Copylink_Shared_Refs(TkqUriInfoDelinkKindRefs AKind, TkqUriInfo& ATo,
                                   TkqReadWriteMaster* ALocks = nullptr);
  void DataEx_Copylink_All(TkqUriInfo& ATo, TkqReadWriteMaster* ALocks = nullptr);
  // Removes this address from the incoming lists of the addresses its outgoing list AKind names.
  void DataEx_Delink_Shared_Refs(TkqUriInfoDelinkKindRefs AKind,
                                 TkqReadWriteMaster* ALocks = nullptr);
  // Removes this address from the outgoing lists (of the kind AKind names) of the addresses in
  // its incoming list.
  void DataEx_Delink_Shared_Refd(TkqUriInfoDelinkKindRefd AKind,
                                 TkqReadWriteMaster* ALocks = nullptr);
  // Removes this address from the redirect list of the address it redirects to.
  void DataEx_Delink_Shared_Redirects(TkqReadWriteMaster* ALocks = nullptr);
  // Makes the addresses that redirect to this one redirect nowhere.
  void DataEx_Delink_Shared_Redirected(TkqReadWriteMaster* ALocks = nullptr);
  // All of the above, so that no other address refers to this one any more.
  void DataEx_Delink_All(TkqReadWriteMaster* ALocks = nullptr);
  // Recount the lists (the link lists only, or all) and change nothing.
  TkqUriInfo_LinkCounts DataEx_Testlink_Links() const;
  TkqUriInfo_LinkCounts DataEx_Testlink_All() const;

 private:
  TkqUriInfo_DataEx& DataEx_Ensure();
  TkqUriInfo_DoneToBy_List& Refs(TkqUriInfoDelinkKindRefs AKind);
};
