// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The word file read from disk: only an ordinary file, never more than the
// parser takes, and every failure as a message with the file's name.
#include "word_file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "console/safe_text.h"

namespace lj {
namespace {

// Closes the file on every way out.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) close(fd);
    }
};

}  // namespace

WordFile ReadWordFile(const std::string& path) {
    WordFile file;
    const std::string shownName = ShownSafely(path);
    const auto fail = [&](const std::string& reason) {
        file.fault = shownName + ": " + reason;
        return file;
    };
    // Looked at before it is opened: opening a device or a pipe may wait
    // or do something of its own.
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return fail(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return fail("is a directory, not a file of words");
    if (!S_ISREG(st.st_mode)) return fail("is not an ordinary file (a pipe or a device cannot be a list of words)");

    FileDescriptor f{open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)};
    if (f.fd < 0) return fail(std::strerror(errno));
    // It may have been replaced in between.
    if (fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) return fail("is not an ordinary file");
    if (static_cast<std::uintmax_t>(st.st_size) > kWordFileMaxBytes)
        return fail("larger than 1 MB; a list of words is far smaller");

    // One byte more than allowed tells a file that grew meanwhile.
    std::string bytes(kWordFileMaxBytes + 1, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = read(f.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(std::string("cannot be read: ") + std::strerror(errno));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return ParseWordFile(path, bytes);
}

bool LoadWordFile(const std::string& path, std::vector<std::string>& words, std::string& report) {
    WordFile file = ReadWordFile(path);
    report = WordFileReport(path, file);
    if (!report.empty()) return false;
    words = std::move(file.words);
    return true;
}

}  // namespace lj
