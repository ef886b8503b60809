// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The word file read from disk: the files that cannot be a list of words,
// and a file with bad lines, which gives no words at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/word_file_read.h"
#include "support.h"

namespace lj {
namespace {

TEST(WordFileTest, ABadLineInTheFileKeepsNoWord) {
    std::vector<std::string> words{"STAYS"};
    std::string report;
    // Through the file: nothing half-way.
    const test::TempDir dir("word_files");
    EXPECT_FALSE(LoadWordFile(dir.Write("half.txt", "kerstboom\nkat\n"), English(), words, report));
    EXPECT_EQ(words, std::vector<std::string>{"STAYS"});
    EXPECT_NE(report.find(":2: too short"), std::string::npos) << report;
}

TEST(WordFileTest, FilesThatCannotBeAListOfWords) {
    const test::TempDir dir("word_files");
    const std::string missing = (dir.path / "missing.txt").string();
    const std::string fifo = (dir.path / "pipe").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // One word and a long comment: few lines, many bytes.
    std::string big = "kerstboom\n#";
    big.resize(kWordFileMaxBytes + 1, 'x');
    const struct {
        std::string path;
        std::string fault;
    } cases[] = {
        {missing, missing + ": No such file or directory"},
        {(dir.path / "missing" / "w.txt").string(), (dir.path / "missing" / "w.txt").string() + ": No such file or directory"},
        {dir.path.string(), dir.path.string() + ": is a directory, not a file of words"},
        {fifo, fifo + ": is not an ordinary file (a pipe or a device cannot be a list of words)"},
        {"/dev/null", "/dev/null: is not an ordinary file (a pipe or a device cannot be a list of words)"},
        {dir.Write("big.txt", big), dir.path.string() + "/big.txt: larger than 1 MB; a list of words is far smaller"},
        {dir.Write("long.txt", std::string(100'001, '\n')),
         dir.path.string() + "/long.txt: more than 100000 lines; a list of words is far shorter"},
        {dir.Write("empty.txt", ""),
         dir.path.string() + "/empty.txt: no words in it (only blank lines and lines starting with #)"},
        {dir.Write("comments.txt", "# nog leeg\n"),
         dir.path.string() + "/comments.txt: no words in it (only blank lines and lines starting with #)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::vector<std::string> words;
        std::string report;
        EXPECT_FALSE(LoadWordFile(c.path, English(), words, report));
        EXPECT_EQ(report, "letterjagt: " + c.fault + "\n");
        EXPECT_TRUE(words.empty());
    }
    // Exactly 1 MB is still a list.
    std::vector<std::string> words;
    std::string report;
    big.pop_back();
    EXPECT_TRUE(LoadWordFile(dir.Write("just.txt", big), English(), words, report)) << report;
    EXPECT_EQ(words, std::vector<std::string>{"KERSTBOOM"});
}

TEST(WordFileTest, AFileThatMayNotBeRead) {
    const test::TempDir dir("word_files");
    const std::string path = dir.Write("secret.txt", "kerstboom\n");
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    const auto load = [&path] {
        std::vector<std::string> words;
        std::string report;
        return !LoadWordFile(path, English(), words, report) && report == "letterjagt: " + path + ": Permission denied\n";
    };
    if (geteuid() != 0) {
        EXPECT_TRUE(load());
        return;
    }
    // Root reads every file: try it as nobody.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(setgid(65534) == 0 && setuid(65534) == 0 && load() ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(WordFileTest, TheFileNameIsShownSafelyToo) {
    const test::TempDir dir("word_files");
    const std::string name = (dir.path / "a\x1B]0;gotcha\x07\xE9.txt").string();
    std::vector<std::string> words;
    std::string report;
    EXPECT_FALSE(LoadWordFile(name, English(), words, report));
    EXPECT_TRUE(test::SafeOnATerminal(report));
    EXPECT_NE(report.find("a\\x1B]0;gotcha\\x07\\xE9.txt: No such file"), std::string::npos) << report;
    std::ofstream(name) << "kat\n";
    EXPECT_FALSE(LoadWordFile(name, English(), words, report));
    EXPECT_TRUE(test::SafeOnATerminal(report));
    EXPECT_NE(report.find("a\\x1B]0;gotcha\\x07\\xE9.txt:1: too short"), std::string::npos) << report;
}

}  // namespace
}  // namespace lj
