// The option parser: what each command line asks for, and why a bad one is refused.
#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/help_text.h"
#include "support/case_name.h"

namespace {

using cli::Action;
using testsupport::CaseName;
using testsupport::PrintTo;

// The words come by value so that each one is a writable buffer of this call's own. The pointers
// handed to the parser point into those buffers and end with the call. The words hold no program
// name: an empty list is a command line without arguments.
std::optional<cli::Options> Parse(std::vector<std::string> words, std::string& error) {
  std::vector<char*> args;
  args.reserve(words.size());
  // data() on a non-const string gives a char* that ends in a zero byte. The words are not changed
  // while the pointers are gathered, so none of them moves.
  for (std::string& w : words) args.push_back(w.data());
  return cli::ParseOptions(args, error);
}

// One accepted command line with the full set of options it must give, so a row also shows what
// stays at its default.
struct Good {
  const char* name;
  std::vector<std::string> words;
  Action action;
  // "drucker.dat" wherever the words hold no --file.
  std::string file;
  // Empty when --output is absent. "-" is a value like any other here and comes through unchanged.
  std::optional<std::string> output;
  // The value of --select or --compile; empty for the actions that take none.
  std::string argument;
  bool no_mouse;
};

class GoodCommandLine : public ::testing::TestWithParam<Good> {};

// Compares each member of the result, so an option that wrongly touches another member fails too.
TEST_P(GoodCommandLine, GivesItsOptions) {
  const Good& g = GetParam();
  std::string error;
  const auto options = Parse(g.words, error);
  // An ASSERT, because the lines below dereference the optional; the parser's own reason is
  // printed if it refuses the line.
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->action, g.action);
  EXPECT_EQ(options->file, g.file);
  EXPECT_EQ(options->output, g.output);
  EXPECT_EQ(options->argument, g.argument);
  EXPECT_EQ(options->no_mouse, g.no_mouse);
  // A successful parse must leave no reason behind.
  EXPECT_EQ(error, "");
}

// Stands for an --output that was not given, which differs from an empty name: that one is refused
// below.
const std::optional<std::string> kNone;

// Three rows need a second look. In "-lf a.dat" the l takes no value, so the cluster goes on to f,
// which takes the next word. "--li" and "--fi=b.dat" are accepted as shortened names. With "-f
// a.dat -f b.dat -s 1 -s 2" the later values win, giving b.dat and 2, and the repeated -s is not a
// conflict, just as "--list -l" is none. Only different actions exclude each other.
INSTANTIATE_TEST_SUITE_P(
    Options, GoodCommandLine,
    ::testing::Values(
        Good{"Nothing", {}, Action::kScreen, "drucker.dat", kNone, "", false},
        Good{"FileAndNoMouse",
             {"--file=a.dat", "--no-mouse"},
             Action::kScreen,
             "a.dat",
             kNone,
             "",
             true},
        Good{"FileAsNextWord", {"--file", "a.dat"}, Action::kScreen, "a.dat", kNone, "", false},
        Good{"ShortFileJoined", {"-fa.dat", "-l"}, Action::kList, "a.dat", kNone, "", false},
        Good{"ShortCluster", {"-lf", "a.dat"}, Action::kList, "a.dat", kNone, "", false},
        Good{"Abbreviated", {"--li", "--fi=b.dat"}, Action::kList, "b.dat", kNone, "", false},
        Good{"SelectNumber", {"--select=3"}, Action::kSelect, "drucker.dat", kNone, "3", false},
        Good{"SelectShort",
             {"-s", "Epson FX-80", "-o", "-"},
             Action::kSelect,
             "drucker.dat",
             "-",
             "Epson FX-80",
             false},
        // A value may look like an option: it is the next word all the same.
        Good{"SelectDashName",
             {"--select", "--list"},
             Action::kSelect,
             "drucker.dat",
             kNone,
             "--list",
             false},
        Good{"DumpToFile",
             {"--dump", "--output=t.txt"},
             Action::kDump,
             "drucker.dat",
             "t.txt",
             "",
             false},
        Good{"CompileStdin",
             {"--compile=-", "-o", "neu.dat"},
             Action::kCompile,
             "drucker.dat",
             "neu.dat",
             "-",
             false},
        Good{"OptionsAfterTheAction",
             {"-l", "--file=x.dat"},
             Action::kList,
             "x.dat",
             kNone,
             "",
             false},
        Good{"LastValueWins",
             {"-f", "a.dat", "-f", "b.dat", "-s", "1", "-s", "2"},
             Action::kSelect,
             "b.dat",
             kNone,
             "2",
             false},
        Good{"SameActionTwice", {"--list", "-l"}, Action::kList, "drucker.dat", kNone, "", false},
        Good{"Help", {"--help"}, Action::kHelp, "drucker.dat", kNone, "", false},
        Good{"HelpShort", {"-h"}, Action::kHelp, "drucker.dat", kNone, "", false},
        Good{"Version", {"-V"}, Action::kVersion, "drucker.dat", kNone, "", false},
        Good{"HelpWithTheCollection",
             {"-f", "a.dat", "-h"},
             Action::kHelp,
             "a.dat",
             kNone,
             "",
             false},
        Good{"EndOfOptions", {"--list", "--"}, Action::kList, "drucker.dat", kNone, "", false}),
    CaseName());

