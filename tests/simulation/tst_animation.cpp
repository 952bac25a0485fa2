// The lesson without a window: run control, the commands and when each is offered, the frames each
// shows, the options dialog's values and what accepting them does, hostile texts included.
#include <QTest>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "animation.h"
#include "commandsequences.h"
#include "composersetup.h"
#include "conversions.h"
#include "windowdefinition.h"

using namespace doppler;

// Runs the animation without a window and compares what it tells its view with expected frames,
// numbers, control states and errors. A test makes its own Lesson, which joins a recording view to
// an Animation, drives it directly or through steps written as words, and then reads the view's
// lists, whose last entries are the present state. Nothing passes from one data row to the next,
// since the Lesson or model is made inside the test function. The two tests of the dialog's ratio
// text and its arrows use OptionsModel alone. The expected values are tied to the size of 490 by
// 338 that Lesson gives the animation.
Q_DECLARE_METATYPE(doppler::Command)

namespace {

// What the animation told its view, as it was told. The screen takes from the bitmap only the parts
// each frame says changed, as the views do; paint() is the window system showing all of it.
class RecordingView final : public AnimationView {
public:
    // Keeps a full copy of the frame and its parts, then updates the simulated screen from the
    // parts alone. Because shown holds whole frames and screen only what was named, a part left
    // out by the animation makes the two differ.
    void present(const RasterSurface& bitmap, std::optional<std::span<const Rect>> changed) override
    {
        // Widened before multiplying, so the product is computed in std::size_t and not in 32
        // bits.
        const std::size_t count = static_cast<std::size_t>(bitmap.width()) * static_cast<std::size_t>(bitmap.height());
        // A copy is needed because the animation goes on drawing into the same surface after
        // presenting it. The pixels are read as one run of rows with no gap between them.
        shown.emplace_back(bitmap.pixels(), bitmap.pixels() + count);
        // The span only points at the caller's rectangles, so they are copied into a vector that
        // the record owns. An empty list stays different from no list: the first says nothing
        // changed, the second says the whole bitmap is to be taken.
        shownParts.push_back(changed ? std::optional<std::vector<Rect>>(std::in_place, changed->begin(), changed->end())
                                     : std::nullopt);
        // The first frame comes here too, as the screen is still empty. The width is compared as
        // well as the count, because 300 by 200 and 200 by 300 have equal counts but different
        // rows.
        if (!changed || screen.size() != count || screenWidth != bitmap.width()) {
            screen = shown.back();
            screenWidth = bitmap.width();
        } else {
            // Right and bottom are exclusive: a part from left 10 to right 12 copies columns 10
            // and 11. Nothing is clipped here, so a part must lie inside the bitmap.
            for (const Rect& part : *changed)
                for (std::int32_t y = part.top; y < part.bottom; ++y)
                    for (std::int32_t x = part.left; x < part.right; ++x) {
                        // Row by row: at width 490, the pixel x 5, y 2 has the index 2 * 490 + 5 =
                        // 985.
                        const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(screenWidth) + static_cast<std::size_t>(x);
                        screen[i] = bitmap.pixels()[i];
                    }
        }
        // The address is kept, not the pixels, so bitmap() later reads what the surface holds at
        // that time, which may be a newer frame than the last one shown.
        shownBitmap = &bitmap;
    }
    void sceneChanged(const SimulationState& state) override { scenes.push_back(state); }
    void controlsChanged(const ControlsState& state) override { controls.push_back(state); }
    // Errors are only added, so a test finds out whether an action was rejected by comparing the
    // size before and after it.
    void showError(const RejectedOptions& error) override { errors.push_back(error); }

    // The bitmap as it is now, which the window system would paint.
    std::vector<std::uint32_t> bitmap() const
    {
        // Needs a frame to have been presented, since the pointer is null until then. A Lesson
        // meets this as soon as it is made.
        const std::size_t count = static_cast<std::size_t>(shownBitmap->width()) * static_cast<std::size_t>(shownBitmap->height());
        return {shownBitmap->pixels(), shownBitmap->pixels() + count};
    }

    std::vector<std::vector<std::uint32_t>> shown;
    // Runs parallel to shown: the same index belongs to the same frame.
    std::vector<std::optional<std::vector<Rect>>> shownParts; // none: all of it
    // What a user would see if the view copied only the named parts; a "paint" step overwrites it
    // with the whole bitmap.
    std::vector<std::uint32_t> screen;
    std::int32_t screenWidth = 0;
    const RasterSurface* shownBitmap = nullptr;
    std::vector<SimulationState> scenes;
    std::vector<ControlsState> controls;
    std::vector<RejectedOptions> errors;
};

// The text of the status panel that the window definition gives that value.
std::string panelShowing(const ControlsState& controls, ui::PanelValue value)
{
    // The search compares the value member of the panels, and the position found is then used as
    // the index into the texts, which are told in the same order as StatusPanels.
    const auto panel = std::ranges::find(ui::StatusPanels, value, &ui::StatusPanel::value);
    // The sizes must agree before the index is used, or it could read past the texts. The words
    // returned instead match no expected panel text, so the comparison fails with a readable
    // reason.
    if (panel == ui::StatusPanels.end() || controls.panelTexts.size() != ui::StatusPanels.size())
        return "(no such panel)";
    return controls.panelTexts[static_cast<std::size_t>(panel - ui::StatusPanels.begin())];
}

// The view must be declared before the animation: the animation is given a reference to it and
// already presents a frame while being constructed. Members are made in the order of declaration
// and destroyed in reverse, so the view also outlives the animation.
struct Lesson {
    RecordingView view;
    Animation animation;

