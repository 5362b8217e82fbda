// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/media/matroska_rewrite.h"

#include <QFile>

#include <cstdint>
#include <stdexcept>

namespace cuemender::test {
namespace {

// Rewrites Matroska files at the byte level and counts their parts, walking the EBML tree by hand.
// ReadVint decodes the integers that head each element, Children turns a range of bytes into a
// list of elements, and FindSegment picks the one that holds the rest. JoinIntoOneCluster goes
// down from there through clusters to blocks, gives each block a new time and writes one file
// without cues; ReadMatroskaLayout stops at the segment's children and counts. Malformed input and
// forms that are not handled throw std::runtime_error.
constexpr uint32_t kSegment = 0x18538067;
constexpr uint32_t kCluster = 0x1F43B675;
constexpr uint32_t kCues = 0x1C53BB6B;
constexpr uint32_t kClusterTime = 0xE7;
constexpr uint32_t kSimpleBlock = 0xA3;
constexpr uint32_t kBlockGroup = 0xA0;
constexpr uint8_t kKeyFlag = 0x80;

// Offsets count from the start of the whole buffer, not from the parent, so children can be cut
// out of the same bytes directly.
struct Element {
    uint32_t id = 0;
    size_t start = 0;  // of the ID
    size_t body = 0;
    size_t end = 0;  // the end of the data when the size is unknown
};

// An EBML variable-size integer at `p`: its value (with the length marker for IDs) and length.
uint64_t ReadVint(const QByteArray& d, size_t p, bool keepMarker, size_t& length)
{
    if (p >= static_cast<size_t>(d.size()))
        throw std::runtime_error("Matroska: element past the end");
    const auto first = static_cast<uint8_t>(d[static_cast<qsizetype>(p)]);
    length = 1;
    uint8_t marker = 0x80;
    // The leading zero bits give the length: 0x40 needs one shift, so two bytes; 0x1F needs three,
    // so four. A zero byte runs the marker out and is refused below.
    while (marker != 0 && !(first & marker)) {
        marker >>= 1;
        ++length;
    }
    if (marker == 0 || p + length > static_cast<size_t>(d.size()))
        throw std::runtime_error("Matroska: bad variable-size integer");
    // Sizes drop the marker, so 0x40 0x02 reads as 2; IDs keep it, so that they compare equal to
    // the constants above.
    uint64_t value = keepMarker ? first : (first & (marker - 1));
    bool allOnes = (first & (marker - 1)) == marker - 1;
    for (size_t i = 1; i < length; ++i) {
        const auto b = static_cast<uint8_t>(d[static_cast<qsizetype>(p + i)]);
        value = (value << 8) | b;
        allOnes = allOnes && b == 0xFF;
    }
    if (!keepMarker && allOnes)
        return UINT64_MAX;  // unknown size
    return value;
}

std::vector<Element> Children(const QByteArray& d, size_t from, size_t to)
{
    std::vector<Element> out;
    while (from < to) {
        size_t idLength = 0, sizeLength = 0;
        Element e;
        e.id = static_cast<uint32_t>(ReadVint(d, from, true, idLength));
        const uint64_t size = ReadVint(d, from + idLength, false, sizeLength);
        e.start = from;
        e.body = from + idLength + sizeLength;
        // An element of unknown size takes everything up to its parent's end, so whatever follows
        // it there is read as its content, not as a sibling.
        e.end = size == UINT64_MAX ? to : e.body + size;
        if (e.end > to)
            throw std::runtime_error("Matroska: element longer than its parent");
        out.push_back(e);
        from = e.end;
    }
    return out;
}

QByteArray ReadAll(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path);
    return f.readAll();
}

Element FindSegment(const QByteArray& d)
{
    for (const Element& e : Children(d, 0, static_cast<size_t>(d.size())))
        if (e.id == kSegment)
            return e;
    throw std::runtime_error("Matroska: no segment");
}

// An element with an 8-byte size field.
QByteArray Wrap(uint8_t id, const QByteArray& body)
{
    QByteArray out(1, static_cast<char>(id));
    out += static_cast<char>(0x01);
    // The 0x01 before it announces seven more bytes, highest first: a body of 258 bytes gives 00
    // 00 00 00 00 01 02.
    for (int shift = 48; shift >= 0; shift -= 8)
        out += static_cast<char>((static_cast<uint64_t>(body.size()) >> shift) & 0xFF);
    return out + body;
}

}  // namespace

