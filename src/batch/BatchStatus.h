#pragma once

// The batch status set shared by the engine, the application module and the batch control.
// A plain value; its keeper guards it with its own lock.

#include <QtGlobal>
#include <initializer_list>

// The state of a batch as the application module keeps it (under its own lock).
enum TBatchStatusTypes : quint8 {
  bsIsFirstProjectBatchFrameUpdate,  // no batch since the project was loaded, or one just ended
  bsCoreActive,                      // the engine exists and runs
  bsWrapperActive,                   // the batch control is inside its run
  bsDoneSuccess,                     // the last batch ended without interruption or error
  bsUserShutDownApp,                 // close the main window when the batch ends
  bsIsInterrupted,                   // an interruption is under way
  bsWasInterrupted,                  // the last batch was interrupted
  bsSubUserInterrupted,              // ... by the user
  bsSubPluginInterrupted,            // ... by a plug-in's stop advice
  bsAdviseStopProject,               // the advice was AdviseProjectBatchStop
  bsAdviseStopMain,                  // the advice was AdviseMainBatchStop
  bsDisallowAllChangesGUI,           // the windows must not change the project
  bsEngineCalledOnTerminate          // the engine's end handler has run
};

// A set of TBatchStatusTypes in 16 bits (bit 1 << value).
class TBatchStatusSet {
 public:
  TBatchStatusSet() = default;
  TBatchStatusSet(std::initializer_list<TBatchStatusTypes> AItems) {
    for (TBatchStatusTypes item : AItems) Include(item);
  }
  bool Contains(TBatchStatusTypes AItem) const { return FBits & Bit(AItem); }
  void Include(TBatchStatusTypes AItem) { FBits |= Bit(AItem); }
  void Exclude(TBatchStatusTypes AItem) { FBits &= quint16(~Bit(AItem)); }
  quint16 Bits() const { return FBits; }
  bool operator==(const TBatchStatusSet&) const = default;

 private:
  static quint16 Bit(TBatchStatusTypes AItem) { return quint16(1u << AItem); }
  quint16 FBits = 0;
};
