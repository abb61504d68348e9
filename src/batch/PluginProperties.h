#pragma once

// TPluginProperty and TPluginPropertyGrid: a property a plug-in declared, with its init stream, and
// the stream layouts of each kind. Not locked: one thread at a time. A plug-in's property table
// (PluginPropertyTable.h) owns its properties; a property owns its init stream.

#include <brindle/plugin.h>

#include <QString>
#include <functional>
#include <memory>

#include "rtl/Classes.h"
#include "rtl/Streams.h"

class TStringList;

// One property a plug-in declared, with its init stream: the declaration details and defaults the
// plug-in wrote through the host callbacks.
//
// Stream layouts by kind (Int32 and Byte little-endian; S8 an Int32 byte count and the bytes in
// the code page; U8 an Int32 count of bytes + 3, EF BB BF and the UTF-8 bytes):
//
//   kind               init stream                       persisted stream     batch stream
//   vtpChoiceSingle    Int32 c; c x (S8 id, U8 caption,  S8 chosen id         as persisted
//                      Byte selected)
//   vtpChoiceMultiple  as single choice                  Int32 k; k x S8 id   as persisted
//   vptTextBoxes       Int32 t; t x (S8 id, U8 caption,  Int32 t; t x (S8 id, as persisted
//                      U8 default)                       U8 value)
//   vptGrid            Int32 n; n x (S8 id, U8 caption,  Int32 n; n x S8 id;  Int32 k; k x (S8
//                      S8 width, Int32 flags); Int32 m;  Int32 m; m x (Int32  column id, Int32
//                      m x (Int32 column, Int32 row,     column, Int32 row,   column, Int32 row,
//                      U8 value)                         U8 value)            U8 value)
//   vptFile            U8 default text; Int32 flags      U8 text              U8 text
//   vptCustom          empty                             empty                empty
class TPluginProperty : public TObject {
 public:
  TPluginProperty(const QString& APropName, TVisualPropType AVisualPropType, quint32 AReadyServices,
                  const QString& AShownName, const QString& AHint, const QString& AHelp);
  ~TPluginProperty() override;
  QString ClassName() const override { return QStringLiteral("TPluginProperty"); }

  // Unique within the plug-in, compared case-sensitively.
  const QString& PropName() const { return FPropName; }
  void SetPropName(const QString& AValue) { FPropName = AValue; }
  TVisualPropType VisualPropType() const { return FVisualPropType; }
  void SetVisualPropType(TVisualPropType AValue) { FVisualPropType = AValue; }
  TMemoryStream& InitStreamData() const { return *FInitStreamData; }
  quint32 ReadyServices() const { return FReadyServices; }
  void SetReadyServices(quint32 AValue) { FReadyServices = AValue; }
  const QString& ShownName() const { return FShownName; }
  void SetShownName(const QString& AValue) { FShownName = AValue; }
  const QString& Hint() const { return FHint; }
  void SetHint(const QString& AValue) { FHint = AValue; }
  const QString& Help() const { return FHelp; }
  void SetHelp(const QString& AValue) { FHelp = AValue; }

 private:
  QString FPropName;
  TVisualPropType FVisualPropType;
  std::unique_ptr<TMemoryStream> FInitStreamData;
  quint32 FReadyServices;
  QString FShownName;
  QString FHint;
  QString FHelp;
};

// A property of kind vptGrid, with the level that decides which rows are ignored.
class TPluginPropertyGrid : public TPluginProperty {
 public:
  using TPluginProperty::TPluginProperty;
  QString ClassName() const override { return QStringLiteral("TPluginPropertyGrid"); }

  TPropGridIgnoreRowsLevel PropGridIgnoreRowsLevel() const { return FPropGridIgnoreRowsLevel; }
  void SetPropGridIgnoreRowsLevel(TPropGridIgnoreRowsLevel AValue) {
    FPropGridIgnoreRowsLevel = AValue;
  }

  // The values of AValuesList (row-major, ACellsInRow per row; a shorter last row counts as it
  // is) less the rows the level drops; with ARetKeyValStrs each as "<index in AValuesList>=value".
  // A row is judged cell by cell up to the first deciding cell; the trimming levels trim the
  // cells they look at, in AValuesList too.
  std::unique_ptr<TStringList> GetRealValues(TStringList& AValuesList, int ACellsInRow,
                                             bool ARetKeyValStrs) const;

 private:
  bool IsRowKept(TStringList& AValuesList, int AFrom, int ATo) const;

  TPropGridIgnoreRowsLevel FPropGridIgnoreRowsLevel = pgirlNever;
};

// The sentence shown with a grid property: "Conditions for a row to be ignored:", CR LF, the
// condition of its level and "." (texts as PluginInfoText gives them; main thread only).
QString GridIgnoreRowsToText(const TPluginPropertyGrid& AProperty);

// A new property of the class its kind needs.
std::unique_ptr<TPluginProperty> CreatePluginProperty(const QString& APropName,
                                                      TVisualPropType AVisualPropType,
                                                      quint32 AReadyServices,
                                                      const QString& AShownName,
                                                      const QString& AHint, const QString& AHelp);

// "ErrorOccured", "ChoiceSingle", "ChoiceMultiple", "TextBoxes", "Grid", "File" or "Custom";
// raises Exception for another value.
QString inpSLC_VisualPropTypeToStr(TVisualPropType AVisualPropType);

// The pick list a grid column with gcfPickListFromDefault takes from its default cell in row 0:
// the text's first character is the separator, the default runs from after it to the next
// separator, the rest is the item list. Without a second separator the default is empty and
// the whole rest is the item list. ",auto,auto,passive,active" gives ",", "auto" and
// "auto,passive,active". AText must not be empty.
struct TGridPickListSpec {
  QChar Sep;
  QString Default;
  QString Items;
};
TGridPickListSpec ParseGridPickListSpec(const QString& AText);

// The largest number of cells a grid property's stored data may give: more is damaged data.
// Raises EReadError when a cell in row ARow (0-based, below the header) of a grid of
// AColumnCount columns would need a grid larger than that.
void CheckGridCellRow(int ARow, int AColumnCount);

// Reads the cells of a grid property's stream at its position (an Int32 count, then for each cell
// its Int32 column index and row index and its value, a UTF-8 string) and hands those in a column
// from 0 to AColumnCount - 1 and a row from 0 on to AUse, in stream order; the others are
// skipped. Raises EReadError for a stream that ends early or a count beyond it.
void StreamReadGridCells(TStream& AStream, int AColumnCount,
                         const std::function<void(int AColumn, int ARow, QString& AValue)>& AUse);

// Reads the Int32 count of the items that follow on a property stream; raises EReadError for a
// negative count or one larger than the bytes left, before anything is read for the items.
int StreamReadItemCount(TStream& AStream);
