// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/features/key_guide.h"

namespace cuemender {

namespace {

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

const char* const kSteps[] = {
    "Open the subtitle and its video (or drop both on the window).",
    "First point: choose a line near the start (Up, Down), find the frame where it is spoken "
    "(Space, Left, Right), press Enter.",
    "Last point: the same with a line near the end; Enter converts every line. Ctrl+G finds both "
    "points from the video's sound instead.",
    "A video with a scene cut out or added: before the last Enter, Ctrl+P adds a point on the current "
    "line (one on the last line before the cut, one on the first after it); Tools > Sync Points lists them.",
    "Save (Ctrl+S). Ctrl+Z undoes a conversion.",
};
const char* const kKeysTitle = "Keys (wherever the focus is in the window)";
const char* const kMenuTitle = "Menu";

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

void AddTable(std::string& html, const char* title, std::span<const KeyGuideRow> rows)
{
    html += std::string("<h3>") + title + "</h3><table cellspacing=\"0\" cellpadding=\"2\">";
    for (const KeyGuideRow& row : rows)
        html += "<tr><td style=\"padding-right: 16px\"><b>" + Escaped(row.keys) + "</b></td><td>" + Escaped(row.what) +
                "</td></tr>";
    html += "</table>";
}

void AddRows(std::string& text, std::span<const KeyGuideRow> rows)
{
    for (const KeyGuideRow& row : rows)
        text += row.keys + "\t" + row.what + "\n";
}

}  // namespace

std::span<const KeyGuideRow> KeyMapRows()
{
    return kKeyMap;
}

std::string KeyGuideText(std::span<const KeyGuideRow> menuRows)
{
    std::string text;
    int step = 0;
    for (const char* line : kSteps)
        text += std::to_string(++step) + ". " + line + "\n";
    text += std::string("\n") + kKeysTitle + "\n";
    AddRows(text, KeyMapRows());
    text += std::string("\n") + kMenuTitle + "\n";
    AddRows(text, menuRows);
    return text;
}

std::string KeyGuideHtml(std::span<const KeyGuideRow> menuRows)
{
    std::string html = "<h3>Workflow</h3><ol>";
    for (const char* line : kSteps)
        html += "<li>" + Escaped(line) + "</li>";
    html += "</ol>";
    AddTable(html, kKeysTitle, KeyMapRows());
    AddTable(html, kMenuTitle, menuRows);
    return html;
}

}  // namespace cuemender
