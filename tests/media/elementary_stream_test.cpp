// SPDX-License-Identifier: GPL-3.0-or-later
// The display order of raw MPEG video read from picture headers, as the decoder shows the pictures.
#include "media/elementary_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cuemender::media {
namespace {

// A packet holding a picture header of the given type (1 I, 2 P, 3 B) and, for MPEG-2, a picture
// coding extension with the picture structure (1 top field, 2 bottom field, 3 frame).
std::vector<uint8_t> Packet(int type, int structure = 0, bool sequenceHeader = false)
{
    std::vector<uint8_t> p;
    if (sequenceHeader)
        p.insert(p.end(), {0, 0, 1, 0xB3, 0x14, 0x00, 0xF0, 0x13, 0xFF, 0xFF, 0xE0, 0x18});
    p.insert(p.end(), {0, 0, 1, 0x00, 0x00, static_cast<uint8_t>(type << 3), 0xFF, 0xF8});
    if (structure != 0)
        p.insert(p.end(), {0, 0, 1, 0xB5, 0x8F, 0xFF, static_cast<uint8_t>(0xF0 | structure), 0x80});
    p.insert(p.end(), {0, 0, 1, 0x01, 0x12, 0x34, 0, 0, 1, 0x02, 0x56});  // slices
    return p;
}

struct Case {
    std::string name;
    std::vector<std::vector<uint8_t>> packets;  // in decode order
    std::vector<int> frames;                    // display number of each packet, -1 for none
};

TEST(MpegDisplayOrder, NumbersPacketsInTheOrderTheDecoderShowsThem)
{
    const std::vector<Case> cases = {
        {"closed group",
         {Packet(1, 0, true), Packet(2), Packet(3), Packet(3), Packet(2), Packet(3)},
         {0, 3, 1, 2, 5, 4}},
        // I0 P3 B1 B2 I6 B4 B5: the B-pictures after the second I-picture come before it.
        {"open groups",
         {Packet(1, 3, true), Packet(2, 3), Packet(3, 3), Packet(3, 3), Packet(1, 3, true), Packet(3, 3), Packet(3, 3)},
         {0, 3, 1, 2, 6, 4, 5}},
        {"no B-pictures", {Packet(1), Packet(2), Packet(2)}, {0, 1, 2}},
        // Two fields make one frame; a packet holding only the second field starts none.
        {"field pictures",
         {Packet(1, 1), Packet(2, 2), Packet(2, 1), Packet(2, 2), Packet(3, 1), Packet(3, 2)},
         {0, -1, 2, -1, 1, -1}},
        {"packets without a picture",
         {{0, 0, 1, 0xB3, 1, 2}, Packet(1), {}, Packet(2), {0, 0, 1, 0xB7}},
         {-1, 0, -1, 1, -1}},
        {"bad picture type", {Packet(1), Packet(0), Packet(7), Packet(2)}, {0, -1, -1, 1}},
    };
    for (const Case& c : cases) {
        MpegPictureReader reader;
        MpegDisplayOrder order;
        std::vector<int> indexes;
        for (const auto& p : c.packets)
            indexes.push_back(order.Add(reader.Read(p.data(), p.size())));
        int frames = 0;
        for (int f : c.frames)
            frames += f >= 0;
        EXPECT_EQ(order.Finish(), frames) << c.name;
        std::vector<int> shown;
        for (int i : indexes)
            shown.push_back(i < 0 ? -1 : order.FrameOf(i));
        EXPECT_EQ(shown, c.frames) << c.name;
    }
}

TEST(MpegPictureReader, TellsIntraPicturesFromOtherAnchors)
{
    MpegPictureReader reader;
    const auto i = Packet(1, 3, true), p = Packet(2, 3), b = Packet(3, 3);
    EXPECT_EQ(reader.Read(i.data(), i.size()), MpegPicture::Intra);
    EXPECT_EQ(reader.Read(p.data(), p.size()), MpegPicture::Anchor);
    EXPECT_EQ(reader.Read(b.data(), b.size()), MpegPicture::Bidirectional);
    // A header cut short after the start code is no picture.
    const std::vector<uint8_t> cut = {0, 0, 1, 0x00, 0x00};
    EXPECT_EQ(reader.Read(cut.data(), cut.size()), MpegPicture::None);
}

}  // namespace
}  // namespace cuemender::media
