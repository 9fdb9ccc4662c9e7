#include "import/mapping.h"

#include <gtest/gtest.h>

#include <string>

#include "database/names_dates.h"
#include "database/events.h"
#include "import/importer_testing.h"

namespace kinkit {
namespace {

using import_fixture::ged;
using import_fixture::imported;

TEST(Mapping, NamesShowAsAUserExpects) {
  struct {
    const char* name;
    const char* shown;   // getprnm
    const char* puzzle;  // getflnm
    const char* warning;
  } cases[] = {
      {"John Paul /Smith/", "SMITH,John Paul ", "JOHNPSMITH", nullptr},
      {"Patrick /O'Dell/", "O'DELL,Patrick  ", "PATRICKO'DELL", nullptr},
      {"Mary-Beth /Ashby-Crane/", "ASHBY-CRANE,Mary-Beth  ", "MARY-BETHASHBY-CRANE", nullptr},
      {"Hélène /du  Marais/", "DU MARAIS,Hélène  ", "HÉLÈNEDU MARAIS", nullptr},
      {"/Hawthorne/", "HAWTHORNE,  ", "HAWTHORNE", nullptr},
      {"Mary", ",Mary  ", "MARY", nullptr},
      {"", ",  ", "", nullptr},
      {"Ann /Bell", "BELL,Ann  ", "ANNBELL", nullptr},
      {"John Paul George Ringo /Starr/", "STARR,John Paul George", "JOHNPSTARR", "after the third"},
      {"William /Gates/ III", "GATES,William  ", "WILLIAMGATES", nullptr},  // III: the title
      {"Maximiliana /Wolfeschlegelsteinhausen/", "WOLFESCHLEGELSTEINH,Maximiliana  ",
       "MAXIMILIANAWOLFESCHLEGELSTEINH", "cut to 19 bytes"},
      // 18 letters and a letter of two bytes: cut before it; 17 and it: whole.
      {"Ann /aaaaaaaaaaaaaaaaaaé/", "AAAAAAAAAAAAAAAAAA,Ann  ", "ANNAAAAAAAAAAAAAAAAAA",
       "cut to 19 bytes"},
      {"Ann /aaaaaaaaaaaaaaaaaé/", "AAAAAAAAAAAAAAAAAÉ,Ann  ", "ANNAAAAAAAAAAAAAAAAAÉ", nullptr},
      // 17 letters and q with a combining acute (no precomposed form): the
      // cut keeps a letter and its accent together.
      {"Ann /aaaaaaaaaaaaaaaaaq\xcc\x81/", "AAAAAAAAAAAAAAAAA,Ann  ", "ANNAAAAAAAAAAAAAAAAA",
       "cut to 19 bytes"},
  };
  for (const auto& c : cases) {
    imported im(ged("0 @I1@ INDI\n1 NAME " + std::string(c.name) + "\n"));
    ASSERT_EQ(im.err, "") << c.name;
    EXPECT_STREQ(getprnm(1), c.shown) << c.name;
    EXPECT_STREQ(getflnm(1), c.puzzle) << c.name;
    if (c.warning)
      EXPECT_TRUE(im.warned(c.warning, 4)) << c.name << "\n" << im.warnings();
    else
      EXPECT_EQ(im.log.w.size(), 0u) << c.name << "\n" << im.warnings();
  }
}

// A prefix and a suffix go into the title when it is empty, else after the
// last given name that has room; a warning only when none has.
TEST(Mapping, NamePrefixAndSuffixAreKept) {
  struct {
    const char* lines;
    const char* title;
    const char* shown;
    const char* warning;
  } cases[] = {
      {"1 NAME John /Smith/ Sr\n", "Sr", "SMITH,John  ", nullptr},
      {"1 NAME John /Smith/\n2 NSFX Jr.\n", "Jr.", "SMITH,John  ", nullptr},
      {"1 NAME Dr. John /Smith/ Sr\n2 NPFX Dr.\n2 NSFX Sr\n", "Dr. Sr", "SMITH,John  ", nullptr},
      {"1 NAME John /Smith/\n2 NPFX Rev.\n", "Rev.", "SMITH,John  ", nullptr},
      {"1 TITL Sir\n1 NAME John Paul /Smith/ III\n", "Sir", "SMITH,John Paul III ", nullptr},
      {"1 NAME John Bartholomew /Smith/ Jr\n1 TITL Sir\n", "Sir", "SMITH,John Bartholomew Jr ",
       nullptr},
      // no room after "Bartholomew": the given name before it
      {"1 TITL Sir\n1 NAME John Bartholomew /Smith/\n2 NSFX the Younger\n", "Sir",
       "SMITH,John the Younger Bartholomew ", nullptr},
      {"1 TITL Sir\n1 NAME Maximilianus Bartholomew /Smith/\n2 NSFX the Younger\n", "Sir",
       "SMITH,Maximilianus Bartholomew ", "no room"},
      {"1 TITL Sir\n1 NAME /Smith/ Jr\n", "Sir", "SMITH,  ", "no room"},
      // a title of more than 19 bytes is cut on a character boundary
      {"1 NAME John /Smith/\n2 NPFX Général de brigade\n", "Général de brigad", "SMITH,John  ",
       "cut to 19 bytes"},
  };
  for (const auto& c : cases) {
    imported im(ged("0 @I1@ INDI\n" + std::string(c.lines)));
    ASSERT_EQ(im.err, "") << c.lines;
    EXPECT_STREQ(getprnm(1), c.shown) << c.lines;
    std::string title;
    rdccnm(title, "", paf.inrc.title);
    EXPECT_EQ(title, c.title) << c.lines;
    if (c.warning)
      EXPECT_TRUE(im.warned(c.warning)) << c.lines << "\n" << im.warnings();
    else
      EXPECT_EQ(im.log.w.size(), 0u) << c.lines << "\n" << im.warnings();
  }
}

TEST(Mapping, NamePiecesStandInForAMissingSurnameAndEqualTextsShareARecord) {
  imported im(
      ged("0 @I1@ INDI\n1 NAME Ann Bell\n2 GIVN Ann\n2 SURN Bell\n1 SEX F\n"
          "0 @I2@ INDI\n1 NAME Bell /Ann/\n1 SEX m\n1 NAME Other /Name/\n"
          "0 @I3@ INDI\n1 SEX U\n0 @I4@ INDI\n1 NAME\n2 GIVN Cora\n"));
  ASSERT_EQ(im.err, "");
  EXPECT_STREQ(getprnm(1), "BELL,Ann  ");
  EXPECT_STREQ(getprnm(2), "ANN,Bell  ");
  EXPECT_STREQ(getprnm(4), ",Cora  ");
  EXPECT_EQ(im.db.names.size() - 1, 3u);
  EXPECT_TRUE(im.warned("further name dropped", 11));
  const char sexes[] = {'F', 'M', ' ', ' '};
  for (int rin = 1; rin <= 4; ++rin) {
    read_indv(int16_t(rin));
    EXPECT_EQ(paf.inrc.sex, sexes[rin - 1]) << rin;
  }
}

TEST(Mapping, EventsAndPlacesReadBack) {
  imported im(
      ged("0 @I1@ INDI\n1 NAME Ann /Bell/\n"
          "1 BIRT\n2 DATE ABT 5 JAN 1900\n2 PLAC Alder Falls, Wexmoor, Vellamy, Westmarch\n"
          "1 DEAT\n2 DATE sometime in spring\n2 PLAC , , Vellamy\n"
          "1 FAMS @F1@\n"
          "0 @F1@ FAM\n1 WIFE @I1@\n1 MARR\n2 DATE 1922\n"
          "2 PLAC Iverly,Fenmark,Corrin,Westmarch,Old World, Far Side\n"));
  ASSERT_EQ(im.err, "");
  evtyp ev;
  read_indv(1);
  ev = getev(&paf.inrc.birth);
  EXPECT_STREQ(ev.dt.tx, "~5 JAN 1900");
  EXPECT_EQ(ev.pl, ",Alder Falls,Wexmoor VELLAMY Westmarch");
  ev = getev(&paf.inrc.death);
  EXPECT_STREQ(ev.dt.tx, "");
  EXPECT_EQ(ev.pl, ",, VELLAMY ");
  EXPECT_TRUE(im.warned("unreadable date", 9)) << im.warnings();
  read_marr(1);
  ev = getev(&paf.fmrc.mrg);
  EXPECT_STREQ(ev.dt.tx, "  1922");
  EXPECT_EQ(ev.pl, ",Iverly,Fenmark CORRIN Westmarch,Old World");
  EXPECT_TRUE(im.warned("cut to 19 bytes", 16));
}

TEST(Mapping, ChristeningBurialAndTitleReadBackWithTheirStandIns) {
  struct {
    const char* lines;  // the person's, after its NAME
    const char *chr, *chrpl, *bur, *burpl, *title;
    const char* warning;  // the one warning, or none
    int wln;              // its line (the person's lines start at 5)
  } cases[] = {
      {"1 TITL Sir\n1 CHR\n2 DATE 9 FEB 1800\n2 PLAC Oakby, Fenn\n"
       "1 BURI\n2 PLAC Oakby\n2 DATE 1870\n",
       "9 FEB 1800", ",Oakby,Fenn  ", "  1870", ",Oakby,  ", "Sir", nullptr, 0},
      // A baptism stands in for a christening, a cremation for a burial ...
      {"1 BAPM\n2 DATE 1801\n1 CREM\n2 PLAC Lund\n", "  1801", "", "", ",Lund,  ", "", nullptr, 0},
      {"1 BAPT\n2 DATE 1802\n", "  1802", "", "", "", "", nullptr, 0},
      // ... but not for one that is there with a date or a place.
      {"1 BAPM\n2 DATE 1801\n1 CHR\n2 PLAC Oakby\n1 CREM\n2 DATE 1870\n1 BURI\n2 DATE 1871\n",
       "", ",Oakby,  ", "  1871", "", "", nullptr, 0},
      // One with neither (an unreadable date is reported) leaves room for it.
      {"1 CHR\n2 DATE about Easter\n1 BAPM\n2 DATE 1803\n1 BURI Y\n1 CREM\n2 DATE 1870\n",
       "  1803", "", "  1870", "", "", "unreadable date", 6},
      // Only the first christening and burial, as for birth and death.
      {"1 CHR\n2 DATE 1804\n1 CHR\n2 DATE 1805\n1 BURI\n1 BURI\n2 DATE 1870\n", "  1804", "",
       "", "", "", nullptr, 0},
      {"1 TITL\n1 TITL  Grand  Duke \n", "", "", "", "", "Grand Duke", nullptr, 0},
      {"1 TITL Dr.\n1 TITL Prof.\n", "", "", "", "", "Dr.", "further title dropped", 6},
      {"1 TITL Seventeenth Earl of Wexmoor\n", "", "", "", "", "Seventeenth Earl of", "cut to 19", 5},
  };
  for (const auto& c : cases) {
    imported im(ged("0 @I1@ INDI\n1 NAME Ann /Bell/\n" + std::string(c.lines)));
    ASSERT_EQ(im.err, "") << c.lines;
    evtyp ev;
    read_indv(1);
    ev = getev(&paf.inrc.chrstn);
    EXPECT_STREQ(ev.dt.tx, c.chr) << c.lines;
    EXPECT_EQ(ev.pl, c.chrpl) << c.lines;
    ev = getev(&paf.inrc.burial);
    EXPECT_STREQ(ev.dt.tx, c.bur) << c.lines;
    EXPECT_EQ(ev.pl, c.burpl) << c.lines;
    std::string title;
    rdccnm(title, "", paf.inrc.title);
    EXPECT_EQ(title, c.title) << c.lines;
    EXPECT_STREQ(getprnm(1), "BELL,Ann  ") << c.lines;
    if (c.warning) {
      EXPECT_EQ(im.log.w.size(), 1u) << c.lines << "\n" << im.warnings();
      EXPECT_TRUE(im.warned(c.warning, c.wln)) << c.lines << "\n" << im.warnings();
    } else {
      EXPECT_EQ(im.log.w.size(), 0u) << c.lines << "\n" << im.warnings();
    }
  }
}

// The chain of a marriage's children from ch through oldsib, youngest first.
std::vector<int> chain(int16_t mrin) {
  read_marr(mrin);
  std::vector<int> r;
  for (int16_t c = paf.fmrc.ch; c != 0 && r.size() < 50; c = paf.inrc.oldsib) {
    r.push_back(c);
    read_indv(c);
  }
  return r;
}

// The marriages of a person, followed as the loader does.
std::vector<int> marriages(int16_t rin) {
  read_indv(rin);
  bool man = paf.inrc.sex == 'M';
  std::vector<int> r;
  for (int16_t m = paf.inrc.ownmarr; m != 0 && r.size() < 50; m = man ? paf.fmrc.huom : paf.fmrc.wifom) {
    r.push_back(m);
    read_marr(m);
  }
  return r;
}

TEST(Mapping, ChildrenChainFromTheYoungestByBirthDate) {
  imported im(
      ged("0 @F1@ FAM\n1 HUSB @P1@\n1 WIFE @P2@\n"
          "1 CHIL @C1@\n1 CHIL @C2@\n1 CHIL @C3@\n1 CHIL @C4@\n"
          "0 @P1@ INDI\n1 SEX M\n1 FAMS @F1@\n0 @P2@ INDI\n1 SEX F\n1 FAMS @F1@\n"
          "0 @C1@ INDI\n1 BIRT\n2 DATE 1900\n1 FAMC @F1@\n"
          "0 @C2@ INDI\n1 FAMC @F1@\n"
          "0 @C3@ INDI\n1 BIRT\n2 DATE 3 MAR 1890\n1 FAMC @F1@\n"
          "0 @C4@ INDI\n1 BIRT\n2 DATE MAR 1890\n1 FAMC @F1@\n"
          "0 @C5@ INDI\n1 FAMC @F1@\n"));
  ASSERT_EQ(im.err, "");
  // rins: P1 1, P2 2, C1 3, C2 4, C3 5, C4 6, C5 7 (listed only on its own side).
  // Oldest first: C4 (MAR 1890); C5, undated, after C4 listed before it;
  // C3 (3 MAR 1890); C1 (1900); C2, undated, after C1.
  EXPECT_EQ(chain(1), (std::vector<int>{4, 3, 5, 7, 6}));
  for (int rin = 3; rin <= 7; ++rin) {
    read_indv(int16_t(rin));
    EXPECT_EQ(paf.inrc.parmarr, 1) << rin;
  }
  EXPECT_EQ(im.log.w.size(), 0u) << im.warnings();
}

TEST(Mapping, RemarriagesChainInFamsOrderAndStepChildrenKeepTheirBirthFamily) {
  // H: F2 then F1, and F4, which names him but is missing from his FAMS,
  // last. W: F1 then F3, whose husband Y is K's stepfather; K, listed in both,
  // belongs to F1, the family marked PEDI birth.
  imported im(
      ged("0 @H@ INDI\n1 SEX M\n1 FAMS @F2@\n1 FAMS @F1@\n"
          "0 @W@ INDI\n1 SEX F\n1 FAMS @F1@\n1 FAMS @F3@\n"
          "0 @K@ INDI\n1 FAMC @F3@\n2 PEDI adopted\n1 FAMC @F1@\n2 PEDI birth\n"
          "0 @X@ INDI\n1 SEX F\n1 FAMS @F2@\n0 @Y@ INDI\n1 SEX M\n1 FAMS @F3@\n"
          "0 @Z@ INDI\n1 SEX F\n"
          "0 @F1@ FAM\n1 HUSB @H@\n1 WIFE @W@\n1 CHIL @K@\n"
          "0 @F2@ FAM\n1 HUSB @H@\n1 WIFE @X@\n"
          "0 @F3@ FAM\n1 HUSB @Y@\n1 WIFE @W@\n1 CHIL @K@\n"
          "0 @F4@ FAM\n1 HUSB @H@\n1 WIFE @Z@\n"));
  ASSERT_EQ(im.err, "");
  EXPECT_EQ(marriages(1), (std::vector<int>{2, 1, 4}));
  EXPECT_EQ(marriages(2), (std::vector<int>{1, 3}));
  EXPECT_EQ(marriages(4), (std::vector<int>{2}));
  EXPECT_EQ(marriages(5), (std::vector<int>{3}));
  read_indv(3);
  EXPECT_EQ(paf.inrc.parmarr, 1);
  EXPECT_EQ(chain(1), (std::vector<int>{3}));
  EXPECT_EQ(chain(3), (std::vector<int>{}));
  read_marr(1);
  EXPECT_EQ(paf.fmrc.hu, 1);
  EXPECT_EQ(paf.fmrc.wif, 2);
}

TEST(Mapping, ABlankSexFollowsWifomAndAOneSidedSpouseIsAdded) {
  // A, of no sex, is the husband of F1 (listed only on A's side) and F2; B,
  // the wife of F1, holds its wifom, so A's chain runs F2, then F1 to its end.
  imported im(
      ged("0 @A@ INDI\n1 FAMS @F1@\n1 FAMS @F2@\n"
          "0 @B@ INDI\n1 SEX F\n1 FAMS @F1@\n"
          "0 @F1@ FAM\n1 WIFE @B@\n"
          "0 @F2@ FAM\n1 HUSB @A@\n"));
  ASSERT_EQ(im.err, "");
  EXPECT_EQ(marriages(1), (std::vector<int>{2, 1}));
  EXPECT_EQ(marriages(2), (std::vector<int>{1}));
  read_marr(1);
  EXPECT_EQ(paf.fmrc.hu, 1);
  EXPECT_EQ(im.log.w.size(), 1u) << im.warnings();
  EXPECT_TRUE(im.warned("did not name this spouse", 4)) << im.warnings();
}

TEST(Mapping, TwoHusbandsShareHuomAndEachChainHoldsOnlyTheirOwnMarriages) {
  // B and A, both men, married in F1 (A holds its huom); A then married C,
  // who holds F2's huom. B's chain may end at F1 only if F1 ends there for
  // A too, so one of A's marriages is left out of A's chain.
  imported im(
      ged("0 @B@ INDI\n1 SEX M\n1 FAMS @F1@\n"
          "0 @A@ INDI\n1 SEX M\n1 FAMS @F1@\n1 FAMS @F2@\n"
          "0 @C@ INDI\n1 SEX M\n1 FAMS @F2@\n"
          "0 @F1@ FAM\n1 HUSB @A@\n1 WIFE @B@\n"
          "0 @F2@ FAM\n1 HUSB @C@\n1 WIFE @A@\n"));
  ASSERT_EQ(im.err, "");
  for (int16_t rin = 1; rin <= 3; ++rin) {
    std::vector<int> ms = marriages(rin);
    EXPECT_FALSE(ms.empty()) << rin;
    for (int m : ms) {
      read_marr(int16_t(m));
      EXPECT_TRUE(paf.fmrc.hu == rin || paf.fmrc.wif == rin) << "rin " << rin << " reaches mrin " << m;
    }
  }
  EXPECT_TRUE(im.warned("left out of this person's chain")) << im.warnings();
}

TEST(Mapping, NotesJoinContAndConcOverChainedRecords) {
  std::string long1(200, 'a'), long2(100, 'b');
  imported im(ged("0 @I1@ INDI\n1 NOTE\n2 CONT " + long1 + "\n2 CONC " + long2 +
                  "\n2 CONT\n2 CONT Mail: ann@@example.org\n2 CONT tab\there\n2 CONT\n"
                  "1 NOTE @N1@\n"
                  "0 @I2@ INDI\n1 NOTE @N1@\n"
                  "0 @I3@ INDI\n1 NOTE @N9@\n1 FAMS @VOID@\n"
                  "0 @N1@ NOTE Shared\n1 CONT note\n"));
  ASSERT_EQ(im.err, "");
  std::string want = "\1" + long1 + long2 +
                     std::string("\0\1 \0\1Mail: ann@example.org\0\1tab here\0", 37) + "\1Shared" +
                     std::string("\0\1note", 6);
  read_indv(1);
  std::string got;
  std::vector<int> recs;
  for (uint16_t n = paf.inrc.notes; n != 0 && recs.size() < 10;
       n = uint16_t(paf.nterc[0] | paf.nterc[1] << 8)) {
    recs.push_back(n);
    read_note(paf.ntrdf, n);
    got.append(reinterpret_cast<const char*>(paf.nterc) + 2, size_t(paf.nterl > 2 ? paf.nterl - 2 : 0));
  }
  EXPECT_EQ(recs, (std::vector<int>{1, 2}));
  EXPECT_EQ(got, want);
  read_note(paf.ntrdf, 1);
  EXPECT_EQ(paf.nterl, 256);
  read_indv(2);
  uint16_t shared = paf.inrc.notes;
  read_note(paf.ntrdf, shared);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(paf.nterc) + 2, size_t(paf.nterl - 2)),
            std::string("\1Shared\0\1note", 13));
  read_indv(3);
  EXPECT_EQ(paf.inrc.notes, 0);
  EXPECT_EQ(im.log.w.size(), 1u) << im.warnings();
  EXPECT_TRUE(im.warned("dangling pointer", 15)) << im.warnings();
}

