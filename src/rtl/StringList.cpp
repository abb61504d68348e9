// TStringList: items, sorting and bisection, name=value access, text and files; the decoding of
// file bytes.

#include "rtl/StringList.h"

#include <QFile>
#include <QStringDecoder>

#include "rtl/CodePage.h"
#include "rtl/Exception.h"

// Keeps an ordered list of text items, each paired with an object pointer that Delete and Clear
// delete only when the list owns its objects. Every comparison goes through CompareStrings, so the
// case setting drives IndexOf, Find, Sort and name lookup alike. A sorted list places new text at
// the position Find returns and refuses Put and InsertObject. Name=value access splits each line
// at its first "=". Files are read as bytes, decoded by DecodeTextBytes and split by SetText, and
// are written back from Text as UTF-8.
TStringList::~TStringList() {
  Clear();
}

// This is the shared bounds rule: any index outside 0..Count()-1 raises EStringListError, so an
// empty list rejects every index, 0 included.
void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count())
    throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// The slot is cleared whether or not the object was deleted, so a later Clear or Delete never
// reaches the same pointer again.
void TStringList::FreeObject(int index) {
  if (owns_objects_) delete items_[index].object;
  items_[index].object = nullptr;
}

const QString& TStringList::operator[](int index) const {
  CheckIndex(index);
  return items_[index].text;
}

void TStringList::Put(int index, const QString& text) {
  if (sorted_) throw EStringListError(QStringLiteral("Operation not allowed on sorted list"));
  CheckIndex(index);
  items_[index].text = text;
}

TObject* TStringList::Objects(int index) const {
  CheckIndex(index);
  return items_[index].object;
}

void TStringList::PutObject(int index, TObject* object) {
  CheckIndex(index);
  items_[index].object = object;
}

int TStringList::AddObject(const QString& text, TObject* object) {
  int index = Count();
  // An unsorted list appends at Count(). A sorted one takes its position from Find, which for
  // dupIgnore and dupError is the existing match. With dupAccept the text goes in front of its
  // first equal: adding "b" to [a, b, c] inserts at index 1.
  if (sorted_ && Find(text, index)) {
    if (duplicates_ == dupIgnore) return index;
    if (duplicates_ == dupError)
      throw EStringListError(QStringLiteral("String list does not allow duplicates"));
  }
  items_.insert(index, Item{text, object});
  return index;
}

void TStringList::AddStrings(const TStringList& other) {
  // Each item goes through AddObject, so a sorted target keeps its order and applies its own
  // duplicates rule.
  for (const Item& item : other.items_) AddObject(item.text, item.object);
}

void TStringList::AddStrings(const QStringList& lines) {
  for (const QString& line : lines) Add(line);
}

void TStringList::InsertObject(int index, const QString& text, TObject* object) {
  if (sorted_) throw EStringListError(QStringLiteral("Operation not allowed on sorted list"));
  InsertItem(index, text, object);
}

void TStringList::InsertItem(int index, const QString& text, TObject* object) {
  // Count() itself is accepted here as an append position, unlike in CheckIndex.
  if (index < 0 || index > Count())
    throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  items_.insert(index, Item{text, object});
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  FreeObject(index);
  items_.removeAt(index);
}

void TStringList::Clear() {
  // Objects are freed before the items are removed, because FreeObject reaches each one by its
  // index.
  for (int i = 0; i < Count(); ++i) FreeObject(i);
  items_.clear();
}

void TStringList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  items_.swapItemsAt(index1, index2);
}

void TStringList::Move(int curIndex, int newIndex) {
  // Equal indexes return before any check, so Move(i, i) does nothing even when i is out of range.
  if (curIndex == newIndex) return;
  CheckIndex(curIndex);
  CheckIndex(newIndex);
  items_.move(curIndex, newIndex);
}

void TStringList::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TStringList*>(source);
  if (!other) return TPersistent::Assign(source);
  // Self-assignment must return here, because Clear would otherwise empty the source before its
  // items are copied.
  if (other == this) return;
  Clear();
  // Items are appended directly, so this list's sorted, duplicates and case settings are not
  // applied to the copy.
  for (const Item& item : other->items_) items_.append(item);
}

int TStringList::CompareStrings(QStringView a, QStringView b) const {
  return a.compare(b, case_sensitive_ ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

int TStringList::IndexOf(const QString& text) const {
  // A sorted list bisects through Find. Any other list is scanned from the front, so the first
  // equal item wins.
  if (sorted_) {
    int index = 0;
    return Find(text, index) ? index : -1;
  }
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(items_[i].text, text) == 0) return i;
  return -1;
}

int TStringList::IndexOfName(const QString& name) const {
  for (int i = 0; i < Count(); ++i) {
    const QString& line = items_[i].text;
    const qsizetype eq = line.indexOf(u'=');
    // Only lines that contain "=" can match, and only their text before the first "=" is compared,
    // so "a=b=c" has the name "a".
    if (eq >= 0 && CompareStrings(QStringView(line).left(eq), name) == 0) return i;
  }
  return -1;
}

int TStringList::IndexOfObject(const TObject* object) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[i].object == object) return i;
  return -1;
}

