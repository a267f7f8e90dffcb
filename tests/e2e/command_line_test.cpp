// The real binary's command line, run as a script runs it: a new session without a terminal,
// standard input /dev/null, TERM unset. Bad command lines, help and version, --list in two
// character sets, --select, file errors, the text form's round trip and its syntax errors.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "support/case_name.h"
#include "support/sanitizer.h"
#include "toolkit/startup.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testsupport::CaseName;
using testsupport::DetachedRun;
using testsupport::PrintTo;
using testsupport::ReadFile;
using Names = std::vector<std::string>;
using Env = std::vector<std::string>;

// The environment of a script: the test's defaults without TERM.
Env ScriptEnvironment(const std::string& locale = "C.UTF-8") {
  // LC_ALL outranks LANG and the separate LC_ variables, so the one entry appended at the end
  // fixes the program's character set. LANG is dropped with TERM to keep the environment free of a
  // second answer.
  Env env;
  for (const std::string& e : testsupport::DefaultEnvironment()) {
    // The equals sign is part of the match, so only the variables TERM and LANG themselves go; a
    // TERMINFO entry, for example, would stay.
    if (!e.starts_with("TERM=") && !e.starts_with("LANG=")) env.push_back(e);
  }
  env.push_back("LC_ALL=" + locale);
  return env;
}

// An ISO-8859-1 locale: the system's, or one made with localedef into a private LOCPATH.
const Env& Latin1Environment() {
  // A function-local static is built on the first call and then shared, so localedef runs at most
  // once per test process, however many Latin-1 cases follow. The reference returned stays valid
  // for all of them.
  static const Env env = [] {
    Env e = ScriptEnvironment("de_DE.ISO-8859-1");
    // A probe for the installed locale: newlocale gives a null handle when the system lacks it. It
    // touches neither the test's own locale nor its environment, and the handle is freed at once
    // because only the answer is wanted.
    if (locale_t loc = ::newlocale(LC_CTYPE_MASK, "de_DE.ISO-8859-1", locale_t{})) {
      ::freelocale(loc);
      return e;
    }
    // Static because LOCPATH goes on naming this directory after the lambda returns; a plain local
    // would end before the first program run that reads the locale.
    static const TempDir locales;
    testsupport::PtyOptions options;
    options.argv = {"/usr/bin/localedef",
                    "-i",
                    "de_DE",
                    "-f",
                    "ISO-8859-1",
                    (locales.path() / "de_DE.ISO-8859-1").string()};
    options.env = ScriptEnvironment();
    testsupport::RunWithoutTerminal(options, std::chrono::seconds(60));
    // Set only for a locale made here. With an installed one the early return above leaves LOCPATH
    // out, and the C library searches its usual places.
    e.push_back("LOCPATH=" + locales.path().string());
    return e;
  }();
  return env;
}

// Runs the binary with `dir` as its working directory, so the default names drucker.dat and
// drucker.tdt resolve inside the test's own directory. No shell is involved: an argument with a
// space, such as "Epson FX-80", or with raw bytes such as 0xFC arrives as one unaltered argument.
DetachedRun Script(const fs::path& dir, std::vector<std::string> args,
                   Env env = ScriptEnvironment()) {
  testsupport::PtyOptions options;
  options.argv = {DAT2TDT_BINARY};
  options.argv.insert(options.argv.end(), args.begin(), args.end());
  options.env = std::move(env);
  options.cwd = dir.string();
  return testsupport::RunWithoutTerminal(options, kDeadline);
}

// `command` run by sh in `dir`, with the binary as $0: for redirections.
DetachedRun Shell(const fs::path& dir, const std::string& command) {
  // With `sh -c command name`, the word after the command becomes $0, so the commands can write
  // "$0" and need no quoting of the binary's path. Those starting with `exec` replace the shell,
  // and the status seen is then the program's own; in a pipeline it is that of the last command.
  // The environment is the UTF-8 one throughout.
  testsupport::PtyOptions options;
  options.argv = {"/bin/sh", "-c", command, DAT2TDT_BINARY};
  options.env = ScriptEnvironment();
  options.cwd = dir.string();
  return testsupport::RunWithoutTerminal(options, kDeadline);
}

// The last line of a bad command line's message, as GNU programs write it in German.
const std::string kHint = "„dat2tdt --help“ liefert weitere Informationen.";

// ESC begins terminal control sequences. Output for a script must hold none, even though the
// records used with this check contain ESC in their printer sequences.
bool HasEscape(const std::string& bytes) {
  return bytes.find('\x1b') != std::string::npos;
}

// ---------------------------------------------------------------------------------------------

struct BadLine {
  // One rejected command line: `name` becomes the test's suffix through CaseName, and `reason` is
  // the message between the program's name and the closing hint, so it may itself span several
  // lines.
  const char* name;
  std::vector<std::string> args;
  const char* reason;
};

class CliBadCommandLine : public ::testing::TestWithParam<BadLine> {};

// drucker.dat is a FIFO without a writer: a program that opened it would wait for ever, so a
// prompt end shows that nothing was opened.
TEST_P(CliBadCommandLine, EndsAt64BeforeOpeningAnything) {
  // A new directory per case, holding the FIFO alone. A program that blocked on it would run into
  // the deadline set in Script and miss the expected status.
  const TempDir dir;
  ASSERT_EQ(::mkfifo((dir.path() / "drucker.dat").c_str(), 0600), 0);
  const auto run = Script(dir.path(), GetParam().args);
  ASSERT_EQ(run.status, ExitStatus::Exited(64)) << run.err;
  // The whole of standard error is compared: the program's name, the reason, the hint, and nothing
  // before or after. Status 64 is the conventional EX_USAGE, apart from the 1 used for refusals
  // and the file error numbers.
  EXPECT_EQ(run.err, std::string("dat2tdt: ") + GetParam().reason + "\n" + kHint + "\n");
  EXPECT_EQ(run.out, "");
  // The FIFO is still the one entry, so no output file was created before the command line was
  // judged.
  EXPECT_EQ(Entries(dir.path()), Names{"drucker.dat"});
}

// Two rules show in the expected texts. Conflicting actions are named in the order typed and by
// their long names: `-h --version` gives --help and then --version, `--dump --help` gives --dump
// first. Errors in the line win over help and version. For --backup, "n" is rejected because none,
// never, nil and numbered all begin with it, whereas CliBackup accepts "nu", which fits numbered
// alone.
INSTANTIATE_TEST_SUITE_P(
    E2e, CliBadCommandLine,
    ::testing::Values(
        BadLine{"UnknownOption", {"--bogus"}, "unbekannte Option »--bogus«"},
        BadLine{"UnknownShort", {"-x"}, "unbekannte Option »-x«"},
        BadLine{"MissingValue", {"--list", "--file"}, "»--file« braucht einen Wert"},
        BadLine{"UnexpectedValue", {"--list=1"}, "»--list« nimmt keinen Wert"},
        BadLine{"Operand", {"drucker.dat"}, "unerwartetes Argument »drucker.dat«"},
        BadLine{"ListAndDump",
                {"--list", "--dump"},
                "nur eine Aktion auf einmal: »--list« und »--dump«"},
        BadLine{"ListAndSelect",
                {"--list", "--select=1"},
                "nur eine Aktion auf einmal: »--list« und »--select«"},
        // The whole line first: --help and --version are actions like the rest.
        BadLine{"HelpAndAFault", {"--help", "--bogus"}, "unbekannte Option »--bogus«"},
        BadLine{"VersionAndAnOperand", {"-V", "x"}, "unerwartetes Argument »x«"},
        BadLine{"HelpAndVersion",
                {"-h", "--version"},
                "nur eine Aktion auf einmal: »--help« und »--version«"},
        BadLine{"HelpAndDump",
                {"--dump", "--help"},
                "nur eine Aktion auf einmal: »--dump« und »--help«"},
        BadLine{"EmptySelect", {"--select="}, "»--select« braucht eine Nummer oder einen Namen"},
        BadLine{"OutputWithoutAction",
                {"--output=neu.tdt"},
                "»--output« gehört zu --select, --dump oder --compile"},
        BadLine{"OutputWithShow",
                {"--show=1", "-o", "neu.tdt"},
                "»--output« gehört zu --select, --dump oder --compile"},
        BadLine{"ShowAndSelect",
                {"--show=1", "--select=1"},
                "nur eine Aktion auf einmal: »--show« und »--select«"},
        BadLine{"OutputWithList",
                {"-l", "-o", "neu.tdt"},
                "»--output« gehört zu --select, --dump oder --compile"},
        BadLine{"FileWithCompile",
                {"--compile=drucker.dat", "--file=drucker.dat"},
                "»--file« passt nicht zu --compile: die neue Sammlung nennt --output"},
        BadLine{"CheckWithOutput",
                {"--compile=t.txt", "-c", "-o", "neu.dat"},
                "»--check« gehört zu --compile ohne --output: es schreibt nichts"},
        BadLine{"CheckWithoutCompile",
                {"--check", "--list"},
                "»--check« gehört zu --compile ohne --output: es schreibt nichts"},
        BadLine{"BackupWithoutAWrite",
                {"-b", "--list"},
                "»--backup« gehört zu --select, --dump, --compile oder der Liste: sonst wird "
                "nichts geschrieben"},
        BadLine{"BackupWithCheck",
                {"--compile=t.txt", "-c", "--suffix=.alt"},
                "»--backup« gehört zu --select, --dump, --compile oder der Liste: sonst wird "
                "nichts geschrieben"},
        BadLine{
            "SuffixWithASlash", {"-s1", "--suffix=/x"}, "»--suffix« braucht eine Endung ohne »/«"},
        BadLine{"BackupControlUnknown",
                {"-s1", "--backup=n"},
                "ungültiges Argument »n« für »--backup«\nGültige Argumente sind:\n"
                "  - »none«, »off«\n  - »simple«, »never«\n  - »existing«, »nil«\n"
                "  - »numbered«, »t«"}),
    CaseName());

