#pragma once
// The cards Nastran numbers as elements, whose ids share one range: an id a
// program writes for a CONM2 or an RBE3 must be free among all of them.

#include <optional>
#include <string_view>

namespace common {

struct BulkCard;

// The name of an element card: every card whose first data field is an id
// of the one element range, rigid, mass, scalar and plot elements included,
// told by the name's family (CQUAD..., CTRIA..., PLOTEL..., RBE..., CONM1/2,
// GENEL) so that newer members count too. Empty for any other card, CBARAO,
// CORD2R, CAERO1, CONV, CSET and CYAX among them; the view lives as long as
// the program.
std::string_view elementCardName(std::string_view name);

// Whether a line of card `name` may define a second element in fields 6-9,
// its id and connections written again: PLOTEL, CMASS3/4, CDAMP3/4,
// CELAS3/4, CRIGDR, and CROD, CTUBE and CVISC as the old public-domain
// solver reads them.
bool mayDefineSecondElement(std::string_view name);

// The id of the second element `card` defines: its field 6 where the card may
// define one and that field holds an id from 1 to highestCardId. A blank
// field, or any other text, defines none that a written id could clash with.
std::optional<int> secondElementId(const BulkCard& card);

}  // namespace common
