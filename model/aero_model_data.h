#pragma once
// The whole state of vavivozavev: the cards of the aerodynamic model file, the
// boxes built from them, component ranges and reference values, reference and
// CFD data, every per-box matrix, the panel-method arrays, the vertex arrays that
// the views draw and the selections of the tabs. One instance lives for the whole
// run; the operations are free functions that take it first.
//
// Conventions:
// - Lists and record arrays are std::vector; a count that would only repeat a
//   size (box count, panel counts, matrix rows and columns, vertex counts) is the
//   container's own.
// - Matrices start 0 x 0. Whoever sizes one also fills it: no result may depend on
//   storage that was never written (see model/matrix_shape.h).
// - Vertex arrays start with a small block of zero vertices and count 0, so that
//   their storage is never empty; a builder sets what is drawn.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <libalglib/ap.h>

#include "common/core_ui.h"
#include "model/aero_box.h"
#include "model/cfd_records.h"
#include "model/mode_spline_matrix.h"
#include "model/model_cards.h"
#include "model/reference_records.h"
#include "model/shared_matrix.h"
#include "model/vec3_math.h"
#include "model/vertex_arrays.h"
#include "panel/panel_records.h"

namespace aero {

// Index of the main surfaces in the three-element curve and point lists.
enum MainSurface : int { WingSurface = 0, HorizontalTailSurface = 1, VerticalTailSurface = 2 };

// Default box-id ranges of the components (first, last), in the slots of
// rangeslot. The aileron, elevator and rudder ranges lie inside those of their
// surfaces: the component assignment tests the control surfaces last.
inline constexpr std::array<ComponentIdRange, rangeslot::Count> defaultComponentRanges = {{
    {1010001, 1500000},  // Wing
    {1000001, 1010000},  // Winglet
    {2000001, 2500000},  // HT
    {3000001, 4000000},  // VT
    {4400001, 4410000},  // HorPylon
    {4020001, 4030000},  // VertPylon
    {4010001, 4020000},  // HorEngine
    {4030001, 4040000},  // VertEngine
    {5000001, 6000000},  // HorFuselage
    {6000001, 7000000},  // VerFuselage
    {1010001, 1011001},  // Ail
    {1110001, 1111001},  // AilTab
    {2010001, 2011000},  // Elev
    {2110001, 2111001},  // ElevTab
    {3010001, 3011000},  // Rudder
    {3110001, 3111000},  // RudderTab
}};

// Slots of referenceValues.
namespace refvalue {
enum : int {
    AreaRef, ChordRef, SpanRef, XRef, AileronChord, AileronArea, ElevatorChord, ElevatorArea,
    RudderChord, RudderArea, Count
};
}  // namespace refvalue

// What the Hinge Moment tab's CORD2R, area and chord fields hold, kept by that
// tab as they change; nullopt where a field holds no number, or where the tab
// has not shown the present box model's values yet (`shown` false).
struct HingeFieldValues {
    bool shown = false;
    std::array<std::optional<std::int32_t>, 10> cord2rIds;  // in the order of hingeCord2rIds
    std::array<std::optional<double>, 3> areas, chords;     // aileron, elevator, rudder
};

struct AeroModelData : Vec3Math {
    // --- Model-file cards, boxes and selections -------------------------------
    std::vector<Caero1Card> caero1Cards;
    std::vector<AefactCard> aefactCards;
    std::vector<AeroBox> boxes;  // ascending id
    // Counts the box models adopted (a model read, a division applied): what a
    // tab computed for one of them describes none of the next.
    std::uint64_t boxModelBuild = 0;
    std::vector<Spline1Card> spline1Cards;  // of the model read last
    std::vector<Set1Card> set1Cards;        // of the model read last
    std::int32_t selectedCaero = 0;
    std::int32_t editedAefactId = 0;
    ComponentCode selectedComponent = component::AllAircraft;
    std::uint32_t selectedCase = 0;
    std::array<ComponentIdRange, rangeslot::Count> componentRanges = defaultComponentRanges;
    // CORD2R ids of the hinge axes: AilLeft, AilRight, AilTabLeft, AilTabRight,
    // ElevLeft, ElevRight, ElevTabLeft, ElevTabRight, Rudder, RudderTab.
    std::array<std::int32_t, 10> hingeCord2rIds{};
    // Empty until the Hinge Moment tab shows a model's fields.
    HingeFieldValues hingeFields;

    // --- CFD comparison data ----------------------------------------------------
    std::vector<CfdTriangle> cfdTriangles;
    std::vector<CutPlane> cutPlanes;
    std::vector<std::vector<CutPoint>> cutPolylines;  // one cut per plane
    std::vector<std::vector<CutPoint>> cutSectionsA;
    std::vector<std::vector<CutPoint>> cutSectionsB;
    std::vector<std::vector<CutPoint>> resampledSections;
    std::vector<std::vector<CutPoint>> dcpAlphaSections;
    std::vector<DcpAlphaPair> dcpAlphaPairs;
    std::array<std::vector<CutPoint>, 2> dcpAlphaCurves;
    std::int32_t cfdShownCut = 0;
    std::int32_t cfdShownPair = 0;

