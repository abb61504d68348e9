// The server-side scanner and its language tables. The scan reads the code once from front to
// back: comments are marked, the new contents of printed strings collected, and both applied in
// one copy at the end.

#include "plugins/WebPageOptimizer/ServerSidePasses.h"

#include <algorithm>
#include <vector>

#include "foundation/Errors.h"
#include "foundation/StringHelpers.h"

namespace {

const TkqDynStringArray kWhiteSpace{"\r\n", "\n", "\r", "\t", " "};
const TkqDynStringArray kLineBreaks{"\r\n", "\n", "\r"};
const QString kLineBreakString = QStringLiteral("\"\\n\"");

// Line comments from each start to each line break, in line-break order.
QList<TkqCommentMarkers> LineComments(const TkqDynStringArray& AStarts) {
  QList<TkqCommentMarkers> comments;
  for (const QString& lineBreak : kLineBreaks)
    for (const QString& start : AStarts) comments.append({start, lineBreak});
  return comments;
}

TkqServerSideLanguage Php() {
  return {
      .Language = wpoclPhp,
      .BeforeKeyword = kWhiteSpace + TkqDynStringArray{";", "}", ""},
      .Keywords = {"print", "echo"},
      .KeywordCase = false,
      .AfterKeyword = kWhiteSpace + TkqDynStringArray{"("},
      .Terminators = {";", ")"},
      .StatementEnds = {";"},
      .Delimiters = {"\"", "'"},
      .Escapes = {"\\"},
      .DelimiterEscapes = {"0", "0"},
      .Concatenations = {".=", ".", ","},
      .Comments = LineComments({"#", "//"}) + QList<TkqCommentMarkers>{{"/*", "*/"}},
      .RawLineBreaks = true,
      .LineBreak = "\r\n",
      .JoinOperator = {},
  };
}

// A single-quoted Perl string knows the backslash escape too: 'it\'s' is one string.
TkqServerSideLanguage Perl() {
  return {
      .Language = wpoclPerl,
      .BeforeKeyword = kWhiteSpace + TkqDynStringArray{";", ""},
      .Keywords = {"print"},
      .KeywordCase = false,
      .AfterKeyword = kWhiteSpace + TkqDynStringArray{"("},
      .Terminators = {";", ")"},
      .StatementEnds = {";"},
      .Delimiters = {"\"", "'"},
      .Escapes = {"\\"},
      .DelimiterEscapes = {"0", "0"},
      .Concatenations = {".=", "."},
      .Comments = LineComments({"# "}),
      .RawLineBreaks = false,
      .LineBreak = kLineBreakString,
      .JoinOperator = ".",
  };
}

TkqServerSideLanguage Jsp() {
  return {
      .Language = wpoclJsp,
      .BeforeKeyword = kWhiteSpace + TkqDynStringArray{";", ""},
      .Keywords = {"System.out.println", "out.println", "out.print"},
      .KeywordCase = true,
      .AfterKeyword = kWhiteSpace + TkqDynStringArray{"("},
      .Terminators = {")"},
      .StatementEnds = {";"},
      .Delimiters = {"\""},
      .Escapes = {"\\"},
      .DelimiterEscapes = {"0"},
      .Concatenations = {"+"},
      .Comments = LineComments({"//"}) + QList<TkqCommentMarkers>{{"/*", "*/"}},
      .RawLineBreaks = false,
      .LineBreak = kLineBreakString,
      .JoinOperator = "+",
  };
}

TkqServerSideLanguage AspVb() {
  return {
      .Language = wpoclAspVb,
      .BeforeKeyword = kWhiteSpace + TkqDynStringArray{":", ""},
      .Keywords = {"response.write"},
      .KeywordCase = false,
      .AfterKeyword = kWhiteSpace + TkqDynStringArray{"("},
      .Terminators = {":", ")"},
      .StatementEnds = kLineBreaks,
      .Delimiters = {"\""},
      .Escapes = {},
      .DelimiterEscapes = {""},
      .Concatenations = {"&=", "&"},
      .Comments = LineComments({"'"}),
      .RawLineBreaks = false,
      .LineBreak = " vbCrLf ",
      .JoinOperator = "&",
  };
}

// CSS: comments go; strings are stepped over, so a "/*" inside one is no comment.
TkqServerSideLanguage Css() {
  return {
      .Language = wpoclCss,
      .BeforeKeyword = {";", " "},
      .Keywords = {},
      .KeywordCase = false,
      .AfterKeyword = {"{"},
      .Terminators = {"}"},
      .StatementEnds = {";"},
      .Delimiters = {"\"", "'"},
      .Escapes = {"\\"},
      .DelimiterEscapes = {"0", "0"},
      .Concatenations = {},
      .Comments = {{"/*", "*/"}},
      .RawLineBreaks = false,
      .LineBreak = {},
      .JoinOperator = {},
  };
}

// A match of one of a list of needles.
struct TFound {
  qsizetype At = -1;  // -1: none
  qsizetype Length = 0;
  int Index = -1;