    // The test of the first frame builds its own composer with the same size and pictures, so a
    // change here has to be made there too.
    explicit Lesson(std::string_view separator = ".", const TextBoundaries& boundaries = codePointBoundaries())
        : animation(490, 338, solidPicture(38, 0xFF00A000u), solidPicture(39, 0xFF0000A0u), view, separator, boundaries)
    {
    }
    std::vector<std::uint32_t> bitmap() const { return view.bitmap(); }
    // Refers into the vector, so the reference may dangle once the view is told another state.
    // Copy it if a command follows.
    const ControlsState& controls() const { return view.controls.back(); }
    const SimulationState& scene() const { return view.scenes.back(); }
    // Accepts the options with these values; the error is the one the view was shown, if any.
    std::optional<RejectedOptions> acceptOptions(std::int32_t position, const std::string& frameRate)
    {
        // Opening can be refused, for instance while an error is still held. A made-up rejection
        // is then returned, so the caller does not mistake it for accepted options.
        if (!animation.run(Command::Options))
            return RejectedOptions{"the options command was not offered", {}, {}, {}};
        // The values are set after opening and before accepting, the order in which a user would
        // do it.
        animation.moveSlider(position);
        animation.typeFrameRate(frameRate);
        // Earlier errors stay in the list, so only growth during acceptOptions() means that this
        // text was rejected.
        const std::size_t errors = view.errors.size();
        animation.acceptOptions();
        if (view.errors.size() == errors)
            return std::nullopt;
        return view.errors.back();
    }
    // Runs commands by name: start, pause, step, reset, options, ok, cancel, dismiss, tick, paint,
    // "type X", "slide N", "up N" (negative steps down), "separator X", "resize W H".
    void run(const QStringList& steps)
    {
        // Exact words are tried first, then "type ", then the forms with arguments. An unknown
        // step marks the test as failed, but the loop goes on with the next one.
        for (const QString& step : steps) {
            // The split words serve only the steps with numbers or a separator. A number that
            // cannot be read becomes 0, as toInt() gives it.
            const QStringList words = step.split(QLatin1Char(' '));
            if (step == QLatin1String("start"))
                animation.run(Command::Start);
            else if (step == QLatin1String("pause"))
                animation.run(Command::Pause);
            else if (step == QLatin1String("step"))
                animation.run(Command::Step);
            else if (step == QLatin1String("reset"))
                animation.run(Command::Reset);
            else if (step == QLatin1String("options"))
                animation.run(Command::Options);
            else if (step == QLatin1String("ok"))
                animation.acceptOptions();
            else if (step == QLatin1String("cancel"))
                animation.cancelOptions();
            else if (step == QLatin1String("dismiss"))
                animation.dismissError();
            else if (step == QLatin1String("tick"))
                animation.tick();
            else if (step == QLatin1String("paint")) {
                // After a step the bitmap is one frame ahead of the last frame presented, so a
                // paint puts a frame on screen that present() did not deliver. The animation is
                // told, as the parts it names next must fit what the screen now holds.
                view.screen = view.bitmap();
                animation.noteFrameShown();
            } else if (step.startsWith(QLatin1String("type ")))
                animation.typeFrameRate(step.mid(5).toStdString());
            else if (words.size() == 2 && words[0] == QLatin1String("slide"))
                animation.moveSlider(words[1].toInt());
            else if (words.size() == 2 && words[0] == QLatin1String("up"))
                animation.stepFrameRate(words[1].toInt());
            else if (words.size() == 2 && words[0] == QLatin1String("separator"))
                animation.setDecimalSeparator(words[1].toStdString());
            else if (words.size() == 3 && words[0] == QLatin1String("resize"))
                animation.resize(words[1].toInt(), words[2].toInt());
            else
                QTest::qFail(qPrintable(QStringLiteral("unknown step ") + step), __FILE__, __LINE__);
        }
    }
    // Gives the offered commands as one text, such as "pause exit" while running, so that a failed
    // comparison shows the whole set.
    QString enabled() const
    {
        // The names stand in the order of the Command values 0 to 5, because the loop casts the
        // index to a Command. A command added or moved there needs the same change here and in
        // controlsTold().
        static const char* const names[] = {"start", "pause", "step", "reset", "options", "exit"};
        QStringList on;
        for (int i = 0; i < 6; ++i) {
            if (controls().isEnabled(static_cast<Command>(i)))
                on << QLatin1String(names[i]);
        }
        return on.join(QLatin1Char(' '));
    }
};

// The messages as the rule writes them; tst_windowdefinition holds their words.
QByteArray notAnInteger(const QByteArray& text)
{
    // text() comes without the final full stop; options() adds it before comparing with the joined
    // parts.
    return QByteArray::fromStdString(notAnIntegerMessage(text.toStdString()).text());
}
QByteArray zeroDivide()
{
    return QByteArray::fromStdString(zeroDivideMessage().text());
}
QByteArray outOfRange(const QByteArray& text)
{
    return QByteArray::fromStdString(frameRateRangeMessage(text.toStdString()).text());
}

// The size is passed on so that a NUL inside the text survives. From the pointer alone, the three
// bytes 1, NUL, 6 would become just "1".
std::string bytes(const QByteArray& text)
{
    return std::string(text.constData(), static_cast<std::size_t>(text.size()));
}

} // namespace

// Qt Test calls the slot with the _data ending first and then runs its partner once per row.
class TestAnimation : public QObject {
    Q_OBJECT
private slots:
    void startsStoppedWithItsFirstFrameShown();
    void runControl_data();
    void runControl();
    void controlsTold_data();
    void controlsTold();
    void stepShowsTheFrameComposedBefore();
    void resetAndOptionsShowFrameZeroAtOnce();
    void resizeKeepsTheFrame();
    void changedPartsKeepTheScreenWhole_data();
    void changedPartsKeepTheScreenWhole();
    void options_data();
    void options();
    void errorParts_data();
    void errorParts();
    void longTextCutWhereTheViewsBoundariesAre();
    void cancelAppliesNothingButKeepsTheValues();
    void dialogRatioText_data();
    void dialogRatioText();
    void upDownSteps_data();
    void upDownSteps();
};

// Made, the lesson has shown its first frame whole, its numbers and its controls once each, before
// any resize or command.
void TestAnimation::startsStoppedWithItsFirstFrameShown()
{
    // No command is run in this test, so whatever the view holds was told during construction.
    Lesson lesson;
    QCOMPARE(lesson.view.shown.size(), std::size_t{1});
    QVERIFY(!lesson.view.shownParts.front().has_value()); // all of it
    QCOMPARE(lesson.view.scenes.size(), std::size_t{1});
    QCOMPARE(lesson.view.controls.size(), std::size_t{1});
    QVERIFY(lesson.view.errors.empty());

    // The frame shown is frame 0 composed at the size given, the same as a composer's own.
    RasterSurface expected;
    // The composer draws into expected, which is therefore declared first. Resizing makes it
    // compose frame 0, and the presenter passed along serves only because the call requires one.
    FrameComposer composer(expected, solidPicture(38, 0xFF00A000u), solidPicture(39, 0xFF0000A0u), 490, 338);
    CountingPresenter nothing;
    composer.resizeCycle(490, 338, nothing);
    // Compares the 490 * 338 = 165620 pixels one by one.
    QVERIFY(lesson.view.shown.front()
            == std::vector<std::uint32_t>(expected.pixels(), expected.pixels() + std::size_t{490} * 338));
    QCOMPARE(lesson.view.shownBitmap->width(), 490);
    QCOMPARE(lesson.view.shownBitmap->height(), 338);
    // The start and the line follow the size: 490 / 5 = 98, and four fifths of 338 is 270.4, cut
    // to 270. resizeKeepsTheFrame() finds the same proportions at 1000 by 500.
    QCOMPARE(lesson.scene().frame, 0);
    QCOMPARE(lesson.scene().startX, 98);
    QCOMPARE(lesson.scene().lineY, 270);
    QCOMPARE(lesson.scene().sourceSpeed, 1);

    QCOMPARE(lesson.enabled(), QStringLiteral("start pause step reset options exit"));
    QVERIFY(!lesson.controls().running);
    // The status bar shows 16 frames a second, and the timer runs at that rate from the start.
    QCOMPARE(lesson.controls().timerIntervalMs, 62u);
    QCOMPARE(panelShowing(lesson.controls(), ui::PanelValue::FrameRate), std::string("16"));
    // The status bar shows the settings in force, 0.2, while the dialog holds its own proposal of
    // 0.5. The two agree only after OK.
    QCOMPARE(panelShowing(lesson.controls(), ui::PanelValue::SpeedRatio), std::string("0.2"));
    // The first opening proposes 0.5 and 16, whatever runs.
    QCOMPARE(lesson.controls().valueOf(ui::SpeedSlider).position, 5);
    QCOMPARE(lesson.controls().valueOf(ui::RatioLabel).text, std::string("0.5"));
    QCOMPARE(lesson.controls().valueOf(ui::FrameRateUpDown).position, 16);
    QCOMPARE(lesson.controls().valueOf(ui::FrameRateEdit).text, std::string("16"));
    // run() returns whether the command was offered.
    QVERIFY(lesson.animation.run(Command::Exit));
}

