// Watches an X screen from outside a program, as its user would see it: when its first frame is on
// screen, and when the pixels of its window change. Times are CLOCK_MONOTONIC, as in the tick logs.
//
//   screenwatch start [--settle ms] -- <command> [args...]
//       Starts the command, waits for its window to be mapped, then polls a cross of pixels through
//       the middle of the window. Once they have stayed the same for the settle time, prints the
//       milliseconds from the start to the window being mapped ("mapped") and to those final pixels
//       first being on screen ("first_frame"), the start itself on the monotonic clock
//       ("started_at"), then ends the command.
//   screenwatch changes <pid> <seconds> [x y width height]
//       Polls the window of that process (or the given rectangle of it) for the given time and
//       prints "change <monotonic ns>" each time its pixels differ from the last poll.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// A window may go away between two requests; that is not an error for a watcher.
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

std::optional<long> parseNumber(std::string_view text)
{
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

int usage()
{
    std::cerr << "usage: screenwatch start [--settle ms] -- <command> [args...]\n"
                 "       screenwatch changes <pid> <seconds> [x y width height]\n";
    return 2;
}

class Screen {
public:
    Screen()
        : connection(XOpenDisplay(nullptr))
    {
        if (connection == nullptr) {
            std::cerr << "screenwatch: cannot open the display\n";
            std::exit(1);
        }
        XSetErrorHandler(ignoreXError);
        root = XDefaultRootWindow(connection);
        pidAtom = XInternAtom(connection, "_NET_WM_PID", False);
        XWindowAttributes attributes;
        XGetWindowAttributes(connection, root, &attributes);
        width = attributes.width;
        height = attributes.height;
    }
    ~Screen() { XCloseDisplay(connection); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Has the server report every window mapped on the root, so that finding the program's window
    // costs the server nothing while the program starts.
    void watchMaps() { XSelectInput(connection, root, SubstructureNotifyMask); }

    // Waits up to the given time for a top-level window of that process to be mapped.
    std::optional<Window> waitForMappedWindow(pid_t pid, std::chrono::microseconds timeout)
    {
        const auto end = Clock::now() + timeout;
        do {
            while (XPending(connection) > 0) {
                XEvent event;
                XNextEvent(connection, &event);
                if (event.type == MapNotify && !event.xmap.override_redirect && windowPid(event.xmap.window) == pid)
                    return event.xmap.window;
            }
            pollfd descriptor{XConnectionNumber(connection), POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            poll(&descriptor, 1, static_cast<int>(std::max<std::int64_t>(left, 0)));
        } while (Clock::now() < end || XPending(connection) > 0);
        return std::nullopt;
    }

    // The mapped top-level window of that process, if it has one.
    std::optional<Window> findWindow(pid_t pid)
    {
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(connection, root, &rootReturn, &parent, &children, &count) == 0)
            return std::nullopt;
        std::optional<Window> found;
        for (unsigned int i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(connection, children[i], &attributes) == 0
                || attributes.map_state != IsViewable || attributes.override_redirect)
                continue;
            if (windowPid(children[i]) == pid)
                found = children[i];
        }
        if (children != nullptr)
            XFree(children);
        return found;
    }

    struct Area {
        int X = 0;
        int Y = 0;
        int width = 0;
        int height = 0;
    };

    // Where the window lies on the root, cut to the screen; empty when it is not viewable.
    Area windowArea(Window window)
    {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(connection, window, &attributes) == 0 || attributes.map_state != IsViewable)
            return {};
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(connection, window, root, 0, 0, &x, &y, &child);
        return clip({x, y, attributes.width, attributes.height});
    }

    Area clip(Area area) const
    {
        const int left = std::max(area.X, 0);
        const int top = std::max(area.Y, 0);
        const int right = std::min(area.X + area.width, width);
        const int bottom = std::min(area.Y + area.height, height);
        if (right <= left || bottom <= top)
            return {};
        return {left, top, right - left, bottom - top};
    }

    // A fingerprint of the pixels on screen in that area.
    std::optional<std::uint64_t> fingerprint(const Area& area) { return fingerprint(area, 1469598103934665603ull); }

    // A fingerprint of a cross through the middle of the area, a row and a column: a first frame
    // arrives whole, and two lines of pixels cost the server next to nothing to hand over.
    std::optional<std::uint64_t> crossFingerprint(const Area& area)
    {
        const auto row = fingerprint({area.X, area.Y + area.height / 2, area.width, 1}, 1469598103934665603ull);
        if (!row)
            return std::nullopt;
        return fingerprint({area.X + area.width / 2, area.Y, 1, area.height}, *row);
    }

private:
    std::optional<std::uint64_t> fingerprint(const Area& area, std::uint64_t seed)
    {
        if (area.width <= 0 || area.height <= 0)
            return std::nullopt;
        XImage* image = XGetImage(connection, root, area.X, area.Y, static_cast<unsigned>(area.width),
                                  static_cast<unsigned>(area.height), XAllPlanes(), ZPixmap);
        if (image == nullptr)
            return std::nullopt;
        // FNV-1a over 64-bit words: rows are padded to whole words, and the padding is the same in
        // every poll of the same area.
        std::uint64_t hash = (seed ^ static_cast<std::uint64_t>(area.width)) * 1099511628211ull;
        const auto bytes = static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(image->height);
        std::size_t i = 0;
        for (; i + 8 <= bytes; i += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, image->data + i, 8);
            hash = (hash ^ word) * 1099511628211ull;
        }
        for (; i < bytes; ++i)
            hash = (hash ^ static_cast<unsigned char>(image->data[i])) * 1099511628211ull;
        XDestroyImage(image);
        return hash;
    }

    long windowPid(Window window)
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        long pid = -1;
        if (XGetWindowProperty(connection, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data)
                == Success
            && data != nullptr) {
            if (format == 32 && items == 1)
                pid = *reinterpret_cast<long*>(data); // Xlib hands 32-bit items back as longs
            XFree(data);
        }
        return pid;
    }

    Display* connection;
    Window root = 0;
    Atom pidAtom = 0;
    int width = 0;
    int height = 0;
};