// "@@" stands for "@" anywhere in GEDCOM 5.5.1 text, in GEDCOM 7 only at
// the start of a line value (where a lone "@" would begin a pointer).
TEST(Mapping, DoubledAtSignsByGedcomVersion) {
  const struct { const char* head; const char* name; const char* line1; } cases[] = {
      {"", "@HOME,Ann  ", "a@b and @@ two"},
      {"1 GEDC\n2 VERS 5.5.1\n", "@HOME,Ann  ", "a@b and @@ two"},
      {"1 GEDC\n2 VERS 7.0\n", "@@HOME,Ann  ", "a@@b and @@@@ two"},
  };
  for (const auto& c : cases) {
    imported im("0 HEAD\n" + std::string(c.head) +
                "1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ann /@@Home/\n"
                "1 NOTE a@@b and @@@@ two\n2 CONT @@lead\n0 TRLR\n");
    ASSERT_EQ(im.err, "") << c.head;
    EXPECT_STREQ(getprnm(1), c.name) << c.head;
    read_indv(1);
    read_note(paf.ntrdf, paf.inrc.notes);
    const std::string want = "\1" + std::string(c.line1) + std::string("\0\1@lead\0", 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(paf.nterc) + 2, want.size()), want)
        << c.head;
  }
}

TEST(Mapping, FaultyLinksAreReportedAndLeftOut) {
  imported im(
      ged("0 @I1@ INDI\n1 SEX M\n1 FAMS @F1@\n1 FAMS @F1@\n1 FAMC @F9@\n"
          "0 @I2@ INDI\n1 SEX F\n1 FAMS @F1@\n"
          "0 @I1@ INDI\n1 NAME Second /Copy/\n"
          "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I2@\n1 CHIL @I1@\n1 HUSB @I3@\n"
          "1 CHIL not-a-pointer\n"));
  ASSERT_EQ(im.err, "");
  EXPECT_TRUE(im.warned("listed twice", 6)) << im.warnings();
  EXPECT_TRUE(im.warned("dangling pointer", 7));
  EXPECT_TRUE(im.warned("duplicate identifier", 11));
  EXPECT_TRUE(im.warned("names a person twice", 16));
  EXPECT_TRUE(im.warned("names a person twice", 17));
  EXPECT_TRUE(im.warned("dangling pointer", 18));
  EXPECT_TRUE(im.warned("not a pointer", 19));
  EXPECT_EQ(im.db.indv.size() - 1, 3u);
  EXPECT_STREQ(getprnm(3), "COPY,Second  ");
  EXPECT_EQ(marriages(1), (std::vector<int>{1}));
  EXPECT_EQ(chain(1), (std::vector<int>{}));
}

