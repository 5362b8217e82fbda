// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Before the open subtitle's own file is written: when another program has changed it on disk
// since it was read or saved, the user decides whether to write over those changes, to read the
// file again (the unsaved conversions are lost), or to leave everything as it is.

namespace cuemender {

class SubtitleDocument;

enum class DiskChangeChoice { Write, Reload, Cancel };

// Write when the file on disk is as it was read or saved; otherwise the user's answer.
DiskChangeChoice AskBeforeWritingOwnFile(const SubtitleDocument& document);

}  // namespace cuemender
