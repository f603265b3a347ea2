// An output that another writer changes while the spider builder runs: a
// second window on the same file, an editor.

#include <array>
#include <fstream>
#include <map>
#include <optional>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "common/nastran_cards.h"
#include "nodehub3/core/bulk_data_model.h"
#include "nodehub3/core/main_code.h"
#include "nodehub3/core/output_lock.h"
#include "tests/nodehub3/core/deck_helpers.h"
#include "tests/nodehub3/core/pausing_model.h"
#include "tests/nodehub3/core/scripted_picker.h"
#include "tests/support/played_users.h"
#include "tests/support/recording_ui.h"
#include "tests/support/stoppable_child.h"

using namespace nodehub3;
using nodehub3_tests::PausingModel;
using nodehub3_tests::readFile;
using nodehub3_tests::rowIds;
using nodehub3_tests::ScriptedPicker;
using nodehub3_tests::smallLine;
using nodehub3_tests::TempFolder;

namespace {

// GRIDs 1-4 and element 7: the first spider is GRID 5 and RBE3 8.
const std::filesystem::path deck = std::filesystem::path(FIXTURES_DIR) / "nodehub3/three_nodes.bdf";

// What an earlier run left, and what another hand adds (without a line end at
// the close, as editors may leave it).
const std::string earlier =
    smallLine({"GRID", "5", "", "1.", "1.", "0."}) + smallLine({"CONM2", "8", "5", "", "1.0"});
const std::string byHand =
    smallLine({"GRID", "40", "", "9.", "9.", "9."}) + "CONM2         60      40             1.0";

// The cards of a file, as "GRID 5", "CONM2 8" and "RBE3 9 at 6 on 1 2 3".
std::vector<std::string> cardsOf(const std::filesystem::path& file)
{
    std::vector<std::string> cards;
    for (const common::BulkCard& card :
         common::parseBulkCards(nodehub3_tests::splitText(readFile(file)))) {
        std::string text = card.name + " " + card.data.at(0);
        if (card.name == "RBE3") {
            text += " at " + card.data.at(2) + " on";
            for (std::size_t k = 6; k < card.data.size(); ++k)
                text += " " + card.data[k];
        }
        cards.push_back(text);
    }
    return cards;
}

std::string writtenNote(int grid, int rbe3, const std::filesystem::path& output)
{
    return "GRID " + std::to_string(grid) + " and RBE3 " + std::to_string(rbe3)
           + " were written to " + output.string() + ".";
}

void append(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary | std::ios::app) << text;
}

extern "C" char** environ;

// Starts the writer of tests/nodehub3/writer with `arguments`, its standard
// output going to `out`, as the user `play` makes it (none: as this process
// is); 0 when it could not be started.
pid_t startWriter(const std::vector<std::string>& arguments, int out, bool (*play)() = nullptr)
{
    std::vector<std::string> words = {SPIDER_WRITER};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if ((!play || play()) && ::dup2(out, 1) == 1)
            ::execve(argv[0], argv.data(), environ);
        ::_exit(127);
    }
    return pid > 0 ? pid : 0;
}

// A writer of one spider on nodes 1 2 3 to `output`, as `play` makes it,
// stopped between the GRID and the RBE3, where it holds the output's lock;
// 0 when it ended first.
pid_t writerStoppedBeforeAnRbe3(const std::filesystem::path& output, bool (*play)() = nullptr)
{
    int said[2];
    if (::pipe2(said, O_CLOEXEC) != 0)
        return 0;
    const pid_t writer =
        startWriter({"--stop-before-rbe3", deck.string(), output.string(), "1", "1", "2", "3"}, said[1], play);
    ::close(said[1]);
    std::string told;
    for (char c = 0; ::read(said[0], &c, 1) == 1 && c != '\n';)
        told += c;
    ::close(said[0]);
    if (told == "stopped before an RBE3")
        return writer;
    if (writer != 0)
        ::waitpid(writer, nullptr, 0);
    return 0;
}

