// One language per reader: the messages, the help and the size notice in English where the
// locale asks for English, in German everywhere else; the program's fixed texts (the
// instruction lines, the banner, the Runtime error line) always in German.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "support/case_name.h"

namespace e2e {
namespace {

using testsupport::CaseName;
using testsupport::PrintTo;
using Env = std::vector<std::string>;

// en_US.UTF-8, compiled once by localedef into a private directory (the system has only C).
const std::string& EnglishLocales() {
  static const TempDir dir;
  static const std::string path = [] {
    testsupport::PtyOptions options;
    options.argv = {
        "/usr/bin/localedef", "-i", "en_US", "-f", "UTF-8", (dir.path() / "en_US.UTF-8").string()};
    testsupport::RunWithoutTerminal(options, std::chrono::seconds(60));
    return dir.path().string();
  }();
  return path;
}

// The test's environment without its LANG, with the build's catalogue and `locale` added.
Env WithLocale(const Env& locale) {
  Env env = testsupport::DefaultEnvironment();
  std::erase_if(env, [](const std::string& e) { return e.starts_with("LANG="); });
  env.push_back(std::string("TEXTDOMAINDIR=") + DAT2TDT_BUILD_DIR + "/locale");
  env.push_back("LOCPATH=" + EnglishLocales());
  env.insert(env.end(), locale.begin(), locale.end());
  return env;
}

struct Asking {
  const char* name;
  Env locale;
  bool english;
};

class Language : public ::testing::TestWithParam<Asking> {};

// A bad command line, a file error, a fault in a text, the help: each in the language the
// variables choose.
TEST_P(Language, OfTheMessagesIsTheOneTheLocaleAsksFor) {
  const TempDir dir;
  testsupport::PtyOptions options;
  options.cwd = dir.path().string();
  options.env = WithLocale(GetParam().locale);
  const bool en = GetParam().english;

  options.argv = {DAT2TDT_BINARY, "--bogus"};
  auto run = testsupport::RunWithoutTerminal(options, kDeadline);
  EXPECT_EQ(run.status, ExitStatus::Exited(64));
  EXPECT_EQ(run.err, en ? "dat2tdt: unrecognized option '--bogus'\n"
                          "Try 'dat2tdt --help' for more information.\n"
                        : "dat2tdt: unbekannte Option »--bogus«\n"
                          "„dat2tdt --help“ liefert weitere Informationen.\n");

  options.argv = {DAT2TDT_BINARY, "--list", "--file=fehlt.dat"};
  run = testsupport::RunWithoutTerminal(options, kDeadline);
  EXPECT_EQ(run.status, ExitStatus::Exited(2));
  EXPECT_EQ(run.err, en ? "dat2tdt: fehlt.dat: file not found (error 2 while opening)\n"
                        : "dat2tdt: fehlt.dat: Datei nicht gefunden (Fehler 2 beim Öffnen)\n");

  WriteFile(dir.path() / "t.txt", "unsinn 1\n");
  options.argv = {DAT2TDT_BINARY, "--compile=t.txt"};
  run = testsupport::RunWithoutTerminal(options, kDeadline);
  EXPECT_EQ(run.status, ExitStatus::Exited(65));
  EXPECT_EQ(run.err, en ? "dat2tdt: t.txt:1: unknown field 'unsinn'\n"
                        : "dat2tdt: t.txt:1: unbekanntes Feld »unsinn«\n");

  options.argv = {DAT2TDT_BINARY, "--help"};
  run = testsupport::RunWithoutTerminal(options, kDeadline);
  EXPECT_EQ(run.status, ExitStatus::Exited(0));
  EXPECT_TRUE(run.out.starts_with(en ? "Usage: dat2tdt" : "Aufruf: dat2tdt")) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Variables, Language,
    ::testing::Values(
        Asking{"Lang", {"LANG=en_US.UTF-8"}, true},
        Asking{"LcMessages", {"LANG=C.UTF-8", "LC_MESSAGES=en_US.UTF-8"}, true},
        Asking{"LcAll", {"LANG=C.UTF-8", "LC_ALL=en_US.UTF-8"}, true},
        Asking{"LanguageBeforeLang", {"LANG=en_US.UTF-8", "LANGUAGE=de:en"}, true},
        Asking{"LcAllBeatsLcMessages", {"LC_ALL=C.UTF-8", "LC_MESSAGES=en_US.UTF-8"}, false},
        Asking{"German", {"LANG=de_DE.UTF-8"}, false}, Asking{"NoLocale", {}, false},
        // The C locale takes no LANGUAGE, as gettext has it.
        Asking{"LanguageInTheCLocale", {"LANG=C", "LANGUAGE=en"}, false}),
    CaseName());

// On the terminal in an English locale the notice and a terminal's refusal are English, while
// the instruction lines and the Runtime error line stay as the program has always written them.
TEST(LanguageOnTheTerminal, TranslatesTheNoticeButNotTheProgramsOwnTexts) {
  const TempDir dir;
  auto options = Options(dir.path());
  options.env = WithLocale({"LANG=en_US.UTF-8"});
  options.rows = 20;
  options.cols = 58;
  WriteFile(dir.path() / "drucker.dat", Collection(Numbered(3)));
  {
    ProgramRun run(options);
    ASSERT_TRUE(run.WaitFor([&] {
      return run.Joined() ==
             "Please make the window at least 59 \u00d7 20 characters (now 58 \u00d7 20).";
    })) << run.Joined();
    run.Resize(25, 80);
    ASSERT_TRUE(run.WaitForList());
    EXPECT_EQ(run.Text(0, 0, 59), testsupport::kInstructions[0]);
    run.Keys(key::kEscape);
    EXPECT_EQ(run.End(), ExitStatus::Exited(0));
  }
  std::filesystem::remove(dir.path() / "drucker.dat");
  options.rows = 25;
  options.cols = 80;
  {
    ProgramRun run(options);
    EXPECT_EQ(run.End(), ExitStatus::Exited(2));
    EXPECT_NE(run.Pty().Output().find("Runtime error 002 at open drucker.dat.\r\n"),
              std::string::npos);
  }
  std::erase_if(options.env, [](const std::string& e) { return e.starts_with("TERM="); });
  options.env.emplace_back("TERM=dumb");
  ProgramRun refused(options);
  EXPECT_EQ(refused.End(), ExitStatus::Exited(1));
  EXPECT_EQ(refused.Pty().Output(),
            "dat2tdt: the terminal (TERM=dumb) cannot place the cursor\r\n");
}

}  // namespace
}  // namespace e2e