TEST(Mapping, APersonWhoIsTheirOwnAncestorHasTheClosingLinkCut) {
  // A is B's father and B is A's father; C is a child of their loop.
  imported im(
      ged("0 @A@ INDI\n1 SEX M\n1 FAMC @F2@\n1 FAMS @F1@\n"
          "0 @B@ INDI\n1 SEX M\n1 FAMC @F1@\n1 FAMS @F2@\n"
          "0 @C@ INDI\n1 FAMC @F1@\n"
          "0 @F1@ FAM\n1 HUSB @A@\n1 CHIL @B@\n1 CHIL @C@\n"
          "0 @F2@ FAM\n1 HUSB @B@\n1 CHIL @A@\n"));
  ASSERT_EQ(im.err, "");
  EXPECT_EQ(im.log.w.size(), 1u) << im.warnings();
  EXPECT_TRUE(im.warned("own ancestor"));
  // Walking up from anyone ends.
  for (int16_t rin = 1; rin <= 3; ++rin) {
    int steps = 0;
    for (int16_t p = rin; p != 0 && steps < 10; ++steps) {
      read_indv(p);
      if (paf.inrc.parmarr == 0) break;
      read_marr(paf.inrc.parmarr);
      p = paf.fmrc.hu;
    }
    EXPECT_LT(steps, 10) << rin;
  }
  read_indv(3);
  EXPECT_EQ(paf.inrc.parmarr, 1);
}

