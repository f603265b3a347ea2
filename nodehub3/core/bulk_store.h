#pragma once
// The nodes and ids of a read deck and of the output the new cards go to.
// Every spider is written at once, its GRID with its RBE3: the output file is
// rewritten whole, so after each spider it holds what it held when added to,
// everything made so far and never a half card or a GRID without its RBE3.
// Another writer may change the output in between (a second window, an
// editor): before each write the store follows what the file holds then, so
// that their cards stay and their ids are not taken again. A writer that
// takes turns (another nodehub3, any of our writers of a file set) cannot
// change it between that look and the write: both happen under the
// output's lock (OutputLock), held from the choice of the GRID's id to the
// write of its RBE3.

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/core_ui.h"
#include "nodehub3/core/basic_positions.h"
#include "nodehub3/core/deck_contents.h"
#include "nodehub3/core/node_picker.h"
#include "nodehub3/core/output_file.h"
#include "nodehub3/core/output_lock.h"
#include "nodehub3/core/output_reading.h"
#include "nodehub3/core/spider_cards.h"

namespace nodehub3 {

class BulkStore {
public:
    // `ui` is asked before the cards of a replaced output that another writer
    // changed would be dropped, and waits for another program that holds the
    // output's lock.
    explicit BulkStore(common::CoreUi& ui) : ui_(ui) {}

    // Replaces everything, including the output and what was added to it.
    // `files` are the deck and its INCLUDEs.
    void load(const DeckContents& contents, NodePlacement placement,
              std::vector<std::filesystem::path> files);
    const std::vector<std::filesystem::path>& deckFiles() const { return files_; }

    // New cards go to `output`, which holds only the cards of this run.
    void replaceOutput(const std::filesystem::path& output);
    // New cards go after the cards `output` holds, whose node and element ids
    // count as in use and whose GRIDs are offered beside the deck's; the notes
    // of its read (a tab that leaves a field blank) go to `ui`, here and at
    // each read that follows it. Refused, with `why`, as readOutputToAddTo
    // refuses; the output chosen before then stays.
    bool addToOutput(const std::filesystem::path& output, std::string& why);
    // The GRIDs of the output that could not be placed, by increasing id.
    const std::vector<UnplacedNode>& outputUnplacedNodes() const { return output_.unplaced; }

    // The output's lock, held until the last copy of what this returns goes;
    // a hold taken while another is alive is that one. Null, with `error` set,
    // when it cannot be taken: no output is chosen, its lock file cannot be
    // made or opened, or the wait for another program was given up.
    using OutputHold = std::shared_ptr<OutputLock>;
    OutputHold holdOutput(std::string& error);
    // The last failure to take the output's lock was the user's: they gave
    // up waiting for another program.
    bool waitGivenUp() const { return lock_.waitGivenUp(); }

    // Takes in what another writer did to the output since this store last
    // read or wrote it: the file is read again as at addToOutput and the new
    // cards follow its cards. An output that was to be replaced is added to
    // only when the user agrees. False, with `error` set, when the file cannot
    // be followed so: the next write is refused then with the same `error`,
    // unless the file changes again. Under a hold, the lock is freed while a
    // question or a note is shown, and what the file holds is looked at again
    // once the lock is back.
    bool followOutput(std::string& error);

    // The placed nodes, by increasing id.
    std::vector<NodeRow> nodeRows() const;
    // The GRIDs that could not be placed, by increasing id.
    std::vector<UnplacedNode> unplacedNodes() const;
    std::optional<std::array<double, 3>> position(int id) const;
    bool isGrid(int id) const;

    // One above the highest id in use; when that would not fit a card, the
    // lowest id not in use; 0 when every id that fits is in use.
    int nextNodeId() const;
    int nextElementId() const;

    // A spider's GRID, kept with the hold it was made under until its RBE3
    // is written with it (addElement) or it is dropped: it counts as a GRID
    // meanwhile, but is not written alone. The output is followed first.
    bool stageNode(int id, const std::array<double, 3>& basic, std::string& error);
    // Follows the output and writes `card`, with the staged GRID when that is
    // its reference node, all in one write, under a hold of its own unless
    // one is alive.
    bool addElement(const Rbe3Card& card, std::string& error);
    // The staged GRID goes unwritten, and with it its hold.
    void dropStagedNode();

    // What was written since the last call, as "GRID 5 and RBE3 8 were written
    // to <output>."; empty when nothing was.
    std::string takeWrittenNote();

private:
    // The nodes and ids of the deck with its INCLUDEs, or of the output.
    struct Part {
        // A deck of a million GRIDs loads into a sorted array at once, where a
        // tree would allocate a node per GRID.
        std::vector<PlacedNode> placed;      // by increasing id
        std::vector<UnplacedNode> unplaced;  // by increasing id
        std::vector<IdRange> scalarPoints;
        std::unordered_set<int> elementIds;
        int highestNodeId = 0;
        int highestElementId = 0;

        static Part of(const DeckContents& contents, NodePlacement placement);
        const PlacedNode* placedNode(int id) const;
        bool isGrid(int id) const;
        bool isNodeId(int id) const;
    };

    DeckView deckView() const;
    // The notes of the read, which are the caller's to show.
    std::vector<std::string> takeOutput(const std::filesystem::path& output, OutputRead read);
    void tell(const std::vector<std::string>& notes);
    bool withLockFreed(const std::function<void()>& box, std::string& error);
    bool refuseChange(std::string now, std::string why, std::string& error);

    common::CoreUi& ui_;
    OutputLock lock_;
    std::weak_ptr<OutputLock> hold_;
    Part deck_;
    Part output_;
    std::vector<std::filesystem::path> files_;
    std::vector<common::CoordinateSystem> systems_;
    common::GridFieldDefaults gridDefaults_;  // the deck's GRDSET, which new GRIDs must not take
    OutputFile file_;
    // A change of the output that could not be followed, and why: a write on
    // the same bytes is refused without asking again.
    std::optional<std::string> refusedContent_;
    std::string refusal_;
    std::vector<std::string> cardsSinceNote_;  // "GRID 5", "RBE3 8"
    // The GRID waiting for its RBE3; after lock_, so that it goes first.
    struct StagedNode {
        PlacedNode node;
        OutputHold hold;
    };
    std::optional<StagedNode> staged_;
};

}  // namespace nodehub3
