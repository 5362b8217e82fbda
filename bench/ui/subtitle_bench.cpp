// SPDX-License-Identifier: GPL-3.0-or-later
// The subtitle document at scale: a 100,000-line MicroDVD file (about 6 MB) opened into the view
// (also in Windows-1250, where the encoding is detected rather than read as UTF-8), the last line
// selected, every line re-timed with the view updated, the conversion undone and redone, and saved. A one-line awk
// script applying a linear map to the same file is timed alongside, as the alternative a user has.
#include "app/window/main.h"
#include "app/features/history_menu.h"
#include "toolkit/dialogs.h"
#include "toolkit/edit.h"
#include "toolkit/subtitle_view.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;

const fs::path& Folder()
{
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("cuemender-bench-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

const std::string& BigFile()
{
    static const std::string path = [] {
        std::string p = (Folder() / "big.sub").string();
        std::ofstream out(p, std::ios::binary);
        for (int i = 0; i < 100000; ++i) {
            const int start = 1000 + i * 30;
            out << "{" << start << "}{" << start + 25 << "}Line number " << i
                << " of the film|second row {y:i}text\r\n";
        }
        return p;
    }();
    return path;
}

// The same lines with Polish text in Windows-1250.
const std::string& BigCentralEuropeanFile()
{
    static const std::string path = [] {
        std::string p = (Folder() / "big-cp1250.sub").string();
        std::ofstream out(p, std::ios::binary);
        for (int i = 0; i < 100000; ++i) {
            const int start = 1000 + i * 30;
            out << "{" << start << "}{" << start + 25 << "}Wiersz numer " << i
                << " \xbfycia|drugi \xb3\xb9"
                   "czy \x9cwiat, \xbf\xf3\xb3w i g\xea\x9c\r\n";
        }
        return p;
    }();
    return path;
}

struct Answers {
    toolkit::DialogScript script;
    explicit Answers(const std::string& (*file)() = BigFile)
    {
        script.open = [file](const toolkit::OpenDialog&) {
            return std::optional<QString>(QString::fromStdString(file()));
        };
        script.error = [](const QString&, const QString& text) {
            std::fprintf(stderr, "error: %s\n", qPrintable(text));
        };
        toolkit::SetDialogScript(&script);
    }
};

void OpenIntoView(benchmark::State& state)
{
    Answers answers;
    TForm1 form;
    for (auto _ : state)
        form.OpenSubClick();
    state.counters["lines"] = form.SubtitleEdit->LineCount();
}
BENCHMARK(OpenIntoView)->Unit(benchmark::kMillisecond);

void OpenWindows1250IntoView(benchmark::State& state)
{
    Answers answers(BigCentralEuropeanFile);
    TForm1 form;
    for (auto _ : state)
        form.OpenSubClick();
    if (form.SubtitleEdit->Encoding() != "WINDOWS-1250")
        state.SkipWithError(("detected " + form.SubtitleEdit->Encoding()).c_str());
}
BENCHMARK(OpenWindows1250IntoView)->Unit(benchmark::kMillisecond);

void SelectLastLine(benchmark::State& state)
{
    Answers answers;
    TForm1 form;
    form.OpenSubClick();
    for (auto _ : state) {
        form.FormKeyDown(Qt::Key_Home, Qt::NoModifier);
        form.FormKeyDown(Qt::Key_End, Qt::NoModifier);
    }
}
BENCHMARK(SelectLastLine)->Unit(benchmark::kMillisecond);

void ConvertAllLines(benchmark::State& state)
{
    Answers answers;
    TForm1 form;
    form.OpenSubClick();
    // The identity map keeps the text the same from one run to the next; the work is the same.
    form.FirstWantFrame->setText("1000");
    form.LastWantFrame->setText("3000970");
    form.FirstSubFrame->setText("1000");
    form.LastSubFrame->setText("3000970");
    for (auto _ : state)
        form.ConvertSubtitle();
}
BENCHMARK(ConvertAllLines)->Unit(benchmark::kMillisecond);

// One undo (or one redo) of a conversion of every line, the other step untimed in between.
void UndoOrRedo(benchmark::State& state, bool undo)
{
    Answers answers;
    TForm1 form;
    form.OpenSubClick();
    form.FirstWantFrame->setText("1100");
    form.LastWantFrame->setText("3000000");
    form.FirstSubFrame->setText("1000");
    form.LastSubFrame->setText("3000970");
    form.ConvertSubtitle();
    for (auto _ : state) {
        state.PauseTiming();
        if (!undo)
            form.Feature<cuemender::HistoryMenu>()->Undo();
        state.ResumeTiming();
        if (undo)
            form.Feature<cuemender::HistoryMenu>()->Undo();
        else
            form.Feature<cuemender::HistoryMenu>()->Redo();
        state.PauseTiming();
        if (undo)
            form.Feature<cuemender::HistoryMenu>()->Redo();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(UndoOrRedo, Undo, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(UndoOrRedo, Redo, false)->Unit(benchmark::kMillisecond);

void Save(benchmark::State& state)
{
    Answers answers;
    TForm1 form;
    form.OpenSubClick();
    const QString target = QString::fromStdString((Folder() / "saved.sub").string());
    for (auto _ : state)
        form.SubtitleEdit->SaveToFile(target);
}
BENCHMARK(Save)->Unit(benchmark::kMillisecond);

void AwkLinearMap(benchmark::State& state)
{
    const std::string command =
        "awk '{ if (match($0, /^\\{[0-9]+\\}\\{[0-9]+\\}/)) { h = substr($0, 1, RLENGTH); "
        "split(h, a, /[{}]+/); printf \"{%d}{%d}%s\\n\", int((a[2] + 253) * 0.9575757575), "
        "int((a[3] + 253) * 0.9575757575), substr($0, RLENGTH + 1) } else print }' " +
        BigFile() + " > " + (Folder() / "awk.sub").string();
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("awk failed");
}
BENCHMARK(AwkLinearMap)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(Folder());
    return 0;
}
