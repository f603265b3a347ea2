#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/text_format.h"
#include "tests/vibrascan/app/data/replaced_text.h"
#include "tests/vibrascan/app/data/temp_folder.h"
#include "vibrascan/app/data/airplane_info.h"
#include "vibrascan/app/data/plot_texts.h"

using namespace vibrascan;
using namespace vibrascan_test;

namespace {

template <typename T>
std::vector<std::string> keys(const KeyedList<T>& list)
{
    std::vector<std::string> result;
    for (const auto& entry : list)
        result.push_back(entry.key);
    return result;
}

using Keys = std::vector<std::string>;

class AircraftFile : public TempFolder {
protected:
    AirplaneInfo read(const std::string& text, Status& status)
    {
        AirplaneInfo info;
        info.Filename = write("aircraft.inp", text).string();
        status = info.Create();
        return info;
    }
};

}  // namespace

TEST(AircraftFileFixture, ReadsTheThreeSectionsInFileOrder)
{
    AirplaneInfo info;
    info.Filename = (fixtures / "aircraft.inp").string();
    const Status status = info.Create();
    ASSERT_FALSE(status) << status->description;

    EXPECT_EQ(keys(info.MassConfs), (Keys{"A", "LIGHT"}));
    const MassConf& a = *info.MassConfs.find("A");
    EXPECT_EQ(a.ShortName, "B");
    EXPECT_EQ(a.Mval, "1000");
    EXPECT_EQ(a.LongName, "Heavy forward");
    EXPECT_EQ(a.CGpos, "25%");
    EXPECT_EQ(a.CGval, "0.25");
    EXPECT_EQ(info.MassConfs.find("LIGHT")->ShortName, "MTOW-=light");

    // The header line carries a trailing comment.
    EXPECT_EQ(keys(info.FlutterMechs), (Keys{"WB-T", "AIL"}));
    const FlutterMechanism& wing = *info.FlutterMechs.find("WB-T");
    EXPECT_EQ(wing.LongName, "Wing bending-torsion");
    EXPECT_EQ(wing.fmin, 0.0f);
    EXPECT_EQ(wing.fmax, 12.0f);
    EXPECT_EQ(wing.fthick, 6.0f);
    EXPECT_EQ(wing.gmin, -0.1f);
    EXPECT_EQ(wing.gmax, 0.05f);
    EXPECT_EQ(wing.gthick, 3.0f);
    EXPECT_EQ(wing.vmin, 100.0f);
    EXPECT_EQ(wing.vmax, 700.0f);
    EXPECT_EQ(wing.vthick, 6.0f);

    // The envelope section ends with the file, without an empty line.
    EXPECT_EQ(info.CeTag, "Ceiling");
    EXPECT_EQ(info.VdTag, "VD");
    EXPECT_EQ(info.VLTag, "VL");
    EXPECT_EQ(keys(info.FlutterEnvs), (Keys{"0.80", "0,85"}));
    EXPECT_EQ(info.FlutterEnvs.find("0.80")->Ceiling, 350.0f);
    EXPECT_EQ(info.FlutterEnvs.find("0.80")->Vd, 420.0f);
    EXPECT_EQ(info.FlutterEnvs.find("0.80")->VL, 470.5f);
}

TEST_F(AircraftFile, SectionsMayBeEmptyUntaggedOrEndWithTheFile)
{
    Status status;
    AirplaneInfo info = read("[MASS CONFIG. DESCRIPTION]\nM=a|2|b|c|d\n\n"
                             "[FLUTTER ENVELOPE]\n0.7=300|350,5|400\n\n[MASS CONFIG. DESCRIPTION]\n\n"
                             "; a note\n[Flutter Mechanism]",
                             status);
    ASSERT_FALSE(status) << status->description;
    EXPECT_EQ(info.CeTag + info.VdTag + info.VLTag, "");
    EXPECT_EQ(keys(info.FlutterEnvs), (Keys{"0.7"}));
    EXPECT_EQ(info.FlutterEnvs.find("0.7")->Vd, 350.5f);
    EXPECT_EQ(keys(info.MassConfs), (Keys{"M"}));
    EXPECT_TRUE(info.FlutterMechs.empty());
}

