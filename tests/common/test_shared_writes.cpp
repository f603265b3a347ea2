// Files that others write too: another process writing the same set, a
// program that takes no turns, names that are symbolic links shared by
// several folders, files of other users and groups.

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "common/atomic_file_set.h"
#include "common/writer_lock.h"
#include "tests/support/recording_ui.h"
#include "tests/support/stoppable_child.h"
#include "tests/support/writing_folder.h"

using namespace common;
namespace fs = std::filesystem;
using testing_support::StoppableChild;

namespace {

using SharedWriting = testing_support::WritingFolderTest;

// The six files of one "DownWash - Force" family.
const std::vector<std::string> family = {"run.dat_wing_1.10", "run.dat_wing_1.10_WKK", "run.dat_wing_0.90",
                                         "run.dat_wing_0.90_WKK", "run.dat", "run.dat_WKK"};

// What a commit ended with, as a child tells it.
std::string outcomeOf(AtomicFileSet& files, CoreUi& ui = SilentUi::instance())
{
    return files.commit(ui) ? "committed" : files.error();
}

// A user interface whose wait for another writer writes down what it waits
// for and pauses there until the test lets it go on; then it waits as a
// writer nobody watches.
struct PausingWait : SilentUi {
    PausingWait(StoppableChild& self, fs::path told) : self(self), told(std::move(told)) {}
    WriterWait waitForWriter(const std::string& awaited, const std::function<bool()>& free) override
    {
        std::ofstream(told) << awaited;
        self.pause();
        return SilentUi::waitForWriter(awaited, free);
    }
    StoppableChild& self;
    fs::path told;
};

}  // namespace

// Two processes write the same set of files at once: the second waits while
// the first puts its files in place, then writes all of its own, so the set
// is one writer's whole and both are told they succeeded. The second names
// the files in the other order and still waits for the lock that comes first
// by name: every writer takes them in one order, and two sets that share
// files cannot each hold what the other waits for.
TEST_F(SharedWriting, TwoWritersOfOneSetTakeTurns)
{
    const fs::path told = folder / "told";
    fs::create_directory(told);
    for (const std::string& name : {family[0], family[4]})
        spit(folder / name, "old " + name);

    StoppableChild first([&](StoppableChild& self) {
        AtomicFileSet files;
        std::size_t steps = 0;
        // Before its third rename: two of its files are in place.
        files.setStepHook([&] {
            if (steps++ == family.size() + 2)
                self.pause();
        });
        for (const std::string& name : family)
            files.file(folder / name).write("first " + name);
        std::ofstream(told / "first") << outcomeOf(files);
    });
    ASSERT_TRUE(first.stopped());
    StoppableChild second([&](StoppableChild& self) {
        AtomicFileSet files;
        PausingWait wait(self, told / "awaited");
        for (auto name = family.rbegin(); name != family.rend(); ++name)
            files.file(folder / *name).write("second " + *name);
        std::ofstream(told / "second") << outcomeOf(files, wait);
    });
    const bool waited = second.stopped();
    EXPECT_TRUE(waited) << "the second wrote while the first was putting its files in place";
    ASSERT_TRUE(first.resume());
    EXPECT_FALSE(first.stopped());
    if (waited) {
        ASSERT_TRUE(second.resume());
    }
    EXPECT_FALSE(second.stopped());
    first.kill();
    second.kill();

    EXPECT_EQ(slurp(told / "first"), "committed");
    EXPECT_EQ(slurp(told / "second"), "committed");
    for (const std::string& name : family)
        EXPECT_EQ(slurp(folder / name), "second " + name) << name;
    EXPECT_EQ(slurp(told / "awaited"),
              "Waiting for another program to finish writing \"" + (folder / "run.dat").string() + "\".");
    std::vector<std::string> expected = family;
    expected.push_back("told");
    EXPECT_EQ(othersThan(expected), std::vector<std::string>());
}

