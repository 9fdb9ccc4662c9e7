// The terminal back end on a real terminal: the program runs in a tmux pane
// of 80 x 25, driven by send-keys and read by capture-pane.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "pafbuild.h"
#include "platform/platform.h"
#include "session.h"

namespace kinkit {
namespace {

bool have_tmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// One private tmux server with one 80 x 25 pane running `program` in dir;
// afterwards the pane records the exit status and the terminal modes.
class pane {
 public:
  pane(const std::string& dir, const std::string& program, bool pauses = false) : dir_(dir) {
    static int n = 0;
    sock_ = "kinkit-test-" + std::to_string(getpid()) + "-" + std::to_string(++n);
    // What an earlier pane in dir recorded is not taken for this one's.
    for (const char* f : {"status", "before", "after", "modes"}) std::filesystem::remove(dir + "/" + f);
    // The shell outlives a Ctrl-C that ends the program, to record its status.
    std::ofstream(dir + "/pane.sh") << "trap : INT\n"
                                    << "stty -g > before\n"
                                    << "KINKIT_NOPAUSE=" << (pauses ? "0" : "1") << " " << program << "\n"
                                    << "echo $? > status\n"
                                    << "stty -g > after\n"
                                    << "stty -a > modes\n"
                                    << "exec sleep 600\n";
    command_output(tmux() + " new-session -d -x 80 -y 25 -c '" + dir + "' 'bash pane.sh'");
  }
  // The server leaves its socket behind when killed: it goes too.
  ~pane() {
    const std::string path = command_output(tmux() + " display-message -p '#{socket_path}' 2>/dev/null");
    command_output(tmux() + " kill-server 2>/dev/null");
    if (path.size() > 1) unlink(path.substr(0, path.size() - 1).c_str());
  }