    // --- GRID points and the vertex arrays of boxes, panels, CFD and modes ------
    std::vector<GridPoint> grids;
    std::vector<StructureElement> structureElements;
    TranslucentVertexArray boxQuadVertices{24};  // 4 a box
    ColourVertexArray boxOutlineVertices{4};     // 8 a box
    ColourVertexArray panelQuadVertices{4};
    ColourVertexArray panelOutlineVertices{4};
    ColourVertexArray structureElementVertices{4};
    ColourVertexArray gridPointVertices{1};
    ColourVertexArray cfdTriangleVertices{24};
    ColourVertexArray cfdEdgeVertices{4};
    TranslucentVertexArray cutPlaneVertices{24};
    ColourVertexArray foilSectionVertices{4};
    ColourVertexArray cpLineVertices{4};
    ColourVertexArray dcpLineVertices{4};
    ColourVertexArray dcpAlphaVertices{4};
    ColourVertexArray modifiedModeVertices{4};  // 2 a box
    ColourVertexArray originalModeVertices{4};
    double dcpDisplayScale = 5.0;
    double spanCurveDisplayScale = 5.0;

    // --- Wind-tunnel spline, user interface, mode-shape spline and strips -------
    std::vector<TunnelPoint> tunnelEvaluationPoints;
    std::vector<std::vector<double>> tunnelSplineSystem;  // (n + 3) x (n + 3)
    std::vector<std::vector<double>> tunnelSplineInverse;
    std::vector<double> tunnelSplineWork;
    std::vector<double> tunnelSplineRhs;
    std::vector<double> tunnelSplineCoefficients;
    // Progress and messages of long operations: the active tab's, or silence.
    common::CoreUi* ui = &common::SilentUi::instance();
    std::int32_t tunnelBlockCount = 0;
    ModeSplineMatrix modeCornerMatrix{4};        // 12 rows a box, 3 columns a structural GRID
    ModeSplineMatrix modeSlopeMatrix{1};         // 3 rows a box
    ModeSplineMatrix modeQuarterChordMatrix{1};  // 3 rows a box
    std::vector<double> modeSlopes;
    std::vector<double> modeQuarterChordDisplacements;
    std::vector<double> modeCornerDisplacements;
    std::vector<std::vector<ModeGridDisplacement>> modeShapes;  // one list per mode
    std::uint32_t stripCount = 0;
    // Rows of the strip lists of the Pressure Adjust, Non Stationary/Plot and
    // AeroStatic tabs, which show them.
    common::ListRows stripListRows;
    common::ListRows unsteadyStripListRows;
    common::ListRows aeroStaticStripListRows;
    // Bounds of the correction factors ("WKK range" of the tabs), kept by clampFactors.
    double wkkRangeMin = 0.40, wkkRangeMax = 3.00;
    std::uint32_t selectedStrip = 0;
    std::vector<TunnelPoint> workingTunnelPoints;
    std::array<std::vector<TunnelPoint>, 3> tunnelPoints;  // by MainSurface
    std::vector<TunnelPoint> tunnelSplineNodes;
    std::vector<std::int32_t> selectedBoxIds;

    // --- Spanwise curves, overlays and reference values -------------------------
    std::array<std::vector<double>, 3> refClWeights;
    std::array<std::vector<StationValue>, 3> refClCurves;
    std::array<std::vector<StationValue>, 3> refXcpCurves;
    std::array<std::vector<StationValue>, 3> stripClCurves;
    std::array<std::vector<StationValue>, 3> stripXcpCurves;
    ColourVertexArray tunnelDcpVertices{4};
    ColourVertexArray dcpSplineVertices{4};
    ColourVertexArray dcpBarVertices{4};
    ColourVertexArray refSpanClVertices{4};
    ColourVertexArray spanClVertices{4};
    ColourVertexArray refSpanXcpVertices{4};
    ColourVertexArray spanXcpVertices{4};
    std::array<double, refvalue::Count> referenceValues{};
    std::vector<Cord2rCard> cord2rCards;

