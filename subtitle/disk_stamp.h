// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a file on disk held when it was read or written, to tell later whether another program
// has changed it since: its size, its modification time and a hash of its bytes. The bytes decide:
// a change that keeps size and time (an edit in place within the same second) is seen, a file only
// touched is not taken for changed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cuemender {

struct DiskStamp {
    bool known = false;  // a file was read or written
    int64_t size = 0;
    int64_t modifiedNs = 0;
    size_t hash = 0;
};

// The stamp of the file at `path` now, its bytes being `bytes` (just read or written).
DiskStamp StampOf(const std::string& path, std::string_view bytes);

// Whether the file at `path` no longer holds what `stamp` describes. A file that is gone, or that
// cannot be read, is not taken for changed: writing it loses nothing another program wrote.
bool ChangedSince(const std::string& path, const DiskStamp& stamp);

// Whether two paths name the same file: the same file on disk where both exist (through links
// too), otherwise the same absolute path.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace cuemender