// ---------------------------------------------------------------------------------------------

// The version of project() in CMakeLists.txt, the one place it is written.
std::string ProjectVersion() {
  // The match object holds iterators into the searched string, so the file's text must be a named
  // variable that outlives it.
  const std::string cmake = ReadFile(fs::path(DAT2TDT_SOURCE_DIR) / "CMakeLists.txt");
  std::smatch m;
  if (!std::regex_search(cmake, m, std::regex(R"(project\(dat2tdt VERSION ([0-9.]+))"))) {
    // Returned instead of stopping the test: the sentence cannot equal a real version, so the
    // comparisons fail and the message shows why.
    return "(no version in CMakeLists.txt)";
  }
  // The submatch converts to a string of its own here, before `cmake` goes out of scope. A line
  // starting `project(dat2tdt VERSION 1.2.3` would give "1.2.3".
  return m[1];
}

TEST(CliVersion, IsTheProjectsVersionAndTheLicence) {
  const TempDir dir;
  // Both spellings must print identical bytes. EXPECT rather than ASSERT lets the second be tried
  // even if the first differs.
  for (const char* option : {"--version", "-V"}) {
    const auto run = Script(dir.path(), {option});
    EXPECT_EQ(run.status, ExitStatus::Exited(0));
    // As GNU programs: the version, the copyright line of LICENSE, the licence and the
    // warranty.
    EXPECT_EQ(run.out, "dat2tdt " + ProjectVersion() +
                           "\nCopyright (C) 2026 the dat2tdt authors\n"
                           "Lizenz MIT: <https://opensource.org/licenses/MIT>.\n"
                           "Dies ist freie Software: Sie dürfen sie ändern und weitergeben.\n"
                           "Es gibt KEINE GARANTIE, soweit gesetzlich zulässig.\n");
    EXPECT_EQ(run.err, "");
  }
  const std::string licence = ReadFile(fs::path(DAT2TDT_SOURCE_DIR) / "LICENSE");
  // The newlines on both sides make this a match of a whole line. The licence file writes "(c)"
  // where the program prints "(C)", so the two texts are checked separately and a change of year
  // or holder must be made in both.
  EXPECT_NE(licence.find("\nCopyright (c) 2026 the dat2tdt authors\n"), std::string::npos);
  // The man page the build makes names the same version in its header.
  const std::string man = ReadFile(fs::path(DAT2TDT_BUILD_DIR) / "man" / "dat2tdt.1");
  // The quotes belong to the pattern: without them a version 1.2 would also be found inside 1.2.1.
  EXPECT_NE(man.find("\"dat2tdt " + ProjectVersion() + "\""), std::string::npos);
  // And the Debian package is built as the newest entry of its changelog says.
  const std::string changelog = ReadFile(fs::path(DAT2TDT_SOURCE_DIR) / "debian" / "changelog");
  // The closing bracket and space straight after the version rule out a longer version and a
  // Debian revision such as "-1". Only the start of the file is compared, which is where the
  // newest changelog entry stands.
  EXPECT_TRUE(changelog.starts_with("dat2tdt (" + ProjectVersion() + ") "))
      << changelog.substr(0, changelog.find('\n'));
}

TEST(CliHelp, NamesEveryOptionOnStandardOutput) {
  const TempDir dir;
  for (const char* option : {"--help", "-h"}) {
    // --file is allowed beside --help, and x.dat does not exist. Status 0, an empty standard error
    // and the empty directory at the end show that the option is accepted without the file being
    // opened or created.
    const auto run = Script(dir.path(), {option, "--file=x.dat"});
    EXPECT_EQ(run.status, ExitStatus::Exited(0));
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out.starts_with("Aufruf: dat2tdt")) << run.out;
    // The comma in patterns such as "-f," matters: a bare "-f" would already be found inside
    // "--file" and prove nothing about the short option.
    for (const char* name : {"--file", "--list", "--select", "--show", "--output", "--dump",
                             "--compile", "--help", "--version", "--no-mouse", "--force", "--check",
                             "--backup[=ART]", "--suffix", "-f,", "-l,", "-s,", "-o,", "-h,", "-V,",
                             "-c,", "-b,", "-S,", "VERSION_CONTROL", "SIMPLE_BACKUP_SUFFIX",
                             // The list's keys, and where the sample collection was installed.
                             "Tasten der Liste:", "Bild auf, Bild ab", "Enter", "Doppelklick",
                             "/share/dat2tdt/drucker.dat."}) {
      EXPECT_NE(run.out.find(name), std::string::npos) << name;
    }
    // Where the install puts the sample collection, which is read only where it is named.
    EXPECT_NE(run.out.find("/share/dat2tdt/drucker.dat."), std::string::npos) << run.out;
  }
  EXPECT_EQ(Entries(dir.path()), Names{});
}

// Help is text for the reader, in the locale's character set.
TEST(CliHelp, IsInTheLocalesCharacterSet) {
  const TempDir dir;
  struct Case {
    Env env;
    const char* status_line;
  };
  // The literals are split after the umlaut because a hex escape takes as many hex digits as
  // follow: "\xbcc" would be read as one oversized escape, since the next letter, c, is a hex
  // digit too. In the C locale the umlaut has no counterpart and becomes a question mark.
  for (const Case& c : {Case{ScriptEnvironment(),
                             "R\xc3\xbc"
                             "ckgabewert: 0"},
                        Case{Latin1Environment(),
                             "R\xfc"
                             "ckgabewert: 0"},
                        Case{ScriptEnvironment("C"), "R?ckgabewert: 0"}}) {
    const auto run = Script(dir.path(), {"--help"}, c.env);
    EXPECT_EQ(run.status, ExitStatus::Exited(0));
    EXPECT_NE(run.out.find(c.status_line), std::string::npos) << run.out;
    // Byte 1 of the expected line is 0xC3 only in the UTF-8 case. For the other two the whole help
    // text is searched, since 0xC3 is the lead byte of the German umlauts and ß in UTF-8: one
    // occurrence would mean a passage that was printed unconverted.
    if (c.status_line[1] != '\xc3') {
      EXPECT_EQ(run.out.find('\xc3'), std::string::npos) << run.out;
    }
  }
}

// ---------------------------------------------------------------------------------------------

// Names as the list shows them: the stored length, 25 at most, PC glyphs for every byte.
std::vector<Record> NamesToShow() {
  // Seven names for the edges of the format. Byte 4 of a record is the length of its name: set to
  // 30 over 25 letters, the list must stop at 25; set to 4 over "Kurzname", it must show "Kurz".
  // The third name holds a tab and a newline, which have to come out as glyphs or they would break
  // the line layout. A record without a name still gets its numbered line.
  return {
      Record().Name("Alpha"),
      Record().Name("B\x81rodrucker \x8e"),
      Record().Name("\x01\x09\x0a"),
      Record().Name(std::string(25, 'A')).Poke(4, 30),
      Record().Name("Kurzname").Poke(4, 4),
      Record(),
      Record().Name("\xff\xe1\xc4\x9f"),
  };
}

// `env` is a function and not a value because the tables are built when the tests are registered.
// Calling Latin1Environment there could start localedef in a run that selects no Latin-1 test at
// all.
struct Listing {
  const char* name;
  std::function<Env()> env;
  std::string out;
};

class CliList : public ::testing::TestWithParam<Listing> {};

TEST_P(CliList, PrintsEveryEntryInTheLocalesCharacterSet) {
  const TempDir dir;
  // The same collection serves all three locales, so differences between the expected outputs come
  // from the conversion alone.
  WriteFile(dir.path() / "drucker.dat", Collection(NamesToShow()));
  const auto run = Script(dir.path(), {"--list"}, GetParam().env());
  EXPECT_EQ(run.status, ExitStatus::Exited(0)) << run.err;
  EXPECT_EQ(run.out, GetParam().out);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Entries(dir.path()), Names{"drucker.dat"});
}

// The text of row 4 in each table entry: a stored length of 30 is cut to the 25 bytes a name can
// hold.
const std::string kAs(25, 'A');

INSTANTIATE_TEST_SUITE_P(
    E2e, CliList,
    ::testing::Values(
        Listing{
            "Utf8", [] { return ScriptEnvironment(); },
            "1\tAlpha\n2\tB\xc3\xbcrodrucker \xc3\x84\n3\t\xe2\x98\xba\xe2\x97\x8b\xe2\x97\x99\n"
            "4\t" +
                kAs + "\n5\tKurz\n6\t\n7\t\xc2\xa0\xc3\x9f\xe2\x94\x80\xc6\x92\n"},
        // No C1 byte either: the set has none of the glyphs that would land there.
        Listing{"Latin1", [] { return Latin1Environment(); },
                "1\tAlpha\n2\tB\xfcrodrucker \xc4\n3\t???\n4\t" + kAs +
                    "\n5\tKurz\n6\t\n7\t\xa0\xdf??\n"},
        Listing{"Ascii", [] { return ScriptEnvironment("C"); },
                "1\tAlpha\n2\tB?rodrucker ?\n3\t???\n4\t" + kAs + "\n5\tKurz\n6\t\n7\t????\n"}),
    CaseName());

// A file of zero bytes is a valid collection of no entries, not an incomplete one: status 0, and
// neither a line nor a message.
TEST(CliListEmpty, PrintsNothing) {
  const TempDir dir;
  WriteFile(dir.path() / "leer.dat", "");
  const auto run = Script(dir.path(), {"-l", "-f", "leer.dat"});
  EXPECT_EQ(run.status, ExitStatus::Exited(0));
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
}

// ---------------------------------------------------------------------------------------------

