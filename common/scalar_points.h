#pragma once
// Scalar points (SPOINT) and extra points (EPOINT) of a deck. They share one
// id space with the grid points: a GRID written on the id of one makes the
// deck define that id twice. A card lists ids one by one and as ranges
// "a THRU b", several on a card; a range is kept as a range, so that
// "SPOINT 1 THRU 100000" costs what one id does.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace common {

struct BulkCard;

struct IdRange {
    int first = 0;
    int last = 0;
};

// Whether `name` (upper case) is SPOINT or EPOINT.
bool isScalarPointCard(std::string_view name);

// Appends the ids of a SPOINT or EPOINT card to `ranges`, in card order.
// False, with why in `error` (without the card's name), for a field that is
// no id or a range that runs backwards.
bool readScalarPointIds(const BulkCard& card, std::vector<IdRange>& ranges, std::string& error);

// The scalar and extra points of a deck, asked by id.
class ScalarPoints {
public:
    ScalarPoints() = default;
    // The ranges of the SPOINT cards and those of the EPOINT cards.
    ScalarPoints(std::span<const IdRange> scalar, std::span<const IdRange> extra);

    // The card that gives `id` ("SPOINT"); empty when none does.
    std::string_view cardOf(int id) const;
    // The last id of the run of one card's ids that holds `id`: every id from
    // `id` to it is a point. `id` - 1 when no card gives `id`.
    int heldThrough(int id) const;

private:
    struct Run {
        IdRange range;
        bool extra = false;  // EPOINT
    };
    // The run that holds `id`; null when none does.
    const Run* runOf(int id) const;

    std::vector<Run> runs_;  // sorted, apart
};

}  // namespace common