  bool Before(const TFound& AOther) const { return At >= 0 && (AOther.At < 0 || At < AOther.At); }
};

// The earliest of ANeedles (empty ones never match) from positions that only move forward:
// each needle keeps its next occurrence, so the code is searched once per needle.
class TNeedles {
 public:
  TNeedles(const TkqDynStringArray& ANeedles, Qt::CaseSensitivity ACase)
      : FNeedles(ANeedles), FNext(ANeedles.size(), kUnknown), FCase(ACase) {}

  // On equal positions the lower index wins.
  TFound First(QStringView ACode, qsizetype AFrom) {
    TFound found;
    for (int i = 0; i < FNeedles.size(); ++i) {
      if (FNeedles[i].isEmpty()) continue;
      if (FNext[i] != kNone && FNext[i] < AFrom)
        FNext[i] = ACode.indexOf(FNeedles[i], AFrom, FCase);
      if (FNext[i] != kNone && (found.At < 0 || FNext[i] < found.At))
        found = {FNext[i], FNeedles[i].size(), i};
    }
    return found;
  }

  const QString& Needle(int AIndex) const { return FNeedles[AIndex]; }

 private:
  static constexpr qsizetype kNone = -1;
  static constexpr qsizetype kUnknown = -2;
  TkqDynStringArray FNeedles;
  std::vector<qsizetype> FNext;
  Qt::CaseSensitivity FCase;
};

// The comment starts of a language, each once.
TkqDynStringArray CommentStarts(const QList<TkqCommentMarkers>& AComments) {
  TkqDynStringArray starts;
  for (const TkqCommentMarkers& comment : AComments)
    if (!starts.contains(comment.Start)) starts.append(comment.Start);
  return starts;
}

bool EndsWithOneOf(QStringView AText, const TkqDynStringArray& AEnds) {
  return std::any_of(AEnds.cbegin(), AEnds.cend(),
                     [&](const QString& AEnd) { return AText.endsWith(AEnd); });
}

bool HoldsOneOf(QStringView AText, const TkqDynStringArray& AParts) {
  return std::any_of(AParts.cbegin(), AParts.cend(),
                     [&](const QString& APart) { return AText.contains(APart); });
}

// For each comment start, its end texts in table order: needles of their own.
std::vector<TNeedles> CommentEnds(const TkqDynStringArray& AStarts,
                                  const QList<TkqCommentMarkers>& AComments) {
  std::vector<TNeedles> ends;
  for (const QString& start : AStarts) {
    TkqDynStringArray texts;
    for (const TkqCommentMarkers& comment : AComments)
      if (comment.Start == start) texts.append(comment.End);
    ends.emplace_back(texts, Qt::CaseSensitive);
  }
  return ends;
}

// The escapes valid in each delimiter's strings.
QList<TkqDynStringArray> DelimiterEscapes(const TkqServerSideLanguage& ALanguage) {
  QList<TkqDynStringArray> escapes;
  for (int i = 0; i < ALanguage.Delimiters.size(); ++i)
    escapes.append(StrArrSelectByIndexList(i, ALanguage.Escapes, ALanguage.DelimiterEscapes,
                                           QStringLiteral(",")));
  return escapes;
}

// One scan of one code text. Terminators and statement ends both end an output statement.
class TScan {
 public:
  TScan(QString& ACode, const TkqServerSideLanguage& ALanguage, const TkqHtmlPassOptions& AHtml)
      : FCode(ACode),
        FUnits(ACode.data()),
        FView(ACode),
        FLanguage(ALanguage),
        FHtml(AHtml),
        FEscapes(DelimiterEscapes(ALanguage)),
        FCommentStarts(CommentStarts(ALanguage.Comments), Qt::CaseSensitive),
        FCommentEnds(CommentEnds(CommentStarts(ALanguage.Comments), ALanguage.Comments)),
        FDelimiters(ALanguage.Delimiters, Qt::CaseSensitive),
        FKeywords(ALanguage.Keywords,
                  ALanguage.KeywordCase ? Qt::CaseSensitive : Qt::CaseInsensitive),
        FOutputEnds(ALanguage.Terminators + ALanguage.StatementEnds, Qt::CaseSensitive),
        FConcatenations(ALanguage.Concatenations, Qt::CaseSensitive) {}