std::vector<Record> ToSelect() {
  // Five entries chosen so that a wrong choice shows in the driver written. Entries 1 and 4 share
  // a name but differ in kInit. Entry 3 is named "7", which separates number from name. Entry 2
  // has ü as code page 437 stores it, 0x81. Where the character after \x1b is a hex digit, as in
  // "7" and "E", the literal is split so the escape ends in time.
  return {
      Record().Name("Epson FX-80").Set(testsupport::kInit, "\x1b@"),
      Record().Name("B\x81rodrucker").Set(testsupport::kInit, "\x1bR\x02"),
      Record().Name("7").Set(testsupport::kInit,
                             "\x1b"
                             "7"),
      Record().Name("Epson FX-80").Set(testsupport::kInit, "\x1b@\x1b@"),
      Record().Name("Star").Set(testsupport::kFettan,
                                "\x1b"
                                "E"),
  };
}

// One --select run and its outcome. With `entry` 0 the lookup must fail and `written` goes unused;
// otherwise `written` names the single file that may appear beside the collection.
struct Selection {
  const char* name;
  std::vector<std::string> args;
  std::function<Env()> env;
  int entry;            // 1-based; 0: no such entry
  std::string written;  // the file that gets the driver; "-": standard output
};

class CliSelect : public ::testing::TestWithParam<Selection> {};

TEST_P(CliSelect, WritesTheDriverOfThatEntryOrNothing) {
  const Selection& s = GetParam();
  const TempDir dir;
  const auto records = ToSelect();
  WriteFile(dir.path() / "drucker.dat", Collection(records));
  const auto run = Script(dir.path(), s.args, s.env());
  // Checked for successes and failures alike. Entry 5 carries ESC E, so a driver sent to standard
  // output must spell that byte out as text.
  EXPECT_FALSE(HasEscape(run.out) || HasEscape(run.err));
  if (s.entry == 0) {
    EXPECT_EQ(run.status, ExitStatus::Exited(1));
    // The part after the count may take two forms: a plain line end, or "meinten Sie:" followed by
    // one or more lines of number, tab and name. Cases therefore need not say whether the program
    // has a suggestion; the exact suggestions are tested in CliFind.
    EXPECT_TRUE(
        std::regex_match(run.err, std::regex("dat2tdt: drucker\\.dat: kein Eintrag »[^\n]*« "
                                             "\\(die Sammlung hat 5\\)"
                                             "(; meinten Sie:\n([0-9]+\t[^\n]*\n)+|\n)")))
        << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Entries(dir.path()), Names{"drucker.dat"});
    // Leaving here also protects the index below: entry 0 minus 1 would turn into a huge unsigned
    // number.
    return;
  }
  EXPECT_EQ(run.status, ExitStatus::Exited(0)) << run.err;
  EXPECT_EQ(run.err, "");
  // Entries count from 1 as the list prints them, the vector from 0: --select=2 is compared with
  // records[1].
  const Record& record = records[static_cast<std::size_t>(s.entry - 1)];
  if (s.written == "-") {
    // The captured bytes are put into a file so that the same comparison serves both kinds of
    // output. stdout.tdt in the list below is thus the test's own file, and the check still
    // catches a drucker.tdt written by mistake.
    WriteFile(dir.path() / "stdout.tdt", run.out);
    EXPECT_TRUE(testsupport::HoldsTdtOf(dir.path() / "stdout.tdt", record));
    EXPECT_EQ(Entries(dir.path()), (Names{"drucker.dat", "stdout.tdt"}));
  } else {
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(testsupport::HoldsTdtOf(dir.path() / s.written, record));
    // The name list is exact, so a temporary file left behind, or a drucker.tdt made in addition
    // to the file named with --output, fails the case.
    EXPECT_EQ(Entries(dir.path()), (Names{"drucker.dat", s.written}));
  }
}

// Short names for the tables from here on. They are captureless lambdas, so a table can hold them
// without running them.
const auto kUtf8 = [] { return ScriptEnvironment(); };
const auto kLatin1 = [] { return Latin1Environment(); };

// The cases fix the order of the lookup. Digits are a number: "0002" is entry 2, while "7" is past
// the end although a name "7" exists, and a number too big for 64 bits finds nothing instead of
// wrapping round. Otherwise an exact name wins, then one equal ignoring case, then a beginning.
// "EPS" begins entries 1 and 4, but both carry one name, so the first is taken. In Latin-1 the
// bytes C3 BC are two characters and do not match ü.
INSTANTIATE_TEST_SUITE_P(
    E2e, CliSelect,
    ::testing::Values(
        Selection{"Number", {"--select=2"}, kUtf8, 2, "drucker.tdt"},
        Selection{"NumberWithZeros", {"-s", "0002"}, kUtf8, 2, "drucker.tdt"},
        Selection{"FirstOfTwoEqualNames", {"--select", "Epson FX-80"}, kUtf8, 1, "drucker.tdt"},
        // Digits are a number, never a name: "3" is the entry named "7".
        Selection{"DigitsAreANumber", {"--select=3"}, kUtf8, 3, "drucker.tdt"},
        Selection{"NameOfDigitsIsNotFound", {"--select=7"}, kUtf8, 0, ""},
        Selection{"UmlautInUtf8", {"--select=B\xc3\xbcrodrucker"}, kUtf8, 2, "drucker.tdt"},
        Selection{"UmlautInLatin1", {"--select=B\xfcrodrucker"}, kLatin1, 2, "drucker.tdt"},
        Selection{"Utf8NameInLatin1", {"--select=B\xc3\xbcrodrucker"}, kLatin1, 0, ""},
        Selection{"ToStandardOutput", {"--select=5", "--output=-"}, kUtf8, 5, "-"},
        Selection{"ToAFile", {"-s", "Star", "-o", "mein.tdt"}, kUtf8, 5, "mein.tdt"},
        Selection{"Zero", {"--select=0"}, kUtf8, 0, ""},
        Selection{"PastTheEnd", {"--select=6"}, kUtf8, 0, ""},
        Selection{"HugeNumber", {"--select=99999999999999999999999"}, kUtf8, 0, ""},
        Selection{"UnknownName", {"--select=Nichts"}, kUtf8, 0, ""},
        // Not exact: the one name equal ignoring case, else the one it begins.
        Selection{"CaseIgnored", {"--select=epson fx-80"}, kUtf8, 1, "drucker.tdt"},
        Selection{"Beginning", {"--select=st"}, kUtf8, 5, "drucker.tdt"},
        Selection{"BeginningOneNameOfTwoEntries", {"--select=EPS"}, kUtf8, 1, "drucker.tdt"},
        Selection{"UmlautCaseInUtf8", {"--select=B\xc3\x9cRO"}, kUtf8, 2, "drucker.tdt"},
        Selection{"UmlautCaseInLatin1", {"--select=b\xdcro"}, kLatin1, 2, "drucker.tdt"},
        Selection{"MoreThanTheName", {"--select=Star LC"}, kUtf8, 0, ""}),
    CaseName());

TEST(CliSelectMissing, LeavesAnOldDriverAlone) {
  const TempDir dir;
  WriteFile(dir.path() / "drucker.dat", Collection(ToSelect()));
  // An existing driver with contents no run would produce. If the program emptied or opened the
  // output before looking up the entry, "alt" would be gone.
  WriteFile(dir.path() / "drucker.tdt", "alt");
  const auto run = Script(dir.path(), {"--select=Nichts"});
  EXPECT_EQ(run.status, ExitStatus::Exited(1));
  EXPECT_EQ(ReadFile(dir.path() / "drucker.tdt"), "alt");
}

// The collection --file names is the one read, for every action.
TEST(CliFileOption, NamesTheCollectionOfEveryAction) {
  const TempDir dir;
  // The collection lies in a subdirectory and no drucker.dat exists beside it, so an action that
  // fell back to the default name would have nothing to read.
  fs::create_directory(dir.path() / "sub");
  WriteFile(dir.path() / "sub" / "andere.dat", Collection(Numbered(2)));
  const auto list = Script(dir.path(), {"--file=sub/andere.dat", "--list"});
  EXPECT_EQ(list.out, "1\tDrucker 1\n2\tDrucker 2\n");
  const auto select = Script(dir.path(), {"-f", "sub/andere.dat", "-s", "Drucker 2"});
  EXPECT_EQ(select.status, ExitStatus::Exited(0)) << select.err;
  // The driver goes to drucker.tdt in the working directory, not next to the collection in sub/.
  EXPECT_TRUE(testsupport::HoldsTdtOf(dir.path() / "drucker.tdt", Numbered(2)[1]));
  const auto dump = Script(dir.path(), {"--dump", "--file", "sub/andere.dat"});
  EXPECT_NE(dump.out.find("\"Drucker 2\""), std::string::npos) << dump.out;
}