bool TStringList::Find(const QString& text, int& index) const {
  bool found = false;
  int lo = 0;
  int hi = Count() - 1;
  // lo ends as the first index whose text is not less than text. On a match, dupAccept keeps
  // bisecting to the left. Otherwise lo = mid, with hi = mid - 1, ends the loop at once. With
  // dupAccept on [a, b, b, c], "b" matches at mid 1 (hi becomes 0), then "a" is less (lo becomes
  // 1), giving true and index 1. "bb" gives false and index 3.
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const int c = CompareStrings(items_[mid].text, text);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        found = true;
        if (duplicates_ != dupAccept) lo = mid;
      }
    }
  }
  index = lo;
  return found;
}

void TStringList::QuickSort(int lo, int hi, const TStringListSortCompare& compare) {
  // Hoare partition over positions, since compare reads items by index. The left part is sorted by
  // recursion and the right part by the next loop pass.
  while (lo < hi) {
    int i = lo;
    int j = hi;
    int pivot = (lo + hi) / 2;
    do {
      while (compare(this, i, pivot) < 0) ++i;
      while (compare(this, j, pivot) > 0) --j;
      if (i <= j) {
        if (i != j) items_.swapItemsAt(i, j);
        // When a swap moves the pivot's item, pivot follows it, because compare reads whatever
        // item sits at that position.
        if (pivot == i)
          pivot = j;
        else if (pivot == j)
          pivot = i;
        ++i;
        --j;
      }
    } while (i <= j);
    if (lo < j) QuickSort(lo, j, compare);
    lo = i;
  }
}

void TStringList::CustomSort(const TStringListSortCompare& compare) {
  if (Count() > 1) QuickSort(0, Count() - 1, compare);
}

void TStringList::Sort() {
  CustomSort([](TStringList* list, int a, int b) {
    return list->CompareStrings(list->items_[a].text, list->items_[b].text);
  });
}

void TStringList::SetSorted(bool value) {
  // Turning sorting on sorts the current items first. Turning it off keeps their order.
  if (value && !sorted_) Sort();
  sorted_ = value;
}

void TStringList::SetCaseSensitive(bool value) {
  if (value == case_sensitive_) return;
  case_sensitive_ = value;
  // The order depends on the case rule: case-insensitive puts "a" before "B", case-sensitive puts
  // "B" before "a".
  if (sorted_) Sort();
}

QString TStringList::Names(int index) const {
  const QString& line = (*this)[index];
  const qsizetype eq = line.indexOf(u'=');
  return eq >= 0 ? line.left(eq) : QString();
}

QString TStringList::ValueFromIndex(int index) const {
  const QString& line = (*this)[index];
  const qsizetype eq = line.indexOf(u'=');
  return eq >= 0 ? line.mid(eq + 1) : QString();
}

QString TStringList::Values(const QString& name) const {
  const int index = IndexOfName(name);
  return index >= 0 ? ValueFromIndex(index) : QString();
}

void TStringList::SetValue(const QString& name, const QString& value) {
  const int index = IndexOfName(name);
  // An empty value deletes the line. An existing line is rewritten with name as passed. Otherwise
  // Add places the new line, in order when the list is sorted.
  if (value.isEmpty()) {
    if (index >= 0) Delete(index);
  } else if (index >= 0) {
    items_[index].text = name + u'=' + value;
  } else {
    Add(name + u'=' + value);
  }
}

QString TStringList::Text() const {
  QString result;
  // Every line, the last one too, is followed by CR LF, and an empty list gives "".
  for (const Item& item : items_) {
    result += item.text;
    result += QLatin1String("\r\n");
  }
  return result;
}

void TStringList::SetText(const QString& text) {
  Clear();
  const QChar* p = text.constData();
  const QChar* end = p + text.size();
  // CR LF counts as one break, and a final break adds no empty line. "a\r\nb\r\n" gives [a, b],
  // while "a\r\r" gives [a, ""].
  while (p < end) {
    const QChar* start = p;
    while (p < end && *p != u'\r' && *p != u'\n') ++p;
    Add(QString(start, p - start));
    if (p < end && *p == u'\r') ++p;
    if (p < end && *p == u'\n') ++p;
  }
}

QStringList TStringList::ToQStringList() const {
  QStringList result;
  result.reserve(Count());
  for (const Item& item : items_) result.append(item.text);
  return result;
}

QString DecodeTextBytes(const QByteArray& bytes) {
  // The UTF-8, UTF-16 LE and UTF-16 BE marks are tested in turn, and the mark is dropped. Without
  // a mark, the stateless decoder flags any invalid sequence through hasError, and the whole input
  // then goes to CodePageToStr. Empty input decodes to an empty string.
  if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
  if (bytes.startsWith("\xFF\xFE")) {
    QStringDecoder decoder(QStringConverter::Utf16LE);
    return decoder(bytes.mid(2));
  }
  if (bytes.startsWith("\xFE\xFF")) {
    QStringDecoder decoder(QStringConverter::Utf16BE);
    return decoder(bytes.mid(2));
  }
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  const QString text = utf8(bytes);
  return utf8.hasError() ? CodePageToStr(bytes) : text;
}

bool TStringList::LoadFromFile(const QString& fileName) {
  QFile file(fileName);
  // Returning before SetText leaves the list as it was when the file cannot be opened.
  if (!file.open(QIODevice::ReadOnly)) return false;
  SetText(DecodeTextBytes(file.readAll()));
  return true;
}

bool TStringList::SaveToFile(const QString& fileName) const {
  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QByteArray bytes = Text().toUtf8();
  // A short write and a failed flush both count as failure.
  return file.write(bytes) == bytes.size() && file.flush();
}
