#pragma once
// Modal evolution files of any size for the viewer's tests and benchmarks: a
// flutter run of `modes` vavivozavev modes at `speeds` equivalent airspeeds
// from 50 to 750 kn, in the current .ev2 layout (Mach 0.80, five marker labels
// a row) or the fixed-column .evm layout. Each mode's frequency rises gently
// with speed and its damping follows a slow wave, so that modes cross g = 0
// at different speeds.

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/text_format.h"

namespace testing_support {

struct EvolutionShape {
    std::size_t modes = 0;
    std::size_t speeds = 0;  // at least 2
};

namespace evolution_detail {

struct ModePoint {
    double speed;
    double damping;
    double frequency;
};

inline ModePoint modePoint(std::size_t mode, std::size_t point, std::size_t speeds)
{
    const double speed = 50.0 + 700.0 * double(point - 1) / double(speeds - 1);
    const double m = double(mode);
    const double damping = -0.03 + 0.1 * std::sin(0.0002 * speed * m + m) * speed / 750.0;
    const double frequency = (1.0 + 0.3 * m) * (1.0 + 0.1 * speed / 750.0);
    return {speed, damping, frequency};
}

inline void writeFile(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace evolution_detail

inline void writeEv2Evolution(const std::filesystem::path& file, const EvolutionShape& shape)
{
    using namespace evolution_detail;
    std::string text =
        "[PROCESSING DATA INFO]\r\nProgram_version=3.2\r\nEV2_version=2.0.0\r\nRunning_date=2024-05-14 09:32\r\n\r\n"
        "[MODEL DATA INFO]\r\nNastran_version=2021.1\r\nFlutter_method=PKNL\r\nAirplane=TP-100\r\n"
        "Script=sol145_sym_m080.dat\r\nMass_config=HF\r\nMach_number=0.80\r\n";
    common::appendFormat(text, "Struct_modes=%zu\r\nAeroel_modes=%zu\r\nNo_of_speeds=%zu\r\n", shape.modes + 20,
                         shape.modes, shape.speeds);
    text += "Analysis_type=SYMMETRIC\r\nNo_of_modif=1\r\nModif(1)=Nominal\r\nLegend(1)=Generated run\r\n\r\n"
            "[RESULT DATA SUMMARY]\r\nMode|Point|Mach|Sigma|Ratio|Speed|G|Freq|Re|Im|MPF labels and shares\r\n"
            "----------------------------------------\r\n\r\n";
    for (std::size_t mode = 1; mode <= shape.modes; ++mode)
        for (std::size_t point = 1; point <= shape.speeds; ++point) {
            const ModePoint p = modePoint(mode, point, shape.speeds);
            const double sigma = p.damping * p.frequency * 3.14159;
            common::appendFormat(text, "%zu|%zu|0.800|%.5f|%.5f|%.2f|%.5f|%.4f|%.4f|%.4f|", mode, point, sigma,
                                 p.damping / 2.0, p.speed, p.damping, p.frequency, sigma, p.frequency * 6.28319);
            text += "W1B|0.80|W1T|0.12|F1V|0.04|A1R|0.02|W2B|0.02|\r\n";
        }
    text += "\r\n";
    writeFile(file, text);
}

inline void writeEvmEvolution(const std::filesystem::path& file, const EvolutionShape& shape)
{
    using namespace evolution_detail;
    std::string text = "GENERATED FLUTTER RUN\r\nSYMMETRIC\r\n MD KFREQ    SPEED   -DAMPING     FREQ\r\n";
    common::appendFormat(text, "%-60s%4zu%8zu\r\n", "SPEEDS PER MODE, MODES", shape.speeds, shape.modes);
    bool lineOpen = false;
    for (std::size_t mode = 1; mode <= shape.modes; ++mode)
        for (std::size_t point = 1; point <= shape.speeds; ++point) {
            const ModePoint p = modePoint(mode, point, shape.speeds);
            const double reducedFrequency = std::fmod(p.frequency * 30.0 / p.speed, 9.0);
            common::appendFormat(text, "%3zu%7.3f%9.3f%12.5E%9.3f", mode, reducedFrequency, p.speed, -p.damping,
                                 p.frequency);
            text += lineOpen ? "\r\n" : "";
            lineOpen = !lineOpen;
        }
    if (lineOpen)
        text += std::string(40, ' ') + "\r\n";
    for (std::size_t mode = 1; mode <= shape.modes; ++mode) {
        common::appendFormat(text, "%4zu", mode);
        if (mode % 20 == 0 || mode == shape.modes)
            text += "\r\n";
    }
    writeFile(file, text);
}

}  // namespace testing_support
