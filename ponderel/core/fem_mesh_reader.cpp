#include "ponderel/core/fem_mesh_reader.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/coordinate_systems.h"
#include "common/nastran_cards.h"
#include "common/numbers.h"
#include "common/text_format.h"
#include "ponderel/core/line_file_reader.h"

namespace ponderel {

namespace {

// Lines handed to the card parser at a time: the mesh is never held whole as text.
constexpr std::size_t kBatchLines = 4096;

// A GRID's CP until the whole file is read: the GRDSET default, else basic.
constexpr int kBlankCp = -1;

struct MeshCards {
    std::vector<common::GridInSystem> grids;
    std::vector<std::size_t> gridLines;  // of each GRID's card
    common::CoordinateSystemCards systems;
    std::vector<FemQuad> quads;
    std::vector<FemBar> bars;
    BayMeshData::ElementCards elementCards;  // of every element card, for ids written later
};

// Takes the GRID, CQUAD4, CBAR and coordinate-system cards out of the parsed
// cards; the first malformed card stops it with a description in `error`.
class MeshCardCollector {
public:
    explicit MeshCardCollector(MeshCards& mesh) : mesh_(mesh) {}

    // `firstLine` is the card's first line, number `line` in the file.
    bool add(const common::BulkCard& card, std::string_view firstLine, std::size_t line,
             std::string& error)
    {
        // A decimal comma would drop the card without a word.
        const std::string_view cutName = common::nameOfCardCutByComma(card);
        if (cutName == "GRID" || cutName == "CQUAD4" || cutName == "CBAR"
            || common::CoordinateSystemCards::reads(cutName)) {
            error = common::cardCutByCommaMessage(card, firstLine);
            return false;
        }
        if (card.name == "GRID")
            return addGrid(card, line, error);
        if (common::CoordinateSystemCards::reads(card.name))
            return mesh_.systems.read(card, line, error);
        recordElementId(card);
        if (card.name == "CQUAD4")
            return addElement(card, mesh_.quads, error);
        if (card.name == "CBAR")
            return addElement(card, mesh_.bars, error);
        return true;
    }

private:
    bool addGrid(const common::BulkCard& card, std::size_t line, std::string& error)
    {
        common::GridInSystem grid;
        if (!positiveId(card, 0, grid.id)) {
            error = badId(card, 0, "GRID", "id");
            return false;
        }
        // Two positions for one id: Nastran refuses the deck, and so do we.
        const auto [first, isNew] = gridLines_.emplace(grid.id, line);
        if (!isNew) {
            error = common::cformat("GRID %d is defined twice, on lines %zu and %zu.", grid.id,
                                    first->second, line);
            return false;
        }
        if (card.field(1).empty()) {
            grid.cp = kBlankCp;
        } else {
            std::string fault;
            const std::optional<int> cp = common::optionalCardId(card, 1, "CP", fault);
            if (!cp) {
                error = common::cformat("GRID %d: %s", grid.id, fault.c_str());
                return false;
            }
            grid.cp = *cp;
        }
        static const char* const names[] = {"X1", "X2", "X3"};
        for (std::size_t k = 0; k < 3; ++k) {
            const std::string_view field = card.field(2 + k);
            if (field.empty())
                continue;  // a blank coordinate is 0.0
            const std::optional<double> value = card.real(2 + k);
            const char* fault = !value ? "is not a number" : common::realFault(*value, true);
            if (fault) {
                error = common::cformat("GRID %d: %s %s (\"%.*s\").", grid.id, names[k], fault,
                                        static_cast<int>(field.size()), field.data());
                return false;
            }
            grid.position[k] = *value;
        }
        mesh_.grids.push_back(grid);
        mesh_.gridLines.push_back(line);
        return true;
    }

    // The id of any element card, so that no id ponderel writes takes it. A
    // card the mesh does not otherwise read is not judged: one without an id
    // gives none.
    void recordElementId(const common::BulkCard& card)
    {
        const std::string_view name = common::elementCardName(card.name);
        int id = 0;
        if (!name.empty() && positiveId(card, 0, id))
            mesh_.elementCards.emplace(id, name);
    }

    // CQUAD4 (G1..G4) and CBAR (GA, GB) share their layout: element id, property
    // id, then the GRIDs.
    template <class Element>
    bool addElement(const common::BulkCard& card, std::vector<Element>& elements,
                    std::string& error)
    {
        Element element;
        if (!positiveId(card, 0, element.id)) {
            error = badId(card, 0, card.name, "id");
            return false;
        }
        for (std::size_t k = 0; k < element.gridIds.size(); ++k) {
            if (!positiveId(card, 2 + k, element.gridIds[k])) {
                error = badId(card, 2 + k, card.name + " " + std::to_string(element.id),
                              "GRID " + std::to_string(k + 1));
                return false;
            }
        }
        elements.push_back(element);
        return true;
    }

    // A positive integer in data field `i`.
    static bool positiveId(const common::BulkCard& card, std::size_t i, int& value)
    {
        const std::optional<std::int64_t> number = card.integer(i);
        if (!number || *number <= 0 || *number > INT_MAX)
            return false;
        value = static_cast<int>(*number);
        return true;
    }

