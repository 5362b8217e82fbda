// SPDX-License-Identifier: GPL-3.0-or-later
// The whole conversion of a fuzzed file through the main window, offscreen: open the file, put
// the fuzzed texts into the four frame fields, convert, save, read the file back.
//
// Input: the first four lines are the texts of FirstWantFrame, LastWantFrame, FirstSubFrame and
// LastSubFrame (as UTF-8, as typed); everything after the fourth LF is the subtitle file.
//
// What must hold: a successful conversion rewrites each non-empty line as "{s'}{e'}" followed by
// the line's own rest, byte for byte, with s' and e' mapped through the frame map of the fields
// (a frame-rate line, with no video open, stays as it was); a failed one shows the message of the
// first failure in reading order, read in the file's encoding (a frame field's or the map's message
// followed by a line on what to do), and changes no line; a frame past the range of frame numbers
// stops it rather than wrapping round. In both cases the saved file reads back as the view's
// lines, written with CR LF. A file that is no subtitle is neither converted nor written.
#include "app/window/main.h"
#include "common/error.h"
#include "resync/conversion_check.h"
#include "resync/frame_map.h"
#include "subtitle/frame_rate_line.h"
#include "subtitle/microdvd.h"
#include "subtitle/subtitle_file.h"
#include "subtitle/subtitle_format.h"
#include "toolkit/dialogs.h"
#include "toolkit/edit.h"
#include "toolkit/subtitle_view.h"

#include <QApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <variant>
#include <vector>

using namespace cuemender;
namespace fs = std::filesystem;

namespace {

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "convert_fuzzer: %s\n", what);
        std::abort();
    }
}

struct Session {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<TForm1> form;
    toolkit::DialogScript script;
    std::optional<QString> openAnswer;
    fs::path file;
};
Session* g_session = nullptr;

// The lines the conversion must give, or the message it must stop with.
std::variant<std::vector<std::string>, std::string> Expected(const std::vector<std::string>& fields,
                                                             const std::vector<std::string>& lines)
{
    try {
        const int32_t W1 = ParseFrameNumber(fields[0]);
        const int32_t W2 = ParseFrameNumber(fields[1]);
        const int32_t S1 = ParseFrameNumber(fields[2]);
        const int32_t S2 = ParseFrameNumber(fields[3]);
        const FrameMap map = MakeFrameMap(W1, W2, S1, S2);
        std::vector<std::string> out;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (line.empty() || IsFrameRateLine(static_cast<int32_t>(i), line)) {
                out.push_back(line);
                continue;
            }
            const SubtitleLineParts parts = SplitSubtitleLine(line);
            const int32_t start = ParseFrameNumber(parts.start);
            const int32_t end = ParseFrameNumber(parts.end);
            const int32_t s = MapFrame(map, start);
            const int32_t e = MapFrame(map, end);
            const int64_t wideS = MapFrameUnwrapped(map, start);
            const int64_t wideE = MapFrameUnwrapped(map, end);
            if (map.DifferenceWrapped || wideS != s || wideE != e)
                return DescribeBrokenLine({BrokenLine::Kind::OutOfRange, static_cast<int32_t>(i), wideS, wideE});
            out.push_back("{" + FormatFrameNumber(s) + "}{" + FormatFrameNumber(e) + "}" + parts.rest);
        }
        return out;
    } catch (const Error& e) {
        return std::string(e.what());
    }
}

// Whether a message is `sentence`, alone or with a line on what to do after it.
bool Says(const std::string& message, const std::string& sentence)
{
    if (message == sentence)
        return true;
    if (message.rfind(sentence, 0) != 0)
        return false;
    const std::string_view after = std::string_view(message).substr(sentence.size());
    return after.starts_with(".\n") || after.starts_with("\n");
}

