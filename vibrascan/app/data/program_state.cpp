#include "vibrascan/app/data/program_state.h"

#include <algorithm>

namespace vibrascan {

std::shared_ptr<EVM> EvolutionCollection::find(std::string_view name) const
{
    for (const std::shared_ptr<EVM>& evolution : items_)
        if (evolution->Name == name)
            return evolution;
    return nullptr;
}

bool EvolutionCollection::remove(std::string_view name)
{
    const auto found = std::find_if(items_.begin(), items_.end(),
                                    [name](const auto& evolution) { return evolution->Name == name; });
    if (found == items_.end())
        return false;
    items_.erase(found);
    return true;
}

}  // namespace vibrascan