// The users of a team, with Debian's umask: what each makes is read-only to
// the other.
bool playOwner()
{
    ::umask(022);
    return testing_support::becomeOwner();
}
bool playMember()
{
    ::umask(022);
    return testing_support::becomeMember();
}

// What one writer printed: the notes of what was written, and its messages.
struct WriterLog {
    std::vector<std::pair<int, int>> spiders;  // GRID and RBE3 of each note
    std::vector<std::string> messages;
};

WriterLog readWriterLog(const std::filesystem::path& log)
{
    WriterLog read;
    std::istringstream lines(readFile(log));
    for (std::string line; std::getline(lines, line);) {
        int grid = 0;
        int rbe3 = 0;
        if (std::sscanf(line.c_str(), "written: GRID %d and RBE3 %d were written", &grid, &rbe3) == 2)
            read.spiders.emplace_back(grid, rbe3);
        else
            read.messages.push_back(line);
    }
    return read;
}

}  // namespace

// A user whose answers first look whether the output's lock is free while
// the question is open; `whileAsked` runs then. A wait for the lock is given
// up at once.
struct LockProbingUi : testing_support::RecordingUi {
    LockProbingUi() { waitLimit = std::chrono::milliseconds(0); }

    common::Answer ask(const std::string& text, const std::string& caption,
                       common::Buttons buttons) override
    {
        {
            OutputLock probe;
            testing_support::RecordingUi noWait;
            noWait.waitLimit = std::chrono::milliseconds(0);
            std::string error;
            lockFreeWhileAsked.push_back(probe.take(output, noWait, error));
        }
        if (whileAsked)
            whileAsked();
        return RecordingUi::ask(text, caption, buttons);
    }
    std::filesystem::path output;
    std::vector<bool> lockFreeWhileAsked;
    std::function<void()> whileAsked;
};

// Another nodehub3 holds the output's lock when a spider is to be written:
// the model waits, says what for, and then follows what the other wrote, its
// cards kept and its ids not taken again. The lock file goes with the last
// lock; one that a crashed process left behind blocks nobody.
TEST(SharedOutput, AWriteWaitsForAnotherNodehub3AndFollowsWhatItWrote)
{
    for (const bool leftByACrash : {false, true}) {
        SCOPED_TRACE(leftByACrash ? "a lock file left by a crash" : "another holds the lock");
        TempFolder folder;
        const std::filesystem::path output = folder.write("out.bdf", earlier);
        const std::filesystem::path lockFile = OutputLock::lockFileOf(output);
        EXPECT_EQ(lockFile, folder.path() / ".out.bdf.lock");
        testing_support::RecordingUi ui;
        ScriptedPicker picker;
        BulkDataModel model(picker, &ui);
        ASSERT_TRUE(model.read(deck));
        ASSERT_TRUE(model.setOutput(output, OutputUse::AddTo));
        OutputLock other;
        std::string error;
        if (leftByACrash)
            folder.write(lockFile.filename(), "");
        else
            ASSERT_TRUE(other.take(output, common::SilentUi::instance(), error)) << error;
        ui.whileWaiting = [&] {
            append(output, byHand);
            other.release();
        };
        picker.answers = {{1, 2, 3}};
        MainCode(model, ui);

        const std::vector<std::string> awaited = {"Waiting for another program to finish writing \"" + output.string() + "\"."};
        EXPECT_EQ(ui.waits, leftByACrash ? std::vector<std::string>() : awaited);
        const std::vector<std::string> alone = {"GRID 5", "CONM2 8", "GRID 6",
                                                "RBE3 9 at 6 on 1 2 3"};
        const std::vector<std::string> afterTheOther = {
            "GRID 5", "CONM2 8", "GRID 40", "CONM2 60", "GRID 41", "RBE3 61 at 41 on 1 2 3"};
        EXPECT_EQ(cardsOf(output), leftByACrash ? alone : afterTheOther);
        EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
        EXPECT_FALSE(std::filesystem::exists(lockFile));
    }
}

