// Tests of turning a plug-in's init data and a project's persisted data into batch data, for
// every property kind, and of damaged streams. Fixture: HostTest with the recording built-in.

#include "BatchTestSupport.h"
#include "batch/PluginBatchDataConversion.h"
#include "foundation/Errors.h"

namespace {

class ConversionTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    Lib = &LoadTestBuiltin();
  }

  // The batch stream of the test plug-in's property, from APerst when given.
  QByteArray Batch(const char* APropName, const QByteArray* APerst = nullptr) {
    TMemoryStream perst(APerst ? *APerst : QByteArray());
    const TVisualPropType kind = Lib->Properties().GetPropertyByName(APropName)->VisualPropType();
    std::unique_ptr<TMemoryStream> batch = CreatePluginBatchDataStream(
        GetPluginBatchDataConversion(kind), *Lib, APropName, APerst ? &perst : nullptr);
    EXPECT_EQ(batch->Position(), 0);
    EXPECT_EQ(perst.Position(), 0);
    return batch->Bytes();
  }

  // Replaces the init stream of a property.
  void SetInit(const char* APropName, const QByteArray& ABytes) {
    TMemoryStream* init = Lib->Properties().GetPluginInitData(APropName);
    init->Clear();
    init->Write(ABytes.constData(), ABytes.size());
  }

  void SetLevel(TPropGridIgnoreRowsLevel ALevel) {
    static_cast<TPluginPropertyGrid*>(Lib->Properties().GetPropertyByName("Table"))
        ->SetPropGridIgnoreRowsLevel(ALevel);
  }

  TPluginStoredLibInfo* Lib = nullptr;
};

TEST_F(ConversionTest, InitDataBecomesBatchDataForEveryKind) {
  EXPECT_EQ(Batch("Single"), S8("B"));
  EXPECT_EQ(Batch("Multiple"), Int32(2) + S8("X") + S8("Z"));
  EXPECT_EQ(Batch("Boxes"),
            Int32(2) + S8("NAME") + U8(QStringLiteral("Zoë")) + S8("NOTE") + U8(""));
  // Row 1 holds blanks only; the pick-list cell gives its default; " a " was not examined.
  EXPECT_EQ(Batch("Table"), Int32(4) + S8("MODE") + Int32(0) + Int32(0) + U8("auto") + S8("TEXT") +
                                Int32(1) + Int32(0) + U8(" a ") + S8("MODE") + Int32(0) + Int32(1) +
                                U8("x") + S8("TEXT") + Int32(1) + Int32(1) + U8("y"));
  EXPECT_EQ(Batch("Settings"), U8(TestBuiltinDefaultFile));
  EXPECT_THROW(GetPluginBatchDataConversion(vptCustom), Exception);
  EXPECT_THROW(GetPluginBatchDataConversion(vptErrorOccured), Exception);
}

TEST_F(ConversionTest, PersistedDataWinsUnlessItIsEmpty) {
  const QByteArray single = S8("C");
  const QByteArray multiple = Int32(1) + S8("Y");
  const QByteArray boxes = Int32(1) + S8("NOTE") + S8("caf\xE9");  // code-page text
  const QByteArray file = U8("[B]");
  const QByteArray empty;
  EXPECT_EQ(Batch("Single", &single), single);
  EXPECT_EQ(Batch("Multiple", &multiple), multiple);
  EXPECT_EQ(Batch("Boxes", &boxes), Int32(1) + S8("NOTE") + U8(QStringLiteral("café")));
  EXPECT_EQ(Batch("Settings", &file), file);
  EXPECT_EQ(Batch("Single", &empty), S8("B"));
}

