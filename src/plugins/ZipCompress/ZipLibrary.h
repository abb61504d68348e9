#pragma once

// TZipLibrary: the libzip functions the archive calls, loaded at the first archive, so that a run
// that makes no archive never maps libzip and the compression and crypto libraries it needs. Any
// thread; the table is made once and never freed.

#include <zip.h>

struct TZipLibrary {
  decltype(&zip_close) close;
  decltype(&zip_discard) discard;
  decltype(&zip_error_fini) error_fini;
  decltype(&zip_error_init) error_init;
  decltype(&zip_error_set) error_set;
  decltype(&zip_error_strerror) error_strerror;
  decltype(&zip_error_to_data) error_to_data;
  decltype(&zip_file_add) file_add;
  decltype(&zip_file_attributes_init) file_attributes_init;
  decltype(&zip_open_from_source) open_from_source;
  decltype(&zip_set_file_compression) set_file_compression;
  decltype(&zip_source_free) source_free;
  decltype(&zip_source_function) source_function;
  decltype(&zip_source_function_create) source_function_create;
  decltype(&zip_source_seek_compute_offset) source_seek_compute_offset;
  decltype(&zip_stat_init) stat_init;
  decltype(&zip_strerror) strerror;
};

// libzip, loaded at the first call; nullptr when it or one of its functions cannot be had.
const TZipLibrary* ZipLibrary();