  std::vector<std::string> rows() {
    std::istringstream in(command_output(tmux() + " capture-pane -p"));
    std::vector<std::string> v;
    for (std::string s; std::getline(in, s);) v.push_back(s);  // trailing blanks cut
    v.resize(25);
    return v;
  }
  std::string coloured_row(int row) {
    std::istringstream in(command_output(tmux() + " capture-pane -p -e"));
    std::string s;
    for (int r = 1; r <= row && std::getline(in, s); ++r) {
    }
    return s;
  }
  std::string show(const std::string& fmt) {
    std::string s = command_output(tmux() + " display -p '" + fmt + "'");
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  // The modes of the pane's terminal as the program leaves them now.
  std::string modes_now() { return command_output("stty -a -F " + show("#{pane_tty}")); }
  void keys(const std::string& k) { command_output(tmux() + " send-keys " + k); }

  bool wait_for(const std::function<bool()>& ok) {
    for (int i = 0; i < 200; ++i) {
      if (ok()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  bool wait_row(int row, const std::string& text) {
    return wait_for([&] { return rows()[static_cast<std::size_t>(row - 1)].find(text) != std::string::npos; });
  }
  // Some row of the pane holds text.
  bool shows(const std::string& text) {
    for (const std::string& r : rows())
      if (r.find(text) != std::string::npos) return true;
    return false;
  }
  bool wait_shows(const std::string& text) { return wait_for([&] { return shows(text); }); }
  std::string status() {
    wait_for([&] { return std::filesystem::exists(dir_ + "/status") && !pafbuild::readfile(dir_ + "/status").empty(); });
    return pafbuild::readfile(dir_ + "/status");
  }
  // The program put the terminal back as it found it.
  void expect_restored() {
    wait_for([&] { return !pafbuild::readfile(dir_ + "/modes").empty(); });
    EXPECT_EQ(pafbuild::readfile(dir_ + "/before"), pafbuild::readfile(dir_ + "/after"));
    std::string m(1, ' ');
    m += pafbuild::readfile(dir_ + "/modes");
    EXPECT_NE(m.find(" icanon"), std::string::npos) << m;
    EXPECT_NE(m.find(" echo "), std::string::npos) << m;
    EXPECT_EQ(m.find("-icanon"), std::string::npos) << m;
  }

 private:
  std::string tmux() const { return "env -u TMUX tmux -L " + sock_; }
  std::string dir_, sock_;
};

const char* const menu[10] = {
    "1.Prepare Descendant Worksheets",  "2.List Descendants",
    "3.List Relatines Alphabetically",  "4.Play Family Trivia",
    "5.Build word find puzzles",        "6.Show how two persons are related",
    "7.List Ancestors",                 "8.Draw family charts",
    "9.Change printing specifications", "0.Exit",
};

TEST(Terminal, MenuInTmuxAndTheTerminalRestoredAfterTaskZero) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  std::string dir = make_temp_dir();
  make_empty_database(dir);
  {
    pane p(dir, KINKIT_BIN, true);  // the invalid-task message stands 1 second
    ASSERT_TRUE(p.wait_row(22, "ENTER SELECTION:")) << "no menu";
    std::vector<std::string> r = p.rows();
    for (int j = 0; j < 10; ++j)
      EXPECT_EQ(r[static_cast<std::size_t>(9 + j)], std::string(19, ' ') + menu[j]);
    EXPECT_EQ(r[21], std::string(19, ' ') + "ENTER SELECTION:");
    EXPECT_EQ(p.show("#{cursor_x},#{cursor_y}"), "37,21");
    std::string row10 = p.coloured_row(10);
    EXPECT_NE(row10.find("\033[45m"), std::string::npos) << row10;  // magenta
    EXPECT_NE(row10.find("\033[30m"), std::string::npos) << row10;  // black
    // Waiting for a line, the terminal is in its own (cooked) mode.
    EXPECT_EQ(p.modes_now().find("-icanon"), std::string::npos);

    p.keys("'13' Enter");
    ASSERT_TRUE(p.wait_row(21, "13 is not a valid task"));
    p.keys("'10 qz' Enter '0' Enter");
    EXPECT_EQ(p.status(), "0\n");
    p.expect_restored();
  }
  std::filesystem::remove_all(dir);
}

TEST(Terminal, EndOfInputAtTheMenuEndsTheProgramOnALineOfItsOwn) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  std::string dir = make_temp_dir();
  make_empty_database(dir);
  {
    pane p(dir, KINKIT_BIN);
    ASSERT_TRUE(p.wait_row(22, "ENTER SELECTION:")) << "no menu";
    p.keys("C-d");
    EXPECT_EQ(p.status(), "0\n");
    p.expect_restored();
    // What follows the program starts at the left edge, not behind the prompt.
    EXPECT_EQ(p.show("#{cursor_x}"), "0");
  }
  std::filesystem::remove_all(dir);
}

// Task 11 on the terminal stays until the reader answers the end prompt;
// typed ahead, the menu takes the next answer at once.
TEST(Terminal, DumpStaysUntilTheReaderAnswers) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  std::string dir = make_temp_dir();
  pafbuild::pafdb db;
  int16_t s = db.addindv("Stone", "Sam", 'M');
  db.addchild(db.addfam(db.addindv("Stone", "Fred", 'M'), db.addindv("Mill", "Mary", 'F')), s);
  db.write(dir);
  const std::string end = "Enter r to repeat with a different output option.";
  {
    pane p(dir, KINKIT_BIN);
    ASSERT_TRUE(p.wait_row(22, "ENTER SELECTION:")) << "no menu";
    p.keys("'11 1 3 1' Enter");
    ASSERT_TRUE(p.wait_shows(end)) << "no end prompt";
    EXPECT_TRUE(p.shows("self thru self"));
    p.keys("x");
    ASSERT_TRUE(p.wait_row(22, "ENTER SELECTION:")) << "no menu after the key";
    p.keys("'11 1 3 1 0' Enter");
    EXPECT_EQ(p.status(), "0\n");
    EXPECT_FALSE(p.shows(end));
    p.expect_restored();
  }
  std::filesystem::remove_all(dir);
}

// Trivia on the terminal: after "9" (don't know) the answer is shown and one
// key, without Enter, goes on to the next question.
TEST(Terminal, TriviaAnswerTakesOneKey) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  std::string dir = make_temp_dir();
  pafbuild::pafdb db;
  int16_t s = db.addindv("Stone", "Sam", 'M');
  int16_t m = db.addfam(db.addindv("Stone", "Fred", 'M'), db.addindv("Mill", "Mary", 'F'));
  db.addchild(m, s);
  db.addchild(m, db.addindv("Stone", "Xena", 'F'));
  db.write(dir);
  {
    pane p(dir, KINKIT_BIN);
    ASSERT_TRUE(p.wait_row(22, "ENTER SELECTION:")) << "no menu";
    p.keys("'4 1 3 1' Enter");
    ASSERT_TRUE(p.wait_shows("0. QUIT")) << "no question";
    p.keys("'9' Enter");
    ASSERT_TRUE(p.wait_row(13, "the amswer is"));
    p.keys("x");
    EXPECT_TRUE(p.wait_for([&] { return p.rows()[12].find("the amswer is") == std::string::npos; }))
        << "the key alone did not go on";
    p.keys("'0' Enter");
    ASSERT_TRUE(p.wait_row(22, "ENTER SELECTION:"));
    p.keys("'0' Enter");
    EXPECT_EQ(p.status(), "0\n");
    p.expect_restored();
  }
  std::filesystem::remove_all(dir);
}

// TERM=dumb: plain lines, no cursor positioning and no colours; NO_COLOR:
// the screen laid out as ever, in the terminal's own colours.
TEST(Terminal, DumbTerminalAndNoColor) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  std::string dir = make_temp_dir();
  make_empty_database(dir);
  for (const char* env : {"TERM=dumb", "NO_COLOR=1"}) {
    pane p(dir, std::string(env) + " " + KINKIT_BIN);
    const bool dumb = env[0] == 'T';
    ASSERT_TRUE(p.wait_shows("ENTER SELECTION:")) << env;
    std::vector<std::string> r = p.rows();
    EXPECT_EQ(r[21] == std::string(19, ' ') + "ENTER SELECTION:", !dumb) << env;
    for (int row = 1; row <= 25; ++row) {
      std::string c = p.coloured_row(row);
      EXPECT_EQ(c.find("\033["), std::string::npos) << env << " row " << row << ": " << c;
    }
    p.keys("'0' Enter");
    EXPECT_EQ(p.status(), "0\n") << env;
  }
  std::filesystem::remove_all(dir);
}

// Run by the tests below inside a pane: one key, then a line.
TEST(TerminalChild, DISABLED_KeyThenLine) {
  console_open();
  textmode(3);
  gotoxy(1, 3);
  cprintf("PID=%d", static_cast<int>(getpid()));
  gotoxy(1, 5);
  cprintf("KEY?");
  int c = getch();
  std::printf("\r\nKEY=%d\n", c);
  std::string s;
  read_line(s);
  std::printf("LINE=%s\n", s.c_str());
  // The cursor follows what standard output wrote.
  std::printf("abc");
  int x = wherex(), y = wherey();
  std::printf("\r\nAT=%d,%d\n", x, y);
  stop(0);
}

std::string child_command() {
  return std::filesystem::read_symlink("/proc/self/exe").string() +
         " --gtest_also_run_disabled_tests --gtest_filter=TerminalChild.DISABLED_KeyThenLine";
}

TEST(Terminal, KeyIsReadRawWithoutEchoAndTheModesComeBack) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  std::string dir = make_temp_dir();
  {
    pane p(dir, child_command());
    ASSERT_TRUE(p.wait_row(5, "KEY?"));
    ASSERT_TRUE(p.wait_for([&] { return p.modes_now().find("-icanon") != std::string::npos; }))
        << "not in raw mode while waiting for a key";
    EXPECT_NE(p.modes_now().find("-echo "), std::string::npos);
    p.keys("x");  // no Enter: the key alone is read
    ASSERT_TRUE(p.wait_row(6, "KEY=120"));
    EXPECT_EQ(p.rows()[4], "KEY?");  // not echoed
    EXPECT_EQ(p.modes_now().find("-icanon"), std::string::npos);
    p.keys("'ab' Enter");
    EXPECT_TRUE(p.wait_row(8, "LINE=ab"));
    EXPECT_TRUE(p.wait_row(10, "AT=4,9"));
    EXPECT_EQ(p.status(), "0\n");
    p.expect_restored();
  }
  std::filesystem::remove_all(dir);
}

