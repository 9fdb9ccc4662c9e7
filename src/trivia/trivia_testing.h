// The trivia tests' family: a fixture with every kind of question.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "dialogue/run_parameters.h"
#include "graph/loader.h"
#include "pafbuild.h"
#include "session.h"

namespace kinkit {

/// Sam with his wife, son, parents, sister and her husband, grandparents,
/// an uncle with two children and an aunt whose son Quentin married his
/// cousin Lena: Quentin is a first cousin along two paths.
struct Family {
  pafbuild::tmpdir d;   ///< the database folder, opened
  int16_t S, Q;         ///< the record numbers of Sam and Quentin
  /// Writes the database and opens it.
  Family() {
    pafbuild::pafdb db;
    int16_t GF = db.addindv("Stone", "George", 'M');
    int16_t GM = db.addindv("Hill", "Greta", 'F');
    int16_t g = db.addfam(GF, GM);
    int16_t F = db.addindv("Stone", "Fred", 'M');
    int16_t U = db.addindv("Stone", "Ulrich", 'M');
    int16_t A = db.addindv("Stone", "Anna", 'F');
    db.addchild(g, F);
    db.addchild(g, U);
    db.addchild(g, A);
    int16_t M = db.addindv("Mill", "Mary", 'F');
    int16_t p = db.addfam(F, M);
    S = db.addindv("Stone", "Sam", 'M');
    int16_t X = db.addindv("Stone", "Xena", 'F');
    db.addchild(p, S);
    db.addchild(p, X);
    int16_t W = db.addindv("Wood", "Wilma", 'F');
    int16_t s = db.addfam(S, W);
    db.addchild(s, db.addindv("Stone", "Carl", 'M'));
    db.addfam(db.addindv("Hart", "Henry", 'M'), X);
    int16_t u = db.addfam(U, db.addindv("Lake", "Ursula", 'F'));
    int16_t L = db.addindv("Stone", "Lena", 'F');
    db.addchild(u, db.addindv("Stone", "Kurt", 'M'));
    db.addchild(u, L);
    int16_t a = db.addfam(db.addindv("Quill", "Abe", 'M'), A);
    Q = db.addindv("Quill", "Quentin", 'M');
    db.addchild(a, Q);
    db.addfam(Q, L);
    db.write(d.path);
    pafbuild::openpaf(d.path);
  }
  /// Loads Sam's relatives within the limits up and dw, the loader's lines dropped.
  void load(int16_t up, int16_t dw) {
    start_dialogue("");
    upmx = up;
    dwmx = dw;
    testing::internal::CaptureStdout();
    ldindv(S);
    testing::internal::GetCapturedStdout();
  }
};

}  // namespace kinkit