TEST_F(ConversionTest, PersistedGridKeepsItsCellsByColumnAndNumbersTheKeptRows) {
  SetLevel(pgirlRowHasEmptyCells);
  // Cells out of order, one outside the columns, one at a negative row, row 1 incomplete.
  const QByteArray grid = Int32(2) + S8("MODE") + S8("TEXT") + Int32(7) + Int32(1) + Int32(2) +
                          U8("c2") + Int32(0) + Int32(0) + U8("a0") + Int32(1) + Int32(0) +
                          U8(",b0") + Int32(0) + Int32(1) + U8("a1") + Int32(2) + Int32(1) +
                          U8("x") + Int32(0) + Int32(-1) + U8("x") + Int32(0) + Int32(2) + U8("c1");
  // A pick-list text only means something in init data.
  EXPECT_EQ(Batch("Table", &grid), Int32(4) + S8("MODE") + Int32(0) + Int32(0) + U8("a0") +
                                       S8("TEXT") + Int32(1) + Int32(0) + U8(",b0") + S8("MODE") +
                                       Int32(0) + Int32(1) + U8("c1") + S8("TEXT") + Int32(1) +
                                       Int32(1) + U8("c2"));
}

// A hand-made project's cell at the column index equal to the count, or at -1, would land in a
// neighbouring row's cell if it were placed: it is skipped.
TEST_F(ConversionTest, PersistedCellsBesideTheColumnsAreSkipped) {
  SetLevel(pgirlNever);
  const QByteArray grid = Int32(2) + S8("MODE") + S8("TEXT") + Int32(6) + Int32(0) + Int32(0) +
                          U8("a0") + Int32(1) + Int32(0) + U8("b0") + Int32(0) + Int32(1) +
                          U8("a1") + Int32(1) + Int32(1) + U8("b1") + Int32(2) + Int32(0) +
                          U8("x") + Int32(-1) + Int32(1) + U8("y");
  EXPECT_EQ(Batch("Table", &grid), Int32(4) + S8("MODE") + Int32(0) + Int32(0) + U8("a0") +
                                       S8("TEXT") + Int32(1) + Int32(0) + U8("b0") + S8("MODE") +
                                       Int32(0) + Int32(1) + U8("a1") + S8("TEXT") + Int32(1) +
                                       Int32(1) + U8("b1"));
}

TEST_F(ConversionTest, EdgeCasesOfEachKind) {
  SetInit("Single",
          Int32(2) + S8("A") + U8("Alpha") + OneByte(0) + S8("B") + U8("Beta") + OneByte(0));
  EXPECT_EQ(Batch("Single"), QByteArray(4, '\0'));
  SetInit("Multiple", Int32(1) + S8("A") + U8("Alpha") + OneByte(0));
  EXPECT_EQ(Batch("Multiple"), Int32(0));
  SetInit("Boxes", QByteArray());
  EXPECT_EQ(Batch("Boxes"), QByteArray());
  // Pick-list texts without a second separator default to empty.
  SetInit("Table", Int32(1) + S8("MODE") + U8("") + S8("") + Int32(gcfPickListFromDefault) +
                       Int32(1) + Int32(0) + Int32(0) + U8(";a,b"));
  SetLevel(pgirlNever);
  EXPECT_EQ(Batch("Table"), Int32(1) + S8("MODE") + Int32(0) + Int32(0) + U8(""));
  SetLevel(pgirlAllRowCellsEmpty);
  EXPECT_EQ(Batch("Table"), Int32(0));
}

TEST_F(ConversionTest, DamagedStreamsRaiseTheReadError) {
  const QByteArray negative = Int32(-2);
  const QByteArray tooMany = Int32(1000) + S8("NAME") + U8("a");
  const QByteArray farRow =
      Int32(1) + S8("MODE") + Int32(1) + Int32(0) + Int32(0x7ffffff0) + U8("x");
  const QByteArray shortened = Int32(1) + S8("MODE") + Int32(1) + Int32(0);
  EXPECT_THROW(Batch("Boxes", &negative), EReadError);
  EXPECT_THROW(Batch("Boxes", &tooMany), EReadError);
  EXPECT_THROW(Batch("Table", &farRow), EReadError);
  EXPECT_THROW(Batch("Table", &shortened), EReadError);
  SetInit("Multiple", Int32(0x40000000));
  EXPECT_THROW(Batch("Multiple"), EReadError);
}

}  // namespace