TEST(Mapping, CountsBeyond16BitRecordNumbersStopTheImport) {
  auto many = [](int n, const std::string& each) {
    std::string s;
    for (int i = 1; i <= n; ++i) {
      std::string r = each;
      for (size_t p; (p = r.find('#')) != std::string::npos;) r.replace(p, 1, std::to_string(i));
      s += r;
    }
    return ged(s);
  };
  struct {
    const char* what;
    std::string raw;
    const char* err;
  } cases[] = {
      {"persons", many(32768, "0 @I#@ INDI\n"), "too many persons"},
      {"families", many(32768, "0 @F#@ FAM\n"), "too many families"},
      {"name records", many(10923, "0 @I#@ INDI\n1 NAME a# b# c#\n"), "too many name records"},
      {"notes records", many(16384, "0 @I#@ INDI\n1 NOTE " + std::string(300, 'n') + "#\n"),
       "too many notes records"},
  };
  for (const auto& c : cases) {
    imported im(c.raw);
    EXPECT_NE(im.err.find(c.err), std::string::npos) << c.what << ": " << im.err;
    EXPECT_NE(im.err.find("32767"), std::string::npos) << c.what;
  }
  imported fits(many(32767, "0 @I#@ INDI\n"));
  EXPECT_EQ(fits.err, "");
}

}  // namespace
}  // namespace kinkit
