#include "vibrascan/app/data/program_state.h"

namespace vibrascan {

std::shared_ptr<EVM> EvolutionCollection::find(std::string_view name) const
{
    for (const std::shared_ptr<EVM>& evolution : items_)
        if (evolution->Name == name)
            return evolution;
    return nullptr;
}

void EvolutionCollection::remove(std::string_view name)
{
    std::erase_if(items_, [name](const std::shared_ptr<EVM>& evolution) { return evolution->Name == name; });
}

}  // namespace vibrascan
