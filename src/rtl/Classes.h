#pragma once

// TObject and TPersistent, the bases of listed and assignable objects, with the notify event,
// duplicate and alignment kinds. No state.

#include <QString>
#include <cstdint>
#include <functional>

// Base of the objects that lists own and events pass around.
class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
  // The class's own name, as logs show it.
  virtual QString ClassName() const { return QStringLiteral("TObject"); }
};

// An object whose content can be copied from another one.
class TPersistent : public TObject {
 public:
  // Copies Source's content; the base raises EConvertError (no known source kind).
  virtual void Assign(const TPersistent* source);
};

using TNotifyEvent = std::function<void(TObject* sender)>;

// What a sorted list does with an item equal to one it holds.
enum TDuplicates { dupIgnore, dupAccept, dupError };

// Horizontal alignment of a text.
enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };
