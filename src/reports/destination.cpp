#include "reports/destination.h"

#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "dialogue/prompts.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/printer.h"
#include "platform/text.h"
#include "platform/textfile.h"
#include "tokenizer/tokenizer.h"

namespace kinkit {

namespace {

struct prfmt {
  char ctl[8];
  int16_t lnmx;
};
const prfmt prfmts[3] = {
    {{18, 27, 65, 12, 27, 50}, 60},
    {{15, 27, 50}, 60},
    {{15, 27, 48}, 80},
};

// The menu comes again with the reason shown, not answered by what was
// typed after the refused answer.
void refuse(const std::string& why) {
  dspnote(why);
  tokens.itk = static_cast<int16_t>(tokens.ntk + 1);
}

// What a file name may be, after why one was refused.
const char* const fnrule = "a name is a-z or _, then a-z A-Z 0-9 _, and .ext up to 3";

// What was typed from token t up to the next blank.
std::string typed(int16_t t) {
  const char* b = tokens.line + tokens.tk[t].bg;
  return std::string(b, std::strcspn(b, " \t\n"));
}

// Token t begins right where token t - 1 ends.
bool adjacent(int16_t t) { return t > 0 && tokens.tk[t].bg == tokens.tk[t - 1].bg + tokens.tk[t - 1].lg; }

// The file name typed: a word, and "." with an extension word. False when
// no name was given: the menu is asked again with what is pending, and a
// line says why when something other than a name was typed.
bool getfnm(std::string& nm, std::string& ex) {
  if (dspsel(-1, fnm) == 0) return false;
  char w[linesz];
  int16_t first = tokens.itk;
  if (!tkt(tkbv, w)) {
    if (tokens.tk[first].ty == tkeol) return false;
    std::string t = typed(first);
    const char* why = tokens.tk[first].ty == tkfv                    ? "Capital first: "
                      : tokens.tk[first].ty == tknb                  ? "Digit first: "
                      : t.find('/') != std::string::npos      ? "No folder names: "
                                                              : "Bad start: ";
    dspnote(std::string(why) + fnrule);
    return false;
  }
  nm = w;
  ex.clear();
  if (tkv(".") && tkt(tkbv, w)) ex = w;
  // A folder or another character right after the name: refused whole.
  if (tokens.tk[tokens.itk].ty != tkeol && adjacent(tokens.itk)) {
    bool folder = typed(first).find('/') != std::string::npos;
    refuse(std::string(folder ? "No folder names: " : "Bad character: ") + fnrule);
    return false;
  }
  // "out txt": the blank ends the name; the word after it answers the next question.
  if (tokens.tk[tokens.itk].ty == tkbv || tokens.tk[tokens.itk].ty == tkfv) {
    std::string fn = ex.empty() ? nm : nm + "." + ex;
    dspnote("A blank ends a file name: the report goes to " + fn);
  }
  return true;
}

// The format menu; Enter (or a word) keeps the control string and page length.
void getfmt(output_state& o) {
  for (;;) {
    o.fmty = solint(5, 0, fms);
    if (o.fmty >= 1 && o.fmty <= 3) {
      const prfmt& f = prfmts[o.fmty - 1];
      std::memset(o.ctlstg, 0, sizeof o.ctlstg);
      std::memcpy(o.ctlstg, f.ctl, std::strlen(f.ctl));
      o.lnmx = f.lnmx;
      return;
    }
    if (o.fmty == 0) return;
  }
}

}  // namespace

std::string closeotfp(output_state& o) {
  if (o.otfp == stdout) return "";
  std::FILE* f = o.otfp;
  o.otfp = stdout;
  if (is_prn(f)) return prn_close(f);
  if (std::fclose(f) != 0)
    return "Could not write the report to " + o.otfn + ": " + std::strerror(errno);
  return "";
}

void getprsp(output_state& o) {
  for (;;) {
    o.flty = solint(4, 1, fls);
    if (o.flty == 1) {
      clsotfp(o);
      o.lnmx = 24;
      return;
    }
    if (o.flty == 2) {
      clsotfp(o);
      std::string err;
      std::FILE* f = prn_open(err);
      if (!f) {
        refuse(err);
        continue;
      }
      o.otfp = f;
    } else if (o.flty == 3) {
      std::string nm, ex;
      if (!getfnm(nm, ex)) continue;
      std::string fn = ex.empty() ? nm : nm + "." + ex;
      if (text_chars(fn) > otfnmx || text_chars(ex) > fexmx) {
        refuse("File name too long: at most 39 characters in all, an extension at most 3");
        continue;
      }
      struct stat st;
      if (!guarded_why(fn, stat(fn.c_str(), &st) == 0 ? &st : nullptr).empty()) {
        refuse(fn + " belongs to the database; choose another name");
        continue;
      }
      if (fn == wdftrc) {   // its two writers would overwrite each other
        refuse(fn + " is the word find trace; choose another name");
        continue;
      }
      clsotfp(o);
      std::string err;
      // A .pdf file takes the report as PDF pages in the chosen format.
      std::FILE* f = strcasecmp(ex.c_str(), "pdf") == 0 ? prn_pdffile(fn, err)
                                                         : open_text_file(fn.c_str(), err);
      if (!f) {
        refuse("Cannot open " + fn + ": " + err);
        continue;
      }
      o.otfp = f;
      o.otfn = fn;
    } else {
      continue;
    }
    getfmt(o);
    return;
  }
}

void endotfp(output_state& o) {
  std::FILE* f = o.otfp;
  if (f == stdout) return;
  if (is_prn(f)) {
    std::string why = prn_endjob(f);
    dspnote(why.empty() ? prn_taken() : why);
  } else if (std::fflush(f) != 0 || std::ferror(f)) {
    dspnote("Could not write the report to " + o.otfn + ": " + std::strerror(errno));
    std::clearerr(f);
  } else {
    dspnote("Report written to " + o.otfn);
  }
}

void clsotfp(output_state& o) {
  std::string why = closeotfp(o);
  if (!why.empty()) dspnote(why);
}

}  // namespace kinkit