std::string Slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static int argc = 1;
    static char arg0[] = "fuzz_convert";
    static char* argv[] = {arg0, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    auto* s = new Session;
    s->app = std::make_unique<QApplication>(argc, argv);
    const fs::path dir = fs::temp_directory_path() / ("cuemender-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    static fs::path made = dir;
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(made, ignored);
    });
    s->file = dir / "fuzzed.sub";
    s->script.open = [s](const toolkit::OpenDialog&) { return s->openAnswer; };
    s->script.error = [](const QString&, const QString&) {};
    toolkit::SetDialogScript(&s->script);
    s->form = std::make_unique<TForm1>();
    g_session = s;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Session& s = *g_session;
    TForm1& form = *s.form;
    std::string_view input(reinterpret_cast<const char*>(data), size);

    QString fieldTexts[4];
    for (QString& text : fieldTexts) {
        const size_t lf = std::min(input.find('\n'), input.size());
        text = QString::fromUtf8(input.data(), static_cast<qsizetype>(lf));
        input.remove_prefix(std::min(lf + 1, input.size()));
    }
    const std::string original(input);
    // The window's re-timing of MicroDVD lines only; files of times have targets of their own.
    if (DetectSubtitleFormat(original) != SubtitleFormat::MicroDvd)
        return 0;
    std::ofstream(s.file, std::ios::binary).write(original.data(), static_cast<std::streamsize>(original.size()));

    s.openAnswer = QString::fromStdString(s.file.string());
    form.OpenSubClick();
    const SubtitleText loaded = form.SubtitleEdit->Document();
    Check(loaded == SplitSubtitleText(original), "the view holds other lines than the file");

    toolkit::Edit* fields[] = {form.FirstWantFrame, form.LastWantFrame, form.FirstSubFrame, form.LastSubFrame};
    std::vector<std::string> fieldBytes;
    for (int i = 0; i < 4; ++i) {
        fields[i]->QLineEdit::setText(fieldTexts[i]);
        fieldBytes.push_back(form.SubtitleEdit->Encode(fields[i]->Text()));
    }
    const auto expected = Expected(fieldBytes, loaded.lines);

    std::optional<std::string> failure;
    try {
        form.ConvertSubtitle();
    } catch (const Error& e) {
        failure = e.what();
    }
    const std::vector<std::string>& now = form.SubtitleEdit->Document().lines;
    const bool refused = form.SubtitleDoc.Unreadable().has_value() && !loaded.lines.empty();
    if (refused) {
        Check(failure && failure->starts_with("Cannot convert the subtitle.\n"),
              "a file that is no subtitle was converted");
        Check(now == loaded.lines, "a refused conversion changed lines");
    } else if (const auto* message = std::get_if<std::string>(&expected)) {
        const std::string shown =
            form.SubtitleEdit->Utf8() ? *message : form.SubtitleEdit->Decode(*message).toStdString();
        Check(failure && Says(*failure, shown), "the conversion did not stop with the first failure");
        Check(now == loaded.lines, "a failed conversion changed lines");
    } else {
        Check(!failure, "the conversion failed where it should not");
        const auto& lines = std::get<std::vector<std::string>>(expected);
        Check(now == lines, "the converted lines differ");
        for (size_t i = 0; i < lines.size(); ++i) {
            // Only the two frame fields (and anything before the first "{") are rewritten.
            const std::string rest = lines[i].empty() ? "" : SplitSubtitleLine(lines[i]).rest;
            Check(loaded.lines[i].ends_with(rest), "the text after the frame fields changed");
        }
    }

    try {
        form.Save1Click();
    } catch (const Error&) {
        Check(form.SubtitleDoc.Unreadable().has_value(), "a subtitle could not be saved");
        Check(Slurp(s.file) == original, "a file that is no subtitle was written");
        return 0;
    }
    Check(!form.SubtitleDoc.Unreadable(), "a file that is no subtitle was saved");
    const std::string saved = Slurp(s.file);
    const SubtitleText reread = ReadSubtitleFile(s.file.string());
    Check(reread.lines == now && reread.finalLineEnd == loaded.finalLineEnd, "the saved file reads back differently");
    Check(saved == JoinSubtitleText(reread), "the saved file is not in CR LF form");
    if (failure)
        Check(saved == JoinSubtitleText(loaded), "a failed conversion changed the saved bytes");
    return 0;
}
