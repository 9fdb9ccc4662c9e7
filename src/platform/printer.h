// The printer, the stream behind "PRN". It is a text stream (CR LF line
// ends) whose bytes are kept until a job ends: at the end of each report
// (prn_endjob) and when the stream is closed. A job's bytes go, as they
// are, to the file KINKIT_PRN names (appended; the file is emptied the
// first time the program opens the printer); to a KINKIT_PRN file ending
// in .pdf as PDF pages (the file holds every job of the run); else to the
// print spooler lp as PDF pages, or as they are with KINKIT_PRINTER=raw.
// A job lp does not take is kept in the current directory as kinkit-N.pdf
// (kinkit-N.prn when raw), and the message names the file.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace kinkit {

/// An open printer stream and where its jobs go (printer.cpp).
struct prnjob;

/// What the PDF module lends the program (pdfmodule.h).
struct pdfentry;

/// The PDF module, loaded once when a page is first drawn (pdfhost.cpp).
struct pdf_module {
  bool tried = false;               ///< it was looked for
  const pdfentry* entry = nullptr;  ///< its entry points; null when there are none
  std::string why;                  ///< why there are none
};

/// The module's state: the open printer streams, what the run's jobs left,
/// and the PDF module that draws the pages.
struct printer_state {
  std::vector<prnjob*> jobs;  ///< the printer streams open
  bool prn_emptied = false;   ///< the KINKIT_PRN file was emptied by this run
  std::string prn_pages;      ///< the jobs of this run in a KINKIT_PRN PDF file
  bool prn_charted = false;   ///< the KINKIT_PRN PDF file holds a chart
  std::string closemsg;       ///< what the last close reported
  std::string taken;          ///< where the last job delivered went
  pdf_module pdfmod;          ///< the PDF module
};
/// The module's one state object.
printer_state& prnstate();

/// The printer stream, or nullptr with one line saying why in err.
std::FILE* prn_open(std::string& err);
/// The bytes written since the last job become a job. An empty text, or one
/// line saying why the printer did not take the job.
std::string prn_endjob(std::FILE* f);
/// Ends the last job and closes the stream; as prn_endjob.
std::string prn_close(std::FILE* f);
/// A disk file that takes the printer stream as PDF pages: at the end of
/// each report it holds all reports written to it so far. It is a printer
/// stream for prn_endjob, prn_close and is_prn. nullptr with why in err
/// when it cannot be written.
std::FILE* prn_pdffile(const std::string& path, std::string& err);
/// f is a printer stream.
bool is_prn(std::FILE* f);
/// After the text written since the last job, a finished PDF document (a
/// chart) as a job of its own: lp takes it (what lp does not take is kept as
/// kinkit-N.pdf); a PDF file that holds no report yet takes it and then holds
/// only it (later reports are kept beside it). False when f cannot take a
/// document: not a printer stream, a raw printer or printer file, a PDF file
/// that holds reports. msg: empty, or one line saying what went wrong.
bool prn_pdfdoc(std::FILE* f, const std::string& pdf, const std::string& title, std::string& msg);
/// data in a new file, never over an existing one nor through a link:
/// stem.ext, stem-2.ext, ... or, numbered, stem-1.ext, stem-2.ext, ...: the
/// first name free in the current directory. Its name, or empty (errno set).
std::string keep_new(const std::string& data, const std::string& stem, const char* ext, bool numbered);
/// Where the last job taken went: "Report sent to the printer as job ID" or
/// "Report written to FILE".
std::string prn_taken();

}  // namespace kinkit
