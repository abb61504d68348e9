#pragma once

// TkqlgLanguageAssistant, the base of the assistants that register the native texts of named
// objects and load their translations, with the stored-resources assistant and
// TkqlgStoredString, a translatable text kept as a named object. Main thread only, like the
// translation store; an assistant does not own its controller.

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class TkqlgLanguageController;

// One text of an object: its key, its current value and what takes a loaded value.
struct TkqlgGuiText {
  QString Key;
  QString Value;
  std::function<void(const QString& AValue)> Apply;
};
using TkqlgGuiTexts = QList<TkqlgGuiText>;

// Forms the section of every text as the assistant's prefix + the caller's section; the store
// puts "StrsGui" before that. Keys are the object's name, a dot and the property.
class TkqlgLanguageAssistant {
 public:
  TkqlgLanguageAssistant(TkqlgLanguageController& AController, const QString& APrefix)
      : FController(AController), FPrefix(APrefix) {}
  virtual ~TkqlgLanguageAssistant() = default;

  TkqlgLanguageController& Controller() const { return FController; }
  const QString& Prefix() const { return FPrefix; }

  // Registers AValue as the native text of AKey.
  void SaveText(const QString& ATransID, const QString& ASection, const QString& AKey,
                const QString& AValue) const;
  // The text of AKey in the current language; ACurrent when there is none.
  QString LoadText(const QString& ATransID, const QString& ASection, const QString& AKey,
                   const QString& ACurrent) const;
  // SaveText of each text, in order.
  void SaveTexts(const QString& ATransID, const QString& ASection,
                 const TkqlgGuiTexts& ATexts) const;
  // LoadText of each text, in order, handed to its Apply.
  void LoadTexts(const QString& ATransID, const QString& ASection,
                 const TkqlgGuiTexts& ATexts) const;

 private:
  TkqlgLanguageController& FController;
  QString FPrefix;
};

// A translatable text kept on a window as a named object.
class TkqlgStoredString : public QObject {
 public:
  explicit TkqlgStoredString(const QString& AName, const QString& AStr = QString(),
                             QObject* AOwner = nullptr);

  const QString& Str() const { return FStr; }
  void SetStr(const QString& AValue) { FStr = AValue; }

 private:
  QString FStr;
};

// Stored strings, under the prefix "______StoredRes" and the key Name ".Str".
class TkqlgLanguageAssistantStoredResources : public TkqlgLanguageAssistant {
 public:
  explicit TkqlgLanguageAssistantStoredResources(TkqlgLanguageController& AController);

  void Save_Trans_String(const QString& ATransID, const QString& ASection,
                         const TkqlgStoredString* AObj) const;
  void Load_Trans_String(const QString& ATransID, const QString& ASection,
                         TkqlgStoredString* AObj) const;
};