// Run folders that link one shared output: a spider added to it through one
// link goes into the shared file, which both links still name, and waits for
// a nodehub3 that writes it through the other link: its lock is beside the
// file written.
TEST(SharedOutput, AnOutputLinkedFromSeveralFoldersIsWrittenThroughItsLinks)
{
    TempFolder folder;
    const std::filesystem::path shared = folder.write("shared.bdf", earlier);
    std::vector<std::filesystem::path> links;
    for (const char* run : {"run1", "run2"}) {
        std::filesystem::create_directory(folder.path() / run);
        links.push_back(folder.path() / run / "out.bdf");
        std::filesystem::create_symlink("../shared.bdf", links.back());
    }
    const std::filesystem::path lockFile = folder.path() / ".shared.bdf.lock";
    EXPECT_EQ(OutputLock::lockFileOf(links[0]), lockFile);
    testing_support::RecordingUi ui;
    ScriptedPicker picker;
    BulkDataModel model(picker, &ui);
    ASSERT_TRUE(model.read(deck));
    ASSERT_TRUE(model.setOutput(links[0], OutputUse::AddTo));
    OutputLock other;
    std::string error;
    ASSERT_TRUE(other.take(links[1], common::SilentUi::instance(), error)) << error;
    ui.whileWaiting = [&] {
        append(shared, byHand);
        other.release();
    };
    picker.answers = {{1, 2, 3}};
    MainCode(model, ui);

    EXPECT_EQ(ui.waits,
              std::vector<std::string>{"Waiting for another program to finish writing \"" + links[0].string() + "\"."});
    for (const std::filesystem::path& link : links)
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << link;
    EXPECT_EQ(cardsOf(shared), (std::vector<std::string>{"GRID 5", "CONM2 8", "GRID 40", "CONM2 60",
                                                         "GRID 41", "RBE3 61 at 41 on 1 2 3"}));
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    EXPECT_FALSE(std::filesystem::exists(lockFile));
}

// A wait given up writes nothing and says why; a question about the output
// is asked with the lock free, so that another window need not wait for the
// user's answer.
TEST(SharedOutput, AWaitGivenUpWritesNothingAndAQuestionLeavesTheLockFree)
{
    TempFolder folder;
    const std::filesystem::path output = folder.write("out.bdf", earlier);
    LockProbingUi ui;
    ui.output = output;
    ui.scriptAnswers({common::Answer::Yes});
    ScriptedPicker picker;
    BulkDataModel model(picker, &ui);
    ASSERT_TRUE(model.read(deck));
    ASSERT_TRUE(model.setOutput(output, OutputUse::Replace));
    picker.answers = {{1, 2, 3}, {1, 2, 4}};
    OutputLock other;
    std::string error;
    picker.onPick = [&] {
        if (picker.titles.size() == 1)
            append(output, byHand);
        else
            ASSERT_TRUE(other.take(output, common::SilentUi::instance(), error)) << error;
    };
    MainCode(model, ui);

    EXPECT_EQ(ui.lockFreeWhileAsked, std::vector<bool>{true});
    EXPECT_EQ(cardsOf(output), (std::vector<std::string>{"GRID 5", "CONM2 8", "GRID 40", "CONM2 60",
                                                         "GRID 41", "RBE3 61 at 41 on 1 2 3"}));
    // The user who stopped waiting is told once.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Nothing was written to \"" + output.string()
                                       + "\": another program is writing it, and the wait for it "
                                         "was given up.");
    EXPECT_EQ(ui.waits.size(), 1u);
}

