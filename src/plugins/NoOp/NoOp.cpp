// The NoOp built-in: its information record and its registration.

#include "plugins/NoOp/NoOp.h"

#include "plugins/common/BuiltinPluginFrame.h"

namespace {

// PluginReturnInfo hands out this record's address; as a namespace-scope constant it lasts for the
// whole program.
constexpr TPluginInfo kNoOpInfo = BuiltinPluginInfo({
    .StrID = u"kestrune_NoOp",
    .PluginName = u"NoOp",
    .PluginDesc =
        u"Dummy \"no operation\" module. Useful to ensure files are matched by initial copy.",
    .PluginVersion = u"1.03",
});

}  // namespace

const TPluginInfo* TPluginInternal_NoOp::PluginReturnInfo() {
  return &kNoOpInfo;
}

void PluginCore_NoOp_Initialize() {
  // The registration name is the record's own PluginName, so the two cannot differ.
  InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_NoOp>,
                              QString::fromUtf16(kNoOpInfo.PluginName));
}
