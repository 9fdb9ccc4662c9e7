#include "database/database.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>

#include "platform/platform.h"

namespace kinkit {

namespace {
bool blank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

std::string pth = "paf\\";

std::string hostpath(const std::string& name) {
  std::string p = name;
  for (char& c : p) {
    if (c == '\\') c = '/';
  }
  return p;
}

rcdftyp* opdffl(const char* fn, int16_t rclg) {
  auto* df = new rcdftyp;
  df->name = pth + fn;
  df->rclg = rclg;
  df->crrc = 0;
  df->fd = open(hostpath(df->name).c_str(), O_RDONLY | O_CLOEXEC);
  if (df->fd < 0) {
    std::printf("ERROR! Unable to open %s file.\n", fn);
    stop(255);
  }
  rdimg(df);
  return df;
}

void opnfls() {
  inrdf = opdffl("indiv2.dat", indvlg);
  fmrdf = opdffl("marr2.dat", famlg);
  nmrdf = opdffl("name2.dat", namelg);
  ntrdf = opdffl("notes2.dat", notelg);
}

void opnpaf() {
  std::FILE* cf = std::fopen("kinkit.cfg", "r");
  if (!cf) {
    std::printf("ERROR! Unable to open configuration file,KINKIT.CFG.");
    stop(255);
  }
  // The first whitespace-delimited word, held whole however long.
  std::string w;
  int c;
  while ((c = std::fgetc(cf)) != EOF && blank(c)) {
  }
  for (; c != EOF && !blank(c); c = std::fgetc(cf)) {
    w += static_cast<char>(c);
  }
  std::fclose(cf);
  if (!w.empty()) pth = w;
  opnfls();
}

void clspaf() {
  for (rcdftyp** df : {&inrdf, &fmrdf, &nmrdf, &ntrdf}) {
    if (*df) {
      if ((*df)->fd >= 0) close((*df)->fd);
      delete *df;
      *df = nullptr;
    }
  }
}

}  // namespace kinkit
