// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/features/key_guide.h"

#include "common/translate.h"

#include <vector>

namespace cuemender {

namespace {

// Builds the help page in two forms, plain text and HTML, from the same tables: the steps, the
// window's keys, then the menu rows the caller passes in. The tables hold the source strings, and
// Tr looks them up each time a page is built. The HTML path also sends titles, steps and cells
// through Escaped before they are joined to the tags.
const KeyGuideRow kKeyMap[] = {
    {Translatable("KeyGuide", "Up, Down"), Translatable("KeyGuide", "the line before, the line after")},
    {Translatable("KeyGuide", "PageUp, PageDown"), Translatable("KeyGuide", "23 lines up, 23 lines down")},
    {Translatable("KeyGuide", "Home, End"), Translatable("KeyGuide", "the first line, the last line")},
    {Translatable("KeyGuide", "Left, Right"), Translatable("KeyGuide", "the video one frame back, one frame on")},
    {Translatable("KeyGuide", "Shift+Left, Shift+Right"),
     Translatable("KeyGuide", "the video 1001 frames back, 1001 frames on (a jump of 1000, then the one-frame step)")},
    {Translatable("KeyGuide", "Ctrl+Left, Ctrl+Right"),
     Translatable("KeyGuide", "the video's first frame, its last frame")},
    {Translatable("KeyGuide", "Space"), Translatable("KeyGuide", "play or pause the video")},
    {Translatable("KeyGuide", "Enter, Return"),
     Translatable("KeyGuide", "first point: keep it and go to the last point; last point: convert (asks first)")},
    {Translatable("KeyGuide", "Escape"),
     Translatable("KeyGuide", "last point: keep it and go back to the first point")},
};

// The order is the numbering: KeyGuideText counts the entries from 1 and KeyGuideHtml leaves it to
// the ordered list, so no entry carries a number of its own.
const char* const kSteps[] = {
    Translatable("KeyGuide", "Open the subtitle and its video (or drop both on the window)."),
    Translatable("KeyGuide",
                 "First point: choose a line near the start (Up, Down), find the frame where it is spoken "
                 "(Space, Left, Right), press Enter."),
    Translatable("KeyGuide",
                 "Last point: the same with a line near the end; Enter converts every line. Ctrl+G finds both "
                 "points from the video's sound instead."),
    Translatable(
        "KeyGuide",
        "A video with a scene cut out or added: before the last Enter, Ctrl+P adds a point on the current "
        "line (one on the last line before the cut, one on the first after it); Tools > Sync Points lists them. "
        "Points Ctrl+G finds for such a video come up one by one, each after the Enter on the one before."),
    Translatable("KeyGuide", "Save (Ctrl+S). Ctrl+Z undoes a conversion."),
};
const char* const kWorkflowTitle = Translatable("KeyGuide", "Workflow");
const char* const kKeysTitle = Translatable("KeyGuide", "Keys (wherever the focus is in the window)");
const char* const kMenuTitle = Translatable("KeyGuide", "Menu");

// The guide's own words in the user's language; the menu's rows come translated with the menu.
std::string Tr(const char* text)
{
    return translate("KeyGuide", text);
}

// Works through the source once, so the ampersand of a replacement is not escaped again. Quotes
// stay as they are: the result fits between tags, not inside an attribute. UTF-8 passes through
// unharmed, since no byte of a multi-byte character equals one of these three.
std::string Escaped(const std::string& text)
{
    std::string html;
    for (char c : text) {
        if (c == '&')
            html += "&amp;";
        else if (c == '<')
            html += "&lt;";
        else if (c == '>')
            html += "&gt;";
        else
            html += c;
    }
    return html;
}

// Title and rows must come translated but not yet escaped; escaping them before the call would
// show the entities as text.
void AddTable(std::string& html, const std::string& title, std::span<const KeyGuideRow> rows)
{
    html += "<h3>" + Escaped(title) + "</h3><table cellspacing=\"0\" cellpadding=\"2\">";
    for (const KeyGuideRow& row : rows)
        html += "<tr><td style=\"padding-right: 16px\"><b>" + Escaped(row.keys) + "</b></td><td>" + Escaped(row.what) +
                "</td></tr>";
    html += "</table>";
}

// Returned by value because the translated strings exist nowhere else. The callers pass the result
// straight on as a span, which holds until that call ends.
std::vector<KeyGuideRow> TranslatedKeyMap()
{
    std::vector<KeyGuideRow> rows;
    for (const KeyGuideRow& row : kKeyMap)
        rows.push_back({Tr(row.keys.c_str()), Tr(row.what.c_str())});
    return rows;
}

void AddRows(std::string& text, std::span<const KeyGuideRow> rows)
{
    for (const KeyGuideRow& row : rows)
        text += row.keys + "\t" + row.what + "\n";
}

}  // namespace

// The rows in the source language, not the user's. The span views a constant array, so it stays
// valid while the program runs.
std::span<const KeyGuideRow> KeyMapRows()
{
    return kKeyMap;
}

std::string KeyGuideText(std::span<const KeyGuideRow> menuRows)
{
    std::string text;
    // Raised before it is printed, so the first step reads "1. ".
    int step = 0;
    for (const char* line : kSteps)
        text += std::to_string(++step) + ". " + Tr(line) + "\n";
    text += "\n" + Tr(kKeysTitle) + "\n";
    AddRows(text, TranslatedKeyMap());
    text += "\n" + Tr(kMenuTitle) + "\n";
    AddRows(text, menuRows);
    return text;
}

std::string KeyGuideHtml(std::span<const KeyGuideRow> menuRows)
{
    std::string html = "<h3>" + Escaped(Tr(kWorkflowTitle)) + "</h3><ol>";
    for (const char* line : kSteps)
        html += "<li>" + Escaped(Tr(line)) + "</li>";
    html += "</ol>";
    AddTable(html, Tr(kKeysTitle), TranslatedKeyMap());
    AddTable(html, Tr(kMenuTitle), menuRows);
    return html;
}

}  // namespace cuemender