// A title may stand before the first section, and notes and empty lines
// between them. A heading of no section (a misspelt one), a row that an empty
// line left outside its section, or any other text there would lose what it
// holds without a word: each is refused, named.
TEST_F(AircraftFile, LinesThatWouldLoseRowsAreRefusedNamingThem)
{
    const struct {
        const char* name;
        const char* text;
        const char* told;
    } cases[] = {
        {"a misspelt heading", "TP-100\n[MASS CONFIG. DESCRIPTION]\nM=a|2|b|c|d\n\n[FLUTER MECHANISM]\nW|w|0|8|8|-0.1|0.06|6|100|700|6\n",
         "\"[FLUTER MECHANISM]\" is the heading of no section; the sections are [MASS CONFIG. DESCRIPTION], "
         "[FLUTTER MECHANISM] and [FLUTTER ENVELOPE] (line 5 of"},
        {"a row after an empty line", "[MASS CONFIG. DESCRIPTION]\nM=a|2|b|c|d\n\nK=x|1|y|z|w\n",
         "\"K=x|1|y|z|w\" is a row outside the sections: an empty line above it ended its section (line 4 of"},
        {"free text between the sections",
         "TP-100\n[MASS CONFIG. DESCRIPTION]\nM=a|2|b|c|d\n\nMechanisms of the wing\n[FLUTTER MECHANISM]\n",
         "\"Mechanisms of the wing\" stands between the sections, where only an empty line, a note beginning with "
         "\";\" or a section heading may stand (line 5 of"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Status status;
        const AirplaneInfo info = read(c.text, status);
        ASSERT_TRUE(status);
        EXPECT_EQ(status->number, errnum::InvalidArgument);
        EXPECT_NE(status->description.find(c.told), std::string::npos) << status->description;
        EXPECT_TRUE(info.MassConfs.empty());
    }
}

TEST_F(AircraftFile, MalformedFilesAreRejectedAndAddNothing)
{
    const struct {
        const char* name;
        const char* text;
        int number;
    } cases[] = {
        {"row without =", "[MASS CONFIG. DESCRIPTION]\nA|B|1|C|D|E\n", errnum::SubscriptOutOfRange},
        {"too few fields", "[MASS CONFIG. DESCRIPTION]\nA=B|1|C|D\n", errnum::SubscriptOutOfRange},
        {"line of blanks", "[FLUTTER MECHANISM]\n  \n", errnum::SubscriptOutOfRange},
        {"mechanism number", "[FLUTTER MECHANISM]\nM|m|0|12|six|-0.1|0.05|3|100|700|6\n",
         errnum::TypeMismatch},
        {"late tag line", "[FLUTTER ENVELOPE]\n0.7=1|2|3\nTAG=C|D|L\n", errnum::TypeMismatch},
        {"tag without =", "[FLUTTER ENVELOPE]\nTAG C|D|L\n", errnum::SubscriptOutOfRange},
        {"repeated configuration", "[MASS CONFIG. DESCRIPTION]\nA=1|2|3|4|5\nA=1|2|3|4|5\n",
         errnum::DuplicateKey},
        {"repeated mechanism",
         "[FLUTTER MECHANISM]\nM|a|0|1|1|0|1|1|0|1|1\n\n[FLUTTER MECHANISM]\nM|b|0|1|1|0|1|1|0|1|1\n",
         errnum::DuplicateKey},
        {"repeated envelope", "[FLUTTER ENVELOPE]\n0.7=1|2|3\n0.7=1|2|3\n", errnum::DuplicateKey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AirplaneInfo info;
        info.CeTag = "kept";
        info.MassConfs.add("OLD", MassConf{});
        info.Filename = write("bad.inp", std::string("[MASS CONFIG. DESCRIPTION]\nN=1|2|3|4|5\n\n") +
                                             c.text).string();
        const Status status = info.Create();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->number, c.number) << status->description;
        EXPECT_NE(status->description.find("bad.inp"), std::string::npos) << status->description;
        EXPECT_EQ(info.CeTag, "kept");
        EXPECT_EQ(keys(info.MassConfs), (Keys{"OLD"}));
        EXPECT_TRUE(info.FlutterMechs.empty());
        EXPECT_TRUE(info.FlutterEnvs.empty());
    }

    AirplaneInfo missing;
    missing.Filename = (folder / "none.inp").string();
    const Status status = missing.Create();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->number, errnum::FileNotFound);
}

