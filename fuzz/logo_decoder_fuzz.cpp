/*
 * Builds the libFuzzer program that runs RunLogoDecoder on each input.
 */
#include "FuzzMain.h"
#include "LogoDecoderTarget.h"

TW_FUZZ_TARGET(tw::fuzz::RunLogoDecoder)
