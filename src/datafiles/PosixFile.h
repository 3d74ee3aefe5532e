// The POSIX layer under the shop's files, under the name TextDataFile still includes it by; it
// goes once TextDataFile includes platform/PosixFiles.h itself.
#pragma once

#include "platform/PosixFiles.h"