    // Why data field `i` holds no id.
    static std::string badId(const common::BulkCard& card, std::size_t i, const std::string& owner,
                             const std::string& what)
    {
        const std::string_view field = card.field(i);
        if (field.empty())
            return owner + " has no " + what + " (the card looks cut short).";
        return common::cformat("%s: %s is not a positive integer (\"%.*s\").", owner.c_str(),
                               what.c_str(), static_cast<int>(field.size()), field.data());
    }

    MeshCards& mesh_;
    std::unordered_map<int, std::size_t> gridLines_;  // GRID id -> line of its card
};

// Reads the cards batch by batch; a batch ends only before a line that starts
// with a letter, which always begins a new card, so no card is split.
bool readMeshCards(LineFileReader& reader, MeshCards& mesh)
{
    MeshCardCollector collector(mesh);
    std::vector<std::string> batch;
    std::size_t batchFirstLine = 1;
    std::string error;
    std::size_t errorLine = 0;
    auto parseBatch = [&] {
        for (const common::BulkCard& card : common::parseBulkCards(batch)) {
            const std::size_t line = batchFirstLine + card.line - 1;
            if (!collector.add(card, batch[card.line - 1], line, error)) {
                errorLine = line;
                return false;
            }
        }
        batch.clear();
        return true;
    };

    std::string_view line;
    while (reader.next(line)) {
        const bool startsCard = !line.empty() && std::isalpha(static_cast<unsigned char>(line[0]));
        if (batch.size() >= kBatchLines && startsCard) {
            if (!parseBatch())
                break;
            batchFirstLine = reader.lineNumber();
        }
        batch.emplace_back(line);
    }
    if (reader.failed())
        return false;
    if (error.empty())
        parseBatch();
    if (!error.empty()) {
        reader.reportLineError(errorLine, error);
        return false;
    }
    return true;
}

// The GRIDs in basic coordinates, in file order; a GRID that cannot be placed
// is told with its line.
bool placeGrids(const LineFileReader& reader, MeshCards& cards, std::vector<FemGrid>& placed)
{
    for (common::GridInSystem& grid : cards.grids) {
        if (grid.cp == kBlankCp)
            grid.cp = cards.systems.defaultCp();
    }
    common::GridPlacer placer(cards.grids, cards.systems.systems());
    placed.reserve(cards.grids.size());
    for (std::size_t i = 0; i < cards.grids.size(); ++i) {
        const common::GridInSystem& grid = cards.grids[i];
        std::string reason;
        const std::optional<common::Point3> basic = placer.basicPosition(grid.id, reason);
        if (!basic) {
            reader.reportLineError(cards.gridLines[i],
                                   common::cformat("GRID %d (CP %d) cannot be placed in basic "
                                                   "coordinates: %s.",
                                                   grid.id, grid.cp, reason.c_str()));
            return false;
        }
        const FemGrid femGrid{grid.id, static_cast<float>((*basic)[0]),
                              static_cast<float>((*basic)[1]), static_cast<float>((*basic)[2])};
        if (!std::isfinite(femGrid.x) || !std::isfinite(femGrid.y) || !std::isfinite(femGrid.z)) {
            reader.reportLineError(cards.gridLines[i],
                                   common::cformat("GRID %d (CP %d): its basic position is "
                                                   "beyond single precision.",
                                                   grid.id, grid.cp));
            return false;
        }
        placed.push_back(femGrid);
    }
    return true;
}

// The first left-out element of a kind, the GRID it misses, and the count.
template <class Element>
void describeDropped(const BayMeshData& mesh, const char* cardName,
                     const std::vector<Element>& dropped, std::string& report)
{
    if (dropped.empty())
        return;
    const Element& first = dropped.front();
    int missing = 0;
    for (int id : first.gridIds) {
        if (!mesh.findGrid(id)) {
            missing = id;
            break;
        }
    }
    report += common::cformat(
        "%zu %s element(s) name GRIDs that are not in the file and were left "
        "out; the first is %s %d, with GRID %d.\n",
        dropped.size(), cardName, cardName, first.id, missing);
}

}  // namespace

bool readFemMesh(MassModel& model, const std::filesystem::path& path)
{
    LineFileReader reader(*model.ui);
    if (!reader.open(path))
        return false;
    MeshCards cards;
    if (!readMeshCards(reader, cards))
        return false;
    if (cards.grids.empty()) {
        model.ui->message(path.filename().string() + " holds no GRID card.", "Error!",
                          common::MessageIcon::Error);
        return false;
    }

    std::vector<FemGrid> grids;
    if (!placeGrids(reader, cards, grids))
        return false;

    const BayMeshData::DroppedElements dropped =
        model.replaceMesh(std::move(grids), std::move(cards.quads), std::move(cards.bars),
                          std::move(cards.elementCards));
    std::string report;
    describeDropped(model, "CQUAD4", dropped.quads, report);
    describeDropped(model, "CBAR", dropped.bars, report);
    if (!report.empty()) {
        report.pop_back();  // the last line break
        model.ui->message(report, "Attention", common::MessageIcon::Warning);
    }
    return true;
}

}  // namespace ponderel
