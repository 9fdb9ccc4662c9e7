/*
 * Finds persons by the starts of their name words, using an index kept in graph.nix. Queries and
 * stored names go through the same folding and word splitting, so they can be compared byte by
 * byte. The index is built on first use and again when paf.dfopns changes; searches, years and
 * counts all trigger that check themselves. Persons refer to name records, whose folded words lie
 * in one shared text, so a name used by many persons is stored once.
 */
#include "graph/name_index.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "database/names_dates.h"
#include "database/records.h"
#include "graph/relatives.h"
#include "platform/text.h"

namespace kinkit {

namespace {

// Expects folded text, since capitals are not accepted. Bytes from 0x80 up count as letters, which
// keeps multi-byte UTF-8 characters whole.
bool isletter(unsigned char u) {
  return (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u >= 0x80;
}

// The result may point into buf, so it must not outlive buf, which needs room for df->rclg bytes.
const uint8_t* rcbytes(rcdftyp* df, int32_t rn, uint8_t* buf) {
  if (const uint8_t* b = rcmem(df, rn)) return b;
  std::memset(buf, 0, static_cast<std::size_t>(df->rclg));
  rdgnrc(df, rn, buf);
  return buf;
}

// Files the folded words of name record nn; false when there is no such record.
bool nmwds(int nn) {
  if (nn <= 0 || !paf.nmrdf || nn >= dfsize(paf.nmrdf) / namelg) return false;
  if (static_cast<std::size_t>(nn) >= graph.nix.nmoff.size())
    graph.nix.nmoff.resize(static_cast<std::size_t>(nn) + 1, 0);
  // Offsets are stored plus one so that 0 can mean "not filed yet": the first record filed starts
  // at 0 and is stored as 1.
  if (graph.nix.nmoff[static_cast<std::size_t>(nn)] == 0) {
    uint8_t buf[namelg];
    const uint8_t* b = rcbytes(paf.nmrdf, nn, buf);
    std::string_view s(reinterpret_cast<const char*>(b) + 2,
                       strnlen(reinterpret_cast<const char*>(b) + 2, namelg - 2));
    graph.nix.nmoff[static_cast<std::size_t>(nn)] = static_cast<uint32_t>(graph.nix.txt.size()) + 1;
    bool first = true;
    for (const std::string& w : nmwords(s)) {
      if (!first) graph.nix.txt += ' ';
      graph.nix.txt += w;
      first = false;
    }
    graph.nix.txt += '\0';
  }
  return true;
}

void nmbuild() {
  if (graph.nix.built && graph.nix.opns == paf.dfopns) return;
  graph.nix = nameindex{};
  graph.nix.built = true;
  graph.nix.opns = paf.dfopns;
  const long lst = nmlast();
  if (lst < 1 || !paf.nmrdf) return;
  graph.nix.prs.resize(static_cast<std::size_t>(lst) + 1, nmprs{});
  uint8_t buf[indvlg];
  indvstr r;
  for (long i = 1; i <= lst; ++i) {
    decode_indv(rcbytes(paf.inrdf, static_cast<int32_t>(i), buf), r);
    nmprs& p = graph.nix.prs[static_cast<std::size_t>(i)];
    const int16_t nm[4] = {r.sname, r.gname1, r.gname2, r.gname3};
    for (int k = 0; k < 4; ++k) {
      const int n = std::abs(int{nm[k]});
      // The absolute value is taken as int because -32768 gives 32768, which does not fit int16_t
      // and becomes 0.
      p.nm[k] = static_cast<int16_t>(n > 0x7fff ? 0 : n);
      // From here on a nonzero number has a filed offset, so nmfind can subtract 1 without
      // checking.
      if (!nmwds(p.nm[k])) p.nm[k] = 0;
    }
    p.by = convdate(r.birth.evdate).year;
    p.dy = convdate(r.death.evdate).year;
  }
}

// Can each of q[k..] take a distinct word of w not yet used?
bool assign(const std::vector<std::string>& q, std::size_t k, std::vector<std::string_view>& w,
            std::vector<bool>& used) {
  if (k == q.size()) return true;
  for (std::size_t j = 0; j < w.size(); ++j) {
    if (used[j] || w[j].substr(0, q[k].size()) != q[k]) continue;
    used[j] = true;
    if (assign(q, k + 1, w, used)) return true;
    // Gives the word back for another try: for "r rudd" against "rudd rose", "r" first takes
    // "rudd", then must move on to "rose".
    used[j] = false;
  }
  return false;
}

// The views point into graph.nix.txt and hold only until that text changes.
void addwds(uint32_t at, std::vector<std::string_view>& w) {
  std::string_view s(graph.nix.txt.c_str() + at);
  while (!s.empty()) {
    std::size_t e = s.find(' ');
    w.push_back(s.substr(0, e));
    if (e == std::string_view::npos) break;
    s.remove_prefix(e + 1);
  }
}

}  // namespace

std::string nmfold(std::string_view s) {
  return text_fold(display_text(s));  // code page 437 bytes as their letters
}

std::vector<std::string> nmwords(std::string_view s) {
  std::vector<std::string> w;
  std::string cur;
  for (char c : nmfold(s)) {
    if (c == '\'') continue;
    if (isletter(static_cast<unsigned char>(c))) {
      cur += c;
    } else if (!cur.empty()) {
      w.push_back(std::move(cur));
      cur.clear();
    }
  }
  if (!cur.empty()) w.push_back(std::move(cur));
  return w;
}

long nmlast() {
  const int64_t sz = paf.inrdf ? dfsize(paf.inrdf) : -1;
  if (sz < 0) return -1;
  // Records count from 0 and a partial last one is dropped: ten whole records give 9.
  const int64_t n = sz / indvlg - 1;
  return static_cast<long>(n > 0x7fff ? 0x7fff : n);
}

std::vector<int16_t> nmfind(std::string_view q) {
  nmbuild();
  const std::vector<std::string> qw = nmwords(q);
  std::vector<int16_t> hit;
  if (qw.empty()) return hit;
  std::vector<std::string_view> w;
  std::vector<bool> used;
  for (std::size_t i = 1; i < graph.nix.prs.size(); ++i) {
    w.clear();
    for (int16_t nn : graph.nix.prs[i].nm)
      if (nn > 0) addwds(graph.nix.nmoff[static_cast<std::size_t>(nn)] - 1, w);
    if (w.size() < qw.size()) continue;
    used.assign(w.size(), false);
    if (assign(qw, 0, w, used)) hit.push_back(static_cast<int16_t>(i));
  }
  auto key = [](int16_t r) {
    std::string k;
    for (int16_t nn : graph.nix.prs[static_cast<std::size_t>(r)].nm) {
      if (nn > 0) k += graph.nix.txt.c_str() + (graph.nix.nmoff[static_cast<std::size_t>(nn)] - 1);
      // Sorts below a space or any letter, so "rudd" comes before "rudd smith"; a missing name
      // still keeps its place.
      k += '\1';
    }
    return k;
  };
  // Hits were gathered by rising record number, and the stable sort keeps that order for equal
  // names.
  std::stable_sort(hit.begin(), hit.end(), [&](int16_t a, int16_t b) { return key(a) < key(b); });
  return hit;
}

std::string nmdisp(int16_t rin) {
  std::string s = getprnm(rin);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string nmyears(int16_t rin) {
  nmbuild();
  if (rin < 1 || static_cast<std::size_t>(rin) >= graph.nix.prs.size()) return "";
  const nmprs& p = graph.nix.prs[static_cast<std::size_t>(rin)];
  if (p.by == 0 && p.dy == 0) return "";
  std::string s = p.by ? std::to_string(p.by) : "";
  s += '-';
  if (p.dy) s += std::to_string(p.dy);
  return s;
}

std::size_t nmbytes() {
  nmbuild();
  const nameindex& nix = graph.nix;
  return sizeof nix + nix.prs.capacity() * sizeof(nmprs) + nix.nmoff.capacity() * sizeof(uint32_t) +
         nix.txt.capacity();
}

std::size_t nmcount() {
  nmbuild();
  // Slot 0 is no person.
  return graph.nix.prs.empty() ? 0 : graph.nix.prs.size() - 1;
}

}  // namespace kinkit
