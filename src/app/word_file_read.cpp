// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The word file read from disk: only an ordinary file, never more than the
// parser takes, and every failure as a message with the file's name.
#include "app/word_file_read.h"

#include <cstring>
#include <utility>

#include "console/messages.h"
#include "console/safe_text.h"
#include "files/ordinary_file.h"

namespace lj {

WordFile ReadWordFile(const std::string& path, const Messages& m) {
    const files::FileRead read = files::ReadOrdinaryFile(path, kWordFileMaxBytes);
    const auto fail = [&](std::string fault) {
        WordFile file;
        file.fault = std::move(fault);
        return file;
    };
    const std::string name = ShownName(path);
    switch (read.fault) {
        case files::Fault::None: break;
        case files::Fault::Unreachable: return fail(name + ": " + std::strerror(read.error));
        case files::Fault::Directory: return fail(Format(m.Text("%s: is a directory, not a file of words"), {name}));
        case files::Fault::NotOrdinary:
            return fail(Format(m.Text("%s: is not an ordinary file (a pipe or a device cannot be a list of words)"), {name}));
        case files::Fault::TooLarge: return fail(TooLargeFault(path, m));
        case files::Fault::Unreadable: return fail(Format(m.Text("%s: cannot be read: %s"), {name, std::strerror(read.error)}));
    }
    return ParseWordFile(path, read.bytes, m);
}

bool LoadWordFile(const std::string& path, const Messages& m, std::vector<std::string>& words, std::string& report) {
    WordFile file = ReadWordFile(path, m);
    report = WordFileReport(path, file, m);
    if (!report.empty()) return false;
    words = std::move(file.words);
    return true;
}

}  // namespace lj