  void Run() {
    while (FPos < FView.size()) {
      const TFound comment = FCommentStarts.First(FView, FPos);
      const TFound delimiter = FDelimiters.First(FView, FPos);
      const TFound keyword = FKeywords.First(FView, FPos);
      const TFound end = FOutputEnds.First(FView, FPos);
      const TFound& first = Earliest({&comment, &delimiter, &keyword, &end});
      if (first.At < 0) break;
      if (&first == &comment) {
        SkipComment(comment);
      } else if (&first == &delimiter) {
        PackOutputStrings();
      } else if (&first == &keyword) {
        TakeKeyword(keyword);
      } else {
        FInsideOutput = false;
        FPos = end.At + end.Length;
      }
    }
    FCode = TextEdited(FView, FEdits);
    CompactMarkedChars(FCode);
  }

 private:
  // The first found of AFound; on equal positions the one listed first.
  static const TFound& Earliest(std::initializer_list<const TFound*> AFound) {
    const TFound* first = *AFound.begin();
    for (const TFound* found : AFound)
      if (found->Before(*first)) first = found;
    return *first;
  }

  // Marks the comment up to its earliest end, and the end unless it ends statements (a line
  // break in Visual Basic): the scan goes on behind it.
  void SkipComment(const TFound& AStart) {
    const QString& start = FCommentStarts.Needle(AStart.Index);
    TFound end = FCommentEnds[AStart.Index].First(FView, AStart.At + start.size());
    if (end.At < 0) {
      if (FLanguage.Language != wpoclPhp)
        throw EkqTagMatchError(start, FCommentEnds[AStart.Index].Needle(0));
      end = {FView.size(), 0};
    }
    const bool keepEnd =
        end.Length > 0 && FLanguage.StatementEnds.contains(FView.sliced(end.At, end.Length));
    std::fill(FUnits + AStart.At, FUnits + end.At + (keepEnd ? 0 : end.Length), kqDeletionMark);
    FPos = end.At + end.Length;
  }

  // An output keyword behind code that ends in one of BeforeKeyword (not at the code's start)
  // and with one of AfterKeyword within the two characters behind it opens an output statement.
  void TakeKeyword(const TFound& AKeyword) {
    FPos = AKeyword.At + AKeyword.Length;
    const QStringView behind =
        FView.sliced(FPos).first(std::min<qsizetype>(2, FView.size() - FPos));
    if (AKeyword.At > 0 && EndsWithOneOf(FView.first(AKeyword.At), FLanguage.BeforeKeyword) &&
        HoldsOneOf(behind, FLanguage.AfterKeyword)) {
      FInsideOutput = true;
      PackOutputStrings();
    }
  }

