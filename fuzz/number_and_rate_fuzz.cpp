/*
 * Builds the libFuzzer program that runs RunNumberAndRate on each input.
 */
#include "FuzzMain.h"
#include "NumberAndRateTarget.h"

TW_FUZZ_TARGET(tw::fuzz::RunNumberAndRate)
