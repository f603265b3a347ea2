#include "aero/wkk_from_factors.h"

#include <string>

#include "aero/case_coefficients.h"
#include "model/aero_model_data.h"
#include "model/dense_linear_algebra.h"
#include "model/matrix_shape.h"

namespace aero {

namespace {

void report(AeroModelData& model, const std::string& text)
{
    model.ui->message(text, "Problema", common::MessageIcon::Error);
}

}  // namespace

bool buildWkkFromFactors(AeroModelData& model)
{
    linalg::LuFactors aic;
    return factorAic(model, aic) && buildWkkFromFactors(model, aic);
}

bool factorAic(AeroModelData& model, linalg::LuFactors& aic)
{
    const auto n = static_cast<alglib::ae_int_t>(model.boxes.size());
    if (n == 0 || model.aic.rows() != n || model.aic.cols() != n) {
        report(model, "WKK needs the AIC of the model's " + std::to_string(n) + " boxes; the AIC holds " +
                          std::to_string(model.aic.rows()) + " x " + std::to_string(model.aic.cols()) +
                          " entries.");
        return false;
    }
    return withMemoryCheck(*model.ui, "the WKK matrix", "Problema", [&] {
        linalg::Result factored;
        model.ui->runAside([&] { factored = aic.factor(model.aic); });
        if (!factored) {
            report(model, "WKK was not computed: the AIC is singular. " + factored.message);
            return false;
        }
        return true;
    });
}

bool buildWkkFromFactors(AeroModelData& model, linalg::LuFactors& aic)
{
    const auto n = static_cast<alglib::ae_int_t>(model.boxes.size());
    if (model.correctionFactors.rows() < n || model.correctionFactors.cols() < 1) {
        report(model, "WKK needs a correction factor for each of the " + std::to_string(n) + " boxes.");
        return false;
    }
    return withMemoryCheck(*model.ui, "the WKK matrix", "Problema", [&] {
        // Solving aic R = diag(f) aic costs less than the inverse and the product.
        alglib::real_2d_array scaled;
        linalg::Result solved;
        model.ui->runAside([&] {
            setLengthForWriting(scaled, n, n);
            // On all threads: the fresh matrix's first touch costs more than the products.
#pragma omp parallel for if (n > 256)
            for (alglib::ae_int_t i = 0; i < n; ++i) {
                const double f = model.correctionFactors[i][0];
                const double* from = &model.aic[i][0];
                double* to = &scaled[i][0];
                for (alglib::ae_int_t j = 0; j < n; ++j)
                    to[j] = f * from[j];
            }
            solved = aic.solve(scaled);
        });
        if (!solved) {
            report(model, "WKK was not computed: " + solved.message);
            return false;
        }
        exchangeStorage(model.wkk, scaled);
        return true;
    });
}

void linkCheckedCases(AeroModelData& model, std::vector<int> compatibleFlags)
{
    const std::size_t size = compatibleFlags.size();
    for (std::size_t i = 0; i + 1 < size; ++i) {
        if (compatibleFlags[i] != 1)
            continue;
        for (std::size_t j = i + 1; j < size; ++j) {
            if (compatibleFlags[j] != 1)
                continue;
            copyFactorColumn(model, static_cast<int>(i), static_cast<int>(j));
            copyFactorColumn(model, static_cast<int>(j), static_cast<int>(i));
        }
    }
}

}  // namespace aero
