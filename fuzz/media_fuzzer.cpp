// SPDX-License-Identifier: GPL-3.0-or-later
// The media player on hostile video files: any bytes, opened from memory as a file is, then
// stepped and jumped through (see media_input.h).
#include "fuzz/media_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cuemender::fuzz::RunMediaInput(data, size);
    return 0;
}
