#include "vibrascan/app/data/program_state.h"

namespace vibrascan {

std::shared_ptr<EVM> EvolutionCollection::find(std::string_view name) const
{
    for (const std::shared_ptr<EVM>& evolution : items_)
        if (evolution->Name == name)
            return evolution;
    return nullptr;
}

std::int32_t takeNewColour(ProgramState& state)
{
    const std::int32_t colour = ModeColorTable[state.nextColour];
    state.nextColour = (state.nextColour + 1) % ModeColorTable.size();
    return colour;
}

void EvolutionCollection::remove(std::string_view name)
{
    std::erase_if(items_, [name](const std::shared_ptr<EVM>& evolution) { return evolution->Name == name; });
}

}  // namespace vibrascan
