#include "fuzz/aero_state.h"

#include <cstdio>
#include <cstdlib>

#include "model/aero_model_file.h"
#include "model/cfd_surface.h"

namespace fuzz {

StateBytes& operator<<(StateBytes& out, const aero::AefactCard& card)
{
    return out << card.sid << card.values;
}

StateBytes& operator<<(StateBytes& out, const aero::Set1Card& card)
{
    return out << card.sid << card.gridIds;
}

StateBytes& operator<<(StateBytes& out, const aero::CfdTriangle& triangle)
{
    return out << triangle.p1 << triangle.p2 << triangle.p3 << triangle.values1 << triangle.values2
               << triangle.values3;
}

template <class Vertex>
StateBytes& operator<<(StateBytes& out, const aero::VertexArray<Vertex>& array)
{
    return out << array.vertices << array.count;
}

namespace {

aero::AeroModelData loadBaseModel()
{
    aero::AeroModelData model;
    const std::filesystem::path fixtures = FIXTURES_DIR;
    const bool read = aero::readAeroModelFile(model, fixtures / "aero" / "two_caero.dat") &&
                      aero::readGridPoints(model, fixtures / "aero" / "two_caero.dat") &&
                      aero::readCfdSurface(model, fixtures / "cfd" / "two_zones.dat",
                                           {"Upper skin", "Lower skin"});
    if (!read) {
        std::fprintf(stderr, "cannot read the base model of the fuzz targets\n");
        std::abort();
    }
    model.selectedComponent = aero::component::Wing;
    // The fixture gives no reference chord, which a mode's downwash needs.
    model.referenceValues[aero::refvalue::ChordRef] = 1.0;
    return model;
}

}  // namespace

aero::AeroModelData freshAeroModel()
{
    static const aero::AeroModelData base = loadBaseModel();
    return base;
}

StateBytes aeroState(const aero::AeroModelData& m)
{
    StateBytes out;
    out << m.caero1Cards << m.aefactCards << m.spline1Cards << m.set1Cards << m.cord2rCards
        << m.componentRanges << m.referenceValues << m.hingeCord2rIds << m.boxes << m.boxQuadVertices
        << m.boxOutlineVertices << m.grids << m.structureElements;
    out << m.correctedCp << m.unitCp << m.unitDownwash << m.correctionFactors << m.tunnelDcpLeadingEdge
        << m.tunnelDcpQuarterChord << m.tunnelDcpCentre << m.tunnelDcpThreeQuarterChord
        << m.tunnelDcpTrailingEdge << m.correctedUnsteadyCp << m.unsteadyCp << m.unsteadyTunnelCp
        << m.unsteadyDownwash << m.complexFactors << m.aic << m.ajj;
    out << m.modeShapes << m.refClCurves << m.refClWeights << m.refXcpCurves << m.tunnelPoints
        << m.tunnelBlockCount << m.cfdTriangles << m.cfdTriangleVertices << m.cfdEdgeVertices;
    out << m.nodes << m.panels << m.wakeRow << m.shedWake << m.wakeNodes << m.panelCord2rCards << m.beta;
    return out;
}

}  // namespace fuzz
