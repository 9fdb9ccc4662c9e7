#include "dialogue/run_parameters.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "database/names_dates.h"
#include "database/records.h"
#include "graph/relatives.h"
#include "graph/loader.h"
#include "graph/name_index.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "tokenizer/tokenizer.h"
#include "platform/diagnostics.h"
#include "dialogue/prompts.h"

namespace kinkit {

run_parameters_state run_parameters;

namespace {

long lstindv() { return nmlast(); }


bool isname(int16_t t) {
  const token& k = tokens.tk[t];
  return k.ty == tkfv || k.ty == tkbv || (k.ty == tklt && k.lg > 0) ||
         (k.ty == tknstn && static_cast<unsigned char>(tokens.line[k.bg]) >= 0x80);
}

// A literal opened by a quote that stands inside a word is the apostrophe
// of a name (O'Dell): the line is split again after the quote, so that the
// literal does not take the rest of the line. True when it was.
bool apostr(int16_t t) {
  const token& k = tokens.tk[t];
  if (t == 0 || k.ty != tklt || !isname(static_cast<int16_t>(t - 1))) return false;
  const token& w = tokens.tk[t - 1];
  if (w.ty == tklt || w.bg + w.lg != k.bg - 1) return false;
  tokens.ntk = static_cast<int16_t>(t - 1);
  splitln(k.bg);
  return true;
}

// The text of tokens a to b - 1 as typed.
std::string tktext(int16_t a, int16_t b) {
  const int e = b > a ? tokens.tk[b - 1].bg + tokens.tk[b - 1].lg + (tokens.tk[b - 1].ty == tklt ? 1 : 0) : tokens.tk[a].bg;
  std::string s(tokens.line + tokens.tk[a].bg, tokens.line + std::min(e, static_cast<int>(std::strlen(tokens.line))));
  while (!s.empty() && (s.back() == ' ' || s.back() == ',')) s.pop_back();
  return s;
}

// A pending number (a minus sign before it makes it negative), taken wide.
bool widenb(long* v, std::string* typed) {
  int16_t t = tokens.itk;
  bool neg = false;
  if (t < tokens.ntk && tokens.tk[t].ty == tkdm && tokens.tk[t].lg == 1 && tokens.line[tokens.tk[t].bg] == '-' && t + 1 < tokens.ntk &&
      tokens.tk[t + 1].ty == tknb) {
    neg = true;
    ++t;
  }
  if (t >= tokens.ntk || tokens.tk[t].ty != tknb) return false;
  std::string d(tokens.line + tokens.tk[t].bg, static_cast<std::size_t>(tokens.tk[t].lg));
  *typed = (neg ? "-" : "") + d;
  const std::size_t z = d.find_first_not_of('0');
  d = z == std::string::npos ? "0" : d.substr(z);
  *v = d.size() > 9 ? 999999999L : std::stol(d);
  if (neg) *v = -*v;
  tokens.itk = static_cast<int16_t>(t + 1);
  return true;
}

// Asks which of the persons h is meant: its record number, 0 none.
int16_t pickrin(const std::vector<int16_t>& h, const std::string& q) {
  const long n = static_cast<long>(h.size());
  // The answer is read on a line of its own: what was typed after the name
  // still answers the questions that follow.
  char svln[linesz];
  std::memcpy(svln, tokens.line, sizeof svln);
  token svtk[ntkmx];
  std::copy(tokens.tk, tokens.tk + ntkmx, svtk);
  const int16_t svntk = tokens.ntk, svitk = tokens.itk;
  constexpr long pgsz = 18;   // entries on a screen page
  for (long i = 0; i < n; ++i) {
    if (i % pgsz == 0) {
      if (i > 0) {
        gotoxy(5, 23);
        cprintf("Enter cr for more, s to end the list ");
        if (getch() == 's') break;
      }
      clrscr();
      gotoxy(5, 2);
      cprintf("%ld persons are named %s", n, q.c_str());
    }
    const int16_t r = h[static_cast<std::size_t>(i)];
    std::string ln = text_padl(std::to_string(i + 1), std::to_string(n).size()) + ". " + std::string(text_cut(nmdisp(r), 50)) + " (" +
                     std::to_string(r) + ")";
    const std::string yr = nmyears(r);
    if (!yr.empty()) ln += " " + yr;
    gotoxy(5, static_cast<int>(4 + i % pgsz));
    cprintf("%s", ln.c_str());
  }
  gotoxy(5, 23);
  clreol();
  cprintf("ENTER number of the person  ");
  int16_t v = 0;
  const bool got = rdandpr() != 0 && intk(&v) && v >= 1 && v <= n;
  std::memcpy(tokens.line, svln, sizeof svln);
  std::copy(svtk, svtk + ntkmx, tokens.tk);
  tokens.ntk = svntk;
  tokens.itk = svitk;
  return got ? h[static_cast<std::size_t>(v - 1)] : 0;
}

}  // namespace

int16_t getrin(int16_t df, const char* s) {
  std::string msg;
  bool ask = !(tokens.itk < tokens.ntk && (isname(tokens.itk) || tokens.tk[tokens.itk].ty == tknb ||
                             (tokens.tk[tokens.itk].ty == tkdm && tokens.line[tokens.tk[tokens.itk].bg] == '-')));
  for (;;) {
    if (ask) {
      clrscr();
      if (!msg.empty()) {
        gotoxy(10, 8);
        cprintf("%s", msg.c_str());
      }
      gotoxy(10, 10);
      cprintf("%s default=%d  ", s, df);
      if (rdandpr() == 0) return df;
    }
    ask = true;
    long v = 0;
    std::string typed;
    if (widenb(&v, &typed)) {
      const long lst = lstindv();
      if (v >= 1 && v <= 0x7fff && (lst < 0 || v <= lst)) return static_cast<int16_t>(v);
      msg = "No person has record number " + typed;
    } else if (tokens.itk < tokens.ntk && isname(tokens.itk)) {
      const int16_t a = tokens.itk;
      int16_t b = a;
      while (b < tokens.ntk && tokens.tk[b].ty != tknb && !(tokens.tk[b].ty == tkdm && tokens.line[tokens.tk[b].bg] == ';'))
        if (!apostr(b)) ++b;
      const std::string q = tktext(a, b);
      tokens.itk = b < tokens.ntk && tokens.tk[b].ty == tkdm ? static_cast<int16_t>(b + 1) : b;
      const std::vector<int16_t> h = nmfind(q);
      if (h.size() == 1) return h[0];
      if (h.empty()) {
        msg = "No person is named " + q;
      } else {
        if (const int16_t r = pickrin(h, q)) return r;
        msg.clear();
      }
    } else {
      return df;   // neither a number nor a name: pending, as for any prompt
    }
    tokens.itk = tokens.ntk;   // what was typed after a refused answer is not taken
  }
}

int vldrin(int16_t i) {
  long lst = lstindv();
  if (i < 1 || (lst >= 0 && i > lst)) {
    if (lst > 0)
      std::printf("No person has record number %d: the individual file holds records 1 to %ld\n",
                  i, lst);
    else if (lst == 0)
      std::printf("No person has record number %d: the individual file holds no records\n", i);
    else
      std::printf("No person has record number %d\n", i);
    return 0;
  }
  return 1;
}

int ldindv(int16_t i) {
  if (!vldrin(i)) {
    grclr();
    return 0;
  }
  ldrls(i);
  pause_seconds(5);
  return 1;
}

int getspecs(int16_t dfup, int16_t dfdw, int16_t ldrl) {
  int16_t& sbjrin = run_parameters.sbjrin;
  sbjrin = getrin(1, "ENTER starting rin");
  graph.upmx = dfup != 0 ? geti(dfup, "ENTER ancestral generations to do") : 0;
  graph.dwmx = dfdw != 0 ? geti(dfdw, "ENTER descendant generations to do") : 0;
  if (ldrl == 0) return 1;
  if (!ldindv(sbjrin)) return 0;
  if (ldrl == 2) srtnms();
  return 1;
}

}  // namespace kinkit
