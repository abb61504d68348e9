// Tests of TStringList: sorting and finding, duplicates, case, owned objects, names and values,
// text, moves and loading files.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "rtl/Exception.h"
#include "rtl/StringList.h"
#include "testutil/Files.h"

namespace {

// Counts its own destruction through a shared counter, so a test sees exactly when a list frees
// the object it holds.
struct Tracked : TObject {
  explicit Tracked(int* counter) : counter(counter) {}
  ~Tracked() override { ++*counter; }
  int* counter;
};

QStringList Lines(const TStringList& list) {
  return list.ToQStringList();
}

}  // namespace

TEST(TStringList, SortedListKeepsOrderAndFindsCaseInsensitively) {
  TStringList list;
  // The sorted order ignores case, so "Apple" stands before "banana".
  list.SetSorted(true);
  for (const char* s : {"pear", "Apple", "fig", "banana"}) list.Add(QString::fromLatin1(s));
  EXPECT_EQ(Lines(list), (QStringList{"Apple", "banana", "fig", "pear"}));
  int index = -1;
  EXPECT_TRUE(list.Find(QStringLiteral("APPLE"), index));
  EXPECT_EQ(index, 0);
  EXPECT_FALSE(list.Find(QStringLiteral("cherry"), index));
  // When the string is absent, Find gives the place it would be inserted: "cherry" goes between
  // "banana" (1) and "fig" (2).
  EXPECT_EQ(index, 2);  // insertion point
  EXPECT_EQ(list.IndexOf(QStringLiteral("PEAR")), 3);
  // A sorted list has no room for an insert at a chosen index, so Insert raises.
  EXPECT_THROW(list.Insert(0, QStringLiteral("x")), EStringListError);
}

TEST(TStringList, DuplicatesPolicyOfSortedList) {
  struct Case {
    TDuplicates policy;
    int count;
    bool raises;
  };
  for (const Case& c :
       {Case{dupIgnore, 2, false}, Case{dupAccept, 3, false}, Case{dupError, 2, true}}) {
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(c.policy);
    list.Add(QStringLiteral("a"));
    list.Add(QStringLiteral("b"));
    // "A" equals "a" without regard to case. dupIgnore returns the existing index 0 and adds
    // nothing. dupAccept inserts "A" at 0, which gives 3 strings. dupError raises and leaves the
    // count at 2.
    if (c.raises)
      EXPECT_THROW(list.Add(QStringLiteral("A")), EStringListError);
    else
      EXPECT_EQ(list.Add(QStringLiteral("A")), 0);
    EXPECT_EQ(list.Count(), c.count);
  }
}

TEST(TStringList, FindWithAcceptedDuplicatesGivesTheFirst) {
  TStringList list;
  list.SetSorted(true);
  list.SetDuplicates(dupAccept);
  // Sorted, this becomes a, b, b, b, b, c.
  for (const char* s : {"b", "a", "b", "b", "c", "b"}) list.Add(QString::fromLatin1(s));
  int index = -1;
  // Of the four equal "b" entries, Find gives the first, at 1.
  ASSERT_TRUE(list.Find(QStringLiteral("b"), index));
  EXPECT_EQ(index, 1);
}

TEST(TStringList, CaseSensitiveListSortsAndComparesExactly) {
  TStringList list;
  list.SetCaseSensitive(true);
  list.Add(QStringLiteral("b"));
  list.Add(QStringLiteral("B"));
  // With case sensitivity on, "B" does not match "b" at 0 and is found at 1.
  EXPECT_EQ(list.IndexOf(QStringLiteral("B")), 1);
  list.SetSorted(true);
  // A case-sensitive sort puts "B" before "b".
  EXPECT_EQ(Lines(list), (QStringList{"B", "b"}));
}

TEST(TStringList, OwnedObjectsAreFreedOnDeleteAndClear) {
  int freed = 0;
  {
    // The true argument makes the list own its objects.
    TStringList list(true);
    list.AddObject(QStringLiteral("a"), new Tracked(&freed));
    list.AddObject(QStringLiteral("b"), new Tracked(&freed));
    list.AddObject(QStringLiteral("c"), new Tracked(&freed));
    // Deleting a line frees its object at once, and destroying the list frees the remaining two,
    // for 3 in all.
    list.Delete(0);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(list.Strings(0), QStringLiteral("b"));
    EXPECT_NE(list.Objects(1), nullptr);
  }
  EXPECT_EQ(freed, 3);
  TStringList notOwning;
  Tracked kept(&freed);
  notOwning.AddObject(QStringLiteral("x"), &kept);
  // A list that does not own its objects leaves them alone on Clear, so "kept" is still alive on
  // the stack.
  notOwning.Clear();
  EXPECT_EQ(freed, 3);
}

