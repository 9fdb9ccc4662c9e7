// The PDF module: the drawing of printer pages and charts (pdf.cpp,
// chartpdf.cpp) built as a shared object of its own, kinkit-pdf.so, so
// that cairo, Pango, fontconfig and their kin are loaded only when a page
// is drawn. The program finds it relative to its own executable
// (pdfhost.cpp); the module takes the text rules from the program.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/chartpdf.h"
#include "platform/pdf.h"

namespace kinkit {

/// Changes whenever pdfhost or pdfentry changes.
constexpr int pdfabi = 1;

/// What the program lends the module: the text rules of platform/text.
struct pdfhost {
  int abi = pdfabi;  ///< the interface the program speaks
  const char* version = KINKIT_VERSION;  ///< the program's version
  std::size_t (*cluster)(std::string_view s, std::size_t at) = nullptr;  ///< text_cluster
  int (*cols)(std::string_view cl) = nullptr;                            ///< cluster_cols
  const char* (*cp437)(unsigned char b) = nullptr;                       ///< cp437_utf8
};

/// The module's entry points, as pdf.h and chartpdf.h describe them.
struct pdfentry {
  std::string (*unavailable)() = nullptr;  ///< pdf_unavailable
  /// make_pdf
  std::string (*make)(std::string_view stream, const paper& p, std::string& out) = nullptr;
  /// chart_pdf
  std::string (*chart)(const std::vector<chpage>& pages, const std::string& title,
                       std::string& out) = nullptr;
};

/// The file name of the module.
constexpr const char* pdfmodule_name = "kinkit-pdf.so";
/// The symbol the program looks up in the module.
constexpr const char* pdfmodule_symbol = "kinkit_pdf_module";

/// chart_pdf as the module draws it (chartpdf.cpp).
std::string pdfmod_chart(const std::vector<chpage>& pages, const std::string& title, std::string& out);

}  // namespace kinkit

/// The module's entry points for host, or null when host speaks another
/// interface or is another version.
extern "C" const kinkit::pdfentry* kinkit_pdf_module(const kinkit::pdfhost* host);
