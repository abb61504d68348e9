#pragma once

// TMemIniFile: an INI document held in memory, loaded from and written to one file. Not locked:
// one thread at a time; the document owns its sections.

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

#include "rtl/StringList.h"

// An INI document held in memory. Lines are trimmed on load and those starting with ";" are
// dropped; section and key names compare without regard to case; values are kept as written.
// Sections and keys keep their insertion order. Nothing reaches the file before UpdateFile.
class TMemIniFile : public TObject {
 public:
  // Loads fileName when it is a regular file of at most kqTextFileMaxBytes (byte-order mark, else
  // strict UTF-8, else the system code page); an empty name binds the document to no file.
  explicit TMemIniFile(const QString& fileName = QString());
  ~TMemIniFile() override;

  const QString& FileName() const { return file_name_; }
  // Binds the document to another file; with reload, its content replaces the document's.
  void Rename(const QString& fileName, bool reload);
  // Whether UpdateFile writes a UTF-8 signature (kept from a loaded file that had one).
  bool WriteBom() const { return write_bom_; }
  void SetWriteBom(bool value) { write_bom_ = value; }

  QString ReadString(const QString& section, const QString& key, const QString& def) const;
  // False when the document already held that line.
  bool WriteString(const QString& section, const QString& key, const QString& value);
  // Accepts decimal, "$" and "0x" hexadecimal; anything else gives the default.
  int ReadInteger(const QString& section, const QString& key, int def) const;
  void WriteInteger(const QString& section, const QString& key, int value);
  // An integer as ReadInteger reads it: 0 is False, any other True; any other text ("true"
  // included) gives the default.
  bool ReadBool(const QString& section, const QString& key, bool def) const;
  // Writes "1" or "0".
  void WriteBool(const QString& section, const QString& key, bool value);

  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;
  // The key names of a section, in order (the list is cleared first).
  void ReadSection(const QString& section, TStringList& keys) const;
  void ReadSections(TStringList& sections) const;
  // The "key=value" lines of a section, in order (the list is cleared first).
  void ReadSectionValues(const QString& section, TStringList& lines) const;
  void EraseSection(const QString& section);
  void DeleteKey(const QString& section, const QString& key);
  void Clear();

  // The whole document as lines: each section's header, its lines, then an empty line.
  void GetStrings(TStringList& lines) const;
  // Replaces the document by the lines (trimmed; empty lines and ";" comments dropped).
  void SetStrings(const TStringList& lines);
  // Writes GetStrings to the bound file as UTF-8 with CR LF line ends, as a new regular file put
  // under the name (ReplaceRegularFile: a link there is replaced, never written through); raises
  // EFCreateError when the file cannot be written. Nothing happens without a file name.
  void UpdateFile() const;

 private:
  struct Section {
    QString name;
    TStringList lines;
    // The first line of each key, by the key case-folded; kept up to date with the lines.
    QHash<QString, int> keys;
  };
  Section* FindSection(const QString& name) const;
  Section& AddSection(const QString& name);
  // The line of the key in the section, -1 when it has none.
  static int KeyLine(const Section& section, const QString& key);
  static void AddLine(Section& section, const QString& line);
  // The index after lines were removed.
  static void IndexKeys(Section& section);
  void IndexSections();
  void LoadFile();

  QString file_name_;
  bool write_bom_ = false;
  std::vector<std::unique_ptr<Section>> sections_;
  // The first section of each name, case-folded; kept up to date with the sections.
  QHash<QString, Section*> sections_by_name_;
};
