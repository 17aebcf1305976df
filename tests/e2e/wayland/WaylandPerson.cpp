// SPDX-License-Identifier: GPL-3.0-or-later
// A person at the keyboard and the mouse of a Wayland seat, for the end-to-end tests: one
// virtual keyboard and one virtual pointer, plugged in for as long as the program runs and
// driven by commands read from standard input, one a line. Where the compositor offers no
// virtual keyboard and pointer (KWin), its fake input stands in for both; KWin offers that
// only to a program whose desktop entry asks for it (X-KDE-Wayland-Interfaces).
//
//   key NAME[+NAME...]       presses the keys in order, then releases them in reverse order;
//                            names are xkb keysym names (a, 1, Return, Tab, space, Left) or
//                            shift, ctrl, alt
//   hold NAME MILLISECONDS   presses the key, keeps it down that long, then releases it
//   move X Y                 moves the pointer to (X, Y) in the compositor's layout
//   click X Y [BUTTON]       moves there and clicks: 1 left (the default), 2 middle, 3 right
//
// Each command is answered with "ok" once the compositor has taken it, or with "error: ...".
//
// Usage: tobrella-wayland-person LAYOUT_WIDTH LAYOUT_HEIGHT
// (the layout's size in logical pixels, which absolute pointer positions are measured against)
//
// The keyboard uploads the keymap the compositor compiles by default (xkbcommon's default rules,
// model and layout), so that the keys it sends mean to every client what they mean to the
// compositor. Keys are evdev key codes, as a physical keyboard sends them.

#include "fake-input-client-protocol.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// xkb key codes are evdev key codes shifted by 8.
constexpr xkb_keycode_t kEvdevOffset = 8;

// wl_keyboard.key_state and wl_pointer.button_state share these values.
constexpr std::uint32_t kReleased = 0;
constexpr std::uint32_t kPressed = 1;

// The short names xdotool also knows.
const std::map<std::string, std::string> kModifierNames{
    {"shift", "Shift_L"}, {"ctrl", "Control_L"}, {"alt", "Alt_L"}};

const std::map<int, std::uint32_t> kButtons{{1, BTN_LEFT}, {2, BTN_MIDDLE}, {3, BTN_RIGHT}};

// Losing the compositor ends the program; a command it cannot carry out does not.
class ConnectionLost : public std::exception {
public:
    const char* what() const noexcept override { return "lost the connection to the compositor"; }
};

template <typename T, void (*Free)(T*)> struct Deleter {
    void operator()(T* object) const { Free(object); }
};
template <typename T, void (*Free)(T*)> using Owned = std::unique_ptr<T, Deleter<T, Free>>;

void FreeText(char* text) {
    std::free(text);
}

std::uint32_t Milliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// The globals this program needs, as the registry announces them.
struct Globals {
    wl_seat* seat = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
    org_kde_kwin_fake_input* fakeInput = nullptr;
};

// The first version with absolute pointer motion and keys.
constexpr std::uint32_t kFakeInputVersion = 4;

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t version) {
    auto& globals = *static_cast<Globals*>(data);
    const std::string_view which(interface);
    if (which == wl_seat_interface.name && globals.seat == nullptr) {
        globals.seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (which == zwp_virtual_keyboard_manager_v1_interface.name) {
        globals.keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    } else if (which == zwlr_virtual_pointer_manager_v1_interface.name) {
        globals.pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    } else if (which == org_kde_kwin_fake_input_interface.name && version >= kFakeInputVersion) {
        globals.fakeInput = static_cast<org_kde_kwin_fake_input*>(wl_registry_bind(
            registry, name, &org_kde_kwin_fake_input_interface, kFakeInputVersion));
    }
}

void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemove};

