#include "panel/cp_history.h"

#include "model/aero_model_data.h"

namespace aero {

CpHistory::CpHistory(const AeroModelData& model, double yLow, double yHigh, std::uint32_t steps)
    : steps_(steps)
{
    for (std::size_t i = 0; i < model.panels.size(); ++i) {
        const double y = model.panels[i].centroid[1];
        if (y > yLow && y < yHigh)
            panels_.push_back(static_cast<std::uint32_t>(i));
    }
    rows_.assign(panels_.size(), std::vector<double>(steps, 0.0));
}

void CpHistory::record(const AeroModelData& model, std::uint32_t step)
{
    if (step >= steps_)
        return;
    for (std::size_t j = 0; j < panels_.size(); ++j)
        rows_[j][step] = model.panels[panels_[j]].cp;
}

}  // namespace aero