// The header elements come from the first piece alone, the blocks from all of them in order. Block
// times stay as they are in each piece: nothing is added for the pieces before it.
void JoinIntoOneCluster(const std::vector<std::string>& pieces, const std::string& out, bool keyFlags)
{
    QByteArray head, blocks;
    for (size_t n = 0; n < pieces.size(); ++n) {
        const QByteArray d = ReadAll(pieces[n]);
        const Element segment = FindSegment(d);
        bool inClusters = false;
        for (const Element& child : Children(d, segment.body, segment.end)) {
            if (child.id != kCluster) {
                // Cues are dropped wherever they stand, since they point at clusters that no
                // longer exist.
                if (inClusters && child.id != kCues)
                    throw std::runtime_error("Matroska: an element after the clusters");
                if (n == 0 && child.id != kCues)
                    head += d.mid(static_cast<qsizetype>(child.start), static_cast<qsizetype>(child.end - child.start));
                continue;
            }
            // Runs once, at the first cluster, putting the bytes up to the segment's content
            // before the elements gathered so far.
            if (n == 0 && !inClusters)
                head = d.left(static_cast<qsizetype>(segment.body)) + head;
            inClusters = true;
            int64_t clusterTime = 0;
            for (const Element& e : Children(d, child.body, child.end)) {
                if (e.id == kClusterTime) {
                    clusterTime = 0;
                    for (size_t i = e.body; i < e.end; ++i)
                        clusterTime = (clusterTime << 8) | static_cast<uint8_t>(d[static_cast<qsizetype>(i)]);
                } else if (e.id == kBlockGroup) {
                    throw std::runtime_error("Matroska: block groups are not rewritten");
                } else if (e.id == kSimpleBlock) {
                    QByteArray block = d.mid(static_cast<qsizetype>(e.body), static_cast<qsizetype>(e.end - e.body));
                    size_t trackLength = 0;
                    ReadVint(block, 0, false, trackLength);
                    const auto at = static_cast<qsizetype>(trackLength);
                    // The block's time is a signed 16-bit offset from its cluster's, after the
                    // track number: 0xFFFE is -2.
                    const auto relative = static_cast<int16_t>((static_cast<uint8_t>(block[at]) << 8) |
                                                               static_cast<uint8_t>(block[at + 1]));
                    const int64_t time = clusterTime + relative;
                    // The joined cluster is at time 0, so the 16-bit field must hold the whole
                    // time: cluster 1000 with offset -40 becomes 960, written 03 C0.
                    if (time < INT16_MIN || time > INT16_MAX)
                        throw std::runtime_error("Matroska: a piece is too long for one cluster");
                    block[at] = static_cast<char>((time >> 8) & 0xFF);
                    block[at + 1] = static_cast<char>(time & 0xFF);
                    // The flags byte follows the two time bytes; only its key bit is cleared.
                    if (!keyFlags)
                        block[at + 2] = static_cast<char>(static_cast<uint8_t>(block[at + 2]) & ~kKeyFlag);
                    blocks += Wrap(kSimpleBlock, block);
                }
            }
        }
        if (!inClusters)
            throw std::runtime_error("Matroska: no cluster in " + pieces[n]);
    }
    // Cluster of unknown size, as a recorder that cannot go back leaves it, at time 0.
    const QByteArray cluster = QByteArray::fromHex("1F43B67501FFFFFFFFFFFFFFE78100") + blocks;
    QFile f(QString::fromStdString(out));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(head + cluster) != head.size() + cluster.size())
        throw std::runtime_error("cannot write " + out);
}

MatroskaLayout ReadMatroskaLayout(const std::string& path)
{
    const QByteArray d = ReadAll(path);
    const Element segment = FindSegment(d);
    MatroskaLayout layout;
    for (const Element& e : Children(d, segment.body, segment.end)) {
        // Each comparison adds 0 or 1; only direct children of the segment count.
        layout.clusters += e.id == kCluster;
        layout.cues += e.id == kCues;
    }
    return layout;
}

}  // namespace cuemender::test
