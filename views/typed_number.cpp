#include "views/typed_number.h"

#include <QLineEdit>

#include "common/numbers.h"
#include "views/ui_services.h"

namespace gui {

namespace {

void refuse(const QLineEdit& edit, const QString& field, const QString& kind, UiServices& ui,
            QWidget* owner)
{
    ui.message(owner, QStringLiteral("\"%1\" holds \"%2\", which is not %3.")
                          .arg(field, edit.text(), kind),
               QStringLiteral("Attention!"), common::MessageIcon::Warning);
}

}  // namespace

std::optional<double> typedRealOf(const QLineEdit& edit, const QString& field, UiServices& ui,
                                  QWidget* owner)
{
    if (const auto value = common::typedReal(edit.text().toStdString()))
        return value;
    refuse(edit, field, QStringLiteral("a number"), ui, owner);
    return std::nullopt;
}

std::optional<std::int64_t> typedIntOf(const QLineEdit& edit, const QString& field,
                                       UiServices& ui, QWidget* owner)
{
    if (const auto value = common::typedInt(edit.text().toStdString()))
        return value;
    refuse(edit, field, QStringLiteral("a whole number"), ui, owner);
    return std::nullopt;
}

}  // namespace gui
