#pragma once
// While it lives, the toolkit starts without OpenGL. Everything is drawn through cairo, yet the
// toolkit's probe for OpenGL visuals would load the GL driver (under a software driver, with its
// compiler: some 45 MB resident) for nothing. A GDK_GL of the user's own stands; ours is not
// passed on to the programs started later.
#include <cstdlib>

class ToolkitWithoutGl {
public:
    ToolkitWithoutGl() : m_ours(!std::getenv("GDK_GL")) {
        if (m_ours) ::setenv("GDK_GL", "disable", 1);
    }
    ~ToolkitWithoutGl() {
        if (m_ours) ::unsetenv("GDK_GL");
    }
    ToolkitWithoutGl(const ToolkitWithoutGl&) = delete;
    ToolkitWithoutGl& operator=(const ToolkitWithoutGl&) = delete;

private:
    bool m_ours;
};
