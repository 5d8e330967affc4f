#pragma once
// The toolkit's tooltips (a toolbar button's, a control's) while a modal window is open. A modal
// window does not take the pointer from the window below it: the tooltip under the pointer there
// stayed on screen, or came back once the menu that opened the modal window had closed, and
// stood over it until it closed. The windows below show none while it is open.
#include <vector>

typedef struct _GtkWidget GtkWidget;
class wxDialog;

class ToolTipsAside {
public:
    // Puts away the tooltip showing now and turns off those of every window but the modal one.
    explicit ToolTipsAside(const wxDialog* modal);
    // Turns them on again.
    ~ToolTipsAside();
    ToolTipsAside(const ToolTipsAside&) = delete;
    ToolTipsAside& operator=(const ToolTipsAside&) = delete;

private:
    std::vector<GtkWidget*> m_off;  // held until given back
};