// The header blames the reference evolution for a mass configuration the
// information lacks: a file that gives none, or is no text at all, is refused
// naming it and why, whatever it holds besides.
TEST_F(AircraftFile, AFileWithoutMassConfigurationsOrOfNoTextIsRefused)
{
    const std::string mechanism = "[FLUTTER MECHANISM]\nWBT|w|0|8|8|-0.1|0.06|6|100|700|6\n\n";
    const std::string envelope = "[FLUTTER ENVELOPE]\nTAG=C|D|L\n0.80=280|420|483\n";
    const struct {
        const char* name;
        std::string text;
        const char* why;
    } cases[] = {
        {"no mass section", mechanism + envelope, "holds no mass configuration"},
        {"an empty mass section", "[MASS CONFIG. DESCRIPTION]\n\n" + mechanism, "holds no mass configuration"},
        {"an empty file", "", "holds no mass configuration"},
        {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + "\n[MASS CONFIG. DESCRIPTION]\nA=B|1|C|D|E\n",
         "is not a text file: line 2 holds the byte 0x1A"},
        {"a stray control byte", "[MASS CONFIG. DESCRIPTION]\nA=B|1|C\x01|D|E\n",
         "is not a text file: line 2 holds the byte 0x01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AirplaneInfo info;
        info.MassConfs.add("OLD", MassConf{});
        info.Filename = write("nomass.inp", c.text).string();
        const Status status = info.Create();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->number, errnum::InvalidArgument) << status->description;
        EXPECT_NE(status->description.find(c.why), std::string::npos) << status->description;
        EXPECT_NE(status->description.find("nomass.inp"), std::string::npos) << status->description;
        EXPECT_EQ(keys(info.MassConfs), (Keys{"OLD"}));
        EXPECT_TRUE(info.FlutterMechs.empty());
        EXPECT_TRUE(info.FlutterEnvs.empty());
    }
}

// Choosing a mechanism sets the plot's axes: a range or tick count that the
// options, "Set Scale" and a workspace would refuse is refused here too, naming
// the mechanism and its fields, and nothing of the file is added.
TEST_F(AircraftFile, MechanismsWhoseAxesAPlotCannotTakeAreRefused)
{
    const struct {
        const char* row;
        int number;
        const char* named;
    } cases[] = {
        {"M|m|12|0|6|-0.1|0.05|3|100|700|6", errnum::InvalidArgument,
         "flutter mechanism \"M\", fmin and fmax (fields 3 and 4)"},
        {"M|m|0|12|6|-0.1|-0.05|3|100|700|6", errnum::InvalidArgument,
         "flutter mechanism \"M\", gmin and gmax (fields 6 and 7)"},
        {"M|m|0|12|6|-0.1|0|3|100|700|6", errnum::InvalidArgument,
         "flutter mechanism \"M\", gmin and gmax (fields 6 and 7)"},
        {"M|m|0|12|6|-0.1|0.05|3|750|100|6", errnum::InvalidArgument,
         "flutter mechanism \"M\", vmin and vmax (fields 9 and 10)"},
        {"M|m|0|12|6|-0.1|0.05|3|100|100|6", errnum::InvalidArgument,
         "flutter mechanism \"M\", vmin and vmax (fields 9 and 10)"},
        {"M|m|0|12|0|-0.1|0.05|3|100|700|6", errnum::InvalidArgument, "flutter mechanism \"M\", fthick (field 5)"},
        // Halves round to the even neighbour, as the plot takes them.
        {"M|m|0|12|6|-0.1|0.05|0.5|100|700|6", errnum::InvalidArgument, "flutter mechanism \"M\", gthick (field 8)"},
        {"M|m|0|12|6|-0.1|0.05|3|100|700|-2", errnum::InvalidArgument, "flutter mechanism \"M\", vthick (field 11)"},
        {"M|m|0|12|6|-0.1|0.05|3|100|700|40000", errnum::Overflow, "flutter mechanism \"M\", vthick (field 11)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        AirplaneInfo info;
        info.Filename = write("axes.inp", std::string("[MASS CONFIG. DESCRIPTION]\nN=1|2|3|4|5\n\n"
                                                      "[FLUTTER MECHANISM]\nOK|fine|0|12|6|-0.1|0.05|3|100|700|6\n") +
                                              c.row + "\n\n").string();
        const Status status = info.Create();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->number, c.number) << status->description;
        EXPECT_NE(status->description.find(std::string(c.named) + ": "), std::string::npos)
            << status->description;
        EXPECT_NE(status->description.find("(line 6 of"), std::string::npos) << status->description;
        EXPECT_TRUE(info.MassConfs.empty());
        EXPECT_TRUE(info.FlutterMechs.empty());
    }

    Status status;
    const AirplaneInfo rounded = read(
        "[MASS CONFIG. DESCRIPTION]\nN=1|2|3|4|5\n\n[FLUTTER MECHANISM]\nM|m|0|12|1.5|-0.1|0.05|2.5|100|700|0.6\n\n",
        status);
    ASSERT_FALSE(status) << status->description;
    EXPECT_EQ(rounded.FlutterMechs.find("M")->gthick, 2.5f);
}

