// Tests of the grid's files: exact XML, HTML, CSV and binary output, reading them back, import by
// column id, and damaged files that must neither crash nor change the grid.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "controls/model/StringGrid.h"
#include "foundation/Errors.h"
#include "rtl/Streams.h"
#include "testutil/Files.h"
#include "testutil/QtPrint.h"
#include "testutil/StreamBytes.h"

namespace {

// Two columns "k1" and "k<2", one fixed row of captions, two data rows.
void Fill(TkqStringGrid& AGrid) {
  // The fixed columns are set to 0 before the column count, and the fixed rows after the row
  // count.
  AGrid.SetFixedCols(0);
  AGrid.SetColCount(2);
  AGrid.SetRowCount(3);
  AGrid.SetFixedRows(1);
  AGrid.Column(0).SetNameID("k1");
  AGrid.Column(1).SetNameID("k<2");
  // The cells go in row-major order over two columns: indices 0-1 are the captions, 2-3 are row 1,
  // and 4-5 are row 2. The special characters and the ready-made "&lt;" check that escaping
  // happens exactly once.
  const QStringList cells = {"One", "Two", "a<b & \"c\" 'd'", "&lt;", "x", ""};
  for (int i = 0; i < cells.size(); ++i) AGrid.SetCellValue(i, cells[i], false);
}

// The cells are collected in the same flat order Fill uses, and the fixed row is included.
QStringList Cells(const TkqStringGrid& AGrid) {
  QStringList cells;
  for (int i = 0; i < AGrid.GetCellCount(false); ++i) cells << AGrid.GetCellValue(i, false);
  return cells;
}

// Every XML string from SaveToXMLStr starts with this header, with CRLF line ends and two-space
// indents.
const char* const kXmlHead =
    "<?xml version=\"1.0\" ?>\r\n"
    "<grid>\r\n"
    "  <createdata>\r\n"
    "    <generator>\r\n"
    "      <name>Kestrune TkqStringGrid</name>\r\n"
    "      <version>2012-01</version>\r\n"
    "      <url>www.kestrune.example</url>\r\n"
    "    </generator>\r\n"
    "  </createdata>\r\n";

TEST(GridFiles, XmlWithoutFixedCells) {
  TkqStringGrid grid;
  Fill(grid);
  // With no file options, the caption row is left out and rowcount counts data rows only. Column
  // ids and cells are escaped, so "'" becomes "&apos;" and "&lt;" becomes "&amp;lt;".
  grid.FileOptions = 0;
  const QString expected = QString(kXmlHead) +
                           "  <metadata>\r\n"
                           "    <fixedinfo>False</fixedinfo>\r\n"
                           "    <rowcount>2</rowcount>\r\n"
                           "    <colcount>2</colcount>\r\n"
                           "    <cols>\r\n"
                           "      <col id=\"k1\"></col>\r\n"
                           "      <col id=\"k&lt;2\"></col>\r\n"
                           "    </cols>\r\n"
                           "  </metadata>\r\n"
                           "  <rows>\r\n"
                           "    <row>\r\n"
                           "      <col data=\"\">a&lt;b &amp; &quot;c&quot; &apos;d&apos;</col>\r\n"
                           "      <col data=\"\">&amp;lt;</col>\r\n"
                           "    </row>\r\n"
                           "    <row>\r\n"
                           "      <col data=\"\">x</col>\r\n"
                           "      <col data=\"\"></col>\r\n"
                           "    </row>\r\n"
                           "  </rows>\r\n"
                           "</grid>";
  EXPECT_EQ(grid.SaveToXMLStr(), expected);

  TkqStringGrid back;
  Fill(back);
  // The grid read back has the same cells and does not count as changed.
  back.CleanEditRows(true);
  back.LoadFromXMLStr(expected);
  EXPECT_EQ(Cells(back), Cells(grid));
  EXPECT_FALSE(back.GridChanged());
}

TEST(GridFiles, XmlWithFixedCellsAndCellData) {
  TkqStringGrid grid;
  Fill(grid);
  // Each cell's data is one byte, ACol * 16 + ARow. For example, "x" at column 0, row 2 gives
  // 0*16+2 = 2, which is written as data="02", and its text is upper-cased to "X".
  grid.OnSaveCell = [](TkqStringGrid&, int ACol, int ARow, TMemoryStream& AData, QString& AText) {
    const char byte = char(ACol * 16 + ARow);
    AData.WriteBuffer(&byte, 1);
    AText = AText.toUpper();
  };
  const QString xml = grid.SaveToXMLStr();
  // With the default options, the fixed counts are written, and rowcount includes the caption row:
  // 1 + 2 = 3.
  EXPECT_TRUE(
      xml.contains("    <fixedinfo>True</fixedinfo>\r\n"
                   "    <fixedrows>1</fixedrows>\r\n"
                   "    <fixedcols>0</fixedcols>\r\n"
                   "    <rowcount>3</rowcount>\r\n"
                   "    <colcount>2</colcount>\r\n"));
  EXPECT_TRUE(xml.contains("      <col data=\"02\">X</col>\r\n"));

  TkqStringGrid back;
  Fill(back);
  // The grid starts with no fixed rows, so FixedRows() == 1 can only come from the file.
  back.SetFixedRows(0);
  QStringList seen;
  // The first call is cell 0,0, with id "k1" and the single saved byte.
  back.OnLoadCell = [&](TkqStringGrid&, int& ACol, int& ARow, const QString& AId,
                        TMemoryStream& AData, QString&) {
    seen << QString("%1,%2,%3,%4").arg(ACol).arg(ARow).arg(AId).arg(int(AData.Size()));
  };
  back.LoadFromXMLStr(xml);
  EXPECT_EQ(back.FixedRows(), 1);
  EXPECT_EQ(back.RowCount(), 3);
  EXPECT_EQ(back.Cells(0, 2), "X");
  EXPECT_EQ(seen.first(), "0,0,k1,1");
}

TEST(GridFiles, XmlImportByColumnId) {
  // The file's columns in reverse order, plus one no column has.
  const QString xml =
      "<grid><metadata><fixedinfo>False</fixedinfo><rowcount>1</rowcount><colcount>3</colcount>"
      "<cols><col id=\"k&lt;2\"></col><col id=\"nope\"></col><col id=\"K1\"></col></cols>"
      "</metadata><rows><row><col>second</col><col>lost</col><col>first</col></row></rows>"
      "</grid>";
  TkqStringGrid grid;
  Fill(grid);
  // "k&lt;2" is unescaped to the id "k<2" and goes to column 1. "K1" matches "k1" regardless of
  // case, and the cell under "nope" is dropped. The one data row plus the fixed row gives RowCount
  // 2.
  grid.LoadFromXMLStr(xml);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Cells(0, 1), "first");
  EXPECT_EQ(grid.Cells(1, 1), "second");
}

