#pragma once
// Keeps the user's selection across a command that walks components or cases
// for its own computation: the component, the case and the strip count shown
// come back when the guard goes, so that what the tabs show and what a later
// read or fit acts on do not depend on commands pressed elsewhere.

#include <cstdint>

#include "model/aero_model_data.h"

namespace aero {

class SelectionGuard {
public:
    explicit SelectionGuard(AeroModelData& model)
        : model_(model),
          component_(model.selectedComponent),
          case_(model.selectedCase),
          strips_(model.stripCount)
    {
    }
    ~SelectionGuard()
    {
        model_.selectedComponent = component_;
        model_.selectedCase = case_;
        model_.stripCount = strips_;
    }
    SelectionGuard(const SelectionGuard&) = delete;
    SelectionGuard& operator=(const SelectionGuard&) = delete;

private:
    AeroModelData& model_;
    ComponentCode component_;
    std::uint32_t case_;
    std::uint32_t strips_;
};

}  // namespace aero
