#pragma once
// Turns mouse motion over a view into camera changes: with the left button held,
// a plain drag turns the model, Ctrl pans and Shift zooms. One instance serves
// all views of a program, so a drag that crosses from one view into another
// continues smoothly.

#include "views/gl_view.h"

namespace views {

struct DragKeys {
    bool leftButton = false;
    bool shift = false;
    bool ctrl = false;
};

class CameraDrag {
public:
    // Applies the motion since the last position, then remembers (x, y)
    // whether or not a button is held.
    void move(GlView& view, int x, int y, DragKeys keys);

private:
    int lastX_ = 0;
    int lastY_ = 0;
};

}  // namespace views
