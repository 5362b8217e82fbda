// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of Help > Keyboard and Workflow: how a subtitle is re-timed, every key of the window's
// key map, and the menu's commands with their keys.

#include <span>
#include <string>

namespace cuemender {

struct KeyGuideRow {
    std::string keys;  // as the user presses them, e.g. "Shift+Left"
    std::string what;
};

// Every key the window's key map acts on, with what it does.
std::span<const KeyGuideRow> KeyMapRows();

// The whole page; `menuRows`: each menu command ("File > Open Subtitle") with its key, if any.
std::string KeyGuideText(std::span<const KeyGuideRow> menuRows);
// The same page as HTML, the keys in tables.
std::string KeyGuideHtml(std::span<const KeyGuideRow> menuRows);

}  // namespace cuemender
