// The tables of the shared native texts.

#include "localization/GeneralTexts.h"

#include <QList>

#include "localization/LanguageController.h"
#include "localization/NativeTextTable.h"

namespace {

// Each entry pairs the key a text is stored under with its native English text, singular forms
// first and plural forms after. The keys keep their spelling as written, since a translated
// document can only match a key exactly as it was registered.
constexpr TkqlgNativeText kDateTimeWords[] = {
    {u"GenericYear", u"year"},       {u"GenericMonth", u"month"},
    {u"GenericWeek", u"week"},       {u"GenericDay", u"day"},
    {u"GenericHour", u"hour"},       {u"GenericMinut", u"minute"},
    {u"GenericSecond", u"second"},   {u"GenericMiliSecond", u"millisecond"},
    {u"GenericYears", u"years"},     {u"GenericMonths", u"months"},
    {u"GenericWeeks", u"weeks"},     {u"GenericDays", u"days"},
    {u"GenericHours", u"hours"},     {u"GenericMinuts", u"minutes"},
    {u"GenericSeconds", u"seconds"}, {u"GenericMiliSeconds", u"milliseconds"},
};

// Shared by SetNative_FileTypes and FileTypeName, so texts are registered and looked up under one
// section name; changing it in one place changes both.
const QString kSectionFileTypes = QStringLiteral("__MixedText__FileTypes");

// Bit is tested with AND against a mask in SetNative_FileTypes and compared for equality in
// FileTypeName.
struct FileTypeText {
  int Bit;
  TkqlgNativeText Text;
};

// Texts are registered in the order of this table. For example, a mask of kqlgFileTypeCSV |
// kqlgFileTypeXML (0x22) yields FileTypeCSV, then FileTypeXML, then UTF8Encoded.
constexpr FileTypeText kFileTypes[] = {
    {kqlgFileTypeCSV_GenericShort, {u"FileTypeCSV_GenericShort", u"CSV file"}},
    {kqlgFileTypeCSV, {u"FileTypeCSV", u"Comma separated values"}},
    {kqlgFileTypeTSV, {u"FileTypeTSV", u"Tab separated values"}},
    {kqlgFileTypeSSV, {u"FileTypeSSV", u"Semi colon separated values"}},
    {kqlgFileTypeIni, {u"FileTypeIni", u"Ini file"}},
    {kqlgFileTypeXML, {u"FileTypeXML", u"XML file"}},
    {kqlgFileTypeHTML, {u"FileTypeHTML", u"HTML file"}},
    {kqlgFileTypeText, {u"FileTypeText", u"Text file"}},
    {kqlgFileTypeBMP, {u"FileTypeBMP", u"Bitmap image file"}},
};

// Kept outside kFileTypes because it has no bit. It is appended for every mask, including 0.
constexpr TkqlgNativeText kUtf8Encoded = {u"UTF8Encoded", u"UTF8 encoded"};

// The braces around dynDirFilePathName match the "__curly" template system the controller
// registers, whose marks are "{" and "}".
constexpr TkqlgNativeText kManageFiles[] = {
    {u"SaveFileChanges", u"Save file \"{dynDirFilePathName}\" changes?"},
};

}  // namespace

void SetNative_DateTime(TkqlgLanguageController& AController, const QString& ATransID) {
  SetNative_Table(AController, ATransID, QStringLiteral("__MixedText__DateTime"), kDateTimeWords);
}

void SetNative_FileTypes(TkqlgLanguageController& AController, const QString& ATransID, int AMask) {
  QList<TkqlgNativeText> texts;
  // A mask of 0, or one with no known bit, registers only the UTF8Encoded text.
  for (const FileTypeText& type : kFileTypes)
    if (AMask & type.Bit) texts.append(type.Text);
  texts.append(kUtf8Encoded);
  SetNative_Table(AController, ATransID, kSectionFileTypes, texts);
}

void SetNative_ManageFiles(TkqlgLanguageController& AController, const QString& ATransID) {
  SetNative_Table(AController, ATransID, QStringLiteral("__MixedText__ManageFiles"), kManageFiles,
                  QStringLiteral("__curly"));
}

// Only an exact single bit matches. A combined value such as 0x3 matches no entry and returns an
// empty string.
QString FileTypeName(int ABit) {
  for (const FileTypeText& type : kFileTypes) {
    if (type.Bit != ABit) continue;
    const QString native = QString::fromUtf16(type.Text.Value);
    // Null until some controller calls Config_ControllerAsGlobalDefault, and again after that
    // controller is destroyed. The native name is returned in that case.
    TkqlgLanguageController* controller = TkqlgLanguageController::GlobalDefault();
    return controller ? controller->Get_TransResStr(kqlgTransIDGeneral, kSectionFileTypes,
                                                    QString::fromUtf16(type.Text.Key), native, true)
                      : native;
  }
  return QString();
}
