// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program on the current X display and watches the root window: the time from exec
// to the first window mapped and to the window with a given caption mapped, pressing Return
// on every other window that maps meanwhile (a splash, a question); then the program's
// resident memory after it has settled, and the CPU time and wake-ups it spends while nobody
// touches it. Prints one JSON object.
//
//   startup_probe [--caption TEXT] [--settle SECONDS] [--idle SECONDS] -- PROGRAM [ARGS...]

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string WindowCaption(Display* display, Window window) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::string caption;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &remaining, &data) == Success &&
        data != nullptr) {
        caption.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    if (caption.empty()) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name != nullptr) {
            caption = name;
            XFree(name);
        }
    }
    return caption;
}

void PressReturn(Display* display, Window window) {
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    const KeyCode key = XKeysymToKeycode(display, XK_Return);
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XFlush(display);
}

// A field of /proc/PID/status in kB, or -1.
long StatusKib(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return -1;
}

// utime + stime from /proc/PID/stat, in clock ticks.
long CpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto afterName = text.rfind(')'); // the name may hold spaces
    if (afterName == std::string::npos) {
        return -1;
    }
    std::istringstream fields(text.substr(afterName + 2));
    std::string field;
    long utime = 0;
    long stime = 0;
    // Fields from 3 (state) on; utime and stime are fields 14 and 15.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14) {
            utime = std::stol(field);
        } else if (index == 15) {
            stime = std::stol(field);
        }
    }
    return utime + stime;
}

// Time on the processor of all the program's threads so far, in ms, at nanosecond resolution
// (the first field of each thread's schedstat): start-up cost without the time other work had
// the processor.
double ThreadsCpuMs(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    double total = 0;
    if (DIR* dir = opendir(tasks.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') {
                continue;
            }
            std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
            double runNs = 0;
            if (schedstat >> runNs) {
                total += runNs / 1e6;
            }
        }
        closedir(dir);
    }
    return total;
}

long ContextSwitches(pid_t pid) {
    long total = 0;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.find("ctxt_switches:") != std::string::npos) {
            total += std::stol(line.substr(line.find(':') + 1));
        }
    }
    return total;
}

void Fail(const char* message, pid_t child) {
    std::fprintf(stderr, "startup_probe: %s\n", message);
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    std::exit(1);
}

} // namespace

int main(int argc, char* argv[]) {
    std::optional<std::string> readyCaption;
    double settleSeconds = 3;
    double idleSeconds = 0;
    int arg = 1;
    for (; arg < argc && std::strcmp(argv[arg], "--") != 0; ++arg) {
        const std::string option = argv[arg];
        if (arg + 1 >= argc) {
            Fail("an option lacks its value", 0);
        }
        if (option == "--caption") {
            readyCaption = argv[++arg];
        } else if (option == "--settle") {
            settleSeconds = std::stod(argv[++arg]);
        } else if (option == "--idle") {
            idleSeconds = std::stod(argv[++arg]);
        } else {
            Fail("unknown option", 0);
        }
    }
    if (arg + 1 >= argc) {
        Fail("usage: startup_probe [--caption TEXT] [--settle S] [--idle S] -- PROGRAM", 0);
    }
    char** program = argv + arg + 1;

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        Fail("cannot open the display", 0);
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(program[0], program);
        _exit(127);
    }
    if (child < 0) {
        Fail("fork failed", 0);
    }

    std::optional<double> firstMapped;
    double firstMappedCpu = 0;
    std::optional<double> readyMapped;
    int keys = 0;
    Window waitingFor = None; // a window that has to be answered before the next one
    Clock::time_point lastKey = start;
    const Clock::time_point deadline = start + std::chrono::seconds(30);
    while (!readyMapped) {
        if (Clock::now() > deadline) {
            Fail("no window with the caption appeared in time", child);
        }
        if (waitpid(child, nullptr, WNOHANG) == child) {
            Fail("the program ended before its window appeared", 0);
        }
        if (XPending(display) == 0) {
            // A key may have reached the window before it could take it: press again.
            if (waitingFor != None && Clock::now() - lastKey > std::chrono::seconds(1)) {
                PressReturn(display, waitingFor);
                lastKey = Clock::now();
                ++keys;
            }
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            poll(&connection, 1, 50);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == UnmapNotify || event.type == DestroyNotify) {
            const Window gone =
                event.type == UnmapNotify ? event.xunmap.window : event.xdestroywindow.window;
            if (waitingFor == gone) {
                waitingFor = None;
            }
            continue;
        }
        if (event.type != MapNotify || event.xmap.override_redirect) {
            continue;
        }
        const double at = MillisecondsSince(start);
        if (!firstMapped) {
            firstMapped = at;
            firstMappedCpu = ThreadsCpuMs(child);
        }
        if (!readyCaption || WindowCaption(display, event.xmap.window) == *readyCaption) {
            readyMapped = at;
        } else {
            waitingFor = event.xmap.window;
            PressReturn(display, waitingFor);
            lastKey = Clock::now();
            ++keys;
        }
    }

    std::this_thread::sleep_for(std::chrono::duration<double>(settleSeconds));
    const long rss = StatusKib(child, "VmRSS");
    const long anon = StatusKib(child, "RssAnon");
    long idleTicks = -1;
    long idleSwitches = -1;
    if (idleSeconds > 0) {
        const long ticksBefore = CpuTicks(child);
        const long switchesBefore = ContextSwitches(child);
        std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
        idleTicks = CpuTicks(child) - ticksBefore;
        idleSwitches = ContextSwitches(child) - switchesBefore;
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);

    const double tickMs = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    std::printf("{\"first_mapped_ms\": %.2f, \"first_mapped_cpu_ms\": %.2f, "
                "\"ready_mapped_ms\": %.2f, \"keys\": %d, \"rss_kib\": %ld, \"anon_kib\": %ld",
                *firstMapped, firstMappedCpu, *readyMapped, keys, rss, anon);
    if (idleSeconds > 0) {
        std::printf(", \"idle_cpu_ms\": %.0f, \"idle_context_switches\": %ld",
                    static_cast<double>(idleTicks) * tickMs, idleSwitches);
    }
    std::printf("}\n");
    return 0;
}
