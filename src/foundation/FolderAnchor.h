#pragma once

// TkqFolderAnchor: a folder held open so that paths below it are looked up from it, not walked
// again from "/" (the batch tests every path of a run below its root). Any thread; immutable once
// made. The anchor owns its descriptor.

#include <QString>
#include <QVarLengthArray>

class TkqSealedFolder;

class TkqFolderAnchor {
 public:
  // A path as the kernel takes it, NUL-terminated; short ones are kept on the stack.
  using TNativePath = QVarLengthArray<char, 1024>;

  // Opens AFolder, an absolute path ending with "/". An anchor whose folder cannot be opened
  // looks every path up whole.
  explicit TkqFolderAnchor(const QString& AFolder);
  // Anchors at the folder AFolder holds, without looking its path up again.
  explicit TkqFolderAnchor(const TkqSealedFolder& AFolder);
  ~TkqFolderAnchor();
  TkqFolderAnchor(const TkqFolderAnchor&) = delete;
  TkqFolderAnchor& operator=(const TkqFolderAnchor&) = delete;

  // The descriptor to look APath up from, with APath's part below the folder in ANative ("." for
  // the folder itself). A path that is not below the folder as written, or holds an empty, "."
  // or ".." segment there, is looked up whole from AT_FDCWD. Links below the folder are followed
  // alike either way, so the answer is the one the whole path gives while the folder stays where
  // it was opened.
  int LookUpFrom(const QString& APath, TNativePath& ANative) const;

 private:
  QString FFolder;
  int FHandle = -1;
};