// Between a spider's GRID and its RBE3 another hand changes the output,
// and while the user is asked about it another nodehub3 takes the lock: the
// user who stops waiting for it is told once that nothing was written, and
// the file holds what the other hand left, without the GRID.
TEST(SharedOutput, AWaitGivenUpBetweenAGridAndItsRbe3WritesNeither)
{
    TempFolder folder;
    const std::filesystem::path output = folder.path() / "out.bdf";
    LockProbingUi ui;
    ui.output = output;
    ui.scriptAnswers({common::Answer::Yes});
    ScriptedPicker picker;
    BulkDataModel model(picker, &ui);
    ASSERT_TRUE(model.read(deck));
    ASSERT_TRUE(model.setOutput(output, OutputUse::Replace));
    PausingModel pausing(model);
    pausing.between = [&] { append(output, byHand); };
    OutputLock other;
    std::string error;
    ui.whileAsked = [&] { EXPECT_TRUE(other.take(output, common::SilentUi::instance(), error)) << error; };
    picker.answers = {{1, 2, 3}};
    MainCode(pausing, ui);

    EXPECT_EQ(readFile(output), byHand);
    EXPECT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.waits.size(), 1u);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Nothing was written to \"" + output.string()
                                       + "\": another program is writing it, and the wait for it "
                                         "was given up.");
    EXPECT_EQ(picker.written, (std::vector<std::string>{"", ""}));
}

