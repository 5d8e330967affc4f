#pragma once
// The view's cursors: the system's where it has one, and our own small pictures for the tools
// and the row names.
#include <wx/cursor.h>

namespace view {

// The cursor of a CursorId (cached; the same object each time).
const wxCursor& ViewCursor(int id);

}  // namespace view