// An arrow or a function key sends an escape sequence: it is one key, and
// nothing of it is left for the line read next.
TEST(Terminal, AnArrowOrFunctionKeyIsOneKey) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  for (const char* key : {"Up", "F1", "PageDown"}) {
    std::string dir = make_temp_dir();
    {
      pane p(dir, child_command());
      ASSERT_TRUE(p.wait_row(5, "KEY?"));
      ASSERT_TRUE(p.wait_for([&] { return p.modes_now().find("-icanon") != std::string::npos; }));
      p.keys(key);
      ASSERT_TRUE(p.wait_row(6, "KEY=27")) << key;
      p.keys("'ab' Enter");
      ASSERT_TRUE(p.wait_row(8, "LINE=")) << key;
      EXPECT_EQ(p.rows()[7], "LINE=ab") << key;
      EXPECT_EQ(p.status(), "0\n");
    }
    std::filesystem::remove_all(dir);
  }
}

TEST(Terminal, InterruptOrTerminateWhileWaitingForAKeyRestoresTheTerminal) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  for (int sig : {SIGINT, SIGTERM}) {
    std::string dir = make_temp_dir();
    {
      pane p(dir, child_command());
      ASSERT_TRUE(p.wait_row(5, "KEY?"));
      ASSERT_TRUE(p.wait_for([&] { return p.modes_now().find("-icanon") != std::string::npos; }));
      if (sig == SIGINT) {
        p.keys("C-c");
      } else {
        int pid = std::stoi(p.rows()[2].substr(4));
        kill(pid, SIGTERM);
      }
      EXPECT_EQ(p.status(), std::to_string(128 + sig) + "\n");
      p.expect_restored();
    }
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace kinkit
