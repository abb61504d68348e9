// TPersistent's base Assign, which raises. No state.

#include "rtl/Classes.h"

#include "rtl/Exception.h"

void TPersistent::Assign(const TPersistent* source) {
  throw EConvertError(source ? QStringLiteral("Cannot assign this object")
                             : QStringLiteral("Cannot assign nil"));
}
