// The real program on a real X display: start it, run and pause the animation with the mouse, check
// the screen as a person would see it, and leave through the menu.
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <functional>
#include <string>
#include <string_view>
#include <optional>
#include <utility>

#include "appfont.h"
#include "windowdefinition.h"

namespace {

// The designed client area and its bars, in pixels (the program runs at scale 1 here).
constexpr int ClientWidth = 490;
constexpr int ClientHeight = 338;
constexpr int ToolBarHeight = 26;
constexpr int StatusBarHeight = 19;
constexpr int StartX = 98;
constexpr int LineY = 270;
constexpr int WaveSpeed = 5;

// The middle of a toolbar button, across, as the definition lays the buttons side by side.
int toolButtonMiddle(std::string_view objectName)
{
    namespace ui = doppler::ui;
    int left = 0;
    for (const ui::Slot& slot : ui::ToolBarSlots) {
        if (slot.objectName == objectName)
            return left + ui::ToolButtonWidth / 2;
        left += slot.isSeparator ? ui::ToolSeparatorWidth : ui::ToolButtonWidth;
    }
    qFatal("no toolbar button %s", std::string(objectName).c_str());
}

struct CommandResult {
    bool finished = false;
    int exitCode = -1;
    QString output;
};

CommandResult runCommand(const QString& program, const QStringList& arguments, int timeoutMs = 20000)
{
    QProcess process;
    process.start(program, arguments);
    CommandResult result;
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitCode();
    result.output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return result;
}

bool isWhite(QRgb pixel) { return (pixel & 0xFFFFFF) == 0xFFFFFF; }
bool isBlack(QRgb pixel) { return qRed(pixel) < 40 && qGreen(pixel) < 40 && qBlue(pixel) < 40; }
bool isInk(QRgb pixel) { return qGray(pixel) < 110; }

// Where the scene's pixels lie in a screenshot of the window.
struct Scene {
    int top = 0; // window y of the client area's top (the menu bar's height)
    QImage shot;

