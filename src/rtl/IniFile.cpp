// TMemIniFile: loading, section and key access, and the replacing write to its file.

#include "rtl/IniFile.h"

#include <cerrno>

#include "rtl/Exception.h"
#include "rtl/RegularFiles.h"
#include "rtl/SysUtils.h"

TMemIniFile::TMemIniFile(const QString& fileName) : file_name_(fileName) {
  LoadFile();
}

TMemIniFile::~TMemIniFile() = default;

void TMemIniFile::LoadFile() {
  Clear();
  QByteArray bytes;
  if (file_name_.isEmpty() || !ReadRegularFile(file_name_, bytes, kqTextFileMaxBytes)) return;
  write_bom_ = bytes.startsWith("\xEF\xBB\xBF");
  TStringList lines;
  lines.SetText(DecodeTextBytes(bytes));
  SetStrings(lines);
}

void TMemIniFile::Rename(const QString& fileName, bool reload) {
  file_name_ = fileName;
  if (reload) LoadFile();
}

TMemIniFile::Section* TMemIniFile::FindSection(const QString& name) const {
  for (const auto& section : sections_)
    if (section->name.compare(name, Qt::CaseInsensitive) == 0) return section.get();
  return nullptr;
}

TMemIniFile::Section& TMemIniFile::AddSection(const QString& name) {
  sections_.push_back(std::make_unique<Section>());
  sections_.back()->name = name;
  return *sections_.back();
}

QString TMemIniFile::ReadString(const QString& section, const QString& key,
                                const QString& def) const {
  const Section* s = FindSection(section);
  if (!s) return def;
  const int index = s->lines.IndexOfName(key);
  return index >= 0 ? s->lines.ValueFromIndex(index) : def;
}

void TMemIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  Section* s = FindSection(section);
  if (!s) s = &AddSection(section);
  const int index = s->lines.IndexOfName(key);
  if (index >= 0)
    s->lines.Put(index, key + u'=' + value);
  else
    s->lines.Add(key + u'=' + value);
}

int TMemIniFile::ReadInteger(const QString& section, const QString& key, int def) const {
  return StrToIntDef(ReadString(section, key, QString()), def);
}

void TMemIniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, IntToStr(value));
}

bool TMemIniFile::ReadBool(const QString& section, const QString& key, bool def) const {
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
  return s && s->lines.IndexOfName(key) >= 0;
}

void TMemIniFile::ReadSection(const QString& section, TStringList& keys) const {
  keys.Clear();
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
  for (auto it = sections_.begin(); it != sections_.end(); ++it)
    if ((*it)->name.compare(section, Qt::CaseInsensitive) == 0) {
      sections_.erase(it);
      return;
    }
}

void TMemIniFile::DeleteKey(const QString& section, const QString& key) {
  if (Section* s = FindSection(section)) {
    const int index = s->lines.IndexOfName(key);
    if (index >= 0) s->lines.Delete(index);
  }
}

void TMemIniFile::Clear() {
  sections_.clear();
}

void TMemIniFile::GetStrings(TStringList& lines) const {
  lines.Clear();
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
    const QString line = Trim(lines[i]);
    if (line.isEmpty() || line.startsWith(u';')) continue;
    if (line.startsWith(u'[') && line.endsWith(u']')) {
      current = &AddSection(Trim(line.mid(1, line.size() - 2)));
    } else if (current) {
      const qsizetype eq = line.indexOf(u'=');
      current->lines.Add(eq < 0 ? line : Trim(line.left(eq)) + u'=' + Trim(line.mid(eq + 1)));
    }
  }
}

void TMemIniFile::UpdateFile() const {
  if (file_name_.isEmpty()) return;
  TStringList lines;
  GetStrings(lines);
  QByteArray bytes = write_bom_ ? QByteArray("\xEF\xBB\xBF") : QByteArray();
  bytes += lines.Text().toUtf8();
  if (!ReplaceRegularFile(file_name_, bytes, true))
    throw EFCreateError(
        QStringLiteral("Cannot create file \"%1\". %2").arg(file_name_, qt_error_string(errno)));
}
