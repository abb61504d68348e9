// The plug-in header as strict C++20 (built with -pedantic -Werror), as a C++ host uses it.
#include <brindle/plugin.h>

#include <cstdint>
#include <type_traits>

// A host copies records byte-wise and may find them at any address.
template <typename T>
constexpr bool IsPlainRecord =
    std::conjunction_v<std::bool_constant<alignof(T) == 1>, std::is_standard_layout<T>,
                       std::is_trivially_copyable<T>>;
static_assert(IsPlainRecord<TPluginInfo>);
static_assert(IsPlainRecord<TPluginExeInfo>);
static_assert(IsPlainRecord<TPluginPassedReadInProps>);
static_assert(IsPlainRecord<TPluginPassedWriteOutProps>);
static_assert(IsPlainRecord<TPluginExeCallBacks>);

// Wide strings are UTF-16 code units; Booleans and enumerations are single bytes.
static_assert(std::is_same_v<decltype(TPluginInfo::StrID), const char16_t*>);
static_assert(std::is_same_v<std::remove_extent_t<TSafePathLengthArr>, char16_t>);
static_assert(std::is_same_v<decltype(TPluginPassedWriteOutProps::AdvisePathBatchStop), uint8_t>);
static_assert(std::is_same_v<TVisualPropType, uint8_t> && std::is_same_v<TPluginCategory, uint8_t>);
static_assert(std::is_same_v<TPluginLoadingScheme, uint8_t>);
static_assert(std::is_same_v<TPropGridIgnoreRowsLevel, uint8_t>);

// Every named constant fits the field it is meant for.
static_assert(vptCustom <= UINT8_MAX && pcWebDevelopment <= UINT8_MAX);
static_assert(plsRequireKeepInMemory <= UINT8_MAX && pgirlRowHasEmptyCellsWhenTrimmed <= UINT8_MAX);
static_assert(gcfPickFile <= INT32_MAX && pffHtml <= INT32_MAX);

// The host's callbacks are C functions with C++ bodies, and the table can be a constant.
extern "C" void HostRequestAddPathToBatch(const char16_t*) {}
constexpr TPluginExeCallBacks HostCallBacks = [] {
  TPluginExeCallBacks table{};
  table.Defaults.Batch.ExeRequestAddPathToBatch = HostRequestAddPathToBatch;
  return table;
}();
static_assert(HostCallBacks.Defaults.Batch.ExeRequestAddPathToBatch == HostRequestAddPathToBatch);
