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

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "common/atomic_file_set.h"
#include "common/writer_lock.h"
#include "tests/support/played_users.h"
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

// A user interface that gives a wait for another writer up at once.
struct NoWaitUi : SilentUi {
    WriterWait waitForWriter(const std::string&, const std::function<bool()>& free) override
    {
        return waitUnwatched(*this, std::chrono::milliseconds(0), free);
    }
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
        ASSERT_TRUE(other.take(b, SilentUi::instance(), error)) << error;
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

// A name whose links reach no file the system would open is refused, by one
// write and by a set, with the reason, and every link stays as it was: links
// that run round in a loop, also after a chain that leads into one, and a
// chain of more links than the system follows, which is no loop; one link
// fewer is written through.
TEST_F(SharedWriting, LinksThatReachNoFileAreRefusedWithTheirReason)
{
    const auto refusal = [&](const char* name, const std::string& why) {
        return "Cannot write \"" + (folder / name).string() + "\": it is a symbolic link " + why;
    };
    const std::string loop = "whose links run round in a loop and never reach a file.";
    const std::string tooMany =
        "whose chain has too many links, more than the 40 the system follows; let the link name its file more "
        "directly.";
    // A chain of `links` links, link0 first, the last naming end.dat.
    const auto chain = [&](int links) {
        for (int k = 0; k < links; ++k)
            fs::create_symlink(k + 1 < links ? "link" + std::to_string(k + 1) : "end.dat",
                               folder / ("link" + std::to_string(k)));
    };
    const struct Case {
        const char* what;
        std::function<void()> make;
        const char* name;
        std::string error;  // empty: written through
    } cases[] = {
        {"a link to itself", [&] { fs::create_symlink("self.dat", folder / "self.dat"); }, "self.dat",
         refusal("self.dat", loop)},
        {"two links to each other",
         [&] {
             fs::create_symlink("b.dat", folder / "a.dat");
             fs::create_symlink("a.dat", folder / "b.dat");
         },
         "a.dat", refusal("a.dat", loop)},
        {"a chain into a loop",
         [&] {
             fs::create_symlink("b.dat", folder / "a.dat");
             fs::create_symlink("c.dat", folder / "b.dat");
             fs::create_symlink("b.dat", folder / "c.dat");
         },
         "a.dat", refusal("a.dat", loop)},
        {"a chain of 41 links", [&] { chain(41); }, "link0", refusal("link0", tooMany)},
        {"a chain of 40 links", [&] { chain(40); }, "link0", ""},
    };
    for (const Case& c : cases) {
        for (const bool asSet : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (asSet ? ", in a set" : ", alone"));
            fs::remove_all(folder);
            fs::create_directory(folder);
            c.make();
            const std::size_t links = entries();
            std::string error;
            if (asSet) {
                AtomicFileSet files;
                AtomicFile& file = files.file(folder / c.name);
                EXPECT_EQ(file.isOpen(), c.error.empty());
                file.write("new");
                files.file(folder / "other.dat").write("other");
                EXPECT_EQ(files.commit(SilentUi::instance()), c.error.empty());
                error = files.error();
            } else {
                EXPECT_EQ(writeFileAtomically(folder / c.name, "new", error), c.error.empty());
            }
            EXPECT_EQ(error, c.error);
            EXPECT_EQ(fs::exists(folder / "end.dat"), c.error.empty());
            if (c.error.empty()) {
                EXPECT_EQ(slurp(folder / "end.dat"), "new");
            }
            std::size_t linksLeft = 0;
            for (const fs::directory_entry& entry : fs::directory_iterator(folder))
                linksLeft += entry.is_symlink();
            EXPECT_EQ(linksLeft, links);
            EXPECT_EQ(entries(), links + (c.error.empty() ? 1 : 0) + (asSet && c.error.empty() ? 1 : 0));
        }
    }
}

