// Tests of find and replace over a text port: positions, directions, whole words, case, the
// wrap question, replacing with each answer and the messages. Fixture: a string port, a store
// with the prompts registered and a presenter that records the questions and answers them.

#include <gtest/gtest.h>

#include "controls/model/FindReplace.h"
#include "controls/model/TextPort.h"
#include "localization/DialogTexts.h"
#include "localization/LanguageController.h"
#include "localization/MessageDialogs.h"
#include "testutil/QtPrint.h"
#include "testutil/ScriptedPresenter.h"

namespace {

// A text port over a string.
class StringPort : public TkqTextPort {
 public:
  // The port starts with the caret at 0 and no selection, so a search with frDown begins at the
  // top of the text.
  explicit StringPort(const QString& AText) : text(AText) {}
  QString Text() const override { return text; }
  int SelStart() const override { return selStart; }
  int SelLength() const override { return selLength; }
  // The values are stored unchecked; tests place the caret with a zero length before a search
  // runs.
  void SetSelection(int AStart, int ALength) override {
    selStart = AStart;
    selLength = ALength;
  }
  // The caret ends just past the inserted text and the selection is emptied. For example, "a a"
  // with selection 0,1 replaced by "bb" gives "bb a" with selStart 2. Each call adds one to edits,
  // so a test can tell one whole-text edit from one edit per match.
  void ReplaceSelection(const QString& AText) override {
    text.replace(selStart, selLength, AText);
    selStart += AText.size();
    selLength = 0;
    ++edits;
  }
  // A callback can clear this flag while a question is open, so the port behaves as if its control
  // had gone.
  bool Alive() const override { return alive; }
  // This helper is not part of the port's interface; it returns the selected part of the text for
  // assertions.
  QString Selected() const { return text.mid(selStart, selLength); }

  QString text;
  int selStart = 0;
  int selLength = 0;
  int edits = 0;
  bool alive = true;
};

class FindReplace : public testing::Test {
 protected:
  // The steps run in this order: the controller becomes the global default, the template is
  // pushed, the dialog texts are set, and then the presenter is registered. After that, every
  // message dialog goes to the scripted presenter, which records the text and pops its next
  // answer.
  FindReplace() {
    lc.Config_ControllerAsGlobalDefault();
    lc.ConfTemplateDef_Push(QStringLiteral("__curly"));
    SetNative_DialogsTexts(lc, kqlgTransIDGeneral);
    MessageDlgPresenter_Register(&presenter);
  }
  // The hook is cleared before the presenter member is destroyed, so the registration never
  // outlives the fixture.
  ~FindReplace() override { MessageDlgPresenter_Register(nullptr); }

