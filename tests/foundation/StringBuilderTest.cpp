// Tests of TkqStringBuilder (pieces, block growth, the cached text and clearing), TkqString and
// EkqTagMatchError.

#include <gtest/gtest.h>

#include <QList>

#include "foundation/StringBuilder.h"

namespace {

// Slot counts of the builder's blocks, in chain order.
QList<int> BlockSizes(const TkqStringBuilder& builder) {
  // The iterator also visits unused slots, so these counts are block capacities, not pieces in
  // use.
  QList<int> sizes;
  TkqStringBuilderIteratorBase iter;
  PkqStringBuilderBlock last = nullptr;
  while (builder.Items_LoopForward_Iter(iter)) {
    if (iter.Block != last) sizes.append(0);
    last = iter.Block;
    ++sizes.last();
  }
  return sizes;
}

void AppendNumbers(TkqStringBuilder& builder, int count) {
  for (int i = 0; i < count; ++i) builder.AppendStr(QString::number(i));
}

}  // namespace

TEST(TkqStringBuilder, JoinsPiecesInOrderAndCountsBytes) {
  TkqStringBuilder builder;
  EXPECT_FALSE(builder.ServiceConsumerState_ContentModified());
  builder.AppendStr(QStringLiteral("ab"));
  builder.AppendStr(QString());
  builder.AppendStr(QStringLiteral("c"));
  // The length is in bytes, two for each UTF-16 unit: "ab" and "c" give 6, and the empty piece
  // adds nothing.
  EXPECT_EQ(builder.CombinedLengthCur(), 6);
  EXPECT_EQ(builder.GetFullStr(false), QStringLiteral("abc"));
  // A fresh builder reports no change; any append sets the flag.
  EXPECT_TRUE(builder.ServiceConsumerState_ContentModified());
}

TEST(TkqStringBuilder, NoPiecesOrEmptyPiecesGiveEmptyText) {
  TkqStringBuilder none;
  EXPECT_EQ(none.GetFullStr(false), QString());
  TkqStringBuilder empties;
  for (int i = 0; i < 12; ++i) empties.AppendStr(QString());
  EXPECT_EQ(empties.CombinedLengthCur(), 0);
  EXPECT_EQ(empties.GetFullStr(true), QString());
}

TEST(TkqStringBuilder, CachedTextNeedsForcedRebuild) {
  TkqStringBuilder builder;
  builder.AppendStr(QStringLiteral("abc"));
  EXPECT_EQ(builder.GetFullStr(false), QStringLiteral("abc"));
  builder.AppendStr(QStringLiteral("d"));
  // Without a forced rebuild the text built by the earlier call is returned as it was, and "d" is
  // missing.
  EXPECT_EQ(builder.GetFullStr(false), QStringLiteral("abc"));
  EXPECT_EQ(builder.GetFullStr(true), QStringLiteral("abcd"));
}

// The first block has 8 slots and the next ones 10 and 16: the ninth piece opens the second block,
// and the nineteenth the third.
TEST(TkqStringBuilder, BlocksGrowQuadratically) {
  TkqStringBuilder builder;
  EXPECT_EQ(BlockSizes(builder), QList<int>({8}));
  AppendNumbers(builder, 8);
  EXPECT_EQ(BlockSizes(builder), QList<int>({8}));
  AppendNumbers(builder, 1);
  EXPECT_EQ(BlockSizes(builder), QList<int>({8, 10}));
  AppendNumbers(builder, 10);
  EXPECT_EQ(BlockSizes(builder), QList<int>({8, 10, 16}));
}

TEST(TkqStringBuilder, LongRunsKeepEveryPieceAcrossBlocks) {
  TkqStringBuilder builder;
  QString expected;
  for (int i = 0; i < 5000; ++i) {
    // Each piece holds a non-ASCII letter and a surrogate pair, and 5000 of them span many blocks.
    const QString piece = QString::number(i) + QChar(0x00E9) + QChar(0xD83D) + QChar(0xDE00);
    builder.AppendStr(piece);
    expected += piece;
  }
  EXPECT_EQ(builder.GetFullStr(false), expected);
  // Two bytes for each UTF-16 unit, surrogates counted one by one.
  EXPECT_EQ(builder.CombinedLengthCur(), 2 * expected.size());
}

