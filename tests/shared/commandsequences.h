// Sequences of the user's commands and what each leaves: which commands are offered, whether the
// animation runs, the frame, and what the view was told on the way. One table for every edition:
// the core's tests run it on the animation, the window's on the Qt window, and the page's on the
// page (web/tests writes it out as JSON for them).
//
// Steps: start, pause, step, reset, options (the command), ok, cancel (the dialog's buttons),
// dismiss (the error box's OK), tick (the timer), "type X" (X into the frame-rate edit).
#pragma once

#include <string_view>
#include <vector>

struct CommandSequence {
    std::string_view name;
    std::vector<std::string_view> steps;
    std::string_view enabled; // the commands offered after them, in the commands' order
    bool running;
    int frame;
    int framesShown; // frames the view was told to show on the way
    int errorsShown; // errors the view was told to show
};

inline const std::vector<CommandSequence>& commandSequences()
{
    static constexpr std::string_view All = "start pause step reset options exit";
    static const std::vector<CommandSequence> sequences{
        {"start: only pause and exit", {"start"}, "pause exit", true, 0, 0, 0},
        {"start, then pause: all again", {"start", "pause"}, All, false, 0, 0, 0},
        {"pause while stopped changes nothing", {"step", "pause"}, All, false, 1, 1, 0},
        {"ticks step only while running", {"tick", "start", "tick", "tick", "pause", "tick"}, All, false, 2, 2, 0},
        {"step, reset, start are refused while running", {"step", "start", "step", "reset", "start", "options"},
         "pause exit", true, 1, 1, 0},
        {"two steps, then reset: frame 0 shown at once", {"step", "step", "reset"}, All, false, 0, 3, 0},
        {"the options dialog holds every command, exit too",
         {"step", "options", "start", "step", "tick", "reset", "options"}, "", false, 0, 2, 0},
        {"cancel gives them back", {"options", "cancel", "step"}, All, false, 1, 2, 0},
        {"OK gives them back", {"options", "ok", "step"}, All, false, 1, 2, 0},
        {"a rejected text holds them until the error is dismissed",
         {"type abc", "options", "ok", "start", "step", "cancel", "ok"}, "", false, 0, 1, 1},
        {"dismissed, they return", {"type abc", "options", "ok", "dismiss", "start"}, "pause exit", true, 0, 1, 1},
        {"accept, cancel and dismiss do nothing out of turn", {"ok", "cancel", "dismiss", "step"}, All, false, 1, 1, 0},
        {"an accepted speed, then steps at it", {"options", "type 20", "ok", "step", "step"}, All, false, 2, 3, 0},
    };
    return sequences;
}
