// Opening the program's modules by path.

#include "app/ProgramModules.h"

#include "batch/SharedLibrary.h"
#include "foundation/Errors.h"

// Loads the library at APath and looks up AEntry; a failed load reports the loader's last error, a
// missing entry names the entry, and both raise the same exception.
void* ProgramModuleEntry(const QString& APath, const char* AEntry) {
  const TkqLibHandle module = LibLoad(APath);
  void* entry = module ? LibGetProc(module, QString::fromLatin1(AEntry)) : nullptr;
  if (!entry) {
    const QString reason =
        module ? QStringLiteral("no entry %1").arg(QString::fromLatin1(AEntry)) : LibLastError();
    throw EkqOperationNotPossible(
        QStringLiteral("The program part \"%1\" cannot be loaded: %2").arg(APath, reason));
  }
  return entry;
}
