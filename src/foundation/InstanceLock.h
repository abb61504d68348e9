#pragma once

// The single-instance lock: a flock on a file in the user's private runtime folder. Safe from
// any thread; the module owns every lock it takes until UKkqWinAppInstallMutex_Finalize.

#include <QString>

// The mark of a running program: an exclusive flock on "<AName>.lock" in the user's
// private runtime folder, kept until shut-down. Returns true when this process now owns it;
// false when another process (or an earlier call) holds it, or no private folder can be had:
// this call then owns nothing. AName is made of ASCII letters, digits, "-", "_" and "."
// and does not start with "."; anything else raises EkqParamOutOfValidRangeError.
bool CreateInstallMutex(const QString& AName);

// Module shut-down: releases and closes every owned lock.
void UKkqWinAppInstallMutex_Finalize();

// The user's private runtime folder: $XDG_RUNTIME_DIR when it is a folder of this user that
// no one else may enter, else the folder "brindle-<uid>" below the temp folder, created with
// mode 0700 and checked the same way. Empty when neither can be had.
QString PrivateRuntimeFolder();
