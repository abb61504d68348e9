// TMemIniFile: loading, section and key access through the name indexes, and the replacing write
// to its file.

#include "rtl/IniFile.h"

#include <cerrno>

#include "rtl/Exception.h"
#include "rtl/RegularFiles.h"
#include "rtl/SysUtils.h"

TMemIniFile::TMemIniFile(const QString& fileName) : file_name_(fileName) {
  // An empty name or a file that cannot be read leaves the object empty rather than throwing.
  LoadFile();
}

TMemIniFile::~TMemIniFile() = default;

void TMemIniFile::LoadFile() {
  // Clearing first means a failed read leaves no old content behind. write_bom_ is set only when a
  // file was read, so it then keeps its earlier value.
  Clear();
  QByteArray bytes;
  if (file_name_.isEmpty() || !ReadRegularFile(file_name_, bytes, kqTextFileMaxBytes)) return;
  // The BOM is remembered so that UpdateFile writes it back.
  write_bom_ = bytes.startsWith("\xEF\xBB\xBF");
  TStringList lines;
  lines.SetText(DecodeTextBytes(bytes));
  SetStrings(lines);
}

void TMemIniFile::Rename(const QString& fileName, bool reload) {
  file_name_ = fileName;
  // Without reload the content stays, and the next UpdateFile writes it under the new name.
  if (reload) LoadFile();
}

namespace {

// A name as the indexes hold it, case-folded. ASCII names, nearly all, fold here by hand, as
// Qt would fold them and at a fraction of the cost.
QString Folded(QStringView name) {
  // Converts A to Z into a preallocated buffer, so "Main" gives "main". At the first non-ASCII
  // unit the buffer is dropped and the whole name is folded by Qt.
  QString folded(name.size(), Qt::Uninitialized);
  QChar* out = folded.data();
  for (const QChar c : name) {
    const char16_t unit = c.unicode();
    if (unit >= 0x80) return name.toString().toCaseFolded();
    *out++ = QChar(unit >= u'A' && unit <= u'Z' ? char16_t(unit + 0x20) : unit);
  }
  return folded;
}

// The name of a "key=value" line as the indexes hold it; null for a line without "=".
QString FoldedKey(const QString& line) {
  const qsizetype eq = line.indexOf(u'=');
  // The name ends at the first "=", so "a=b=c" is indexed under "a".
  return eq < 0 ? QString() : Folded(QStringView(line).left(eq));
}

// Adds the first entry of a name only: the first of equal names is the one found.
template <class T>
void IndexFirst(QHash<QString, T>& index, const QString& name, T value) {
  // Later duplicates stay in the lists and in ReadSection or GetStrings output, but lookups never
  // reach them.
  if (!index.contains(name)) index.insert(name, value);
}

}  // namespace

TMemIniFile::Section* TMemIniFile::FindSection(const QString& name) const {
  return sections_by_name_.value(Folded(name));
}

TMemIniFile::Section& TMemIniFile::AddSection(const QString& name) {
  // Each Section is held by unique_ptr, so the raw pointers in sections_by_name_ stay valid when
  // the vector grows or other entries are erased.
  sections_.push_back(std::make_unique<Section>());
  sections_.back()->name = name;
  IndexFirst(sections_by_name_, Folded(name), sections_.back().get());
  return *sections_.back();
}

int TMemIniFile::KeyLine(const Section& section, const QString& key) {
  return section.keys.value(Folded(key), -1);
}

void TMemIniFile::AddLine(Section& section, const QString& line) {
  // The index that Add returns is stored for the key, and a line without "=" is kept but not
  // indexed.
  const int index = section.lines.Add(line);
  const QString key = FoldedKey(line);
  if (!key.isNull()) IndexFirst(section.keys, key, index);
}

void TMemIniFile::IndexKeys(Section& section) {
  // Deleting a line shifts every later line down by one, so all stored indexes must be rebuilt.
  section.keys.clear();
  for (int i = 0; i < section.lines.Count(); ++i) {
    const QString key = FoldedKey(section.lines[i]);
    if (!key.isNull()) IndexFirst(section.keys, key, i);
  }
}

void TMemIniFile::IndexSections() {
  // After an erase this drops the erased pointer and lets a later section with the same name
  // become the one found.
  sections_by_name_.clear();
  for (const auto& section : sections_)
    IndexFirst(sections_by_name_, Folded(section->name), section.get());
}

QString TMemIniFile::ReadString(const QString& section, const QString& key,
                                const QString& def) const {
  const Section* s = FindSection(section);
  if (!s) return def;
  const int index = KeyLine(*s, key);
  return index >= 0 ? s->lines.ValueFromIndex(index) : def;
}

