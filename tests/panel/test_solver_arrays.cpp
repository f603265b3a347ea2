#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "model/aero_model_data.h"
#include "panel/run_log.h"
#include "panel/solver_arrays.h"
#include "tests/support/recording_ui.h"

using namespace aero;

namespace {

void expectZero(const alglib::real_2d_array& m, int rows, int cols)
{
    ASSERT_EQ(m.rows(), rows);
    ASSERT_EQ(m.cols(), cols);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            EXPECT_EQ(m[i][j], 0.0);
}

void expectZero(const alglib::real_1d_array& v, int n)
{
    ASSERT_EQ(v.length(), n);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(v[i], 0.0);
}

}  // namespace

TEST(PanelSolverArrays, ThreeDimensionalSizing)
{
    AeroModelData model;
    model.panels.resize(5);
    model.wakeRow.resize(2);
    ASSERT_TRUE(sizePanelSolverArrays(model, true));
    expectZero(model.doubletInfluence, 5, 5);
    expectZero(model.sourceInfluence, 5, 5);
    expectZero(model.wakeInfluence, 5, 2);
    expectZero(model.doublets, 5);
    expectZero(model.previousDoublets, 5);
    expectZero(model.sources, 5);

    // A new sizing zeroes what a run left.
    model.doubletInfluence[1][2] = 3.0;
    model.sources[4] = 1.0;
    ASSERT_TRUE(sizePanelSolverArrays(model, true));
    expectZero(model.doubletInfluence, 5, 5);
    expectZero(model.sources, 5);
}

TEST(PanelSolverArrays, TwoDimensionalSizingLeavesTheSourcesAlone)
{
    AeroModelData model;
    model.panels.resize(3);
    model.wakeRow.resize(1);
    ASSERT_TRUE(sizePanelSolverArrays(model, false));
    expectZero(model.doubletInfluence, 3, 3);
    expectZero(model.wakeInfluence, 3, 1);
    EXPECT_EQ(model.sourceInfluence.rows(), 0);
    EXPECT_EQ(model.sources.length(), 0);

    model.panels.resize(4);
    ASSERT_TRUE(sizePanelSolverArrays(model, true));
    model.sources[0] = 2.0;
    model.panels.resize(6);
    ASSERT_TRUE(sizePanelSolverArrays(model, false));
    EXPECT_EQ(model.sources.length(), 4);
    EXPECT_EQ(model.sources[0], 2.0);
    EXPECT_EQ(model.sourceInfluence.rows(), 4);
    expectZero(model.doubletInfluence, 6, 6);
}

TEST(PanelSolverArrays, NoPanelsGiveEmptyArrays)
{
    AeroModelData model;
    model.panels.clear();
    model.wakeRow.clear();
    ASSERT_TRUE(sizePanelSolverArrays(model, true));
    EXPECT_EQ(model.doubletInfluence.rows(), 0);
    EXPECT_EQ(model.wakeInfluence.cols(), 0);
    EXPECT_EQ(model.doublets.length(), 0);
}

TEST(PanelSolverArrays, FailedAllocationIsReportedAndChangesNothing)
{
    AeroModelData model;
    testing_support::RecordingUi ui;
    model.ui = &ui;
    model.panels.resize(2);
    model.wakeRow.resize(1);
    ASSERT_TRUE(sizePanelSolverArrays(model, true));
    model.doublets[1] = 4.0;

    // 100 000 panels would need two matrices of 80 GB each.
    model.panels.resize(100000);
    EXPECT_FALSE(sizePanelSolverArrays(model, true));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("100000 panels"), std::string::npos);
    EXPECT_EQ(ui.messages[0].icon, common::MessageIcon::Error);
    EXPECT_EQ(model.doubletInfluence.rows(), 2);
    EXPECT_EQ(model.doublets[1], 4.0);
}

TEST(RunLog, LineIsTimeStampAndWholeMessage)
{
    std::tm local{};
    local.tm_year = 126;
    local.tm_mon = 11;
    local.tm_mday = 13;
    local.tm_hour = 14;
    local.tm_min = 3;
    local.tm_sec = 7;
    local.tm_isdst = -1;
    const std::time_t at = std::mktime(&local);

    testing_support::RecordingLog log;
    logRunStep(log, " - Read Model - STARTED", at);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], " 14:03:07 - Read Model - STARTED");
    EXPECT_EQ(log.lines[0].size(), 32u);

    // Messages are not cut to a line buffer.
    const std::string longMessage(200, 'x');
    logRunStep(log, longMessage, at);
    EXPECT_EQ(log.lines[1], " 14:03:07" + longMessage);
}
