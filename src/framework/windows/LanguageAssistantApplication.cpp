// TkqlgLanguageAssistantApplication: the reading order.

#include "framework/windows/LanguageAssistantApplication.h"

#include <QGuiApplication>
#include <QStringList>

namespace {

// Saving and loading share this one key, so a saved word is found again under the same name.
const QString kKey = QStringLiteral("Application.BiDiMode");

}  // namespace

TkqlgLanguageAssistantApplication::TkqlgLanguageAssistantApplication(
    TkqlgLanguageController& AController)
    : TkqlgLanguageAssistant(AController, QStringLiteral("____Application")) {}

void TkqlgLanguageAssistantApplication::Save_Trans_BiDiMode(const QString& ATransID,
                                                            const QString& ASection) const {
  // Saving writes only the two plain words. The other two right-to-left spellings are accepted
  // only when loading.
  const bool rightToLeft = QGuiApplication::layoutDirection() == Qt::RightToLeft;
  SaveText(ATransID, ASection, kKey,
           rightToLeft ? QStringLiteral("RightToLeft") : QStringLiteral("LeftToRight"));
}

void TkqlgLanguageAssistantApplication::Load_Trans_BiDiMode(const QString& ATransID,
                                                            const QString& ASection) const {
  // The list is built once, on the first call. All three right-to-left spellings collapse to
  // Qt::RightToLeft, since Qt has only two layout directions.
  static const QStringList rightToLeftWords = {QStringLiteral("RightToLeft"),
                                               QStringLiteral("RightToLeftNoAlign"),
                                               QStringLiteral("RightToLeftReadingOnly")};
  // Because the default is empty, a missing entry never leaves the current direction in place.
  // Loading always sets a direction, here left-to-right.
  const QString word = LoadText(ATransID, ASection, kKey, QString());
  QGuiApplication::setLayoutDirection(rightToLeftWords.contains(word) ? Qt::RightToLeft
                                                                      : Qt::LeftToRight);
}
