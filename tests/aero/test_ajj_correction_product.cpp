#include <gtest/gtest.h>

#include "aero/ajj_correction_product.h"
#include "aero/unsteady_case_columns.h"
#include "aero/unsteady_compute.h"
#include "common/text_format.h"
#include "model/dmi_cards.h"
#include "model/matrix_shape.h"
#include "tests/aero/strip_test_models.h"
#include "tests/aero/unsteady_tab_files.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"

using namespace aero;

namespace {

using Matrix = alglib::complex_2d_array;

// A correction file's cards: the identity of n x n as a WDOWNJJ.
std::string identityCorrectionCards(alglib::ae_int_t n)
{
    alglib::real_2d_array identity;
    identity.setlength(n, n);
    for (alglib::ae_int_t i = 0; i < n; ++i)
        for (alglib::ae_int_t j = 0; j < n; ++j)
            identity[i][j] = i == j ? 1.0 : 0.0;
    std::string cards;
    appendDmiWdownjj(identity, cards);
    return cards;
}

// The two-strip wing (12 boxes) with the unsteady results of a Compute: three
// modes at the reduced frequencies 0.1 and 0.5, every entry a sentinel.
class AjjCorrection : public testing_support::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        testing_support::twoStripWing(model);
        ui.messages.clear();
        model.ui = &ui;
        model.referenceValues[refvalue::XRef] = 1.0;
        model.referenceValues[refvalue::ChordRef] = 2.0;
        model.selectedComponent = component::Aileron;
        n = static_cast<alglib::ae_int_t>(model.boxes.size());
        resizeZeroed(model.ajj, n, n);
        resizeZeroed(model.complexFactors, n, n);
        for (alglib::ae_int_t i = 0; i < n; ++i) {
            for (alglib::ae_int_t j = 0; j < n; ++j) {
                model.ajj[i][j] = alglib::complex(i == j ? -2.0 : 0.1 * double(i - j), 0.05 * double(i + j));
                model.complexFactors[i][j] = (i == j ? 1.0 : 0.0) + 0.01 * double(i + 2 * j);
            }
        }
        model.modeCount = 3;
        model.frequencyCount = 2;
        model.unsteadyFrequencies = {0.1, 0.5};
        model.currentFrequency = 1;
        for (Matrix* m : results()) {
            resizeZeroed(*m, n, 2 * 18);
            for (alglib::ae_int_t i = 0; i < n; ++i)
                for (alglib::ae_int_t c = 0; c < m->cols(); ++c)
                    (*m)[i][c] = sentinel;
        }
    }

    std::vector<Matrix*> results()
    {
        return {&model.unsteadyDownwash, &model.unsteadyCp, &model.correctedUnsteadyCp, &model.unsteadyTunnelCp};
    }

    // Everything a refused product must leave as it was.
    void expectUnchanged(const Matrix& ajj)
    {
        expectEqual(model.ajj, ajj);
        EXPECT_EQ(model.modeCount, 3u);
        EXPECT_EQ(model.frequencyCount, 2u);
        EXPECT_EQ(model.currentFrequency, 1u);
        EXPECT_EQ(model.selectedComponent, component::Aileron);
        for (Matrix* m : results()) {
            ASSERT_EQ(m->cols(), 36);
            for (alglib::ae_int_t i = 0; i < n; ++i)
                for (alglib::ae_int_t c = 0; c < 36; ++c)
                    ASSERT_TRUE((*m)[i][c] == sentinel) << i << ", " << c;
        }
    }

    static Matrix product(const Matrix& a, const Matrix& b)
    {
        Matrix c;
        resizeZeroed(c, a.rows(), b.cols());
        for (alglib::ae_int_t i = 0; i < a.rows(); ++i)
            for (alglib::ae_int_t j = 0; j < b.cols(); ++j)
                for (alglib::ae_int_t k = 0; k < a.cols(); ++k)
                    c[i][j] += a[i][k] * b[k][j];
        return c;
    }

    static Matrix columns(const Matrix& m, alglib::ae_int_t first, alglib::ae_int_t count)
    {
        Matrix part;
        resizeZeroed(part, m.rows(), count);
        for (alglib::ae_int_t i = 0; i < m.rows(); ++i)
            for (alglib::ae_int_t j = 0; j < count; ++j)
                part[i][j] = m[i][first + j];
        return part;
    }

    static void expectEqual(const Matrix& actual, const Matrix& expected)
    {
        ASSERT_EQ(actual.rows(), expected.rows());
        ASSERT_EQ(actual.cols(), expected.cols());
        for (alglib::ae_int_t i = 0; i < actual.rows(); ++i)
            for (alglib::ae_int_t j = 0; j < actual.cols(); ++j) {
                EXPECT_NEAR(actual[i][j].x, expected[i][j].x, 1e-12) << i << ", " << j;
                EXPECT_NEAR(actual[i][j].y, expected[i][j].y, 1e-12) << i << ", " << j;
            }
    }

    const alglib::complex sentinel{7.0, -7.0};
    AeroModelData model;
    testing_support::RecordingUi ui;
    alglib::ae_int_t n = 0;
};

