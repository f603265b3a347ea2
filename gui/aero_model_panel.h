#pragma once
// The "AeroModel" tab's control panel: reads the aerodynamic model file and
// builds the box model, reads or generates the AIC, reads a DMI file of
// correction factors, assigns boxes to aircraft components by hand, edits the
// division of a CAERO1 panel into boxes and checks the box sizes.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <vector>

#include <QString>

#include "gui/control_panel.h"
#include "gui/model_panel_ui.h"
#include "model/box_division.h"
#include "model/division_spacing.h"
#include "views/command_run.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace gui {

class AeroModelPanel : public ControlPanel {
    Q_OBJECT
public:
    AeroModelPanel(const PanelContext& context, QWidget* parent = nullptr);

protected:
    void tabActivated() override;

private:
    QWidget* createFileGroup();
    QWidget* createAicGroup();
    QWidget* createComponentGroup();
    QWidget* createReferenceStatusList();
    QWidget* createBoxCheckGroup();
    QWidget* createDivisionGroup();

    // Commands.
    void chooseModelFile();
    void readModel();
    void chooseAicFile();
    void readAic();
    void generateAic();
    void chooseDmiFile();
    void readDmiFactors();
    // A reader of reference data, the status column it marks and the Pressure
    // Adjust controls it makes usable.
    struct ReferenceRow {
        const char* label;
        int edit, choose, ok;
        bool (*read)(aero::AeroModelData&, const std::filesystem::path&);
        int statusColumn;
        std::vector<int> pressureAdjustControls;
    };
    void readReference(QLineEdit* pathEdit, const ReferenceRow& row);
    void choosePunchFile();
    void readPunchModes();
    void selectComponent(int component);
    void selectCase(int column);
    void selectCaero(int index);
    void addBoxes();
    void removeBoxes();
    void cleanBoxes();
    void checkChords();
    void resetBoxColours();
    void checkAspectRatios();
    void addFraction();
    void removeFraction();
    void cleanFractions();
    void generateFractions(aero::DivisionSpacing spacing);
    void applyDivision();
    void exportDivision();

    // A file field and the file whose data the model holds from it, empty when
    // it holds none; between "..." and "OK" the field names the file picked.
    struct FileField {
        QLineEdit* edit = nullptr;
        QString held;
        QString caption;  // of its row, and of the read's progress window
    };

    // Helpers of the commands.
    bool modelHasBoxes();
    void warn(const QString& text);
    // Reads the file the field names in a command run captioned `caption`. A
    // file refused (missing, or refused by `read`) or a read cancelled leaves
    // the field naming `held`, the file of the data the model still holds; a
    // file read becomes `held`.
    bool readNamedFile(QLineEdit* edit, QString& held, const QString& caption, CommandRun::Cancel cancel,
                       const std::function<bool(const std::filesystem::path&)>& read);
    void forgetDataOfOldBoxes();
    // The path in `edit` when it names an existing file; otherwise tells the
    // user and gives an empty path.
    QString existingFile(const QLineEdit* edit);
    void chooseFileInto(QLineEdit* edit, QPushButton* okButton, const QString& filter);
    void afterAicChange();
    void enableOnPanel(int tab, std::initializer_list<int> ids);
    void resetRotation();
    void fillComponentBoxList();
    void setBoxComponent(const QString& itemText, std::uint32_t component);
    void fillAllBoxList();
    void showReferenceFiles();
    void showReferenceStatus();
    aero::DivisionDirection divisionDirection() const;
    int chosenDivisions() const;
    void showDivisionCount(std::int32_t divisions);
    void showFractions(const std::vector<float>& fractions);
    std::vector<float> listedFractions() const;

    const PanelContext& context_;
    FileField modelFile_;
    QPushButton* readModelButton_ = nullptr;
    FileField dmiFile_;
    QPushButton* readDmiButton_ = nullptr;
    FileField punchFile_;
    QPushButton* readPunchButton_ = nullptr;
    FileField aicFile_;
    QPushButton* readAicButton_ = nullptr;
    QRadioButton* asciiAic_ = nullptr;
    QRadioButton* binaryAic_ = nullptr;
    QLineEdit* mach_ = nullptr;
    QPushButton* generateAicButton_ = nullptr;
    QListWidget* allBoxes_ = nullptr;
    QListWidget* componentBoxes_ = nullptr;
    QComboBox* component_ = nullptr;
    QComboBox* trim_ = nullptr;
    QComboBox* caero_ = nullptr;
    QLineEdit* minimumSpeed_ = nullptr;
    QLineEdit* maximumFrequency_ = nullptr;
    QLineEdit* recommendedChord_ = nullptr;
    QLineEdit* aspectRatio_ = nullptr;
    QLineEdit* caeroBoxCount_ = nullptr;
    QComboBox* divisions_ = nullptr;
    QLineEdit* divisionParameter_ = nullptr;
    QRadioButton* spanDirection_ = nullptr;
    QRadioButton* chordDirection_ = nullptr;
    QListWidget* fractions_ = nullptr;
    aero::DivisionDirection listedDirection_ = aero::DivisionDirection::Chord;  // of the list's fractions
    QLineEdit* fraction_ = nullptr;
    QLineEdit* totalBoxes_ = nullptr;
    QLineEdit* componentBoxCount_ = nullptr;
    QTreeWidget* referenceStatus_ = nullptr;
    // The fields of the reference rows (DCP, CL, XCP), and the file whose data
    // each row holds for each main surface.
    std::array<QLineEdit*, 3> referencePaths_{};
    std::array<std::array<QString, 3>, 3> heldReferenceFiles_;
    std::array<QString, 3> shownReferenceFiles_;  // what each field last named as held
    QProgressBar* progressBar_ = nullptr;
    ModelPanelUi coreUi_;
};

}  // namespace gui