    QRgb at(int x, int y) const { return shot.pixel(x, top + y); }
    // The strip between the toolbar and the status bar, the part of the scene a person sees.
    bool visible(int y) const { return y >= ToolBarHeight && y < ClientHeight - StatusBarHeight; }
};

// Bounding box of the duck: everything in the visible scene that is neither white nor a black arc.
QRect duckBox(const Scene& scene)
{
    QRect box;
    for (int y = ToolBarHeight; y < ClientHeight - StatusBarHeight; ++y)
        for (int x = 0; x < ClientWidth; ++x) {
            const QRgb pixel = scene.at(x, y);
            if (!isWhite(pixel) && !isBlack(pixel))
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

// The dark pixels of a panel's text, cropped to their bounding box.
QImage inkOf(const QImage& image, const QRect& area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isInk(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    if (box.isEmpty())
        return {};
    QImage ink(box.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            ink.setPixel(x, y, isInk(image.pixel(box.left() + x, box.top() + y)) ? 0 : 255);
    return ink;
}

// The same text as the program would draw it, with the same font, black on white.
QImage renderedText(const QString& text, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(layoutFont());
    painter.setPen(Qt::black);
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.end();
    return image;
}

// Share of differing pixels between two ink images of (nearly) the same size.
double inkMismatch(const QImage& a, const QImage& b)
{
    const int width = qMax(a.width(), b.width());
    const int height = qMax(a.height(), b.height());
    int differing = 0;
    int inked = 0;
    const auto inkAt = [](const QImage& image, int x, int y) {
        return x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 128;
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool inA = inkAt(a, x, y);
            const bool inB = inkAt(b, x, y);
            differing += inA != inB;
            inked += inA || inB;
        }
    return inked == 0 ? 1.0 : static_cast<double>(differing) / inked;
}

// Text as a message box draws it: dark and grey, unlike the icon's reds.
bool isTextInk(QRgb pixel)
{
    const int spread = qMax(qRed(pixel), qMax(qGreen(pixel), qBlue(pixel))) - qMin(qRed(pixel), qMin(qGreen(pixel), qBlue(pixel)));
    return qGray(pixel) < 110 && spread < 60;
}

// Where the glyph at one end of a line of text sits: high (a quote mark), low (a full stop) or
// across the line (a letter).
enum class GlyphHeight { None, High, Low, Full };

// The glyphs at the left and right ends of the message, in the upper half of a message box (the
// OK button is in the lower half).
std::pair<GlyphHeight, GlyphHeight> messageEnds(const QImage& box)
{
    QRect text;
    for (int y = 0; y < box.height() / 2; ++y)
        for (int x = 0; x < box.width(); ++x)
            if (isTextInk(box.pixel(x, y)))
                text |= QRect(x, y, 1, 1);
    if (text.isEmpty())
        return {GlyphHeight::None, GlyphHeight::None};
    // The ink of the two columns at each end, against the line's height.
    const auto heightAt = [&box, &text](int from, int step) {
        QRect glyph;
        for (int x = from; x != from + 2 * step; x += step)
            for (int y = text.top(); y <= text.bottom(); ++y)
                if (isTextInk(box.pixel(x, y)))
                    glyph |= QRect(x, y, 1, 1);
        const int third = text.height() / 3;
        if (glyph.bottom() < text.top() + 2 * third && glyph.top() < text.top() + third)
            return GlyphHeight::High;
        if (glyph.top() > text.top() + third)
            return GlyphHeight::Low;
        return GlyphHeight::Full;
    };
    return {heightAt(text.left(), 1), heightAt(text.right(), -1)};
}

} // namespace

class TestProgram : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void runPauseAndExit();
    void errorMessageReadsLeftToRight_data();
    void errorMessageReadsLeftToRight();
    void windowDestroyedFromOutside();
    void noDisplay_data();
    void noDisplay();
    void cleanup();

private:
    // Starts the program on the X display at scale 1 and finds its window.
    bool startProgram();
    QStringList visibleWindows() const;
    std::optional<QImage> screenshot() const;
    std::optional<QImage> screenshotWhen(const std::function<bool(const QImage&)>& condition) const;
    std::optional<Scene> sceneOf(const QImage& shot) const;
    void click(int x, int y) const;

    QProcess Program;
    QString windowId;
    QString noDisplayReason; // why the tests that need a display skip, if they do
};

void TestProgram::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        noDisplayReason = QStringLiteral("needs an X display: run under xvfb-run");
    for (const char* tool : {"xdotool", "import"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QFAIL(qPrintable(QStringLiteral("needs %1 (script/test installs it)").arg(QLatin1String(tool))));
    }
}

std::optional<QImage> TestProgram::screenshot() const
{
    QProcess import;
    import.start(QStringLiteral("import"), {QStringLiteral("-window"), windowId, QStringLiteral("png:-")});
    if (!import.waitForFinished(20000) || import.exitCode() != 0)
        return std::nullopt;
    const QImage shot = QImage::fromData(import.readAllStandardOutput(), "PNG");
    if (shot.isNull())
        return std::nullopt;
    return shot.convertToFormat(QImage::Format_RGB32);
}

// Takes screenshots until one shows what is awaited; nothing if none did in time. No timing is
// assumed: a slow machine only takes more shots.
std::optional<QImage> TestProgram::screenshotWhen(const std::function<bool(const QImage&)>& condition) const
{
    constexpr int timeoutMs = 30000;
    QElapsedTimer clock;
    clock.start();
    do {
        const std::optional<QImage> shot = screenshot();
        if (shot && condition(*shot))
            return shot;
        QTest::qWait(100);
    } while (clock.elapsed() < timeoutMs);
    return std::nullopt;
}

// Finds the client area: the scene is white between the toolbar and the status bar at frame 0, so
// the first white row in a column away from the duck lies ToolBarHeight below the menu bar.
std::optional<Scene> TestProgram::sceneOf(const QImage& shot) const
{
    constexpr int column = 300;
    for (int y = 0; y + 10 < shot.height(); ++y) {
        bool white = true;
        for (int dy = 0; dy < 10 && white; ++dy)
            white = isWhite(shot.pixel(column, y + dy));
        if (white && y >= ToolBarHeight)
            return Scene{y - ToolBarHeight, shot};
    }
    return std::nullopt;
}

void TestProgram::click(int x, int y) const
{
    runCommand(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), windowId,
                                           QString::number(x), QString::number(y), QStringLiteral("click"), QStringLiteral("1")});
    // Away from the toolbar, so that no tooltip covers the window.
    runCommand(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), windowId,
                                           QStringLiteral("300"), QStringLiteral("150")});
}

