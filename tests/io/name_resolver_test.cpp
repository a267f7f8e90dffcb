// The name resolver: link chains, relative and absolute targets, loops, and which links the
// owner rule follows.
#include "io/posix/name_resolver.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "support/case_name.h"
#include "support/file_links.h"
#include "support/scratch.h"

namespace {

namespace fs = std::filesystem;
using io::LinkRule;
using io::ResolvedName;
using io::ResolveName;
using testsupport::CaseName;
using testsupport::Inode;
using testsupport::Link;
using testsupport::PrintTo;

// Where "drucker.tdt" must lead in a fixture: the directory (relative to the scratch
// directory) and entry, or the errno that stops the resolution.
struct Resolution {
  const char* name;
  std::function<void()> prepare;
  int err;
  const char* dir;
  const char* entry;
  bool exists;
};

class ResolutionTest : public ::testing::TestWithParam<Resolution> {
 protected:
  convtest::ScratchCwd cwd_;
};

TEST_P(ResolutionTest, LeadsWhereTheSystemWould) {
  const Resolution& c = GetParam();
  c.prepare();
  for (const LinkRule rule : {LinkRule::kOwnerOnly, LinkRule::kAny}) {
    ResolvedName out;
    ASSERT_EQ(ResolveName("drucker.tdt", rule, out), c.err) << std::strerror(c.err);
    if (c.err != 0) continue;
    EXPECT_EQ(Inode(out.dir.get()), Inode(cwd_.path() / c.dir)) << "in " << c.dir;
    EXPECT_EQ(out.entry, c.entry);
    EXPECT_EQ(out.exists, c.exists);
    if (c.exists) {
      EXPECT_EQ(out.st.st_ino, Inode(fs::path(c.dir) / c.entry));
      EXPECT_FALSE(S_ISLNK(out.st.st_mode));
    }
  }
}

void Write(const fs::path& p) {
  testsupport::WriteFile(p, "x");
}

// Link i of a chain: drucker.tdt, then l1, l2, ...
std::string ChainLink(int i) {
  return i == 0 ? std::string("drucker.tdt") : std::string(1, 'l').append(std::to_string(i));
}

// n links drucker.tdt -> l1 -> ... -> l(n-1) -> datei.
void Chain(int n) {
  Write("datei");
  for (int i = 0; i < n; ++i)
    Link(i == n - 1 ? std::string("datei") : ChainLink(i + 1), ChainLink(i));
}

INSTANTIATE_TEST_SUITE_P(
    Names, ResolutionTest,
    ::testing::Values(
        Resolution{"PlainFile", [] { Write("drucker.tdt"); }, 0, ".", "drucker.tdt", true},
        Resolution{"Missing", [] {}, 0, ".", "drucker.tdt", false},
        Resolution{"Directory", [] { fs::create_directory("drucker.tdt"); }, 0, ".", "drucker.tdt",
                   true},
        // "../zwei" counts from sub, where the second link stands, not from the current
        // directory.
        Resolution{"RelativeTargetsFromEachLinksDirectory",
                   [] {
                     fs::create_directory("sub");
                     Write("zwei");
                     Link("sub/eins", "drucker.tdt");
                     Link("../zwei", "sub/eins");
                   },
                   0, ".", "zwei", true},
        Resolution{"AbsoluteTarget",
                   [] {
                     fs::create_directory("sub");
                     Write("sub/ziel");
                     Link(fs::current_path() / "sub/ziel", "drucker.tdt");
                   },
                   0, "sub", "ziel", true},
        Resolution{"DanglingLink",
                   [] {
                     fs::create_directory("sub");
                     Link("sub/neu", "drucker.tdt");
                   },
                   0, "sub", "neu", false},
        Resolution{"LinkToADirectoryOnTheWay",
                   [] {
                     fs::create_directories("echt/tief");
                     Write("echt/tief/ziel");
                     Link("echt/tief", "kurz");
                     Link("kurz/../tief/ziel", "drucker.tdt");
                   },
                   0, "echt/tief", "ziel", true},
        Resolution{"FortyLinks", [] { Chain(40); }, 0, ".", "datei", true},
        Resolution{"FortyOneLinks", [] { Chain(41); }, ELOOP, "", "", false},
        Resolution{"Loop", [] { Link("drucker.tdt", "drucker.tdt"); }, ELOOP, "", "", false},
        // A missing directory is no missing file: the path is not found.
        Resolution{"MissingDirectory", [] { Link("nirgends/ziel", "drucker.tdt"); }, ENOTDIR, "",
                   "", false},
        Resolution{"FileAsDirectory",
                   [] {
                     Write("datei");
                     Link("datei/ziel", "drucker.tdt");
                   },
                   ENOTDIR, "", "", false},
        Resolution{"TrailingSlashOnAFile",
                   [] {
                     Write("datei");
                     Link("datei/", "drucker.tdt");
                   },
                   ENOTDIR, "", "", false}),
    CaseName());

TEST(ResolveName, RootAndEmptyNamesNameNoEntry) {
  ResolvedName out;
  EXPECT_EQ(ResolveName("/", LinkRule::kOwnerOnly, out), EISDIR);
  EXPECT_EQ(ResolveName("", LinkRule::kOwnerOnly, out), ENOENT);
}

// The owner rule, with links and directories given to other users: only root may do that.
// drucker.tdt -> sub/weiter -> ../ziel; each of the two links judged in its own directory.
constexpr uid_t kMe = 0;
constexpr uid_t kOther = 65534;
constexpr uid_t kThird = 65533;

struct Owners {
  const char* name;
  uid_t dir;    // the scratch directory, where drucker.tdt stands
  uid_t link;   // drucker.tdt
  uid_t sub;    // sub/, where the second link stands
  uid_t inner;  // sub/weiter
  bool followed;
};

class OwnerRuleTest : public ::testing::TestWithParam<Owners> {
 protected:
  convtest::ScratchCwd cwd_;
};

TEST_P(OwnerRuleTest, FollowsOnlyLinksOfTheUserOrTheDirectorysOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give links to another user (lchown)";
  const Owners& c = GetParam();
  fs::create_directory("sub");
  Write("ziel");
  Link("sub/weiter", "drucker.tdt");
  Link("../ziel", "sub/weiter");
  for (const auto& [path, uid] : {std::pair{".", c.dir}, std::pair{"drucker.tdt", c.link},
                                  std::pair{"sub", c.sub}, std::pair{"sub/weiter", c.inner}}) {
    ASSERT_EQ(::lchown(path, uid, uid), 0) << path;
  }

  ResolvedName out;
  EXPECT_EQ(ResolveName("drucker.tdt", LinkRule::kOwnerOnly, out), c.followed ? 0 : EACCES);
  if (c.followed) {
    EXPECT_EQ(out.entry, "ziel");
  }
  // The system's own rule follows them all.
  ResolvedName any;
  EXPECT_EQ(ResolveName("drucker.tdt", LinkRule::kAny, any), 0);
  EXPECT_EQ(any.entry, "ziel");
}

INSTANTIATE_TEST_SUITE_P(
    Links, OwnerRuleTest,
    ::testing::Values(Owners{"AllMine", kMe, kMe, kMe, kMe, true},
                      Owners{"AnotherUsersLinkInMyDirectory", kMe, kOther, kMe, kMe, false},
                      Owners{"AnotherUsersLinkInTheirDirectory", kOther, kOther, kMe, kMe, true},
                      Owners{"MyLinkInAnotherUsersDirectory", kOther, kMe, kMe, kMe, true},
                      // The first link passes; the second was planted in my chain.
                      Owners{"PlantedFurtherOn", kMe, kMe, kMe, kOther, false},
                      Owners{"FurtherOnByThatDirectorysOwner", kMe, kMe, kOther, kOther, true},
                      Owners{"FurtherOnByAThirdUser", kMe, kMe, kOther, kThird, false}),
    CaseName());

}  // namespace
