#pragma once

#include "editor/EditorView.h"

#include <QCursor>

namespace sylvoran {

// The window cursor for an editor cursor: the program's own cursors are drawn as small
// pictures, the standard ones are the platform's shapes.
QCursor CursorOf(EditorCursor cursor);

} // namespace sylvoran