// The rows come from the shared table of command sequences, so a new sequence is added there and
// not here.
void TestAnimation::runControl_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("framesShown");
    QTest::addColumn<int>("errorsShown");
    for (const CommandSequence& sequence : commandSequences()) {
        QStringList steps;
        for (const std::string_view step : sequence.steps)
            steps << QString::fromUtf8(step.data(), qsizetype(step.size()));
        // A string_view need not end in a NUL, so the name is copied into a std::string before it
        // is passed as a C string.
        QTest::newRow(std::string(sequence.name).c_str())
            << steps << QString::fromUtf8(sequence.enabled.data(), qsizetype(sequence.enabled.size())) << sequence.running
            << sequence.frame << sequence.framesShown << sequence.errorsShown;
    }
}

// Plays the sequence one step at a time, to check what each step tells, and compares the final
// state with the row at the end.
void TestAnimation::runControl()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, enabled);
    QFETCH(bool, running);
    QFETCH(int, frame);
    QFETCH(int, framesShown);
    QFETCH(int, errorsShown);
    Lesson lesson;
    // Leaves out the frame shown while the lesson was made, so framesShown counts only what the
    // steps caused.
    const std::size_t shownBefore = lesson.view.shown.size();
    // The view is told the controls when they change, and only then.
    for (const QString& step : steps) {
        const std::size_t told = lesson.view.controls.size();
        // A copy and not a reference, because the step may add to the vector and move its
        // elements.
        const ControlsState before = lesson.controls();
        lesson.run({step});
        // One step may tell the controls at most once, however many of their values it changes.
        QVERIFY2(lesson.view.controls.size() <= told + 1, qPrintable(step));
        if (lesson.view.controls.size() > told)
            QVERIFY2(!(lesson.controls() == before), qPrintable(step));
    }
    QCOMPARE(lesson.enabled(), enabled);
    QCOMPARE(lesson.controls().running, running);
    // Each toolbar place shows its own command, but one that swaps shows its other exactly while
    // the animation runs.
    QCOMPARE(lesson.controls().toolBarCommands.size(), ui::ToolBarSlots.size());
    // The expected command is worked out from the slot itself: its second command while running,
    // if it has one, and otherwise its usual one.
    for (std::size_t i = 0; i < ui::ToolBarSlots.size(); ++i) {
        const ui::Slot& slot = ui::ToolBarSlots[i];
        QCOMPARE(lesson.controls().toolBarCommands[i], running && slot.whileRunning ? *slot.whileRunning : slot.command);
    }
    QCOMPARE(lesson.scene().frame, frame);
    // Running Exit tests that it is offered exactly when the row says so. The counts of frames and
    // errors are taken afterwards, so an Exit that showed either would fail them.
    QCOMPARE(lesson.animation.run(Command::Exit), enabled.contains(QLatin1String("exit")));
    QCOMPARE(int(lesson.view.shown.size() - shownBefore), framesShown);
    QCOMPARE(int(lesson.view.errors.size()), errorsShown);
}

// Each command's controls as the view is told them, in order: "enabled | running | interval |
// status ratio | status rate | slider | dialog ratio | up-down value | dialog rate".
void TestAnimation::controlsTold_data()
{
    // The rows list only pushes, not steps: a step that changes no control adds nothing to the
    // expected list.
    QTest::addColumn<QString>("separator"); // at construction
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("told"); // after the first state, one row per push

    const QString all = QStringLiteral("start pause step reset options exit");
    // The state a lesson with a point as separator has when made, which is also what it must
    // return to after a pause.
    const QString first = all + " | stopped | 62 | 0.2 | 16 | 5 | 0.5 | 16 | 16";
    // Four steps but two pushes: the ticks move the picture and leave the controls alone.
    QTest::newRow("start, tick, pause: two") << "." << QStringList{"start", "tick", "tick", "pause"}
        << QStringList{"pause exit | running | 62 | 0.2 | 16 | 5 | 0.5 | 16 | 16", first};
    QTest::newRow("steps and resets tell nothing") << "." << QStringList{"step", "reset", "resize 300 200", "step"}
                                                   << QStringList{};
    // A typed text past the up-down's range leaves its value where it was; the next step starts there.
    QTest::newRow("the dialog's slider, typing and arrows")
        << "." << QStringList{"options", "slide 13", "type 30", "up 1", "type 7", "up -3", "cancel"}
        << QStringList{" | stopped | 62 | 0.2 | 16 | 5 | 0.5 | 16 | 16",
                       " | stopped | 62 | 0.2 | 16 | 13 | 1.3 | 16 | 16",
                       " | stopped | 62 | 0.2 | 16 | 13 | 1.3 | 16 | 30",
                       " | stopped | 62 | 0.2 | 16 | 13 | 1.3 | 17 | 17",
                       " | stopped | 62 | 0.2 | 16 | 13 | 1.3 | 7 | 7",
                       " | stopped | 62 | 0.2 | 16 | 13 | 1.3 | 4 | 4",
                       all + " | stopped | 62 | 0.2 | 16 | 13 | 1.3 | 4 | 4"};
    // The first blank after "type" ends the word and the second belongs to the text, so " $14" is
    // typed. That is hexadecimal for 20, which gives 1000 / 20 = 50 ms. The up-down value stays
    // 16, because the arrows do not take this form as a number.
    QTest::newRow("OK: the speed, the interval and the rate as typed")
        << "." << QStringList{"options", "slide 15", "type  $14", "ok"}
        << QStringList{" | stopped | 62 | 0.2 | 16 | 5 | 0.5 | 16 | 16",
                       " | stopped | 62 | 0.2 | 16 | 15 | 1.5 | 16 | 16",
                       " | stopped | 62 | 0.2 | 16 | 15 | 1.5 | 16 |  $14",
                       all + " | stopped | 50 | 1.5 |  $14 | 15 | 1.5 | 16 |  $14"};
    // Five steps but four pushes: the rejected OK adds none, as the commands are already held
    // while the dialog is open and stay held under the error. Only dismissing gives them back.
    QTest::newRow("rejected: held, the status bar as it was, then given back")
        << "." << QStringList{"options", "slide 20", "type 0", "ok", "dismiss"}
        << QStringList{" | stopped | 62 | 0.2 | 16 | 5 | 0.5 | 16 | 16",
                       " | stopped | 62 | 0.2 | 16 | 20 | 2 | 16 | 16",
                       " | stopped | 62 | 0.2 | 16 | 20 | 2 | 16 | 0",
                       all + " | stopped | 62 | 0.2 | 16 | 20 | 2 | 16 | 0"};
    // The separator reaches the ratio in the status bar and the one in the dialog; the frame rate
    // has no fraction and stays the same.
    QTest::newRow("the separator given when made") << "," << QStringList{"options", "slide 13"}
        << QStringList{" | stopped | 62 | 0,2 | 16 | 5 | 0,5 | 16 | 16",
                       " | stopped | 62 | 0,2 | 16 | 13 | 1,3 | 16 | 16"};
    // Changes both ratio texts, yet must be told as a single state.
    QTest::newRow("the separator given later, once") << "." << QStringList{"separator ,", "start"}
        << QStringList{all + " | stopped | 62 | 0,2 | 16 | 5 | 0,5 | 16 | 16",
                       "pause exit | running | 62 | 0,2 | 16 | 5 | 0,5 | 16 | 16"};
}

