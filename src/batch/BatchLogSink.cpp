#include "batch/BatchLogSink.h"

namespace {

TBatchLogWriter& Writer() {
  static TBatchLogWriter writer;
  return writer;
}

}  // namespace

void SetBatchLogWriter(TBatchLogWriter AWriter) {
  Writer() = std::move(AWriter);
}

void WriteBatchLog(const QString& AEntry) {
  if (Writer()) Writer()(AEntry);
}
