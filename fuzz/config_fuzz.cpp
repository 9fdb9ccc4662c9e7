// Arbitrary bytes as kinkit.cfg and the command lines of the programs.
// The input is split at NUL bytes. The first part's first byte picks the
// program (remainder by 3: 0 kinkit, 1 kinkit-import, 2 kinkit-export) and
// the rest of that part is kinkit.cfg, or the GEDCOM file the importer
// reads; each later part is one argument. Every file name an argument gives
// is mapped onto a file of the scratch folder, so a run reads and writes
// nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "database/database.h"
#include "harness.h"
#include "export/exporter.h"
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

// Options whose value, given as the next argument, is no file name.
bool takes_word(const std::string& a) { return a == "--living" || a == "--born-after" || a == "--gedcom"; }

// An argument with whatever names a file replaced: options stay as typed,
// but for the file of "--map=FILE".
std::string mapped(const std::string& a, bool opts) {
  if (opts && a.size() > 1 && a[0] == '-') return a.rfind("--map=", 0) == 0 ? "--map=" + local(a.substr(6)) : a;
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
  const int prog = data[0] % 3;
  mkdir("db", 0700);
  mkdir("db/paf", 0700);
  for (const char* f : {"indiv2.dat", "marr2.dat", "name2.dat", "notes2.dat"}) putfile(std::string("db/paf/") + f, "");

  static const char* const progs[] = {"kinkit", "kinkit-import", "kinkit-export"};
  std::vector<std::string> args{progs[prog]};
  bool opts = true;
  for (size_t i = 1; i < parts.size(); ++i) {
    args.push_back(opts && i > 1 && takes_word(parts[i - 1]) ? parts[i] : mapped(parts[i], opts));
    if (parts[i] == "--") opts = false;
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(args.size());

  if (prog == 1) {
    putfile("in.ged", parts[0]);
    try {
      impmain(argc, argv.data());
    } catch (const fuzzhost::stopped&) {
    }
    return 0;
  }
  putfile("db/kinkit.cfg", parts[0]);
  // The prefix is the configuration's own: one that leaves the scratch
  // folder is not opened.
  const std::string& c = parts[0];
  const size_t w = c.find_first_not_of(" \t\n\v\f\r");
  if (c.find("..") != std::string::npos || (w != std::string::npos && (c[w] == '/' || c[w] == '\\'))) return 0;
  paf.dbdir.clear();
  paf.pth = "paf\\";
  try {
    if (prog == 2) {
      expmain(argc, argv.data());
    } else if (rdargs(argc, argv.data(), sink, sink).status < 0) {
      opnpaf();
    }
  } catch (const fuzzhost::stopped&) {
  } catch (const kinkit::paf_error&) {
  }
  clspaf();
  return 0;
}
