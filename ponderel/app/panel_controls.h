#pragma once
// Ids of the control panel's controls; each control's objectName is "c<id>".

#include <array>

#include <QString>

namespace ponderel_app {

namespace control {
enum : int {
    FemPath = 1001,
    ChooseFem = 1002,
    ReadFem = 1006,
    DistributionPath = 1003,
    // "Control" group
    WriteDistribution = 1039,
    ReadPreviousResult = 1037,
    WriteLumpedMass = 1038,
    ViewTop = 1042,
    ViewSide = 1040,
    ViewFront = 1041,
    // "INPUT - Inertia Data"
    BayTablePath = 1020,
    ChooseBayTable = 1021,
    ReadBayTable = 111,
    // "Component" and "Convergence"
    Wing = 1081,
    FuelSym = 1082,
    FuelAsy = 1093,
    VFin = 1083,
    Fuselage = 1084,
    Ihh = 1085,
    Genetic = 1088,
    Gradient = 1090,
    // "Identification Number"
    Conm2Base = 1102,
    RightSideOffset = 1103,
    // "Mass Properties"
    BayCombo = 1008,
    Description = 1009,
    Mass = 1016,
    CgX = 1010,
    CgY = 1011,
    CgZ = 1012,
    Ixx = 1015,
    Iyy = 1014,
    Izz = 1013,
    IhhTarget = 1071,
    ToleranceIxx = 1035,
    ToleranceIyy = 1034,
    ToleranceIzz = 1031,
    Progress = 1052,
    // "GRID selection"
    Selection = 1023,
    Clean = 1027,
    Add = 1018,
    Remove = 1019,
    Previous = 1043,
    GridList = 1017,
    GridNumber = 1022,
    TotalGrid = 1030,
    // Result
    Run = 1024,
    ResultList = 1050,
    SmallerMassGrid = 1087,
    SmallerMass = 1080,
    BiggerMassGrid = 1086,
    BiggerMass = 1079,
};

// "Control Surface": x, y, z of the hinge points.
inline constexpr std::array<int, 3> hingePointA{1047, 1046, 1036};
inline constexpr std::array<int, 3> hingePointB{1051, 1049, 1048};

// "Clip Plane", in the order x min, x max, y min, y max, z min, z max.
inline constexpr std::array<int, 6> clipSliders{1025, 1026, 1028, 1029, 1032, 1033};
inline constexpr std::array<int, 6> clipPlusButtons{1064, 1063, 1062, 1061, 1057, 1056};
inline constexpr std::array<int, 6> clipMinusButtons{1070, 1069, 1068, 1067, 1066, 1065};
inline constexpr std::array<int, 6> clipEdits{1053, 1058, 1054, 1059, 1055, 1060};
}  // namespace control

// objectName of a control: "c" and its id.
QString controlName(int id);

}  // namespace ponderel_app
