// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Finding and loading the window module.
#include "backends/window/module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <vector>

namespace lj {

std::unique_ptr<Backend> LoadWindow(const WindowOptions& options, std::string& error) {
    constexpr const char* kModule = "letterjagt-window.so";
    std::vector<std::string> places;
    // Beside the program (the build tree), or where it is installed, seen
    // from the installed program: a staged or moved tree finds its own.
    // A place configured as an absolute one is just that.
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        const std::filesystem::path program(std::string(self, static_cast<std::size_t>(n)));
        places.push_back((program.parent_path() / kModule).string());
        places.push_back((program.parent_path() / LJ_MODULE_DIR / kModule).lexically_normal().string());
    }
    std::string looked;
    for (const std::string& path : places) {
        // The first module there is the one: when it cannot be loaded (a
        // library of its own is missing), that is the error to tell.
        if (access(path.c_str(), F_OK) != 0) {
            looked += (looked.empty() ? "" : ", ") + path;
            continue;
        }
        // Never unloaded: the backend's code must outlive it.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (module == nullptr) {
            error = "the window module cannot be loaded (" + std::string(dlerror()) + ")";
            return nullptr;
        }
        auto open = reinterpret_cast<WindowEntry>(dlsym(module, kWindowEntry));
        if (open == nullptr) {
            error = path + " is not the window module";
            return nullptr;
        }
        return std::unique_ptr<Backend>(open(options, error));
    }
    error = "the window module is missing (looked for " + looked + ")";
    return nullptr;
}

}  // namespace lj