// Habits of other tools and editors, one at a time: the header and the
// reference speeds of a run come out as with the plain file.
TEST_F(AircraftFile, HabitsOfOtherWritersReadAsThePlainFile)
{
    const std::string plain = "TP-100 aircraft information\n\n"
                              "[MASS CONFIG. DESCRIPTION]\nHF=HF|5200|Heavy forward|18% MAC|0.18\n"
                              "LF=LF|4100|Light forward|20% MAC|0.20\n\n"
                              "[FLUTTER MECHANISM]\nWBT|Wing bending-torsion|0|8|8|-0.1|0.06|6|100|700|6\n\n"
                              "[FLUTTER ENVELOPE]\nTAG=Ceiling|VD|1.15 VD\n0.70=250|390|448.5\n0.80=280|420|483\n";
    const auto replaced = [&plain](std::initializer_list<std::pair<std::string, std::string>> changes) {
        return replacedEverywhere(plain, changes);
    };
    const struct {
        const char* name;
        std::string text;
    } habits[] = {
        {"Mach numbers with fewer decimals", replaced({{"0.70=", "0.7="}, {"0.80=", "0.8="}})},
        {"Mach numbers with more decimals", replaced({{"0.70=", "0.700="}, {"0.80=", "0.8000="}})},
        {"Mach numbers with a decimal comma", replaced({{"0.70=", "0,7="}, {"0.80=", "0,80="}})},
        {"blanks around the sign", replaced({{"HF=HF", "HF = HF"}, {"LF=", "LF =  "}, {"TAG=", "TAG = "},
                                             {"0.70=", "0.70 = "}, {"0.80=", "0.8 = "}})},
        {"key lines indented", replaced({{"\nHF=", "\n  HF="}, {"\nTAG", "\n\tTAG"}, {"\n0.80", "\n 0.80"}})},
        {"section names in another case", replaced({{"[MASS CONFIG. DESCRIPTION]", "[Mass Config. Description]"},
                                                    {"[FLUTTER MECHANISM]", "[flutter mechanism]"},
                                                    {"[FLUTTER ENVELOPE]", "[Flutter Envelope]"}})},
    };

    // What a run's header and reference speeds take from the file.
    const auto summary = [](const AirplaneInfo& info) {
        std::string text;
        for (const char* mass : {"HF", "LF"})
            for (const float mach : {0.7f, 0.8f}) {
                EVM run;
                run.Method = "PKNL";
                run.Param.Airplane = "TP-100";
                run.Param.Mass = mass;
                run.Param.Mach = mach;
                const Result<std::string> header = autoHeader(run, info, "");
                text += (header.ok() ? header.value() : header.error().description) + "\n";
                const auto speeds = autoReferenceSpeeds(run, info);
                if (!speeds.ok())
                    text += speeds.error().description + "\n";
                else
                    for (const ReferenceSpeed& speed : speeds.value())
                        text += common::cformat("%.7g ", double(speed.position)) + speed.caption + "\n";
            }
        for (const auto& [key, conf] : info.MassConfs)
            text += key + ": " + conf.ShortName + "|" + conf.Mval + "|" + conf.LongName + "\n";
        for (const auto& [key, mechanism] : info.FlutterMechs)
            text += key + ": " + mechanism.LongName + common::cformat(" %g..%g\n", mechanism.vmin, mechanism.vmax);
        return text;
    };
    Status status;
    const std::string expected = summary(read(plain, status));
    ASSERT_FALSE(status) << status->description;
    ASSERT_NE(expected.find("Mach No. 0.80\r\n\n280 Ceiling\n420 VD    \n483        1.15 VD\n"), std::string::npos)
        << expected;
    for (const auto& habit : habits) {
        SCOPED_TRACE(habit.name);
        ASSERT_NE(habit.text, plain);
        const AirplaneInfo info = read(habit.text, status);
        EXPECT_FALSE(status) << status->description;
        if (!status) {
            EXPECT_EQ(summary(info), expected);
        }
    }
}

// The header finds an envelope by its Mach number: a row whose Mach number is
// no number, or one of an envelope given before, would never be found.
TEST_F(AircraftFile, EnvelopesOfNoOrOfARepeatedMachNumberAreRefused)
{
    const struct {
        const char* rows;
        int number;
        const char* named;
    } cases[] = {
        {"0.80=280|420|483\nM0.85=270|410|470\n", errnum::TypeMismatch,
         "\"M0.85\" is not a number (the Mach number of line 6 of"},
        {"0.80=280|420|483\n0.8=270|410|470\n", errnum::DuplicateKey, "a second envelope for Mach 0.80 (line 6 of"},
        {"0,825=280|420|483\n0.825=270|410|470\n", errnum::DuplicateKey,
         "a second envelope for Mach 0.825 (line 6 of"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        Status status;
        const AirplaneInfo info =
            read(std::string("[MASS CONFIG. DESCRIPTION]\nN=1|2|3|4|5\n\n[FLUTTER ENVELOPE]\n") + c.rows, status);
        ASSERT_TRUE(status);
        EXPECT_EQ(status->number, c.number) << status->description;
        EXPECT_NE(status->description.find(c.named), std::string::npos) << status->description;
        EXPECT_TRUE(info.FlutterEnvs.empty());
    }
}