void TestAnimation::controlsTold()
{
    QFETCH(QString, separator);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, told);
    Lesson lesson(separator.toStdString());
    // Writes a state in the column order given above controlsTold_data(), so a mismatch shows
    // which column differs.
    const auto describe = [](const ControlsState& state) {
        static const char* const names[] = {"start", "pause", "step", "reset", "options", "exit"};
        QStringList on;
        for (int i = 0; i < 6; ++i)
            if (state.isEnabled(static_cast<Command>(i)))
                on << QLatin1String(names[i]);
        return QStringList{on.join(QLatin1Char(' ')), QLatin1String(state.running ? "running" : "stopped"),
                           QString::number(state.timerIntervalMs), QString::fromStdString(panelShowing(state, ui::PanelValue::SpeedRatio)),
                           QString::fromStdString(panelShowing(state, ui::PanelValue::FrameRate)), QString::number(state.valueOf(ui::SpeedSlider).position),
                           QString::fromStdString(state.valueOf(ui::RatioLabel).text),
                           QString::number(state.valueOf(ui::FrameRateUpDown).position),
                           QString::fromStdString(state.valueOf(ui::FrameRateEdit).text)}
            .join(QLatin1String(" | "));
    };
    lesson.run(steps);
    QStringList seen;
    // Starts at 1 because entry 0 was told during construction and is not part of the rows.
    for (std::size_t i = 1; i < lesson.view.controls.size(); ++i)
        seen << describe(lesson.view.controls[i]);
    QCOMPARE(seen, told);
    // The slider reads out the ratio the label shows, and its description says where it stands,
    // with the same separator.
    for (const ControlsState& state : lesson.view.controls) {
        // This loop includes the state told at construction, so the first ratio text is checked as
        // well.
        QCOMPARE(state.valueOf(ui::SpeedSlider).text, state.valueOf(ui::RatioLabel).text);
        // Only the beginning is compared, so the description may go on after it. A missing
        // description becomes an empty text and fails, since the expected beginning is not empty.
        const std::string where = "いまは音速の" + state.valueOf(ui::RatioLabel).text + "倍";
        QVERIFY2(state.valueOf(ui::SpeedSlider).description.value_or("").starts_with(where), state.valueOf(ui::SpeedSlider).description.value_or("").c_str());
    }
}

// A step first presents the bitmap as it stands and then composes the next frame into it, so the
// screen runs one frame behind the bitmap.
void TestAnimation::stepShowsTheFrameComposedBefore()
{
    Lesson lesson;
    const std::vector<std::uint32_t> frame0 = lesson.bitmap();
    QCOMPARE(lesson.view.shown.size(), std::size_t{1}); // frame 0, shown as the lesson is made
    lesson.animation.run(Command::Step);
    const std::vector<std::uint32_t> frame1 = lesson.bitmap();
    // Without this difference the comparisons that follow would prove nothing.
    QVERIFY(frame1 != frame0);
    QVERIFY(lesson.view.shown.back() == frame0); // one step late
    QCOMPARE(lesson.scene().frame, 1);
    // Start itself shows no frame: the three counted at the end come from the construction, the
    // step and the tick.
    lesson.animation.run(Command::Start);
    lesson.animation.tick();
    QVERIFY(lesson.view.shown.back() == frame1);
    QCOMPARE(lesson.scene().frame, 2);
    // The source began at 98 and moves 1 a frame, so after two frames it stands at 98 + 2 * 1 =
    // 100.
    QCOMPARE(lesson.scene().sourceX, 100);
    QCOMPARE(lesson.view.shown.size(), std::size_t{3});
    QCOMPARE(lesson.view.scenes.size(), std::size_t{3});
}

// Unlike a step, these two commands do not show the waiting frame first: frame 0 is composed and
// presented within the same call.
void TestAnimation::resetAndOptionsShowFrameZeroAtOnce()
{
    for (const bool options : {false, true}) {
        Lesson lesson;
        const std::vector<std::uint32_t> frame0 = lesson.bitmap();
        // Afterwards the bitmap holds frame 3 and the last frame shown is frame 2, so neither
        // could pass for frame 0.
        lesson.run({"step", "step", "step"});
        options ? lesson.run({"options"}) : lesson.run({"reset"});
        QCOMPARE(lesson.scene().frame, 0);
        QCOMPARE(lesson.scene().sourceX, 98);
        QVERIFY(lesson.view.shown.back() == frame0);
        // Both ways lead to the same picture, but opening the options also holds the commands
        // until the dialog is closed.
        QCOMPARE(lesson.enabled().isEmpty(), options);
    }
}

void TestAnimation::resizeKeepsTheFrame()
{
    Lesson lesson;
    lesson.run({"start", "tick", "tick", "tick"});
    // The frame number must survive while the positions are worked out anew: 1000 / 5 = 200 for
    // the start, and four fifths of 500 = 400 for the line.
    lesson.animation.resize(1000, 500);
    QCOMPARE(lesson.scene().frame, 3);
    QCOMPARE(lesson.scene().startX, 200);
    QCOMPARE(lesson.scene().lineY, 400);
    QCOMPARE(lesson.view.shownBitmap->width(), 1000);
    QVERIFY(lesson.view.shown.back() == lesson.bitmap()); // composed at the new size and shown
    QVERIFY(!lesson.view.shownParts.back().has_value());  // all of it
    QVERIFY(lesson.controls().running);
}

