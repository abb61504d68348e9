#pragma once

// TStringList, a list of strings with attached objects (owned only with OwnsObjects), and
// DecodeTextBytes. A list is not locked: one thread at a time; DecodeTextBytes is safe from
// any thread.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "rtl/Classes.h"

class TStringList;
using TStringListSortCompare = std::function<int(TStringList* list, int index1, int index2)>;

// A list of strings, each with an attached object. Not case-sensitive by default; a sorted
// list keeps its order on Add and finds by bisection. Names and values are "name=value" lines.
class TStringList : public TPersistent {
 public:
  TStringList() = default;
  explicit TStringList(bool ownsObjects) : owns_objects_(ownsObjects) {}
  ~TStringList() override;

  int Count() const { return int(items_.size()); }
  bool IsEmpty() const { return items_.isEmpty(); }
  const QString& operator[](int index) const;
  const QString& Strings(int index) const { return (*this)[index]; }
  void Put(int index, const QString& text);
  TObject* Objects(int index) const;
  void PutObject(int index, TObject* object);

  int Add(const QString& text) { return AddObject(text, nullptr); }
  int AddObject(const QString& text, TObject* object);
  void AddStrings(const TStringList& other);
  void AddStrings(const QStringList& lines);
  void Insert(int index, const QString& text) { InsertObject(index, text, nullptr); }
  void InsertObject(int index, const QString& text, TObject* object);
  // The insertion step itself: also inserts into a sorted list (the caller keeps the order).
  void InsertItem(int index, const QString& text, TObject* object);
  void Delete(int index);
  void Clear();
  void Exchange(int index1, int index2);
  void Move(int curIndex, int newIndex);
  void Assign(const TPersistent* source) override;

  int IndexOf(const QString& text) const;
  int IndexOfName(const QString& name) const;
  int IndexOfObject(const TObject* object) const;
  // Bisection of a sorted list: True when found; Index is the match (the first one when
  // duplicates are accepted) or the insertion point.
  bool Find(const QString& text, int& index) const;

  void Sort();
  void CustomSort(const TStringListSortCompare& compare);
  bool Sorted() const { return sorted_; }
  void SetSorted(bool value);
  bool CaseSensitive() const { return case_sensitive_; }
  void SetCaseSensitive(bool value);
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates value) { duplicates_ = value; }
  bool OwnsObjects() const { return owns_objects_; }
  void SetOwnsObjects(bool value) { owns_objects_ = value; }
  // Compares two strings as the list does (case by CaseSensitive).
  int CompareStrings(QStringView a, QStringView b) const;

  // "name=value" access: Names(i) is the text before the first "=" ("" without one).
  QString Names(int index) const;
  QString ValueFromIndex(int index) const;
  QString Values(const QString& name) const;
  // Sets the value of name; an empty value deletes the line.
  void SetValue(const QString& name, const QString& value);

  // Every line followed by CR LF; SetText splits at CR LF, LF or CR.
  QString Text() const;
  void SetText(const QString& text);
  QStringList ToQStringList() const;

  // Reads a file: a byte-order mark decides, else strict UTF-8, else the system code page.
  // False (and the list unchanged) when the file cannot be read.
  bool LoadFromFile(const QString& fileName);
  // Writes Text() as UTF-8 without signature; False when the file cannot be written.
  bool SaveToFile(const QString& fileName) const;

 private:
  struct Item {
    QString text;
    TObject* object = nullptr;
  };
  void CheckIndex(int index) const;
  void FreeObject(int index);
  void QuickSort(int lo, int hi, const TStringListSortCompare& compare);

  QList<Item> items_;
  TDuplicates duplicates_ = dupIgnore;
  bool sorted_ = false;
  bool case_sensitive_ = false;
  bool owns_objects_ = false;
};

// Decodes file bytes: a byte-order mark (UTF-8, UTF-16 LE/BE) decides and is dropped,
// else strict UTF-8, else the system code page.
QString DecodeTextBytes(const QByteArray& bytes);
