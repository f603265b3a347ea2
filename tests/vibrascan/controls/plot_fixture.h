#pragma once
// Modes, evolutions and read-back pictures for the plot-control tests.

#include <filesystem>
#include <memory>
#include <vector>

#include <QPainter>
#include <QSize>

#include "tests/vibrascan/controls/emf_walk.h"
#include "vibrascan/app/data/evm.h"
#include "vibrascan/controls/enhanced_metafile.h"

namespace plot_fixture {

inline vibrascan::Point speedPoint(float speed, float f, float G)
{
    vibrascan::Point point;
    point.speed = speed;
    point.f = f;
    point.G = G;
    return point;
}

// An evolution whose mode i (from 1) has the points modes[i - 1].
inline std::shared_ptr<vibrascan::EVM> evolutionOf(std::vector<std::vector<vibrascan::Point>> modes,
                                                   bool hasMPF = false)
{
    auto evolution = std::make_shared<vibrascan::EVM>();
    evolution->hasMPF = hasMPF;
    for (auto& points : modes) {
        auto mode = std::make_shared<vibrascan::AeMode>();
        mode->Id = static_cast<std::int16_t>(evolution->Modes.size() + 1);
        mode->Points = std::move(points);
        mode->Parent = evolution;
        evolution->Modes.push_back(mode);
    }
    return evolution;
}

inline std::shared_ptr<vibrascan::EVM> loadEvolution(const std::string& name)
{
    auto evolution = std::make_shared<vibrascan::EVM>();
    evolution->Path = FIXTURES_DIR "/vibrascan";
    evolution->Name = name;
    if (const vibrascan::Status status = evolution->Contruct())
        qFatal("cannot read %s: %s", name.c_str(), status->description.c_str());
    return evolution;
}

// What `draw` paints into a metafile of `size`, read back.
template <typename Draw>
emf_walk::Picture drawn(QSize size, int dpi, Draw draw)
{
    vibrascan::EnhancedMetafile picture(size, dpi, QStringLiteral("test"), QStringLiteral("test"));
    QPainter painter(&picture);
    draw(painter);
    painter.end();
    return emf_walk::read(picture.bytes());
}

}  // namespace plot_fixture