// A view that puts on screen only the parts each frame says changed shows the same as one that puts
// all of it, whatever the window system painted between.
void TestAnimation::changedPartsKeepTheScreenWhole_data()
{
    QTest::addColumn<QStringList>("steps");
    // Counts the frames that came with a list of parts. It would notice an animation that sends
    // whole bitmaps, which keeps the screen right but saves nothing.
    QTest::addColumn<int>("partial"); // frames that named their parts

    QTest::newRow("steps") << QStringList{"step", "step", "step", "step", "step"} << 5;
    // Three ticks and the reset make 4; start and pause show no frame.
    QTest::newRow("running, then reset") << QStringList{"start", "tick", "tick", "tick", "pause", "reset"} << 4;
    QTest::newRow("a paint of the next frame, then reset")
        << QStringList{"step", "step", "paint", "reset", "step"} << 4;
    // Three steps and the opening of the options make 4. Paints go straight to the screen and are
    // not counted.
    QTest::newRow("a paint after each step") << QStringList{"step", "paint", "step", "paint", "step", "options"} << 4;
    QTest::newRow("resized: all of it, then parts again")
        << QStringList{"step", "resize 700 400", "step", "paint", "step", "resize 490 338", "reset"} << 4;
}

void TestAnimation::changedPartsKeepTheScreenWhole()
{
    QFETCH(QStringList, steps);
    QFETCH(int, partial);
    Lesson lesson;
    int named = 0;
    for (const QString& step : steps) {
        const std::size_t shown = lesson.view.shown.size();
        lesson.run({step});
        // Steps that present nothing are skipped. After a paint this is needed, because the screen
        // then holds the bitmap's newer frame and not the last one in shown.
        if (lesson.view.shown.size() == shown)
            continue;
        // Checked after each frame, so a stale pixel is reported with the step that left it, even
        // if a later frame would cover it.
        QVERIFY2(lesson.view.screen == lesson.view.shown.back(), qPrintable(step));
        if (lesson.view.shownParts.back())
            ++named;
    }
    QCOMPARE(named, partial);
}

