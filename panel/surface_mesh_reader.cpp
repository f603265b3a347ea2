#include "panel/surface_mesh_reader.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/coordinate_systems.h"
#include "common/deck_cards.h"
#include "common/deck_sections.h"
#include "common/fixed_fields.h"
#include "common/include_names.h"
#include "common/nastran_cards.h"
#include "common/numbers.h"
#include "common/text_lines.h"
#include "common/text_format.h"
#include "model/aero_model_data.h"
#include "model/file_coordinate_systems.h"
#include "model/matrix_shape.h"
#include "panel/panel_geometry.h"
#include "panel/vector3.h"

namespace aero {

namespace {

const char* const caption = "Panel method";
constexpr std::uint32_t wakePid = 20;

struct ElementCard {
    std::string name;
    std::uint32_t eid = 0;
    std::uint32_t pid = 0;
    std::array<std::uint32_t, 4> grids{};  // a CTRIA3 repeats G3
    std::size_t line = 0;
};

// Property and material cards and BEGIN statements carry nothing of the
// surface.
bool passedOver(std::string_view name)
{
    return name.starts_with("P") || name.starts_with("MAT") || name.starts_with("BEGIN");
}

bool readsFields(std::string_view name)
{
    return !passedOver(name);
}

bool isMeshCard(std::string_view name)
{
    return name == "GRID" || name == "CQUAD4" || name == "CTRIA3" || common::CoordinateSystemCards::reads(name);
}

// "<file>", line 12.
std::string locate(const std::filesystem::path& file, std::size_t line)
{
    return "\"" + file.string() + "\", line " + std::to_string(line);
}

// The cards of the file, each checked field by field.
class MeshCards {
public:
    MeshCards(const std::filesystem::path& path, std::string& error) : path_(path), error_(error) {}

    // `lines` are the file's, which the cards were parsed from.
    bool read(const std::vector<common::BulkCard>& cards, const std::vector<std::string>& lines)
    {
        for (std::size_t k = 0; k < cards.size(); ++k) {
            const common::BulkCard& card = cards[k];
            bool ok = true;
            // A decimal comma cuts a fixed-field card into free-field pieces.
            if (isMeshCard(common::nameOfCardCutByComma(card)))
                ok = fail(card, common::cardCutByCommaMessage(card, lines[card.line - 1]));
            // A line read otherwise than written (a tab after a text too long for its
            // field, a number where the continuation mark belongs, a continuation of
            // another card), a value past the card's last field, or no card at all.
            else if (const auto fault = common::refusedFault(card, readsFields))
                ok = fail(fault->line, common::cardFaultMessage(card, *fault));
            else if (card.name == "GRID")
                ok = readGrid(card);
            else if (card.name == "CQUAD4")
                ok = readElement(card, 4, quads);
            else if (card.name == "CTRIA3")
                ok = readElement(card, 3, triangles);
            else if (common::CoordinateSystemCards::reads(card.name))
                ok = readSystem(card);
            else if (!passedOver(card.name))
                ok = fail(card, "the card " + common::quotedText(card.name) +
                                    " does not belong in a panel mesh, which holds GRID, CQUAD4, CTRIA3 and "
                                    "coordinate-system (CORD1R/C/S, CORD2R/C/S, GRDSET) cards (properties and "
                                    "materials are passed over).");
            if (!ok)
                return refuseAwayContinuation(card, std::span(cards).subspan(k + 1));
            if (card.tabSkip && !passedOver(card.name) && tabSkipNote.empty())
                tabSkipNote =
                    where(card.tabSkip->line) + card.name + ": " + common::tabSkipMessage(card.tabSkip->skip);
        }
        return true;
    }

    // Tells where in the file the fault lies.
    bool fail(std::size_t line, const std::string& what)
    {
        error_ = where(line) + what;
        return false;
    }
    bool fail(const std::string& what)
    {
        error_ = "\"" + path_.string() + "\": " + what;
        return false;
    }

    // The first line of a card read where a tab right after a full field
    // leaves the next one blank, told once a read; empty when none does.
    std::string tabSkipNote;