bool TestProgram::startProgram()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const char* scaling : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING"})
        environment.remove(QString::fromLatin1(scaling));
    Program.setProcessEnvironment(environment);
    Program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Program.start(QStringLiteral(DOPPLER_PROGRAM), QStringList());
    if (!Program.waitForStarted())
        return false;
    const CommandResult search = runCommand(QStringLiteral("xdotool"),
        {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
         QStringLiteral("^Doppler Effect$")});
    if (!search.finished || search.exitCode != 0)
        return false;
    windowId = search.output.split(QLatin1Char('\n')).first();
    return true;
}

// The program's windows on screen, by X window id.
QStringList TestProgram::visibleWindows() const
{
    return runCommand(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                  QStringLiteral("--pid"), QString::number(Program.processId())})
        .output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestProgram::runPauseAndExit()
{
    if (!noDisplayReason.isEmpty())
        QSKIP(qPrintable(noDisplayReason));
    QVERIFY2(startProgram(), "the window \"Doppler Effect\" did not appear");

    // The window once painted: frame 0, the panels written.
    const std::optional<QImage> firstShot = screenshotWhen([this](const QImage& shot) {
        const std::optional<Scene> scene = sceneOf(shot);
        const QRect panel(2, shot.height() - StatusBarHeight + 2, 146, StatusBarHeight - 4);
        return scene && !duckBox(*scene).isEmpty() && !inkOf(shot, panel).isNull();
    });
    QVERIFY2(firstShot, "the window never showed the scene and its status bar");
    const std::optional<Scene> start = sceneOf(*firstShot);

    // The client area: 490 × 338 below the menu bar, the bars along its edges.
    QCOMPARE(start->shot.width(), ClientWidth);
    QCOMPARE(start->shot.height() - start->top, ClientHeight);
    QVERIFY2(start->top >= 10, "no menu bar above the client area");
    for (int y = ToolBarHeight; y < ClientHeight - StatusBarHeight; ++y)
        QVERIFY(isWhite(start->at(400, y)));
    QVERIFY(!isWhite(start->at(400, ToolBarHeight - 1)));
    QVERIFY(!isWhite(start->at(400, ClientHeight - StatusBarHeight)));

    // Frame 0: the duck ends at the start point, its middle on the source's line.
    const QRect duckAtStart = duckBox(*start);
    QVERIFY2(duckAtStart.right() <= StartX && duckAtStart.right() >= StartX - 6, qPrintable(QString::number(duckAtStart.right())));
    QVERIFY(duckAtStart.top() > LineY - 20 && duckAtStart.bottom() < LineY + 20);

    // The status panels hold their texts in Japanese glyphs: the ink matches the same text drawn
    // with the same font (empty boxes or another script would not).
    const struct {
        int left;
        int width;
        QString text;
    } panels[] = {{0, 150, QStringLiteral("音源の速さ（音速=1）")}, {225, 120, QStringLiteral("表示の速さ（コマ/秒）")}};
    for (const auto& panel : panels) {
        const QRect area(panel.left + 2, start->top + ClientHeight - StatusBarHeight + 2, panel.width - 4, StatusBarHeight - 4);
        const QImage shown = inkOf(start->shot, area);
        const QImage expected = inkOf(renderedText(panel.text, area.size()), QRect(QPoint(0, 0), area.size()));
        QVERIFY2(!shown.isNull(), qPrintable("no text in the panel at " + QString::number(panel.left)));
        QVERIFY2(qAbs(shown.width() - expected.width()) <= 2 && qAbs(shown.height() - expected.height()) <= 2,
                 qPrintable(QStringLiteral("panel at %1: text %2×%3, expected %4×%5").arg(panel.left)
                                .arg(shown.width()).arg(shown.height()).arg(expected.width()).arg(expected.height())));
        const double mismatch = inkMismatch(shown, expected);
        QVERIFY2(mismatch < 0.25, qPrintable(QStringLiteral("panel at %1: %2 of the ink differs").arg(panel.left).arg(mismatch)));
    }
    // The numbers stand in the middle of their panels; the last panel runs to the window's edge.
    for (const auto& [left, right] : {std::pair{150, 225}, std::pair{345, ClientWidth}}) {
        const QRect area(left + 2, start->top + ClientHeight - StatusBarHeight + 2, right - left - 4, StatusBarHeight - 4);
        QRect ink;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (isInk(start->shot.pixel(x, y)))
                    ink |= QRect(x, y, 1, 1);
        QVERIFY2(!ink.isEmpty(), qPrintable("no number in the panel at " + QString::number(left)));
        const double centre = (ink.left() + ink.right() + 1) / 2.0;
        QVERIFY2(qAbs(centre - (left + right) / 2.0) <= 3,
                 qPrintable(QStringLiteral("the number in the panel at %1 is centred at %2").arg(left).arg(centre)));
    }

    // Start on the toolbar, and wait until the duck has moved on a few frames.
    const int buttonY = start->top + ToolBarHeight / 2 + 1;
    click(toolButtonMiddle("startPauseButton"), buttonY);
    const int top = start->top;
    QVERIFY2(screenshotWhen([top](const QImage& shot) { return duckBox(Scene{top, shot}).right() >= StartX + 4; }),
             "the duck did not move after Start");

    // Pause: the picture stands still.
    click(toolButtonMiddle("startPauseButton"), buttonY);
    QTest::qWait(300);
    const std::optional<QImage> pausedShot = screenshot();
    QVERIFY(pausedShot);
    QTest::qWait(700);
    const std::optional<QImage> laterShot = screenshot();
    QVERIFY(laterShot);
    const Scene paused{start->top, *pausedShot};
    const Scene later{start->top, *laterShot};
    for (int y = ToolBarHeight; y < ClientHeight - StatusBarHeight; ++y)
        for (int x = 0; x < ClientWidth; ++x)
            QVERIFY2(paused.at(x, y) == later.at(x, y), "the animation goes on after Pause");

    // The oldest wave front was emitted at frame 0 from the start point: its top lies straight
    // above it, WaveSpeed × frame pixels up. The duck stands frame pixels right of the start.
    int topY = -1;
    QList<int> topXs;
    for (int y = ToolBarHeight; y < LineY && topY < 0; ++y)
        for (int x = 0; x < ClientWidth; ++x)
            if (isBlack(paused.at(x, y))) {
                topY = y;
                topXs << x;
            }
    QVERIFY2(topY > ToolBarHeight, "no wave front above the source's line");
    QCOMPARE((LineY - topY) % WaveSpeed, 0);
    const int frame = (LineY - topY) / WaveSpeed;
    QVERIFY(frame >= 4);
    QVERIFY2(topXs.first() <= StartX && topXs.last() >= StartX, qPrintable(QStringLiteral("top of the oldest front at x %1–%2")
                                                                         .arg(topXs.first()).arg(topXs.last())));
    const QRect duck = duckBox(paused);
    const int xs = StartX + frame;
    QVERIFY2(duck.right() <= xs + 1 && duck.right() >= xs - 6,
             qPrintable(QStringLiteral("duck ends at %1, source at %2").arg(duck.right()).arg(xs)));
    QVERIFY(duck.top() > LineY - 20 && duck.bottom() < LineY + 20);
    // Only upper halves: below the line nothing is black but what belongs to the duck.
    for (int y = LineY + 1; y < ClientHeight - StatusBarHeight; ++y)
        for (int x = 0; x < ClientWidth; ++x)
            if (isBlack(paused.at(x, y)))
                QVERIFY2(duck.adjusted(-2, -2, 2, 2).contains(x, y), qPrintable(QStringLiteral("black at (%1, %2)").arg(x).arg(y)));

    // Exit through the menu: 設定(O), then 終了(X); the program ends by itself, cleanly.
    const qsizetype windowsBefore = visibleWindows().size();
    click(15, start->top / 2);
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().size() > windowsBefore, 20000);
    runCommand(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("x")});
    QVERIFY2(Program.waitForFinished(20000), "the program did not end after 終了");
    QCOMPARE(Program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(Program.exitCode(), 0);
}

