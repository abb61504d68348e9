#pragma once

// TkqLibraryResolver: fills a table of an outside library's functions by name, for a library that
// a built-in loads at its first use instead of at the program's start. One thread at a time; the
// caller keeps the library loaded as long as the table is used.

#include <QLibrary>

class TkqLibraryResolver {
 public:
  // Loads ALibrary (already loaded: nothing more).
  explicit TkqLibraryResolver(QLibrary& ALibrary) : FLibrary(ALibrary), FAll(ALibrary.load()) {}

  // Sets AFunction to the library's function AName; nullptr when there is none.
  template <class TFunction>
  void operator()(TFunction& AFunction, const char* AName) {
    AFunction = FAll ? reinterpret_cast<TFunction>(FLibrary.resolve(AName)) : nullptr;
    FAll = FAll && AFunction;
  }

  // Whether the library loaded and every function asked for was found.
  bool All() const { return FAll; }

 private:
  QLibrary& FLibrary;
  bool FAll;
};
