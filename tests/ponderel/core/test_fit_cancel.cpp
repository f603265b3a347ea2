// A fit the user stops (the progress window's "Cancel") returns nothing and
// leaves the bay exactly as the fit before it left it: masses, model values,
// tolerances and the quantities marked unconverged.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ponderel/core/genetic_fit.h"
#include "ponderel/core/gradient_fit.h"
#include "tests/support/ponderel_bay_generator.h"
#include "tests/support/recording_ui.h"

using namespace ponderel;

namespace {

using Driver = std::optional<FitListing> (*)(MassModel&, const FitRequest&);

void expectSameBay(const Bay& bay, const Bay& before)
{
    EXPECT_EQ(bay.tolerance, before.tolerance);
    EXPECT_EQ(bay.unconverged, before.unconverged);
    EXPECT_EQ(bay.modelCg, before.modelCg);
    EXPECT_EQ(bay.modelIxx, before.modelIxx);
    EXPECT_EQ(bay.modelIyy, before.modelIyy);
    EXPECT_EQ(bay.modelIzz, before.modelIzz);
    EXPECT_EQ(bay.modelIhh, before.modelIhh);
    ASSERT_EQ(bay.gridMasses.size(), before.gridMasses.size());
    for (std::size_t r = 0; r < bay.gridMasses.size(); ++r) {
        EXPECT_EQ(bay.gridMasses[r].gridId, before.gridMasses[r].gridId);
        EXPECT_EQ(bay.gridMasses[r].mass, before.gridMasses[r].mass);
    }
}

// Answers Retry, and then the user stops the run.
class RetryThenStop : public testing_support::RecordingUi {
public:
    common::Answer ask(const std::string& text, const std::string& caption,
                       common::Buttons buttons) override
    {
        const common::Answer answer = RecordingUi::ask(text, caption, buttons);
        cancelAfterSteps(0);
        return answer;
    }
};

}  // namespace

TEST(FitCancel, StoppedAtAnyStepLeavesTheBayAsTheFitBeforeLeftIt)
{
    const struct {
        const char* name;
        testing_support::GeneratedBay (*bay)(std::size_t);
        Driver driver;
        std::vector<unsigned> stopAfterSteps;
    } cases[] = {
        // Before the population, within the steps of the quantities (each a
        // hundred steps of the bar) and within the choice of the result.
        {"wing genetic", testing_support::generatedWingBay, fitWingGenetic,
         {0, 100, 150, 250, 450, 650, 750}},
        {"fuselage genetic", testing_support::generatedFuselageBay, fitFuselageGenetic,
         {0, 100, 150, 350, 650, 750}},
        {"wing gradient", testing_support::generatedWingBay, fitWingGradient, {0, 1, 3}},
        {"fuselage gradient", testing_support::generatedFuselageBay, fitFuselageGradient,
         {0, 1, 3}},
    };
    for (const auto& c : cases) {
        for (unsigned steps : c.stopAfterSteps) {
            SCOPED_TRACE(std::string(c.name) + ", stopped after step " + std::to_string(steps));
            testing_support::GeneratedBay generated = c.bay(40);
            testing_support::RecordingUi ui;
            generated.model.ui = &ui;
            generated.request.tolerance = {0.5f, 0.5f, 0.5f};
            ASSERT_TRUE(c.driver(generated.model, generated.request));
            ASSERT_GT(ui.progressSteps, steps) << "the fit itself goes further";
            const Bay before = generated.model.bays[0];

            // Another request, which the user stops.
            ui = {};
            generated.request.gridIds.pop_back();
            generated.request.tolerance = {20, 20, 20};
            ui.cancelAfterSteps(steps);
            EXPECT_FALSE(c.driver(generated.model, generated.request));
            expectSameBay(generated.model.bays[0], before);
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_GT(ui.cancelQuestions, 0u);
        }
    }
}

// The user answers Retry to "Izz does not converge!" and stops the run while
// Retry widens the tolerance: the tolerance is not widened in the bay.
TEST(FitCancel, StoppedWhileRetryWidensATolerance)
{
    MassModel model;
    RetryThenStop ui;
    model.ui = &ui;
    model.replaceMesh({{101, 0, 1, 0}, {102, 2, 1, 0}}, {}, {});
    Bay bay;
    bay.mass = 4.0f;
    bay.cg = {1, 0, 0};
    bay.ixx = 4;
    bay.iyy = 4;
    bay.izz = 8.0f / 1.135f;  // 13.5 % below what the candidates reach
    model.bays = {bay};
    FitRequest request;
    request.gridIds = {101, 102};
    request.tolerance = {10, 10, 10};

    EXPECT_FALSE(fitVFinGenetic(model, request));
    EXPECT_EQ(ui.questions.size(), 1u);
    expectSameBay(model.bays[0], bay);
    EXPECT_TRUE(ui.messages.empty());
}
