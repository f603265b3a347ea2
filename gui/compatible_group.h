#pragma once
// The "Compatible" group of the tabs that change correction factors: 13 check
// boxes naming the case columns that share their factors, with "Select" and
// "Unselect" below. It handles the TrimFlags message posted to its panel: the
// checked boxes become the trim-compatibility flags and the factors of the
// compatible columns are linked. The boxes start checked; only the user,
// "Select" and "Unselect" change them.

#include <array>

#include <QGroupBox>

#include "aero/trim_flags.h"

class QCheckBox;

namespace aero {
struct AeroModelData;
}

namespace gui {

// Control ids of the 13 boxes, in the order of aero::compatible.
using CompatibleIds = std::array<int, aero::compatibleBoxCount>;

// Pressure Adjust and Global Adjust.
inline constexpr CompatibleIds adjustTabCompatibleIds = {1245, 1246, 1247, 1248, 1249, 1250, 1251,
                                                         1252, 1268, 1255, 1269, 1270, 1271};
// Hinge Moment.
inline constexpr CompatibleIds hingeMomentCompatibleIds = {1250, 1251, 1252, 1253, 1254,
                                                           1255, 1256, 1257, 1392, 1258,
                                                           1393, 1394, 1395};

class CompatibleGroup : public QGroupBox {
    Q_OBJECT
public:
    // Listens for TrimFlags posted to `panel`, whose child it becomes.
    CompatibleGroup(const CompatibleIds& ids, aero::AeroModelData& model, QWidget* panel);

    aero::CompatibleChecks checks() const;
    void setAllChecked(bool checked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    aero::AeroModelData& model_;
    std::array<QCheckBox*, aero::compatibleBoxCount> boxes_{};
};

}  // namespace gui
