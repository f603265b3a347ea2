#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/vibrascan/app/data/temp_folder.h"
#include "vibrascan/app/data/plot_texts.h"
#include "vibrascan/app/data/program_state.h"

using namespace vibrascan;
using vibrascan_test::fixtures;

namespace {

AirplaneInfo aircraft()
{
    AirplaneInfo info;
    info.Filename = (fixtures / "aircraft.inp").string();
    EXPECT_FALSE(info.Create());
    return info;
}

EVM reference(const std::string& airplane, const std::string& mass, float mach)
{
    EVM evm;
    evm.Method = "PK";
    evm.Param.Airplane = airplane;
    evm.Param.Mass = mass;
    evm.Param.Mach = mach;
    return evm;
}

}  // namespace

TEST(PlotTexts, HeaderNamesAircraftMassMethodAndMach)
{
    struct Case {
        std::string airplane;
        float mach;
        std::string expected;
    } cases[] = {
        {"VNT170", 0.85f, "VNT-170 - Configuration LIGHT\r\nPK Method - Mach No. 0.85\r\nwing tip"},
        {"VNT-170", 0.825f, "VNT--170 - Configuration LIGHT\r\nPK Method - Mach No. 0.825\r\nwing tip"},
        {"TP-100", 0.8f, "TP-100 - Configuration LIGHT\r\nPK Method - Mach No. 0.80\r\nwing tip"},
    };
    const AirplaneInfo info = aircraft();
    for (const Case& c : cases) {
        const Result<std::string> header = autoHeader(reference(c.airplane, "LIGHT", c.mach), info, "wing tip");
        ASSERT_TRUE(header.ok()) << c.airplane;
        EXPECT_EQ(header.value(), c.expected);
    }
    const Result<std::string> unknown = autoHeader(reference("TP-100", "CONF A=2", 0.8f), info, "");
    ASSERT_FALSE(unknown.ok());
    EXPECT_NE(unknown.error().description.find("CONF A=2"), std::string::npos);
}

// The fixture keys Mach 0.80 with a point and 0.85 with a comma.
TEST(PlotTexts, ReferenceSpeedsComeFromTheEnvelopeAtTheMachNumber)
{
    const AirplaneInfo info = aircraft();
    const auto at080 = autoReferenceSpeeds(reference("", "A", 0.8f), info);
    ASSERT_TRUE(at080.ok());
    EXPECT_FLOAT_EQ(at080.value()[0].position, 350.0f);
    EXPECT_EQ(at080.value()[0].caption, "Ceiling");
    EXPECT_FLOAT_EQ(at080.value()[1].position, 420.0f);
    EXPECT_EQ(at080.value()[1].caption, "VD    ");
    EXPECT_FLOAT_EQ(at080.value()[2].position, 470.5f);
    EXPECT_EQ(at080.value()[2].caption, "       VL");
    const auto at085 = autoReferenceSpeeds(reference("", "A", 0.85f), info);
    ASSERT_TRUE(at085.ok());
    EXPECT_FLOAT_EQ(at085.value()[0].position, 330.0f);
    EXPECT_FALSE(autoReferenceSpeeds(reference("", "A", 0.9f), info).ok());
}

// A mark outside the speed axis is drawn nowhere: the user is told which,
// with its caption as the axis shows it, and the axis's range.
TEST(PlotTexts, ReferenceSpeedsOffTheSpeedAxisAreNamed)
{
    const struct {
        std::vector<ReferenceSpeed> speeds;
        std::optional<std::string> told;
    } cases[] = {
        {{{100, "Vmin"}, {352.1f, "Vd"}, {700, "Vmax"}}, std::nullopt},
        {{{800, "Vd"}},
         "The reference speed 800 (Vd) lies outside the speed axis (100 to 700) and is not drawn: Set Scale can "
         "take it in."},
        {{{50, "Ceiling"}, {420, "VD    "}, {750.5f, "       1.15 VD"}},
         "The reference speeds 50 (Ceiling), 750.5 (1.15 VD) lie outside the speed axis (100 to 700) and are not "
         "drawn: Set Scale can take them in."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(referenceSpeedsOffAxis(c.speeds, 100.0f, 700.0f), c.told);
}

TEST(PlotTexts, LegendCellsAndLines)
{
    EVM evm;
    evm.Name = "run.ev2";
    evm.Param.Legends.add("A", "Nominal");
    evm.Param.Legends.add("B", "Stiff");
    EXPECT_EQ(legendCell(evm, -1), "run.ev2");
    EXPECT_EQ(legendCell(evm, 0), "Nominal; Stiff; ");
    EXPECT_EQ(legendCell(evm, 2), "Stiff");
    EXPECT_EQ(legendCell(evm, 3), std::nullopt);
    EXPECT_EQ(legendCell(evm, -2), std::nullopt);
    EXPECT_EQ(legendCell(EVM(), 0), "");

    const std::vector<LegendLine> lines = legendLines({{"1", "wing", 255}, {"2", "", 65280}, {"3", "tail", 16711680}});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "[1] wing");
    EXPECT_EQ(lines[1].text, "[3] tail");
    EXPECT_EQ(lines[1].colour, 16711680);
}

TEST(EvolutionCollectionRemove, TheOthersKeepTheirOrder)
{
    EvolutionCollection evolutions;
    for (const char* name : {"a.evm", "b.evm", "c.ev2"}) {
        auto evm = std::make_shared<EVM>();
        evm->Name = name;
        evolutions.add(evm);
    }
    evolutions.remove("b.evm");
    evolutions.remove("missing.evm");
    ASSERT_EQ(evolutions.size(), 2u);
    EXPECT_EQ(evolutions.items()[0]->Name, "a.evm");
    EXPECT_EQ(evolutions.items()[1]->Name, "c.ev2");
    EXPECT_FALSE(evolutions.find("b.evm"));
}
