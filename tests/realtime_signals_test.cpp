// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The real backends' signal relay in this process: what it leaves of the
// handlers it found, the signals that were ignored when it came, and the
// status of an end that cannot wait.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "backends/realtime/realtime_signals.h"

namespace lj::realtime {
namespace {

void HandlerOfOurOwn(int) {}

// What a program asks for; the C library adds flags of its own (the
// return path of a handler) whenever it sets one, even the default.
constexpr int kChosenFlags =
    static_cast<int>(SA_RESTART | SA_NODEFER | SA_RESETHAND | SA_ONSTACK | SA_SIGINFO | SA_NOCLDSTOP | SA_NOCLDWAIT);

bool Catchable(int sig) { return sig != SIGKILL && sig != SIGSTOP && sigaction(sig, nullptr, nullptr) == 0; }

struct Disposition {
    void (*handler)(int) = SIG_DFL;
    int flags = 0;
    std::vector<int> mask;  // the signals blocked while it runs
    bool operator==(const Disposition&) const = default;
};

Disposition DispositionOf(int sig) {
    struct sigaction now {};
    sigaction(sig, nullptr, &now);
    Disposition d{now.sa_handler, now.sa_flags & kChosenFlags, {}};
    for (int s = 1; s <= SIGRTMAX; ++s) {
        if (Catchable(s) && sigismember(&now.sa_mask, s) == 1) d.mask.push_back(s);
    }
    return d;
}

// A handler of the test's own also blocks SIGUSR2, a mask to come back too.
void Set(int sig, void (*handler)(int), int flags = 0) {
    struct sigaction act {};
    act.sa_handler = handler;
    sigemptyset(&act.sa_mask);
    if (handler != SIG_IGN && handler != SIG_DFL) sigaddset(&act.sa_mask, SIGUSR2);
    act.sa_flags = flags;
    sigaction(sig, &act, nullptr);
}

std::string Name(int sig) { return std::to_string(sig) + " (" + strsignal(sig) + ")"; }

// Every disposition and the signal stack as they were before the test.
class SignalRelayTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int sig = 1; sig <= SIGRTMAX; ++sig) {
            if (!Catchable(sig)) continue;
            saved_.push_back({sig, {}});
            sigaction(sig, nullptr, &saved_.back().second);
        }
        sigaltstack(nullptr, &stack_);
    }
    void TearDown() override {
        for (const auto& [sig, action] : saved_) sigaction(sig, &action, nullptr);
        sigaltstack(&stack_, nullptr);
    }

private:
    std::vector<std::pair<int, struct sigaction>> saved_;
    stack_t stack_{};
};

// A backend that closes leaves the process's signals as it found them: the
// program's own handlers, the defaults, what was ignored, and the stack the
// handlers ran on. Twice, as when a second window opens after the first.
TEST_F(SignalRelayTest, TheHandlersFoundComeBackWhenTheRelayGoes) {
    Set(SIGINT, HandlerOfOurOwn, SA_RESTART);
    Set(SIGWINCH, HandlerOfOurOwn);
    Set(SIGSEGV, HandlerOfOurOwn, SA_NODEFER);
    Set(SIGUSR1, HandlerOfOurOwn);
    Set(SIGRTMIN + 2, HandlerOfOurOwn, SA_RESTART);
    Set(SIGPIPE, SIG_IGN);
    for (const int sig : {SIGTERM, SIGHUP, SIGRTMAX}) Set(sig, SIG_DFL);
    std::vector<Disposition> before(static_cast<std::size_t>(SIGRTMAX + 1));
    for (int sig = 1; sig <= SIGRTMAX; ++sig) {
        if (Catchable(sig)) before[static_cast<std::size_t>(sig)] = DispositionOf(sig);
    }
    stack_t stackBefore{};
    sigaltstack(nullptr, &stackBefore);

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("relay " + std::to_string(round));
        {
            const SignalRelay relay;
            // The relay has taken them over meanwhile.
            for (const int sig : {SIGINT, SIGWINCH, SIGSEGV, SIGUSR1, SIGRTMIN + 2, SIGTERM, SIGHUP, SIGRTMAX}) {
                EXPECT_NE(DispositionOf(sig).handler, before[static_cast<std::size_t>(sig)].handler) << Name(sig);
            }
        }
        for (int sig = 1; sig <= SIGRTMAX; ++sig) {
            if (Catchable(sig)) {
                EXPECT_EQ(DispositionOf(sig), before[static_cast<std::size_t>(sig)]) << Name(sig);
            }
        }
        stack_t stack{};
        sigaltstack(nullptr, &stack);
        EXPECT_EQ(stack.ss_sp, stackBefore.ss_sp);
        EXPECT_EQ(stack.ss_size, stackBefore.ss_size);
        EXPECT_EQ(stack.ss_flags, stackBefore.ss_flags);
    }
}