// One refused command line and the one reason expected for it.
struct Bad {
  const char* name;
  std::vector<std::string> words;
  // The whole message, compared character for character, so a change of wording in the parser has
  // to be made here as well.
  const char* reason;
};

class BadCommandLine : public ::testing::TestWithParam<Bad> {};

// No options may come back, and the reason is checked as well, so a line refused for the wrong
// cause still fails.
TEST_P(BadCommandLine, IsRefusedWithItsReason) {
  std::string error;
  EXPECT_FALSE(Parse(GetParam().words, error));
  EXPECT_EQ(error, GetParam().reason);
}

// An unknown letter is named alone: "-lx" gives »-x«. A missing value is reported under the name
// as typed (»-s«), but an empty value and a clash of actions under the long name, even for "-s"
// with "" or "-l -s1". Two actions are named in the order they were given. In "-l -s" the missing
// value is reported, not the clash of the two actions. "-" and whatever follows "--" count as
// operands, and no action takes an operand.
INSTANTIATE_TEST_SUITE_P(
    Options, BadCommandLine,
    ::testing::Values(
        Bad{"UnknownLong", {"--bogus"}, "unbekannte Option »--bogus«"},
        Bad{"UnknownLongWithValue", {"--bogus=1"}, "unbekannte Option »--bogus«"},
        Bad{"UnknownShort", {"-x"}, "unbekannte Option »-x«"},
        Bad{"UnknownShortInCluster", {"-lx"}, "unbekannte Option »-x«"},
        Bad{"UnknownShortAfterLong", {"--list", "-xl"}, "unbekannte Option »-x«"},
        Bad{"ValueForList", {"--list=3"}, "»--list« nimmt keinen Wert"},
        Bad{"ValueForDump", {"--dump=x"}, "»--dump« nimmt keinen Wert"},
        Bad{"ValueForNoMouse", {"--no-mouse=1"}, "»--no-mouse« nimmt keinen Wert"},
        Bad{"MissingLong", {"--file"}, "»--file« braucht einen Wert"},
        Bad{"MissingShort", {"-l", "-s"}, "»-s« braucht einen Wert"},
        Bad{"MissingCompile", {"--compile"}, "»--compile« braucht einen Wert"},
        Bad{"EmptyFile", {"--file=", "-l"}, "»--file« braucht einen Dateinamen"},
        Bad{"EmptyOutput", {"--dump", "-o", ""}, "»--output« braucht einen Dateinamen"},
        Bad{"EmptyCompile", {"--compile="}, "»--compile« braucht einen Dateinamen"},
        Bad{"EmptySelect", {"--select="}, "»--select« braucht eine Nummer oder einen Namen"},
        Bad{"EmptySelectShort", {"-s", ""}, "»--select« braucht eine Nummer oder einen Namen"},
        Bad{"Operand", {"drucker.dat"}, "unerwartetes Argument »drucker.dat«"},
        Bad{"OperandAfterOptions", {"-l", "x"}, "unerwartetes Argument »x«"},
        Bad{"DashOperand", {"-"}, "unerwartetes Argument »-«"},
        Bad{"OperandAfterEnd", {"--", "--list"}, "unerwartetes Argument »--list«"},
        Bad{"ListAndDump",
            {"--list", "--dump"},
            "nur eine Aktion auf einmal: »--list« und »--dump«"},
        Bad{"ListAndSelect", {"-l", "-s1"}, "nur eine Aktion auf einmal: »--list« und »--select«"},
        Bad{"DumpAndCompile",
            {"--dump", "--compile=a"},
            "nur eine Aktion auf einmal: »--dump« und »--compile«"},
        Bad{"OutputAlone", {"--output=x"}, "»--output« gehört zu --select, --dump oder --compile"},
        Bad{"OutputWithList",
            {"-l", "-o", "x"},
            "»--output« gehört zu --select, --dump oder --compile"},
        Bad{"FileWithCompile",
            {"--compile=t.txt", "-f", "a.dat"},
            "»--file« passt nicht zu --compile: die neue Sammlung nennt --output"},
        // The whole line is read: --help and --version hide no fault, before or after them.
        Bad{"FaultBeforeHelp", {"--bogus", "--help"}, "unbekannte Option »--bogus«"},
        Bad{"FaultAfterHelp", {"--help", "--bogus"}, "unbekannte Option »--bogus«"},
        Bad{"OperandAfterVersion", {"-V", "x"}, "unerwartetes Argument »x«"},
        Bad{"HelpAndVersion",
            {"--help", "-V"},
            "nur eine Aktion auf einmal: »--help« und »--version«"},
        Bad{"HelpAndList", {"-h", "--list"}, "nur eine Aktion auf einmal: »--help« und »--list«"},
        Bad{"CompileAndVersion",
            {"--compile=t", "--version"},
            "nur eine Aktion auf einmal: »--compile« und »--version«"},
        Bad{"OutputWithHelp",
            {"--help", "-o", "x"},
            "»--output« gehört zu --select, --dump oder --compile"},
        Bad{"ValueForForce", {"--force=1"}, "»--force« nimmt keinen Wert"}),
    CaseName());

// getopt_long keeps its place between calls; every parse must start afresh.
TEST(ParseOptions, ReadsEachCommandLineOnItsOwn) {
  std::string error;
  // The refused line goes first on purpose: the parse ends in a fault at "x", and whatever place
  // that leaves behind must not reach the next call.
  ASSERT_FALSE(Parse({"-l", "x"}, error));
  // Had the place been kept, this single word could be skipped and the action would not be kList.
  const auto options = Parse({"-l"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->action, Action::kList);
}

// Keeps the help in step with the options: each one has to appear with its short form, if it has
// one, and its value's placeholder.
TEST(HelpText, NamesEveryOptionLongAndShort) {
  const std::string help = cli::HelpText();
  // The entries are searched for as they stand, with the comma, the blank and the placeholder, so
  // a change of spelling in the help needs the same change here. Their order and the text around
  // them are not checked.
  for (const char* option :
       {"-l, --list", "-s, --select=N|NAME", "--dump", "--compile=TEXT|-", "-h, --help",
        "-V, --version", "-f, --file=DAT", "-o, --output=DATEI|-", "--no-mouse", "--force"}) {
    // The missing option is printed, and as an EXPECT it lets the loop go on, so one run shows all
    // the gaps.
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

}  // namespace