void TestAnimation::options_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QByteArray>("text");
    // The interval is 1000 divided by the rate and rounded: 16 gives 62.5 and becomes 62. Rejected
    // rows carry 0 here, which is not compared.
    QTest::addColumn<uint>("intervalMs"); // when accepted
    QTest::addColumn<QByteArray>("error"); // empty when accepted

    // The settings a lesson uses.
    QTest::newRow("dialog defaults: 62 ms, not 63") << 5 << QByteArray("16") << 62u << QByteArray();
    QTest::newRow("at rest, slowest rate") << 0 << QByteArray("1") << 1000u << QByteArray();
    QTest::newRow("speed of sound") << 10 << QByteArray("20") << 50u << QByteArray();
    // The fastest rate accepted: 1000 / 1999 is just over 0.5 and rounds to 1 ms.
    QTest::newRow("supersonic, fastest rate") << 20 << QByteArray("1999") << 1u << QByteArray();
    // Hexadecimal 10 is 16, hence 62 ms, but the status bar must show the text with its blank and
    // dollar sign.
    QTest::newRow("hex frame rate, shown as typed") << 3 << QByteArray(" $10") << 62u << QByteArray();
    // Rejected rows use position 20, whose speed of 10 is far from the 1 in force, so a speed
    // applied in spite of the error would be seen.
    QTest::newRow("not an integer") << 20 << QByteArray("abc") << 0u << notAnInteger("abc");
    QTest::newRow("empty") << 20 << QByteArray("") << 0u << notAnInteger("");
    QTest::newRow("zero") << 20 << QByteArray("0") << 0u << zeroDivide();
    QTest::newRow("hex zero") << 20 << QByteArray("$0") << 0u << zeroDivide();
    QTest::newRow("negative") << 20 << QByteArray("-1") << 0u << outOfRange("-1");
    // 1000 / 2000 is exactly 0.5 and rounds to 0, which is no interval for a timer, so the rate
    // counts as out of range.
    QTest::newRow("2000 rounds to no interval") << 20 << QByteArray("2000") << 0u << outOfRange("2000");
    QTest::newRow("largest integer") << 20 << QByteArray("2147483647") << 0u << outOfRange("2147483647");
    // The leading blank and the plus sign are part of a readable number, so this is a range error
    // and not a parsing error, and the message quotes both characters.
    QTest::newRow("quoted as typed") << 20 << QByteArray(" +2000") << 0u << outOfRange(" +2000");

    // Texts no one should type: each gives a usable interval or exactly its error.
    // Signs and zero.
    QTest::newRow("minus zero") << 20 << QByteArray("-0") << 0u << zeroDivide();
    // A sign or a hexadecimal prefix does not hide the zero: the value decides which message is
    // given.
    QTest::newRow("plus zero") << 20 << QByteArray("+0") << 0u << zeroDivide();
    QTest::newRow("hex minus zero") << 20 << QByteArray("-$0") << 0u << zeroDivide();
    QTest::newRow("long hex zero") << 20 << QByteArray("0x00000000") << 0u << zeroDivide();
    QTest::newRow("plus then minus") << 20 << QByteArray("+-5") << 0u << notAnInteger("+-5");
    QTest::newRow("sign only, plus") << 20 << QByteArray("+") << 0u << notAnInteger("+");
    QTest::newRow("Unicode minus sign") << 20 << QByteArray("\u221216") << 0u << notAnInteger("\u221216");
    QTest::newRow("full-width minus") << 20 << QByteArray("\uFF0D5") << 0u << notAnInteger("\uFF0D5");

    // Hexadecimal forms.
    QTest::newRow("blanks, dollar hex") << 20 << QByteArray(" \t$3E8") << 1u << QByteArray();
    // 0x14 is 20, which gives 50 ms; a sign may stand before the prefix, though not after it.
    QTest::newRow("plus, 0x hex") << 20 << QByteArray("+0x14") << 50u << QByteArray();
    QTest::newRow("hex 1999, the fastest") << 20 << QByteArray("$7CF") << 1u << QByteArray();
    QTest::newRow("hex 2000") << 20 << QByteArray("$7D0") << 0u << outOfRange("$7D0");
    // Eight hexadecimal digits are taken as a 32-bit pattern. All ones is -1, its negation is 1,
    // and one frame a second gives 1000 ms.
    QTest::newRow("negated all-ones pattern is 1") << 20 << QByteArray("-$FFFFFFFF") << 1000u << QByteArray();
    QTest::newRow("all-ones pattern is -1") << 20 << QByteArray("$FFFFFFFF") << 0u << outOfRange("$FFFFFFFF");
    // This pattern is the smallest 32-bit integer, whose negation does not fit in 32 bits. It must
    // still end in the range message.
    QTest::newRow("sign bit pattern, negated") << 20 << QByteArray("-$80000000") << 0u << outOfRange("-$80000000");
    // Nine significant digits do not fit the 32-bit pattern, so the text is not an integer, unlike
    // the eight-digit rows above.
    QTest::newRow("nine hex digits") << 20 << QByteArray("$FFFFFFFFF") << 0u << notAnInteger("$FFFFFFFFF");
    QTest::newRow("sign after dollar") << 20 << QByteArray("$-10") << 0u << notAnInteger("$-10");
    QTest::newRow("blank after dollar") << 20 << QByteArray("$ 10") << 0u << notAnInteger("$ 10");
    QTest::newRow("two prefixes") << 20 << QByteArray("x0x10") << 0u << notAnInteger("x0x10");
    QTest::newRow("doubled x") << 20 << QByteArray("0xx10") << 0u << notAnInteger("0xx10");
    QTest::newRow("binary prefix") << 20 << QByteArray("0b101") << 0u << notAnInteger("0b101");
    QTest::newRow("Basic hex") << 20 << QByteArray("&H10") << 0u << notAnInteger("&H10");
    QTest::newRow("hex suffix") << 20 << QByteArray("10h") << 0u << notAnInteger("10h");
    QTest::newRow("exponent") << 20 << QByteArray("1e3") << 0u << notAnInteger("1e3");

    // 31- and 32-bit limits.
    QTest::newRow("smallest integer") << 20 << QByteArray("-2147483648") << 0u << outOfRange("-2147483648");
    QTest::newRow("largest hex positive") << 20 << QByteArray("$7FFFFFFF") << 0u << outOfRange("$7FFFFFFF");
    // Cut to 32 bits this would be 0 and give the zero message, so the row shows that an overflow
    // is noticed.
    QTest::newRow("2^32 in decimal") << 20 << QByteArray("4294967296") << 0u << notAnInteger("4294967296");
    // Cut to 64 bits this would be 16, a valid rate, and would be accepted with 62 ms.
    QTest::newRow("2^64 + 16 in decimal") << 20 << QByteArray("18446744073709551632") << 0u
                                          << notAnInteger("18446744073709551632");

    // Long texts.
    const QByteArray zeros(100, '0');
    QTest::newRow("100 leading zeros") << 20 << zeros + "16" << 62u << QByteArray();
    // The value counts and not the number of digits: 102 hexadecimal digits are accepted here,
    // while nine significant ones are refused above.
    QTest::newRow("100 leading hex zeros") << 20 << "$" + zeros + "10" << 62u << QByteArray();
    // The error must carry the text in full; shortening concerns only the form meant for display,
    // which errorParts() checks.
    QTest::newRow("64 KiB of letters") << 20 << QByteArray(65536, 'a') << 0u << notAnInteger(QByteArray(65536, 'a'));
    // Blanks in front are skipped in any of these amounts, and the status bar still receives the
    // text with its 10 000 blanks.
    QTest::newRow("10 000 blanks, then 20") << 20 << QByteArray(10000, ' ') + "20" << 50u << QByteArray();

    // Digits and blanks that are not ASCII.
    QTest::newRow("Devanagari digits") << 20 << QByteArray("\u0967\u096C") << 0u << notAnInteger("\u0967\u096C");
    QTest::newRow("superscript digits") << 20 << QByteArray("\u00B9\u2076") << 0u << notAnInteger("\u00B9\u2076");
    QTest::newRow("mathematical bold digits") << 20 << QByteArray("\U0001D7CF\U0001D7D4") << 0u
                                              << notAnInteger("\U0001D7CF\U0001D7D4");
    // Only an ordinary blank or a tab may come first in the accepted rows; this space and those in
    // the next rows make the text no integer.
    QTest::newRow("no-break space before") << 20 << QByteArray("\u00A016") << 0u << notAnInteger("\u00A016");
    QTest::newRow("ideographic space before") << 20 << QByteArray("\u300016") << 0u << notAnInteger("\u300016");
    QTest::newRow("zero-width space inside") << 20 << QByteArray("1\u200B6") << 0u << notAnInteger("1\u200B6");

    // Control characters.
    const QByteArray nul("1\0" "6", 3);
    // The array is given its length of 3, as it would otherwise end at the NUL. Its literal is in
    // two pieces because \06 in one piece would be read as a single octal escape.
    QTest::newRow("NUL inside, kept in the message") << 20 << nul << 0u << notAnInteger(nul);
    QTest::newRow("carriage return before") << 20 << QByteArray("\r16") << 0u << notAnInteger("\r16");
    QTest::newRow("newline before") << 20 << QByteArray("\n16") << 0u << notAnInteger("\n16");
    QTest::newRow("vertical tab before") << 20 << QByteArray("\v16") << 0u << notAnInteger("\v16");
    QTest::newRow("trailing tab") << 20 << QByteArray("16\t") << 0u << notAnInteger("16\t");
    QTest::newRow("escape sequence") << 20 << QByteArray("\x1b[31m16") << 0u << notAnInteger("\x1b[31m16");
    QTest::newRow("delete") << 20 << QByteArray("16\x7f") << 0u << notAnInteger("16\x7f");

    // Markup and formats, kept as typed.
    QTest::newRow("script element") << 20 << QByteArray("<script>alert(1)</script>") << 0u
                                    << notAnInteger("<script>alert(1)</script>");
    // Decoded as HTML these references would read 16, so accepting the text would mean that it had
    // been interpreted on the way.
    QTest::newRow("character references") << 20 << QByteArray("&#49;&#54;") << 0u << notAnInteger("&#49;&#54;");
    QTest::newRow("format placeholder") << 20 << QByteArray("%s%n") << 0u << notAnInteger("%s%n");
    QTest::newRow("quoted") << 20 << QByteArray("'16'") << 0u << notAnInteger("'16'");

    // Invalid UTF-8, kept byte for byte.
    QTest::newRow("bytes FF FE") << 20 << QByteArray("\xff\xfe") << 0u << notAnInteger("\xff\xfe");
    QTest::newRow("lone continuation byte") << 20 << QByteArray("1\x80") << 0u << notAnInteger("1\x80");
    // E3 begins a three-byte character whose last byte is absent; the message must keep both bytes
    // without replacing them.
    QTest::newRow("cut-off sequence") << 20 << QByteArray("16\xe3\x81") << 0u << notAnInteger("16\xe3\x81");
    // A decoder that allowed overlong forms would read these two bytes as the digit 1.
    QTest::newRow("overlong '1'") << 20 << QByteArray("\xc0\xb1") << 0u << notAnInteger("\xc0\xb1");
}

