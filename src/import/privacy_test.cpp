/*
 * Imports small GEDCOM texts under chosen living options and checks which persons and families are
 * hidden, emptied or unlinked. A test builds its text with ged, runs it through imported, then
 * looks at the result in three places: the counts and ids held by the import object, the records
 * read back by number, and the raw bytes of the written files. read_indv and read_marr leave their
 * record in the shared paf, so a check on paf must follow the read it belongs to. The byte search
 * catches names and notes that no record points to any more but that were still written.
 */
#include "import/privacy.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "database/events.h"
#include "database/names_dates.h"
#include "import/importer_testing.h"

namespace kinkit {
namespace {

using import_fixture::ged;
using import_fixture::imported;

// Three generations seen on 15 June 2026: Gustav (dead) and Greta (buried);
// their sons Erik (born 1920, no death) and Oskar (dead, RESN PRIVACY);
// Erik's wife Ingrid (no dates) and their daughters Lena (born 2000) and
// Astrid (christened 1995); Nils, without dates or relatives.
const std::string tree = ged(
    "0 @I1@ INDI\n1 NAME Gustav /Berg/\n1 SEX M\n1 BIRT\n2 DATE 1850\n1 DEAT\n2 DATE 1920\n"
    "1 NOTE Gustav kept bees\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Greta /Berg/\n1 SEX F\n1 BIRT\n2 DATE 1855\n1 BURI\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Erik Johan /Berg/\n1 SEX M\n1 BIRT\n2 DATE 3 MAY 1920\n2 PLAC Uppsala\n"
    "1 FAMC @F1@\n1 FAMS @F2@\n"
    "0 @I4@ INDI\n1 NAME Ingrid /Holm/\n1 SEX F\n1 FAMS @F2@\n"
    "0 @I5@ INDI\n1 NAME Lena /Berg/\n1 SEX F\n1 BIRT\n2 DATE 12 MAR 2000\n2 PLAC Lund\n"
    "1 NOTE Lena plays the cello\n1 FAMC @F2@\n"
    "0 @I6@ INDI\n1 NAME Oskar /Berg/\n1 SEX M\n1 BIRT\n2 DATE 1890\n1 DEAT Y\n1 RESN privacy\n"
    "1 FAMC @F1@\n"
    "0 @I7@ INDI\n1 NAME Nils /Dahl/\n1 SEX M\n"
    "0 @I8@ INDI\n1 NAME Astrid /Berg/\n1 SEX F\n1 CHR\n2 DATE 1995\n1 FAMC @F2@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I6@\n1 MARR\n2 DATE 1880\n"
    "2 PLAC Uppsala\n"
    "0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I4@\n1 CHIL @I5@\n1 CHIL @I8@\n1 MARR\n2 DATE 1990\n"
    "2 PLAC Lund\n");

// Today is fixed so that the default cutoff does not move with the clock: with bornafter 0 it is
// 110 years back, 15 June 1916, which puts Erik's 3 May 1920 on the living side.
livopts mode(livmode m, int bornafter = 0) { return livopts{m, bornafter, geddate{2026, 6, 15}}; }

// Joins the raw bytes of the four files. The persons' file must stay first, because the omit test
// cuts person records out of the result by offset. A file that does not open adds nothing, so a
// search for text that must be gone proves something only beside one for text that must be there.
std::string files(const imported& im) {
  std::string all;
  for (const char* f : {"indiv2.dat", "marr2.dat", "name2.dat", "notes2.dat"}) {
    std::ifstream in(im.tmp.path + "/db/paf/" + f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    all += s.str();
  }
  return all;
}

struct event {
  std::string dt, pl;
};
// Copies date and place out as strings. A cleared event gives "" for both; a given one keeps its
// padding, so a year alone compares as "  1990".
event ev(const eventstr& e) {
  const evtyp v = getev(&e);
  return {v.dt.tx, v.pl};
}

// Position rin - 1 of the pattern stands for person rin. Oskar, number 6, is dead but hidden by
// his RESN mark in every mode except keep, and Nils, with neither date nor relative, is never
// hidden. A cutoff year counts as its latest day: Lena, born 12 March 2000, is living after 1999
// but not after 2000.
TEST(Privacy, WhoIsLiving) {
  struct {
    livopts o;
    const char* hidden;  // rins made private: '1'..'8' or '.'
  } cases[] = {
      {mode(livmode::keep), "........"},
      {mode(livmode::priv), "..XXXX.X"},
      // Born after 1950: Erik is not, but Ingrid still has living daughters.
      {mode(livmode::priv, 1950), "...XXX.X"},
      {mode(livmode::priv, 1999), "...XXX.."},  // Lena is, Astrid is not
      {mode(livmode::priv, 2000), ".....X.."},  // no living child: Ingrid shown
  };
  for (const auto& c : cases) {
    imported im(tree, c.o);
    ASSERT_EQ(im.err, "");
    std::string got;
    for (int rin = 1; rin <= 8; ++rin)
      got += std::string(getprnm(int16_t(rin))).find(",Living") != std::string::npos ? 'X' : '.';
    EXPECT_EQ(got, c.hidden) << c.o.bornafter;
    // The count takes in the RESN-marked as well as the living, so it must equal the number of X,
    // and 0 under keep.
    EXPECT_EQ(im.liv.priv, int(std::count(got.begin(), got.end(), 'X')));
    EXPECT_EQ(im.log.w.size(), 0u) << im.warnings();
  }
}

TEST(Privacy, KeepChangesNothingAndAMarkedFamilyLosesItsMarriage) {
  {
    // The inner block ends this import before the next one starts.
    imported im(tree, mode(livmode::keep));
    EXPECT_STREQ(getprnm(5), "BERG,Lena  ");
    read_marr(2);
    EXPECT_EQ(ev(paf.fmrc.mrg).dt, "  1990");
    EXPECT_NE(files(im).find("cello"), std::string::npos);
  }
  const char* fam =
      "0 @I1@ INDI\n1 NAME Al /Bo/\n1 DEAT Y\n1 RESN locked\n1 FAMS @F1@\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 RESN confidential, locked\n1 MARR\n2 DATE 1850\n2 PLAC Rome\n";
  // Al's own mark is only "locked" and must not hide him, while "confidential" in the family's
  // list is enough to clear the marriage. The family has one member and still stays, since
  // families are dropped only when somebody is left out.
  imported im(ged(fam), mode(livmode::priv));
  EXPECT_STREQ(getprnm(1), "BO,Al  ");
  read_marr(1);
  EXPECT_EQ(paf.fmrc.hu, 1);
  EXPECT_EQ(ev(paf.fmrc.mrg).dt, "");
  EXPECT_EQ(files(im).find("Rome"), std::string::npos);
}

TEST(Privacy, PrivateKeepsPlaceSexAndSurnameOnly) {
  imported im(tree, mode(livmode::priv));
  ASSERT_EQ(im.err, "");
  EXPECT_STREQ(getprnm(5), "BERG,Living  ");
  EXPECT_STREQ(getprnm(4), "HOLM,Living  ");
  EXPECT_STREQ(getprnm(3), "BERG,Living  ");
  EXPECT_STREQ(getprnm(1), "BERG,Gustav  ");
  read_indv(5);
  EXPECT_EQ(paf.inrc.sex, 'F');
  EXPECT_EQ(paf.inrc.parmarr, 2);
  EXPECT_EQ(paf.inrc.notes, 0);
  EXPECT_EQ(ev(paf.inrc.birth).dt, "");
  EXPECT_EQ(ev(paf.inrc.birth).pl, "");
  read_indv(1);
  EXPECT_EQ(ev(paf.inrc.death).dt, "  1920");
  EXPECT_NE(paf.inrc.notes, 0);
  // Erik's marriage keeps its links but not its date and place; his parents'
  // keeps everything.
  read_marr(2);
  EXPECT_EQ(paf.fmrc.hu, 3);
  EXPECT_EQ(paf.fmrc.wif, 4);
  EXPECT_NE(paf.fmrc.ch, 0);
  EXPECT_EQ(ev(paf.fmrc.mrg).dt, "");
  EXPECT_EQ(ev(paf.fmrc.mrg).pl, "");
  read_marr(1);
  EXPECT_EQ(ev(paf.fmrc.mrg).dt, "  1880");
  EXPECT_EQ(ev(paf.fmrc.mrg).pl, ",Uppsala,  ");
  // Nothing of the private is left in the files.
  std::string all = files(im);
  // Lund goes because its users, Lena's birth and Erik's marriage, are both cleared.
  for (const char* gone : {"Erik", "Johan", "Ingrid", "Lena", "Oskar", "Astrid", "Lund", "cello"})
    EXPECT_EQ(all.find(gone), std::string::npos) << gone;
  // Uppsala stays although Erik's birth lost it: his parents' marriage still uses the name record.
  for (const char* kept : {"Gustav", "Uppsala", "bees", "Living"})
    EXPECT_NE(all.find(kept), std::string::npos) << kept;
  // ids follow the order of the text, so index 4 is @I5@, Lena. Her name there is taken after she
  // was made private.
  EXPECT_EQ(im.db.ids[4].mark, "private");
  EXPECT_EQ(im.db.ids[4].name, "BERG,Living");
  EXPECT_EQ(im.db.ids[0].mark, "");
}

TEST(Privacy, ThePrivateLoseChristeningBurialAndTitle) {
  // Ada is living by her baptism; Bo, dead, is marked RESN; Cy keeps all.
  const std::string fam = ged(
      "0 @I1@ INDI\n1 NAME Ada /Ek/\n1 TITL Baroness\n1 BAPM\n2 DATE 2001\n2 PLAC Visby\n"
      "0 @I2@ INDI\n1 NAME Bo /Ek/\n1 TITL Count\n1 RESN privacy\n1 CHR\n2 DATE 1900\n"
      "2 PLAC Kalmar\n1 BURI\n2 DATE 1980\n2 PLAC Mora\n"
      "0 @I3@ INDI\n1 NAME Cy /Ek/\n1 TITL Sir\n1 CHR\n2 DATE 1890\n2 PLAC Falun\n"
      "1 CREM\n2 DATE 1960\n2 PLAC Borlange\n");
  struct {
    livmode m;
    std::vector<int16_t> hidden;
    int16_t cy;
  } cases[] = {{livmode::priv, {1, 2}, 3}, {livmode::omit, {1, 2}, 3}};  // Ada's record left empty
  for (const auto& c : cases) {
    imported im(fam, mode(c.m));
    ASSERT_EQ(im.err, "");
    // Under priv both are made private, 2 + 0; under omit Ada is left out and Bo made private, 1 +
    // 1.
    EXPECT_EQ(im.liv.priv + im.liv.omit, 2);
    EXPECT_EQ(im.db.indv.size() - 1, size_t(c.cy));
    for (int16_t rin : c.hidden) {
      read_indv(rin);
      EXPECT_EQ(paf.inrc.title, 0) << rin;
      // Baptism is checked in the christening field and cremation in the burial field, as Cy's
      // 1960 shows below.
      for (const eventstr* e : {&paf.inrc.chrstn, &paf.inrc.burial}) {
        EXPECT_EQ(ev(*e).dt, "") << rin;
        EXPECT_EQ(ev(*e).pl, "") << rin;
      }
    }
    read_indv(c.cy);
    std::string title;
    rdccnm(title, "", paf.inrc.title);
    EXPECT_EQ(title, "Sir");
    EXPECT_EQ(ev(paf.inrc.chrstn).dt, "  1890");
    EXPECT_EQ(ev(paf.inrc.chrstn).pl, ",Falun,  ");
    EXPECT_EQ(ev(paf.inrc.burial).dt, "  1960");
    EXPECT_EQ(ev(paf.inrc.burial).pl, ",Borlange,  ");
    std::string all = files(im);
    for (const char* gone : {"Baroness", "Visby", "Count", "Kalmar", "Mora"})
      EXPECT_EQ(all.find(gone), std::string::npos) << gone;
  }
}

TEST(Privacy, OmitLeavesTheLivingOutAndCutsTheirLinks) {
  imported im(tree, mode(livmode::omit));
  ASSERT_EQ(im.err, "");
  EXPECT_EQ(im.liv.omit, 4);     // Erik, Ingrid, Lena, Astrid
  EXPECT_EQ(im.liv.priv, 1);     // Oskar, by RESN
  EXPECT_EQ(im.liv.famomit, 1);  // Erik and Ingrid's
  // Gustav, Greta, Oskar, Nils keep their record numbers; the records of
  // those left out are empty.
  const struct { int rin; const char* name; } kept[] = {
      {1, "BERG,Gustav  "}, {2, "BERG,Greta  "}, {6, "BERG,Living  "}, {7, "DAHL,Nils  "}};
  for (const auto& k : kept) EXPECT_STREQ(getprnm(int16_t(k.rin)), k.name);
  // Eight persons and the unused record 0; leaving persons out does not shorten the list.
  EXPECT_EQ(im.db.indv.size(), 9u);
  // Records are 92 bytes and record 0 comes first, so person rin starts at rin * 92.
  std::string indiv = files(im).substr(0, 9 * 92);
  for (int rin : {3, 4, 5, 8})
    EXPECT_EQ(indiv.substr(size_t(rin) * 92, 92), std::string(92, '\0')) << rin;
  EXPECT_EQ(im.db.fam.size(), 2u);
  read_marr(1);
  EXPECT_EQ(paf.fmrc.hu, 1);
  EXPECT_EQ(paf.fmrc.wif, 2);
  EXPECT_EQ(paf.fmrc.ch, 6);  // Oskar, his older brother left out
  // A private child does not clear the parents' marriage; only a hidden spouse or a mark on the
  // family does.
  EXPECT_EQ(ev(paf.fmrc.mrg).dt, "  1880");
  read_indv(6);
  EXPECT_EQ(paf.inrc.oldsib, 0);
  EXPECT_EQ(paf.inrc.parmarr, 1);
  for (int16_t rin : {1, 2}) {
    read_indv(rin);
    EXPECT_EQ(paf.inrc.ownmarr, 1);
    read_marr(1);
    EXPECT_EQ(paf.fmrc.huom, 0);
    EXPECT_EQ(paf.fmrc.wifom, 0);
  }
  std::string all = files(im);
  // Holm goes too, unlike under priv: Ingrid's emptied record no longer holds the surname.
  for (const char* gone : {"Erik", "Holm", "Lena", "Oskar", "Lund", "cello"})
    EXPECT_EQ(all.find(gone), std::string::npos) << gone;
  // Indexes 0 to 7 are the persons, 8 and 9 the families; a record number of 0 means left out.
  struct {
    size_t at;
    int rn;
    const char* mark;
  } ids[] = {{0, 1, ""}, {2, 0, "left out"}, {5, 6, "private"}, {6, 7, ""},
             {8, 1, ""}, {9, 0, "left out"}};
  for (const auto& i : ids) {
    EXPECT_EQ(im.db.ids[i.at].rn, i.rn) << i.at;
    EXPECT_EQ(im.db.ids[i.at].mark, i.mark) << i.at;
  }
}

TEST(Privacy, OmitKeepsTheOtherChainsWhole) {
  // Ann married Bob (living, left out), then Carl; Bob married Gina after
  // Ann. The children stay linked to their own parents, and nothing leads on
  // from Bob's marriages.
  imported im(
      ged("0 @I1@ INDI\n1 NAME Ann /Ash/\n1 SEX F\n1 BIRT\n2 DATE 1850\n1 DEAT\n"
          "1 FAMS @F1@\n1 FAMS @F2@\n"
          "0 @I2@ INDI\n1 NAME Bob /Birch/\n1 SEX M\n1 BIRT\n2 DATE 1990\n1 FAMS @F1@\n"
          "1 FAMS @F3@\n"
          "0 @I3@ INDI\n1 NAME Carl /Cole/\n1 SEX M\n1 DEAT Y\n1 FAMS @F2@\n"
          "0 @I4@ INDI\n1 NAME Dora /Birch/\n1 SEX F\n1 BIRT\n2 DATE 1870\n1 DEAT Y\n1 FAMC @F1@\n"
          "0 @I5@ INDI\n1 NAME Eve /Cole/\n1 SEX F\n1 DEAT Y\n1 FAMC @F2@\n"
          "0 @I6@ INDI\n1 NAME Fay /Cole/\n1 SEX F\n1 BIRT\n2 DATE 2001\n1 FAMC @F2@\n"
          "0 @I7@ INDI\n1 NAME Gina /Gray/\n1 SEX F\n1 DEAT Y\n1 FAMS @F3@\n"
          "0 @I8@ INDI\n1 NAME Hal /Birch/\n1 SEX M\n1 DEAT Y\n1 FAMC @F3@\n"
          "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 CHIL @I4@\n"
          "0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I1@\n1 CHIL @I5@\n1 CHIL @I6@\n"
          "0 @F3@ FAM\n1 HUSB @I2@\n1 WIFE @I7@\n1 CHIL @I8@\n"),
      mode(livmode::omit));
  ASSERT_EQ(im.err, "");
  EXPECT_EQ(im.liv.omit, 2);
  // Bob and Fay go, yet each family keeps the two members it needs: Ann and Dora, then Ann, Carl
  // and Eve, then Gina and Hal.
  EXPECT_EQ(im.liv.famomit, 0);
  read_indv(1);  // Ann
  EXPECT_EQ(paf.inrc.ownmarr, 1);
  read_marr(1);
  EXPECT_EQ(paf.fmrc.hu, 0);
  EXPECT_EQ(paf.fmrc.wif, 1);
  // Ann's chain still runs from her first marriage to her second, while the husband's link, which
  // led to Bob's marriage with Gina, is cleared because no kept man follows it.
  EXPECT_EQ(paf.fmrc.wifom, 2);
  EXPECT_EQ(paf.fmrc.huom, 0);
  EXPECT_EQ(paf.fmrc.ch, 4);  // Dora
  read_marr(2);
  EXPECT_EQ(paf.fmrc.hu, 3);
  EXPECT_EQ(paf.fmrc.ch, 5);  // Eve, Fay left out
  read_indv(5);
  EXPECT_EQ(paf.inrc.oldsib, 0);
  EXPECT_STREQ(getprnm(5), "COLE,Eve  ");
  read_indv(7);  // Gina
  // No family was dropped, so the third keeps its number.
  EXPECT_EQ(paf.inrc.ownmarr, 3);
  read_marr(3);
  EXPECT_EQ(paf.fmrc.hu, 0);
  EXPECT_EQ(paf.fmrc.wif, 7);
  EXPECT_EQ(paf.fmrc.ch, 8);
}

}  // namespace
}  // namespace kinkit