// Names the user gives are the streams they are, as cat would take them: a FIFO is read and
// written (where drucker.dat or drucker.tdt as a FIFO is refused), and so is a pipe's
// /dev/stdin.
TEST(CliFileOption, ReadsAndWritesTheStreamsTheUserNames) {
  const TempDir dir;
  WriteFile(dir.path() / "drucker.dat", Collection(Numbered(2)));
  ASSERT_EQ(::mkfifo((dir.path() / "ein").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((dir.path() / "aus").c_str(), 0600), 0);

  // cat must run in the background: opening a FIFO for writing blocks until a reader opens the
  // other end, and the reader is the program started after it. The final `wait` collects cat
  // before the shell ends.
  const auto list = Shell(dir.path(), "cat drucker.dat >ein & \"$0\" --file=ein --list; wait");
  EXPECT_EQ(list.status, ExitStatus::Exited(0)) << list.err;
  EXPECT_EQ(list.out, "1\tDrucker 1\n2\tDrucker 2\n");

  // The roles are reversed here: the program writes and cat reads in the foreground until the
  // writer closes. `wait $!` makes the shell return the status of the background program instead
  // of cat's.
  const auto select =
      Shell(dir.path(), "\"$0\" --select=2 --output=aus & cat aus >got.tdt; wait $!");
  EXPECT_EQ(select.status, ExitStatus::Exited(0)) << select.err;
  EXPECT_TRUE(testsupport::HoldsTdtOf(dir.path() / "got.tdt", Numbered(2)[1]));

  // The status is that of the last command in the pipe, the compiling one. Comparing neu.dat with
  // the original bytes covers the dumping side as well.
  const auto piped =
      Shell(dir.path(), R"("$0" --dump | "$0" --compile=/dev/stdin --output=neu.dat)");
  EXPECT_EQ(piped.status, ExitStatus::Exited(0)) << piped.err;
  EXPECT_EQ(ReadFile(dir.path() / "neu.dat"), Collection(Numbered(2)));
  // No extra name appears, so no temporary file was left next to a FIFO. The expected names are
  // written in sorted order, as in the other lists of this kind.
  EXPECT_EQ(Entries(dir.path()), (Names{"aus", "drucker.dat", "ein", "got.tdt", "neu.dat"}));
}

// ---------------------------------------------------------------------------------------------

struct FileError {
  // One failing run: the line expected on standard error, and the status, which equals the number
  // quoted inside that line.
  const char* name;
  std::function<void(const fs::path& dir)> prepare;
  std::string command;  // sh -c, the binary as $0
  int status;
  std::string line;
};

class CliFileErrors : public ::testing::TestWithParam<FileError> {};

TEST_P(CliFileErrors, OneLineOnStandardErrorAndTheNumberAsStatus) {
  const FileError& e = GetParam();
  const TempDir dir;
  e.prepare(dir.path());
  // Taken after `prepare`, so the links and directories a case sets up count as present. Any file
  // the failing run leaves behind shows up as a difference.
  const Names before = Entries(dir.path());
  const auto run = Shell(dir.path(), e.command);
  EXPECT_EQ(run.status, ExitStatus::Exited(e.status));
  EXPECT_EQ(run.err, e.line);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Entries(dir.path()), before);
}

void ThreeRecords(const fs::path& dir) {
  WriteFile(dir / "drucker.dat", Collection(Numbered(3)));
}

// The words in brackets name the step that failed: opening, reading, creating or writing. A
// missing file is 2, a missing directory on the way is 3, and so is a link that points to itself.
// Links are reported by the name given, not by their target. /dev/full opens normally and refuses
// the data, which gives 101 at writing rather than an error at creating.
INSTANTIATE_TEST_SUITE_P(
    E2e, CliFileErrors,
    ::testing::Values(
        FileError{"Missing", [](const fs::path&) {}, "exec \"$0\" --list", 2,
                  "dat2tdt: drucker.dat: Datei nicht gefunden (Fehler 2 beim Öffnen)\n"},
        FileError{
            "CutRecord",
            [](const fs::path& d) { WriteFile(d / "drucker.dat", Collection(Numbered(3)) + "x"); },
            "exec \"$0\" --list", 100,
            "dat2tdt: drucker.dat: Datei unvollständig oder nicht lesbar (Fehler 100 beim "
            "Lesen)\n"},
        FileError{"CutRecordDump",
                  [](const fs::path& d) {
                    // A single record that stops after 577 bytes. --dump must report it as
                    // incomplete instead of writing text for the part it could read; CutRecord
                    // covers a stray byte after three whole records.
                    WriteFile(d / "drucker.dat", Collection(Numbered(1)).substr(0, 577));
                  },
                  "exec \"$0\" --dump", 100,
                  "dat2tdt: drucker.dat: Datei unvollständig oder nicht lesbar (Fehler 100 beim "
                  "Lesen)\n"},
        FileError{"LinkLoop",
                  [](const fs::path& d) { fs::create_symlink("schleife", d / "schleife"); },
                  "exec \"$0\" --file=schleife --select=1", 3,
                  "dat2tdt: schleife: Pfad nicht gefunden (Fehler 3 beim Öffnen)\n"},
        FileError{"CollectionIsADirectory",
                  [](const fs::path& d) { fs::create_directory(d / "sub"); },
                  "exec \"$0\" -f sub --dump", 5,
                  "dat2tdt: sub: Zugriff verweigert (Fehler 5 beim Öffnen)\n"},
        FileError{"OutputIsADirectory",
                  [](const fs::path& d) {
                    // The collection has to be readable, or the run would stop at its input and
                    // the error of the output directory would not be reached.
                    ThreeRecords(d);
                    fs::create_directory(d / "sub");
                  },
                  "exec \"$0\" --dump --output=sub", 5,
                  "dat2tdt: sub: Zugriff verweigert (Fehler 5 beim Anlegen)\n"},
        // A missing directory on the way is path not found, for every file opened or made.
        FileError{"OutputInAMissingDirectory", ThreeRecords,
                  "exec \"$0\" --select=1 --output=fehlt/neu.tdt", 3,
                  "dat2tdt: fehlt/neu.tdt: Pfad nicht gefunden (Fehler 3 beim Anlegen)\n"},
        FileError{"CollectionInAMissingDirectory", [](const fs::path&) {},
                  "exec \"$0\" --file=fehlt/x.dat --list", 3,
                  "dat2tdt: fehlt/x.dat: Pfad nicht gefunden (Fehler 3 beim Öffnen)\n"},
        FileError{"TextInAMissingDirectory", [](const fs::path&) {},
                  "exec \"$0\" --compile=fehlt/t.txt", 3,
                  "dat2tdt: fehlt/t.txt: Pfad nicht gefunden (Fehler 3 beim Öffnen)\n"},
        FileError{"CompiledIntoAMissingDirectory",
                  [](const fs::path& d) { WriteFile(d / "t.txt", "name \"A\"\n"); },
                  "exec \"$0\" --compile=t.txt --output=fehlt/neu.dat", 3,
                  "dat2tdt: fehlt/neu.dat: Pfad nicht gefunden (Fehler 3 beim Anlegen)\n"},
        FileError{"DriverLinkedIntoAMissingDirectory",
                  [](const fs::path& d) {
                    ThreeRecords(d);
                    // A dangling link whose target's directory does not exist. Creating the driver
                    // through it must fail with 3, and the message names drucker.tdt, the name the
                    // user knows.
                    fs::create_symlink("fehlt/neu.tdt", d / "drucker.tdt");
                  },
                  "exec \"$0\" --select=1", 3,
                  "dat2tdt: drucker.tdt: Pfad nicht gefunden (Fehler 3 beim Anlegen)\n"},
        FileError{"CollectionLinkedIntoAMissingDirectory",
                  [](const fs::path& d) { fs::create_symlink("fehlt/x.dat", d / "drucker.dat"); },
                  "exec \"$0\" --dump", 3,
                  "dat2tdt: drucker.dat: Pfad nicht gefunden (Fehler 3 beim Öffnen)\n"},
        FileError{"MissingFileInADirectory",
                  [](const fs::path& d) { fs::create_directory(d / "sub"); },
                  "exec \"$0\" --file=sub/x.dat --list", 2,
                  "dat2tdt: sub/x.dat: Datei nicht gefunden (Fehler 2 beim Öffnen)\n"},
        // A file name is shown with its control bytes as escapes, on one line.
        FileError{"ControlBytesInTheName", [](const fs::path&) {},
                  "exec \"$0\" --file='a\nb\x1b[31mRED\x9b' --list", 2,
                  "dat2tdt: a\\nb\\033[31mRED\\x9b: Datei nicht gefunden (Fehler 2 beim "
                  "Öffnen)\n"},
        FileError{"FullDisk", ThreeRecords, "exec \"$0\" --dump --output=/dev/full", 101,
                  "dat2tdt: /dev/full: Datenträger voll oder nicht beschreibbar (Fehler 101 beim "
                  "Schreiben)\n"},
        FileError{"FullStandardOutput", ThreeRecords, "exec \"$0\" --list >/dev/full", 101,
                  "dat2tdt: Standardausgabe: Datenträger voll oder nicht beschreibbar (Fehler 101 "
                  "beim Schreiben)\n"},
        FileError{"MissingText", [](const fs::path&) {}, "exec \"$0\" --compile=fehlt.txt", 2,
                  "dat2tdt: fehlt.txt: Datei nicht gefunden (Fehler 2 beim Öffnen)\n"},
        FileError{"TextIsADirectory", [](const fs::path& d) { fs::create_directory(d / "sub"); },
                  "exec \"$0\" --compile=sub", 5,
                  "dat2tdt: sub: Zugriff verweigert (Fehler 5 beim Öffnen)\n"},
        FileError{"UnreadableStandardInput",
                  [](const fs::path& d) { fs::create_directory(d / "sub"); },
                  "exec \"$0\" --compile=- <sub", 5,
                  "dat2tdt: Standardeingabe: Zugriff verweigert (Fehler 5 beim Lesen)\n"}),
    CaseName());

// ---------------------------------------------------------------------------------------------

// Every byte value in every position of a record, through --dump and --compile, by files and
// by pipes.
TEST(CliRoundTrip, DumpThenCompileGivesTheCollectionBackByteForByte) {
  const TempDir dir;
  // The source for both round trips. It stays in drucker.dat throughout, and the first compile
  // writes to neu.dat, so the piped run below starts from the same bytes.
  const std::string bytes = testsupport::EveryByteEverywhere();
  WriteFile(dir.path() / "drucker.dat", bytes);

  const auto dump = Script(dir.path(), {"--dump", "--output=sammlung.txt"});
  ASSERT_EQ(dump.status, ExitStatus::Exited(0)) << dump.err;
  EXPECT_EQ(dump.out, "");
  const std::string text = ReadFile(dir.path() / "sammlung.txt");
  for (const char c : text) {
    // The text must be fit for an editor: no control bytes below 0x20 except newline and tab. The
    // cast to an unsigned byte is needed because char may be signed, and then the bytes of a UTF-8
    // sequence would be negative and fail the comparison.
    ASSERT_TRUE(static_cast<Byte>(c) >= 0x20 || c == '\n' || c == '\t') << int{c};
  }
  const auto compile = Script(dir.path(), {"--compile=sammlung.txt", "--output=neu.dat"});
  ASSERT_EQ(compile.status, ExitStatus::Exited(0)) << compile.err;
  EXPECT_EQ(ReadFile(dir.path() / "neu.dat"), bytes);

  const auto piped = Shell(dir.path(), R"("$0" --dump | "$0" --compile=- --output=-)");
  ASSERT_EQ(piped.status, ExitStatus::Exited(0)) << piped.err;
  EXPECT_EQ(piped.out, bytes);
  // Without --output the dump goes to standard output, byte for byte the text that
  // --output=sammlung.txt stored.
  EXPECT_EQ(Shell(dir.path(), "exec \"$0\" --dump").out, text) << "the dump goes to stdout";
}

