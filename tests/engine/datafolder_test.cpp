#include "engine/files/datafolder.h"

#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace morvane {
namespace {

namespace fs = std::filesystem;

// Which catalogues lie around a program folder, and which one the program opens.
enum class Found { Beside, Installed };

struct LayoutCase {
    const char* name;
    bool beside;
    bool installed;
    Found opened;
};

// The build folder; an install; both, where the one beside the program comes first; neither, where
// the one beside the program is named, for the failing search to say so.
const LayoutCase kLayoutCases[] = {
    {"besideTheProgram", true, false, Found::Beside},
    {"installedWithIt", false, true, Found::Installed},
    {"both", true, true, Found::Beside},
    {"neither", false, false, Found::Beside},
};

// Names the case in test names and messages.
void PrintTo(const LayoutCase& layout, std::ostream* out)
{
    *out << layout.name;
}

class DataFolderTest : public testing::TestWithParam<LayoutCase> {
protected:
    // A prefix of its own, with the program folder where an install puts the programs. The prefix is
    // taken by its real path, as the system gives the running program's folder.
    std::string prefix() const { return fs::canonical(root.folder()).string(); }
    std::string programFolder() const { return prefix() + "/bin"; }
    std::string beside() const { return programFolder() + "/orlentis"; }
    fs::path installed() const { return fs::path(programFolder()) / kInstalledCatalogue; }

    testkit::TempCatalogue root;
};

TEST_P(DataFolderTest, opensTheCatalogueOfItsLayout)
{
    const LayoutCase& layout = GetParam();
    fs::create_directories(programFolder());
    if (layout.beside) {
        fs::create_directories(beside());
    }
    if (layout.installed) {
        fs::create_directories(installed());
    }
    const std::string opened = dataFolderFor(programFolder());
    if (layout.opened == Found::Beside) {
        EXPECT_EQ(opened, beside());
    } else {
        // Named as the reader would write it: no steps back through the program's folder.
        EXPECT_EQ(opened, fs::canonical(installed()).string());
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, DataFolderTest, testing::ValuesIn(kLayoutCases),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(DataFolder, aFileNamedLikeTheCatalogue_isNoCatalogue)
{
    testkit::TempCatalogue root;
    const std::string program = root.path("bin");
    root.write("bin/orlentis", "not a folder");
    fs::create_directories(fs::path(program) / kInstalledCatalogue);

    EXPECT_TRUE(fs::equivalent(dataFolderFor(program), fs::path(program) / kInstalledCatalogue));
}

} // namespace
} // namespace morvane
