// The data of the choice, text-box and file property editors: init data in, persisted data in
// and out.

#include <gtest/gtest.h>

#include "app/PropChoices.h"
#include "app/PropFileText.h"
#include "app/PropTextBoxes.h"
#include "rtl/Streams.h"
#include "testutil/StreamBytes.h"

namespace {

TMemoryStream StreamOf(const QByteArray& ABytes) {
  return TMemoryStream(ABytes);
}

// A, B, C; ASelected marks the selected ones.
QByteArray ChoiceInit(const QByteArray& ASelected) {
  // A count of 3, then for each choice its id, caption and one selected byte. Several choices may
  // be marked, which a single-choice editor must resolve.
  QByteArray bytes = Int32(3);
  for (const char* id : {"A", "B", "C"})
    bytes += S8(id) + U8(QStringLiteral("Choice ") + id) + OneByte(ASelected.contains(id[0]));
  return bytes;
}

template <typename TData>
QByteArray Saved(const TData& AData) {
  // Returns the exact bytes that SavePerstData writes, for byte-for-byte comparison.
  TMemoryStream stream;
  AData.SavePerstData(stream);
  return stream.Bytes();
}

QByteArray Selected(const TPropChoices& AChoices) {
  QByteArray ids;
  for (const TPropChoice& choice : AChoices.Items())
    if (choice.Selected) ids += choice.ID;
  return ids;
}

struct ChoiceCase {
  const char* Name;
  bool Multiple;
  QByteArray InitSelected;
  QByteArray Stored;  // empty: nothing stored
  QByteArray Shown;   // the selected ids the editor shows
  QByteArray SavedBytes;
};

TEST(PropChoices, InitAndStoredSelectionsAndTheirBytes) {
  // A single choice keeps the last selected init item and saves one id. A stored id is matched
  // ignoring case and saved in the init spelling, while an unknown or empty one leaves the
  // default. A multiple choice saves a count followed by its ids; a stored list replaces the
  // default and drops unknown ids, so Z, C leaves only C with a count of 1.
  const ChoiceCase cases[] = {
      {"single default", false, "B", "", "B", S8("B")},
      {"single none selected", false, "", "", "", S8("")},
      {"single last selected wins", false, "AC", "", "C", S8("C")},
      {"single stored", false, "B", S8("C"), "C", S8("C")},
      {"single stored other case", false, "B", S8("c"), "C", S8("C")},
      {"single stored unknown keeps default", false, "B", S8("Z"), "B", S8("B")},
      {"single stored empty keeps default", false, "B", S8(""), "B", S8("B")},
      {"multiple default", true, "AC", "", "AC", Int32(2) + S8("A") + S8("C")},
      {"multiple stored replaces", true, "AC", Int32(1) + S8("B"), "B", Int32(1) + S8("B")},
      {"multiple stored none", true, "AC", Int32(0), "", Int32(0)},
      {"multiple stored unknown dropped", true, "A", Int32(2) + S8("Z") + S8("C"), "C",
       Int32(1) + S8("C")},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPropChoices choices(c.Multiple);
    TMemoryStream init = StreamOf(ChoiceInit(c.InitSelected));
    choices.LoadInitData(init);
    // An empty Stored means no persisted data is loaded at all, which differs from a stored empty
    // id.
    if (!c.Stored.isEmpty()) {
      TMemoryStream stored = StreamOf(c.Stored);
      choices.LoadPerstData(stored);
    }
    EXPECT_EQ(Selected(choices), c.Shown);
    EXPECT_EQ(Saved(choices), c.SavedBytes);
  }
}

TEST(PropChoices, SingleChoiceSelectionIsExclusive) {
  TPropChoices choices(false);
  TMemoryStream init = StreamOf(ChoiceInit("A"));
  choices.LoadInitData(init);
  // Index 2 is C; selecting it clears A, because a single choice holds one selection.
  choices.SetSelected(2, true);
  EXPECT_EQ(Selected(choices), "C");
  EXPECT_EQ(choices.Items()[1].Caption, "Choice B");
}

TEST(PropTextBoxes, StoredTextsReplaceDefaultsByIdentifier) {
  // Two boxes, each with an identifier, a caption and a default text.
  const QByteArray init =
      Int32(2) + S8("SUBJECT") + U8("Subject") + U8("Hello") + S8("TO") + U8("To") + U8("someone");
  // Stored texts reach their boxes by identifier, ignoring case and order, and an unknown
  // identifier is skipped. Saving always writes both boxes in init order under the init
  // identifiers.
  struct Case {
    const char* Name;
    QByteArray Stored;
    QStringList Texts;
  } cases[] = {
      {"nothing stored", QByteArray(), {"Hello", "someone"}},
      {"first only", Int32(1) + S8("SUBJECT") + U8("Hi"), {"Hi", "someone"}},
      {"order and case",
       Int32(2) + S8("to") + U8("you") + S8("Subject") + U8("\u00e9t\u00e9"),
       {"\u00e9t\u00e9", "you"}},
      {"unknown skipped", Int32(1) + S8("CC") + U8("x"), {"Hello", "someone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TPropTextBoxes boxes;
    TMemoryStream initStream = StreamOf(init);
    boxes.LoadInitData(initStream);
    if (!c.Stored.isEmpty()) {
      TMemoryStream stored = StreamOf(c.Stored);
      boxes.LoadPerstData(stored);
    }
    ASSERT_EQ(boxes.Items().size(), 2);
    EXPECT_EQ(boxes.Items()[0].Caption, "Subject");
    EXPECT_EQ(QStringList({boxes.Items()[0].Text, boxes.Items()[1].Text}), c.Texts);
    EXPECT_EQ(Saved(boxes), Int32(2) + S8("SUBJECT") + U8(c.Texts[0]) + S8("TO") + U8(c.Texts[1]));
  }
}

TEST(PropFileText, StoredTextsMergeIntoAnIniDefault) {
  // The default INI text; the flag word follows it in the init data.
  const QString def = QStringLiteral("[s]\r\na=0\r\nb=2\r\nc=3\r\n");
  // Flags 1 and 3 merge the stored INI into the default: stored values replace the default's
  // values for the keys the default has, and keys it lacks, like d, are dropped. Flag 2 alone
  // keeps the stored text as it is.
  struct Case {
    const char* Name;
    quint32 Flags;
    QString Stored;
    QString Shown;
  } cases[] = {
      {"ini merged", 1, "[s]\r\na=1\r\nd=4\r\n", "[s]\r\na=1\r\nb=2\r\nc=3\r\n"},
      {"ini and html merged", 3, "[s]\r\nc=9\r\n", "[s]\r\na=0\r\nb=2\r\nc=9\r\n"},
      {"not ini: as stored", 2, "[s]\r\na=1\r\nd=4\r\n", "[s]\r\na=1\r\nd=4\r\n"},
      {"equal to default", 1, def, def},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TPropFileText file;
    TMemoryStream init = StreamOf(U8(def) + Int32(int(c.Flags)));
    file.LoadInitData(init);
    // Before any persisted data is loaded, the text is the default.
    EXPECT_EQ(file.Text(), def);
    TMemoryStream stored = StreamOf(U8(c.Stored));
    file.LoadPerstData(stored);
    EXPECT_EQ(file.Text(), c.Shown);
    EXPECT_EQ(Saved(file), U8(c.Shown));
  }
}

TEST(PropFileText, TextWithoutSignatureIsCodePageText) {
  TPropFileText file;
  // With flag 0 and no signature, the byte 0xE9 is read as é, and the text is saved back through
  // U8.
  TMemoryStream init = StreamOf(S8("caf\xe9") + Int32(0));
  file.LoadInitData(init);
  EXPECT_EQ(file.Text(), QStringLiteral("caf\u00e9"));
  EXPECT_EQ(Saved(file), U8(QStringLiteral("caf\u00e9")));
}

// An edit holds each line break as "\n": taking its text back keeps the stored line breaks.
TEST(PropFileText, EditTextKeepsTheStoredLineBreaks) {
  // Shown is the edit's text, with every break as \n. Unchanged shown text gives back the stored
  // text exactly, mixed breaks included. After an edit, each \n takes the break the stored text
  // uses (CR LF, CR or LF); if the stored text has none, the default's break is used, and with no
  // break anywhere \n stays.
  struct Case {
    const char* Name;
    QString Def;
    QString Text;
    QString Shown;  // what the edit gives back
    QString Taken;
  } cases[] = {
      {"unchanged CR LF", "", "a=1\r\nb=2\r\n", "a=1\nb=2\n", "a=1\r\nb=2\r\n"},
      {"unchanged mixed", "", "a\rb\r\nc\n", "a\nb\nc\n", "a\rb\r\nc\n"},
      {"edited CR LF", "", "a=1\r\n", "a=2\nb=3\n", "a=2\r\nb=3\r\n"},
      {"edited CR", "", "a\rb", "a\nc", "a\rc"},
      {"edited LF", "x\r\n", "a\nb", "a\nc", "a\nc"},
      {"one line takes the default's", "x\r\ny", "a", "a\nb", "a\r\nb"},
      {"no line break anywhere", "", "a", "a\nb", "a\nb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TPropFileText file;
    TMemoryStream init = StreamOf(U8(c.Def) + Int32(1));
    file.LoadInitData(init);
    file.SetText(c.Text);
    file.SetShownText(c.Shown);
    EXPECT_EQ(file.Text(), c.Taken);
  }
}

TEST(PropFileText, PositionsInTheEditCountALineBreakOnce) {
  TPropFileText file;
  // 12 units in storage. The two CR LF breaks each shrink by one unit, while the lone CR and LF
  // stay one unit each, giving 10 shown units.
  file.SetText(QStringLiteral("ab\r\ncd\re\nf\r\n"));
  EXPECT_EQ(file.ShownText(), QStringLiteral("ab\ncd\ne\nf\n"));
  const struct {
    int Offset;
    int Shown;
  } cases[] = {{-3, 0}, {0, 0}, {2, 2}, {4, 3}, {7, 6}, {9, 8}, {10, 9}, {12, 10}, {99, 10}};
  for (const auto& c : cases) EXPECT_EQ(file.ShownPosition(c.Offset), c.Shown) << c.Offset;
}

}  // namespace
