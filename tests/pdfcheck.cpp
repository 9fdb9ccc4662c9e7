#include "pdfcheck.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace kinkit {

namespace {

std::string run(const std::string& cmd) {
  std::string out;
  if (std::FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

std::string info(const std::string& path, const std::string& key) {
  std::istringstream in(run("pdfinfo '" + path + "' 2>/dev/null"));
  for (std::string l; std::getline(in, l);)
    if (l.rfind(key + ":", 0) == 0) {
      std::size_t b = l.find_first_not_of(' ', key.size() + 1);
      return b == std::string::npos ? "" : l.substr(b);
    }
  return "";
}

}  // namespace

int pdf_pages(const std::string& path) { return std::atoi(info(path, "Pages").c_str()); }

std::string pdf_size(const std::string& path) { return info(path, "Page size"); }

std::vector<std::vector<std::string>> pdf_text(const std::string& path, int cpi) {
  double w = 0, h = 0;
  std::sscanf(pdf_size(path).c_str(), "%lf x %lf", &w, &h);
  // The renderer's scale: an 8 by 10 inch print inside half-inch margins.
  double s = std::min({1.0, (w - 72) / 576, (h - 72) / 720});
  char cw[32];
  std::snprintf(cw, sizeof cw, "%.4f", 72.0 / cpi * s);
  std::string text = run("pdftotext -fixed " + std::string(cw) + " '" + path + "' - 2>/dev/null");
  std::vector<std::vector<std::string>> pages;
  std::size_t indent = std::string::npos;
  std::istringstream in(text);
  for (std::string pg; std::getline(in, pg, '\f');) {
    std::vector<std::string> lines;
    std::istringstream pin(pg);
    for (std::string l; std::getline(pin, l);) {
      l.erase(l.find_last_not_of(' ') + 1);
      if (!l.empty()) indent = std::min(indent, l.find_first_not_of(' '));
      lines.push_back(l);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    pages.push_back(lines);
  }
  if (indent == std::string::npos) indent = 0;
  for (auto& pg : pages)
    for (auto& l : pg) l = l.size() > indent ? l.substr(indent) : "";
  return pages;
}

std::string pdf_fonts(const std::string& path) { return run("pdffonts '" + path + "' 2>/dev/null"); }

}  // namespace kinkit
