// TCurlLibrary: libcurl.so.4 resolved function by function under one lock; its set-up follows the
// first use and each release.

#include "plugins/FtpUploader/CurlLibrary.h"

#include <mutex>

#include "plugins/common/LibraryResolver.h"

namespace {

std::mutex CurlLock;
bool SetUp = false;  // under CurlLock

// The table, or nullptr when libcurl or one of its functions cannot be had. Under CurlLock.
const TCurlLibrary* Loaded() {
  static const TCurlLibrary* const table = []() -> const TCurlLibrary* {
    static QLibrary library(QStringLiteral("curl"), 4);
    static TCurlLibrary functions;
    TkqLibraryResolver resolve(library);
    resolve(functions.global_init, "curl_global_init");
    resolve(functions.global_cleanup, "curl_global_cleanup");
    resolve(functions.easy_init, "curl_easy_init");
    resolve(functions.easy_cleanup, "curl_easy_cleanup");
    resolve(functions.easy_reset, "curl_easy_reset");
    resolve(functions.easy_setopt, "curl_easy_setopt");
    resolve(functions.easy_getinfo, "curl_easy_getinfo");
    resolve(functions.easy_perform, "curl_easy_perform");
    resolve(functions.easy_strerror, "curl_easy_strerror");
    resolve(functions.slist_append, "curl_slist_append");
    resolve(functions.slist_free_all, "curl_slist_free_all");
    resolve(functions.url, "curl_url");
    resolve(functions.url_cleanup, "curl_url_cleanup");
    resolve(functions.url_set, "curl_url_set");
    resolve(functions.url_get, "curl_url_get");
    resolve(functions.free, "curl_free");
    return resolve.All() ? &functions : nullptr;
  }();
  return table;
}

}  // namespace

const TCurlLibrary* CurlLibrary() {
  const std::lock_guard guard(CurlLock);
  const TCurlLibrary* curl = Loaded();
  if (curl && !SetUp) SetUp = curl->global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return curl && SetUp ? curl : nullptr;
}

void CurlLibraryRelease() {
  const std::lock_guard guard(CurlLock);
  if (!SetUp) return;
  Loaded()->global_cleanup();
  SetUp = false;
}