// The list uses 1000 entries; the copy as text loses none beyond them.
TEST(CliRoundTrip, CarriesTheRecordsPastTheThousandTheListUses) {
  const TempDir dir;
  // One more than the 1000 entries the list uses, the smallest collection that would show a loss.
  const std::string bytes = Collection(Numbered(1001));
  WriteFile(dir.path() / "drucker.dat", bytes);
  const auto piped = Shell(dir.path(), R"("$0" --dump | "$0" --compile=- --output=-)");
  ASSERT_EQ(piped.status, ExitStatus::Exited(0)) << piped.err;
  EXPECT_EQ(piped.out, bytes);
  const auto list = Script(dir.path(), {"--list"});
  // The leading newline ties the match to a whole last line: entry 1000 ends the list and entry
  // 1001 does not follow.
  EXPECT_TRUE(list.out.ends_with("\n1000\tDrucker 1000\n"));
}

TEST(CliRoundTrip, CompileReplacesDruckerDatUnlessToldOtherwise) {
  const TempDir dir;
  WriteFile(dir.path() / "drucker.dat", "alt");
  WriteFile(dir.path() / "t.txt", "name \"Neu\"\n");
  const auto run = Script(dir.path(), {"--compile=t.txt"});
  ASSERT_EQ(run.status, ExitStatus::Exited(0)) << run.err;
  // The text gives a name and nothing else, so the result must equal a default record with that
  // name. Fields left out of the text take the defaults.
  EXPECT_EQ(ReadFile(dir.path() / "drucker.dat"), Collection({Record().Name("Neu")}));
  EXPECT_EQ(Entries(dir.path()), (Names{"drucker.dat", "t.txt"}));
}

// A text with one error. `line` holds just the number: "2" is looked for as "dat2tdt: in.txt:2: "
// or, when piped in, as "dat2tdt: Standardeingabe:2: ". The wording after it is left open.
struct SyntaxError {
  const char* name;
  std::string text;
  std::string line;  // the start of the message: "TEXT:LINE: "
};

class CliSyntaxErrors : public ::testing::TestWithParam<SyntaxError> {};

