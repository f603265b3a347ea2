#pragma once
// Lists of ids as a user types or pastes them: "101, 105-110" (commas, blanks
// or line ends between items, a hyphen for a range).

#include <string>
#include <string_view>
#include <vector>

#include "nodehub3/core/basic_positions.h"

namespace nodehub3 {

struct IdSpan {
    int first = 0;
    int last = 0;
};

// On malformed text `spans` is left as it was and `error` says what is wrong,
// quoting at most 40 characters of it.
bool parseIdList(std::string_view text, std::vector<IdSpan>& spans, std::string& error);

// The ids of `available` (sorted) that the spans name, sorted and unique. A
// single id that is not available, or a range that holds none, is an error;
// one of the GRIDs in `unplaced` (sorted by id) is told why it is not offered.
bool selectIds(const std::vector<IdSpan>& spans, const std::vector<int>& available,
               const std::vector<UnplacedNode>& unplaced, std::vector<int>& ids,
               std::string& error);

// What the ranges among `spans` leave out of the ids they span: the GRIDs of
// `unplaced` (sorted by id) they hold, each told why, and the ids no node has;
// empty when they leave out nothing. Single ids are no ranges: selectIds
// refuses those that are not available.
std::string rangesLeaveOut(const std::vector<IdSpan>& spans, const std::vector<int>& available,
                           const std::vector<UnplacedNode>& unplaced);

// Ids (sorted, unique) written back, runs of consecutive ids as ranges.
std::string formatIdList(const std::vector<int>& ids);

}  // namespace nodehub3
