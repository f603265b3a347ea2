#pragma once
// The GRID list 1017 as the commands fill and read it. The list sorts its
// texts, and a bay may hold 100,000 GRIDs: the commands fill it in sorted
// chunks that report progress, never one GRID at a time.

#include <span>
#include <vector>

class QListWidget;

namespace common {
class CoreUi;
}
namespace ponderel {
struct GridMass;
}

namespace ponderel_app {

// The GRID ids of the list, in list order.
std::vector<int> listedGridIds(const QListWidget* list);

// The GRIDs `ids` as the sorted, empty `list` holds them, in chunks that
// report progress.
void listInOrder(QListWidget& list, const std::vector<int>& ids, common::CoreUi& progress);
void listInOrder(QListWidget& list, std::span<const ponderel::GridMass> grids, common::CoreUi& progress);

// The GRIDs of `grids` that the sorted `list` lacks, each added where it
// sorts; the GRID the user stands on stays current.
void listAlso(QListWidget& list, std::span<const ponderel::GridMass> grids, common::CoreUi& progress);

}  // namespace ponderel_app
