#pragma once
// "Options": the aircraft information file to load at start-up and the default
// scale and tick counts of the first plot, kept between runs in the per-user
// settings (INI file, group "Options"). The store is read once at start-up
// (GetOptReg) and written once when the main window closes (SetOptReg); Apply
// and Ok change the running program only. The dialog opened shows, and the store
// keeps, the settings in force: the aircraft information file in use and the
// scale and tick texts last applied (until one is, those read from the store);
// a refused Apply and a Cancel leave them.

#include <memory>
#include <optional>

#include <QWidget>

#include "vibrascan/app/data/airplane_info.h"
#include "vibrascan/app/data/vgf_options.h"

class QLineEdit;
class QSettings;
class QShowEvent;

namespace gui {
class UiServices;
}

namespace vibrascan {

class PlotWindow;

// The per-user store of the options: vibrascan/vibrascan.ini in the user's
// configuration folder.
std::unique_ptr<QSettings> optionsStore();

class OptionsDialog : public QWidget {
    Q_OBJECT
public:
    OptionsDialog(PlotWindow& plots, gui::UiServices& ui, QWidget* parent = nullptr);

    // The aircraft information in use.
    const AirplaneInfo& ACinfo() const { return acInfo_; }

    void GetOptReg(QSettings& store);
    void SetOptReg(QSettings& store) const;
    // Reads the scale and tick fields into `options`; a field that does not
    // read is reported, and false returned with `options` as they were.
    bool UpDateOpt(VgfOptions& options);
    // Loads the aircraft information file named, if any, and gives the first
    // plot the scale and tick counts of the fields. Every field is read before
    // any is taken: when one is refused (a missing aircraft information file
    // included), false is returned and the options, the aircraft information
    // and the plot stay as they were.
    bool ApplyOpt();
    // Replaces the aircraft information in use by the file of the field; a file
    // that does not read is reported, the information in use stays, and false
    // is returned.
    bool LoadAcInfo();

protected:
    void showEvent(QShowEvent* event) override;

signals:
    // The aircraft information was replaced.
    void acInfoLoaded();
    // Around giving the first plot the scale and tick counts of the options:
    // defaults the options keep themselves, not work done on the plot.
    void plotDefaultsAboutToApply();
    void plotDefaultsApplied();

private:
    // The aircraft information of the file in the field; nothing, reported,
    // when it does not read.
    std::optional<AirplaneInfo> readAcInfo();
    void adoptAcInfo(AirplaneInfo info);
    void browse();
    void showSettings();

    PlotWindow& plots_;
    gui::UiServices& ui_;
    AirplaneInfo acInfo_;
    VgfOptions vgf_;
    QString scaleText_;
    QString ticksText_;
    QLineEdit* txtAcInfo_;
    QLineEdit* txtVgfScale_;
    QLineEdit* txtVgfThicks_;
};

}  // namespace vibrascan
