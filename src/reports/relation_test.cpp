/*
 * Checks the relationship sentences against the sample database, first by calling rshplns
 * directly, then by running the whole program. The second test covers both ways in: the dialogue
 * with its report file, and the --relate and --find options with their exit status and two output
 * streams. The expected names and record numbers depend on the sample's contents, so a change to
 * the sample means a change here.
 */
#include "reports/relation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "pafbuild.h"
#include "session.h"

namespace kinkit {
namespace {

// A directory of the build tree, shared by both tests, so a test must remove what it writes there.
const std::string sample = KINKIT_BINARY_DIR "/sample";

using lines = std::vector<std::string>;

// In each case a is the person whose relatives are loaded and b the one looked for, so the
// sentence reads "b is the ... of a" and the persons after "thru" start on a's side. Edwin (12) is
// reached twice through two persons each; with hops equal, sqn decides which line comes first.
TEST(Relation, EveryPathOnTheSampleShortestFirst) {
  pafbuild::openpaf(sample);
  const struct {
    int16_t a, b;
    lines want;
  } cases[] = {
      {139,
       25,  // direct line
       {"HARROW,Clara Mae (25) is the grand mother of RUDD,Wesley (139): thru OAKHURST,Dorothy "
        "Rose (51)"}},
      {139, 51, {"OAKHURST,Dorothy Rose (51) is the mother of RUDD,Wesley (139)"}},
      {139,
       92,  // a cousin
       {"O'DELL,Shirley (92) is the 1 cousin of RUDD,Wesley (139): thru OAKHURST,Dorothy Rose "
        "(51), "
        "OAKHURST,Leonard James (24), OAKHURST,Mildred Faye (54)"}},
      {60,
       49,  // a step relation
       {"GORRING,Charity (49) is the step mother of HAWTHORNE,Dorothy (60): thru HAWTHORNE,Howard "
        "(31)"}},
      {139,
       12,  // met along two paths: the parents were cousins
       {"OAKHURST,Edwin (12) is the great grand father of RUDD,Wesley (139): thru RUDD,Raymond "
        "James (56), "
        "OAKHURST,Mildred (28)",
        "OAKHURST,Edwin (12) is the great grand father of RUDD,Wesley (139): thru OAKHURST,Dorothy "
        "Rose (51), "
        "OAKHURST,Leonard James (24)"}},
      {139,
       55,  // an in-law
       {"O'DELL,Patrick (55) is the spouse:aunt of RUDD,Wesley (139): thru OAKHURST,Dorothy Rose "
        "(51), "
        "OAKHURST,Leonard James (24), OAKHURST,Mildred Faye (54)"}},
      {139, 50, {"No relationship found within 32 generations."}},
  };
  // Captured around all the cases, since rshplns sets ldqt anew on each call and must leave stdout
  // empty every time.
  testing::internal::CaptureStdout();
  for (const auto& c : cases) EXPECT_EQ(rshplns(c.a, c.b), c.want) << c.a << " " << c.b;
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // the loads are quiet
}

TEST(Relation, TaskSixAndTheCommandLine) {
  // Names typed ahead, the report to a file under its heading.
  const std::string dir = make_temp_dir();
  // The first line sends the report to rel.lst; the second gives task 6 both names at once, parted
  // by a semicolon.
  session_result r = run_kinkit("9 3 rel.lst 1\n6 wesley rudd; clara harrow\n0\n", sample);
  EXPECT_EQ(r.status, 0);
  const std::string rep = pafbuild::readfile(sample + "/rel.lst");
  // Removed as soon as it is read, so the sample directory is left without the report.
  std::remove((sample + "/rel.lst").c_str());
  // Two blanks stand before the name because the title ends in one and mkttln adds another.
  EXPECT_NE(rep.find(" Relationship of  RUDD,Wesley "), std::string::npos) << rep;
  // The file has CR LF line ends, and the 95 characters stay on one line because nothing wraps
  // them there.
  EXPECT_NE(rep.find("\r\nHARROW,Clara Mae (25) is the grand mother of RUDD,Wesley (139): thru "
                     "OAKHURST,Dorothy Rose (51)\r\n"),
            std::string::npos)
      << rep;

  // Status 0 means found, 1 that a person was not found, and 2 that arguments are lacking. On
  // failure standard output stays empty and the message goes to standard error. Persons may be
  // given by number or by words of the name in either case, and --find takes those words as one
  // argument or several.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out, err;
  } cases[] = {
      {{"--relate", "139", "25", sample},
       0,
       "HARROW,Clara Mae (25) is the grand mother of RUDD,Wesley (139): thru OAKHURST,Dorothy Rose "
       "(51)\n",
       ""},
      {{"--relate", "wesley rudd", "Dorothy Rose", sample},
       0,
       "OAKHURST,Dorothy Rose (51) is the mother of RUDD,Wesley (139)\n",
       ""},
      {{"--relate", "139", "999", sample}, 1, "", "kinkit: No person has record number 999\n"},
      {{"--relate", "xavier", "25", sample}, 1, "", "kinkit: No person is named xavier\n"},
      {{"--relate", "139"}, 2, "", "kinkit: --relate needs two persons (see kinkit --help)\n"},
      {{"--find", "wesley", "rudd", sample}, 0, "139\tRUDD,Wesley\t-1957\n", ""},
      {{"--find", "OAKHURST EDWIN", sample},
       0,
       "12\tOAKHURST,Edwin\t1816-1907\n47\tOAKHURST,Edwin Allen\t1852-1906\n",
       ""},
      {{"--find", "rudd", "xavier", sample}, 1, "", "kinkit: No person is named rudd xavier\n"},
      {{"--find"}, 2, "", "kinkit: --find needs the words of a name (see kinkit --help)\n"},
  };
  for (const auto& c : cases) {
    r = run_kinkit_args(dir, c.args, "");
    EXPECT_EQ(r.status, c.status) << c.args.back();
    EXPECT_EQ(r.out, c.out) << c.args.back();
    EXPECT_EQ(r.err, c.err) << c.args.back();
  }
  // Several named: each is listed on standard error.
  r = run_kinkit_args(dir, {"--relate", "139", "oakhurst edwin", sample}, "");
  // An ambiguous name fails just as an unknown one does; no person is picked, and the list shows
  // the same two lines that --find gives for that name.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "kinkit: 2 persons are named oakhurst edwin; name one by record number:\n"
            "12\tOAKHURST,Edwin\t1816-1907\n47\tOAKHURST,Edwin Allen\t1852-1906\n");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kinkit
