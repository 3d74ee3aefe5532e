/*
 * Builds the libFuzzer program that runs RunRecordFiles on each input.
 */
#include "FuzzMain.h"
#include "RecordFilesTarget.h"

TW_FUZZ_TARGET(tw::fuzz::RunRecordFiles)
