// The program's side of PDF output: the paper, writing a PDF file, and the
// PDF module (pdfmodule.h), loaded the first time a page is drawn.
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/files.h"
#include "platform/modules.h"
#include "platform/pdfmodule.h"
#include "platform/printer.h"
#include "platform/text.h"
#include "platform/textfile.h"

namespace kinkit {

namespace {

// Picks the paper size, turns printer streams and charts into PDF through a module loaded on
// demand, and writes the result to disk. The drawing calls all go through one lookup whose
// outcome, entry points or reason for failure, is kept in the shared printer state. They return an
// empty string on success and otherwise a message.
struct papersz {
  char name[8];   // in place, so the table needs no relocation and stays read-only
  double w, h;
};
constexpr papersz papers[] = {
    {"a4", 595.276, 841.890},
    {"letter", 612, 792},
    {"legal", 612, 1008},
    {"a3", 841.890, 1190.551},
    {"a5", 419.528, 595.276},
};

// The first word of a papersize file that is not a comment.
std::string paper_file_word(const std::string& path) {
  std::ifstream in(path);
  std::string w;
  while (in >> w) {
    if (w[0] != '#') return w;
    // Drops the rest of the comment line; w is only scratch here, since the next read overwrites
    // it.
    std::getline(in, w);
  }
  return "";
}

// The module's entry points; nullptr with why in the printer's pdfmod.
const pdfentry* module() {
  pdf_module& pdfmod = prnstate().pdfmod;
  if (pdfmod.tried) return pdfmod.entry;
  // Set before the lookup, so a failure is remembered too: later calls return null at once and why
  // still holds the first reason.
  pdfmod.tried = true;
  std::string path;
  void* sym = module_symbol("PDF", pdfmodule_name, pdfmodule_symbol, path, pdfmod.why);
  if (!sym) return nullptr;
  auto fn = reinterpret_cast<const pdfentry* (*)(const pdfhost*)>(sym);
  // A local, so the pointer passed to the module is valid only during the call below.
  pdfhost host;
  host.cluster = text_cluster;
  host.cols = cluster_cols;
  host.cp437 = cp437_utf8;
  pdfmod.entry = fn(&host);
  if (!pdfmod.entry) pdfmod.why = "The PDF module " + path + " is not this program's";
  return pdfmod.entry;
}

}  // namespace

paper paper_named(std::string_view name) {
  // Lengths are compared first, so a prefix such as "a" matches nothing and the view needs no
  // terminator.
  for (const papersz& p : papers)
    if (name.size() == std::strlen(p.name) &&
        strncasecmp(name.data(), p.name, name.size()) == 0)
      return {p.name, p.w, p.h};
  return {};
}

// The first recognised name wins; empty or unknown ones are passed over. With KINKIT_PAPER=foo and
// PAPERSIZE=Letter the result is 612 by 792.
paper print_paper() {
  std::vector<std::string> names;
  auto env = [](const char* v) { const char* s = std::getenv(v); return s ? std::string(s) : ""; };
  names.push_back(env("KINKIT_PAPER"));
  names.push_back(env("PAPERSIZE"));
  if (!env("PAPERCONF").empty()) names.push_back(paper_file_word(env("PAPERCONF")));
  std::string cfg = env("XDG_CONFIG_HOME");
  if (cfg.empty() && !env("HOME").empty()) cfg = env("HOME") + "/.config";
  if (!cfg.empty()) names.push_back(paper_file_word(cfg + "/papersize"));
  names.push_back(paper_file_word("/etc/papersize"));
  for (const std::string& nm : names) {
    paper p = paper_named(nm);
    if (p.width > 0) return p;
  }
  return paper_named("a4");
}

std::string pdf_unavailable() {
  const pdfentry* m = module();
  return m ? m->unavailable() : prnstate().pdfmod.why;
}

std::string make_pdf(std::string_view stream, const paper& p, std::string& out) {
  out.clear();
  const pdfentry* m = module();
  return m ? m->make(stream, p, out) : prnstate().pdfmod.why;
}

std::string chart_pdf(const std::vector<chpage>& pages, const std::string& title, std::string& out) {
  out.clear();
  const pdfentry* m = module();
  return m ? m->chart(pages, title, out) : prnstate().pdfmod.why;
}

std::string write_pdf(std::string_view stream, const std::string& path, const paper& pp) {
  std::string pdf;
  // Drawn in memory before the file is opened, so a drawing failure leaves an existing file
  // untouched.
  std::string why = make_pdf(stream, pp, pdf);
  if (!why.empty()) return why;
  int fd = open_for_writing(path, false, why);
  if (fd < 0) return "Cannot write " + path + ": " + why;
  int err = write_fd(fd, pdf.data(), pdf.size()) ? 0 : errno;
  // A close can report a delayed write error, but must not replace an earlier one.
  if (close(fd) != 0 && err == 0) err = errno;
  if (err != 0) {
    std::remove(path.c_str());
    return "Cannot write " + path + ": " + std::strerror(err);
  }
  return "";
}

}  // namespace kinkit
