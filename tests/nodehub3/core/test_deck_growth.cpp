// Reading a deck costs in proportion to its lines and no more, in every habit
// of line ends and characters: a master deck with two INCLUDE files and one of
// eight times their GRIDs, half of them in a cylindrical system, are read in
// about eight times the time.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "nodehub3/core/bulk_data_model.h"
#include "tests/nodehub3/core/scripted_picker.h"
#include "tests/support/nastran_deck_generator.h"
#include "tests/support/read_growth.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// The deck's files and their text as written, with LF line ends.
struct DeckFiles {
    std::vector<fs::path> files;
    std::vector<std::string> texts;
};

class DeckGrowth : public GrowthTest {
protected:
    DeckFiles writeDeck(const std::string& name, std::size_t grids) const
    {
        DeckFiles deck;
        deck.files.push_back(writeMeshDeck(folder, name, {grids, false, 2, true}));
        for (const char* part : {"_part1.bdf", "_part2.bdf"})
            deck.files.push_back(folder / (deck.files.front().stem().string() + part));
        for (const fs::path& file : deck.files)
            deck.texts.push_back(read(file));
        return deck;
    }
};

// The deck written anew in `habit`: its master file.
const fs::path& inHabit(const DeckFiles& deck, const TextHabit& habit)
{
    for (std::size_t k = 0; k < deck.files.size(); ++k)
        writeInHabit(deck.files[k], deck.texts[k], habit);
    return deck.files.front();
}

}  // namespace

TEST_F(DeckGrowth, ReadGrowsWithTheDeckInEveryHabit)
{
    const std::size_t grids = 5000;
    const DeckFiles small = writeDeck("small.bdf", grids);
    const DeckFiles large = writeDeck("large.bdf", growthFactor * grids);
    for (const TextHabit& habit : lineEndHabits) {
        SCOPED_TRACE(habit.name);
        EXPECT_TRUE(fileReadGrowsLinearly(
            [](const fs::path& deck) {
                nodehub3_tests::ScriptedPicker picker;
                nodehub3::BulkDataModel model(picker);
                return model.read(deck);
            },
            inHabit(small, habit), inHabit(large, habit)));
    }
}