// A set writer that finds another's lock waits through its user interface,
// which is told what for, never from the work the commit runs aside: a lock
// freed meanwhile lets the set in; a wait given up on its time limit, or
// stopped by the user, writes none of the files and says which of the two
// ended it; what the writer made beside them goes.
TEST_F(SharedWriting, ASetWriterWaitsThroughItsUserInterface)
{
    const fs::path a = folder / "a.dat";
    const fs::path b = folder / "b.dat";
    const std::string refusal = "Nothing was written to \"" + b.string() + "\": another program is writing it, and ";
    const struct {
        const char* what;
        bool freed, stopped;
        std::string error;
    } cases[] = {
        {"freed meanwhile", true, false, ""},
        {"given up", false, false, refusal + "the wait for it was given up."},
        {"stopped by the user", false, true, refusal + "you stopped the wait for it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        spit(a, "old a");
        WriterLock other;
        std::string error;
        ASSERT_TRUE(other.take(b, "another program", SilentUi::instance(), error)) << error;
        testing_support::RecordingUi ui;
        ui.waitLimit = std::chrono::milliseconds(0);
        if (c.freed)
            ui.whileWaiting = [&] { other.release(); };
        if (c.stopped) {
            ui.waitLimit = std::chrono::seconds(10);  // the user ends it first
            ui.cancelWhileWaiting();
        }

        AtomicFileSet files;
        files.file(a).write("new a");
        files.file(b).write("new b");
        EXPECT_EQ(files.commit(ui), c.freed);
        EXPECT_EQ(ui.waits, std::vector<std::string>{"Waiting for another program to finish writing \"" + b.string()
                                                     + "\"."});
        EXPECT_EQ(ui.callsFromAside, 0u);
        EXPECT_GT(ui.asideRuns, 0u);
        if (c.freed) {
            EXPECT_EQ(slurp(a), "new a");
            EXPECT_EQ(slurp(b), "new b");
            EXPECT_EQ(othersThan({"a.dat", "b.dat"}), std::vector<std::string>());
            fs::remove(b);
            continue;
        }
        EXPECT_EQ(files.error(), c.error);
        EXPECT_EQ(files.failedTarget(), b);
        EXPECT_EQ(slurp(a), "old a");
        EXPECT_EQ(othersThan({"a.dat", ".b.dat.lock"}), std::vector<std::string>());
        other.release();
        EXPECT_EQ(entries(), 1u);
    }
}

// The wait that no window watches ends as soon as the file is free, gives up
// on its time limit and stops at once when the user asks the command to stop,
// however long its limit.
TEST(UnwatchedWait, EndsWhenFreeOnItsLimitOrWhenTheUserStopsIt)
{
    testing_support::RecordingUi ui;
    int looks = 0;
    EXPECT_EQ(waitUnwatched(ui, std::chrono::hours(1), [&] { return ++looks == 3; }), WriterWait::Free);
    EXPECT_EQ(looks, 3);
    EXPECT_EQ(waitUnwatched(ui, std::chrono::milliseconds(0), [] { return false; }), WriterWait::GivenUp);
    ui.cancelAfterSteps(0);
    EXPECT_EQ(waitUnwatched(ui, std::chrono::seconds(10), [] { return false; }), WriterWait::Stopped);
    EXPECT_EQ(waitUnwatched(ui, std::chrono::hours(1), [] { return true; }), WriterWait::Free);
}

// A set fails at its fourth rename while a program that takes no turns has
// written two of the three files it had put in place: those keep what that
// program wrote, also the one that was new to the set, and the error names
// them; the third, which still holds the set's file, gets its old contents
// back.
TEST_F(SharedWriting, AFailedSetPutsBackOnlyTheNamesThatStillHoldItsFiles)
{
    const fs::path told = folder / "told";
    fs::create_directory(told);
    spit(folder / "a.dat", "old a");
    spit(folder / "c.dat", "old c");
    StoppableChild set([&](StoppableChild& self) {
        AtomicFileSet files;
        int steps = 0;
        files.setStepHook([&] {
            if (steps++ == 4 + 3)
                self.pause();
        });
        for (const char* name : {"a.dat", "b.dat", "c.dat", "taken"})
            files.file(folder / name).write(std::string("set ") + name);
        fs::create_directory(folder / "taken");  // its rename fails
        std::ofstream(told / "set") << outcomeOf(files);
    });
    ASSERT_TRUE(set.stopped());
    StoppableChild other([&](StoppableChild&) {
        std::string error;
        for (const char* name : {"a.dat", "b.dat"})
            if (!writeFileAtomically(folder / name, std::string("other ") + name, error))
                std::ofstream(told / "other") << error;
    });
    EXPECT_FALSE(other.stopped());
    other.kill();
    ASSERT_TRUE(set.resume());
    EXPECT_FALSE(set.stopped());
    set.kill();

    EXPECT_FALSE(fs::exists(told / "other")) << slurp(told / "other");
    EXPECT_EQ(slurp(told / "set"), "Cannot replace \"" + (folder / "taken").string() + "\": " + std::strerror(EISDIR) + "; \""
                                       + (folder / "a.dat").string() + "\" and \"" + (folder / "b.dat").string()
                                       + "\" were left as another program wrote them meanwhile");
    EXPECT_EQ(slurp(folder / "a.dat"), "other a.dat");
    EXPECT_EQ(slurp(folder / "b.dat"), "other b.dat");
    EXPECT_EQ(slurp(folder / "c.dat"), "old c");
    EXPECT_EQ(othersThan({"a.dat", "b.dat", "c.dat", "taken", "told"}), std::vector<std::string>());
}

// A name that is a symbolic link (a run folder's link to a shared file) is
// written through it and stays a link: the file its links end at gets the
// new contents, or is made where the last link names none yet, by one write
// and by a set, and what dead writers left beside that file goes. A set that
// fails gives it its old contents back, through the link.
TEST_F(SharedWriting, ALinkIsWrittenThroughAndStays)
{
    const fs::path shared = folder / "shared";
    const fs::path run = folder / "run";
    const fs::path named = run / "model.dat";
    const struct Layout {
        const char* what;
        std::vector<std::pair<fs::path, fs::path>> links;  // name, what it holds
        fs::path end;  // the file written
        bool endExists;
    } layouts[] = {
        {"relative", {{named, "../shared/model.dat"}}, shared / "model.dat", true},
        {"absolute", {{named, shared / "model.dat"}}, shared / "model.dat", true},
        {"chain", {{named, "../shared/link.dat"}, {shared / "link.dat", "model.dat"}}, shared / "model.dat", true},
        {"dangling", {{named, "../shared/new.dat"}}, shared / "new.dat", false},
    };
    const std::string orphan =
        ".model.dat." + std::to_string(testing_support::goneProcess()) + "@" + testing_support::thisHost() + ".a1B2c3";
    for (const Layout& layout : layouts) {
        for (const bool asSet : {false, true}) {
            SCOPED_TRACE(std::string(layout.what) + (asSet ? ", in a set" : ", alone"));
            fs::remove_all(shared);
            fs::remove_all(run);
            fs::create_directory(shared);
            fs::create_directory(run);
            spit(shared / "model.dat", "old");
            spit(shared / orphan, "left by a crash");
            for (const auto& [name, to] : layout.links)
                fs::create_symlink(to, name);
            std::string error;
            if (asSet) {
                AtomicFileSet files;
                files.file(named).write("new");
                files.file(run / "other.dat").write("other");
                EXPECT_TRUE(files.commit(SilentUi::instance())) << files.error();
            } else {
                EXPECT_TRUE(writeFileAtomically(named, "new", error)) << error;
            }
            EXPECT_TRUE(fs::is_symlink(named));
            EXPECT_EQ(slurp(layout.end), "new");
            EXPECT_EQ(slurp(shared / "model.dat"), layout.endExists ? "new" : "old");
            std::vector<std::string> files = {"model.dat", "link.dat", "new.dat", "other.dat"};
            if (layout.end.filename() == "new.dat")
                files.push_back(orphan);  // beside another file
            EXPECT_EQ(othersThan(files, shared), std::vector<std::string>());
            EXPECT_EQ(othersThan(files, run), std::vector<std::string>());

            AtomicFileSet failing;
            failing.file(named).write("newer");
            failing.file(run / "taken").write("taken");
            fs::create_directory(run / "taken");
            EXPECT_FALSE(failing.commit(SilentUi::instance()));
            EXPECT_TRUE(fs::is_symlink(named));
            EXPECT_EQ(slurp(layout.end), "new");
        }
    }
}

// Links that run round in a loop reach no file: the write is refused, says
// why, and leaves every link as it was.
TEST_F(SharedWriting, ALoopOfLinksIsRefused)
{
    fs::create_symlink("b.dat", folder / "a.dat");
    fs::create_symlink("a.dat", folder / "b.dat");
    fs::create_symlink("self.dat", folder / "self.dat");
    for (const char* name : {"a.dat", "self.dat"}) {
        SCOPED_TRACE(name);
        const std::string refusal = "Cannot write \"" + (folder / name).string()
                                    + "\": it is a symbolic link whose links run round in a loop and never "
                                      "reach a file.";
        std::string error;
        EXPECT_FALSE(writeFileAtomically(folder / name, "new", error));
        EXPECT_EQ(error, refusal);
        AtomicFileSet files;
        EXPECT_FALSE(files.file(folder / name).isOpen());
        EXPECT_FALSE(files.commit(SilentUi::instance()));
        EXPECT_EQ(files.error(), refusal);
    }
    for (const char* name : {"a.dat", "b.dat", "self.dat"})
        EXPECT_TRUE(fs::is_symlink(folder / name)) << name;
    EXPECT_EQ(entries(), 3u);
}

namespace {

// Users and groups for the tests to play (no account needs them).
constexpr uid_t owner = 47101;
constexpr gid_t ownersGroup = 47102;
constexpr uid_t member = 47103;  // of ownersGroup too
constexpr gid_t membersGroup = 47104;

// In a child: from here on the process is `user` of `group`, and of `more`.
bool become(uid_t user, gid_t group, const std::vector<gid_t>& more)
{
    return ::setgroups(more.size(), more.data()) == 0 && ::setgid(group) == 0 && ::setuid(user) == 0;
}

std::pair<uid_t, gid_t> ownerOf(const fs::path& file)
{
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    return {st.st_uid, st.st_gid};
}

}  // namespace

// A file saved keeps its owner and group where the writer may keep them:
// the superuser keeps both, another member of the file's group keeps the
// group (the owner can still write his file), by one write and by a set;
// the mode stays too.
TEST_F(SharedWriting, AFileKeepsItsOwnerAndGroupWhereTheWriterMayKeepThem)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can play the other users";
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    const fs::path told = folder / "told";
    const fs::path file = folder / "model.dat";
    for (const bool bySuperuser : {true, false}) {
        for (const bool asSet : {false, true}) {
            SCOPED_TRACE(std::string(bySuperuser ? "the superuser" : "a member of the group")
                         + (asSet ? ", in a set" : ", alone"));
            spit(file, "old");
            ASSERT_EQ(::chown(file.c_str(), owner, ownersGroup), 0);
            ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
            StoppableChild writer([&](StoppableChild&) {
                std::ofstream out(told);
                if (!bySuperuser && !become(member, membersGroup, {membersGroup, ownersGroup})) {
                    out << "cannot play the member";
                    return;
                }
                std::string error;
                if (asSet) {
                    AtomicFileSet files;
                    files.file(file).write("new");
                    out << outcomeOf(files);
                } else {
                    out << (writeFileAtomically(file, "new", error) ? "committed" : error);
                }
            });
            EXPECT_FALSE(writer.stopped());
            writer.kill();
            ASSERT_EQ(slurp(told), "committed");
            EXPECT_EQ(slurp(file), "new");
            const std::pair<uid_t, gid_t> kept = {bySuperuser ? owner : member, ownersGroup};
            EXPECT_EQ(ownerOf(file), kept);
            EXPECT_EQ(fs::status(file).permissions(), fs::perms(0664));
        }
    }
}

