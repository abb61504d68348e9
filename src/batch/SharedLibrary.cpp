// Shared objects through dlopen, dlsym, dlclose and the loader's link maps; the last load error is
// kept per thread.

#include "batch/SharedLibrary.h"

#include <dlfcn.h>
#include <link.h>

#include <QFile>
#include <QFileInfo>

#include "rtl/CodePage.h"

namespace {

thread_local QString LastLoadError;

// A handle is dlopen's pointer held as an integer.
void* ModuleOf(TkqLibHandle AModule) {
  return reinterpret_cast<void*>(AModule);  // NOLINT(performance-no-int-to-ptr): see above
}

}  // namespace

TkqLibHandle LibLoad(const QString& APath) {
  const QByteArray path = QFile::encodeName(QFileInfo(APath).absoluteFilePath());
  void* module = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
  const char* error = module ? nullptr : dlerror();
  LastLoadError = error ? QString::fromLocal8Bit(error) : QString();
  return reinterpret_cast<TkqLibHandle>(module);
}

void* LibGetProc(TkqLibHandle AModule, const QString& AName) {
  // dlsym on a null handle would search the whole program.
  if (AModule == 0) return nullptr;
  return dlsym(ModuleOf(AModule), StrToCodePage(AName).constData());
}

bool LibHoldsAddress(TkqLibHandle AModule, const void* AAddress) {
  const void* object = LibObjectOf(AModule);
  return object != nullptr && object == LibObjectHolding(AAddress);
}

const void* LibObjectHolding(const void* AAddress, QByteArray* AFile) {
  Dl_info info{};
  void* map = nullptr;
  if (!AAddress || dladdr1(AAddress, &info, &map, RTLD_DL_LINKMAP) == 0) return nullptr;
  if (AFile) *AFile = QByteArray(info.dli_fname);  // the link map's name
  return map;
}

const void* LibObjectOf(TkqLibHandle AModule) {
  void* map = nullptr;
  return AModule != 0 && dlinfo(ModuleOf(AModule), RTLD_DI_LINKMAP, &map) == 0 ? map : nullptr;
}

QByteArray LibObjectFile(TkqLibHandle AModule) {
  const auto* map = static_cast<const link_map*>(LibObjectOf(AModule));
  return map ? QByteArray(map->l_name) : QByteArray();
}

bool LibObjectLoaded(const QByteArray& AFile, const void* AObject) {
  void* handle = dlopen(AFile.constData(), RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return false;
  const bool loaded = LibObjectOf(reinterpret_cast<TkqLibHandle>(handle)) == AObject;
  dlclose(handle);
  return loaded;
}

void LibKeepForGood(const void* AAddress) {
  Dl_info info{};
  if (!AAddress || dladdr(AAddress, &info) == 0 || !info.dli_fname) return;
  if (void* handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE))
    dlclose(handle);
}

void LibFree(TkqLibHandle AModule) {
  if (AModule != 0) dlclose(ModuleOf(AModule));
}

QString LibLastError() {
  return LastLoadError;
}
