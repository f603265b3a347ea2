#include "ponderel/core/fem_mesh_reader.h"

#include <cmath>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <omp.h>

#include "common/coordinate_systems.h"
#include "common/deck_cards.h"
#include "common/deck_sections.h"
#include "common/deck_text.h"
#include "common/element_cards.h"
#include "common/huge_pages.h"
#include "common/nastran_cards.h"
#include "common/numbers.h"
#include "common/scalar_points.h"
#include "common/staged_progress.h"
#include "common/text_format.h"
#include "ponderel/core/line_file_reader.h"

namespace ponderel {

namespace {

// A GRID's CP until the whole file is read: the GRDSET default, else basic.
constexpr int kBlankCp = -1;

// The cards of one batch of lines, up to its first malformed card.
struct MeshCards {
    explicit MeshCards(std::pmr::memory_resource* memory)
        : grids(memory), gridLines(memory), quads(memory), bars(memory), elementCards(memory),
          scalarPoints(memory), extraPoints(memory)
    {
    }

    std::pmr::vector<common::GridInSystem> grids;
    std::pmr::vector<std::size_t> gridLines;  // of each GRID's card, as an index into the deck's lines
    std::vector<common::BulkCard> systemCards;  // read in the deck's order once every batch is in
    std::pmr::vector<FemQuad> quads;
    std::pmr::vector<FemBar> bars;
    std::pmr::vector<std::pair<int, std::string_view>> elementCards;  // of every element card
    std::pmr::vector<common::IdRange> scalarPoints;  // SPOINT
    std::pmr::vector<common::IdRange> extraPoints;   // EPOINT
    std::optional<common::CardFault> fault;
    // The first card whose fields are read where a tab after a full field
    // leaves the next one blank, told with the mesh.
    std::optional<std::string> tabSkipNote;
};

// The batches, each kept by the thread that collects it in one growing buffer
// of huge pages: the records of half a million GRIDs and elements, in small
// pages, spent more time in page faults than in their parse.
class MeshBatches {
public:
    explicit MeshBatches(std::size_t count) : batches_(count)
    {
        buffers_.resize(static_cast<std::size_t>(omp_get_max_threads()));
        for (auto& buffer : buffers_)
            buffer = std::make_unique<std::pmr::monotonic_buffer_resource>(firstBlock, &blocks_);
    }

    // Batch `b`, begun in the memory of the calling thread.
    MeshCards& begin(std::size_t b)
    {
        return batches_[b].emplace(buffers_[static_cast<std::size_t>(omp_get_thread_num())].get());
    }
    // Every batch, each begun.
    std::vector<std::optional<MeshCards>>& all() { return batches_; }

    // Frees the batches and their memory.
    void release()
    {
        batches_.clear();
        buffers_.clear();
    }

private:
    static constexpr std::size_t firstBlock = std::size_t{4} << 20;

    common::HugePageBlocks blocks_;
    std::vector<std::unique_ptr<std::pmr::monotonic_buffer_resource>> buffers_;  // one per thread
    std::vector<std::optional<MeshCards>> batches_;  // in the buffers
};

// Takes the GRID, CQUAD4, CBAR and coordinate-system cards out of the parsed
// cards; the first malformed card stops it with a description in the fault.
class MeshCardCollector {
public:
    MeshCardCollector(const common::DeckText& text, MeshCards& mesh) : text_(text), mesh_(mesh) {}

    bool add(const common::BulkCard& card)
    {
        // A line read otherwise than written (a tab after a text too long for its
        // field, a number where the continuation mark belongs, a continuation of
        // another card), a value past the card's last field, or no card at all.
        if (const auto fault = common::refusedFault(card, readsCard)) {
            const auto place = [this](std::size_t line) { return text_.where(line - 1); };
            mesh_.fault = common::CardFault{card.line - 1, place(fault->line) + ": "
                                                               + common::cardFaultMessage(card, *fault, place)};
            return false;
        }
        std::string error;
        if (!take(card, error)) {
            mesh_.fault = common::CardFault{card.line - 1, text_.where(card.line - 1) + ": " + error};
            return false;
        }
        if (card.tabSkip && !mesh_.tabSkipNote && readsFields(card.name)) {
            mesh_.tabSkipNote = text_.where(card.tabSkip->line - 1) + ": " + card.name + ": "
                                + common::tabSkipMessage(card.tabSkip->skip);
        }
        return true;
    }

private:
    static bool readsCard(std::string_view name)
    {
        return name == "GRID" || common::CoordinateSystemCards::reads(name) || common::isScalarPointCard(name)
               || !common::elementCardName(name).empty();
    }

