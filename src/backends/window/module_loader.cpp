// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Finding and loading the window module.
#include "backends/window/module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <vector>

namespace lj {

std::unique_ptr<Backend> LoadWindow(const WindowOptions& options, std::string& error) {
    constexpr const char* kModule = "letterjagt-window.so";
    std::vector<std::string> places;
    // Beside the program (the build tree), or where it is installed, seen
    // from the installed program.
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        std::string dir(self, static_cast<std::size_t>(n));
        dir.resize(dir.rfind('/') + 1);
        places.push_back(dir + kModule);
#ifdef LJ_MODULE_FROM_PROGRAM
        places.push_back(dir + LJ_MODULE_FROM_PROGRAM + "/" + kModule);
#endif
    }
    std::string why;
    for (const std::string& path : places) {
        // Never unloaded: the backend's code must outlive it.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (module == nullptr) {
            if (why.empty()) why = dlerror();
            continue;
        }
        auto open = reinterpret_cast<WindowEntry>(dlsym(module, kWindowEntry));
        if (open == nullptr) {
            why = path + " is not the window module";
            continue;
        }
        return std::unique_ptr<Backend>(open(options, error));
    }
    error = "the window module is missing (" + why + ")";
    return nullptr;
}

}  // namespace lj
