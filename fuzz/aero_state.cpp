#include "fuzz/aero_state.h"

#include <cmath>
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

// Whether every number of a value is finite, for the records the readers fill.
bool finite(double x)
{
    return std::isfinite(x);
}

bool finite(float x)
{
    return std::isfinite(x);
}

bool finite(const alglib::complex& c)
{
    return finite(c.x) && finite(c.y);
}

template <class T, std::size_t N>
bool finite(const std::array<T, N>& items);
template <class T>
bool finite(const std::vector<T>& items);

bool finite(const aero::Caero1Card& c)
{
    return finite(std::array<double, 8>{c.x1, c.y1, c.z1, c.x4, c.y4, c.z4, c.x12, c.x43});
}

bool finite(const aero::AefactCard& card)
{
    return finite(card.values);
}

bool finite(const aero::Cord2rCard& c)
{
    return finite(c.a) && finite(c.b) && finite(c.c) && finite(c.axis1) && finite(c.axis2) && finite(c.axis3) &&
           finite(c.axis4);
}

bool finite(const aero::AeroBox& b)
{
    return finite(b.corner1) && finite(b.corner2) && finite(b.corner3) && finite(b.corner4) && finite(b.area) &&
           finite(b.leadingEdgeMid) && finite(b.quarterChordPoint) && finite(b.centre) &&
           finite(b.threeQuarterChordPoint) && finite(b.trailingEdgeMid) && finite(b.normal);
}

bool finite(const aero::GridPoint& g)
{
    return finite(g.x) && finite(g.y) && finite(g.z) &&
           (!g.displacementDirections || finite(*g.displacementDirections));
}

bool finite(const aero::StationValue& v)
{
    return finite(v.station) && finite(v.value);
}

bool finite(const aero::TunnelPoint& p)
{
    return finite(p.x) && finite(p.y) && finite(p.z) && finite(p.value);
}

bool finite(const aero::ModeGridDisplacement& d)
{
    return finite(std::array<double, 6>{d.t1, d.t2, d.t3, d.r1, d.r2, d.r3});
}

bool finite(const aero::CfdTriangle& t)
{
    return finite(t.p1) && finite(t.p2) && finite(t.p3) && finite(t.values1) && finite(t.values2) &&
           finite(t.values3);
}

bool finite(const aero::VertexC3F& v)
{
    return finite(std::array<float, 6>{v.r, v.g, v.b, v.x, v.y, v.z});
}

bool finite(const aero::VertexC4UB& v)
{
    return finite(v.x) && finite(v.y) && finite(v.z);
}

template <class Vertex>
bool finite(const aero::VertexArray<Vertex>& array)
{
    return finite(array.vertices);
}

bool finite(const aero::BodyPanel& p)
{
    return finite(p.area) && finite(p.centroid) && finite(p.normal) && finite(p.scaledArea) &&
           finite(p.scaledCentroid) && finite(p.scaledTangentL) && finite(p.scaledTangentM) &&
           finite(p.scaledNormal) && finite(p.scaledLineDir1) && finite(p.scaledLineDir2) && finite(p.cp) &&
           finite(p.stations1) && finite(p.stations2) && finite(p.localVelocity) && finite(p.scaledVelocity) &&
           finite(p.diameter) && finite(p.wakeVelocity) && finite(p.motionVelocity);
}

bool finite(const aero::WakePanel& p)
{
    return finite(p.scaledArea) && finite(p.scaledCentroid) && finite(p.scaledTangentL) &&
           finite(p.scaledTangentM) && finite(p.scaledNormal) && finite(p.diameter) && finite(p.doublet);
}

bool finite(const aero::PanelNode& n)
{
    return finite(n.position) && finite(n.velocity) && finite(n.scaledPosition) && finite(n.scaledVelocity);
}

template <class T, std::size_t N>
bool finite(const std::array<T, N>& items)
{
    for (const T& item : items)
        if (!finite(item))
            return false;
    return true;
}

template <class T>
bool finite(const std::vector<T>& items)
{
    for (const T& item : items)
        if (!finite(item))
            return false;
    return true;
}

template <class Matrix>
bool finiteMatrix(const Matrix& m)
{
    for (alglib::ae_int_t i = 0; i < m.rows(); ++i)
        for (alglib::ae_int_t j = 0; j < m.cols(); ++j)
            if (!finite(m[i][j]))
                return false;
    return true;
}

bool finite(const alglib::real_2d_array& m)
{
    return finiteMatrix(m);
}

