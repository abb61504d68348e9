#pragma once

// TCurlLibrary: the libcurl functions the FTP client calls, loaded with QLibrary at the first
// upload, so that a run that uploads nothing never maps libcurl and the libraries it needs. Any
// thread; the table is made once and never freed.

#include <curl/curl.h>

struct TCurlLibrary {
  decltype(&curl_global_init) global_init;
  decltype(&curl_global_cleanup) global_cleanup;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_reset) easy_reset;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_perform) easy_perform;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
  decltype(&curl_url) url;
  decltype(&curl_url_cleanup) url_cleanup;
  decltype(&curl_url_set) url_set;
  decltype(&curl_url_get) url_get;
  decltype(&curl_free) free;
};

// libcurl loaded and set up for the program (curl_global_init, again after a release); nullptr
// when it cannot be loaded.
const TCurlLibrary* CurlLibrary();
// curl_global_cleanup when CurlLibrary set libcurl up; the library itself stays loaded.
void CurlLibraryRelease();
