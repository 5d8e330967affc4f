#pragma once
// The modal windows open now, whether the program's own or the toolkit's (message boxes, the
// print and page set-up dialogs), and the means to end them as their Cancel would.
#include <functional>
#include <memory>
#include <vector>

#include <wx/modalhook.h>

#include "shell/wx/tooltips_aside.h"

class ModalWindows : public wxModalDialogHook {
public:
    ModalWindows();
    ~ModalWindows() override;
    ModalWindows(const ModalWindows&) = delete;
    ModalWindows& operator=(const ModalWindows&) = delete;

    // Told of each dialog that is about to run modally, before it shows.
    void SetOnOpen(std::function<void(wxDialog*)> onOpen) { m_onOpen = std::move(onOpen); }

    // Whether a modal window or a pop-up menu runs now: the program is inside its loop, and
    // what it would close could still be in use.
    bool AnyOpen() const;

    // Ends the innermost modal windows as Cancel (and drops open menus); false when none was
    // open. Only the innermost loop of the program's own dialogs is ended at a time: ending an
    // outer one would end the inner loop in its place. Call again once it has returned.
    bool CancelInnermost();

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    struct Open {
        wxDialog* dialog;
        std::unique_ptr<ToolTipsAside> tips;  // the windows below show no tooltips meanwhile
    };
    std::vector<Open> m_open;  // outermost first
    std::function<void(wxDialog*)> m_onOpen;
};