double milliseconds(std::int64_t ns)
{
    return static_cast<double>(ns) / 1e6;
}

int start(int argc, char* argv[])
{
    long settleMs = 1000;
    int first = 2;
    for (; first < argc; ++first) {
        const std::string_view argument = argv[first];
        if (argument == "--") {
            ++first;
            break;
        }
        if (argument == "--settle" && first + 1 < argc) {
            const auto value = parseNumber(argv[++first]);
            if (!value || *value <= 0)
                return usage();
            settleMs = *value;
            continue;
        }
        return usage();
    }
    if (first >= argc)
        return usage();

    Screen screen;
    screen.watchMaps();
    const std::int64_t started = nowNs();
    const pid_t pid = fork();
    if (pid < 0) {
        std::cerr << "screenwatch: fork failed\n";
        return 1;
    }
    if (pid == 0) {
        execvp(argv[first], argv + first);
        _exit(127);
    }

    const std::int64_t settleNs = settleMs * 1'000'000;
    const std::int64_t deadline = started + 60'000'000'000;
    std::optional<Window> window;
    std::int64_t mapped = 0;
    struct Change {
        std::int64_t at;
        std::uint64_t hash;
    };
    std::vector<Change> changes;
    int status = 0;
    bool exited = false;
    while (nowNs() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            break;
        }
        if (!window) {
            window = screen.waitForMappedWindow(pid, std::chrono::milliseconds(5));
            if (window)
                mapped = nowNs();
            continue;
        }
        const auto hash = screen.crossFingerprint(screen.windowArea(*window));
        // The poll saw the screen at some moment before its reply: by now the pixels were shown.
        const std::int64_t now = nowNs();
        if (hash && (changes.empty() || changes.back().hash != *hash))
            changes.push_back({now, *hash});
        if (!changes.empty() && now - changes.back().at >= settleNs)
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    if (!exited) {
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
    }
    if (changes.empty() || (exited && !window)) {
        std::cerr << "screenwatch: the program showed no window\n";
        return 1;
    }
    const std::uint64_t final = changes.back().hash;
    const auto shown = std::find_if(changes.begin(), changes.end(), [final](const Change& c) { return c.hash == final; });
    std::cout << std::fixed << "mapped " << milliseconds(mapped - started) << "\nfirst_frame "
              << milliseconds(shown->at - started) << "\nchanges " << changes.size() << "\nstarted_at "
              << milliseconds(started) << '\n';
    return 0;
}

int changes(int argc, char* argv[])
{
    if (argc != 4 && argc != 8)
        return usage();
    const auto pid = parseNumber(argv[2]);
    const auto seconds = parseNumber(argv[3]);
    if (!pid || !seconds || *seconds <= 0)
        return usage();
    std::optional<Screen::Area> part;
    if (argc == 8) {
        Screen::Area area;
        int* fields[] = {&area.X, &area.Y, &area.width, &area.height};
        for (int i = 0; i < 4; ++i) {
            const auto value = parseNumber(argv[4 + i]);
            if (!value)
                return usage();
            *fields[i] = static_cast<int>(*value);
        }
        part = area;
    }

    Screen screen;
    const auto window = screen.findWindow(static_cast<pid_t>(*pid));
    if (!window) {
        std::cerr << "screenwatch: no window of process " << *pid << '\n';
        return 1;
    }
    Screen::Area area = screen.windowArea(*window);
    if (part)
        area = screen.clip({area.X + part->X, area.Y + part->Y, part->width, part->height});
    const std::int64_t end = nowNs() + *seconds * 1'000'000'000;
    std::optional<std::uint64_t> last;
    std::string out;
    while (nowNs() < end) {
        const auto hash = screen.fingerprint(area);
        const std::int64_t now = nowNs();
        if (hash && last && *hash != *last) {
            char number[24];
            const auto result = std::to_chars(number, number + sizeof number, now);
            out.append("change ").append(number, result.ptr).push_back('\n');
        }
        if (hash)
            last = hash;
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    std::cout << out;
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2)
        return usage();
    const std::string_view mode = argv[1];
    if (mode == "start")
        return start(argc, argv);
    if (mode == "changes")
        return changes(argc, argv);
    return usage();
}