    // --- Per-box matrices of the box aerodynamics ------------------------------
    alglib::real_2d_array aic;  // nbox x nbox, stored inverted
    alglib::real_2d_array tunnelDcpLeadingEdge;  // nbox x 20 each
    alglib::real_2d_array tunnelDcpQuarterChord;
    alglib::real_2d_array tunnelDcpCentre;
    alglib::real_2d_array tunnelDcpThreeQuarterChord;
    alglib::real_2d_array tunnelDcpTrailingEdge;
    alglib::real_2d_array unitDownwash;
    alglib::real_2d_array unitCp;
    alglib::real_2d_array correctedCp;
    alglib::real_2d_array correctionFactors;
    alglib::real_2d_array wkk;
    alglib::real_2d_array wdownjjJadic;
    alglib::real_2d_array wkkJadic;
    alglib::real_2d_array wdownjjGiesing;
    alglib::real_2d_array wkkGiesing;
    alglib::real_2d_array wjjJadic;
    std::array<double, 3> selectionCentroid{};
    float mach = 0.0f;
    double dlmTolerance = 0.0;
    double pi = 3.141592653589793;
    ColourVertexArray unsteadyDcpRealVertices{4};
    ColourVertexArray unsteadyDcpImagVertices{4};
    std::uint32_t selectedModeOffset = 0;
    std::uint32_t modeCount = 0;  // columns per reduced-frequency block = modeCount + 15
    std::uint32_t currentFrequency = 0;
    std::uint32_t frequencyCount = 0;
    alglib::complex_2d_array ajj;
    // The OUTPUT4 file ajj was read from, which a product with a correction
    // matrix keeps; empty while ajj holds none.
    std::filesystem::path ajjFile;
    alglib::complex_2d_array unsteadyDownwash;
    alglib::complex_2d_array initialUnsteadyDownwash;
    alglib::complex_2d_array unsteadyCp;
    alglib::complex_2d_array correctedUnsteadyCp;
    alglib::complex_2d_array unsteadyTunnelCp;
    alglib::complex_2d_array complexFactors;
    // The DMI file complexFactors was read from; empty while it holds none.
    std::filesystem::path complexFactorsFile;
    // The unsteady cases and modes that "Compute" made, as the WKK tab lists them.
    std::vector<std::string> unsteadyCaseList;
    // Reduced frequency of each block of the unsteady pressures, as computed.
    std::vector<double> unsteadyFrequencies;
    // The AJJ file "Compute" read for each block: an AJJ read from one of them
    // belongs to that block's reduced frequency.
    std::vector<std::filesystem::path> unsteadyAjjFiles;

    // --- Panel method of the Data Bank tab ---------------------------------------
    float angleOfAttack = 0.0f;  // radians
    float sideslipAngle = 0.0f;
    float pitchRate = 0.0f;
    float rollRate = 0.0f;
    float yawRate = 0.0f;
    alglib::real_2d_array sourceInfluence;  // panels x panels, 3-D runs only
    alglib::real_2d_array doubletInfluence;  // panels x panels
    alglib::real_2d_array wakeInfluence;     // panels x wake-row panels
    alglib::real_1d_array previousDoublets;
    alglib::real_1d_array doublets;
    alglib::real_1d_array sources;
    // One value-initialised placeholder record each until a surface mesh is read;
    // the Data Bank tab refuses to run the method before a read succeeded.
    std::vector<BodyPanel> panels = std::vector<BodyPanel>(1);    // sorted by eid
    std::vector<WakePanel> wakeRow = std::vector<WakePanel>(1);   // at the trailing edge
    std::vector<WakePanel> shedWake = std::vector<WakePanel>(1);  // row r: r*W .. r*W + W - 1
    std::vector<PanelNode> nodes = std::vector<PanelNode>(1);
    std::vector<PanelNode> wakeNodes = std::vector<PanelNode>(1);
    // The surface mesh's own coordinate systems, with the mesh's ids; kept apart
    // from cord2rCards so that the panel method never moves the aero model's axes.
    std::vector<Cord2rCard> panelCord2rCards;
    double trimMass = 0.0;
    std::array<double, 6> panelLoads{};  // Fx, Fy, Fz, Mx, My, Mz
    std::uint32_t currentStep = 0;
    float steadyTimeStep = 0.0f;
    float unsteadyTimeStep = 0.0f;
    float rollAmplitude = 0.0f, pitchAmplitude = 0.0f, yawAmplitude = 0.0f;
    float rollFrequency = 0.0f, pitchFrequency = 0.0f, yawFrequency = 0.0f;
    std::uint32_t steadySteps = 0;
    std::uint32_t unsteadySteps = 0;
    std::uint32_t lastStep = 0;
    std::array<double, 3> freeStream{};
    std::array<double, 3> motionReferencePoint{};
    std::vector<StationValue> unsteadySpanClReal;
    std::vector<StationValue> unsteadySpanClImag;
    float beta = 0.0f;  // sqrt(1 - mach^2) of the mesh read last

    // Flight condition of the Data Bank tab.
    float temperature = 0.0f;  // deg C
    float density = 0.0f;      // kg/m3
    float altitude = 0.0f;     // m
    float gasConstant = 0.0f;
    float pressure = 0.0f;  // Pa
    float gravity = 0.0f;   // m/s2
    float soundSpeed = 0.0f;
    float trueAirspeed = 0.0f;
    float equivalentAirspeed = 0.0f;
    float seaLevelTemperature = 0.0f;
    float seaLevelDensity = 0.0f;
    float seaLevelPressure = 0.0f;
};

}  // namespace aero