// A nodehub3 killed (kill -9) between where it makes a spider's GRID and its
// RBE3 leaves the output as it was, without the GRID; the next nodehub3
// writes it anew, whole.
TEST(SharedOutput, AWriterKilledBetweenAGridAndItsRbe3LeavesNeither)
{
    TempFolder folder;
    const std::filesystem::path output = folder.write("out.bdf", earlier);
    const pid_t writer = writerStoppedBeforeAnRbe3(output);
    ASSERT_NE(writer, 0);
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    EXPECT_EQ(readFile(output), earlier);

    testing_support::RecordingUi ui;
    ScriptedPicker picker;
    BulkDataModel model(picker, &ui);
    ASSERT_TRUE(model.read(deck));
    ASSERT_TRUE(model.setOutput(output, OutputUse::AddTo));
    picker.answers = {{1, 2, 4}};
    MainCode(model, ui);
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    EXPECT_EQ(cardsOf(output),
              (std::vector<std::string>{"GRID 5", "CONM2 8", "GRID 6", "RBE3 9 at 6 on 1 2 4"}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

// In an output folder a team shares, a nodehub3 of one user killed while it
// holds the output's lock leaves its lock file, which is read-only to the
// other users: the next nodehub3, of another user of the team, writes its
// spider all the same.
TEST(SharedOutput, ALockFileLeftByAnotherUsersNodehub3BlocksNobody)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can play the users of a team";
    TempFolder folder;
    const std::filesystem::path team = folder.path() / "team";
    std::filesystem::create_directory(team);
    ASSERT_EQ(::chown(team.c_str(), 0, testing_support::ownersGroup), 0);
    ASSERT_EQ(::chmod(team.c_str(), 02775), 0);
    const std::filesystem::path output = folder.write("team/out.bdf", earlier);
    ASSERT_EQ(::chown(output.c_str(), testing_support::owner, testing_support::ownersGroup), 0);
    ASSERT_EQ(::chmod(output.c_str(), 0664), 0);

    const pid_t killed = writerStoppedBeforeAnRbe3(output, playOwner);
    ASSERT_NE(killed, 0);
    ::kill(killed, SIGKILL);
    ::waitpid(killed, nullptr, 0);
    struct stat lockFile {};
    ASSERT_EQ(::stat(OutputLock::lockFileOf(output).c_str(), &lockFile), 0);
    EXPECT_EQ(lockFile.st_uid, testing_support::owner);

    const std::filesystem::path log = folder.path() / "member.log";
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(out, 0);
    const pid_t next = startWriter({deck.string(), output.string(), "1", "1", "2", "4"}, out, playMember);
    ::close(out);
    ASSERT_NE(next, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(next, &status, 0), next);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const WriterLog written = readWriterLog(log);
    EXPECT_EQ(written.messages, std::vector<std::string>());
    EXPECT_EQ(written.spiders, (std::vector<std::pair<int, int>>{{6, 9}}));
    EXPECT_EQ(cardsOf(output), (std::vector<std::string>{"GRID 5", "CONM2 8", "GRID 6", "RBE3 9 at 6 on 1 2 4"}));
}

// An output its owner made read-only between two spiders is not written over:
// the next spider is refused, naming the file, which stays as it was.
TEST(SharedOutput, AnOutputMadeReadOnlyIsNotWrittenOver)
{
    for (const OutputUse use : {OutputUse::Replace, OutputUse::AddTo}) {
        TempFolder folder;
        const std::filesystem::path output = folder.write("out.bdf", earlier);
        testing_support::RecordingUi ui;
        ScriptedPicker picker;
        BulkDataModel model(picker, &ui);
        ASSERT_TRUE(model.read(deck));
        ASSERT_TRUE(model.setOutput(output, use));
        picker.answers = {{1, 2, 3}, {1, 2, 4}};
        std::string madeReadOnly;
        picker.onPick = [&] {
            if (picker.titles.size() == 2) {
                std::filesystem::permissions(output, std::filesystem::perms::owner_read
                                                         | std::filesystem::perms::group_read
                                                         | std::filesystem::perms::others_read);
                madeReadOnly = readFile(output);
            }
        };
        MainCode(model, ui);

        EXPECT_EQ(readFile(output), madeReadOnly);
        EXPECT_EQ(cardsOf(output).size(), use == OutputUse::Replace ? 2u : 4u);
        const int node = use == OutputUse::Replace ? 6 : 7;
        std::vector<std::string> messages;
        for (const testing_support::ShownMessage& message : ui.messages)
            messages.push_back(message.text);
        EXPECT_EQ(messages,
                  (std::vector<std::string>{
                      "Cannot write \"" + output.string() + "\": the file is read-only.",
                      "The RBE3 element " + std::to_string(node + 3) + " on the new node "
                          + std::to_string(node)
                          + " could not be stored. No RBE3 spider was made for this selection."}));
        EXPECT_EQ(std::filesystem::status(output).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::group_read
                      | std::filesystem::perms::others_read);
    }
}

// A writer killed between its copy of the output and the rename (kill -9)
// leaves the copy beside the output, named for its process; the next
// nodehub3 that writes the output removes it. A copy whose writer still runs
// stays.
TEST(SharedOutput, ACopyLeftByAKilledWriterGoesWithTheNextWrite)
{
    TempFolder folder;
    const std::filesystem::path output = folder.write("out.bdf", earlier);
    testing_support::StoppableChild writerProcess([&](testing_support::StoppableChild& self) {
        common::AtomicFile copy(output);
        copy.write(earlier + byHand);
        if (copy.finish())
            self.stop();
    });
    const pid_t writer = writerProcess.pid();
    ASSERT_GT(writer, 0);
    const bool written = writerProcess.stopped();
    const auto copiesOfTheWriter = [&] {
        const std::string head = ".out.bdf." + std::to_string(writer) + "@";
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            if (entry.path().filename().string().starts_with(head))
                names.push_back(entry.path().filename().string());
        return names;
    };
    const std::vector<std::string> copies = copiesOfTheWriter();

    testing_support::RecordingUi ui;
    ScriptedPicker picker;
    BulkDataModel model(picker, &ui);
    ASSERT_TRUE(model.read(deck));
    ASSERT_TRUE(model.setOutput(output, OutputUse::AddTo));
    picker.answers = {{1, 2, 3}};
    MainCode(model, ui);
    const std::vector<std::string> whileItRuns = copiesOfTheWriter();
    writerProcess.kill();
    ASSERT_TRUE(written);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readFile(folder.path() / copies[0]), earlier + byHand);
    EXPECT_EQ(whileItRuns, copies);

    picker.answers = {{1, 2, 4}};
    MainCode(model, ui);
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    EXPECT_EQ(cardsOf(output), (std::vector<std::string>{"GRID 5", "CONM2 8", "GRID 6", "RBE3 9 at 6 on 1 2 3",
                                                         "GRID 7", "RBE3 10 at 7 on 1 2 4"}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

// Two processes add spiders to one output of 2 MB as fast as they can, as two
// windows whose users press OK together: every spider each was told it wrote
// is in the file once, its RBE3 on its own GRID at its own centroid, and no
// write was refused.
TEST(SharedOutput, TwoProcessesWritingAtOnceKeepEverySpiderWithItsOwnGrid)
{
    TempFolder folder;
    std::string earlierGrids;
    for (int k = 0; k < 40000; ++k)
        earlierGrids += smallLine({"GRID", std::to_string(1000001 + k), "", "7.", "7.", "7."});
    const std::filesystem::path output = folder.write("out.bdf", earlierGrids);
    constexpr int spiders = 12;
    struct Writer {
        std::vector<std::string> nodes;
        std::array<double, 3> centroid;
        std::filesystem::path log;
        pid_t pid = 0;
    };
    Writer writers[] = {{{"1", "2", "3"}, {1.0, 1.0, 0.0}, folder.path() / "a.log"},
                        {{"2", "3", "4"}, {8.0 / 3, 8.0 / 3, 5.0 / 3}, folder.path() / "b.log"}};
    for (Writer& writer : writers) {
        std::vector<std::string> arguments = {deck.string(), output.string(),
                                              std::to_string(spiders)};
        arguments.insert(arguments.end(), writer.nodes.begin(), writer.nodes.end());
        const int log = ::open(writer.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(log, 0);
        writer.pid = startWriter(arguments, log);
        ::close(log);
        ASSERT_NE(writer.pid, 0);
    }
    for (const Writer& writer : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(writer.pid, &status, 0), writer.pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    std::map<int, std::vector<std::array<double, 3>>> grids;  // of the new ids
    std::map<int, std::vector<std::vector<std::string>>> rbe3s;  // reference node, then nodes
    for (const common::BulkCard& card :
         common::parseBulkCards(nodehub3_tests::splitText(readFile(output)))) {
        const int id = static_cast<int>(card.integer(0).value_or(0));
        if (card.name == "GRID" && id > 1040000)
            grids[id].push_back({*card.real(2), *card.real(3), *card.real(4)});
        if (card.name == "RBE3") {
            std::vector<std::string> fields = {card.data.at(2)};
            fields.insert(fields.end(), card.data.begin() + 6, card.data.end());
            rbe3s[id].push_back(fields);
        }
    }
    std::size_t told = 0;
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.log.filename().string());
        const WriterLog log = readWriterLog(writer.log);
        EXPECT_EQ(log.messages, std::vector<std::string>());
        EXPECT_EQ(log.spiders.size(), std::size_t{spiders});
        told += log.spiders.size();
        for (const auto& [grid, rbe3] : log.spiders) {
            SCOPED_TRACE("GRID " + std::to_string(grid) + ", RBE3 " + std::to_string(rbe3));
            ASSERT_EQ(grids[grid].size(), 1u);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(grids[grid][0][k], writer.centroid[k], 1e-9);
            ASSERT_EQ(rbe3s[rbe3].size(), 1u);
            std::vector<std::string> expected = {std::to_string(grid)};
            expected.insert(expected.end(), writer.nodes.begin(), writer.nodes.end());
            EXPECT_EQ(rbe3s[rbe3][0], expected);
        }
    }
    EXPECT_EQ(grids.size(), told);
    EXPECT_EQ(rbe3s.size(), told);
    EXPECT_EQ(readFile(output).substr(0, earlierGrids.size()), earlierGrids);
}

// Two windows add to one output, each while the other has a selection open:
// each follows what the other wrote, so the file keeps every card of both and
// no id is taken twice, and each offers the other's GRIDs.
TEST(SharedOutput, TwoModelsAddingToOneOutputKeepEveryCardOfBoth)
{
    TempFolder folder;
    const std::filesystem::path output = folder.write("out.bdf", earlier);
    testing_support::RecordingUi ui;
    ScriptedPicker pickerA;
    ScriptedPicker pickerB;
    BulkDataModel a(pickerA, &ui);
    BulkDataModel b(pickerB, &ui);
    for (BulkDataModel* model : {&a, &b}) {
        ASSERT_TRUE(model->read(deck));
        ASSERT_TRUE(model->setOutput(output, OutputUse::AddTo));
    }
    pickerA.answers = {{1, 2, 3}, {1, 2, 4}};
    pickerB.answers = {{2, 3, 4}};
    pickerA.onPick = [&] {
        if (pickerA.titles.size() == 2)
            MainCode(b, ui);
    };
    MainCode(a, ui);
    pickerB.answers = {{1, 3, 4}};
    MainCode(b, ui);

    EXPECT_EQ(readFile(output).substr(0, earlier.size()), earlier);
    EXPECT_EQ(cardsOf(output), (std::vector<std::string>{
                                   "GRID 5", "CONM2 8",                        // earlier
                                   "GRID 6", "RBE3 9 at 6 on 1 2 3",           // a
                                   "GRID 7", "RBE3 10 at 7 on 2 3 4",          // b
                                   "GRID 8", "RBE3 11 at 8 on 1 2 4",          // a
                                   "GRID 9", "RBE3 12 at 9 on 1 3 4"}));       // b
    EXPECT_EQ(pickerA.written,
              (std::vector<std::string>{"", writtenNote(6, 9, output), writtenNote(8, 11, output)}));
    EXPECT_EQ(pickerB.written, (std::vector<std::string>{"", writtenNote(7, 10, output), "",
                                                         writtenNote(9, 12, output)}));
    EXPECT_EQ(rowIds(pickerA.shown.back()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    EXPECT_TRUE(ui.questions.empty());
}

// Another hand adds cards between two writes: they stay byte for byte and
// their ids are not taken. A file the program replaced is added to only when
// the user agrees; "No" writes nothing and leaves the file as the hand left it.
TEST(SharedOutput, CardsAddedByAnotherHandBetweenTwoWritesStay)
{
    struct Case {
        const char* what;
        OutputUse use;
        common::Answer answer;  // to the question for a replaced file
        std::vector<std::string> cards;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"added to", OutputUse::AddTo, common::Answer::No,
         {"GRID 5", "CONM2 8", "GRID 6", "RBE3 9 at 6 on 1 2 3", "GRID 40", "CONM2 60", "GRID 41",
          "RBE3 61 at 41 on 1 2 4"},
         {}},
        {"replaced, then added to", OutputUse::Replace, common::Answer::Yes,
         {"GRID 5", "RBE3 8 at 5 on 1 2 3", "GRID 40", "CONM2 60", "GRID 41",
          "RBE3 61 at 41 on 1 2 4"},
         {}},
        {"replaced, nothing more written", OutputUse::Replace, common::Answer::No,
         {"GRID 5", "RBE3 8 at 5 on 1 2 3", "GRID 40", "CONM2 60"},
         {"Nothing was written to \"<out>\": another program or window has changed it, and its "
          "cards are kept.",
          "The new node 6 could not be stored. No RBE3 spider was made for this selection."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::filesystem::path output = folder.write("out.bdf", earlier);
        testing_support::RecordingUi ui;
        ui.scriptAnswers({c.answer});
        ScriptedPicker picker;
        BulkDataModel model(picker, &ui);
        ASSERT_TRUE(model.read(deck));
        ASSERT_TRUE(model.setOutput(output, c.use));
        picker.answers = {{1, 2, 3}, {1, 2, 4}};
        std::string leftByHand;
        picker.onPick = [&] {
            if (picker.titles.size() == 2) {
                append(output, byHand);
                leftByHand = readFile(output);
            }
        };
        MainCode(model, ui);

        EXPECT_EQ(readFile(output).substr(0, leftByHand.size()), leftByHand);
        EXPECT_EQ(cardsOf(output), c.cards);
        std::vector<std::string> messages;
        for (const testing_support::ShownMessage& message : ui.messages)
            messages.push_back(message.text);
        std::vector<std::string> expected = c.messages;
        if (!expected.empty())
            expected[0].replace(expected[0].find("<out>"), 5, output.string());
        EXPECT_EQ(messages, expected);
        ASSERT_EQ(ui.questions.size(), c.use == OutputUse::Replace ? 1u : 0u);
        if (c.use == OutputUse::Replace) {
            EXPECT_EQ(ui.questions[0].text,
                      "\"" + output.string()
                          + "\" has changed since nodehub3 last wrote it: another program or "
                            "window has written to it, and writing it anew would drop their "
                            "cards. Add the new cards after what it holds now, with ids that are "
                            "free in it as well?\n\"No\" writes nothing.");
        }
    }
}

// A file chosen to be replaced that another writer changes before the first
// write is not replaced unasked: "Yes" adds to what it holds then, "No" writes
// nothing and asks again at the next selection.
TEST(SharedOutput, AFileChangedSinceItWasChosenToBeReplacedIsNotReplacedUnasked)
{
    for (const common::Answer answer : {common::Answer::Yes, common::Answer::No}) {
        TempFolder folder;
        const std::filesystem::path output = folder.write("out.bdf", earlier);
        testing_support::RecordingUi ui;
        ui.scriptAnswers({answer, common::Answer::No});
        ScriptedPicker picker;
        BulkDataModel model(picker, &ui);
        ASSERT_TRUE(model.read(deck));
        ASSERT_TRUE(model.setOutput(output, OutputUse::Replace));
        picker.answers = {{1, 2, 3}, {1, 2, 4}};
        picker.onPick = [&] {
            if (picker.titles.size() == 1)
                append(output, byHand);
        };
        MainCode(model, ui);

        if (answer == common::Answer::Yes) {
            EXPECT_EQ(cardsOf(output),
                      (std::vector<std::string>{"GRID 5", "CONM2 8", "GRID 40", "CONM2 60", "GRID 41",
                                                "RBE3 61 at 41 on 1 2 3", "GRID 42",
                                                "RBE3 62 at 42 on 1 2 4"}));
            EXPECT_EQ(ui.questions.size(), 1u);
        } else {
            EXPECT_EQ(readFile(output), earlier + byHand);
            EXPECT_EQ(ui.questions.size(), 2u);
            EXPECT_EQ(ui.messages.size(), 4u);
        }
        ASSERT_FALSE(ui.questions.empty());
        EXPECT_EQ(ui.questions[0].text,
                  "\"" + output.string()
                      + "\" has changed since it was chosen to be replaced: another program or "
                        "window has written to it, and replacing it would drop their cards. Add "
                        "the new cards after what it holds now, with ids that are free in it as "
                        "well?\n\"No\" writes nothing.");
    }
}

// A change that cannot be added to, as at "Add to it", is refused with its
// reason and the file left as it is; once mended, the next selection is
// written after it.
TEST(SharedOutput, AChangeThatCannotBeAddedToIsRefusedUntilMended)
{
    TempFolder folder;
    const std::filesystem::path output = folder.write("out.bdf", earlier);
    testing_support::RecordingUi ui;
    ScriptedPicker picker;
    BulkDataModel model(picker, &ui);
    ASSERT_TRUE(model.read(deck));
    ASSERT_TRUE(model.setOutput(output, OutputUse::AddTo));
    picker.answers = {{1, 2, 3}, {1, 2, 4}, {1, 3, 4}};
    std::string ended;
    picker.onPick = [&] {
        if (picker.titles.size() == 2) {
            append(output, "ENDDATA\n");
            ended = readFile(output);
        } else if (picker.titles.size() == 3) {
            EXPECT_EQ(readFile(output), ended) << "the refused pass wrote nothing";
            folder.write("out.bdf", ended.substr(0, ended.size() - 8) + byHand);
        }
    };
    MainCode(model, ui);

    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, "Cannot add the new cards to \"" + output.string()
                                       + "\", which another program or window has changed: its "
                                         "bulk data ends with ENDDATA, after which Nastran reads "
                                         "no card.");
    EXPECT_EQ(ui.messages[1].text,
              "The new node 7 could not be stored. No RBE3 spider was made for this selection.");
    EXPECT_EQ(cardsOf(output),
              (std::vector<std::string>{"GRID 5", "CONM2 8", "GRID 6", "RBE3 9 at 6 on 1 2 3",
                                        "GRID 40", "CONM2 60", "GRID 41",
                                        "RBE3 61 at 41 on 1 3 4"}));
}
