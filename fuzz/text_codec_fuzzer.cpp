// SPDX-License-Identifier: GPL-3.0-or-later
// Encodings: whatever the bytes, decoding then encoding gives back every byte in every encoding of
// the menu, and detection names an encoding the converter knows. (What the detector may name
// beyond the menu need not give every byte back: Windows-1255 and -1258 compose accents.)
#include "subtitle/text_encoding.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace cuemender;
    static const std::vector<std::unique_ptr<TextCodec>> codecs = [] {
        std::vector<std::unique_ptr<TextCodec>> all;
        for (const NamedEncoding& e : KnownEncodings())
            all.push_back(std::make_unique<TextCodec>(e.name));
        return all;
    }();
    if (size == 0)
        return 0;
    const TextCodec& codec = *codecs[data[0] % codecs.size()];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    Check(codec.Encode(codec.Decode(bytes)) == bytes);
    const TextCodec detected(DetectEncoding(SplitSubtitleText(bytes)));
    detected.Decode(bytes);
    return 0;
}