TEST_P(CliSyntaxErrors, NameTheLineAndLeaveTheOutputAlone) {
  const TempDir dir;
  WriteFile(dir.path() / "drucker.dat", "alt");
  WriteFile(dir.path() / "in.txt", GetParam().text);
  // The same text by name and through standard input. Neither command gives --output, so
  // drucker.dat is the file at risk in both.
  for (const char* command : {"exec \"$0\" --compile=in.txt", "exec \"$0\" --compile=- <in.txt"}) {
    const auto run = Shell(dir.path(), command);
    EXPECT_EQ(run.status, ExitStatus::Exited(65));
    // A redirection in the command marks the run that reads standard input, which the message
    // names in place of a file.
    const std::string text =
        std::string(command).find('<') != std::string::npos ? "Standardeingabe" : "in.txt";
    EXPECT_TRUE(run.err.starts_with("dat2tdt: " + text + ":" + GetParam().line + ": ")) << run.err;
    // The first newline is also the last byte, so there is one message line and reading stops at
    // the first error.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(run.out, "");
    // The old collection survives even in LateLine, where a complete entry comes before the error:
    // output may be replaced only after the whole text has been accepted.
    EXPECT_EQ(ReadFile(dir.path() / "drucker.dat"), "alt");
    EXPECT_EQ(Entries(dir.path()), (Names{"drucker.dat", "in.txt"}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    E2e, CliSyntaxErrors,
    ::testing::Values(SyntaxError{"UnknownField", "name \"A\"\nfett ESC\n", "2"},
                      SyntaxError{"LateLine",
                                  "# Kopf\n\nname \"A\"\ninit ESC\n\nname \"B\"\ninit 300\n", "7"},
                      SyntaxError{"BeforeTheFirstName", "init ESC\n", "1"},
                      SyntaxError{"NotUtf8", "name \"A\"\nname \"\xfc\"\n", "2"},
                      SyntaxError{"ControlCharacter", "name \"A\x1b\"\n", "1"},
                      SyntaxError{"ByteOrderMarkOnALaterLine", "name\n\xef\xbb\xbfname\n", "2"},
                      SyntaxError{"NoBreakSpace", "name\xc2\xa0\"a\"\n", "1"},
                      SyntaxError{"LinesEndedByCrAlone", "name \"A\"\rinit ESC\r", "1"},
                      SyntaxError{"LongLine", "name\n#" + std::string(70000, 'x') + "\n", "2"}),
    CaseName());

// ---------------------------------------------------------------------------------------------

// ---------------------------------------------------------------------------------------------

// Names that several entries begin or come close to: what --select and --show say instead of
// choosing, the candidates as --list writes them.
struct Finding {
  // `wanted` is the text after --select= or --show=, and `err` is all of standard error, in the
  // bytes of the locale that `env` sets.
  const char* name;
  std::string wanted;
  std::function<Env()> env;
  std::string err;
};

// Fourteen entries: "Drucker 1" to "Drucker 12", then two names that differ in their last letter,
// at numbers 13 and 14. The first group is larger than the ten candidates shown, the second is
// smaller.
std::vector<Record> ToFind() {
  std::vector<Record> records = Numbered(12);
  records.push_back(Record().Name("B\x81rodrucker A"));
  records.push_back(Record().Name("B\x81rodrucker B"));
  return records;
}

class CliFind : public ::testing::TestWithParam<Finding> {};

TEST_P(CliFind, NamesTheCandidatesAndWritesNothing) {
  const Finding& f = GetParam();
  const TempDir dir;
  WriteFile(dir.path() / "drucker.dat", Collection(ToFind()));
  // Both actions share one lookup rule, so one expected message serves both. For --select, the
  // unchanged directory shows that no driver was written for an ambiguous name.
  for (const char* action : {"--select=", "--show="}) {
    const auto run = Script(dir.path(), {action + f.wanted}, f.env());
    EXPECT_EQ(run.status, ExitStatus::Exited(1)) << action;
    EXPECT_EQ(run.err, f.err) << action;
    EXPECT_EQ(run.out, "") << action;
    EXPECT_EQ(Entries(dir.path()), Names{"drucker.dat"}) << action;
  }
}

// Builds the lines for entries `first` to `last`, both included, in the form --list prints:
// Candidates(3, 3) is "3", a tab, "Drucker 3" and a newline.
std::string Candidates(int first, int last) {
  std::string lines;
  for (int i = first; i <= last; ++i)
    lines += std::to_string(i) + "\tDrucker " + std::to_string(i) + "\n";
  return lines;
}

// "drucker" fits 12 entries and not 14, because the match is at the beginning of a name and the
// last two begin with "Büro". "Druker 7" is one letter short of "Drucker 7"; "Drucker 1" would
// need a second change and is not offered. The fixed words of a message are the same bytes in both
// locales, while the listed names follow the locale.
INSTANTIATE_TEST_SUITE_P(
    E2e, CliFind,
    ::testing::Values(
        Finding{"TenOfTwelve", "drucker", kUtf8,
                "dat2tdt: drucker.dat: »drucker« passt auf 12 Einträge, die ersten zehn:\n" +
                    Candidates(1, 10)},
        Finding{"UmlautInUtf8", "b\xc3\xbc", kUtf8,
                "dat2tdt: drucker.dat: »b\xc3\xbc« passt auf 2 Einträge:\n"
                "13\tB\xc3\xbcrodrucker A\n14\tB\xc3\xbcrodrucker B\n"},
        Finding{"UmlautInLatin1", "B\xdc", kLatin1,
                "dat2tdt: drucker.dat: »B\xdc« passt auf 2 Einträge:\n"
                "13\tB\xfcrodrucker A\n14\tB\xfcrodrucker B\n"},
        Finding{"OneSlip", "Druker 7", kUtf8,
                "dat2tdt: drucker.dat: kein Eintrag »Druker 7« (die Sammlung hat 14); "
                "meinten Sie:\n7\tDrucker 7\n"},
        Finding{"SlipWithUmlaut", "Burodrucker A", kUtf8,
                "dat2tdt: drucker.dat: kein Eintrag »Burodrucker A« (die Sammlung hat 14); "
                "meinten Sie:\n13\tB\xc3\xbcrodrucker A\n"},
        Finding{"NothingClose", "Laserjet", kUtf8,
                "dat2tdt: drucker.dat: kein Eintrag »Laserjet« (die Sammlung hat 14)\n"}),
    CaseName());

// More records than the table takes: every action over the table says so once, with the true
// count; --dump, which copies the file, takes them all without a word.
TEST(CliOverAThousand, SaysHowManyAreUsed) {
  const TempDir dir;
  WriteFile(dir.path() / "drucker.dat", Collection(Numbered(1216)));
  // Expected in full for each action over the table. Comparing with the whole of standard error,
  // not searching in it, also rules out a second copy of the note.
  const std::string note =
      "dat2tdt: drucker.dat: die Sammlung hält 1216 Einträge; benutzt werden die ersten 1000\n";
  const auto list = Script(dir.path(), {"--list"});
  EXPECT_EQ(list.status, ExitStatus::Exited(0));
  EXPECT_EQ(list.err, note);
  EXPECT_TRUE(list.out.ends_with("\n1000\tDrucker 1000\n"));
  // Entry 1100 is in the file but beyond the table, so it is not found. The message then gives
  // both counts, after the note, to explain why an entry below 1216 is refused.
  const auto past = Script(dir.path(), {"--select=1100"});
  EXPECT_EQ(past.status, ExitStatus::Exited(1));
  EXPECT_EQ(past.err, note +
                          "dat2tdt: drucker.dat: kein Eintrag »1100« (die Sammlung hat 1216, "
                          "benutzt werden 1000)\n");
  const auto last = Script(dir.path(), {"--show=1000"});
  EXPECT_EQ(last.status, ExitStatus::Exited(0));
  EXPECT_EQ(last.err, note);
  EXPECT_NE(last.out.find("N) Drucker 1000\n"), std::string::npos);
  // A dump passes the records on as text without the table, so it carries entry 1216 and has
  // nothing to warn about.
  const auto dump = Script(dir.path(), {"--dump"});
  EXPECT_EQ(dump.status, ExitStatus::Exited(0));
  EXPECT_EQ(dump.err, "");
  EXPECT_NE(dump.out.find("Drucker 1216"), std::string::npos);
  EXPECT_EQ(Entries(dir.path()), Names{"drucker.dat"});
}

struct Showing {
  const char* name;
  std::function<Env()> env;
  std::string u_umlaut;  // what code page 437's ü becomes
};

class CliShow : public ::testing::TestWithParam<Showing> {};

// --show is --select's driver for reading: the same lines, LF-ended, each byte its glyph in the
// locale's set; --output=- keeps the file's bytes.
TEST_P(CliShow, PrintsTheDriverAsTextInTheLocalesSet) {
  const TempDir dir;
  WriteFile(dir.path() / "drucker.dat", Collection(ToSelect()));
  // The driver as --select writes it is the reference, so the expected text follows from the real
  // output and needs no second copy of the driver format.
  const auto raw = Script(dir.path(), {"--select=2", "--output=-"}, GetParam().env());
  ASSERT_EQ(raw.status, ExitStatus::Exited(0)) << raw.err;
  std::string expected;
  // Turns the file's bytes into the text --show should print: CR LF becomes LF, 0x81 becomes the
  // locale's ü, and other printable bytes stay. For instance "B\x81ro\r\n" becomes "Büro\n" in
  // UTF-8 and "B?ro\n" in ASCII.
  for (std::size_t at = 0; at < raw.out.size(); ++at) {
    if (raw.out.compare(at, 2, "\r\n") == 0) {
      expected += '\n';
      // Steps over the LF of the pair; the loop's own increment passes the CR.
      ++at;
    } else if (raw.out[at] == '\x81') {
      expected += GetParam().u_umlaut;
    } else {
      // Anything else must be printable. A control byte would need a glyph that this translation
      // does not know, and it should stop the test here rather than give a confusing mismatch
      // later.
      ASSERT_GE(raw.out[at], ' ') << at;
      expected += raw.out[at];
    }
  }
  for (const char* wanted : {"--show=2", "--show=b\xc3\xbcro"}) {
    // Index 7 is the first character after "--show=". The name is typed in UTF-8 bytes, which
    // spell ü only in a UTF-8 locale, so the other two locales run the number alone.
    if (GetParam().u_umlaut != "\xc3\xbc" && wanted[7] == 'b') continue;
    const auto run = Script(dir.path(), {wanted}, GetParam().env());
    EXPECT_EQ(run.status, ExitStatus::Exited(0)) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, expected);
  }
  EXPECT_EQ(Entries(dir.path()), Names{"drucker.dat"});
}

INSTANTIATE_TEST_SUITE_P(
    E2e, CliShow,
    ::testing::Values(Showing{"Utf8", kUtf8, "\xc3\xbc"}, Showing{"Latin1", kLatin1, "\xfc"},
                      Showing{"Ascii", [] { return ScriptEnvironment("C"); }, "?"}),
    CaseName());

// One refused run. `prepare` may be null when the standard files, drucker.dat and t.txt, are all
// the case needs.
struct Refusal {
  const char* name;
  std::function<void(const fs::path& dir)> prepare;
  std::string command;  // sh -c in a directory with drucker.dat (3 entries) and t.txt
  std::string line;     // all of standard error
};

class CliRefusals : public ::testing::TestWithParam<Refusal> {};

// Refused before anything is read or written: status 1, one line, every file as it was.
TEST_P(CliRefusals, OneLineStatusOneAndNothingWritten) {
  const Refusal& r = GetParam();
  const TempDir dir;
  ThreeRecords(dir.path());
  WriteFile(dir.path() / "t.txt", "name \"Neu\"\n");
  // An empty std::function throws when called, so cases with nullptr skip this step.
  if (r.prepare) r.prepare(dir.path());
  const Names before = Entries(dir.path());
  std::vector<std::string> contents;
  // Contents are kept as well as names, since a file emptied or overwritten in place would leave
  // the directory listing unchanged.
  for (const std::string& name : before) contents.push_back(ReadFile(dir.path() / name));
  const auto run = Shell(dir.path(), r.command);
  EXPECT_EQ(run.status, ExitStatus::Exited(1));
  EXPECT_EQ(run.err, r.line);
  EXPECT_EQ(run.out, "");
  // ASSERT, because the loop below reads the files by their old names and makes sense only if all
  // of them are still there.
  ASSERT_EQ(Entries(dir.path()), before);
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(ReadFile(dir.path() / before[i]), contents[i]) << before[i];
  }
}

// The target comes first, as with `ln -s`. It is stored as written and resolved relative to the
// link's own directory, so a plain "drucker.dat" means the file beside the link.
void LinkTo(const fs::path& dir, const char* target, const char* link) {
  fs::create_symlink(target, dir / link);
}

// Input and output are compared as files, not as names: symbolic links, hard links and redirected
// standard streams all count. The dump case uses `>>` because the shell would empty the collection
// with `>` before the program started. In the escapes, control bytes up to 0x7F are octal, the C1
// range is hex, and a backslash is doubled, so an escape cannot be mistaken for typed text.
INSTANTIATE_TEST_SUITE_P(
    E2e, CliRefusals,
    ::testing::Values(
        // The output is the input: by its name, through a link, a hard link, a default name.
        Refusal{"SelectIntoItsCollection", nullptr,
                "exec \"$0\" -s 1 -f drucker.dat -o drucker.dat",
                "dat2tdt: die Ausgabe »drucker.dat« ist die Eingabe »drucker.dat«: nichts "
                "geschrieben\n"},
        Refusal{"SelectIntoALinkToItsCollection",
                [](const fs::path& d) { LinkTo(d, "drucker.dat", "link.tdt"); },
                "exec \"$0\" --select=1 --output=link.tdt",
                "dat2tdt: die Ausgabe »link.tdt« ist die Eingabe »drucker.dat«: nichts "
                "geschrieben\n"},
        Refusal{"SelectIntoAHardLinkOfItsCollection",
                [](const fs::path& d) { fs::create_hard_link(d / "drucker.dat", d / "hart.tdt"); },
                "exec \"$0\" --select=1 --output=hart.tdt",
                "dat2tdt: die Ausgabe »hart.tdt« ist die Eingabe »drucker.dat«: nichts "
                "geschrieben\n"},
        Refusal{"SelectFromTheDriversOwnName",
                [](const fs::path& d) { fs::copy_file(d / "drucker.dat", d / "drucker.tdt"); },
                "exec \"$0\" --select=1 --file=drucker.tdt",
                "dat2tdt: die Ausgabe »drucker.tdt« ist die Eingabe »drucker.tdt«: nichts "
                "geschrieben\n"},
        Refusal{"DumpIntoItsCollection", nullptr, "exec \"$0\" --dump -o drucker.dat",
                "dat2tdt: die Ausgabe »drucker.dat« ist die Eingabe »drucker.dat«: nichts "
                "geschrieben\n"},
        Refusal{"DumpAppendedToItsCollection", nullptr, "exec \"$0\" --dump >>drucker.dat",
                "dat2tdt: die Ausgabe Standardausgabe ist die Eingabe »drucker.dat«: nichts "
                "geschrieben\n"},
        Refusal{"CompileIntoItsText", nullptr, "exec \"$0\" --compile=t.txt -o t.txt",
                "dat2tdt: die Ausgabe »t.txt« ist die Eingabe »t.txt«: nichts geschrieben\n"},
        Refusal{"CompileStandardInputIntoItsFile", nullptr,
                "exec \"$0\" --compile=- -o t.txt <t.txt",
                "dat2tdt: die Ausgabe »t.txt« ist die Eingabe Standardeingabe: nichts "
                "geschrieben\n"},
        Refusal{"CompileIntoTheCollectionItIs",
                [](const fs::path& d) {
                  // Replaces the default collection by a link to the text. The command names no
                  // output at all, yet its default output is the very file it reads.
                  fs::remove(d / "drucker.dat");
                  LinkTo(d, "t.txt", "drucker.dat");
                },
                "exec \"$0\" --compile=t.txt",
                "dat2tdt: die Ausgabe »drucker.dat« ist die Eingabe »t.txt«: nichts "
                "geschrieben\n"},
        Refusal{"ScreenOnTheDriversOwnName",
                [](const fs::path& d) { fs::copy_file(d / "drucker.dat", d / "drucker.tdt"); },
                "exec \"$0\" --file=drucker.tdt",
                "dat2tdt: die Ausgabe »drucker.tdt« ist die Eingabe »drucker.tdt«: nichts "
                "geschrieben\n"},
        // A standard stream closed at start is no empty one.
        Refusal{"CompileFromClosedStandardInput", nullptr, "exec \"$0\" --compile=- <&-",
                "dat2tdt: Standardeingabe ist geschlossen\n"},
        Refusal{"CompileToClosedStandardOutput", nullptr,
                "exec \"$0\" --compile=t.txt --output=- >&-",
                "dat2tdt: Standardausgabe ist geschlossen\n"},
        Refusal{"SelectToClosedStandardOutput", nullptr, "exec \"$0\" --select=1 -o - >&-",
                "dat2tdt: Standardausgabe ist geschlossen\n"},
        Refusal{"DumpToClosedStandardOutput", nullptr, "exec \"$0\" --dump >&-",
                "dat2tdt: Standardausgabe ist geschlossen\n"},
        Refusal{"ListToClosedStandardOutput", nullptr, "exec \"$0\" --list >&-",
                "dat2tdt: Standardausgabe ist geschlossen\n"},
        Refusal{"HelpToClosedStandardOutput", nullptr, "exec \"$0\" --help >&-",
                "dat2tdt: Standardausgabe ist geschlossen\n"},
        // Arguments in messages: control bytes as escapes, the quotes kept, one line.
        Refusal{"ControlBytesInTheEntry", nullptr, "exec \"$0\" --select='a\nb\x1b[31mRED\x7f\\'",
                "dat2tdt: drucker.dat: kein Eintrag »a\\nb\\033[31mRED\\177\\\\« (die Sammlung "
                "hat 3)\n"},
        Refusal{"C1BytesInTheEntry", nullptr, "exec \"$0\" --select='\x9b\xc2\x9b\xc3\xbc'",
                "dat2tdt: drucker.dat: kein Eintrag »\\x9b\\xc2\\x9b\xc3\xbc« (die Sammlung hat "
                "3)\n"}),
    CaseName());

// An empty text given on purpose is still the empty collection.
TEST(CliClosedStreams, AnEmptyStandardInputStillCompiles) {
  const TempDir dir;
  WriteFile(dir.path() / "drucker.dat", "alt");
  // Open and at once at its end, unlike the closed stream in CompileFromClosedStandardInput. The
  // result is a collection of zero bytes, the form CliListEmpty reads without complaint.
  const auto run = Shell(dir.path(), "exec \"$0\" --compile=- </dev/null");
  EXPECT_EQ(run.status, ExitStatus::Exited(0)) << run.err;
  EXPECT_EQ(ReadFile(dir.path() / "drucker.dat"), "");
}

// In an 8-bit locale every byte 0x80-0x9F is a control (C1); the set's letters stay.
TEST(CliMessages, EscapeC1BytesInAnEightBitLocale) {
  const TempDir dir;
  ThreeRecords(dir.path());
  // Four bytes, judged one by one in ISO-8859-1: 0x9B and 0x84 are controls and are escaped, 0xC3
  // and 0xFC are letters and stay. In UTF-8 the pair C3 84 would have been a single letter.
  const auto run = Script(dir.path(), {"--select=\x9b\xc3\x84\xfc"}, Latin1Environment());
  EXPECT_EQ(run.status, ExitStatus::Exited(1));
  EXPECT_EQ(run.err,
            "dat2tdt: drucker.dat: kein Eintrag »\\x9b\xc3\\x84\xfc« (die Sammlung hat 3)\n");
}

// Bad command lines name the option as typed, escaped too.
TEST(CliMessages, EscapeControlBytesOfAnUnknownOption) {
  const TempDir dir;
  // The valid --list after it does not run: the unknown option makes the whole line bad, and the
  // hint follows as for other bad lines.
  const auto run = Script(dir.path(), {"--\x1b[31m", "--list"});
  EXPECT_EQ(run.status, ExitStatus::Exited(64));
  EXPECT_EQ(run.err, "dat2tdt: unbekannte Option »--\\033[31m«\n" + kHint + "\n");
}

// Raw driver bytes are refused on a terminal, unless --force; text and files are not.
struct ToTerminal {
  const char* name;
  std::vector<std::string> args;
  bool refused;
};

class CliToTerminal : public ::testing::TestWithParam<ToTerminal> {};

TEST_P(CliToTerminal, RawBytesOnlyWithForce) {
  const ToTerminal& t = GetParam();
  const TempDir dir;
  // Standard error is caught in a file in a second directory, so it neither mixes with the
  // terminal's output nor appears among the entries compared at the end.
  const TempDir aside;
  ThreeRecords(dir.path());
  WriteFile(dir.path() / "t.txt", "name \"Neu\"\ninit ESC \"@\"\n");
  auto options = Options(dir.path());
  options.argv = {DAT2TDT_BINARY};
  options.argv.insert(options.argv.end(), t.args.begin(), t.args.end());
  options.stderr_path = (aside.path() / "stderr").string();
  const Names before = Entries(dir.path());
  ProgramRun run(options);
  const ExitStatus status = run.End();
  const std::string err = ReadFile(options.stderr_path);
  if (t.refused) {
    EXPECT_EQ(status, ExitStatus::Exited(1));
    // A driver can be read with --show; a collection cannot.
    const std::string read = t.args[0].starts_with("--select") ? "mit --show lesen, " : "";
    EXPECT_EQ(err, "dat2tdt: Standardausgabe ist ein Terminal: " + read +
                       "mit --output=DATEI in eine Datei schreiben (oder --force)\n");
    // Refused before the first byte: the terminal has received nothing, not even part of the data.
    EXPECT_EQ(run.Pty().Output(), "");
  } else {
    EXPECT_EQ(status, ExitStatus::Exited(0)) << err;
    EXPECT_EQ(err, "");
    EXPECT_NE(run.Pty().Output(), "");
  }
  EXPECT_EQ(Entries(dir.path()), before);
  run.ExpectTerminalBack();
}

INSTANTIATE_TEST_SUITE_P(
    E2e, CliToTerminal,
    ::testing::Values(ToTerminal{"Select", {"--select=1", "--output=-"}, true},
                      ToTerminal{"SelectForced", {"--select=1", "--output=-", "--force"}, false},
                      ToTerminal{"Compile", {"--compile=t.txt", "-o", "-"}, true},
                      ToTerminal{"CompileForced", {"--force", "--compile=t.txt", "-o", "-"}, false},
                      ToTerminal{"DumpIsText", {"--dump", "-o", "-"}, false},
                      ToTerminal{"ListIsText", {"--list"}, false},
                      ToTerminal{"ShowIsText", {"--show=1"}, false}),
    CaseName());

// ---------------------------------------------------------------------------------------------

// ---------------------------------------------------------------------------------------------

// Backups as cp makes them, for every action that writes a file: the options, their variables,
// and the old file's bytes under the backup's name.
struct Backing {
  // One run that replaces a file. `collection` tells which file is at stake, drucker.dat for
  // --compile or drucker.tdt for --select, and so which old contents the backup must hold.
  const char* name;
  std::vector<std::string> args;
  Env env;           // added to the script's environment
  std::string kept;  // the backup's name; "" for none
  bool collection;   // --compile: the old collection is what is kept
};

class CliBackup : public ::testing::TestWithParam<Backing> {};

TEST_P(CliBackup, KeepsTheOldFileAsCpWould) {
  const Backing& b = GetParam();
  const TempDir dir;
  const std::string old_dat = Collection(ToSelect());
  WriteFile(dir.path() / "drucker.dat", old_dat);
  WriteFile(dir.path() / "drucker.tdt", "alt");
  WriteFile(dir.path() / "t.txt", "name \"Neu\"\n");
  Env env = ScriptEnvironment();
  // The variables under test go on top of the script's environment, so the locale and the other
  // defaults stay as in the remaining tests.
  env.insert(env.end(), b.env.begin(), b.env.end());
  const auto run = Script(dir.path(), b.args, env);
  ASSERT_EQ(run.status, ExitStatus::Exited(0)) << run.err;
  EXPECT_EQ(run.err, "");
  Names expected{"drucker.dat", "drucker.tdt", "t.txt"};
  if (!b.kept.empty()) expected.push_back(b.kept);
  // The expected names must be in sorted order, and the backup belongs between the others:
  // "drucker.dat~" sorts after "drucker.dat" and before "drucker.tdt".
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(dir.path()), expected);
  if (!b.kept.empty()) {
    EXPECT_EQ(ReadFile(dir.path() / b.kept), b.collection ? old_dat : "alt");
  }
  // The target must really have changed; otherwise a run that only copied the old file and wrote
  // nothing new would pass.
  EXPECT_NE(ReadFile(dir.path() / (b.collection ? "drucker.dat" : "drucker.tdt")),
            b.collection ? old_dat : "alt");
}