// A program started with signals ignored (nohup ignores SIGHUP; a shell
// script's `&` SIGINT and SIGQUIT) keeps them ignored. Only those that do
// nothing by default but the game needs, and the faults that the kernel
// delivers whatever the disposition says, are caught anyway.
TEST_F(SignalRelayTest, ASignalIgnoredAtTheStartStaysIgnored) {
    struct Case {
        int sig;
        bool caught;
    };
    const Case cases[] = {
        // Relayed to the backend's wait.
        {SIGINT, false},
        {SIGTERM, false},
        {SIGHUP, false},
        {SIGTSTP, false},
        {SIGWINCH, true},
        {SIGCONT, true},
        // Ending the process, the terminal given back first.
        {SIGQUIT, false},
        {SIGPIPE, false},
        {SIGALRM, false},
        {SIGUSR1, false},
        {SIGXFSZ, false},
        {SIGRTMIN, false},
        {SIGRTMAX, false},
        // Faults.
        {SIGSEGV, true},
        {SIGBUS, true},
        {SIGFPE, true},
        {SIGILL, true},
        {SIGABRT, true},
    };
    for (const Case& c : cases) Set(c.sig, SIG_IGN);
    {
        SignalRelay relay;
        for (const Case& c : cases) EXPECT_EQ(DispositionOf(c.sig).handler == SIG_IGN, !c.caught) << Name(c.sig);
        // Nothing reaches the backend of what stays ignored (one of SIGINT,
        // SIGTERM and SIGHUP only: a second would end the process).
        for (const int sig : {SIGHUP, SIGTSTP, SIGWINCH}) raise(sig);
        EXPECT_EQ(relay.Take(), std::vector<int>{SIGWINCH});
    }
    for (const Case& c : cases) EXPECT_EQ(DispositionOf(c.sig).handler, SIG_IGN) << Name(c.sig);
}

// An end that cannot wait (the display gone under the window, in the
// middle of Xlib) ends the process at once with the status of what ended
// the program: a signal that came, else the end a backend chose first,
// else its own; with the message that goes with it, as main() writes one.
TEST_F(SignalRelayTest, AnEndThatCannotWaitKeepsTheStatusOfItsCause) {
    struct Case {
        const char* name;
        void (*before)();
        int status;
        std::string said;
    };
    const Case cases[] = {
        {"nothing before", [] {}, 129, "letterjagt: the connection to the display was lost\n"},
        {"SIGTERM", [] { raise(SIGTERM); }, 143, ""},
        {"the window closed", [] { SignalRelay::ChooseEnd(0, ""); }, 0, ""},
        {"the window destroyed, then closed",
         [] {
             SignalRelay::ChooseEnd(129, "the game's window was destroyed");
             SignalRelay::ChooseEnd(0, "");
         },
         129, "letterjagt: the game's window was destroyed\n"},
        {"the window closed, then SIGHUP",
         [] {
             SignalRelay::ChooseEnd(0, "");
             raise(SIGHUP);
         },
         129, ""},
    };
    for (const Case& c : cases) {
        int said[2];
        ASSERT_EQ(pipe(said), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            dup2(said[1], STDERR_FILENO);
            const SignalRelay relay;
            c.before();
            SignalRelay::EndNow(129, "the connection to the display was lost");
        }
        close(said[1]);
        std::string text;
        char buffer[256];
        for (ssize_t n; (n = read(said[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
        close(said[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << c.name;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.name;
        EXPECT_EQ(text, c.said) << c.name;
    }
}

}  // namespace
}  // namespace lj::realtime
