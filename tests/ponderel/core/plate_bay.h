#pragma once
// The plate wing of the fixtures with its first bay read, and a request for its
// four GRIDs: a bay whose targets four equal masses meet exactly, the end-to-end
// case of every fit method.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ponderel/core/bay_table_reader.h"
#include "ponderel/core/fem_mesh_reader.h"
#include "ponderel/core/mass_model.h"
#include "tests/ponderel/core/ponderel_test_files.h"
#include "tests/support/recording_ui.h"

namespace ponderel_test {

struct PlateBay {
    PlateBay()
    {
        model.ui = &ui;
        read = ponderel::readFemMesh(model, fixture("plate_mesh.dat")) &&
               ponderel::readBayTable(model, fixture("plate_bays.dat"), ponderel::BayComponent::Wing);
        // What the tests look at is the fit's progress, not the reads'.
        ui.progressTotals.clear();
        ui.progressSteps = 0;
        model.hingeA = {0, 0, 0};
        model.hingeB = {1, 0, 0};
        request.gridIds = {101, 102, 103, 104};
        request.tolerance = {10, 10, 10};
    }

    // The listing of the bay once its four masses are equal.
    static std::vector<std::string> balancedListing()
    {
        return {
            "Mass:      4.000",
            "CG X:     1.0000",
            "CG Y:     1.0000",
            "CG Z:     0.0000",
            "Ixx:     4.000 Error:   0.0",
            "Iyy:     4.000 Error:   0.0",
            "Izz:     8.000 Error:   0.0",
            "Ihh:     8.000 Error:   0.0",
        };
    }

    testing_support::RecordingUi ui;
    ponderel::MassModel model;
    ponderel::FitRequest request;
    bool read = false;
};

}  // namespace ponderel_test
