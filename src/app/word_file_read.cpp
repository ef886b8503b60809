// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The word file read from disk: only an ordinary file, never more than the
// parser takes, and every failure as a message with the file's name.
#include "app/word_file_read.h"

#include <cstring>
#include <utility>

#include "console/safe_text.h"
#include "files/ordinary_file.h"

namespace lj {

WordFile ReadWordFile(const std::string& path) {
    const files::FileRead read = files::ReadOrdinaryFile(path, kWordFileMaxBytes);
    const auto fail = [&](const std::string& reason) {
        WordFile file;
        file.fault = ShownSafely(path) + ": " + reason;
        return file;
    };
    switch (read.fault) {
        case files::Fault::None: break;
        case files::Fault::Unreachable: return fail(std::strerror(read.error));
        case files::Fault::Directory: return fail("is a directory, not a file of words");
        case files::Fault::NotOrdinary: return fail("is not an ordinary file (a pipe or a device cannot be a list of words)");
        case files::Fault::TooLarge: return fail("larger than 1 MB; a list of words is far smaller");
        case files::Fault::Unreadable: return fail(std::string("cannot be read: ") + std::strerror(read.error));
    }
    return ParseWordFile(path, read.bytes);
}

bool LoadWordFile(const std::string& path, std::vector<std::string>& words, std::string& report) {
    WordFile file = ReadWordFile(path);
    report = WordFileReport(path, file);
    if (!report.empty()) return false;
    words = std::move(file.words);
    return true;
}

}  // namespace lj