TEST(TkqStringBuilder, IteratorVisitsUnusedSlotsAsEmpty) {
  TkqStringBuilder builder;
  builder.AppendStr(QStringLiteral("xy"));
  TkqStringBuilderIteratorBase iter;
  QList<int> lens;
  while (builder.Items_LoopForward_Iter(iter)) lens.append(iter.Block->FItems[iter.Item].Len);
  // "xy" fills the first slot with 4 bytes, and the other seven slots of the first block read as
  // empty.
  EXPECT_EQ(lens, QList<int>({4, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(TkqStringBuilder, ClearLastEmptiesOnlyTheLastPieceOnce) {
  TkqStringBuilder builder;
  builder.AppendStr(QStringLiteral("ab"));
  builder.AppendStr(QStringLiteral("cd"));
  EXPECT_EQ(builder.GetFullStr(false), QStringLiteral("abcd"));
  builder.SetServiceConsumerState_ContentModified(false);

  builder.ClearStr_Last();
  EXPECT_TRUE(builder.ServiceConsumerState_ContentModified());
  // Clearing marks the content as changed but leaves the cached text until a forced rebuild.
  EXPECT_EQ(builder.GetFullStr(false), QStringLiteral("abcd"));  // still cached
  EXPECT_EQ(builder.GetFullStr(true), QStringLiteral("ab"));
  builder.ClearStr_Last();
  // A second clear hits the slot already emptied, so "ab" and its 4 bytes stay.
  EXPECT_EQ(builder.CombinedLengthCur(), 4);
  EXPECT_EQ(builder.GetFullStr(true), QStringLiteral("ab"));

  builder.AppendStr(QStringLiteral("e"));  // the cleared slot stays used
  EXPECT_EQ(builder.GetFullStr(true), QStringLiteral("abe"));
}

TEST(TkqStringBuilder, ClearLastOnFreshBuilderChangesNothing) {
  TkqStringBuilder builder;
  builder.ClearStr_Last();
  EXPECT_FALSE(builder.ServiceConsumerState_ContentModified());
  EXPECT_EQ(builder.CombinedLengthCur(), 0);
}

TEST(TkqStringBuilder, ClearAllStartsOverWithLargerFirstBlock) {
  TkqStringBuilder builder;
  AppendNumbers(builder, 9);  // two blocks made
  EXPECT_FALSE(builder.GetFullStr(false).isEmpty());
  builder.ClearStr_All();
  EXPECT_EQ(builder.CombinedLengthCur(), 0);
  EXPECT_EQ(builder.GetFullStr(false), QString());
  // Clearing drops every block and starts with one block of 16 slots, more than the 8 of a new
  // builder.
  EXPECT_EQ(BlockSizes(builder), QList<int>({16}));
  builder.AppendStr(QStringLiteral("z"));
  EXPECT_EQ(builder.GetFullStr(false), QStringLiteral("z"));
}

TEST(TkqStringBuilder, BlockSizeStaysBoundedAfterManyClears) {
  TkqStringBuilder builder;
  for (int i = 0; i < 300; ++i) builder.ClearStr_All();  // 2n² + 8 = 180008 slots
  // The formula's 180008 is above the cap, so the single block holds 1 << 16 = 65536 slots.
  EXPECT_EQ(BlockSizes(builder), QList<int>({1 << 16}));
  builder.AppendStr(QStringLiteral("ok"));
  EXPECT_EQ(builder.GetFullStr(false), QStringLiteral("ok"));
}

TEST(TkqString, KeepsItsText) {
  const QString text = QStringLiteral(" a\r\nb ") + QChar(0xD83D) + QChar(0xDE00);
  TkqString boxed(text);
  // Line breaks, spaces and a surrogate pair are kept as given.
  EXPECT_EQ(boxed.ValueStr, text);
}

TEST(EkqTagMatchError, CarriesBothTagsAndNoMessage) {
  try {
    throw EkqTagMatchError(QStringLiteral("<b>"), QStringLiteral("</b>"));
  } catch (const Exception& e) {
    // Caught through the Exception base, the error still reports its own class name and an empty
    // message.
    EXPECT_EQ(e.ClassName(), QStringLiteral("EkqTagMatchError"));
    EXPECT_TRUE(e.Message().isEmpty());
    // A reference dynamic_cast throws std::bad_cast on a mismatch, so a wrong exception type fails
    // the test here.
    const auto& tagError = dynamic_cast<const EkqTagMatchError&>(e);
    EXPECT_EQ(tagError.StartTag(), QStringLiteral("<b>"));
    EXPECT_EQ(tagError.EndTag(), QStringLiteral("</b>"));
  }
}
