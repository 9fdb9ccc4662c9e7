// Finding persons by name: every person of the individual file with the
// folded words of the surname and given names, built once per open database.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kinkit {

/// One person of the index: name record numbers (surname first; 0 none),
/// birth and death year.
struct nmprs {
  int16_t nm[4];   ///< sname, gname1..3 as name record numbers
  int16_t by, dy;  ///< birth and death year (0: none)
};

/// The index of every person by name, part of the graph's state (graph.nix).
struct nameindex {
  bool built = false;           ///< made for the database open now
  uint32_t opns = 0;            ///< paf.dfopns when built: a reopened file is indexed again
  std::vector<nmprs> prs;       ///< the persons, by record number
  std::vector<uint32_t> nmoff;  ///< by name record: 1 + start of its words in txt, 0 none yet
  std::string txt;              ///< folded words of each name record: "w1 w2\0"
};

/// s folded for matching (platform text_fold: e-acute to e, sharp s to ss,
/// case folded in every script); code page 437 bytes are taken as their letters.
std::string nmfold(std::string_view s);
/// The folded words of s: runs of letters and digits; an apostrophe is dropped.
std::vector<std::string> nmwords(std::string_view s);

/// The persons whose names hold every word of q at the start of a distinct
/// surname or given-name word, in any order; by name, then record number.
std::vector<int16_t> nmfind(std::string_view q);
/// The display name of rin without the blanks of missing given names.
std::string nmdisp(int16_t rin);
/// "1931-2004", "1931-", "-2004" or "": the birth and death years of rin.
std::string nmyears(int16_t rin);
/// Highest whole record of the individual file: -1 when it is not open.
long nmlast();
/// Bytes the index holds (building it when needed).
std::size_t nmbytes();
/// Persons in the index (building it when needed).
std::size_t nmcount();

}  // namespace kinkit
