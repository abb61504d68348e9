#pragma once

// The program's error family, rooted in Exception. The class names the case; the message is
// free text. Plain values: any thread may raise and catch them.

#include "rtl/Exception.h"

BRINDLE_EXCEPTION(EkqException, Exception)
BRINDLE_EXCEPTION(EkqParamWrong, EkqException)
BRINDLE_EXCEPTION(EkqParamOutOfValidRangeError, EkqParamWrong)
BRINDLE_EXCEPTION(EkqParamsOutOfValidRangeError, EkqParamWrong)
BRINDLE_EXCEPTION(EkqParamsMisMatchError, EkqException)
BRINDLE_EXCEPTION(EkqMissingRequiredHandler, EkqException)
BRINDLE_EXCEPTION(EkqPointerRefNotAssigned, EkqException)
BRINDLE_EXCEPTION(EkqValueOutOfValidRangeError, EkqException)
BRINDLE_EXCEPTION(EkqValuesMisMatchError, EkqException)
BRINDLE_EXCEPTION(EkqOperationNotPossible, EkqException)
BRINDLE_EXCEPTION(EkqOperationNotPossibleUnknownReason, EkqOperationNotPossible)
BRINDLE_EXCEPTION(EkqReturnValueOutOfValidRangeError, EkqException)
BRINDLE_EXCEPTION(EkqReturnValueNotAssignedError, EkqException)
