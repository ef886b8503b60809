// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// An ordinary file read whole, looked at before and after it is opened.
#include "files/ordinary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace lj::files {
namespace {

// Closes the file on every way out.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) close(fd);
    }
};

FileRead Failed(Fault fault, int error = 0) {
    FileRead read;
    read.fault = fault;
    read.error = error;
    return read;
}

}  // namespace

FileRead ReadOrdinaryFile(const std::string& path, std::size_t maxBytes) {
    // Looked at before it is opened: opening a pipe waits for a writer, and
    // opening a device may do something of its own.
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return Failed(Fault::Unreachable, errno);
    if (S_ISDIR(st.st_mode)) return Failed(Fault::Directory);
    if (!S_ISREG(st.st_mode)) return Failed(Fault::NotOrdinary);

    FileDescriptor f{open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)};
    if (f.fd < 0) return Failed(Fault::Unreachable, errno);
    // It may have been replaced in between.
    if (fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) return Failed(Fault::NotOrdinary);
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return Failed(Fault::TooLarge);

    // One byte more than allowed tells a file that grew meanwhile.
    FileRead read;
    read.bytes.resize(maxBytes + 1);
    std::size_t got = 0;
    while (got < read.bytes.size()) {
        const ssize_t n = ::read(f.fd, read.bytes.data() + got, read.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Failed(Fault::Unreadable, errno);
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) return Failed(Fault::TooLarge);
    read.bytes.resize(got);
    return read;
}

}  // namespace lj::files
