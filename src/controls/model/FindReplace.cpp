// Find and replace over a text port, and the translated questions.

#include "controls/model/FindReplace.h"

#include <algorithm>

#include "controls/model/TextPort.h"
#include "foundation/StringHelpers.h"
#include "localization/DialogTexts.h"
#include "localization/LanguageController.h"
#include "localization/MessageDialogs.h"
#include "rtl/SysUtils.h"

namespace {

// The search of one request in one text, case-folded once for any number of look-ups.
class TMatcher {
 public:
  TMatcher(const TkqFindRequest& ARequest, const QString& AText)
      : FText(AText), FWholeWord(ARequest.Options.testFlag(frWholeWord)) {
    const bool fold = !ARequest.Options.testFlag(frMatchCase);
    FSearch.Init(fold ? XpalLowerCase(ARequest.FindText) : ARequest.FindText,
                 fold ? XpalLowerCase(AText) : AText, 1);
  }

  int Length() const { return int(FSearch.SearchStr.size()); }

  // EditFindPosition's answer.
  int Find(int AStart, bool ADown) {
    if (FSearch.SearchStr.isEmpty()) return 0;
    FSearch.CurCharPos = AStart;
    while (ADown ? FSearch.FindNext() : FSearch.FindPrev()) {
      const int found = FSearch.CurCharPos;
      if (!FWholeWord || StrIsWholeWordAt(FText, found, Length())) return found;
      // Downwards on from the next character; upwards among the matches starting before it.
      FSearch.CurCharPos = ADown ? found + 1 : found + Length() - 2;
    }
    return 0;
  }

 private:
  const QString& FText;
  const bool FWholeWord;
  TkqStrSearch FSearch;
};

bool Down(const TkqFindRequest& ARequest) {
  return ARequest.Options.testFlag(frDown);
}

// Selects the match the search finds from the 0-based caret.
bool SelectMatchFrom(TkqTextPort& APort, const TkqFindRequest& ARequest, const QString& AText,
                     int ACaret, bool& AFoundBefore) {
  TMatcher matcher(ARequest, AText);
  const int found = matcher.Find(ACaret + 1, Down(ARequest));
  AFoundBefore = found > 0;
  if (AFoundBefore) APort.SetSelection(found - 1, matcher.Length());
  return AFoundBefore;
}

void SetTemplateVars(const TkqFindRequest& ARequest, int ACount) {
  TkqlgLanguageController* store = TkqlgLanguageController::GlobalDefault();
  if (!store) return;
  store->AddTemplateVar(QStringLiteral("dynDialogFindText"), ARequest.FindText, nullptr, true);
  store->AddTemplateVar(QStringLiteral("dynDialogReplaceText"), ARequest.ReplaceText, nullptr,
                        true);
  store->AddTemplateVar(QStringLiteral("dynDialogReplaceCount"), IntToStr(ACount), nullptr, true);
}

// The answer All: every match of the whole text replaced in one edit, the caret at the start;
// the number of matches replaced.
int ReplaceAllAtOnce(TkqTextPort& APort, const TkqFindRequest& ARequest) {
  const QString text = APort.Text();
  int count = 0;
  const QString replaced = EditReplaceAllText(ARequest, text, count);
  if (count > 0) {
    APort.SetSelection(0, int(text.size()));
    APort.ReplaceSelection(replaced);
  }
  APort.SetSelection(0, 0);
  return count;
}

}  // namespace

bool AskFindContinue(const TkqFindRequest& ARequest) {
  SetTemplateVars(ARequest, 0);
  const TkqlgNativeText& text =
      Down(ARequest) ? DialogText::FindTextContinueTop : DialogText::FindTextContinueBottom;
  return MessageDlgTranslated(DialogTextsText(text), mtConfirmation, mbYes | mbNo, 0) == mrYes;
}

int AskReplaceThis(const TkqFindRequest& ARequest) {
  SetTemplateVars(ARequest, 0);
  return MessageDlgTranslated(DialogTextsText(DialogText::ReplaceTextContinue), mtConfirmation,
                              mbYes | mbNo | mbCancel | mbAll, 0);
}

void ShowReplaceAllDone(const TkqFindRequest& ARequest, int ACount) {
  SetTemplateVars(ARequest, ACount);
  MessageDlgTranslated(DialogTextsText(DialogText::ReplaceTextAllDone), mtConfirmation, mbOK, 0);
}

bool FindDialogHasText(const TkqFindRequest& ARequest) {
  return !ARequest.FindText.isEmpty();
}

int EditFindPosition(const TkqFindRequest& ARequest, const QString& AText, int AStart) {
  return TMatcher(ARequest, AText).Find(AStart, Down(ARequest));
}

bool EditFindNext(TkqTextPort& APort, const TkqFindRequest& ARequest, bool& AFoundBefore,
                  const TkqFindAskContinue& AAskContinue) {
  const QString text = APort.Text();
  int caret = APort.SelStart();
  if (AFoundBefore) caret += Down(ARequest) ? 1 : -1;
  if (SelectMatchFrom(APort, ARequest, text, caret, AFoundBefore)) return true;
  if (!AAskContinue || !AAskContinue(ARequest) || !APort.Alive()) return false;
  // The search from the other end covers the whole text: nothing to ask after it.
  caret = Down(ARequest) ? 0 : std::max(int(text.size()) - 1, 0);
  APort.SetSelection(caret, 0);
  return SelectMatchFrom(APort, ARequest, text, caret, AFoundBefore);
}

void EditReplace(TkqTextPort& APort, const TkqFindRequest& ARequest, const TkqReplaceAsk& AAsk,
                 const TkqFindAskContinue& AAskContinue) {
  const bool all = ARequest.Options.testFlag(frReplaceAll);
  // Replace All covers the whole text: it starts at the end it searches away from.
  if (all) APort.SetSelection(Down(ARequest) ? 0 : int(APort.Text().size()), 0);
  bool foundBefore = false;
  bool report = all;  // the answer All reports too
  int count = 0;
  do {
    if (!EditFindNext(APort, ARequest, foundBefore, all ? nullptr : AAskContinue)) break;
    const int answer = AAsk ? AAsk(ARequest) : mrYes;
    if (answer == mrCancel || !APort.Alive()) return;
    if (answer == mrAll) {
      report = true;
      count += ReplaceAllAtOnce(APort, ARequest);
      break;
    }
    if (answer != mrYes) continue;  // No: step past the kept match
    const int start = APort.SelStart();
    APort.ReplaceSelection(ARequest.ReplaceText);
    ++count;
    // Downwards on after the inserted text; upwards on before it.
    foundBefore = !Down(ARequest);
    if (foundBefore) APort.SetSelection(start, 0);
  } while (all);
  if (report) ShowReplaceAllDone(ARequest, count);
}

QString EditReplaceAllText(const TkqFindRequest& ARequest, const QString& AText, int& ACount) {
  TMatcher matcher(ARequest, AText);
  QString result;
  ACount = 0;
  int from = 1;
  for (int found; (found = matcher.Find(from, true)) > 0; from = found + matcher.Length()) {
    result += QStringView(AText).sliced(from - 1, found - from);
    result += ARequest.ReplaceText;
    ++ACount;
  }
  result += QStringView(AText).sliced(from - 1);
  return result;
}
