// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Gamepads in the window, with SDL's virtual joysticks on its offscreen
// video driver: pads pressed in the search buzz for their players, a fourth
// only clicks, player 1's pad is the menus' keys, unplugging keeps the
// others' players, a buzzer set splits into handsets, a wait looks at pads
// only while one is connected, and three players play a round with pads,
// typing only the word.
#include <gtest/gtest.h>

#include <SDL.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/realtime/realtime_clock.h"
#include "backends/window/window.h"
#include "backends/window/window_pads.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/screen_dump.h"
#include "game/program.h"
#include "render/png.h"
#include "screens_shown.h"
#include "state/game_state.h"
#include "support.h"

namespace lj {
namespace {

constexpr std::int64_t kMs = 1'000'000;

#if SDL_VERSION_ATLEAST(2, 24, 0)
constexpr bool kVirtualPads = true;
#else
constexpr bool kVirtualPads = false;  // no virtual pads with USB numbers
#endif

// A pad of SDL's making, plugged in for as long as it lives: a game
// controller, or a joystick of numbered buttons with USB numbers and a name.
class VirtualPad {
public:
    VirtualPad() : VirtualPad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_BUTTON_MAX, 0, 0, "Virtual controller") {}
    VirtualPad(SDL_JoystickType type, int buttons, Uint16 vendor, Uint16 product, const char* name) {
#if SDL_VERSION_ATLEAST(2, 24, 0)
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = static_cast<Uint16>(type);
        desc.nbuttons = static_cast<Uint16>(buttons);
        desc.vendor_id = vendor;
        desc.product_id = product;
        desc.name = name;
        if (type == SDL_JOYSTICK_TYPE_GAMECONTROLLER) desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) return;
        id_ = SDL_JoystickGetDeviceInstanceID(index);
        handle_ = SDL_JoystickOpen(index);
#else
        (void)type, (void)buttons, (void)vendor, (void)product, (void)name;
#endif
    }
    static VirtualPad Joystick(int buttons, Uint16 vendor = 0x1234, Uint16 product = 0x0001, const char* name = "Stick") {
        return VirtualPad(SDL_JOYSTICK_TYPE_UNKNOWN, buttons, vendor, product, name);
    }
    VirtualPad(VirtualPad&& other) noexcept : id_(other.id_), handle_(other.handle_) { other.handle_ = nullptr; }
    VirtualPad& operator=(VirtualPad&&) = delete;
    ~VirtualPad() { Unplug(); }

    bool Plugged() const { return handle_ != nullptr; }
    void Set(int button, bool down) { SDL_JoystickSetVirtualButton(handle_, button, down ? 1 : 0); }
    void Unplug() {
        if (handle_ == nullptr) return;
        SDL_JoystickClose(handle_);
        handle_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
        }
    }

private:
    SDL_JoystickID id_ = -1;
    SDL_Joystick* handle_ = nullptr;
};

class WindowPadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kVirtualPads) GTEST_SKIP() << "SDL before 2.24 has no virtual pads with USB numbers";
        // SDL_VIDEODRIVER=x11 plays them in a real window (under Xvfb, say).
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        options_.clock = [this] { return now_ += step_; };
        std::string error;
        backend_ = WindowBackend::Open(options_, error);
        if (!backend_) GTEST_SKIP() << "no window can be opened here: " << error;
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) GTEST_SKIP() << "SDL has no game controllers here";
    }

    VirtualPad Plug(VirtualPad pad) {
        EXPECT_TRUE(pad.Plugged()) << SDL_GetError();
        Keys();  // the window takes it in
        return pad;
    }
    std::vector<std::string> Keys() {
        std::vector<std::string> keys;
        backend_->ReadKeys(keys);
        return keys;
    }
    // Presses a button and lets it go; what the window gave for it.
    std::string Tap(VirtualPad& pad, int button) {
        pad.Set(button, true);
        std::vector<std::string> keys = Keys();
        pad.Set(button, false);
        for (std::string& k : Keys()) keys.push_back(std::move(k));
        return test::Printable(keys);
    }

    WindowOptions options_;
    std::int64_t now_ = 5'000 * kMs;
    std::int64_t step_ = 0;
    std::unique_ptr<WindowBackend> backend_;
};

using test::Printable;

