#pragma once

// Find and replace in an edit control through its text port: the search with the find
// dialog's direction, case and whole-word options, the replace loop, and the translated
// questions they ask. Main thread only; the questions are modal.

#include <QFlags>
#include <QString>
#include <functional>

class TkqTextPort;

enum TkqFindOption : quint8 {
  frDown = 0x1,  // towards the end of the text
  frMatchCase = 0x2,
  frWholeWord = 0x4,   // bounded by the text's ends or characters below U+0021
  frReplaceAll = 0x8,  // replace every match, asking about each
};
Q_DECLARE_FLAGS(TkqFindOptions, TkqFindOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TkqFindOptions)

// What a find or replace dialog asks for.
struct TkqFindRequest {
  QString FindText;
  QString ReplaceText;
  TkqFindOptions Options = frDown;
};

// Asked when a search reached the end; True searches again from the other end.
using TkqFindAskContinue = std::function<bool(const TkqFindRequest& ARequest)>;
// Asked before each replacement; answers mrYes, mrNo, mrCancel or mrAll.
using TkqReplaceAsk = std::function<int(const TkqFindRequest& ARequest)>;

// "... not found. Restart search from top?" (from bottom when searching upwards), Yes or No.
bool AskFindContinue(const TkqFindRequest& ARequest);
// "Replace ... with ...?" with Yes, No, Cancel and All; the modal result.
int AskReplaceThis(const TkqFindRequest& ARequest);
// "Replaced ... with ... N places!" with OK.
void ShowReplaceAllDone(const TkqFindRequest& ARequest, int ACount);

// The find text is not empty (the find-next commands are enabled).
bool FindDialogHasText(const TkqFindRequest& ARequest);

// The 1-based position of the next match in AText from the 1-based AStart, 0 when none:
// downwards the first match starting at or after AStart, upwards the last one lying wholly
// within characters 1..AStart. Without frMatchCase both texts are compared lower-cased; with
// frWholeWord a match that is not a whole word is passed over.
int EditFindPosition(const TkqFindRequest& ARequest, const QString& AText, int AStart);

// Selects the next match from the caret. AFoundBefore is True while the selection is the match
// found last, so the search steps past it. When nothing is found the selection stays and
// AAskContinue (may be empty) decides whether to search once more from the other end. A port
// whose control went while a question was open ends the search, finding nothing.
bool EditFindNext(TkqTextPort& APort, const TkqFindRequest& ARequest, bool& AFoundBefore,
                  const TkqFindAskContinue& AAskContinue);

// Replaces the next match from the caret, asking AAsk (may be empty: replace without asking);
// when nothing is found up to the end, AAskContinue (may be empty) decides whether to search
// once more from the other end, as for EditFindNext. With frReplaceAll every match of the whole
// text, from its start (its end upwards) whatever the caret, asking about each, and the count
// reported at the end. The answer All replaces every match of the whole text at once and
// reports the count too; Cancel stops without a report; No keeps the match and goes on.
// Upwards the search goes on before the inserted text, so a replacement holding the find text
// is not found again. A control gone while a question was open stops it.
void EditReplace(TkqTextPort& APort, const TkqFindRequest& ARequest, const TkqReplaceAsk& AAsk,
                 const TkqFindAskContinue& AAskContinue = nullptr);

// AText with every match replaced, left to right, by the request's case and whole-word
// options; ACount gets the number of replacements.
QString EditReplaceAllText(const TkqFindRequest& ARequest, const QString& AText, int& ACount);