  // The strings from the position on while concatenation operators join them: packed inside an
  // output statement, stepped over outside one. Stops at a comment that comes before the next
  // string, and in front of an end of the statement that does.
  void PackOutputStrings() {
    for (;;) {
      const TFound delimiter = FDelimiters.First(FView, FPos);
      const TFound comment = FCommentStarts.First(FView, FPos);
      const TFound end = FOutputEnds.First(FView, FPos);
      if (!delimiter.Before(comment) || !delimiter.Before(end)) {
        if (comment.At >= 0 && !end.Before(comment)) FPos = comment.At;
        return;
      }
      if (!TakeString(delimiter) || !StringIsContinued()) return;
    }
  }

  // The string that opens at ADelimiter; False when it does not close: the rest of the code is
  // then taken as it is.
  bool TakeString(const TFound& ADelimiter) {
    const QString& delimiter = FLanguage.Delimiters[ADelimiter.Index];
    const TkqDynStringArray& escapes = FEscapes[ADelimiter.Index];
    const qsizetype content = ADelimiter.At + delimiter.size();
    qsizetype close = FView.indexOf(delimiter, content);
    while (close >= 0 && !escapes.isEmpty() &&
           StrPosBeforeOddEscapes(int(close + 1), FCode, escapes) >= 0)
      close = FView.indexOf(delimiter, close + 1);
    if (close < 0) {
      FPos = FView.size();
      return false;
    }
    if (FInsideOutput) PackString(content, close - content, delimiter);
    FPos = close + delimiter.size();
    return true;
  }

  // Runs the HTML passes over the string content at AAt, with the language's line break.
  void PackString(qsizetype AAt, qsizetype ALength, const QString& ADelimiter) {
    TkqHtmlPassOptions html = FHtml;
    html.TopLevel = false;
    if (!html.LineBreak.isEmpty())
      html.LineBreak = FLanguage.RawLineBreaks
                           ? FLanguage.LineBreak
                           : ADelimiter + FLanguage.JoinOperator + FLanguage.LineBreak +
                                 FLanguage.JoinOperator + ADelimiter;
    const QStringView content = FView.sliced(AAt, ALength);
    QString packed = content.toString();
    RunHtmlPasses(packed, html);
    if (packed != content) FEdits.push_back({AAt, ALength, packed});
  }

  // A concatenation operator comes before any comment and end of the statement: the position
  // goes behind it.
  bool StringIsContinued() {
    const TFound operation = FConcatenations.First(FView, FPos);
    if (!operation.Before(FCommentStarts.First(FView, FPos)) ||
        !operation.Before(FOutputEnds.First(FView, FPos)))
      return false;
    FPos = operation.At + operation.Length;
    return true;
  }

  QString& FCode;
  QChar* FUnits;
  QStringView FView;
  const TkqServerSideLanguage& FLanguage;
  const TkqHtmlPassOptions& FHtml;
  const QList<TkqDynStringArray> FEscapes;
  TNeedles FCommentStarts;
  std::vector<TNeedles> FCommentEnds;
  TNeedles FDelimiters;
  TNeedles FKeywords;
  TNeedles FOutputEnds;
  TNeedles FConcatenations;
  qsizetype FPos = 0;
  bool FInsideOutput = false;
  std::vector<TkqTextEdit> FEdits;
};

}  // namespace

const TkqServerSideLanguage& ServerSideLanguage(TkqWPOcurrentLanguage ALanguage) {
  static const TkqServerSideLanguage php = Php();
  static const TkqServerSideLanguage perl = Perl();
  static const TkqServerSideLanguage jsp = Jsp();
  static const TkqServerSideLanguage aspVb = AspVb();
  static const TkqServerSideLanguage css = Css();
  switch (ALanguage) {
    case wpoclPhp:
      return php;
    case wpoclPerl:
      return perl;
    case wpoclJsp:
      return jsp;
    case wpoclAspVb:
      return aspVb;
    case wpoclCss:
      return css;
    default:
      throw EkqParamOutOfValidRangeError(QStringLiteral("ServerSideLanguage"));
  }
}

void ScanServerSideCode(QString& ACode, const TkqServerSideLanguage& ALanguage,
                        const TkqHtmlPassOptions& AHtml) {
  TScan(ACode, ALanguage, AHtml).Run();
}