namespace {

using testing_support::becomeMember;
using testing_support::becomeOwner;
using testing_support::member;
using testing_support::owner;
using testing_support::ownersGroup;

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
                if (!bySuperuser && !becomeMember()) {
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
        if (!becomeOwner()) {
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

// In a folder a team shares, a lock file one user made is read-only to the
// other (umask 022), and serves him as the lock all the same: his set writer
// waits while the first user's holds it, and takes it once that writer is
// killed; what the killed writer left beside the files goes with the next
// write, by either user, where he may remove it. So also for a user whose
// umask lets nobody else read what he makes, and in a folder with the sticky
// bit, which keeps the first user's files from the other (and lets him
// replace only his own): the lock file stays there and still serves.
TEST_F(SharedWriting, ALockFileAnotherUserMadeServesEveryUserWhoMayWriteTheFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can play the users of a team";
    const struct Case {
        const char* what;
        uid_t folderOwner;
        mode_t folderMode;
        mode_t umask;
        uid_t filesOwner;
    } cases[] = {
        {"a group folder", 0, 02775, 022, owner},
        {"a user's umask that lets nobody else read", 0, 02775, 077, owner},
        {"the first user's folder with the sticky bit", owner, 03775, 022, member},
    };
    const std::vector<std::string> set = {"a.dat", "b.dat"};
    const fs::path told = folder / "told";
    const fs::path team = folder / "team";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(told);
        fs::remove_all(team);
        fs::create_directory(told);
        ASSERT_EQ(::chmod(told.c_str(), 0777), 0);
        fs::create_directory(team);
        ASSERT_EQ(::chown(team.c_str(), c.folderOwner, ownersGroup), 0);
        ASSERT_EQ(::chmod(team.c_str(), c.folderMode), 0);
        for (const std::string& name : set) {
            spit(team / name, "old " + name);
            ASSERT_EQ(::chown((team / name).c_str(), c.filesOwner, ownersGroup), 0);
            ASSERT_EQ(::chmod((team / name).c_str(), 0664), 0);
        }
        // The set written by the owner or the member, told in `told`/`who`;
        // paused in its commit, holding the lock, before its first rename.
        const auto writeSet = [&](StoppableChild& self, const std::string& who, bool pauseInCommit, CoreUi& ui) {
            std::ofstream out(told / who);
            if (!(who == "owner" ? becomeOwner() : becomeMember())) {
                out << "cannot play the " << who;
                return;
            }
            ::umask(c.umask);
            AtomicFileSet files;
            std::size_t steps = 0;
            files.setStepHook([&] {
                if (pauseInCommit && steps++ == set.size())
                    self.pause();
            });
            for (const std::string& name : set)
                files.file(team / name).write(who + " " + name);
            out << outcomeOf(files, ui);
        };
        NoWaitUi noWait;

        StoppableChild killed([&](StoppableChild& self) { writeSet(self, "owner", true, noWait); });
        ASSERT_TRUE(killed.stopped());
        const fs::path lockFile = WriterLock::lockFileOf(team / "a.dat");
        EXPECT_EQ(fs::status(lockFile).permissions() & fs::perms::others_read, fs::perms::others_read);
        StoppableChild waiting([&](StoppableChild& self) {
            PausingWait wait(self, told / "awaited");
            writeSet(self, "member", false, wait);
        });
        const bool waited = waiting.stopped();
        EXPECT_TRUE(waited) << "the member did not wait: " << slurp(told / "member");
        killed.kill();
        if (waited) {
            ASSERT_TRUE(waiting.resume());
        }
        EXPECT_FALSE(waiting.stopped());
        waiting.kill();
        EXPECT_EQ(slurp(told / "member"), "committed");
        EXPECT_EQ(slurp(told / "awaited"),
                  "Waiting for another program to finish writing \"" + (team / "a.dat").string() + "\".");
        for (const std::string& name : set)
            EXPECT_EQ(slurp(team / name), "member " + name);

        const bool sticky = (c.folderMode & S_ISVTX) != 0;
        StoppableChild next([&](StoppableChild& self) { writeSet(self, "member", false, noWait); });
        EXPECT_FALSE(next.stopped());
        next.kill();
        EXPECT_EQ(slurp(told / "member"), "committed");
        const std::vector<std::string> left = othersThan(set, team);
        EXPECT_EQ(fs::exists(lockFile), sticky);
        EXPECT_EQ(left.empty(), !sticky);
        for (const std::string& name : left)
            EXPECT_EQ(ownerOf(team / name).first, owner) << name;
        StoppableChild last([&](StoppableChild& self) { writeSet(self, "owner", false, noWait); });
        EXPECT_FALSE(last.stopped());
        last.kill();
        EXPECT_EQ(slurp(told / "owner"), "committed");
        EXPECT_EQ(othersThan(set, team), std::vector<std::string>());
    }
}

// A lock file that this user may not even read (one made by hand) is told
// at once, with the way out: it may be removed once no program is writing
// the file, which is left as it was.
TEST_F(SharedWriting, ALockFileThisUserMayNotReadIsToldWithTheWayOut)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can play another user";
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    const fs::path file = folder / "model.dat";
    const fs::path lockFile = WriterLock::lockFileOf(file);
    spit(file, "old");
    spit(lockFile, "");
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(lockFile.c_str(), 0600), 0);
    const fs::path told = folder / "told";
    StoppableChild writer([&](StoppableChild&) {
        std::ofstream out(told);
        if (!becomeMember()) {
            out << "cannot play the member";
            return;
        }
        AtomicFileSet files;
        files.file(file).write("new");
        out << outcomeOf(files);
    });
    EXPECT_FALSE(writer.stopped());
    writer.kill();
    EXPECT_EQ(slurp(told), "Cannot write \"" + file.string() + "\": its lock file \"" + lockFile.string()
                               + "\" cannot be opened: " + std::strerror(EACCES)
                               + ". Remove it once no program is writing \"" + file.string() + "\".");
    EXPECT_EQ(slurp(file), "old");
}

