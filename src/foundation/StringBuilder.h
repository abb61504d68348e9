#pragma once

// TkqStringBuilder, which collects pieces of text and joins them once, with its blocks and
// cursor; the boxed string TkqString; EkqTagMatchError. Not locked: one thread at a time. The
// builder owns its blocks and its copies of the pieces.

#include <QString>
#include <memory>
#include <vector>

#include "rtl/Classes.h"
#include "rtl/Exception.h"

// One appended piece: a private copy of its UTF-16 code units; Len is its size in bytes.
struct TkqStringBuilderItem {
  std::unique_ptr<char16_t[]> Ptr;
  int Len = 0;
};
using TkqStringBuilderItems = std::vector<TkqStringBuilderItem>;

// A block of item slots; blocks form a chain that the builder owns.
struct TkqStringBuilderBlock {
  TkqStringBuilderItems FItems;
  std::unique_ptr<TkqStringBuilderBlock> FNextBlock;
};
using PkqStringBuilderBlock = TkqStringBuilderBlock*;

// Cursor for TkqStringBuilder::Items_LoopForward_Iter.
class TkqStringBuilderIteratorBase : public TObject {
 public:
  TkqStringBuilderIteratorBase() = default;

  PkqStringBuilderBlock Block = nullptr;
  int Item = -1;
};

// Collects many pieces of text and joins them once. Appending never moves earlier pieces;
// blocks of slots grow quadratically (the block made when n exist holds 2n² + 8 slots).
// The joined text is cached: pieces appended after a build show only on a forced rebuild.
// Belongs to one thread at a time.
class TkqStringBuilder : public TObject {
 public:
  TkqStringBuilder();
  ~TkqStringBuilder() override;

  // Adds a copy of AStr; dropped when the total would reach 0x7FFFFFFF bytes.
  void AppendStr(const QString& AStr);
  // All pieces in append order, from the cache unless AForceRedo or nothing is cached.
  QString GetFullStr(bool AForceRedo);
  // Empties the last piece; its slot stays used.
  void ClearStr_Last();
  // Drops every piece and starts again with one new block.
  void ClearStr_All();
  // Frees every piece and block; afterwards only ClearStr_All or destruction may follow.
  void ClearBlock_All();

  // Steps a cursor over every item slot (also unused slots of the last block); a null
  // ABlock starts at the first block. False after the last slot.
  bool Items_LoopForward_Core(PkqStringBuilderBlock& ABlock, int& AItem) const;
  bool Items_LoopForward_Iter(TkqStringBuilderIteratorBase& AIter) const;

  int CombinedLengthCur() const { return FCombinedLengthCur; }
  bool ServiceConsumerState_ContentModified() const {
    return FServiceConsumerState_ContentModified;
  }
  void SetServiceConsumerState_ContentModified(bool AValue) {
    FServiceConsumerState_ContentModified = AValue;
  }

 protected:
  bool FServiceConsumerState_ContentModified = false;

 private:
  std::unique_ptr<TkqStringBuilderBlock> NewBlock();
  void StartFirstBlock();

  int FCombinedLengthCur = 0;
  QString FFinalizedBuilder;
  int FBlocksCount = 0;
  std::unique_ptr<TkqStringBuilderBlock> FFirstBlock;
  PkqStringBuilderBlock FCurrentLastBlock = nullptr;
  int FCurrentLastItem = -1;
};

// A boxed string, so that a text can travel as the object of a string-list item.
class TkqString : public TObject {
 public:
  explicit TkqString(const QString& AStr) : ValueStr(AStr) {}

  QString ValueStr;
};

// A start tag without its end tag; carries both tags and no message.
class EkqTagMatchError : public Exception {
 public:
  EkqTagMatchError(const QString& AStartTag, const QString& AEndTag)
      : FStartTag(AStartTag), FEndTag(AEndTag) {}
  QString ClassName() const override { return QStringLiteral("EkqTagMatchError"); }
  BRINDLE_EXCEPTION_COPY

  const QString& StartTag() const { return FStartTag; }
  void SetStartTag(const QString& AValue) { FStartTag = AValue; }
  const QString& EndTag() const { return FEndTag; }
  void SetEndTag(const QString& AValue) { FEndTag = AValue; }

 private:
  QString FStartTag;
  QString FEndTag;
};