TEST_F(WindowPadsTest, PadsPressedInTheSearchBuzzForTheirPlayersAFourthClicks) {
    VirtualPad a = Plug(VirtualPad());
    VirtualPad b = Plug(VirtualPad());
    VirtualPad stick = Plug(VirtualPad::Joystick(12));
    VirtualPad d = Plug(VirtualPad());
    backend_->Awaiting(Awaited::PlayerKeys);
    EXPECT_EQ(Tap(b, SDL_CONTROLLER_BUTTON_A), Printable({"1"}));
    EXPECT_EQ(Tap(a, SDL_CONTROLLER_BUTTON_Y), Printable({"2"}));
    EXPECT_EQ(Tap(stick, 11), Printable({"3"}));  // a joystick SDL knows no controller of
    EXPECT_EQ(Tap(d, SDL_CONTROLLER_BUTTON_DPAD_UP), Printable({"4"}));
    EXPECT_EQ(Tap(b, SDL_CONTROLLER_BUTTON_START), Printable({"1"}));  // any button, once
    EXPECT_EQ(Tap(stick, 0), Printable({"3"}));

    // Pressed together: in the order seen, each once.
    a.Set(SDL_CONTROLLER_BUTTON_B, true);
    b.Set(SDL_CONTROLLER_BUTTON_B, true);
    std::vector<std::string> both = Keys();
    std::sort(both.begin(), both.end());
    EXPECT_EQ(Printable(both), Printable({"1", "2"}));
    EXPECT_EQ(Printable(Keys()), "") << "held: no more";
}

TEST_F(WindowPadsTest, OutsideTheSearchPlayerOnesPadIsTheMenusKeys) {
    VirtualPad a = Plug(VirtualPad());
    VirtualPad b = Plug(VirtualPad());
    struct Case {
        int button;
        std::string key;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_A, "1"},         {SDL_CONTROLLER_BUTTON_B, "2"},
        {SDL_CONTROLLER_BUTTON_X, "3"},         {SDL_CONTROLLER_BUTTON_START, key::Enter},
        {SDL_CONTROLLER_BUTTON_BACK, key::Esc}, {SDL_CONTROLLER_BUTTON_Y, ""},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Tap(b, c.button), Printable({c.key})) << "button " << c.button;
    EXPECT_EQ(Tap(a, SDL_CONTROLLER_BUTTON_A), "") << "player 2's pad";
    backend_->Awaiting(Awaited::PlayerKeys);
    EXPECT_EQ(Tap(a, SDL_CONTROLLER_BUTTON_A), Printable({"2"}));
    backend_->Awaiting(Awaited::MenuKeys);
    EXPECT_EQ(Tap(b, SDL_CONTROLLER_BUTTON_START), Printable({key::Enter}));

    // A joystick as player 1: its first three buttons.
    b.Unplug();
    VirtualPad stick = Plug(VirtualPad::Joystick(8));
    const std::string keys[] = {"1", "2", "3", ""};
    for (int button = 0; button < 4; ++button) EXPECT_EQ(Tap(stick, button), Printable({keys[button]})) << button;
}

TEST_F(WindowPadsTest, UnpluggingAndPluggingInAgainKeepsTheOrder) {
    std::vector<VirtualPad> pads;
    for (int i = 0; i < 3; ++i) pads.push_back(Plug(VirtualPad()));
    backend_->Awaiting(Awaited::PlayerKeys);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Tap(pads[static_cast<std::size_t>(i)], 0), Printable({std::to_string(i + 1)}));

    pads[1].Unplug();
    Keys();
    EXPECT_EQ(Tap(pads[2], 0), Printable({"3"}));
    EXPECT_EQ(Tap(pads[0], 0), Printable({"1"}));
    VirtualPad again = Plug(VirtualPad());
    VirtualPad fourth = Plug(VirtualPad());
    EXPECT_EQ(Tap(again, 0), Printable({"2"}));
    EXPECT_EQ(Tap(fourth, 0), Printable({"4"}));
    EXPECT_EQ(Tap(pads[2], 0), Printable({"3"}));
}

TEST_F(WindowPadsTest, ABuzzerSetByItsUsbNumbersIsFourPads) {
    VirtualPad buzz = Plug(VirtualPad::Joystick(20, 0x054c, 0x0002, "Logitech Buzz(tm) Controller V1"));
    backend_->Awaiting(Awaited::PlayerKeys);
    EXPECT_EQ(Tap(buzz, 10), Printable({"1"}));  // the third handset's red buzzer
    EXPECT_EQ(Tap(buzz, 4), Printable({"2"}));   // the first one's blue button
    EXPECT_EQ(Tap(buzz, 16), Printable({"3"}));
    EXPECT_EQ(Tap(buzz, 7), Printable({"4"}));
    EXPECT_EQ(Tap(buzz, 12), Printable({"1"}));
    backend_->Awaiting(Awaited::MenuKeys);
    EXPECT_EQ(Tap(buzz, 11), Printable({"2"}));  // player 1's own second button
    EXPECT_EQ(Tap(buzz, 1), "");
}

