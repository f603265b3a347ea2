#include "panel/solver_arrays.h"

#include "model/aero_model_data.h"
#include "model/matrix_shape.h"

namespace aero {

bool sizePanelSolverArrays(AeroModelData& model, bool threeD)
{
    const auto n = static_cast<alglib::ae_int_t>(model.panels.size());
    const auto w = static_cast<alglib::ae_int_t>(model.wakeRow.size());
    // Built aside and swapped in, so that a failed allocation leaves the model
    // as it was.
    alglib::real_2d_array doubletInfluence, sourceInfluence, wakeInfluence;
    alglib::real_1d_array doublets, previousDoublets, sources;
    const bool sized = withMemoryCheck(
        *model.ui, "the influence matrices of " + std::to_string(n) + " panels", "Panel method", [&] {
            resizeZeroed(doubletInfluence, n, n);
            resizeZeroed(doublets, n);
            resizeZeroed(previousDoublets, n);
            if (threeD) {
                resizeZeroed(sourceInfluence, n, n);
                resizeZeroed(sources, n);
            }
            // ALGLIB crashes copying a matrix of rows without columns, so a mesh
            // without a wake row gets none at all.
            resizeZeroed(wakeInfluence, w == 0 ? 0 : n, w);
            return true;
        });
    if (!sized)
        return false;
    // The matrices change hands without a copy: panels x panels each.
    exchangeStorage(model.doubletInfluence, doubletInfluence);
    std::swap(model.doublets, doublets);
    std::swap(model.previousDoublets, previousDoublets);
    if (threeD) {
        exchangeStorage(model.sourceInfluence, sourceInfluence);
        std::swap(model.sources, sources);
    }
    exchangeStorage(model.wakeInfluence, wakeInfluence);
    return true;
}

}  // namespace aero