// The product forms the block of its reduced frequency, modes included; the
// other block and every reference pressure stay as Compute and the files left
// them.
TEST_F(AjjCorrection, EitherSideFormsTheBlockOfItsFrequencyAndNoReference)
{
    const Matrix ajj = model.ajj, factors = model.complexFactors;
    const struct {
        CorrectionSide side;
        Matrix expected;
    } sides[] = {
        {CorrectionSide::Premultiply, product(factors, ajj)},
        {CorrectionSide::Posmultiply, product(ajj, factors)},
    };
    for (const auto& s : sides) {
        SetUp();
        ASSERT_TRUE(multiplyAjjByCorrection(model, s.side, 0.1));
        EXPECT_TRUE(ui.messages.empty());
        expectEqual(model.ajj, s.expected);

        EXPECT_EQ(model.modeCount, 3u);
        EXPECT_EQ(model.frequencyCount, 2u);
        EXPECT_EQ(model.currentFrequency, 0u);
        EXPECT_EQ(model.selectedComponent, component::Wing);
        EXPECT_NE(model.unsteadyDownwash[0][unsteadycol::Pitch], sentinel);
        const Matrix pressures = product(s.expected, columns(model.unsteadyDownwash, 0, 18));
        expectEqual(columns(model.unsteadyCp, 0, 18), pressures);
        expectEqual(columns(model.correctedUnsteadyCp, 0, 18), pressures);
        for (Matrix* m : results())
            for (alglib::ae_int_t i = 0; i < n; ++i)
                for (alglib::ae_int_t c = 0; c < 36; ++c)
                    if (m == &model.unsteadyTunnelCp || c >= 18) {
                        ASSERT_TRUE((*m)[i][c] == sentinel) << i << ", " << c;
                    }
    }
}

// "Kr" names the block the product forms: a value Compute did not form a
// block at is refused, and so is any before a Compute.
TEST_F(AjjCorrection, KrMustBeAReducedFrequencyOfTheComputedBlocks)
{
    const struct {
        double kr;
        bool computed;
        const char* message;
    } cases[] = {
        {0.2, true, "\"Kr\" holds 0.2, which is not one of the reduced frequencies computed (0.1, 0.5)."},
        {0.0, true, "\"Kr\" holds 0, which is not one of the reduced frequencies computed (0.1, 0.5)."},
        {-0.1, true, "\"Kr\" holds -0.1, which is not one of the reduced frequencies computed (0.1, 0.5)."},
        {0.1, false,
         "\"Kr\" holds 0.1, but no unsteady pressures have been computed: press \"Compute\" on the Non Stationary "
         "tab first."},
    };
    for (const auto& c : cases) {
        SetUp();
        if (!c.computed)
            model.unsteadyFrequencies.clear();
        const Matrix ajj = model.ajj;
        EXPECT_FALSE(multiplyAjjByCorrection(model, CorrectionSide::Premultiply, c.kr)) << c.kr;
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, c.message);
        model.unsteadyFrequencies = {0.1, 0.5};
        expectUnchanged(ajj);
    }
}