// A wait looks at the pads by itself only while a pad that cannot wake it
// is connected (SDL's virtual ones have no device node): once a frame.
TEST_F(WindowPadsTest, AWaitLooksAtThePadsOnlyWhileOneIsConnected) {
    win::Pads pads;
    const auto take = [&pads] {
        std::vector<std::string> keys;
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_JOYDEVICEADDED, SDL_CONTROLLERDEVICEREMAPPED) > 0)
            pads.Handle(e, Awaited::PlayerKeys, keys);
        return keys;
    };
    take();
    const std::int64_t now = realtime::StartOfFrame(700) + 3 * kMs;
    std::vector<pollfd> fds;
    pads.Watch(fds, now);
    EXPECT_FALSE(pads.Looking(now));
    EXPECT_EQ(pads.NextLook(now), realtime::kNeverNs);
    {
        VirtualPad pad;
        take();
        EXPECT_TRUE(pads.Looking(now));
        EXPECT_EQ(pads.NextLook(now), realtime::StartOfFrame(701));
        pad.Set(0, true);
        EXPECT_EQ(take(), std::vector<std::string>{"1"});
    }
    take();
    EXPECT_FALSE(pads.Looking(now));
    EXPECT_EQ(pads.NextLook(now), realtime::kNeverNs);
    std::vector<pollfd> after;
    pads.Watch(after, now);
    EXPECT_EQ(after.size(), fds.size()) << "no descriptor is left behind";
}

// A folder of its own standing in for /dev/input, and pipes standing in
// for the pads' device nodes.
class PadWakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/lj_pad_wake_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        devices_ = name;
    }
    void TearDown() override { std::filesystem::remove_all(devices_); }

    // What a wait at `now` watches for the pads, polled without waiting;
    // true when it would have woken.
    static bool Wakes(win::PadWake& wake, std::int64_t now) {
        std::vector<pollfd> fds;
        wake.Watch(fds, now);
        const bool woken = poll(fds.data(), fds.size(), 0) > 0;
        if (woken) wake.Reported(fds, now);
        return woken;
    }

    std::string devices_;
};

// A pad that reports every millisecond (many do over hidraw, moved or not)
// wakes the window once a frame, not at every report, and what it said is
// taken in each time.
TEST_F(PadWakeTest, ANoisyPadWakesTheWindowOnceAFrame) {
    win::PadWake wake(devices_);
    int pad[2];
    ASSERT_EQ(pipe2(pad, O_NONBLOCK | O_CLOEXEC), 0);
    wake.Add(7, pad[0]);
    const std::int64_t start = realtime::StartOfFrame(700);
    int wakes = 0;
    for (std::int64_t ms = 0; ms < 1000; ++ms) {
        const std::int64_t now = start + ms * kMs;
        ASSERT_EQ(write(pad[1], "report", 6), 6);
        if (!Wakes(wake, now)) continue;
        ++wakes;
        EXPECT_EQ(wake.NextLook(now), realtime::StartOfFrame(realtime::FramesIn(now) + 1)) << "rests till the next frame";
        char left = 0;
        EXPECT_EQ(read(pad[0], &left, 1), -1) << "all taken in";
    }
    EXPECT_GE(wakes, 69);
    EXPECT_LE(wakes, 71) << "70 frames a second";
    EXPECT_FALSE(wake.Looking(start + 1000 * kMs));
    close(pad[1]);
}

// A device plugged in shows in the folder first: from then on SDL is
// asked about the pads every frame for a while (udev sets the device up a
// moment later), so the new pad is seen at once; without a change, and
// once the while is over, nothing is asked.
TEST_F(PadWakeTest, APlugInIsLookedForAtOnce) {
    win::PadWake wake(devices_);
    const std::int64_t now = realtime::StartOfFrame(1400) + 2 * kMs;
    EXPECT_FALSE(Wakes(wake, now));
    EXPECT_FALSE(wake.Looking(now));
    EXPECT_EQ(wake.NextLook(now), realtime::kNeverNs);
    std::ofstream(devices_ + "/event7").put('\n');
    EXPECT_TRUE(Wakes(wake, now));
    for (const std::int64_t later : {now, now + 1000 * kMs, now + 3000 * kMs}) {
        EXPECT_TRUE(wake.Looking(later));
        EXPECT_EQ(wake.NextLook(later), realtime::StartOfFrame(realtime::FramesIn(later) + 1));
    }
    EXPECT_FALSE(Wakes(wake, now + kMs)) << "the change is taken in";
    EXPECT_FALSE(wake.Looking(now + 4000 * kMs));
}