    // Where the file places them, until placeInBasic.
    std::vector<FileGrid> grids;
    std::vector<ElementCard> quads;
    std::vector<ElementCard> triangles;
    std::vector<Cord2rCard> systems;

    // The GRIDs and the CORD2R systems in basic coordinates, each system with
    // its axes. The file's coordinate systems are read only when something is
    // given in one.
    bool placeInBasic()
    {
        FileCoordinateSystems placing;
        PlacementFault fault;
        const auto refuse = [this, &fault] { return fail(fault.line, fault.text + "."); };
        const bool localRid =
            std::any_of(systems.begin(), systems.end(), [](const Cord2rCard& c) { return c.rid != 0; });
        if ((localRid || gridsNeedSystems(grids, systemCards_, false)) && !placing.read(systemCards_, grids, fault))
            return refuse();
        for (FileGrid& grid : grids) {
            const std::optional<common::Point3> basic = placing.basicPosition(grid, fault);
            if (!basic)
                return refuse();
            grid.position = *basic;
        }
        for (std::size_t k = 0; k < systems.size(); ++k) {
            if (!placing.placeInBasic(systems[k], systemLines_[k], fault))
                return refuse();
            if (!setAxes(systems[k], systemLines_[k]))
                return false;
        }
        return true;
    }

private:
    bool fail(const common::BulkCard& card, const std::string& what) { return fail(card.line, what); }

    // What a refused card lacks may stand on a continuation line below
    // another card, which is then the fault to tell. False.
    bool refuseAwayContinuation(const common::BulkCard& card, std::span<const common::BulkCard> later)
    {
        if (const common::BulkCard* away = card.lacksAnnouncedContinuation && isMeshCard(card.name)
                                               ? common::continuationAwayFrom(card, later)
                                               : nullptr)
            return fail(away->fault->line, common::cardFaultMessage(*away, *away->fault));
        return false;
    }

    std::string where(std::size_t line) const { return locate(path_, line) + ": "; }

    // The card by its name and id; by its name alone when its first field
    // holds no id, which the message then quotes.
    static std::string label(const common::BulkCard& card)
    {
        const std::string_view first = card.field(0);
        return card.name + (common::strictInt(first) ? " " + std::string(first) : std::string());
    }