// The rules in these rows: --suffix alone asks for a backup, VERSION_CONTROL alone does not and
// merely selects the kind, and a kind given with the option beats the variable. "nu" is enough for
// numbered. With no earlier backup in the directory, the first number is 1.
INSTANTIATE_TEST_SUITE_P(
    E2e, CliBackup,
    ::testing::Values(
        Backing{"None", {"-s2"}, {}, "", false},
        Backing{"Short", {"-b", "-s2"}, {}, "drucker.tdt~", false},
        Backing{"Long", {"--backup", "-s2"}, {}, "drucker.tdt~", false},
        Backing{"Numbered", {"--backup=numbered", "-s2"}, {}, "drucker.tdt.~1~", false},
        Backing{"Abbreviated", {"--backup=nu", "-s2"}, {}, "drucker.tdt.~1~", false},
        Backing{"Off", {"--backup=off", "-s2"}, {}, "", false},
        Backing{"SuffixAsksForOne", {"--suffix=.alt", "-s2"}, {}, "drucker.tdt.alt", false},
        Backing{"VersionControl", {"-b", "-s2"}, {"VERSION_CONTROL=t"}, "drucker.tdt.~1~", false},
        Backing{"VersionControlAloneAsksNothing", {"-s2"}, {"VERSION_CONTROL=t"}, "", false},
        Backing{"OptionBeatsVariable",
                {"--backup=simple", "-s2"},
                {"VERSION_CONTROL=t"},
                "drucker.tdt~",
                false},
        Backing{"SimpleBackupSuffix",
                {"-b", "-s2"},
                {"SIMPLE_BACKUP_SUFFIX=.sic"},
                "drucker.tdt.sic",
                false},
        Backing{"Compile", {"--compile=t.txt", "-b"}, {}, "drucker.dat~", true}),
    CaseName());