// The whole program in the window, played step by step: each step is
// taken once the screen shows what it waits for.
struct Step {
    HeadlessBackend::ScreenTest when;
    std::function<void()> act;
};
class Table final : public ForwardingBackend {
public:
    using ForwardingBackend::ForwardingBackend;
    void Present(const ScreenImage& s) override {
        shown = s;
        ForwardingBackend::Present(s);
    }
    void ToneScheduled(const ToneEvent& t) override { tones.push_back(t); }
    void WaitUntil(SubTicks deadline) override {
        // A button pressed at the wait before is let go; the next step
        // is taken once the screen shows what it waits for. A menu waits
        // for a key only, and a pad's press may give none: the window
        // waits a tick at most, and the console simply asks again.
        // A step that never comes fails the test rather than hanging it.
        if (Now() > StartOfTick(SecondsToTicks(600))) throw ProgramEnd(99, "steps not taken");
        if (held) {
            // Let go before the next step: SDL must see it up before
            // the same button can be pressed again.
            held();
            held = nullptr;
        } else if (!steps.empty() && steps.front().when(shown)) {
            steps.front().act();
            steps.erase(steps.begin());
        }
        ForwardingBackend::WaitUntil(std::min(deadline, Now() + kSubTicksPerTick));
    }
    void Tap(VirtualPad& pad, int button) {
        pad.Set(button, true);
        held = [&pad, button] { pad.Set(button, false); };
    }
    void Type(const std::string& text) {
        for (const char c : text) {
            SDL_Event e{};
            e.type = SDL_TEXTINPUT;
            e.text.text[0] = c;
            SDL_PushEvent(&e);
        }
    }
    void Press(SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    }
    // Closes the window, which ends the program.
    static void Close() {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
    // The program through the steps, which must all be taken.
    void Play(Console& con, GameState& gs) {
        try {
            EXPECT_EQ(RunProgram(con, gs), 0);
        } catch (const ProgramEnd& e) {
            ADD_FAILURE() << e.what() << ": " << steps.size() << " left\n" << DumpText(shown);
        }
        EXPECT_TRUE(steps.empty()) << steps.size() << " steps not taken";
    }

    std::vector<Step> steps;
    std::function<void()> held;
    ScreenImage shown;
    std::vector<ToneEvent> tones;
    std::optional<ScreenImage> answering;
    std::size_t clicksBeforeTheBuzz = 0;
};

// Three players, each with a pad, play a round in the window: the first
// pad chooses in the menus, the others take players 2 and 3 by a press, a
// fourth pad clicks, the first to buzz answers and types the word, and the
// window is closed. The keyboard only types the word and its Enter.
TEST_F(WindowPadsTest, ThreePlayersPlayARoundWithPadsTypingOnlyTheWord) {
    step_ = 20 * kMs;
    VirtualPad first = Plug(VirtualPad());
    VirtualPad second = Plug(VirtualPad());
    VirtualPad third = Plug(VirtualPad::Joystick(10));
    VirtualPad fourth = Plug(VirtualPad());
    GameState gs;
    Table table(*backend_);
    Console con(table);
    const auto clicks = [&table] {
        return static_cast<std::size_t>(
            std::count_if(table.tones.begin(), table.tones.end(), [](const ToneEvent& t) { return t.hz == 200; }));
    };
    const auto& searching = test::kSearching;
    table.steps = {
        {test::kMainMenu, [&] { table.Tap(first, SDL_CONTROLLER_BUTTON_A); }},    // 1: play
        {test::kCountMenu, [&] { table.Tap(second, SDL_CONTROLLER_BUTTON_Y); }},  // takes player 2, nothing else
        {test::kCountMenu, [&] { table.Tap(third, 4); }},                         // player 3
        {test::kCountMenu, [&] { table.Tap(first, SDL_CONTROLLER_BUTTON_X); }},   // 3 players
        {test::kLevelMenu, [&] { table.Tap(first, SDL_CONTROLLER_BUTTON_A); }},   // level 1
        {searching, [&] { table.Tap(fourth, SDL_CONTROLLER_BUTTON_A); }},         // only clicks
        {searching, [&] { table.clicksBeforeTheBuzz = clicks(); }},
        {searching,
         [&] {
             // Player 3 presses first, player 2 a moment later, before the
             // game looks: SDL has taken in the first press already.
             table.Tap(third, 7);
             SDL_PumpEvents();
             second.Set(SDL_CONTROLLER_BUTTON_A, true);
         }},
        {test::kAnswerBox,
         [&] {
             table.answering = table.shown;
             table.Type(test::SmallLetters(gs.HiddenWord));
             table.Press(SDLK_RETURN);
         }},
        {[&gs](const ScreenImage&) { return gs.Score[3] > 0; },  // the round is scored
         [&] {
             second.Set(SDL_CONTROLLER_BUTTON_A, false);
             Table::Close();
         }},
    };
    table.Play(con, gs);
    ASSERT_TRUE(table.answering.has_value());
    EXPECT_EQ(test::RowText(*table.answering, 19, 26, 8), "Speler 3");
    EXPECT_EQ(table.clicksBeforeTheBuzz, 1u) << "the fourth pad's click";
    EXPECT_TRUE(gs.AnswerCorrect);
    EXPECT_EQ(gs.Buzzer, 3);
    EXPECT_GT(gs.Score[3], 0);
    EXPECT_EQ(gs.Score[1] + gs.Score[2], 0);
    if (const char* path = std::getenv("LJ_WINDOW_PADS_PICTURE")) {
        // What the window showed last, for a reader.
        int w = 0;
        int h = 0;
        const vga::Picture shown = backend_->Shown(w, h);
        const std::vector<std::uint8_t> png = vga::EncodePng(shown, w, h);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
}

// A pad is a buzzer, not a typewriter: player 1 plays with his pad, and
// while he types the word he presses it again and again, Start and Back
// too. None of it lands in the word, ends it or opens the abort prompt:
// the word typed wins the round. The window's title said for a moment
// which pad is which player.
TEST_F(WindowPadsTest, PlayerOnesPadPressedWhileHeTypesChangesNothing) {
    step_ = 20 * kMs;
    VirtualPad pad = Plug(VirtualPad());
    GameState gs;
    Table table(*backend_);
    Console con(table);
    std::string titleAfterThePress;
    table.steps = {
        {test::kMainMenu,
         [&] {
             table.Tap(pad, SDL_CONTROLLER_BUTTON_A);  // 1: play, and the pad is player 1
         }},
        {test::kCountMenu,
         [&] {
             titleAfterThePress = backend_->Title();
             table.Tap(pad, SDL_CONTROLLER_BUTTON_A);  // 1 player
         }},
        {test::kLevelMenu, [&] { table.Tap(pad, SDL_CONTROLLER_BUTTON_A); }},  // level 1
        {test::kSearching, [&] { table.Tap(pad, SDL_CONTROLLER_BUTTON_A); }},  // buzz
    };
    // In the answer box: a letter, then a press of the pad, letter by
    // letter; the Enter at the end is the keyboard's.
    const int presses[] = {SDL_CONTROLLER_BUTTON_A,     SDL_CONTROLLER_BUTTON_B,    SDL_CONTROLLER_BUTTON_X,
                           SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_Y};
    for (std::size_t typed = 0; typed < 20; ++typed) {
        table.steps.push_back({[&gs, typed](const ScreenImage& s) {
                                   // (Steps past the word's end are none.)
                                   return typed > gs.HiddenWord.size() ||
                                          (test::kAnswerBox(s) &&
                                           test::RowText(s, 21, 28, static_cast<int>(typed)) == gs.HiddenWord.substr(0, typed));
                               },
                               [&table, &gs, &pad, &presses, typed] {
                                   if (typed > gs.HiddenWord.size()) return;
                                   if (typed == gs.HiddenWord.size()) {
                                       table.Press(SDLK_RETURN);
                                       return;
                                   }
                                   table.Type(test::SmallLetters(gs.HiddenWord.substr(typed, 1)));
                                   table.Tap(pad, presses[typed % std::size(presses)]);
                               }});
    }
    table.steps.push_back({[&gs](const ScreenImage&) { return gs.Score[1] > 0; }, Table::Close});
    table.Play(con, gs);
    EXPECT_TRUE(gs.AnswerCorrect);
    EXPECT_GT(gs.Score[1], 0);
    EXPECT_EQ(titleAfterThePress, "LETTERJAGT: Gamepad 1 is Speler 1");
    EXPECT_EQ(backend_->Title(), "LETTERJAGT") << "the news is gone again";
}

}  // namespace
}  // namespace lj
