// TkqStringBuilder: block growth, appending, joining and clearing. Not locked.

#include "foundation/StringBuilder.h"

#include <algorithm>
#include <cstring>

namespace {

// Total size of all pieces must stay below this many bytes.
constexpr qint64 kMaxCombinedBytes = 0x7FFFFFFF;
// Upper bound on the slots of one block, so that a builder cleared many times (the block
// count is never reset) neither overflows the size rule nor allocates huge blocks.
constexpr qint64 kMaxBlockItems = 1 << 16;

int BlockItemCount(int blocksMade) {
  const qint64 n = blocksMade;
  // Example: block counts 0, 1, 2 and 3 give 8, 10, 16 and 26 slots; from the 183rd block on, the
  // cap of 65536 applies. The 64-bit math keeps n * n from overflowing.
  return int(std::min(2 * n * n + 8, kMaxBlockItems));
}

}  // namespace

TkqStringBuilder::TkqStringBuilder() {
  StartFirstBlock();
}

TkqStringBuilder::~TkqStringBuilder() {
  ClearBlock_All();
}

std::unique_ptr<TkqStringBuilderBlock> TkqStringBuilder::NewBlock() {
  auto block = std::make_unique<TkqStringBuilderBlock>();
  // The count is raised after sizing, so the first block gets 8 slots.
  block->FItems.resize(BlockItemCount(FBlocksCount));
  ++FBlocksCount;
  return block;
}

void TkqStringBuilder::StartFirstBlock() {
  FFirstBlock = NewBlock();
  FCurrentLastBlock = FFirstBlock.get();
  FCurrentLastItem = -1;
}

void TkqStringBuilder::AppendStr(const QString& AStr) {
  Q_ASSERT_X(FCurrentLastBlock, "AppendStr", "builder used after ClearBlock_All");
  // The size is in bytes, two per UTF-16 code unit.
  const qint64 size = 2 * qint64(AStr.size());
  // A piece that would reach the limit is dropped silently: it gets no slot, the total does not
  // change and the modified flag is not set.
  if (FCombinedLengthCur + size >= kMaxCombinedBytes) return;
  FCombinedLengthCur += int(size);

  // The piece takes the next slot of the last block, or else a new, larger block is chained on.
  if (FCurrentLastItem < int(FCurrentLastBlock->FItems.size()) - 1) {
    ++FCurrentLastItem;
  } else {
    FCurrentLastBlock->FNextBlock = NewBlock();
    FCurrentLastBlock = FCurrentLastBlock->FNextBlock.get();
    FCurrentLastItem = 0;
  }

  TkqStringBuilderItem& item = FCurrentLastBlock->FItems[FCurrentLastItem];
  item.Len = int(size);
  item.Ptr = std::make_unique<char16_t[]>(AStr.size());
  std::memcpy(item.Ptr.get(), AStr.utf16(), size);
  FServiceConsumerState_ContentModified = true;
}

QString TkqStringBuilder::GetFullStr(bool AForceRedo) {
  if (AForceRedo) FFinalizedBuilder.clear();
  // An empty total gives an empty string every time; an empty cache with content means a rebuild.
  if (!FFinalizedBuilder.isEmpty() || FCombinedLengthCur == 0) return FFinalizedBuilder;

  // The buffer holds exactly the bytes summed by AppendStr and ClearStr_Last; slots with Len 0,
  // unused or emptied, add nothing.
  QString text(FCombinedLengthCur / 2, Qt::Uninitialized);
  char* out = reinterpret_cast<char*>(text.data());
  for (auto* block = FFirstBlock.get(); block; block = block->FNextBlock.get()) {
    for (const TkqStringBuilderItem& item : block->FItems) {
      if (item.Len == 0) continue;
      std::memcpy(out, item.Ptr.get(), item.Len);
      out += item.Len;
    }
  }
  FFinalizedBuilder = text;
  return FFinalizedBuilder;
}

void TkqStringBuilder::ClearStr_Last() {
  // Nothing has been appended yet; a second call clears the same slot again and changes nothing.
  if (FCurrentLastItem < 0) return;
  TkqStringBuilderItem& item = FCurrentLastBlock->FItems[FCurrentLastItem];
  FCombinedLengthCur -= item.Len;
  item.Ptr.reset();
  item.Len = 0;
  FServiceConsumerState_ContentModified = true;
}

void TkqStringBuilder::ClearStr_All() {
  // FBlocksCount is not reset, so the new first block is sized by all blocks made so far: after
  // three blocks it gets 26 slots.
  ClearBlock_All();
  FCombinedLengthCur = 0;
  FFinalizedBuilder.clear();
  StartFirstBlock();
}

void TkqStringBuilder::ClearBlock_All() {
  // Unlinks block by block, so that a long chain is not freed recursively.
  auto block = std::move(FFirstBlock);
  while (block) block = std::move(block->FNextBlock);
  FCurrentLastBlock = nullptr;
  FCurrentLastItem = -1;
}

bool TkqStringBuilder::Items_LoopForward_Core(PkqStringBuilderBlock& ABlock, int& AItem) const {
  // A null block starts a walk, and AItem -1 makes the first step land on slot 0.
  if (!ABlock) {
    ABlock = FFirstBlock.get();
    AItem = -1;
  }
  while (ABlock) {
    // Example: a first block of 8 slots yields items 0..7, then the next block from 0; at the end
    // of the chain ABlock is null, so a new call starts over.
    if (++AItem < int(ABlock->FItems.size())) return true;
    ABlock = ABlock->FNextBlock.get();
    AItem = -1;
  }
  return false;
}

bool TkqStringBuilder::Items_LoopForward_Iter(TkqStringBuilderIteratorBase& AIter) const {
  return Items_LoopForward_Core(AIter.Block, AIter.Item);
}
