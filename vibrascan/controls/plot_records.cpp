#include "vibrascan/controls/plot_records.h"

namespace vibrascan {

std::shared_ptr<Series> Series::Clone() const
{
    return std::make_shared<Series>(*this);
}

}  // namespace vibrascan