class Person {
public:
    Person(std::uint32_t layoutWidth, std::uint32_t layoutHeight)
        : layoutWidth_(layoutWidth), layoutHeight_(layoutHeight) {
        display_.reset(wl_display_connect(nullptr));
        if (!display_) {
            throw std::runtime_error("cannot connect to the Wayland display");
        }
        registry_.reset(wl_display_get_registry(display_.get()));
        wl_registry_add_listener(registry_.get(), &kRegistryListener, &globals_);
        Sync();
        CompileKeymap();
        if (globals_.fakeInput != nullptr && (!globals_.keyboards || !globals_.pointers)) {
            org_kde_kwin_fake_input_authenticate(globals_.fakeInput, "Tobrella's tests",
                                                 "a person's keys and clicks");
            Sync();
            return;
        }
        if (!globals_.seat || !globals_.keyboards || !globals_.pointers) {
            throw std::runtime_error("the compositor offers no seat, virtual keyboard or "
                                     "virtual pointer");
        }
        keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(globals_.keyboards,
                                                                            globals_.seat);
        UploadKeymap();
        pointer_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals_.pointers,
                                                                          globals_.seat);
        Sync();
    }

    ~Person() {
        if (pointer_ != nullptr) {
            zwlr_virtual_pointer_v1_destroy(pointer_);
            zwp_virtual_keyboard_v1_destroy(keyboard_);
        }
        if (globals_.pointers != nullptr) {
            zwlr_virtual_pointer_manager_v1_destroy(globals_.pointers);
        }
        if (globals_.keyboards != nullptr) {
            zwp_virtual_keyboard_manager_v1_destroy(globals_.keyboards);
        }
        if (globals_.fakeInput != nullptr) {
            org_kde_kwin_fake_input_destroy(globals_.fakeInput);
        }
        if (globals_.seat != nullptr) {
            wl_seat_destroy(globals_.seat);
        }
        registry_.reset();
        wl_display_flush(display_.get());
    }

    Person(const Person&) = delete;
    Person& operator=(const Person&) = delete;

    void Hold(const std::string& name, unsigned milliseconds) {
        const xkb_keycode_t key = KeyFor(name);
        SendKey(key, XKB_KEY_DOWN);
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        SendKey(key, XKB_KEY_UP);
    }

    void Keys(const std::string& chord) {
        std::vector<xkb_keycode_t> keys;
        std::istringstream names(chord);
        for (std::string name; std::getline(names, name, '+');) {
            keys.push_back(KeyFor(name));
        }
        for (const xkb_keycode_t key : keys) {
            SendKey(key, XKB_KEY_DOWN);
        }
        for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
            SendKey(*key, XKB_KEY_UP);
        }
    }

    void Move(std::uint32_t x, std::uint32_t y) {
        if (x >= layoutWidth_ || y >= layoutHeight_) {
            throw std::runtime_error("the point lies outside the layout");
        }
        if (keyboard_ == nullptr) {
            org_kde_kwin_fake_input_pointer_motion_absolute(globals_.fakeInput,
                                                            wl_fixed_from_int(static_cast<int>(x)),
                                                            wl_fixed_from_int(static_cast<int>(y)));
        } else {
            zwlr_virtual_pointer_v1_motion_absolute(pointer_, Milliseconds(), x, y, layoutWidth_,
                                                    layoutHeight_);
            zwlr_virtual_pointer_v1_frame(pointer_);
        }
        Sync();
    }

    void Click(int button) {
        const auto code = kButtons.find(button);
        if (code == kButtons.end()) {
            throw std::runtime_error("no such button");
        }
        for (const std::uint32_t state : {kPressed, kReleased}) {
            if (keyboard_ == nullptr) {
                org_kde_kwin_fake_input_button(globals_.fakeInput, code->second, state);
            } else {
                zwlr_virtual_pointer_v1_button(pointer_, Milliseconds(), code->second, state);
                zwlr_virtual_pointer_v1_frame(pointer_);
            }
            Sync();
        }
    }

