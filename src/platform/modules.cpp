/*
 * Finds a shared object from the running program's own location, loads it and looks up one symbol
 * in it, reporting failure as null with a message.
 */
#include "platform/modules.h"

#include <dlfcn.h>
#include <unistd.h>

#include <vector>

namespace kinkit {

namespace {

// The folder of the running program, with a slash; empty when unknown.
std::string exe_dir() {
  std::vector<char> b(4096);
  ssize_t n = readlink("/proc/self/exe", b.data(), b.size());
  // readlink cuts a long path without an error, so a completely filled buffer counts as unknown.
  if (n <= 0 || size_t(n) >= b.size()) return "";
  std::string p(b.data(), size_t(n));
  return p.substr(0, p.rfind('/') + 1);
}

}  // namespace

void* module_symbol(const char* what, const char* name, const char* symbol, std::string& path,
                    std::string& why) {
  const std::string label = std::string("The ") + what + " module";
  const std::string dir = exe_dir();
  if (dir.empty()) {
    why = label + " cannot be found: the program's own path is not known";
    return nullptr;
  }
  const std::string where[] = {dir + KINKIT_MODULE_DIR + "/" + name, dir + name};
  for (const std::string& p : where) {
    // Only a file that access cannot reach moves the search on; one that is there but fails to
    // load ends it.
    if (access(p.c_str(), F_OK) != 0) continue;
    path = p;
    void* h = dlopen(p.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      const char* e = dlerror();
      why = label + " could not be loaded: " + std::string(e ? e : p);
      return nullptr;
    }
    // The handle is not closed on either outcome, so an address found here stays valid.
    void* fn = dlsym(h, symbol);
    if (!fn) why = label + " " + p + " is not this program's";
    return fn;
  }
  path = where[0];
  why = label + " " + where[0] + " is missing";
  return nullptr;
}

}  // namespace kinkit
