#include "common/element_cards.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "common/nastran_cards.h"

namespace common {

namespace {

// What may follow a family's stem in its members' names.
enum class Rest {
    None,    // the stem is the name: other cards begin with it (CBAR, not CBARAO)
    Digits,  // a member's number, or none (RBAR, RBAR1)
    Any,     // letters and digits: the stem begins no other card (CQUADX8)
};

struct Family {
    std::string_view stem;
    Rest rest;
};

// Nastran's element families, by the element connection entries of its Quick
// Reference Guide, in sorted order. Cards of alike names that number no
// element stay out: CBARAO (a CBAR's output points), CORD*, CAERO* (boxes of
// the aerodynamic model, numbered apart), CONV and CONVM (the convection of
// an element), CONTRLT (a control set), CSET*, CSUPER*, CSSCHD, CYAX, CYJOIN.
constexpr Family families[] = {
    {"CAABSF", Rest::None},   {"CACINF", Rest::Any},    {"CAXIF", Rest::Any},     {"CAXISYM", Rest::None},
    {"CBAR", Rest::None},     {"CBEAM", Rest::Digits},  {"CBEND", Rest::None},    {"CBUSH", Rest::Any},
    {"CCABLE", Rest::None},   {"CCONEAX", Rest::None},  {"CDAMP", Rest::Any},     {"CDUM", Rest::Any},
    {"CELAS", Rest::Any},     {"CFAST", Rest::None},    {"CFLUID", Rest::Any},    {"CGAP", Rest::Any},
    {"CHAC", Rest::Any},      {"CHBDY", Rest::Any},     {"CHEX", Rest::Any},      {"CIF", Rest::Any},
    {"CINTC", Rest::None},    {"CMARK", Rest::Any},     {"CMASS", Rest::Any},     {"CONM1", Rest::None},
    {"CONM2", Rest::None},    {"CONROD", Rest::None},   {"CPENT", Rest::Any},     {"CPIPE", Rest::None},
    {"CPLST", Rest::Any},     {"CPYRA", Rest::Any},     {"CQUAD", Rest::Any},     {"CRAC", Rest::Any},
    {"CRIGD", Rest::Any},     {"CROD", Rest::None},     {"CSEAM", Rest::None},    {"CSHEAR", Rest::None},
    {"CSLOT", Rest::Any},     {"CTETRA", Rest::Any},    {"CTRAP", Rest::Any},     {"CTRAX", Rest::Any},
    {"CTRIA", Rest::Any},     {"CTUBE", Rest::None},    {"CVISC", Rest::None},    {"CWELD", Rest::None},
    {"CWSEAM", Rest::None},   {"GENEL", Rest::None},    {"PLOTEL", Rest::Any},    {"PLOTHEX", Rest::None},
    {"PLOTPEN", Rest::None},  {"PLOTPYR", Rest::None},  {"PLOTTET", Rest::None},  {"RBAR", Rest::Digits},
    {"RBE", Rest::Any},       {"RBJOINT", Rest::None},  {"RJOINT", Rest::None},   {"RROD", Rest::None},
    {"RSPLINE", Rest::None},  {"RSSCON", Rest::None},   {"RTRPLT", Rest::Digits}, {"RWELD", Rest::None},
};

// No stem begins another, so that the one family a name can belong to is
// the last whose stem does not sort after it.
constexpr bool stemsSortedApart()
{
    for (std::size_t k = 1; k < std::size(families); ++k) {
        if (!(families[k - 1].stem < families[k].stem) || families[k].stem.starts_with(families[k - 1].stem))
            return false;
    }
    return true;
}
static_assert(stemsSortedApart());

// A card name holds at most the eight columns of field 1.
constexpr std::size_t longestName = 8;

bool isElementCard(std::string_view name)
{
    const auto after = std::upper_bound(std::begin(families), std::end(families), name,
                                        [](std::string_view n, const Family& family) { return n < family.stem; });
    if (after == std::begin(families) || name.size() > longestName)
        return false;
    const Family& family = *std::prev(after);
    if (!name.starts_with(family.stem))
        return false;
    const std::string_view rest = name.substr(family.stem.size());
    if (family.rest == Rest::None)
        return rest.empty();
    return std::all_of(rest.begin(), rest.end(), [&family](char c) {
        const auto u = static_cast<unsigned char>(c);
        return family.rest == Rest::Digits ? std::isdigit(u) != 0 : std::isalnum(u) != 0;
    });
}

// Hashes a name as a string or as a view of one, for lookups without a copy.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// `name` kept for the program's life: once for all threads, under a lock;
// each thread finds the names it met before without it, as a deck's
// element cards are of a few kinds met by the hundred thousand.
std::string_view keptName(std::string_view name)
{
    thread_local std::unordered_map<std::string, std::string_view, NameHash, std::equal_to<>> met;
    if (const auto found = met.find(name); found != met.end())
        return found->second;
    static std::mutex keeping;
    static std::unordered_set<std::string, NameHash, std::equal_to<>> kept;
    std::string_view keptView;
    {
        const std::lock_guard<std::mutex> lock(keeping);
        keptView = *kept.emplace(name).first;
    }
    met.emplace(std::string(name), keptView);
    return keptView;
}

// Field 6 of a card, where a second element's id stands.
constexpr std::size_t secondElementField = 4;

}  // namespace

std::string_view elementCardName(std::string_view name)
{
    return isElementCard(name) ? keptName(name) : std::string_view();
}

bool mayDefineSecondElement(std::string_view name)
{
    // The other members of their families (PLOTEL3, CELAS1) define one
    // element a line; today's CROD, CTUBE and CVISC leave fields 6-9 blank,
    // so that an id there is the old solver's second element.
    static constexpr std::string_view twoElementCards[] = {"PLOTEL", "CMASS3", "CMASS4", "CDAMP3", "CDAMP4",
                                                            "CELAS3", "CELAS4", "CROD",   "CTUBE",  "CVISC",
                                                            "CRIGDR"};
    return std::find(std::begin(twoElementCards), std::end(twoElementCards), name) != std::end(twoElementCards);
}

std::optional<int> secondElementId(const BulkCard& card)
{
    if (!mayDefineSecondElement(card.name))
        return std::nullopt;
    const std::optional<std::int64_t> id = card.integer(secondElementField);
    if (!id || *id < 1 || *id > highestCardId)
        return std::nullopt;
    return static_cast<int>(*id);
}

}  // namespace common
