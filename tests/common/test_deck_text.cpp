#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "common/deck_text.h"
#include "tests/support/temp_folder.h"

using common::DeckText;
using common::readDeckText;

namespace {

class DeckTextReading : public testing_support::TempFolderTest {
protected:
    // The deck's lines as read, comments dropped.
    static std::vector<std::string> cardLines(const DeckText& text)
    {
        std::vector<std::string> cards;
        for (std::string_view line : text.lines) {
            if (!line.empty() && line[0] != '$')
                cards.emplace_back(line);
        }
        return cards;
    }

    std::string at(const std::string& name, int line) const
    {
        return (folder / name).string() + ", line " + std::to_string(line);
    }

    // `master` refused with `error`, the text read before left as it was.
    void expectRefused(const std::string& master, const std::string& error) const
    {
        DeckText text;
        text.lines = {"kept"};
        std::string why;
        EXPECT_FALSE(readDeckText(write("master.dat", master), text, why));
        EXPECT_EQ(why, error);
        EXPECT_EQ(text.lines, std::vector<std::string_view>{"kept"});
    }
};

const std::string grdset = "GRDSET          7\n";
const std::string system7 = "CORD2R         7           500.      0.      0.    500.      0.      1.\n"
                            "            501.      0.      0.\n";
const std::string fin = "$ fin\nGRID       20001         30000.      0.   5000.\n";
// A pre-processor's export of a whole input: executive and case control first.
const std::string fuselageExport = "SOL 103\nCEND\nTITLE = FUSELAGE\nBEGIN BULK\n"
                                   "GRID       10001              0.      0.      0.\n";

}  // namespace

