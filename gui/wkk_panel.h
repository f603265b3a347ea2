#pragma once
// The "WKK" tab's control panel: the correction matrices fitted over the
// chosen cases and written as DMI card files, the WKK file of the factors and
// the family with scaled components, the conversion of a folder of factor
// files, the corrected AJJ files of every reduced frequency, and the steady
// comparison tables. It keeps no state besides its lists and fields, the
// cases its unsteady lists hold while they lend themselves to a conversion,
// and the box model its extremes were computed for.

#include <array>
#include <cstdint>

#include <QStringList>

#include "gui/control_panel.h"
#include "gui/model_panel_ui.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace aero {
struct AdjustedCoefficients;
enum class ComparisonTable;
enum class CorrectionFit;
struct MatrixExtremes;
}  // namespace aero

namespace gui {

class WkkPanel : public ControlPanel {
    Q_OBJECT
public:
    WkkPanel(const PanelContext& context, QWidget* parent = nullptr);

protected:
    // The tab is told of no activation: it drops what went with the boxes of
    // before whenever it is shown.
    void showEvent(QShowEvent* event) override;

private:
    QWidget* createStaticAdjustGroup();
    QWidget* createUnsteadyGroup();
    QWidget* createValueGroup();
    QWidget* createParametricGroup();
    QWidget* createExportGroup();
    QWidget* createConversionRow();

    // Commands.
    void writeFit(aero::CorrectionFit fit, const QString& caption);
    void writeForce();
    void writeParametricFamily();
    void correctAjj();
    void exportTable(aero::ComparisonTable table);
    void chooseConversionFolder();
    void convertFolder();

    // Helpers of the commands.
    bool listsHoldConversion() const;
    void giveCasesBack();
    QString chosenSavePath();
    aero::AdjustedCoefficients refreshedCoefficients(bool unselectCompatible);
    void showExtremes(const aero::MatrixExtremes& extremes);
    void forgetDataOfOldBoxes();

    const PanelContext& context_;
    QListWidget* fitCases_ = nullptr;
    QListWidget* usedFitCases_ = nullptr;
    QListWidget* ajjItems_ = nullptr;
    QListWidget* usedAjjItems_ = nullptr;
    QRadioButton* giesing_ = nullptr;
    QRadioButton* direct_ = nullptr;
    QRadioButton* downWash_ = nullptr;
    std::array<QLineEdit*, 4> extremes_{};
    std::array<QCheckBox*, 6> scaled_{};
    std::array<std::array<QLineEdit*, 2>, 6> scales_{};
    // The lists of the unsteady cases lend themselves to the conversion's files.
    struct KeptCases {
        QStringList offered;
        QStringList used;
    };
    KeptCases keptCases_;
    QStringList conversionFiles_;
    std::uint64_t extremesBuild_ = 0;  // the model's boxModelBuild the extremes were computed for
    QLineEdit* conversionFolder_ = nullptr;
    QPushButton* convert_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    ModelPanelUi coreUi_;
};

}  // namespace gui