void TestProgram::errorMessageReadsLeftToRight_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("Hebrew") << QStringLiteral("שלום");
    QTest::newRow("Arabic") << QStringLiteral("مرحبا");
}

// A right-to-left text typed as the frame rate: on screen the error box's message still begins
// with the quote mark at its left and ends with the full stop at its right.
void TestProgram::errorMessageReadsLeftToRight()
{
    QFETCH(QString, typed);
    if (!noDisplayReason.isEmpty())
        QSKIP(qPrintable(noDisplayReason));
    QVERIFY2(startProgram(), "the window \"Doppler Effect\" did not appear");
    const std::optional<QImage> firstShot = screenshotWhen([this](const QImage& shot) { return sceneOf(shot).has_value(); });
    QVERIFY2(firstShot, "the window never showed the scene");
    const int top = sceneOf(*firstShot)->top;

    // The error box: the program's one window besides the main window once the dialog is gone.
    QString box;
    const auto errorBoxShown = [&] {
        const QStringList windows = visibleWindows();
        if (windows.size() != 2 || !windows.contains(windowId))
            return false;
        box = windows.at(windows.indexOf(windowId) == 0 ? 1 : 0);
        return runCommand(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), box}).output
            == QStringLiteral("Doppler Effect");
    };
    // xdotool types a letter that the keyboard map lacks by binding it to a spare key for a moment;
    // on a busy machine the program may read that key after it is unbound, get nothing, and apply
    // the old rate without an error. Such a try, with no error box after it, is made again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The options button, then the edit (at (32, 40) in the dialog, 41 × 20: a click, since the
        // dialog opens again on the control it closed on), the text, and Enter.
        click(toolButtonMiddle("optionsButton"), top + ToolBarHeight / 2);
        const CommandResult dialog = runCommand(QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^設定$")});
        QVERIFY2(dialog.finished && dialog.exitCode == 0, "the options dialog did not appear");
        // The keys go where the focus is: make sure it is in the dialog, which maps before it takes it.
        const QString dialogWindow = dialog.output.split(QLatin1Char('\n')).first();
        const CommandResult focused = runCommand(QStringLiteral("xdotool"),
            {QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialogWindow});
        QVERIFY2(focused.finished && focused.exitCode == 0, "the options dialog did not take the focus");
        runCommand(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), dialogWindow,
                                               QStringLiteral("52"), QStringLiteral("50"), QStringLiteral("click"),
                                               QStringLiteral("1")});
        runCommand(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+a")});
        runCommand(QStringLiteral("xdotool"), {QStringLiteral("type"), typed});
        runCommand(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        if (QTest::qWaitFor(errorBoxShown, 10000))
            break;
        box.clear();
        // A dialog still open is cancelled before the next try.
        if (visibleWindows().contains(dialogWindow))
            runCommand(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--window"), dialogWindow,
                                                   QStringLiteral("Escape")});
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().size() == 1, 10000);
    }
    QVERIFY2(!box.isEmpty(), "no error box after three tries");
    const QString mainWindow = std::exchange(windowId, box);
    const std::optional<QImage> shot = screenshotWhen([](const QImage& image) {
        return messageEnds(image).first != GlyphHeight::None;
    });
    windowId = mainWindow;
    QVERIFY2(shot, "the error box never showed its message");
    const auto [left, right] = messageEnds(*shot);
    QVERIFY2(left == GlyphHeight::High, "the message does not begin with the quote mark at its left");
    QVERIFY2(right == GlyphHeight::Low, "the message does not end with the full stop at its right");
}