// A second bulk data section, whether by its BEGIN BULK or by the executive
// control before it, would drop every card read before it: the deck is
// refused at that line and the text read before stays.
TEST_F(DeckTextReading, ControlPastedIntoTheBulkDataRefusesTheDeckAtItsLine)
{
    write("fin.dat", fin);
    write("fuselage.dat", fuselageExport);
    write("bare_bulk.dat", "$ export\nBEGIN BULK\nGRID       10001              0.      0.      0.\n");
    write("subcase.dat", "SUBCASE 1\n");
    struct Case {
        const char* name;
        std::string master;
        std::string error;
    };
    const std::string sol =
        ": INCLUDE \"fuselage.dat\": " + at("fuselage.dat", 1)
        + ": \"SOL 103\" is executive or case control, which has no place in the bulk data begun ";
    const Case cases[] = {
        {"bulk master, fin first", grdset + system7 + "INCLUDE 'fin.dat'\nINCLUDE 'fuselage.dat'\n",
         at("master.dat", 5) + sol + "by the card at " + at("master.dat", 1) + "."},
        {"whole master", "SOL 103\nCEND\nBEGIN BULK\n" + grdset + "INCLUDE 'fuselage.dat'\n",
         at("master.dat", 5) + sol + "by BEGIN BULK at " + at("master.dat", 3) + "."},
        {"second BEGIN BULK", "BEGIN BULK\n" + grdset + "INCLUDE 'bare_bulk.dat'\n",
         at("master.dat", 3) + ": INCLUDE \"bare_bulk.dat\": " + at("bare_bulk.dat", 2)
             + ": a second BEGIN BULK, after the one at " + at("master.dat", 1)
             + "; it would drop the cards before it."},
        {"BEGIN BULK after cards", grdset + "INCLUDE 'fin.dat'\nINCLUDE 'bare_bulk.dat'\n",
         at("master.dat", 3) + ": INCLUDE \"bare_bulk.dat\": " + at("bare_bulk.dat", 2)
             + ": BEGIN BULK after bulk data cards, the first at " + at("master.dat", 1)
             + "; it would drop the cards before it."},
        {"cards of other names, then a card read", "PARAM,POST,-1\n" + grdset + "INCLUDE 'fuselage.dat'\n",
         at("master.dat", 3) + sol + "by the card at " + at("master.dat", 1) + "."},
        {"case control", grdset + "INCLUDE 'subcase.dat'\n",
         at("master.dat", 2) + ": INCLUDE \"subcase.dat\": " + at("subcase.dat", 1)
             + ": \"SUBCASE 1\" is executive or case control, which has no place in the bulk "
               "data begun by the card at "
             + at("master.dat", 1) + "."},
        {"no BEGIN BULK", "SOL 103\nCEND\n" + grdset,
         at("master.dat", 1) + ": the deck opens with executive control but holds no BEGIN "
                               "BULK, so none of its lines is bulk data."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectRefused(c.master, c.error);
    }
}

// Executive and case control before the first BEGIN BULK go, in whichever
// file they stand, whatever statement opens them; comments alone before it,
// or no BEGIN BULK, drop nothing.
TEST_F(DeckTextReading, ControlBeforeTheBulkDataIsDroppedAndEveryCardKept)
{
    write("control.dat", "SOL 103\nCEND\nTITLE = WING\n");
    write("fin.dat", fin);
    write("fuselage.dat", fuselageExport);
    const std::string finGrid = "GRID       20001         30000.      0.   5000.";
    const std::string fuselageGrid = "GRID       10001              0.      0.      0.";
    struct Case {
        const char* name;
        std::string master;
        std::vector<std::string> cards;
    };
    const Case cases[] = {
        {"control included", "INCLUDE 'control.dat'\nBEGIN BULK\nINCLUDE 'fin.dat'\n", {finGrid}},
        {"export first", "INCLUDE 'fuselage.dat'\n" + grdset + "INCLUDE 'fin.dat'\nENDDATA\n",
         {fuselageGrid, "GRDSET          7", finGrid}},
        {"comments, then BEGIN BULK", "$ mesh\n\nbegin bulk\nINCLUDE 'fin.dat'\n", {finGrid}},
        {"a statement of no listed name first", "CHKPNT YES\nSOL 103\nCEND\nTITLE = WING\nBEGIN BULK\nINCLUDE 'fin.dat'\n",
         {finGrid}},
        {"nothing but such statements before BEGIN BULK", "CHKPNT YES\nBEGIN BULK\nINCLUDE 'fin.dat'\n", {finGrid}},
        {"cards of other names first", "PARAM,POST,-1\n" + grdset + "INCLUDE 'fin.dat'\n",
         {"PARAM,POST,-1", "GRDSET          7", finGrid}},
        {"bulk alone", grdset + "INCLUDE 'fin.dat'\n", {"GRDSET          7", finGrid}},
        {"INCLUDEs after blanks and a tab", grdset + "   INCLUDE 'fin.dat'\n\tinclude 'fin.dat' $ again\n",
         {"GRDSET          7", finGrid, finGrid}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeckText text;
        std::string error;
        ASSERT_TRUE(readDeckText(write("master.dat", c.master), text, error)) << error;
        EXPECT_EQ(cardLines(text), c.cards);
        EXPECT_TRUE(text.notes.empty());
    }
}

// ENDDATA ends the deck in whichever file it stands; the first card or INCLUDE
// left unread, in this file or in one around it, is told.
TEST_F(DeckTextReading, AnEnddataInAnIncludedFileEndsTheDeckAndTellsWhatItLeaves)
{
    const std::string grid1 = "GRID           1              0.      0.      0.\n";
    const std::string grid2 = "GRID           2              1.      0.      0.\n";
    write("ended.dat", grid1 + "ENDDATA\n$ end of part\n\n");
    write("ended_early.dat", "ENDDATA\n" + grid1);
    write("fin.dat", fin);
    struct Case {
        const char* name;
        std::string master;
        std::size_t lines;
        std::string note;  // empty: none
    };
    const Case cases[] = {
        {"INCLUDE after it", "INCLUDE 'ended.dat'\n$\nINCLUDE 'fin.dat'\n" + grid2, 1,
         at("ended.dat", 2) + ": ENDDATA ends the deck; nothing after it is read, from "
             + at("master.dat", 3) + " (\"INCLUDE 'fin.dat'\") on."},
        {"card in its own file", grid2 + "INCLUDE 'ended_early.dat'\n" + grid2, 1,
         at("ended_early.dat", 1) + ": ENDDATA ends the deck; nothing after it is read, from "
             + at("ended_early.dat", 2) + " (\"" + grid1.substr(0, 40) + "...\") on."},
        {"comments alone after it", grid2 + "INCLUDE 'ended.dat'\n$ the end\n", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeckText text;
        std::string error;
        ASSERT_TRUE(readDeckText(write("master.dat", c.master), text, error)) << error;
        EXPECT_TRUE(text.ended);
        EXPECT_EQ(cardLines(text).size(), c.lines);
        if (c.note.empty())
            EXPECT_TRUE(text.notes.empty());
        else
            EXPECT_EQ(text.notes, std::vector<std::string>{c.note});
    }
}

// A quoted name may run on over lines; one that runs into another statement
// has lost its closing quote, and the INCLUDE line is named.
TEST_F(DeckTextReading, AnIncludeNameWithoutItsClosingQuoteIsToldAtItsLine)
{
    std::filesystem::create_directories(folder / "wing");
    write("wing/wing_left.dat", "GRID           1              0.      0.      0.\n");
    struct Case {
        const char* name;
        std::string master;
        std::string error;
    };
    const std::string open = ": the INCLUDE file name has no closing quote";
    const Case cases[] = {
        {"another INCLUDE", "$\nINCLUDE 'wing/wing_left.dat\nINCLUDE 'fin.dat'\n",
         at("master.dat", 2) + open + "; line 3 holds \"INCLUDE 'fin.dat'\"."},
        {"ENDDATA", "INCLUDE 'wing/\n   wing_left.dat\nENDDATA\n",
         at("master.dat", 1) + open + "; line 3 holds \"ENDDATA\"."},
        {"end of file", "INCLUDE 'wing/wing_left.dat\n", at("master.dat", 1) + open + "."},
        // Closed by a comment's apostrophe a megabyte of cards later: told short.
        {"closed far on", "INCLUDE 'wing/wing_left.dat\n" + std::string(1 << 20, 'G') + "\n$ don't\n",
         at("master.dat", 1) + ": INCLUDE \"wing/wing_left.dat" + std::string(22, 'G')
             + "...\": a file name of 1048599 characters; is its closing quote missing?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeckText text;
        std::string error;
        EXPECT_FALSE(readDeckText(write("master.dat", c.master), text, error));
        EXPECT_EQ(error, c.error);
    }
    DeckText text;
    std::string error;
    ASSERT_TRUE(readDeckText(write("master.dat", "INCLUDE 'wing/\n  wing_left.dat'\n"), text, error))
        << error;
    EXPECT_EQ(text.lines.size(), 1u);
}

// What stands before the deck's BEGIN BULK can only be control: an INCLUDE
// there whose file this machine lacks (a DMAP alter, a case control file of
// the machine that runs the job) is passed over with a note once BEGIN BULK
// follows. In the bulk data, or in a deck without BEGIN BULK, which has no
// control, the file would hold cards: the deck is refused.
TEST_F(DeckTextReading, AnIncludeOfControlWhoseFileIsNotThereIsPassedOverWithANote)
{
    write("control.dat", "SOL 145\nCEND\nINCLUDE 'cases.cc'\n");
    write("fin.dat", fin);
    const std::string alter = "INCLUDE '/nas/dmap/sol145_alters.v2021'\n";
    const auto passedOver = [&](const std::string& include, const std::string& name, int line,
                                const std::string& beginBulk) {
        return at(include, line) + ": the file of INCLUDE \"" + name
               + "\" is not there; as it stands before BEGIN BULK (" + beginBulk
               + "), it can hold only executive or case control, which is not read, and it is passed over.";
    };
    struct Read {
        const char* name;
        std::string master;
        std::vector<std::string> notes;
    };
    const Read reads[] = {
        {"a DMAP alter before SOL", alter + "SOL 145\nCEND\nBEGIN BULK\nINCLUDE 'fin.dat'\n",
         {passedOver("master.dat", "/nas/dmap/sol145_alters.v2021", 1, at("master.dat", 4))}},
        {"a case control file, in an included control file", "INCLUDE 'control.dat'\nBEGIN BULK\nINCLUDE 'fin.dat'\n",
         {passedOver("control.dat", "cases.cc", 3, at("master.dat", 2))}},
        {"both, and BEGIN BULK in an included file",
         alter + "INCLUDE 'control.dat'\nINCLUDE 'whole.dat'\n",
         {passedOver("master.dat", "/nas/dmap/sol145_alters.v2021", 1, at("whole.dat", 1)),
          passedOver("control.dat", "cases.cc", 3, at("whole.dat", 1))}},
    };
    write("whole.dat", "BEGIN BULK\n" + fin);
    const std::string finGrid = "GRID       20001         30000.      0.   5000.";
    for (const Read& r : reads) {
        SCOPED_TRACE(r.name);
        DeckText text;
        std::string error;
        ASSERT_TRUE(readDeckText(write("master.dat", r.master), text, error)) << error;
        EXPECT_EQ(cardLines(text), std::vector<std::string>{finGrid});
        EXPECT_EQ(text.notes, r.notes);
    }

    const std::string missing = ": INCLUDE \"gone.dat\": Cannot open \"" + (folder / "gone.dat").string()
                                + "\": " + std::strerror(ENOENT);
    struct Refusal {
        const char* name;
        std::string master;
        std::string error;
    };
    const Refusal refusals[] = {
        {"in the bulk data", "SOL 145\nCEND\nBEGIN BULK\nINCLUDE 'gone.dat'\n" + grdset, at("master.dat", 4) + missing},
        {"before the first card of a deck without BEGIN BULK", "$ wing\nINCLUDE 'gone.dat'\n" + grdset,
         at("master.dat", 2) + missing},
        {"alone in a deck", "INCLUDE 'gone.dat'\n", at("master.dat", 1) + missing},
        {"in control that no BEGIN BULK ends", "SOL 145\nCEND\nINCLUDE 'gone.dat'\n" + grdset,
         at("master.dat", 3) + missing},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        expectRefused(r.master, r.error);
    }
}

// A job's relative INCLUDE names start where the job runs, the main deck's
// folder: "../../BULK/wing.blk" in INCLUDE/model.dat is found there when the
// including file's folder does not hold it, which stays the first place
// looked in. A name found in neither is refused naming both places.
TEST_F(DeckTextReading, ARelativeIncludeNameIsTakenFromTheMainDecksFolderWhereTheIncludingFileHasNone)
{
    for (const char* sub : {"project/JOBS/QS", "project/INCLUDE", "project/BULK"})
        std::filesystem::create_directories(folder / sub);
    write("project/BULK/wing.blk", fin);
    write("project/JOBS/QS/local.blk", grdset);
    write("project/JOBS/QS/job.dat", "SOL 103\nCEND\nBEGIN BULK\nINCLUDE '../../INCLUDE/model.dat'\n");
    const std::filesystem::path job = folder / "project/JOBS/QS/job.dat";
    const std::filesystem::path including = job.parent_path() / "../../INCLUDE";
    const std::string finGrid = "GRID       20001         30000.      0.   5000.";
    struct Case {
        const char* name;
        std::string model;
        std::vector<std::string> cards;
        const char* file;  // read, under the test's folder
    };
    const Case cases[] = {
        {"a path from the job's folder", "INCLUDE '../../BULK/wing.blk'\n", {finGrid}, "project/BULK/wing.blk"},
        {"a name in the job's folder", "INCLUDE 'local.blk'\n", {"GRDSET          7"}, "project/JOBS/QS/local.blk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("project/INCLUDE/model.dat", c.model);
        DeckText text;
        std::string error;
        ASSERT_TRUE(readDeckText(job, text, error)) << error;
        EXPECT_EQ(cardLines(text), c.cards);
        ASSERT_EQ(text.files.size(), 3u);
        EXPECT_TRUE(std::filesystem::equivalent(text.files[2], folder / c.file)) << text.files[2];
    }

    DeckText text;
    std::string error;
    write("project/INCLUDE/model.dat", "$ the wing\nINCLUDE '../BULK/nowhere.blk'\n");
    EXPECT_FALSE(readDeckText(job, text, error));
    EXPECT_EQ(error, job.string() + ", line 4: INCLUDE \"../../INCLUDE/model.dat\": "
                         + (including / "model.dat").string() + ", line 2: INCLUDE \"../BULK/nowhere.blk\": Cannot open \""
                         + (including / "../BULK/nowhere.blk").string() + "\": " + std::strerror(ENOENT)
                         + "; nor is it in the main deck's folder (\""
                         + (folder / "project/JOBS/QS/../BULK/nowhere.blk").string() + "\")");
}

// The including file's folder is looked in first: where the main deck's
// folder holds a file of the name too, the read says which one it took; one
// file reached by both names is no second file.
TEST_F(DeckTextReading, AnIncludeNameFoundInBothFoldersIsReadFromTheIncludingOneWithANote)
{
    for (const char* sub : {"job", "parts", "shared"})
        std::filesystem::create_directories(folder / sub);
    write("job/deck.dat", "BEGIN BULK\nINCLUDE '../parts/model.dat'\n");
    write("parts/model.dat", "INCLUDE 'wing.blk'\n");
    write("shared/wing.blk", "GRDSET          9\n");
    const std::filesystem::path including = folder / "job/../parts/wing.blk";
    const std::filesystem::path fromDeck = folder / "job/wing.blk";
    struct Case {
        const char* name;
        const char* inIncluding;  // what the folders hold; nullptr: no file
        const char* inDeck;
        bool linked;  // the main deck's folder's file links to the including folder's
        std::string card;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        {"in both folders", "GRDSET          8\n", "GRDSET          7\n", false, "GRDSET          8",
         {(folder / "job/../parts/model.dat").string() + ", line 1: INCLUDE \"wing.blk\" reads \"" + including.string()
          + "\", in the including file's folder; the main deck's folder holds a file of that name too (\""
          + fromDeck.string() + "\"), which is not read."}},
        {"in the including folder alone", "GRDSET          8\n", nullptr, false, "GRDSET          8", {}},
        {"in the main deck's folder alone", nullptr, "GRDSET          7\n", false, "GRDSET          7", {}},
        {"one file linked into both", "GRDSET          8\n", nullptr, true, "GRDSET          8", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* file : {"parts/wing.blk", "job/wing.blk"})
            std::filesystem::remove(folder / file);
        if (c.inIncluding)
            write("parts/wing.blk", c.inIncluding);
        if (c.inDeck)
            write("job/wing.blk", c.inDeck);
        if (c.linked)
            std::filesystem::create_symlink("../parts/wing.blk", folder / "job/wing.blk");
        DeckText text;
        std::string error;
        ASSERT_TRUE(readDeckText(folder / "job/deck.dat", text, error)) << error;
        EXPECT_EQ(cardLines(text), std::vector<std::string>{c.card});
        EXPECT_EQ(text.notes, c.notes);
    }
}

// A name that finds no file may say why: an unquoted name stops at its first
// blank, and a name that opens with a symbol and a colon is one of Nastran's
// symbolic path names, whose folder is given outside the deck. Such names
// read where their file is there.
TEST_F(DeckTextReading, AnIncludeNameThatFindsNoFileSaysWhatInTheNameMayBeWhy)
{
    const std::string cannotOpen = "\": " + std::string(std::strerror(ENOENT)) + ". ";
    const std::string blank = "The name stops at the blank after \"Dir\" and leaves \"A/x.inc\" out: Nastran takes "
                              "a file name that holds blanks only between quotes.";
    const std::string symbolic = "\"Satellite_V02_BULK\" before the \":\" is one of Nastran's symbolic path names, "
                                 "defined outside the deck (on the command line or in an rc file), which these "
                                 "programs cannot resolve.";
    const std::string symbolicName = "Satellite_V02_BULK:ETOILE/wing.bdf";
    struct Refusal {
        const char* name;
        std::string master;
        std::string error;
    };
    const Refusal refusals[] = {
        {"an unquoted name with a blank", grdset + "include Dir A/x.inc $ the wing\n",
         at("master.dat", 2) + ": INCLUDE \"Dir\": Cannot open \"" + (folder / "Dir").string() + cannotOpen + blank},
        {"a symbolic path name", grdset + "INCLUDE '" + symbolicName + "'\n",
         at("master.dat", 2) + ": INCLUDE \"" + symbolicName + "\": Cannot open \"" + (folder / symbolicName).string()
             + cannotOpen + symbolic},
        {"a symbolic path name without quotes", "INCLUDE " + symbolicName + "\n",
         at("master.dat", 1) + ": INCLUDE \"" + symbolicName + "\": Cannot open \"" + (folder / symbolicName).string()
             + cannotOpen + symbolic},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        expectRefused(r.master, r.error);
    }

    // Before BEGIN BULK the file can hold only control: the note says it too.
    DeckText text;
    std::string error;
    ASSERT_TRUE(readDeckText(write("master.dat", "INCLUDE 'Satellite_V02_BULK:ETOILE/wing.bdf'\nSOL 103\nCEND\n"
                                                 "BEGIN BULK\n" + grdset),
                             text, error))
        << error;
    ASSERT_EQ(text.notes.size(), 1u);
    EXPECT_TRUE(text.notes[0].ends_with("and it is passed over. " + symbolic)) << text.notes[0];

    // Where the file is there, the name reads as any other.
    std::filesystem::create_directories(folder / "Dir A");
    write("Dir A/x.inc", fin);
    write("Satellite:wing.bdf", fin);
    for (const char* include :
         {"INCLUDE 'Dir A/x.inc'\n", "INCLUDE 'Satellite:wing.bdf'\n", "INCLUDE Satellite:wing.bdf\n"}) {
        SCOPED_TRACE(include);
        ASSERT_TRUE(readDeckText(write("master.dat", grdset + include), text, error)) << error;
        EXPECT_EQ(cardLines(text).size(), 2u);
        EXPECT_TRUE(text.notes.empty());
    }
}

// Partitions of the bulk data (part superelements, auxiliary models, trim
// components, ...) follow the main bulk data and hold models of their own:
// the main bulk data is read whole, and a note tells what was left out, up to
// ENDDATA. A file that opens with one (a punch file of a part superelement's
// cards) holds no main bulk data and is refused, saying what it holds.
TEST_F(DeckTextReading, PartitionsAfterTheMainBulkDataAreLeftOutWithANote)
{
    const std::string grid1 = "GRID           1              0.      0.      0.";
    const std::string part = "GRID           1              9.      9.      9.\n";
    const std::string leftOut = ", a partition that is not read: its cards are left out, and the main bulk data "
                                "before it is read.";
    struct Read {
        const char* name;
        std::string master;
        std::string note;
    };
    const Read reads[] = {
        {"BEGIN SUPER=1", "BEGIN BULK\n" + grid1 + "\nBEGIN SUPER=1\n" + part + "ENDDATA\n",
         at("master.dat", 3) + ": \"BEGIN SUPER=1\" opens the bulk data of part superelement 1" + leftOut},
        {"BEGIN BULK SUPER = 1", grid1 + "\nBEGIN BULK SUPER = 1\n" + part,
         at("master.dat", 2) + ": \"BEGIN BULK SUPER = 1\" opens the bulk data of part superelement 1" + leftOut},
        {"BEGIN AUXMODEL=1 with an INCLUDE not there", "SOL 200\nCEND\nBEGIN BULK\n" + grid1
                                                          + "\nBEGIN AUXMODEL=1\nINCLUDE 'aux1.bdf'\n" + part,
         at("master.dat", 5) + ": \"BEGIN AUXMODEL=1\" opens the bulk data of auxiliary model 1" + leftOut},
        {"in lower case, in an included file", "BEGIN BULK\n" + grid1 + "\nINCLUDE 'trim.dat'\n",
         at("trim.dat", 1) + ": \"begin bulk trmc=101\" opens the bulk data of trim component 101" + leftOut},
        {"three partitions", grid1 + "\nBEGIN SUPER=1\n" + part + "BEGIN SUPER=2\n" + part + "BEGIN ARBMODEL=3\n",
         at("master.dat", 2)
             + ": \"BEGIN SUPER=1\" opens the bulk data of part superelement 1, a partition that is not read: its "
               "cards and those of the 2 partitions after it are left out, and the main bulk data before it is read."},
        {"a BEGIN BULK after the partition",
         "BEGIN BULK\n" + grid1 + "\nBEGIN SUPER=1\n" + part + "BEGIN BULK\n" + part,
         at("master.dat", 3) + ": \"BEGIN SUPER=1\" opens the bulk data of part superelement 1, a partition that is "
                               "not read: its cards are left out, and so are the BEGIN BULK at "
             + at("master.dat", 5) + " and the cards that follow it; the main bulk data before the partition is read."},
        {"BEGIN BULKs after a partition in an included file", grid1 + "\nINCLUDE 'trim.dat'\nbegin bulk\nBEGIN BULK\n",
         at("trim.dat", 1) + ": \"begin bulk trmc=101\" opens the bulk data of trim component 101, a partition that is "
                             "not read: its cards are left out, and so are the BEGIN BULK at " + at("master.dat", 3)
             + " and the cards that follow it; the main bulk data before the partition is read."},
    };
    write("trim.dat", "  begin bulk trmc=101\n" + part);
    for (const Read& r : reads) {
        SCOPED_TRACE(r.name);
        DeckText text;
        std::string error;
        ASSERT_TRUE(readDeckText(write("master.dat", r.master), text, error)) << error;
        EXPECT_EQ(cardLines(text), std::vector<std::string>{grid1});
        EXPECT_EQ(text.notes, std::vector<std::string>{r.note});
        EXPECT_EQ(text.partitionAt, r.note.substr(0, r.note.find(": ")));
    }

    // BEGIN BULK followed by what names no partition (an old deck's sequence
    // number) opens the main bulk data as before.
    DeckText text;
    std::string error;
    ASSERT_TRUE(readDeckText(write("master.dat", "SOL 103\nCEND\nBEGIN BULK" + std::string(62, ' ') + "00000031\n"
                                                     + grid1 + "\n"),
                             text, error))
        << error;
    EXPECT_EQ(cardLines(text), std::vector<std::string>{grid1});
    EXPECT_TRUE(text.notes.empty());
    EXPECT_TRUE(text.partitionAt.empty());

    struct Refusal {
        const char* name;
        std::string master;
        std::string error;
    };
    const Refusal refusals[] = {
        {"a punch file of a part superelement", "$ punched\nBEGIN SUPER     111\n" + part,
         at("master.dat", 2) + ": \"BEGIN SUPER     111\" opens the bulk data of part superelement 111, a "
                               "partition that is not read, and no main bulk data stands before it."},
        {"control, then a partition", "SOL 101\nCEND\nBEGIN BULK AUXMODEL=22\n" + part,
         at("master.dat", 3) + ": \"BEGIN BULK AUXMODEL=22\" opens the bulk data of auxiliary model 22, a "
                               "partition that is not read, and no main bulk data stands before it."},
        {"an id of a megabyte, told short", "BEGIN SUPER=" + std::string(1 << 20, '7') + "\n",
         at("master.dat", 1) + ": \"BEGIN SUPER=" + std::string(28, '7')
             + "...\" opens the bulk data of part superelement \"" + std::string(40, '7')
             + "...\", a partition that is not read, and no main bulk data stands before it."},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        expectRefused(r.master, r.error);
    }
}

// A reader that finds none of the cards it needs names the partition, which
// may hold them, and says where it left the main bulk data empty.
TEST_F(DeckTextReading, APartitionIsNamedForARefusalOfMissingCards)
{
    const std::string grid1 = "GRID           1              0.      0.      0.\n";
    const std::string opens = "\"BEGIN BULK SUPER=1\" opens the bulk data of part superelement 1, a partition that is "
                              "not read.";
    struct Case {
        const char* name;
        std::string master;
        std::string remark;
    };
    const Case cases[] = {
        {"BEGIN BULK, then at once a partition", "SOL 101\nCEND\nBEGIN BULK\n$ parts\nBEGIN BULK SUPER=1\n" + grid1,
         "The main bulk data, from BEGIN BULK at " + at("master.dat", 3) + ", holds no card: at "
             + at("master.dat", 5) + ", " + opens},
        {"cards, then a partition", "BEGIN BULK\nPARAM,POST,-1\nBEGIN BULK SUPER=1\n" + grid1,
         "The main bulk data ends at " + at("master.dat", 3) + ", where " + opens},
        {"cards without BEGIN BULK, then a partition", "PARAM,POST,-1\nBEGIN BULK SUPER=1\n" + grid1,
         "The main bulk data ends at " + at("master.dat", 2) + ", where " + opens},
        {"no partition", "BEGIN BULK\nPARAM,POST,-1\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeckText text;
        std::string error;
        ASSERT_TRUE(readDeckText(write("master.dat", c.master), text, error)) << error;
        EXPECT_EQ(text.partitionRemark, c.remark);
    }
}
