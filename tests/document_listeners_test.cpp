// SPDX-License-Identifier: GPL-3.0-or-later
// Who follows the subtitle document hears of each change once, after it happened, in the order
// the listeners were added; a failed change tells nobody.
#include "common/error.h"
#include "subtitle/subtitle_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace cuemender {
namespace {

// Checks which notifications SubtitleDocument sends, to whom and in what order. Recorders write
// their name and the event into one log they share by reference, so the log shows the order
// between listeners as well as repeated or unwanted calls. The log has to outlive the recorders,
// and they have to stay alive while the document may still call them. Further tests read the
// document from inside a notification and let Connection objects end the listening.
struct Recorder : SubtitleDocument::Listener {
    Recorder(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void DocumentLoaded() override { log.push_back(name + " loaded"); }
    void LinesChanged() override { log.push_back(name + " lines"); }
    void EncodingChanged() override { log.push_back(name + " encoding"); }
    void HistoryChanged() override { log.push_back(name + " history"); }
    std::vector<std::string>& log;
    std::string name;
};

// Writes the bytes unchanged and returns the path, leaving removal to the caller. The name holds
// no process id, so each test passes a name of its own; an existing file of that name is replaced.
std::string WriteFile(const std::string& name, const std::string& bytes)
{
    const auto path = std::filesystem::temp_directory_path() / ("cuemender-listeners-" + name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

TEST(DocumentListeners, EachChangeIsToldOnceInOrder)
{
    SubtitleDocument document;
    std::vector<std::string> log;
    Recorder a(log, "a");
    Recorder b(log, "b");
    document.AddListener(&a);
    document.AddListener(&b);

    // The steps share one document and each starts from the state the one before left: undo needs
    // the conversion, and redo needs the undo. Reordering them changes what is expected. An empty
    // list in told means that nobody may hear anything.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> told;
    };
    const std::string path = WriteFile("a.sub", "{1}{2}one\r\n{3}{4}two\r\n");
    const Step steps[] = {
        {"load", [&] { document.Load(path); }, {"a loaded", "b loaded"}},
        {"convert",
         [&] {
             // A conversion gives one new text for each line of the document. The file has two
             // lines, so two texts are accepted here, while the single "x" further down throws.
             document.ApplyConversion({"{10}{20}one", "{30}{40}two"});
         },
         {"a lines", "b lines", "a history", "b history"}},
        {"undo", [&] { EXPECT_TRUE(document.UndoConversion()); }, {"a lines", "b lines", "a history", "b history"}},
        {"undo with nothing left", [&] { EXPECT_FALSE(document.UndoConversion()); }, {}},
        {"redo", [&] { EXPECT_TRUE(document.RedoConversion()); }, {"a lines", "b lines", "a history", "b history"}},
        {"encoding", [&] { document.SetEncoding("windows-1250"); }, {"a encoding", "b encoding"}},
        {"a count that differs", [&] { EXPECT_THROW(document.ApplyConversion({"x"}), Error); }, {}},
        {"a file that cannot be read", [&] { EXPECT_THROW(document.Load(path + ".missing"), Error); }, {}},
        {"clear", [&] { document.Clear(); }, {"a loaded", "b loaded"}},
    };
    for (const Step& step : steps) {
        // Emptied before each step, so the comparison covers this step alone and an extra or
        // repeated notification fails it.
        log.clear();
        step.act();
        EXPECT_EQ(log, step.told) << step.what;
    }
    // Clearing is told to listeners as a load, and the document then has no path.
    EXPECT_EQ(document.Path(), "");

    document.RemoveListener(&a);
    log.clear();
    document.Load(path);
    EXPECT_EQ(log, std::vector<std::string>{"b loaded"});
    EXPECT_EQ(document.Path(), path);
    std::filesystem::remove(path);
}

TEST(DocumentListeners, TheLinesAreNewWhenTheListenersAreTold)
{
    SubtitleDocument document;
    struct Reader : SubtitleDocument::Listener {
        explicit Reader(const SubtitleDocument& d) : document(d) {}
        // The line is copied during the call itself. If listeners were told before the lines were
        // replaced, seen would hold the old text and the checks below would fail.
        void LinesChanged() override { seen = document.Line(0); }
        const SubtitleDocument& document;
        std::string seen;
    } reader(document);
    document.AddListener(&reader);
    const std::string path = WriteFile("b.sub", "{1}{2}old\r\n");
    // A load is told through DocumentLoaded, which this listener does not override, so seen stays
    // empty until the conversion.
    document.Load(path);
    document.ApplyConversion({"{5}{6}new"});
    EXPECT_EQ(reader.seen, "{5}{6}new");
    document.UndoConversion();
    EXPECT_EQ(reader.seen, "{1}{2}old");
    std::filesystem::remove(path);
}

TEST(DocumentListeners, AConnectionTakesItsListenerOffWhenItGoes)
{
    SubtitleDocument document;
    std::vector<std::string> log;
    Recorder a(log, "a");
    Recorder b(log, "b");
    const std::string path = WriteFile("c.sub", "{1}{2}one\r\n");
    {
        const Connection kept = document.Connect(&a);
        Connection moved = document.Connect(&b);
        // At the closing brace both the moved-from connection and its taker are destroyed. The
        // load below must still reach b exactly once, so the move may neither drop the listener
        // nor add it a second time.
        const Connection taker = std::move(moved);  // one listening, not two, not none
        document.Load(path);
        EXPECT_EQ(log, (std::vector<std::string>{"a loaded", "b loaded"}));
    }
    log.clear();
    document.Load(path);
    // Both connections ended with the block, so a load of the same file now reaches neither
    // recorder, although both objects still exist.
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace cuemender
