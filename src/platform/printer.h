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

namespace kinkit {

// The printer stream, or nullptr with one line saying why in err.
std::FILE* prn_open(std::string& err);
// The bytes written since the last job become a job. An empty text, or one
// line saying why the printer did not take the job.
std::string prn_endjob(std::FILE* f);
// Ends the last job and closes the stream; as prn_endjob.
std::string prn_close(std::FILE* f);
// A disk file that takes the printer stream as PDF pages: at the end of
// each report it holds all reports written to it so far. It is a printer
// stream for prn_endjob, prn_close and is_prn. nullptr with why in err
// when it cannot be written.
std::FILE* prn_pdffile(const std::string& path, std::string& err);
// f is a printer stream.
bool is_prn(std::FILE* f);
/// Where the last job taken went: "Report sent to the printer as job ID" or
/// "Report written to FILE".
std::string prn_taken();

}  // namespace kinkit