TEST(CliBackupVariable, AnUnknownVersionControlIsABadCommandLine) {
  const TempDir dir;
  WriteFile(dir.path() / "drucker.dat", Collection(ToSelect()));
  Env env = ScriptEnvironment();
  env.push_back("VERSION_CONTROL=ja");
  // The variable matters here because -b asks for a backup. Its bad value is treated like a bad
  // option, with status 64, the variable's name in the message, and no driver written.
  const auto run = Script(dir.path(), {"-b", "-s2"}, env);
  EXPECT_EQ(run.status, ExitStatus::Exited(64));
  EXPECT_TRUE(run.err.starts_with("dat2tdt: ungültiges Argument »ja« für »$VERSION_CONTROL«\n"))
      << run.err;
  EXPECT_EQ(Entries(dir.path()), Names{"drucker.dat"});
}

// The list's Enter keeps the old driver too.
TEST(CliBackupScreen, EnterKeepsTheOldDriver) {
  const TempDir dir;
  const auto records = Numbered(3);
  WriteFile(dir.path() / "drucker.dat", Collection(records));
  WriteFile(dir.path() / "drucker.tdt", "alt");
  auto options = Options(dir.path());
  options.argv = {DAT2TDT_BINARY, "--backup=numbered"};
  ProgramRun run(options);
  // Keys are sent only after the list is on the screen; if it does not appear, there is no point
  // in going on.
  ASSERT_TRUE(run.WaitForList());
  // Enter without moving takes the first entry, so the new driver is compared with records[0]; the
  // old one must then be found under the numbered name.
  run.ExpectKeysWrite(key::kEnter, records[0]);
  EXPECT_EQ(ReadFile(dir.path() / "drucker.tdt.~1~"), "alt");
}

// --compile --check (-c, as tic -c) reads and checks the text and writes nothing.
TEST(CliCheck, ReadsTheTextAndWritesNothing) {
  const TempDir dir;
  WriteFile(dir.path() / "gut.txt", "name \"Neu\"\ninit ESC \"@\"\n");
  WriteFile(dir.path() / "schlecht.txt", "name \"Neu\"\nunsinn 1\n");
  for (const char* check : {"--check", "-c"}) {
    const auto good = Script(dir.path(), {"--compile=gut.txt", check});
    EXPECT_EQ(good.status, ExitStatus::Exited(0)) << good.err;
    // Success is silent on both streams, and the list of names at the end shows that the default
    // output drucker.dat was not created.
    EXPECT_EQ(good.out + good.err, "");
    // The options are in the other order here, so --check is accepted before --compile too. A bad
    // text ends with the same status 65 and line number as a real compile.
    const auto bad = Script(dir.path(), {check, "--compile=schlecht.txt"});
    EXPECT_EQ(bad.status, ExitStatus::Exited(65));
    EXPECT_TRUE(bad.err.starts_with("dat2tdt: schlecht.txt:2: ")) << bad.err;
    EXPECT_EQ(Entries(dir.path()), (Names{"gut.txt", "schlecht.txt"}));
  }
}

// Room for the program itself beside what it must hold (it needs about 6 MiB of address space
// in the release build): the limit the memory tests give it on top of the output's size.
constexpr std::size_t kProgramKiB = std::size_t{16} * 1024;

// Under `ulimit -v`, --compile holds no more than the collection it makes: a text of 180,000
// entries (1.6 MB) makes 104 MB.
TEST(CliMemory, CompileHoldsTheOutputAndAConstant) {
  if (testsupport::kAddressSanitizer) GTEST_SKIP() << "the sanitizers reserve terabytes";
  const TempDir dir;
  constexpr std::size_t kEntries = 180000;
  std::string text;
  for (std::size_t i = 0; i < kEntries; ++i) text += "name \"A\"\n";
  WriteFile(dir.path() / "t.txt", text);
  // `ulimit -v` counts in KiB. The product is divided last, so the rounding loss is under one KiB
  // in total and not per record. The 104 MB of output come to about 101,600 KiB, to which the
  // program's 16,384 are added. Holding the output twice would break the limit.
  const std::size_t limit = kEntries * testsupport::kRecordSize / 1024 + kProgramKiB;
  // The shell sets the limit on itself and `exec` carries it over to the program. The `&&` keeps
  // the program from running without a limit if setting it fails.
  const auto run = Shell(dir.path(), "ulimit -v " + std::to_string(limit) +
                                         " && exec \"$0\" --compile=t.txt --output=neu.dat");
  EXPECT_EQ(run.status, ExitStatus::Exited(0)) << run.err;
  const std::string bytes = ReadFile(dir.path() / "neu.dat");
  // ASSERT first: the comparisons of the first and last record cut pieces out of this string and
  // rely on its size.
  ASSERT_EQ(bytes.size(), kEntries * testsupport::kRecordSize);
  const std::string one = Collection({Record().Name("A")});
  EXPECT_EQ(bytes.substr(0, one.size()), one);
  EXPECT_EQ(bytes.substr(bytes.size() - one.size()), one);
}

// A line of 100 MB is refused at its line before it is read whole, in a program's room alone.
TEST(CliMemory, ALongLineIsAFaultFoundEarly) {
  if (testsupport::kAddressSanitizer) GTEST_SKIP() << "the sanitizers reserve terabytes";
  const TempDir dir;
  WriteFile(dir.path() / "drucker.dat", "alt");
  // A comment and an open quoted name, so the limit is checked both where the text is ignored and
  // where it would be stored.
  for (const char* line : {"#", "name \"A"}) {
    SCOPED_TRACE(line);
    const auto run = Shell(dir.path(), "ulimit -v " + std::to_string(kProgramKiB) +
                                           " && { printf 'name\\n%s' '" + line +
                                           "'; head -c 100000000 /dev/zero | tr '\\0' x; } | "
                                           "\"$0\" --compile=-");
    EXPECT_EQ(run.status, ExitStatus::Exited(65)) << run.err;
    EXPECT_EQ(run.err, "dat2tdt: Standardeingabe:2: Zeile länger als 65536 Bytes\n");
    EXPECT_EQ(ReadFile(dir.path() / "drucker.dat"), "alt");
  }
}

// ---------------------------------------------------------------------------------------------

// The screen program reads the collection --file names; --no-mouse is taken.
TEST(CliScreen, ListsTheNamedCollection) {
  const TempDir dir;
  const auto records = Numbered(3);
  WriteFile(dir.path() / "andere.dat", Collection(records));
  auto options = Options(dir.path());
  // No drucker.dat exists here, so the three lines on the screen can only come from the collection
  // named.
  options.argv = {DAT2TDT_BINARY, "--file=andere.dat", "--no-mouse"};
  ProgramRun run(options);
  ASSERT_TRUE(run.WaitForList());
  EXPECT_TRUE(run.ShowsLine(3, "Drucker 3", false));
  // Down moves from the first entry to the second, and Enter writes it: the driver must be that of
  // records[1].
  run.ExpectKeysWrite(std::string(key::kDown) + std::string(key::kEnter), records[1]);
}

// On the screen a file error keeps the PC line, naming the file given, its control bytes as
// escapes; a missing directory is path not found there too.
TEST(CliScreen, KeepsTheRuntimeErrorLine) {
  const struct {
    const char* file;
    int status;
    const char* line;
  } cases[] = {
      {"fehlt.dat", 2, "Runtime error 002 at open fehlt.dat.\r\n"},
      {"fehlt/x.dat", 3, "Runtime error 003 at open fehlt/x.dat.\r\n"},
      {"a\nb\x1b[31mRED\x9b", 2, "Runtime error 002 at open a\\nb\\033[31mRED\\x9b.\r\n"},
  };
  // Each case gets a fresh, empty directory and its own terminal. The statuses are the numbers
  // --list gives for the same errors; only the wording differs on the screen.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const TempDir dir;
    auto options = Options(dir.path());
    options.argv = {DAT2TDT_BINARY, "-f", c.file};
    ProgramRun run(options);
    EXPECT_EQ(run.End(), ExitStatus::Exited(c.status));
    EXPECT_NE(run.Pty().Output().find(c.line), std::string::npos) << run.Pty().Output();
    // The program ends with an error after being started on a terminal, so the terminal's state
    // has to be restored on this path too, not just after a normal exit.
    run.ExpectTerminalBack();
  }
}

// A bad command line on a terminal: the two lines and nothing else, the settings untouched.
TEST(CliScreen, ABadCommandLineLeavesTheTerminalAlone) {
  const TempDir dir;
  auto options = Options(dir.path());
  options.argv = {DAT2TDT_BINARY, "--bogus"};
  ProgramRun run(options);
  EXPECT_EQ(run.End(), ExitStatus::Exited(64));
  // The same two lines as in CliBadCommandLine, here with CR LF because a terminal with its usual
  // settings puts a CR before each newline. An exact match leaves no room for a control sequence
  // before or after.
  EXPECT_EQ(run.Pty().Output(), "dat2tdt: unbekannte Option »--bogus«\r\n" + kHint + "\r\n");
  // Compares the terminal settings from before the run with those now. The command line has to be
  // judged before the program changes any of them.
  EXPECT_TRUE(testsupport::SameTermios(run.Pty().TermiosBefore(), run.Pty().TermiosNow()));
  EXPECT_EQ(Entries(dir.path()), Names{});
}

}  // namespace
}  // namespace e2e
