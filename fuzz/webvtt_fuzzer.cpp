// SPDX-License-Identifier: GPL-3.0-or-later
// The WebVTT reader, re-timing and conversions on any bytes (see timed_format_fuzz.h).
#include "subtitle/webvtt.h"

#include "timed_format_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return cuemender::fuzz::FuzzTimedFormat(cuemender::WebVttFormat(), data, size);
}