    // An id as every reader judges it (common::cardId); a blank field reads
    // as 0 where `blankIsZero`.
    std::optional<std::uint32_t> id(const common::BulkCard& card, std::size_t i, bool blankIsZero = false)
    {
        std::string error;
        const std::optional<int> value =
            blankIsZero ? common::optionalCardId(card, i, error) : common::cardId(card, i, error);
        if (!value) {
            fail(card.lineOf(i), error);
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(*value);
    }

    // A blank real field is 0.0, as in Nastran. The value must fit single
    // precision, in which the mesh keeps it once it is placed.
    std::optional<double> real(const common::BulkCard& card, std::size_t i)
    {
        std::string error;
        const std::optional<double> value = common::cardReal(card, i, error, true);
        if (!value)
            fail(card.lineOf(i), error);
        return value;
    }

    // As written.
    bool readPoint(const common::BulkCard& card, std::size_t first, Vector3& point)
    {
        for (std::size_t k = 0; k < 3; ++k) {
            const auto value = real(card, first + k);
            if (!value)
                return false;
            point[k] = *value;
        }
        return true;
    }

    bool readGrid(const common::BulkCard& card)
    {
        FileGrid grid;
        grid.line = card.line;
        const auto gridId = id(card, 0);
        const auto cp = gridId ? id(card, 1, true) : std::nullopt;
        if (!cp)
            return false;
        grid.id = static_cast<std::int32_t>(*gridId);
        if (!card.field(1).empty())
            grid.cp = static_cast<std::int32_t>(*cp);
        if (!readPoint(card, 2, grid.position))
            return false;
        grids.push_back(grid);
        return true;
    }

    // Every coordinate-system card places GRIDs; a CORD2R is also an axis the
    // trim may turn panels about.
    bool readSystem(const common::BulkCard& card)
    {
        systemCards_.push_back(card);
        return card.name != "CORD2R" || readCord2r(card);
    }

    bool readElement(const common::BulkCard& card, int corners, std::vector<ElementCard>& into)
    {
        ElementCard element;
        element.name = card.name;
        element.line = card.line;
        const auto eid = id(card, 0);
        if (!eid)
            return false;
        element.eid = *eid;
        // A blank PID is the element id, as in Nastran.
        if (card.field(1).empty()) {
            element.pid = element.eid;
        } else {
            const auto pid = id(card, 1);
            if (!pid)
                return false;
            element.pid = *pid;
        }
        for (int k = 0; k < corners; ++k) {
            const auto grid = id(card, 2 + static_cast<std::size_t>(k));
            if (!grid)
                return false;
            element.grids[k] = *grid;
        }
        if (corners == 3)
            element.grids[3] = element.grids[2];
        into.push_back(element);
        return true;
    }

    bool readCord2r(const common::BulkCard& card)
    {
        Cord2rCard system;
        const auto cid = id(card, 0);
        const auto rid = cid ? id(card, 1, true) : std::nullopt;
        if (!rid)
            return false;
        system.cid = static_cast<std::int32_t>(*cid);
        system.rid = static_cast<std::int32_t>(*rid);
        if (card.data.size() <= 8)
            return fail(card, label(card) + " has no continuation line with its point C.");
        if (!readPoint(card, 2, system.a) || !readPoint(card, 5, system.b) || !readPoint(card, 8, system.c))
            return false;
        systems.push_back(system);
        systemLines_.push_back(card.line);
        return true;
    }

    // n = unit((B - A) x (C - A)), unit(B - A), n again, unit(C - A), from the
    // points in basic coordinates.
    bool setAxes(Cord2rCard& system, std::size_t line)
    {
        const Vector3 ba = difference(system.b, system.a);
        const Vector3 ca = difference(system.c, system.a);
        const Vector3 n = cross(ba, ca);
        if (!(length(n) > 0.0))
            return fail(line, "CORD2R " + std::to_string(system.cid) +
                                  " defines no axes: its points A, B and C lie on one line.");
        system.axis1 = system.axis3 = unitVector(n);
        system.axis2 = unitVector(ba);
        system.axis4 = unitVector(ca);
        return true;
    }

    std::filesystem::path path_;
    std::string& error_;
    std::vector<common::BulkCard> systemCards_;  // the coordinate-system cards and GRDSET, in file order
    std::vector<std::size_t> systemLines_;       // of each CORD2R in systems
};

// The mesh follows no INCLUDE, but one that may stand in control and whose
// file is not there is told as every deck reader tells it. `k`, the line of
// the statement, moves to the last line of its name.
bool takeInclude(const std::filesystem::path& path, const std::vector<std::string>& lines, std::size_t& k,
                 common::DeckSections& sections, std::string& error)
{
    const std::string_view statement = common::includeStatement(common::withoutByteOrderMark(lines[k]));
    if (statement.empty() || !sections.beforeBulkData())
        return true;
    const std::string place = locate(path, k + 1);
    common::IncludeName name;
    const auto next = [&lines, &k](std::string_view& line) {
        if (k + 1 >= lines.size())
            return false;
        line = lines[++k];
        return true;
    };
    if (!common::readIncludeName(statement, k + 1, next, name, error)) {
        error = place + ": " + error;
        return false;
    }
    if (!common::findIncludedFile(name.name, path.parent_path(), path.parent_path()).there)
        sections.takeMissingInclude(place, name.name, common::missingIncludeRemark(name));
    return true;
}

// The file's sections as every deck reader takes them (control above BEGIN
// BULK, a partition, what follows ENDDATA) leave blank lines, so that the
// cards keep their line numbers; what was passed over goes to `notes`, and
// what a refusal for lacking cards should say of a partition to
// `partitionRemark`.
bool keepBulkData(const std::filesystem::path& path, std::vector<std::string>& lines,
                  std::vector<std::string>& notes, std::string& partitionRemark, std::string& error)
{
    common::DeckSections sections(locate);
    const auto finish = [&] {
        partitionRemark = sections.partitionRemark();
        return sections.finish(notes, error);
    };
    for (std::size_t k = 0; k < lines.size(); ++k) {
        switch (sections.take(lines[k], path, k + 1, error)) {
        case common::DeckSections::Verdict::Keep:
            if (!takeInclude(path, lines, k, sections, error))
                return false;
            break;
        case common::DeckSections::Verdict::BeginBulk:
            for (std::size_t control = 0; control <= k; ++control)
                lines[control].clear();
            break;
        case common::DeckSections::Verdict::LeaveOut:
            lines[k].clear();
            break;
        case common::DeckSections::Verdict::End:
            for (std::size_t after = k + 1; after < lines.size() && sections.takeAfterEnd(lines[after], path, after + 1);
                 ++after) {
            }
            lines.resize(k);
            return finish();
        case common::DeckSections::Verdict::Refuse:
            return false;
        }
    }
    return finish();
}

// Body panels and wake elements share Nastran's element ids: a second element
// with an id would be a second panel that no result can tell from the first.
bool refuseRepeatedElementIds(MeshCards& cards)
{
    std::vector<const ElementCard*> elements;
    for (const auto* list : {&cards.quads, &cards.triangles})
        for (const ElementCard& element : *list)
            elements.push_back(&element);
    std::stable_sort(elements.begin(), elements.end(),
                     [](const ElementCard* a, const ElementCard* b) { return a->line < b->line; });
    std::vector<int> ids(elements.size());
    for (std::size_t k = 0; k < elements.size(); ++k)
        ids[k] = static_cast<int>(elements[k]->eid);
    const std::optional<common::RepeatedId> twice = common::firstRepeatedId(ids);
    if (!twice)
        return true;
    const ElementCard& first = *elements[twice->first];
    const ElementCard& second = *elements[twice->second];
    return cards.fail(second.line, common::cformat("element id %u is defined twice, by the %s on line %zu and the %s "
                                                   "on line %zu.",
                                                   second.eid, first.name.c_str(), first.line, second.name.c_str(),
                                                   second.line));
}

// Nodes and panels from the cards: CQUAD4 cards first, then CTRIA3 cards, each
// in file order; wake elements into the wake row. A mesh without panels is
// refused with `partitionRemark`.
bool assemble(MeshCards& cards, float beta, const std::string& partitionRemark, PanelMesh& mesh)
{
    std::unordered_map<std::uint32_t, std::uint32_t> gridIndex;
    const double b = beta;
    for (const FileGrid& grid : cards.grids) {
        const auto index = static_cast<std::uint32_t>(mesh.nodes.size());
        if (!gridIndex.emplace(static_cast<std::uint32_t>(grid.id), index).second)
            return cards.fail(grid.line, "GRID " + std::to_string(grid.id) + " is defined twice (first on line " +
                                             std::to_string(cards.grids[gridIndex[grid.id]].line) + ").");
        PanelNode node;
        node.id = static_cast<std::uint32_t>(grid.id);
        node.position = grid.position;
        node.scaledPosition = {grid.position[0], b * grid.position[1], b * grid.position[2]};
        mesh.nodes.push_back(node);
    }
    if (!refuseRepeatedElementIds(cards))
        return false;
    for (const auto* list : {&cards.quads, &cards.triangles}) {
        for (const ElementCard& element : *list) {
            const std::string name = element.name + " " + std::to_string(element.eid);
            std::array<std::uint32_t, 4> corners{};
            for (int k = 0; k < 4; ++k) {
                const auto found = gridIndex.find(element.grids[k]);
                if (found == gridIndex.end())
                    return cards.fail(element.line, name + " names GRID " + std::to_string(element.grids[k]) +
                                                        ", which the mesh does not define.");
                corners[k] = found->second;
            }
            if (element.pid == wakePid && element.name == "CTRIA3")
                return cards.fail(element.line, name + " has PID 20; wake elements must be CQUAD4 cards.");
            if (element.pid == wakePid) {
                WakePanel wake;
                wake.eid = element.eid;
                wake.node = corners;
                mesh.wakeRow.push_back(wake);
                continue;
            }
            BodyPanel panel;
            panel.eid = element.eid;
            panel.pid = element.pid;
            panel.node = corners;
            if (!panelHasSurface(panel, mesh.nodes))
                return cards.fail(element.line, name + " has no area: its corners coincide or lie on one line.");
            mesh.panels.push_back(panel);
        }
    }
    if (mesh.panels.empty())
        return cards.fail(common::withPartitionRemark("the mesh holds no body panels (CQUAD4 or CTRIA3 cards).",
                                                      partitionRemark));
    std::stable_sort(mesh.panels.begin(), mesh.panels.end(),
                     [](const BodyPanel& a, const BodyPanel& b) { return a.eid < b.eid; });
    return true;
}

// `warnings`: what the user should hear of a mesh read.
bool buildMesh(AeroModelData& model, const std::filesystem::path& path, float beta, const SurfaceMeshNeeds& needs,
               PanelMesh& mesh, std::vector<Cord2rCard>& systems, SurfaceMeshRead& result, std::string& error,
               std::vector<std::string>& warnings)
{
    std::vector<std::string> lines;
    std::string partitionRemark;
    if (!common::readTextLines(path, lines, error) || !keepBulkData(path, lines, warnings, partitionRemark, error))
        return false;
    MeshCards meshCards(path, error);
    // The mesh's own format: a card's name may stand after blanks.
    if (!meshCards.read(common::parseBulkCards(lines, common::IndentedNames::Read), lines) ||
        !meshCards.placeInBasic() ||
        !assemble(meshCards, beta, partitionRemark, mesh))
        return false;
    if (needs.wakeRow && mesh.wakeRow.empty())
        return meshCards.fail("the mesh has no wake row (CQUAD4 elements of PID 20), which a lifting run needs.");
    common::CoreUi& ui = *model.ui;
    ui.progressBegin(static_cast<unsigned>(2 * mesh.panels.size() + mesh.wakeRow.size()));
    computePanelGeometry(mesh.panels, mesh.nodes, beta, ui);
    const std::uint64_t steps = std::uint64_t{model.steadySteps} + model.unsteadySteps;
    std::string wakeError;
    if (!layOutWake(mesh, steps, beta, needs.trailingEdges, wakeError, result.reorientedWakeElements))
        return meshCards.fail(wakeError);
    for (std::size_t k = 0; k < mesh.wakeRow.size(); ++k)
        ui.progressStep();
    systems = std::move(meshCards.systems);
    if (!meshCards.tabSkipNote.empty())
        warnings.push_back(std::move(meshCards.tabSkipNote));
    return true;
}

}  // namespace

SurfaceMeshRead readSurfaceMesh(AeroModelData& model, const std::filesystem::path& path, const SurfaceMeshNeeds& needs)
{
    SurfaceMeshRead result;
    const float beta = std::sqrt(1.0f - model.mach * model.mach);
    if (!(beta > 0.0f)) {
        model.ui->message(common::cformat("The panel method needs a Mach number below 1; it is %g.",
                                          static_cast<double>(model.mach)),
                          caption, common::MessageIcon::Error);
        return result;
    }
    PanelMesh mesh;
    std::vector<Cord2rCard> systems;
    std::string error;
    std::vector<std::string> warnings;
    bool built = false;
    const bool fitted = withMemoryCheck(*model.ui, "the panel mesh and its wake", caption, [&] {
        built = buildMesh(model, path, beta, needs, mesh, systems, result, error, warnings);
        return true;
    });
    if (!fitted)
        return result;
    if (!built) {
        model.ui->message(error, caption, common::MessageIcon::Error);
        return result;
    }
    model.panels = std::move(mesh.panels);
    model.wakeRow = std::move(mesh.wakeRow);
    model.shedWake = std::move(mesh.shedWake);
    model.nodes = std::move(mesh.nodes);
    model.wakeNodes = std::move(mesh.wakeNodes);
    model.panelCord2rCards = std::move(systems);
    model.beta = beta;
    result.read = true;
    for (const std::string& warning : warnings)
        model.ui->message(warning, caption, common::MessageIcon::Warning);
    return result;
}

}  // namespace aero