TEST(GridFiles, XmlCountsAreBoundedByTheText) {
  struct Case {
    const char* meta;
    int rows;
    int fixedRows;
  };
  const Case cases[] = {
      {"<fixedinfo>False</fixedinfo><rowcount>2147483647</rowcount>", 3, 1},
      // The grid keeps one data row.
      {"<fixedinfo>False</fixedinfo><rowcount>-5</rowcount>", 2, 1},
      {"<fixedinfo>True</fixedinfo><fixedrows>99</fixedrows><fixedcols>-3</fixedcols>"
       "<rowcount>4</rowcount>",
       3, 2},
      {"<fixedinfo>True</fixedinfo><fixedrows>1</fixedrows><rowcount>x</rowcount>", 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.meta);
    TkqStringGrid grid;
    Fill(grid);
    // Every case claims two billion columns, yet ColCount stays 2. The rows come from the two row
    // elements plus the fixed row, whatever rowcount says.
    grid.LoadFromXMLStr(QString("<grid><metadata>%1<colcount>2000000000</colcount></metadata>"
                                "<rows><row><col>a</col></row><row><col>b</col></row></rows>"
                                "</grid>")
                            .arg(c.meta));
    EXPECT_EQ(grid.RowCount(), c.rows);
    EXPECT_EQ(grid.FixedRows(), c.fixedRows);
    EXPECT_EQ(grid.ColCount(), 2);
  }
  TkqStringGrid grid;
  Fill(grid);
  // A text with no grid element leaves the captions and a single empty data row.
  grid.LoadFromXMLStr("no grid here");
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(Cells(grid), QStringList({"One", "Two", "", ""}));
}

