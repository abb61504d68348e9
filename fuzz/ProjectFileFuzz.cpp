// A project file: it opens, or the load error leaves a new project without a path.
#include <QFile>
#include <cstdlib>

#include "FuzzSupport.h"
#include "app/ProgramOptions.h"
#include "app/Project.h"
#include "foundation/AppGlobals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  TkqlgLanguageController& language = FuzzProgramState();
  const QString path = kqAppDirData + QStringLiteral("fuzz.tvx");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  file.write(FuzzBytes(AData, ASize));
  file.close();
  TProgramOptions options;
  TProject project(options, language);
  try {
    project.LoadProject(path, false);
  } catch (const EkqProjectLoadError&) {
    if (!options.ProjectCurrentFilePath().isEmpty() || project.Combinations().Count() != 0)
      std::abort();
  }
  return 0;
}