// Another client destroys the main window (xdotool windowclose): the program ends, as it would
// had the window been closed.
void TestProgram::windowDestroyedFromOutside()
{
    if (!noDisplayReason.isEmpty())
        QSKIP(qPrintable(noDisplayReason));
    QVERIFY2(startProgram(), "the window \"Doppler Effect\" did not appear");
    runCommand(QStringLiteral("xdotool"), {QStringLiteral("windowclose"), windowId});
    QVERIFY2(Program.waitForFinished(20000), "the program went on running without its window");
    QCOMPARE(Program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(Program.exitCode(), 0);
}

void TestProgram::noDisplay_data()
{
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM, or empty to leave it unset
    QTest::addColumn<QString>("display");  // DISPLAY, or empty to leave it unset
    QTest::newRow("X11 asked for, no display (SSH without forwarding)") << "xcb" << "";
    QTest::newRow("platform left to Qt, no display") << "" << "";
    QTest::newRow("a display that nobody serves") << "xcb" << ":4711";
}

// Without a display: one line that says so, in Japanese and English, and status 1; no core dump.
void TestProgram::noDisplay()
{
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(DOPPLER_PROGRAM), QStringList());
    QVERIFY2(program.waitForFinished(20000), "the program did not end without a display");
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QStringList lines = errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.size() == 1, qPrintable(errors));
    QVERIFY2(lines.first().contains(QStringLiteral("ディスプレイを開けませんでした")), qPrintable(errors));
    QVERIFY2(lines.first().contains(QStringLiteral("could not open the display")), qPrintable(errors));
    QVERIFY(program.readAllStandardOutput().isEmpty());
}

void TestProgram::cleanup()
{
    if (Program.state() != QProcess::NotRunning) {
        Program.kill();
        Program.waitForFinished();
    }
}

QTEST_MAIN(TestProgram)
#include "tst_program.moc"