// Every setting applies, or none: a rejected text leaves speed, interval and status as they were.
void TestAnimation::options()
{
    QFETCH(int, position);
    QFETCH(QByteArray, text);
    QFETCH(uint, intervalMs);
    QFETCH(QByteArray, error);
    Lesson lesson;
    // Two steps move the lesson away from frame 0, so that the frame number checked below shows
    // the reset.
    lesson.run({"step", "step"});
    const std::optional<RejectedOptions> rejected = lesson.acceptOptions(position, bytes(text));
    // Taken after the last command, so no later push can invalidate the reference.
    const SimulationState& state = lesson.scene();
    QCOMPARE(state.frame, 0); // the options command resets first
    if (error.isEmpty()) {
        QVERIFY2(!rejected, rejected ? rejected->before.c_str() : "");
        QCOMPARE(lesson.controls().timerIntervalMs, intervalMs);
        QCOMPARE(state.speedRatio, position / 10.0);
        // The expected speed for slider positions 0 to 20, found by index: position 10 gives 5 and
        // position 20 gives 10. It is not simply half the position, as 1 and 3 both give 1. The
        // list lives until the end of this expression, long enough for the lookup.
        QCOMPARE(state.sourceSpeed, (std::initializer_list<int>{0, 1, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 7, 7, 8, 8, 8, 9, 9, 10}.begin())[position]);
        QCOMPARE(panelShowing(lesson.controls(), ui::PanelValue::SpeedRatio), OptionsModel::ratioTextFor(position, "."));
        // The rate is shown as typed and not as the number read from it.
        QCOMPARE(panelShowing(lesson.controls(), ui::PanelValue::FrameRate), bytes(text));
        QCOMPARE(lesson.enabled(), QStringLiteral("start pause step reset options exit"));
    } else {
        QVERIFY(rejected.has_value());
        // The parts, joined in this order, must give the complete message with its closing full
        // stop. A message that quotes nothing contributes an empty middle.
        QCOMPARE(QByteArray::fromStdString(rejected->before + rejected->quotedText.value_or("") + rejected->after),
                 error + '.');
        // Every message that quotes the text is told with it set apart.
        QCOMPARE(rejected->quotedText.has_value(), error.startsWith('\''));
        if (rejected->quotedText)
            QCOMPARE(QByteArray::fromStdString(*rejected->quotedText), text);
        // From here on the values are those of a lesson just made, which shows that no part of the
        // rejected options was applied.
        QCOMPARE(lesson.controls().timerIntervalMs, 62u);
        QCOMPARE(state.speedRatio, 0.2);
        QCOMPARE(state.sourceSpeed, 1);
        QCOMPARE(panelShowing(lesson.controls(), ui::PanelValue::SpeedRatio), std::string("0.2"));
        QCOMPARE(panelShowing(lesson.controls(), ui::PanelValue::FrameRate), std::string("16"));
        QCOMPARE(lesson.enabled(), QString()); // until the error is dismissed
    }
}

// The error's parts: the message around the quoted text, and the text as typed, even where it
// holds the quote mark or the message's own words.
void TestAnimation::errorParts_data()
{
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("quotes");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QByteArray>("shown"); // the typed text as the message shows it
    // The quote mark, and what follows the quoted text with the message's end.
    const QByteArray quote = QByteArray::fromStdString(std::string(ui::QuoteMark));
    const QByteArray end = QByteArray::fromStdString(std::string(ui::MessageEnd));
    // The words after the quotation do not depend on the quoted text, so they are taken from a
    // message made with an empty one.
    const QByteArray notAnIntegerAfter = QByteArray::fromStdString(notAnIntegerMessage("").after) + end;
    const QByteArray outOfRangeAfter = QByteArray::fromStdString(frameRateRangeMessage("").after) + end;

    QTest::newRow("letters") << QByteArray("abc") << quote << true << notAnIntegerAfter
                             << QByteArray("abc");
    // 81 characters are cut to the first 32, an ellipsis and the last 32. The line break falls in
    // the part left out.
    QTest::newRow("long, with a line break: shortened, the break a space")
        << QByteArray(40, '1') + "\n" + QByteArray(40, '2') << quote << true << notAnIntegerAfter
        << QByteArray(32, '1') + "\u2026" + QByteArray(32, '2');
    QTest::newRow("nothing typed, still quoted") << QByteArray("") << quote << true
                                                 << notAnIntegerAfter << QByteArray();
    QTest::newRow("out of range") << QByteArray("-5") << quote << true
                                  << outOfRangeAfter << QByteArray("-5");
    // This message has no quotation, so the whole of it, closing mark included, stands in the
    // first part and the last part is empty.
    QTest::newRow("zero quotes nothing") << QByteArray("0") << zeroDivide() + end << false << QByteArray() << QByteArray();
    // A splitter that searched the finished message for quote marks would cut this text in the
    // wrong place; the parts must come from how the message is built.
    const QByteArray quotesInside = quote + "1" + quote + " " + quote;
    QTest::newRow("quote marks inside") << quotesInside << quote << true << notAnIntegerAfter << quotesInside;
    const QByteArray ownWords = quote + QByteArray::fromStdString(std::string(ui::NotAnIntegerWords));
    QTest::newRow("the message's own words typed") << ownWords << quote << true << notAnIntegerAfter << ownWords;
    // U+2069 ends a directional isolate. It stays in the text as typed but is left out of the
    // shown form, where it could end the isolation around the quotation.
    QTest::newRow("a pop that would end the quote early") << QByteArray("1\u2069") << quote << true
                                                           << notAnIntegerAfter << QByteArray("1");
}

void TestAnimation::errorParts()
{
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, before);
    QFETCH(bool, quotes);
    QFETCH(QByteArray, after);
    QFETCH(QByteArray, shown);
    Lesson lesson;
    lesson.run({"options"});
    lesson.animation.typeFrameRate(bytes(typed));
    lesson.animation.acceptOptions();
    QCOMPARE(lesson.view.errors.size(), std::size_t{1});
    const RejectedOptions& error = lesson.view.errors.front();
    QCOMPARE(QByteArray::fromStdString(error.before), before);
    QCOMPARE(error.quotedText.has_value(), quotes);
    // A message without a quotation has no value to read here.
    if (quotes)
        QCOMPARE(QByteArray::fromStdString(*error.quotedText), typed);
    QCOMPARE(QByteArray::fromStdString(error.after), after);
    QCOMPARE(QByteArray::fromStdString(error.shownText), shown);
    // The commands are held when the error is told, and only then.
    QCOMPARE(lesson.enabled(), QString());
    // After the error is dismissed, opening and cancelling must not report the rejected text
    // again, although the dialog still holds it.
    lesson.run({"dismiss", "options", "cancel"});
    QCOMPARE(lesson.view.errors.size(), std::size_t{1});
}

void TestAnimation::longTextCutWhereTheViewsBoundariesAre()
{
    // A platform that sees characters of three units: the kept beginning ends at 30, the kept end
    // starts at 69.
    class ThreeUnits final : public TextBoundaries {
    public:
        // For 100 units this gives 0, 3, and so on to 99, and then 100. The loop stops before the
        // size, so the end is added once, even if the size is a multiple of three.
        std::vector<std::size_t> graphemeBoundaries(std::u16string_view text) const override
        {
            std::vector<std::size_t> offsets;
            for (std::size_t i = 0; i < text.size(); i += 3)
                offsets.push_back(i);
            offsets.push_back(text.size());
            return offsets;
        }
    } threeUnits;
    // The boundaries are passed by reference and are declared first, so they outlive the lesson.
    Lesson lesson(".", threeUnits);
    const std::string typed = std::string(50, 'a') + std::string(50, 'b');
    QVERIFY(lesson.acceptOptions(5, typed).has_value());
    // The limit is 32 units on each side of 100. The last boundary up to 32 is 30, and the first
    // from 68 on is 69, which leaves 30 letters a and 100 - 69 = 31 letters b.
    QCOMPARE(QString::fromStdString(lesson.view.errors.front().shownText),
             QString(30, u'a') + u'\u2026' + QString(31, u'b'));
}

