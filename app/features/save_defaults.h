// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What File > Save and Save as offer: both are greyed while no subtitle is open; Save as proposes
// the open file's name, lists MicroDVD files first and adds ".sub" to a name without extension.

#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "subtitle/subtitle_document.h"
#include "subtitle/subtitle_format.h"

#include <optional>

namespace cuemender {

// The format of Save As's file type (1-based, as SaveDialog::ChosenFilter): MicroDVD, SubRip,
// All, then every other format; none for "All" and when none was chosen.
std::optional<SubtitleFormat> SaveAsFileType(int filter);

class SaveDefaults : public WindowFeature, private SubtitleDocument::Listener {
public:
    explicit SaveDefaults(const WindowParts& window);
    ~SaveDefaults() override;

private:
    void DocumentLoaded() override;

    WindowParts window_;
    Connection document_;
};

}  // namespace cuemender