TEST(GridFiles, BinaryLayoutAndRoundTrip) {
  TkqStringGrid grid;
  Fill(grid);
  TMemoryStream withFixed;
  grid.SaveToStream(withFixed);
  // The header is: integer size 4, fixed-info size 1, a flag byte of 1, fixed rows 1, fixed
  // columns 0, rows 3 and columns 2, which makes 25 bytes. Each cell follows as its byte count (2
  // per UTF-16 unit) and then its UTF-16 bytes.
  QByteArray expected =
      Int32(4) + Int32(1) + OneByte(1) + Int32(1) + Int32(0) + Int32(3) + Int32(2);
  for (const QString& cell : Cells(grid))
    expected += Int32(int(cell.size() * 2)) +
                QByteArray(reinterpret_cast<const char*>(cell.utf16()), cell.size() * 2);
  EXPECT_EQ(withFixed.Bytes(), expected);

  grid.FileOptions = 0;
  TMemoryStream dataOnly;
  grid.SaveToStream(dataOnly);
  // Without fixed info, the flag byte is 0 and only the row and column counts follow: 4+4+1+4+4 =
  // 17 bytes.
  EXPECT_EQ(dataOnly.Bytes().left(17), Int32(4) + Int32(1) + OneByte(0) + Int32(2) + Int32(2));
  // The same cells follow, less the two captions: "One" and "Two" take 4 + 6 bytes each.
  EXPECT_EQ(dataOnly.Size(), 17 + (expected.size() - 25) - (4 + 6 + 4 + 6));

  for (TMemoryStream* stream : {&withFixed, &dataOnly}) {
    TkqStringGrid back;
    back.SetFixedCols(0);
    back.SetColCount(7);
    back.SetRowCount(9);
    // Loading replaces the grid's 7 by 9 shape with the stream's 2 by 3; only the data cells are
    // compared.
    back.LoadFromStream(*stream);
    EXPECT_EQ(back.ColCount(), 2);
    EXPECT_EQ(back.RowCount(), 3);
    EXPECT_EQ(Cells(back).mid(2), Cells(grid).mid(2));
  }
}

// Each damage is refused by the check that names it, before anything is allocated for it.
TEST(GridFiles, DamagedBinaryRaisesAndLeavesTheGrid) {
  // One cell's bytes are a count of 2 and one UTF-16 unit; oneCell is a header with no fixed info,
  // one row and one column.
  const QByteArray cell = Int32(2) + QByteArray("a\0", 2);
  const QByteArray oneCell = Int32(4) + Int32(1) + OneByte(0) + Int32(1) + Int32(1);
  // Two counts of 1 << 30 would claim 2^60 cells, far more than the bytes left. The byte counts
  // that are refused are odd, past the end, near the int maximum, or negative.
  const std::pair<QByteArray, const char*> cases[] = {
      {Int32(8) + Int32(1) + OneByte(0) + Int32(1) + Int32(1) + cell, "integer size is not 4"},
      {Int32(4) + Int32(2) + OneByte(0) + Int32(1) + Int32(1) + cell, "fixed-info size is not 1"},
      {Int32(4) + Int32(1) + OneByte(0) + Int32(1 << 30) + Int32(1 << 30),
       "more cells than the stream holds"},
      {oneCell + Int32(3) + "abc", "a cell's byte count is wrong"},  // odd
      {oneCell + Int32(400), "a cell's byte count is wrong"},        // past the end
      {oneCell + Int32(0x7FFFFFFE) + "abcd", "a cell's byte count is wrong"},
      {oneCell + Int32(-2) + "abcd", "a cell's byte count is wrong"},
      {Int32(4) + Int32(1) + OneByte(1) + Int32(5) + Int32(0) + Int32(2) + Int32(1) + cell + cell,
       "more fixed rows or columns than rows or columns"},
  };
  for (const auto& [bytes, reason] : cases) {
    SCOPED_TRACE(bytes.toHex().toStdString());
    TkqStringGrid grid;
    Fill(grid);
    TMemoryStream stream(bytes);
    try {
      grid.LoadFromStream(stream);
      ADD_FAILURE() << "loaded";
    } catch (const EReadError& E) {
      EXPECT_EQ(E.Message(), QStringLiteral("Damaged grid stream: ") + reason);
    }
    // After any refused stream, the grid keeps its three rows and its cells.
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Cells(0, 2), "x");
  }
  {
    TkqStringGrid grid;
    Fill(grid);
    // A stream of only the two size fields raises an error before anything is changed.
    TMemoryStream cutShort(Int32(4) + Int32(1));
    EXPECT_THROW(grid.LoadFromStream(cutShort), EReadError);
    EXPECT_EQ(grid.Cells(0, 2), "x");
  }
  // Negative counts read as none, and so does a column count without rows.
  for (const QByteArray& counts : {Int32(-7) + Int32(1), Int32(0) + Int32(1 << 30)}) {
    TkqStringGrid grid;
    Fill(grid);
    TMemoryStream stream(Int32(4) + Int32(1) + OneByte(0) + counts);
    grid.LoadFromStream(stream);
    EXPECT_EQ(grid.ColCount(), 1);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cells(0, 0), "One");
    EXPECT_EQ(grid.Cells(0, 1), "");
  }
}