private:
    void Sync() {
        if (wl_display_roundtrip(display_.get()) < 0) {
            throw ConnectionLost();
        }
    }

    void CompileKeymap() {
        context_.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
        // No names: the defaults, exactly as a compositor without keyboard settings has them.
        keymap_.reset(
            xkb_keymap_new_from_names(context_.get(), nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS));
        if (!keymap_) {
            throw std::runtime_error("cannot compile the default keymap");
        }
        state_.reset(xkb_state_new(keymap_.get()));
    }

    void UploadKeymap() {
        const Owned<char, FreeText> text(
            xkb_keymap_get_as_string(keymap_.get(), XKB_KEYMAP_FORMAT_TEXT_V1));
        const std::size_t size = std::strlen(text.get()) + 1;
        const int fd = memfd_create("tobrella-keymap", MFD_CLOEXEC);
        if (fd < 0 || write(fd, text.get(), size) != static_cast<ssize_t>(size)) {
            throw std::runtime_error("cannot write the keymap");
        }
        zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                       static_cast<std::uint32_t>(size));
        Sync();
        close(fd);
    }

    // The key whose first level types the keysym.
    xkb_keycode_t KeyFor(const std::string& name) const {
        const auto alias = kModifierNames.find(name);
        const std::string keysymName = alias == kModifierNames.end() ? name : alias->second;
        const xkb_keysym_t wanted = xkb_keysym_from_name(keysymName.c_str(), XKB_KEYSYM_NO_FLAGS);
        if (wanted == XKB_KEY_NoSymbol) {
            throw std::runtime_error("no keysym named " + name);
        }
        for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap_.get());
             key <= xkb_keymap_max_keycode(keymap_.get()); ++key) {
            const xkb_keysym_t* syms = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(keymap_.get(), key, 0, 0, &syms);
            if (count == 1 && syms[0] == wanted) {
                return key;
            }
        }
        throw std::runtime_error("no key types " + name);
    }

    // A virtual keyboard's keys do not move the compositor's modifier state: the keyboard
    // reports it, as a physical keyboard's driver would. Fake input's keys go through the
    // compositor's own keyboard, which keeps the state itself.
    void SendKey(xkb_keycode_t key, xkb_key_direction direction) {
        if (keyboard_ == nullptr) {
            org_kde_kwin_fake_input_keyboard_key(globals_.fakeInput, key - kEvdevOffset,
                                                 direction == XKB_KEY_DOWN ? kPressed : kReleased);
            Sync();
            return;
        }
        zwp_virtual_keyboard_v1_key(keyboard_, Milliseconds(), key - kEvdevOffset,
                                    direction == XKB_KEY_DOWN ? kPressed : kReleased);
        if (xkb_state_update_key(state_.get(), key, direction) != 0) {
            zwp_virtual_keyboard_v1_modifiers(
                keyboard_, xkb_state_serialize_mods(state_.get(), XKB_STATE_MODS_DEPRESSED),
                xkb_state_serialize_mods(state_.get(), XKB_STATE_MODS_LATCHED),
                xkb_state_serialize_mods(state_.get(), XKB_STATE_MODS_LOCKED),
                xkb_state_serialize_layout(state_.get(), XKB_STATE_LAYOUT_EFFECTIVE));
        }
        Sync();
    }

    std::uint32_t layoutWidth_;
    std::uint32_t layoutHeight_;
    Owned<wl_display, wl_display_disconnect> display_;
    Owned<wl_registry, wl_registry_destroy> registry_;
    Globals globals_;
    Owned<xkb_context, xkb_context_unref> context_;
    Owned<xkb_keymap, xkb_keymap_unref> keymap_;
    Owned<xkb_state, xkb_state_unref> state_;
    zwp_virtual_keyboard_v1* keyboard_ = nullptr;
    zwlr_virtual_pointer_v1* pointer_ = nullptr;
};

void Run(Person& person, const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "key") {
        std::string chord;
        if (!(words >> chord)) {
            throw std::runtime_error("key: which key?");
        }
        person.Keys(chord);
        return;
    }
    if (command == "hold") {
        std::string key;
        unsigned milliseconds = 0;
        if (!(words >> key >> milliseconds)) {
            throw std::runtime_error("hold: which key, how long?");
        }
        person.Hold(key, milliseconds);
        return;
    }
    if (command != "move" && command != "click") {
        throw std::runtime_error("no command " + command + ": key, hold, move or click");
    }
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    if (!(words >> x >> y)) {
        throw std::runtime_error(command + ": where?");
    }
    person.Move(x, y);
    if (command == "click") {
        int button = 1;
        words >> button;
        person.Click(button);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " LAYOUT_WIDTH LAYOUT_HEIGHT\n";
        return 2;
    }
    try {
        Person person(std::stoul(argv[1]), std::stoul(argv[2]));
        std::cout << "ready" << std::endl;
        for (std::string line; std::getline(std::cin, line);) {
            try {
                Run(person, line);
                std::cout << "ok" << std::endl;
            } catch (const std::runtime_error& error) {
                std::cout << "error: " << error.what() << std::endl;
            }
        }
    } catch (const std::exception& error) {
        std::cerr << argv[0] << ": " << error.what() << '\n';
        return 1;
    }
    return 0;
}
