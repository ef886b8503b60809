// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Reading a named file whole: what is no ordinary file (a pipe, a device,
// a directory) is a fault at once, never a wait, for the fonts as for the
// word lists.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include "files/ordinary_file.h"
#include "render/font.h"
#include "support.h"

namespace lj {
namespace {

// Runs `check` in a child that a hang ends after a few seconds: "" when
// it held, else what went wrong.
std::string InAChild(const std::function<bool()>& check) {
    const pid_t child = fork();
    if (child < 0) return "cannot fork";
    if (child == 0) {
        alarm(5);
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return "lost the child";
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return "hung";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : "wrong answer";
}

TEST(OrdinaryFileTest, OnlyAnOrdinaryFileIsReadAndNothingWaits) {
    const test::TempDir dir("ordinary_files");
    const std::string fifo = (dir.path / "pipe").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        files::Fault fault;
        int error;
        std::string bytes;
    } cases[] = {
        {(dir.path / "missing").string(), files::Fault::Unreachable, ENOENT, ""},
        {dir.path.string(), files::Fault::Directory, 0, ""},
        {fifo, files::Fault::NotOrdinary, 0, ""},
        {"/dev/zero", files::Fault::NotOrdinary, 0, ""},
        {"/dev/null", files::Fault::NotOrdinary, 0, ""},
        {dir.Write("empty", ""), files::Fault::None, 0, ""},
        {dir.Write("ten", "0123456789"), files::Fault::None, 0, "0123456789"},
        {dir.Write("eleven", "0123456789A"), files::Fault::TooLarge, 0, ""},
        // Its size says 0, as for a file that grows after it was looked at:
        // what is read tells.
        {"/proc/self/status", files::Fault::TooLarge, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto read = [&c] {
            const files::FileRead r = files::ReadOrdinaryFile(c.path, 10);
            return r.fault == c.fault && r.error == c.error && r.bytes == c.bytes;
        };
        EXPECT_EQ(InAChild(read), "");
    }
}

// A font path that is a pipe, a device or a directory: a message that says
// so, at once (the window then ends with status 2).
TEST(OrdinaryFileTest, AFontThatIsNoOrdinaryFileIsAClearError) {
    const test::TempDir dir("ordinary_font");
    const std::string fifo = (dir.path / "font.psf").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string notOrdinary = ": is not an ordinary file (a pipe or a device cannot be a console font)";
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {fifo, fifo + notOrdinary},
        {"/dev/zero", "/dev/zero" + notOrdinary},
        {dir.path.string(), dir.path.string() + ": is a directory, not a console font"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(InAChild([&c] {
                      std::string error;
                      return !vga::LoadFont(c.path, error) && error == c.error;
                  }),
                  "");
    }
}

}  // namespace
}  // namespace lj
