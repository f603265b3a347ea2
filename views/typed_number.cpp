#include "views/typed_number.h"

#include <QLineEdit>

#include "common/numbers.h"
#include "views/ui_services.h"

namespace gui {

std::optional<double> typedRealOf(const QLineEdit& edit, const QString& field, UiServices& ui,
                                  QWidget* owner)
{
    if (const auto value = common::typedReal(edit.text().toStdString()))
        return value;
    refuseTypedText(edit, field, QStringLiteral("is not a number"), ui, owner);
    return std::nullopt;
}

std::optional<std::int64_t> typedIntOf(const QLineEdit& edit, const QString& field,
                                       UiServices& ui, QWidget* owner)
{
    if (const auto value = common::typedInt(edit.text().toStdString()))
        return value;
    refuseTypedText(edit, field, QStringLiteral("is not a whole number"), ui, owner);
    return std::nullopt;
}

void refuseTypedText(const QLineEdit& edit, const QString& field, const QString& why, UiServices& ui,
                     QWidget* owner)
{
    ui.message(owner, QStringLiteral("\"%1\" holds \"%2\", which %3.").arg(field, edit.text(), why),
               QStringLiteral("Attention!"), common::MessageIcon::Warning);
}

}  // namespace gui