TEST_F(AjjCorrection, EachProductMultipliesTheAjjItFinds)
{
    const Matrix ajj = model.ajj, factors = model.complexFactors;
    ASSERT_TRUE(multiplyAjjByCorrection(model, CorrectionSide::Premultiply, 0.5));
    ASSERT_TRUE(multiplyAjjByCorrection(model, CorrectionSide::Premultiply, 0.5));
    expectEqual(model.ajj, product(factors, product(factors, ajj)));
    EXPECT_EQ(model.currentFrequency, 1u);
}

TEST_F(AjjCorrection, MatricesThatAreNotBoxesByBoxesAreRefused)
{
    const struct {
        const char* what;
        alglib::ae_int_t ajjRows, ajjCols, factorRows, factorCols;
    } cases[] = {
        {"no AJJ read", 0, 0, 12, 12},
        {"AJJ of another model", 11, 11, 12, 12},
        {"no correction read", 12, 12, 0, 0},
        {"correction not square", 12, 12, 12, 13},
    };
    for (const auto& c : cases) {
        SetUp();
        ui.messages.clear();
        resizeZeroed(model.ajj, c.ajjRows, c.ajjCols);
        resizeZeroed(model.complexFactors, c.factorRows, c.factorCols);
        const Matrix ajj = model.ajj;
        EXPECT_FALSE(multiplyAjjByCorrection(model, CorrectionSide::Posmultiply, 0.5)) << c.what;
        ASSERT_EQ(ui.messages.size(), 1u) << c.what;
        EXPECT_NE(ui.messages[0].text.find("both must be 12 x 12. Nothing was multiplied."), std::string::npos)
            << ui.messages[0].text;
        expectUnchanged(ajj);
    }
}

TEST_F(AjjCorrection, CasesThatCannotBeFormedLeaveEverythingAsItWas)
{
    model.referenceValues[refvalue::ChordRef] = 0.0;
    const Matrix ajj = model.ajj;
    EXPECT_FALSE(multiplyAjjByCorrection(model, CorrectionSide::Premultiply, 0.5));
    EXPECT_EQ(ui.messages.size(), 1u);
    expectUnchanged(ajj);
}

// The tab's "Ok" reads nothing while a check refuses; a file the reader
// refuses changes nothing either.
TEST_F(AjjCorrection, TheDmiFileIsReadOnlyForAProductThatCanBeFormed)
{
    const std::string cards = identityCorrectionCards(n);
    const std::filesystem::path dmi = folder / "wdownjj.dat", notDmi = folder / "notes.dat";
    const struct {
        const char* what;
        std::optional<CorrectionSide> side;
        double kr;
        std::filesystem::path file;
        DmiCorrection outcome;
        const char* message;  // null: none
    } cases[] = {
        {"no side", std::nullopt, 0.1, dmi, DmiCorrection::Refused,
         "Choose \"Premultiply\" or \"Posmultiply\" first: without a side nothing is multiplied."},
        {"a Kr not computed", CorrectionSide::Premultiply, 0.3, dmi, DmiCorrection::Refused,
         "\"Kr\" holds 0.3, which is not one of the reduced frequencies computed (0.1, 0.5)."},
        {"a file that is no DMI file", CorrectionSide::Premultiply, 0.1, notDmi, DmiCorrection::FileRefused, nullptr},
        {"the identity", CorrectionSide::Posmultiply, 0.5, dmi, DmiCorrection::Multiplied, nullptr},
    };
    for (const auto& c : cases) {
        SetUp();
        write(dmi.filename(), cards);
        write(notDmi.filename(), "no cards\n");
        const Matrix ajj = model.ajj, factors = model.complexFactors;
        EXPECT_EQ(correctAjjByDmiFile(model, c.side, c.kr, c.file), c.outcome) << c.what;
        if (c.outcome == DmiCorrection::Multiplied) {
            expectEqual(model.ajj, ajj);
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 1u) << c.what;
        if (c.message) {
            EXPECT_EQ(ui.messages[0].text, c.message);
        }
        expectEqual(model.complexFactors, factors);
        expectUnchanged(ajj);
    }
}