  TkqlgLanguageController lc;
  ScriptedPresenter presenter;
};

// The fields go in the order find, replace, options; replace defaults to empty for searches that
// only find.
TkqFindRequest Request(const QString& AFind, TkqFindOptions AOptions,
                       const QString& AReplace = QString()) {
  return {AFind, AReplace, AOptions};
}

TEST_F(FindReplace, FindPositionsByDirectionCaseAndWholeWord) {
  const struct {
    const char* find;
    const char* text;
    TkqFindOptions options;
    int start;
    int found;
  } cases[] = {
      {"ab", "xxab", frDown, 1, 3},
      {"ab", "xxab", frDown, 4, 0},
      {"AB", "xxab", frDown, 1, 3},                  // case ignored
      {"AB", "xxab", frDown | frMatchCase, 1, 0},    // case matched
      {"ab", "abc ab", frDown | frWholeWord, 1, 5},  // not inside "abc"
      {"a", "a xa", frWholeWord, 4, 1},              // upwards past "xa"
      {"a", "a xa", {}, 4, 4},
      {"ab", "ab ab", {}, 4, 1},  // upwards: wholly within 1..4
      {"ab", "ab ab", {}, 5, 4},
      {"", "text", frDown, 1, 0},
      {"x", "", frDown, 1, 0},
      {"ab", "xab.ab", frDown | frWholeWord, 1, 0},  // "." is no word boundary
  };
  // In this table, start and found are 1-based, and 0 means no match. Searching "xxab" from 4
  // downwards finds nothing, because the match begins at 3.
  for (const auto& c : cases)
    EXPECT_EQ(EditFindPosition(Request(c.find, c.options), c.text, c.start), c.found)
        << c.find << " in " << c.text << " from " << c.start;
}

TEST_F(FindReplace, FindNextStepsPastTheMatchAndAsksToRestartFromTheTop) {
  StringPort port("xxab");
  const TkqFindRequest request = Request("ab", frDown);
  bool foundBefore = false;
  // On a hit, the port's 0-based selection covers the match, so position 3 becomes selStart 2, and
  // foundBefore is set through the reference.
  EXPECT_TRUE(EditFindNext(port, request, foundBefore, AskFindContinue));
  EXPECT_EQ(port.selStart, 2);
  EXPECT_EQ(port.selLength, 2);
  EXPECT_TRUE(foundBefore);
  EXPECT_TRUE(presenter.messages.isEmpty());

  // The No answers the wrap question, so the call returns false and foundBefore is reset.
  presenter.answers = {mrNo};
  EXPECT_FALSE(EditFindNext(port, request, foundBefore, AskFindContinue));
  EXPECT_FALSE(foundBefore);
  EXPECT_EQ(port.Selected(), "ab");  // the selection stays
  EXPECT_EQ(presenter.messages, QStringList{"\"ab\" not found. Restart search from top?"});

  // Yes searches once more from the start; nothing is asked after it.
  port.SetSelection(3, 0);
  // The caret at 3 lies inside the match at 2, so the downward search fails, asks, and the Yes
  // restarts from the top.
  presenter.answers = {mrYes};
  EXPECT_TRUE(EditFindNext(port, request, foundBefore, AskFindContinue));
  EXPECT_EQ(port.selStart, 2);
  StringPort none("xyz");
  presenter.answers = {mrYes};
  EXPECT_FALSE(EditFindNext(none, request, foundBefore, AskFindContinue));
  // Each of the calls at 170, 178 and 182 asked exactly once; the failed restart on "xyz" adds no
  // second question.
  EXPECT_EQ(presenter.messages.size(), 3);
}

TEST_F(FindReplace, FindNextUpwardsWalksBackAndAsksToRestartFromTheBottom) {
  StringPort port("ab\nab\nab");
  port.SetSelection(8, 0);
  const TkqFindRequest request = Request("AB", {});
  bool foundBefore = false;
  QList<int> found;
  while (EditFindNext(port, request, foundBefore, nullptr)) found.append(port.selStart);
  EXPECT_EQ(found, (QList<int>{6, 3, 0}));

  presenter.answers = {mrYes};
  // The loop left the caret at 0; Yes restarts from the bottom and finds the last "ab" at 6.
  EXPECT_TRUE(EditFindNext(port, request, foundBefore, AskFindContinue));
  EXPECT_EQ(port.selStart, 6);
  EXPECT_EQ(presenter.messages, QStringList{"\"AB\" not found. Restart search from bottom?"});
}

TEST_F(FindReplace, ReplaceAskingEachTime) {
  StringPort port("aaa");
  presenter.answers = {mrYes, mrYes, mrYes};
  EditReplace(port, Request("a", frDown | frReplaceAll, "b"), AskReplaceThis);
  EXPECT_EQ(port.text, "bbb");
  // There are three questions, each answered Yes, and then one report of the count.
  ASSERT_EQ(presenter.messages.size(), 4);
  EXPECT_EQ(presenter.messages[0], "Replace \"a\" with \"b\"?");
  EXPECT_EQ(presenter.messages[3], "Replaced \"a\" with \"b\" 3 places!");

  // No keeps a match and goes on; Cancel stops, reporting nothing.
  StringPort kept("a a a");
  presenter.messages.clear();
  // The No keeps the first "a", the Yes replaces the second, and the Cancel ends the run at the
  // third without a count message.
  presenter.answers = {mrNo, mrYes, mrCancel};
  EditReplace(kept, Request("a", frDown | frReplaceAll, "b"), AskReplaceThis);
  EXPECT_EQ(kept.text, "a b a");
  EXPECT_EQ(presenter.messages.size(), 3);

  // A plain replace replaces one match.
  StringPort once("a a");
  // Without frReplaceAll and without a callback, only the first match is replaced, and the caret
  // lands after "bb".
  EditReplace(once, Request("a", frDown, "bb"), nullptr);
  EXPECT_EQ(once.text, "bb a");
  EXPECT_EQ(once.selStart, 2);
}

// The control behind the port may go while a question is open (its own event loop lets the
// editor close): the search ends there, finding and changing nothing.
TEST_F(FindReplace, AControlGoneWhileAQuestionIsOpenEndsTheSearch) {
  StringPort port("xxab");
  port.SetSelection(4, 0);
  bool foundBefore = false;
  // The control goes away during the wrap question, so even a Yes must not move the selection from
  // 4.
  const auto goneThenYes = [&port](const TkqFindRequest&) {
    port.alive = false;
    return true;
  };
  EXPECT_FALSE(EditFindNext(port, Request("ab", frDown), foundBefore, goneThenYes));
  EXPECT_EQ(port.selStart, 4);
  // Whether the answer is a single Yes or All, a control that has gone is not edited.
  for (const int answer : {mrYes, mrAll}) {
    StringPort replaced("a a");
    EditReplace(replaced, Request("a", frDown | frReplaceAll, "b"),
                [&replaced, answer](const TkqFindRequest&) {
                  replaced.alive = false;
                  return answer;
                });
    EXPECT_EQ(replaced.text, "a a") << answer;
    EXPECT_EQ(replaced.edits, 0) << answer;
    EXPECT_TRUE(presenter.messages.isEmpty()) << answer;  // no count reported
  }
}

// The caret after the last match: Replace All still covers the whole text and always says how
// many places it replaced; a plain Replace asks to go on from the top, as the search does.
TEST_F(FindReplace, ReplaceFromTheEndGoesOverTheWholeTextOrAsksToRestart) {
  const QString restart = "\"a\" not found. Restart search from top?";
  const QString ask = "Replace \"a\" with \"b\"?";
  const struct {
    const char* text;
    TkqFindOptions options;
    std::deque<int> answers;
    const char* replaced;
    QStringList messages;
  } cases[] = {
      {"a a",
       frDown | frReplaceAll,
       {mrYes, mrYes},
       "b b",
       {ask, ask, "Replaced \"a\" with \"b\" 2 places!"}},
      {"a a",
       frDown | frReplaceAll,
       {mrYes, mrAll},
       "b b",
       {ask, ask, "Replaced \"a\" with \"b\" 2 places!"}},
      {"xyz", frDown | frReplaceAll, {}, "xyz", {"Replaced \"a\" with \"b\" 0 places!"}},
      {"a a", frDown, {mrYes, mrYes}, "b a", {restart, ask}},
      {"a a", frDown, {mrNo}, "a a", {restart}},
  };
  for (const auto& c : cases) {
    StringPort port(c.text);
    // The caret is placed after the last character, so no match lies below it.
    port.SetSelection(int(port.text.size()), 0);
    presenter.messages.clear();
    presenter.answers = c.answers;
    // Two callbacks are passed: AskReplaceThis for each match and AskFindContinue for the wrap
    // question.
    EditReplace(port, Request("a", c.options, "b"), AskReplaceThis, AskFindContinue);
    EXPECT_EQ(port.text, c.replaced) << c.text << " " << c.answers.size();
    EXPECT_EQ(presenter.messages, c.messages) << c.text << " " << c.answers.size();
  }
}

TEST_F(FindReplace, AllReplacesTheWholeTextInOneEditAndReports) {
  StringPort port("aaa");
  // The caret starts past two of the three matches; All still covers the text from its start.
  port.SetSelection(2, 0);
  presenter.answers = {mrAll};
  EditReplace(port, Request("a", frDown | frReplaceAll, "b"), AskReplaceThis);
  EXPECT_EQ(port.text, "bbb");
  // The whole text is replaced in one ReplaceSelection, and afterwards the caret is put at 0.
  EXPECT_EQ(port.edits, 1);
  EXPECT_EQ(port.selStart, 0);
  EXPECT_EQ(presenter.messages.last(), "Replaced \"a\" with \"b\" 3 places!");
}

TEST_F(FindReplace, AllHonoursCaseAndWholeWord) {
  const struct {
    const char* text;
    TkqFindOptions options;
    const char* replaced;
    int count;
  } cases[] = {
      {"Cat cat CAT", frDown, "dog dog dog", 3},
      {"Cat cat CAT", frDown | frMatchCase, "Cat dog CAT", 1},
      {"cat category cat.", frDown | frWholeWord, "dog category cat.", 1},
      {"cat cat", frDown | frWholeWord, "dog dog", 2},
  };
  for (const auto& c : cases) {
    // The count starts at -1, so the assertion proves that EditReplaceAllText wrote it.
    int count = -1;
    EXPECT_EQ(EditReplaceAllText(Request("cat", c.options, "dog"), c.text, count), c.replaced)
        << c.text;
    EXPECT_EQ(count, c.count) << c.text;
  }
  StringPort port("cat category");
  presenter.answers = {mrAll};
  // All on the first question gives the same whole-word rule as EditReplaceAllText: "category" is
  // kept.
  EditReplace(port, Request("cat", frDown | frWholeWord, "dog"), AskReplaceThis);
  EXPECT_EQ(port.text, "dog category");
  EXPECT_EQ(presenter.messages.last(), "Replaced \"cat\" with \"dog\" 1 places!");
}

TEST_F(FindReplace, UpwardsReplacementHoldingTheFindTextEnds) {
  StringPort port("a a");
  port.SetSelection(3, 0);
  // Upwards from the end, each original "a" is replaced once; the inserted "aa" is not searched
  // again.
  EditReplace(port, Request("a", frReplaceAll, "aa"), nullptr);
  EXPECT_EQ(port.text, "aa aa");
  StringPort down("a a");
  // Downwards, the search goes on after the inserted "ba", so its "a" is not replaced.
  EditReplace(down, Request("a", frDown | frReplaceAll, "ba"), nullptr);
  EXPECT_EQ(down.text, "ba ba");
}

TEST_F(FindReplace, FindDialogHasText) {
  EXPECT_FALSE(FindDialogHasText(Request("", frDown)));
  // A single space counts as text: the find string is not trimmed for this check.
  EXPECT_TRUE(FindDialogHasText(Request(" ", frDown)));
}

}  // namespace