bool TMemIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  Section* s = FindSection(section);
  if (!s) s = &AddSection(section);
  const int index = KeyLine(*s, key);
  const QString line = key + u'=' + value;
  // A missing section or key is created at the end with the case given here.
  if (index < 0) {
    AddLine(*s, line);
    return true;
  }
  // False only when the identical line is already there, so a caller can tell whether anything
  // changed. Put keeps the line's place, so the key index stays right.
  if (s->lines[index] == line) return false;
  s->lines.Put(index, line);
  return true;
}

int TMemIniFile::ReadInteger(const QString& section, const QString& key, int def) const {
  // A missing key passes an empty string to StrToIntDef along with def.
  return StrToIntDef(ReadString(section, key, QString()), def);
}

void TMemIniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, IntToStr(value));
}

bool TMemIniFile::ReadBool(const QString& section, const QString& key, bool def) const {
  // Any nonzero number reads as true; def goes in as 1 or 0.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TMemIniFile::WriteBool(const QString& section, const QString& key, bool value) {
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TMemIniFile::SectionExists(const QString& section) const {
  return FindSection(section) != nullptr;
}

bool TMemIniFile::ValueExists(const QString& section, const QString& key) const {
  const Section* s = FindSection(section);
  return s && KeyLine(*s, key) >= 0;
}

void TMemIniFile::ReadSection(const QString& section, TStringList& keys) const {
  keys.Clear();
  // One entry per stored line, in stored order, duplicates included.
  if (const Section* s = FindSection(section))
    for (int i = 0; i < s->lines.Count(); ++i) keys.Add(s->lines.Names(i));
}

void TMemIniFile::ReadSections(TStringList& sections) const {
  sections.Clear();
  for (const auto& section : sections_) sections.Add(section->name);
}

void TMemIniFile::ReadSectionValues(const QString& section, TStringList& lines) const {
  lines.Clear();
  if (const Section* s = FindSection(section)) lines.AddStrings(s->lines);
}

void TMemIniFile::EraseSection(const QString& section) {
  const Section* s = FindSection(section);
  if (!s) return;
  // Only the section found by name is removed, which is the first one with that name.
  std::erase_if(sections_, [s](const auto& each) { return each.get() == s; });
  IndexSections();
}

void TMemIniFile::DeleteKey(const QString& section, const QString& key) {
  if (Section* s = FindSection(section)) {
    const int index = KeyLine(*s, key);
    if (index < 0) return;
    // Removes only the first line with this key; a duplicate key line then becomes the one found.
    s->lines.Delete(index);
    IndexKeys(*s);
  }
}

void TMemIniFile::Clear() {
  // file_name_ and write_bom_ are kept.
  sections_.clear();
  sections_by_name_.clear();
}

void TMemIniFile::GetStrings(TStringList& lines) const {
  lines.Clear();
  // Each section is written as its header, its lines and a blank line, the last section included.
  // Comments and blank lines dropped on loading do not come back.
  for (const auto& section : sections_) {
    lines.Add(u'[' + section->name + u']');
    lines.AddStrings(section->lines);
    lines.Add(QString());
  }
}

void TMemIniFile::SetStrings(const TStringList& lines) {
  Clear();
  Section* current = nullptr;
  for (int i = 0; i < lines.Count(); ++i) {
    // Trimmed lines are read. Blank lines, ";" comments and any line before the first section
    // header are dropped.
    const QString line = Trim(lines[i]);
    if (line.isEmpty() || line.startsWith(u';')) continue;
    if (line.startsWith(u'[') && line.endsWith(u']')) {
      current = &AddSection(Trim(line.mid(1, line.size() - 2)));
    } else if (current) {
      const qsizetype eq = line.indexOf(u'=');
      // Blanks around the first "=" are removed, so "  Name = x " is stored as "Name=x". A line
      // without "=" is kept as it is.
      AddLine(*current, eq < 0 ? line : Trim(line.left(eq)) + u'=' + Trim(line.mid(eq + 1)));
    }
  }
}

void TMemIniFile::UpdateFile() const {
  // An object without a file name writes nothing.
  if (file_name_.isEmpty()) return;
  TStringList lines;
  GetStrings(lines);
  QByteArray bytes = write_bom_ ? QByteArray("\xEF\xBB\xBF") : QByteArray();
  bytes += lines.Text().toUtf8();
  // On failure errno is turned into text for the EFCreateError message.
  if (!ReplaceRegularFile(file_name_, bytes, true))
    throw EFCreateError(
        QStringLiteral("Cannot create file \"%1\". %2").arg(file_name_, qt_error_string(errno)));
}