void TestAnimation::cancelAppliesNothingButKeepsTheValues()
{
    Lesson lesson;
    lesson.run({"step", "options", "slide 20", "type 5", "cancel"});
    // Opening the options has already reset the animation, and cancelling does not bring the
    // earlier frame back.
    QCOMPARE(lesson.scene().frame, 0);
    QCOMPARE(lesson.scene().speedRatio, 0.2);
    QCOMPARE(lesson.controls().timerIntervalMs, 62u);
    QCOMPARE(panelShowing(lesson.controls(), ui::PanelValue::FrameRate), std::string("16"));
    // The next opening shows the cancelled values, and OK then applies them.
    QVERIFY(lesson.animation.run(Command::Options));
    QCOMPARE(lesson.controls().valueOf(ui::SpeedSlider).position, 20);
    QCOMPARE(lesson.controls().valueOf(ui::RatioLabel).text, std::string("2"));
    QCOMPARE(lesson.controls().valueOf(ui::FrameRateEdit).text, std::string("5"));
    // Nothing was typed after the second opening, so the values applied can only be those kept
    // from the cancelled one: position 20 gives speed 10, and 5 frames a second give 1000 / 5 =
    // 200 ms.
    lesson.animation.acceptOptions();
    QVERIFY(lesson.view.errors.empty());
    QCOMPARE(lesson.scene().sourceSpeed, 10);
    QCOMPARE(lesson.controls().timerIntervalMs, 200u);
    QCOMPARE(panelShowing(lesson.controls(), ui::PanelValue::FrameRate), std::string("5"));
}

// The position counts tenths, so 17 is written 1.7, and a whole number such as 10 is written
// without separator or zero.
void TestAnimation::dialogRatioText_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("shownPosition");
    QTest::addColumn<QString>("text");
    QTest::newRow("at rest") << 0 << "." << 0 << "0";
    QTest::newRow("one step: 0.1 without binary noise") << 1 << "." << 1 << "0.1";
    QTest::newRow("three steps: 0.3 without binary noise") << 3 << "." << 3 << "0.3";
    QTest::newRow("first opening") << 5 << "." << 5 << "0.5";
    QTest::newRow("faster than sound") << 17 << "." << 17 << "1.7";
    QTest::newRow("speed of sound") << 10 << "." << 10 << "1";
    QTest::newRow("fastest") << 20 << "." << 20 << "2";
    QTest::newRow("a comma where the locale writes one") << 15 << "," << 15 << "1,5";
    // Positions outside 0 to 20 are moved to the nearer end, and the text is made from the
    // position kept.
    QTest::newRow("past the end, as a slider keeps it") << 21 << "." << 20 << "2";
    QTest::newRow("before the start") << -1 << "." << 0 << "0";
}

void TestAnimation::dialogRatioText()
{
    QFETCH(int, position);
    QFETCH(QString, separator);
    QFETCH(int, shownPosition);
    QFETCH(QString, text);
    OptionsModel model;
    model.setSliderPosition(position);
    QCOMPARE(model.sliderPosition(), shownPosition);
    QCOMPARE(QString::fromStdString(model.ratioText(separator.toStdString())), text);
}

// The arrows start from the typed text only if it is plain ASCII digits with a value from 1 to 20.
// Otherwise they start from the last position, and the result replaces the text.
void TestAnimation::upDownSteps_data()
{
    QTest::addColumn<QStringList>("steps"); // "type X", "up", "down", "up N"
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::newRow("up from the first 16") << QStringList{"up"} << "17" << 17;
    // The step up has no room, so the value stays 20 and is still written back as the text.
    QTest::newRow("stops at 20, and writes it") << QStringList{"type 20", "up"} << "20" << 20;
    QTest::newRow("stops at 1") << QStringList{"type 1", "down", "down"} << "1" << 1;
    QTest::newRow("from the typed number") << QStringList{"type 7", "down"} << "6" << 6;
    // The first step makes 17, the letters are passed over, and the second step goes on from 17 to
    // 18.
    QTest::newRow("letters: from the last position") << QStringList{"up", "type abc", "up"} << "18" << 18;
    QTest::newRow("out of range: from the last position") << QStringList{"type 25", "down"} << "15" << 15;
    QTest::newRow("blank after the number") << QStringList{"type 2 ", "up"} << "17" << 17;
    QTest::newRow("slash after the number") << QStringList{"type 2/", "up"} << "17" << 17;
    // Stricter than OK, which accepts signs and leading blanks: here "+5" is not taken, so the
    // step goes from 16 to 17.
    QTest::newRow("sign before the number") << QStringList{"type +5", "up"} << "17" << 17;
    QTest::newRow("full-width digits") << QStringList{"type １６", "down"} << "15" << 15;
    QTest::newRow("leading zero") << QStringList{"type 05", "up"} << "6" << 6;
    // Read as decimal: 09 is 9, and one more is 10. As octal it would be no number.
    QTest::newRow("leading zero before 9: decimal") << QStringList{"type 09", "up"} << "10" << 10;
    QTest::newRow("empty: from the last position") << QStringList{"type ", "down"} << "15" << 15;
    QTest::newRow("zero: from the last position") << QStringList{"type 0", "up"} << "17" << 17;
    QTest::newRow("blank before the number") << QStringList{"type  7", "up"} << "17" << 17;
    QTest::newRow("a number too large for any integer") << QStringList{"type 99999999999999999999", "down"} << "15" << 15;
    // The stepper keeps its last position until a step is made. The value told to the view
    // differs: in controlsTold_data() it follows a typed 7 at once.
    QTest::newRow("typing alone moves nothing") << QStringList{"type 3"} << "3" << 16;
    QTest::newRow("several notches at once") << QStringList{"up 3"} << "19" << 19;
    // The step is far larger than the range, and the result must be the lower end, 1, without
    // wrapping round.
    QTest::newRow("a huge wheel turn stops at the end") << QStringList{"down 2147483647"} << "1" << 1;
}

// Works on the model directly, so these steps need no open dialog.
void TestAnimation::upDownSteps()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, text);
    QFETCH(int, position);
    OptionsModel model;
    // A bare "up" or "down" is one notch, and a number after it gives the count, negated for
    // "down". What follows "type " is taken unchanged, so it may be empty or begin with a blank.
    for (const QString& step : steps) {
        if (step.startsWith(QLatin1String("type ")))
            model.setFrameRateText(step.mid(5).toStdString());
        else if (step.startsWith(QLatin1String("up")))
            model.stepFrameRate(step.size() > 2 ? step.mid(3).toInt() : 1);
        else
            model.stepFrameRate(step.size() > 4 ? -step.mid(5).toInt() : -1);
    }
    QCOMPARE(QString::fromStdString(model.frameRateText()), text);
    QCOMPARE(model.frameRateStepper().position(), position);
}

// No application object is created, so the tests must not depend on one or on its event loop.
QTEST_APPLESS_MAIN(TestAnimation)
#include "tst_animation.moc"
