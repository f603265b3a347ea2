#pragma once
// Mouse buttons and modifier keys as the plot controls report them to their
// hosts: buttons 1 left, 2 right, 4 middle; shift state 1 shift, 2 control,
// 4 alt, added together.

#include <Qt>

namespace vibrascan {

int buttonNumber(Qt::MouseButton button);
int shiftNumber(Qt::KeyboardModifiers modifiers);

}  // namespace vibrascan