// The two-strip wing computed at the reduced frequencies 0.1 and 0.5 from
// k01.op4 and k05.op4, beside an AJJ file that Compute did not read and a
// correction file of the identity.
class AjjOfAFrequency : public testing_support::UnsteadyWingTest {
protected:
    void SetUp() override
    {
        model = AeroModelData();
        ui.messages.clear();
        UnsteadyWingTest::SetUp();
        model.referenceValues[refvalue::XRef] = 1.0;
        UnsteadyComputeInput input;
        input.reducedFrequencies = {0.1, 0.5};
        input.ajjFolder = folder;
        input.ajjFiles = {writeAjj("k01.op4", 1.0), writeAjj("k05.op4", 2.0)};
        input.format = AjjFormat::Ascii;
        UnsteadyHingeMoments hinge;
        ASSERT_TRUE(runUnsteadyCompute(model, input, hinge));  // no modes: the question's OK goes on
        writeAjj("other.op4", 3.0);
        std::filesystem::create_directory(folder / "sub");
        write("wdownjj.dat", identityCorrectionCards(12));
    }
};

// An AJJ read from the file Compute read for a reduced frequency, by Compute
// itself or read again, belongs to that frequency: a product at another "Kr"
// is refused before the correction is read. An AJJ from a file Compute did not
// read is paired with the "Kr" typed.
TEST_F(AjjOfAFrequency, AProductAtAnotherKrThanTheAjjsIsRefused)
{
    const std::filesystem::path none;
    const struct {
        const char* what;
        std::filesystem::path read;  // none: the AJJ Compute left, k05.op4's
        double kr;
        double own;                  // 0: the product is formed
    } cases[] = {
        {"Compute's AJJ at its frequency", none, 0.5, 0.0},
        {"Compute's AJJ at another", none, 0.1, 0.5},
        {"a listed file read again at its frequency", folder / "k01.op4", 0.1, 0.0},
        {"a listed file read again at another", folder / "k01.op4", 0.5, 0.1},
        {"a listed file by another name", folder / "sub" / ".." / "k01.op4", 0.5, 0.1},
        {"a file Compute did not read", folder / "other.op4", 0.1, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (!c.read.empty()) {
            ASSERT_EQ(readAjjFile(model, c.read, AjjFormat::Ascii), AjjRead::Read);
        }
        ui.messages.clear();
        const alglib::complex_2d_array ajj = model.ajj, factors = model.complexFactors, cp = model.unsteadyCp;
        const DmiCorrection outcome =
            correctAjjByDmiFile(model, CorrectionSide::Premultiply, c.kr, folder / "wdownjj.dat");
        if (c.own == 0.0) {
            EXPECT_EQ(outcome, DmiCorrection::Multiplied);
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_EQ(model.currentFrequency, c.kr == 0.1 ? 0u : 1u);
            continue;
        }
        EXPECT_EQ(outcome, DmiCorrection::Refused);
        const std::string held = (c.read.empty() ? folder / "k05.op4" : c.read).string();
        const std::string typed = common::cformat("%g", c.kr), own = common::cformat("%g", c.own);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "\"Kr\" holds " + typed + ", but the AJJ held was read from \"" + held +
                                           "\", the AJJ file of the reduced frequency " + own +
                                           " in the Non Stationary list: read the AJJ of " + typed +
                                           " in \"Input AIC\" or type " + own + " in \"Kr\". Nothing was multiplied.");
        for (const auto& [now, before] : {std::pair{&model.ajj, &ajj}, std::pair{&model.complexFactors, &factors},
                                          std::pair{&model.unsteadyCp, &cp}}) {
            ASSERT_EQ(now->rows(), before->rows());
            ASSERT_EQ(now->cols(), before->cols());
            for (alglib::ae_int_t i = 0; i < now->rows(); ++i)
                for (alglib::ae_int_t j = 0; j < now->cols(); ++j)
                    ASSERT_TRUE((*now)[i][j] == (*before)[i][j]) << i << ", " << j;
        }
    }
}

TEST_F(AjjCorrection, TheAjjWaitsForAModel)
{
    model.boxes.clear();
    EXPECT_EQ(readAjjFile(model, folder / "ajj.op4", AjjFormat::Ascii), AjjRead::Refused);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Read an aerodynamic model first.");
}

}  // namespace