    // Of the other element cards only the ids are read: the first, which no
    // tab can skip, and a second element's in field 6, which one can.
    static bool readsFields(std::string_view name)
    {
        return name == "GRID" || name == "CQUAD4" || name == "CBAR" || common::CoordinateSystemCards::reads(name)
               || common::isScalarPointCard(name) || common::mayDefineSecondElement(name);
    }

    bool take(const common::BulkCard& card, std::string& error)
    {
        // A decimal comma would drop the card, or an element's id, without a word.
        const std::string_view cutName = common::nameOfCardCutByComma(card);
        if (!cutName.empty() && readsCard(cutName)) {
            error = common::cardCutByCommaMessage(card, text_.lines[card.line - 1]);
            return false;
        }
        if (card.name == "GRID")
            return addGrid(card, error);
        if (common::CoordinateSystemCards::reads(card.name)) {
            mesh_.systemCards.push_back(card);
            return true;
        }
        if (common::isScalarPointCard(card.name))
            return addScalarPoints(card, error);
        recordElementId(card);
        if (card.name == "CQUAD4")
            return addElement(card, mesh_.quads, error);
        if (card.name == "CBAR")
            return addElement(card, mesh_.bars, error);
        return true;
    }

    bool addGrid(const common::BulkCard& card, std::string& error)
    {
        common::GridInSystem grid;
        const std::optional<int> id = common::cardId(card, 0, error);
        const std::optional<int> cp = id ? common::optionalCardId(card, 1, error) : std::nullopt;
        if (!cp)
            return false;
        grid.id = *id;
        grid.cp = card.field(1).empty() ? kBlankCp : *cp;
        for (std::size_t k = 0; k < 3; ++k) {
            // A blank coordinate is 0.0.
            const std::optional<double> value = common::cardReal(card, 2 + k, error, true);
            if (!value)
                return false;
            grid.position[k] = *value;
        }
        mesh_.grids.push_back(grid);
        mesh_.gridLines.push_back(card.line - 1);
        return true;
    }

    // Their ids are no GRID's to take: ponderel writes GRIDs clear of them.
    bool addScalarPoints(const common::BulkCard& card, std::string& error)
    {
        std::vector<common::IdRange> ranges;
        if (!common::readScalarPointIds(card, ranges, error)) {
            error = card.name + ": " + error;
            return false;
        }
        auto& points = card.name == "EPOINT" ? mesh_.extraPoints : mesh_.scalarPoints;
        points.insert(points.end(), ranges.begin(), ranges.end());
        return true;
    }

    // The ids of any element card, a second element's on its line included,
    // so that no id ponderel writes takes one. One out of Nastran's range was
    // refused as the card was gathered; a card the mesh does not otherwise
    // read is not judged further: one without an id gives none.
    void recordElementId(const common::BulkCard& card)
    {
        const std::string_view name = common::elementCardName(card.name);
        if (name.empty())
            return;
        if (const std::optional<std::int64_t> id = card.integer(0))
            mesh_.elementCards.emplace_back(static_cast<int>(*id), name);
        if (const std::optional<int> second = common::secondElementId(card))
            mesh_.elementCards.emplace_back(*second, name);
    }

    // CQUAD4 (G1..G4) and CBAR (GA, GB) share their layout: element id, property
    // id, then the GRIDs.
    template <class Element>
    bool addElement(const common::BulkCard& card, std::pmr::vector<Element>& elements,
                    std::string& error)
    {
        Element element;
        const std::optional<int> id = common::cardId(card, 0, error);
        if (!id)
            return false;
        element.id = *id;
        for (std::size_t k = 0; k < element.gridIds.size(); ++k) {
            const std::optional<int> grid = common::cardId(card, 2 + k, error);
            if (!grid)
                return false;
            element.gridIds[k] = *grid;
        }
        elements.push_back(element);
        return true;
    }