bool finite(const alglib::complex_2d_array& m)
{
    return finiteMatrix(m);
}

// The name of the first member given that is not finite.
class FiniteScan {
public:
    template <class T>
    FiniteScan& operator()(const char* name, const T& member)
    {
        if (!first_ && !finite(member))
            first_ = name;
        return *this;
    }
    const char* first() const { return first_; }

private:
    const char* first_ = nullptr;
};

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
    if (const char* member = nonFiniteMember(model)) {
        std::fprintf(stderr, "the base model of the fuzz targets holds a number that is not finite in %s\n", member);
        std::abort();
    }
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
    out << m.boxModelBuild << m.caero1Cards << m.aefactCards << m.spline1Cards << m.set1Cards << m.cord2rCards
        << m.componentRanges << m.referenceValues << m.hingeCord2rIds << m.boxes << m.boxQuadVertices
        << m.boxOutlineVertices << m.grids << m.structureElements;
    out << m.correctedCp << m.unitCp << m.unitDownwash << m.correctionFactors << m.tunnelDcpLeadingEdge
        << m.tunnelDcpQuarterChord << m.tunnelDcpCentre << m.tunnelDcpThreeQuarterChord
        << m.tunnelDcpTrailingEdge << m.correctedUnsteadyCp << m.unsteadyCp << m.unsteadyTunnelCp
        << m.unsteadyDownwash << m.complexFactors << m.aic << m.ajj << m.ajjFile.string();
    out << m.modeShapes << m.refClCurves << m.refClWeights << m.refXcpCurves << m.tunnelPoints
        << m.tunnelBlockCount << m.cfdTriangles << m.cfdTriangleVertices << m.cfdEdgeVertices;
    out << m.nodes << m.panels << m.wakeRow << m.shedWake << m.wakeNodes << m.panelCord2rCards << m.beta;
    out << m.initialUnsteadyDownwash << m.modeCount << m.frequencyCount;
    return out;
}

const char* nonFiniteMember(const aero::AeroModelData& m)
{
    FiniteScan scan;
    scan("caero1Cards", m.caero1Cards)("aefactCards", m.aefactCards)("cord2rCards", m.cord2rCards)(
        "referenceValues", m.referenceValues)("boxes", m.boxes)("boxQuadVertices", m.boxQuadVertices)(
        "boxOutlineVertices", m.boxOutlineVertices)("grids", m.grids);
    scan("correctedCp", m.correctedCp)("unitCp", m.unitCp)("unitDownwash", m.unitDownwash)(
        "correctionFactors", m.correctionFactors)("tunnelDcpLeadingEdge", m.tunnelDcpLeadingEdge)(
        "tunnelDcpQuarterChord", m.tunnelDcpQuarterChord)("tunnelDcpCentre", m.tunnelDcpCentre)(
        "tunnelDcpThreeQuarterChord", m.tunnelDcpThreeQuarterChord)("tunnelDcpTrailingEdge", m.tunnelDcpTrailingEdge)(
        "correctedUnsteadyCp", m.correctedUnsteadyCp)("unsteadyCp", m.unsteadyCp)("unsteadyTunnelCp", m.unsteadyTunnelCp)(
        "unsteadyDownwash", m.unsteadyDownwash)("initialUnsteadyDownwash", m.initialUnsteadyDownwash)(
        "complexFactors", m.complexFactors)("aic", m.aic)("wkk", m.wkk)("ajj", m.ajj);
    scan("modeShapes", m.modeShapes)("refClCurves", m.refClCurves)("refClWeights", m.refClWeights)(
        "refXcpCurves", m.refXcpCurves)("tunnelPoints", m.tunnelPoints)("cfdTriangles", m.cfdTriangles)(
        "cfdTriangleVertices", m.cfdTriangleVertices)("cfdEdgeVertices", m.cfdEdgeVertices);
    scan("nodes", m.nodes)("panels", m.panels)("wakeRow", m.wakeRow)("shedWake", m.shedWake)(
        "wakeNodes", m.wakeNodes)("panelCord2rCards", m.panelCord2rCards)("beta", m.beta);
    return scan.first();
}

void checkFinite(const aero::AeroModelData& model, const char* reader)
{
    if (const char* member = nonFiniteMember(model)) {
        std::fprintf(stderr, "%s accepted the input but left a NaN or an infinity in %s\n", reader, member);
        std::abort();
    }
}

}  // namespace fuzz
