// The whole lesson without a window: the animation's state, its bitmap and frames, the six
// commands and when each is offered, the timer's interval, the status texts and the options
// dialog's values. A view forwards the user's commands and the timer's ticks here, and shows what
// it is told to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "changetracker.h"
#include "command.h"
#include "drawingsurface.h"
#include "framecomposer.h"
#include "optionsmodel.h"
#include "picture.h"
#include "rastersurface.h"

namespace doppler {

// What the animation tells the view that shows it.
class AnimationView : public Presenter {
public:
    // Shows the bitmap as it is at this moment, before anything draws into it again.
    void present() override = 0;
    // The enabled commands, the run state, the timer's interval or the status texts may have
    // changed: the view reads them again.
    virtual void controlsChanged() = 0;
};

// A rejected setting: the message ends in a full stop and quotes the text as typed.
struct RejectedOptions {
    std::string message;
    std::string quotedText;
};

class Animation {
public:
    // The bitmap sized to the client area (device pixels), the built-in values, stopped. Nothing is
    // composed until the first resize.
    Animation(std::int32_t clientWidth, std::int32_t clientHeight, Picture firstPose, Picture secondPose,
              AnimationView& view);
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // Running offers only pause and exit, stopped offers all six; while the options dialog or an
    // error about it is open, none.
    bool isEnabled(Command command) const;
    bool isRunning() const { return running; }
    bool isOptionsOpen() const { return modal == Modal::Options; }
    // Ticks while running, at this interval.
    std::uint32_t timerIntervalMs() const { return intervalMs; }

    // The commands; one that is not enabled does nothing.
    void start();
    void pause();
    void step();
    void reset();
    // Resets, then holds every command until the dialog is accepted or cancelled. False when the
    // command is not enabled: the view shows no dialog.
    bool openOptions();
    // Applies all of the dialog's values, or none: then the error to show, and the commands stay
    // held until it is dismissed.
    std::optional<RejectedOptions> acceptOptions();
    void cancelOptions();
    void dismissError();
    // True when the program should end.
    bool exit() const { return isEnabled(Command::Exit); }

    // The timer's tick: one step while running.
    void tick();
    // The client area took a new size in device pixels: the frame is composed again at that size.
    void resize(std::int32_t clientWidth, std::int32_t clientHeight);

    // The status bar's values: the speed ratio with the given decimal separator, and the accepted
    // frame-rate text as it was typed.
    std::string ratioText(std::string_view decimalSeparator) const;
    const std::string& frameRateText() const { return shownFrameRate; }

    OptionsModel& options() { return dialogValues; }
    const OptionsModel& options() const { return dialogValues; }
    const SimulationState& state() const { return composer.state(); }
    const RasterSurface& bitmap() const { return raster; }
    // What changed in the bitmap since it was last shown; the view tells it what it shows.
    ChangeTracker& changes() { return tracker; }

private:
    enum class Modal { None, Options, Error };

    void setRunning(bool run);

    AnimationView& view;
    RasterSurface raster;
    ChangeTracker tracker{raster}; // frames are drawn through it, so clearing touches only what changed
    FrameComposer composer;
    OptionsModel dialogValues;
    std::string shownFrameRate;
    std::uint32_t intervalMs;
    bool running = false;
    Modal modal = Modal::None;
};

} // namespace doppler
