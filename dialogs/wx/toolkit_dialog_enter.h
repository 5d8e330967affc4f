#pragma once
// The toolkit's own dialogs (the page set-up) open with the focus on a drop-down list, where
// Enter opens the list, every time. While one of these scopes lives, Enter on a drop-down list of
// a toolkit dialog that shows presses the dialog's default button instead, as in the program's
// own dialogs; an open list, a button and a text keep their own Enter.
class ToolkitDialogsPressDefaultOnEnter {
public:
    ToolkitDialogsPressDefaultOnEnter();
    ~ToolkitDialogsPressDefaultOnEnter();
    ToolkitDialogsPressDefaultOnEnter(const ToolkitDialogsPressDefaultOnEnter&) = delete;
    ToolkitDialogsPressDefaultOnEnter& operator=(const ToolkitDialogsPressDefaultOnEnter&) = delete;

private:
    unsigned m_signal = 0;
    unsigned long m_hook = 0;
};
