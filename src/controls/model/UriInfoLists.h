#pragma once

// The address lists of the URI data model: records that refer to TkqUriInfo objects, kept sorted
// by the referenced object's address, each address once. Not locked; a list owns its records and
// what a record owns, never the addresses it refers to.

#include <QByteArray>
#include <QtGlobal>

#include "foundation/ListVirtual.h"

class TkqUriInfo;

// The base of the address lists. Every record starts with the reference; records compare by it.
class TkqUriInfo_Shared_List : public TkqListVirtual {
 public:
  explicit TkqUriInfo_Shared_List(int AItemSize);

  TkqUriInfo* Ref(int AIndex) const;
  // The index of the record of ARef; -1 when there is none.
  int IndexOfRef(const TkqUriInfo* ARef) const;
  // Deletes the record of ARef; False when there was none.
  bool RemoveRef(const TkqUriInfo* ARef);

 protected:
  // Compares the references at the start of the two records; only ACompare's reference is read,
  // so a search may pass the address of a bare reference.
  int Compare_Item(const void* AItem, const void* ACompare) const override;
};

// Plain references.
class TkqUriInfo_Core_List : public TkqUriInfo_Shared_List {
 public:
  TkqUriInfo_Core_List();
  // Adds ARef unless it is held; its index.
  int AddRef(TkqUriInfo* ARef);
};

#pragma pack(push, 1)
// A reference with the number of links to it and a buffer of its own.
struct TkqUriInfo_DoneToBy_Item {
  TkqUriInfo* Ref;
  quint16 LinkCount;
  QByteArray* Buffer;  // owned by the list, freed with the record; may be null
};
#pragma pack(pop)

// References with link counts.
class TkqUriInfo_DoneToBy_List : public TkqUriInfo_Shared_List {
 public:
  TkqUriInfo_DoneToBy_List();
  ~TkqUriInfo_DoneToBy_List() override;

  // Adds ALinkCount links to ARef, in a new record when it is not held (counts stop at 65535);
  // the record's index.
  int AddLinks(TkqUriInfo* ARef, quint16 ALinkCount);
  TkqUriInfo_DoneToBy_Item Item(int AIndex) const;
  // Gives the record a buffer holding AData, freeing the one it had.
  void SetBuffer(int AIndex, const QByteArray& AData);
  // The sum of the link counts.
  qint64 TotalLinkCount() const;
  // Frees the record's buffer, then deletes the record.
  void Delete(int AIndex) override;
};