// The superuser saving another user's file gives its hidden files that
// user's name, as the new file: killed at any step of a set's commit, what it
// left goes with the next write of each file, whoever owns it now.
TEST_F(SharedWriting, WhatAKilledSuperuserLeftBesideAnotherUsersFileGoesWithTheNextWrite)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser writes another user's file";
    const std::vector<std::string> targets = {"a.dat", "b.dat"};
    for (int stopAt = 0;; ++stopAt) {
        SCOPED_TRACE("killed before step " + std::to_string(stopAt));
        for (const std::string& name : targets) {
            spit(folder / name, "old " + name);
            ASSERT_EQ(::chown((folder / name).c_str(), owner, ownersGroup), 0);
            ASSERT_EQ(::chmod((folder / name).c_str(), 0640), 0);
        }
        StoppableChild writer(
            [&](StoppableChild& self) { testing_support::writeSetStoppingAt(self, folder, targets, stopAt); });
        const bool stopped = writer.stopped();
        writer.kill();
        if (stopped) {
            EXPECT_NE(othersThan(targets), std::vector<std::string>());
        }

        AtomicFileSet next;
        for (const std::string& name : targets)
            next.file(folder / name).write("next " + name);
        ASSERT_TRUE(next.commit(SilentUi::instance())) << next.error();
        EXPECT_EQ(othersThan(targets), std::vector<std::string>());
        if (!stopped)
            break;
    }
}

// A lock file removed by hand while its writer holds it: a second writer
// makes and takes a new one, which the first, freeing its lock, leaves in
// place, so that a third still waits for the second.
TEST_F(SharedWriting, ALockFileRemovedByHandLeavesOneWriterHoldingTheLock)
{
    const fs::path file = folder / "a.dat";
    NoWaitUi noWait;
    WriterLock first;
    WriterLock second;
    WriterLock third;
    std::string error;
    ASSERT_TRUE(first.take(file, noWait, error)) << error;
    fs::remove(WriterLock::lockFileOf(file));
    ASSERT_TRUE(second.take(file, noWait, error)) << error;
    first.release();
    EXPECT_FALSE(third.take(file, noWait, error));
    EXPECT_TRUE(third.waitGivenUp());
    second.release();
    EXPECT_TRUE(third.take(file, noWait, error)) << error;
}