// A folder the user may not make files in is no place to save a file, even
// one he may write: the write is refused, says so plainly, and leaves the
// file as it was.
TEST_F(SharedWriting, AFolderTheUserCannotWriteToIsToldAsSuch)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can play another user";
    const fs::path locked = folder / "locked";
    fs::create_directory(locked);
    ASSERT_EQ(::chmod(locked.c_str(), 0755), 0);
    const fs::path file = locked / "model.dat";
    spit(file, "old");
    ASSERT_EQ(::chown(file.c_str(), owner, ownersGroup), 0);
    const fs::path told = folder / "told";
    StoppableChild writer([&](StoppableChild&) {
        std::ofstream out(told);
        if (!become(owner, ownersGroup, {ownersGroup})) {
            out << "cannot play the owner";
            return;
        }
        std::string error;
        out << (writeFileAtomically(file, "new", error) ? "committed" : error);
    });
    EXPECT_FALSE(writer.stopped());
    writer.kill();
    EXPECT_EQ(slurp(told), "Cannot write \"" + file.string() + "\": this user may not make files in its folder \""
                               + locked.string()
                               + "\", and a file is saved as a new file made beside it, which then takes its "
                                 "place.");
    EXPECT_EQ(slurp(file), "old");
    EXPECT_EQ(othersThan({"model.dat"}, locked), std::vector<std::string>());
}
