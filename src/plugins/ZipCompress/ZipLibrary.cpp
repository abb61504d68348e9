// TZipLibrary: libzip.so.4 resolved function by function, once.

#include "plugins/ZipCompress/ZipLibrary.h"

#include "plugins/common/LibraryResolver.h"

// The static local is initialised once, even with threads racing. Every later call returns the
// same pointer, nullptr included, so a failed load is never retried.
const TZipLibrary* ZipLibrary() {
  static const TZipLibrary* const table = []() -> const TZipLibrary* {
    // Name "zip" with version 4 asks for libzip.so.4. Library and table are static, so the
    // resolved pointers stay valid and libzip is never unloaded.
    static QLibrary library(QStringLiteral("zip"), 4);
    static TZipLibrary functions;
    TkqLibraryResolver resolve(library);
    resolve(functions.close, "zip_close");
    resolve(functions.discard, "zip_discard");
    resolve(functions.error_fini, "zip_error_fini");
    resolve(functions.error_init, "zip_error_init");
    resolve(functions.error_set, "zip_error_set");
    resolve(functions.error_strerror, "zip_error_strerror");
    resolve(functions.error_to_data, "zip_error_to_data");
    resolve(functions.file_add, "zip_file_add");
    resolve(functions.file_attributes_init, "zip_file_attributes_init");
    resolve(functions.open_from_source, "zip_open_from_source");
    resolve(functions.set_file_compression, "zip_set_file_compression");
    resolve(functions.source_free, "zip_source_free");
    resolve(functions.source_function, "zip_source_function");
    resolve(functions.source_function_create, "zip_source_function_create");
    resolve(functions.source_seek_compute_offset, "zip_source_seek_compute_offset");
    resolve(functions.stat_init, "zip_stat_init");
    resolve(functions.strerror, "zip_strerror");
    // The table is handed out only when resolve.All() reports success; otherwise callers get
    // nullptr.
    return resolve.All() ? &functions : nullptr;
  }();
  return table;
}