TEST(TStringList, NamesAndValues) {
  TStringList list;
  // The name ends at the first "=", so "Other=a=b" has the value "a=b", and "plain", which has no
  // "=", has an empty name.
  list.SetText(QStringLiteral("Key=1\r\nOther=a=b\r\nplain"));
  EXPECT_EQ(list.Names(1), QStringLiteral("Other"));
  EXPECT_EQ(list.Values(QStringLiteral("other")), QStringLiteral("a=b"));
  EXPECT_EQ(list.Names(2), QString());
  EXPECT_EQ(list.IndexOfName(QStringLiteral("plain")), -1);
  // SetValue on an existing name, matched without case, rewrites the line with the name as given:
  // "KEY=2".
  list.SetValue(QStringLiteral("KEY"), QStringLiteral("2"));
  EXPECT_EQ(list.Strings(0), QStringLiteral("KEY=2"));
  // An unknown name is added as a new line at the end.
  list.SetValue(QStringLiteral("new"), QStringLiteral("v"));
  EXPECT_EQ(list.Strings(3), QStringLiteral("new=v"));
  // An empty value removes the line, which brings 4 lines down to 3.
  list.SetValue(QStringLiteral("key"), QString());
  EXPECT_EQ(list.Count(), 3);
}

TEST(TStringList, TextSplitsAtEveryLineBreakAndJoinsWithCrLf) {
  struct Case {
    QString text;
    QStringList lines;
  };
  // CR LF, LF and CR each end a line, and a break at the very end adds no empty line. "\n\r" is LF
  // then CR, not a pair, so it gives two empty lines.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\n\r\n", {"a", ""}},
      {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
      {"\n\r", {"", ""}},
  };
  for (const Case& c : cases) {
    TStringList list;
    list.SetText(c.text);
    EXPECT_EQ(Lines(list), c.lines) << c.text.toStdString();
  }
  TStringList list;
  list.AddStrings(QStringList{"x", "", "y"});
  // Text ends every line with CR LF, the last line included.
  EXPECT_EQ(list.Text(), QStringLiteral("x\r\n\r\ny\r\n"));
}

TEST(TStringList, MoveExchangeAndCustomSort) {
  TStringList list;
  list.AddStrings(QStringList{"a", "b", "c", "d"});
  // Move takes "a" out of index 0 and puts it back at index 2.
  list.Move(0, 2);
  EXPECT_EQ(Lines(list), (QStringList{"b", "c", "a", "d"}));
  list.Exchange(0, 3);
  EXPECT_EQ(Lines(list), (QStringList{"d", "c", "a", "b"}));
  // The comparison runs from j to i, so the sort comes out descending.
  list.CustomSort([](TStringList* l, int i, int j) {
    return QString::compare(l->Strings(j), l->Strings(i));  // descending
  });
  EXPECT_EQ(Lines(list), (QStringList{"d", "c", "b", "a"}));
  // Index 4 is past the last of four strings, and -1 is below 0, so both raise.
  EXPECT_THROW(list.Strings(4), EStringListError);
  EXPECT_THROW(list.Delete(-1), EStringListError);
}

TEST(TStringList, LoadFromFileDetectsEncoding) {
  QTemporaryDir dir;
  struct Case {
    QByteArray bytes;
    QStringList lines;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF\xC3\xA9t\xC3\xA9\r\nx", {"\u00e9t\u00e9", "x"}},
      {"\xC3\xA9t\xC3\xA9", {"\u00e9t\u00e9"}},
      {"caf\xE9 \x80", {"caf\u00e9 \u20ac"}},  // not UTF-8: the system code page
      {QByteArray("\xFF\xFE"
                  "a\0\r\0\n\0b\0",
                  10),
       {"a", "b"}},
      {QByteArray("\xFE\xFF\0a", 4), {"a"}},
  };
  for (const Case& c : cases) {
    const QString path = dir.filePath(QStringLiteral("f.txt"));
    WriteBytes(path, c.bytes);
    TStringList list;
    ASSERT_TRUE(list.LoadFromFile(path));
    EXPECT_EQ(Lines(list), c.lines) << c.bytes.toHex().toStdString();
  }
  TStringList list;
  list.Add(QStringLiteral("\u00e9"));
  // SaveToFile writes UTF-8 with no byte order mark and ends the line in CR LF.
  ASSERT_TRUE(list.SaveToFile(dir.filePath(QStringLiteral("out.txt"))));
  EXPECT_EQ(ReadBytes(dir.filePath(QStringLiteral("out.txt"))), QByteArray("\xC3\xA9\r\n"));
  // A missing file makes LoadFromFile return false and leaves the list's former contents in place.
  EXPECT_FALSE(list.LoadFromFile(dir.filePath(QStringLiteral("missing.txt"))));
  EXPECT_EQ(list.Count(), 1);
}