    const common::DeckText& text_;
    MeshCards& mesh_;
};

// The whole mesh: the batches joined in the deck's order.
struct JoinedMesh {
    std::vector<common::GridInSystem> grids;
    std::vector<std::size_t> gridLines;
    std::vector<FemQuad> quads;
    std::vector<FemBar> bars;
    common::CoordinateSystemCards systems;
    BayMeshData::ElementCards elementCards;
    std::vector<common::IdRange> scalarPoints;
    std::vector<common::IdRange> extraPoints;
    std::optional<std::string> tabSkipNote;  // the first in the deck
};

// Joins the batches as a reading card by card meets them: the first fault
// told is the first in the deck, a GRID defined twice included.
bool joinBatches(const common::DeckText& text, std::vector<std::optional<MeshCards>>& batches,
                 JoinedMesh& all, std::string& error)
{
    std::size_t grids = 0;
    std::size_t quads = 0;
    std::size_t bars = 0;
    std::size_t elements = 0;
    for (const std::optional<MeshCards>& batch : batches) {
        grids += batch->grids.size();
        quads += batch->quads.size();
        bars += batch->bars.size();
        elements += batch->elementCards.size();
    }
    common::reserveInHugePages(all.grids, grids);
    common::reserveInHugePages(all.gridLines, grids);
    common::reserveInHugePages(all.quads, quads);
    common::reserveInHugePages(all.bars, bars);
    all.elementCards.reserve(elements);
    const auto append = [](auto& to, const auto& from) { to.insert(to.end(), from.begin(), from.end()); };
    std::optional<common::CardFault> fault;
    for (const std::optional<MeshCards>& joined : batches) {
        const MeshCards& batch = *joined;
        for (const common::BulkCard& card : batch.systemCards) {
            std::string why;
            if (!all.systems.read(card, card.line - 1, why)) {
                fault = common::CardFault{card.line - 1, text.where(card.line - 1) + ": " + why};
                break;
            }
        }
        if (!fault)
            fault = batch.fault;
        if (!all.tabSkipNote)
            all.tabSkipNote = batch.tabSkipNote;
        append(all.grids, batch.grids);
        append(all.gridLines, batch.gridLines);
        append(all.quads, batch.quads);
        append(all.bars, batch.bars);
        for (const auto& [id, name] : batch.elementCards)
            all.elementCards.insert(id, name);
        append(all.scalarPoints, batch.scalarPoints);
        append(all.extraPoints, batch.extraPoints);
        if (fault)
            break;
    }
    // A GRID defined a second time before the fault is told in its place.
    std::vector<int> gridIds(all.grids.size());
    for (std::size_t k = 0; k < all.grids.size(); ++k)
        gridIds[k] = all.grids[k].id;
    const std::optional<common::RepeatedId> twice = common::firstRepeatedId(gridIds);
    if (twice && (!fault || all.gridLines[twice->second] < fault->line)) {
        // Two positions for one id: Nastran refuses the deck, and so do we.
        const std::size_t first = all.gridLines[twice->first];
        const std::size_t second = all.gridLines[twice->second];
        const common::LineOrigin& firstOrigin = text.origins[first];
        const common::LineOrigin& secondOrigin = text.origins[second];
        const int id = all.grids[twice->second].id;
        const std::string where =
            firstOrigin.file == secondOrigin.file
                ? common::cformat("on lines %zu and %zu", firstOrigin.line, secondOrigin.line)
                : common::cformat("in %s, and here", text.where(first).c_str());
        error = text.where(second) + common::cformat(": GRID %d is defined twice, %s.", id, where.c_str());
        return false;
    }
    if (fault) {
        error = fault->message;
        return false;
    }
    return true;
}

// The GRIDs in basic coordinates, in file order; a GRID that cannot be placed
// is told with its line.
bool placeGrids(const common::DeckText& text, JoinedMesh& mesh, std::vector<FemGrid>& placed,
                std::string& error)
{
    std::vector<common::GridInSystem>& grids = mesh.grids;
    for (common::GridInSystem& grid : grids) {
        if (grid.cp == kBlankCp)
            grid.cp = mesh.systems.defaultCp();
    }
    common::GridPlacer placer(grids, mesh.systems.systems());
    common::reserveInHugePages(placed, grids.size());
    for (std::size_t i = 0; i < grids.size(); ++i) {
        const common::GridInSystem& grid = grids[i];
        std::string reason;
        const std::optional<common::Point3> basic = placer.basicPosition(grid, reason);
        if (!basic) {
            error = text.where(mesh.gridLines[i])
                    + common::cformat(": GRID %d (CP %d) cannot be placed in basic "
                                      "coordinates: %s.",
                                      grid.id, grid.cp, reason.c_str());
            return false;
        }
        const FemGrid femGrid{grid.id, static_cast<float>((*basic)[0]),
                              static_cast<float>((*basic)[1]), static_cast<float>((*basic)[2])};
        if (!std::isfinite(femGrid.x) || !std::isfinite(femGrid.y) || !std::isfinite(femGrid.z)) {
            error = text.where(mesh.gridLines[i])
                    + common::cformat(": GRID %d (CP %d): its basic position is "
                                      "beyond single precision.",
                                      grid.id, grid.cp);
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
    common::CoreUi& ui = *model.ui;
    const auto refuse = [&](const std::string& error) {
        ui.message(error, "Error!", common::MessageIcon::Error);
        return false;
    };
    // One bar over the files' text, the cards and the GRIDs' places; the stages
    // that report nothing of their own run aside, so that windows paint.
    common::StagedProgress progress(ui, 3);
    common::DeckText text;
    std::string error;
    bool readText = false;
    progress.runAside(
        [&] { readText = common::readDeckText(path, text, error, common::FileNaming::Name); });
    if (!readText) {
        tellUnreadable(ui, path, error);
        return false;
    }
    progress.nextStage();

    const std::vector<common::LineBatch> lineBatches = common::cardBatches(text);
    progress.progressBegin(static_cast<unsigned>(lineBatches.size()));
    MeshBatches batches(lineBatches.size());
    common::parseCardBatches(text, lineBatches, progress,
                             [&](std::size_t b, std::vector<common::BulkCard>& cards) {
                                 MeshCardCollector collector(text, batches.begin(b));
                                 for (const common::BulkCard& card : cards) {
                                     if (!collector.add(card))
                                         break;
                                 }
                             });
    progress.nextStage();
    JoinedMesh mesh;
    std::vector<FemGrid> grids;
    common::ScalarPoints scalarPoints;
    bool placed = false;
    progress.runAside([&] {
        placed = joinBatches(text, batches.all(), mesh, error);
        batches.release();
        placed = placed && (mesh.grids.empty() || placeGrids(text, mesh, grids, error));
        if (placed)
            scalarPoints = common::ScalarPoints(mesh.scalarPoints, mesh.extraPoints);
    });
    if (!placed)
        return refuse(error);
    if (mesh.grids.empty()) {
        ui.message(common::withPartitionRemark(path.filename().string() + " holds no GRID card.", text.partitionRemark),
                   "Error!", common::MessageIcon::Error);
        return false;
    }
    progress.nextStage();

    const BayMeshData::DroppedElements dropped =
        model.replaceMesh(std::move(grids), std::move(mesh.quads), std::move(mesh.bars),
                          std::move(mesh.elementCards), std::move(scalarPoints));
    model.gridDefaults = mesh.systems.gridFieldDefaults();
    std::string report;
    if (mesh.tabSkipNote)
        report += *mesh.tabSkipNote + "\n";
    for (const std::string& note : text.notes)
        report += note + "\n";
    describeDropped(model, "CQUAD4", dropped.quads, report);
    describeDropped(model, "CBAR", dropped.bars, report);
    if (!report.empty()) {
        report.pop_back();  // the last line break
        model.ui->message(report, "Attention", common::MessageIcon::Warning);
    }
    return true;
}

}  // namespace ponderel
