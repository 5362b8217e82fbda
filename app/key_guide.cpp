/*
 * Builds the plain text of the key guide: the working steps, then the fixed key table, then the
 * menu rows the caller supplies. Both tables go through the same row formatter, so they look
 * alike.
 */
#include "app/key_guide.h"

namespace cuemender {

namespace {

// Descriptions only: no key is bound here, so a change in key handling needs its row changed by
// hand.
const KeyGuideRow kKeyMap[] = {
    {"Up, Down", "the line before, the line after"},
    {"PageUp, PageDown", "23 lines up, 23 lines down"},
    {"Home, End", "the first line, the last line"},
    {"Left, Right", "the video one frame back, one frame on"},
    {"Shift+Left, Shift+Right", "the video 1001 frames back, 1001 frames on"},
    {"Ctrl+Left, Ctrl+Right", "the video's first frame, its last frame"},
    {"Space", "play or pause the video"},
    {"Enter, Return", "first point: keep it and go to the last point; last point: convert (asks first)"},
    {"Escape", "last point: keep it and go back to the first point"},
};

const char* const kWorkflow =
    "1. Open the subtitle and its video (or drop both on the window).\n"
    "2. First point: choose a line near the start (Up, Down), find the frame where it is spoken\n"
    "   (Space, Left, Right), press Enter.\n"
    "3. Last point: the same with a line near the end; Enter converts every line.\n"
    "   Ctrl+G finds both points from the video's sound instead.\n"
    "4. Save (Ctrl+S). Ctrl+Z undoes a conversion.\n";

// Appends to the text already there, one line per row with a tab between keys and meaning, as in
// Space, tab, play or pause the video.
void AddRows(std::string& text, std::span<const KeyGuideRow> rows)
{
    for (const KeyGuideRow& row : rows)
        text += row.keys + "\t" + row.what + "\n";
}

}  // namespace

std::span<const KeyGuideRow> KeyMapRows()
{
    // The span views a static array, so it stays valid after the return.
    return kKeyMap;
}

std::string KeyGuideText(std::span<const KeyGuideRow> menuRows)
{
    std::string text = kWorkflow;
    text += "\nKeys (wherever the focus is in the window)\n";
    AddRows(text, KeyMapRows());
    text += "\nMenu\n";
    AddRows(text, menuRows);
    return text;
}

}  // namespace cuemender