TEST(GridFiles, CsvOutput) {
  TkqStringGrid grid;
  Fill(grid);
  grid.SetCells(1, 2, " line\nbreak ");
  // A double quote becomes two single quotes. "&lt;" is quoted because it contains the ";"
  // separator. The line break becomes two spaces and the outer spaces are dropped. Lines are
  // joined by CRLF with none at the end.
  EXPECT_EQ(grid.SaveToCSVStr(";"), "One;Two\r\na<b & ''c'' 'd';\"&lt;\"\r\nx;line  break");
  grid.Column(0).Visible = false;
  // The hidden column is left out, and with "," as the separator "&lt;" needs no quotes.
  EXPECT_EQ(grid.SaveToCSVStr(","), "Two\r\n&lt;\r\nline  break");
}

TEST(GridFiles, CsvInput) {
  struct Case {
    const char* text;
    QStringList cells;
  };
  const Case cases[] = {
      // The caption line is skipped; ";" is recognised; a third field has no column.
      {"One;Two\r\np;q;r\r\ns;t;u", {"One", "Two", "p", "q", "s", "t"}},
      // Any other first line is data: it fills the fixed row.
      {"A,B\r\np,q", {"A", "B", "p", "q"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TkqStringGrid grid;
    Fill(grid);
    // Loading replaces the grid's rows; surplus fields are dropped.
    grid.LoadFromCSVStr(c.text);
    EXPECT_EQ(Cells(grid), c.cells);
  }
  // Fields go to the visible columns in order; the rest is dropped.
  {
    TkqStringGrid grid;
    Fill(grid);
    grid.Column(0).Visible = false;
    grid.LoadFromCSVStr("A,B\r\np,q");
    // The hidden column 0 gets nothing; "A" and "p" go to column 1.
    EXPECT_EQ(Cells(grid), QStringList({"", "A", "", "p"}));
  }
  // Without gfoLoadFixedCells the file fills the data rows only.
  TkqStringGrid grid;
  Fill(grid);
  grid.FileOptions = 0;
  // The first line does not match the captions, so both lines are added as data rows below the
  // kept captions.
  grid.LoadFromCSVStr("A,B\r\np,q");
  EXPECT_EQ(Cells(grid), QStringList({"One", "Two", "A", "B", "p", "q"}));
}

TEST(GridFiles, HtmlOutput) {
  TkqStringGrid grid;
  Fill(grid);
  grid.SetCells(1, 2, "caf\u00e9");
  grid.SetColCount(3);
  grid.Column(2).Visible = false;
  grid.Column(1).ValueAlignmentHorz = taRightJustify;
  // The hidden column 2 is left out. Header cells are centred, column 0 is left-aligned, and
  // column 1 follows its right alignment. "é" is written as &#233;, and "'" stays unescaped,
  // unlike in the XML output.
  const QString expected =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
      "<html>\r\n"
      "  <head>\r\n"
      "    <meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\r\n"
      "    <meta http-equiv=\"Content-Style-Type\" content=\"text/css\">\r\n"
      "    <meta name=\"Generator\" content=\"Kestrune TkqStringGrid - "
      "https://www.kestrune.example\">\r\n"
      "    <title>T&amp;1</title>\r\n"
      "  </head>\r\n"
      "  <body>\r\n"
      "    <table width=\"100%\" border=\"1\" cellspacing=\"2\" cellpadding=\"2\" "
      "summary=\"Data\">\r\n"
      "      <tr>\r\n"
      "        <th align=\"center\">One</th>\r\n"
      "        <th align=\"center\">Two</th>\r\n"
      "      </tr>\r\n"
      "      <tr>\r\n"
      "        <td align=\"left\">a&lt;b &amp; &quot;c&quot; 'd'</td>\r\n"
      "        <td align=\"right\">&amp;lt;</td>\r\n"
      "      </tr>\r\n"
      "      <tr>\r\n"
      "        <td align=\"left\">x</td>\r\n"
      "        <td align=\"right\">caf&#233;</td>\r\n"
      "      </tr>\r\n"
      "    </table>\r\n"
      "  </body>\r\n"
      "</html>";
  EXPECT_EQ(grid.SaveToHTMLStr("T&1"), expected);

  grid.FileOptions = 0;
  grid.SetCells(0, 2, "");
  grid.Column(1).ValuePasswordChar = u'*';
  const QString html = grid.SaveToHTMLStr("t");
  // Without fixed cells, the caption row is written as an empty tr. An empty cell becomes &nbsp;,
  // and the password character masks the raw text: "&lt;" has 4 characters, so it becomes "****".
  EXPECT_TRUE(html.contains("<tr>\r\n      </tr>"));
  EXPECT_TRUE(
      html.contains("<td align=\"left\">&nbsp;</td>\r\n        <td align=\"right\">****</td>"));
}

TEST(GridFiles, FilesByType) {
  QTemporaryDir dir;
  TkqStringGrid grid;
  Fill(grid);
  grid.SetGridChanged(true);
  for (TGridFileType type : {gftBin, gftCSV, gftSSV, gftTSV, gftXML}) {
    SCOPED_TRACE(int(type));
    grid.FileType = type;
    const QString path = dir.filePath("grid");
    // With false, saving leaves the changed flag alone, so it is still set after every type has
    // been saved.
    ASSERT_TRUE(grid.SaveToFile(path, false));
    TkqStringGrid back;
    Fill(back);
    back.CleanEditRows(true);
    back.FileType = type;
    back.LoadFromFile(path);
    EXPECT_EQ(back.Cells(0, 2), "x");
  }
  EXPECT_TRUE(grid.GridChanged());
  // A failed save keeps the changed flag; a saved one clears it when asked.
  EXPECT_FALSE(grid.SaveToFile(dir.filePath("missing/grid"), true));
  EXPECT_TRUE(grid.GridChanged());
  ASSERT_TRUE(grid.SaveToFile(dir.filePath("grid"), true));
  EXPECT_FALSE(grid.GridChanged());

  grid.FileType = gftHTML;
  ASSERT_TRUE(grid.SaveToFile(dir.filePath("Report.html"), false));
  // The HTML title comes from the file's base name, "Report".
  EXPECT_TRUE(ReadBytes(dir.filePath("Report.html")).contains("<title>Report</title>"));
  // HTML can be saved but not loaded; loading it raises the range error.
  EXPECT_THROW(grid.LoadFromFile(dir.filePath("Report.html")), EkqValueOutOfValidRangeError);
  grid.FileType = gftXML;
  // A missing file raises nothing and leaves the cells as they were.
  grid.LoadFromFile(dir.filePath("none.xml"));
  EXPECT_EQ(grid.Cells(0, 2), "x");
}

}  // namespace
