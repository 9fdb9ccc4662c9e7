// Arbitrary bytes as kinkit.cfg and the command lines of both programs.
// The input is split at NUL bytes. The first part's first byte picks the
// program (even: kinkit, odd: kinkit-import) and the rest of that part is
// kinkit.cfg, or the GEDCOM file the importer reads; each later part is one
// argument. Every file name an argument gives is mapped onto a file of the
// scratch folder, so a run reads and writes nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "database/database.h"
#include "harness.h"
#include "import/importer.h"
#include "platform/platform.h"
#include "shell/command_line.h"

using namespace kinkit;

namespace {

std::FILE* sink = nullptr;   // help, version and messages

void putfile(const std::string& path, const std::string& bytes) {
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

// A name in the scratch folder for a file name typed on the command line.
std::string local(const std::string& a) {
  static const char* const names[] = {"db", "in.ged", "out", "ids.txt", "missing", "db/paf"};
  for (const char* n : names) {
    if (a == n) return a;
  }
  return names[(a.empty() ? 0 : static_cast<uint8_t>(a[0])) % 6];
}

// An argument with whatever names a file replaced: options and their
// "--name=" stay as typed (a value given as the next argument, as in
// "--map FILE", is mapped as any other word).
std::string mapped(const std::string& a, bool opts) {
  if (opts && a.size() > 1 && a[0] == '-') {
    const size_t eq = a.find('=');
    return eq == std::string::npos ? a : a.substr(0, eq + 1) + local(a.substr(eq + 1));
  }
  return local(a);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzhost::setup();
  sink = fuzzhost::counting_stream();
  stderr = sink;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  fuzzhost::in_scratch here;
  std::vector<std::string> parts(1);
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 0) parts.emplace_back();
    else parts.back() += static_cast<char>(data[i]);
  }
  const bool import = data[0] & 1;
  mkdir("db", 0700);
  mkdir("db/paf", 0700);
  for (const char* f : {"indiv2.dat", "marr2.dat", "name2.dat", "notes2.dat"}) putfile(std::string("db/paf/") + f, "");

  std::vector<std::string> args{import ? "kinkit-import" : "kinkit"};
  bool opts = true;
  for (size_t i = 1; i < parts.size(); ++i) {
    args.push_back(mapped(parts[i], opts));
    if (parts[i] == "--") opts = false;
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(args.size());

  if (import) {
    putfile("in.ged", parts[0]);
    try {
      impmain(argc, argv.data());
    } catch (const fuzzhost::stopped&) {
    }
    return 0;
  }
  putfile("db/kinkit.cfg", parts[0]);
  dbdir.clear();
  pth = "paf\\";
  try {
    if (rdargs(argc, argv.data(), sink, sink) < 0) {
      // The prefix is the configuration's own: one that leaves the scratch
      // folder is not opened.
      const std::string& c = parts[0];
      const size_t w = c.find_first_not_of(" \t\n\v\f\r");
      if (c.find("..") == std::string::npos && (w == std::string::npos || (c[w] != '/' && c[w] != '\\'))) {
        opnpaf();
      }
    }
  } catch (const fuzzhost::stopped&) {
  }
  clspaf();
  return 0;
}
