// The help book as a reader meets it: every page the program opens teaches with a picture of the
// real program, every link and picture resolves, and the Index lists each page's keywords.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "shell/help_topics.h"

namespace fs = std::filesystem;

namespace {

fs::path Folder() { return fs::path(VELMORA_TEST_DATA) / ".." / ".." / "resources" / "help"; }

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Matches(const std::string& text, const std::regex& re) {
    std::vector<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) found.push_back((*it)[1]);
    return found;
}

std::set<int> TopicsInUse() {
    std::set<int> topics(DialogHelpTopics().begin(), DialogHelpTopics().end());
    for (int command = 0x8000; command <= 0xEFFF; ++command) topics.insert(CommandHelpTopic(command));
    topics.insert(kContentsTopic);
    return topics;
}

}  // namespace

TEST(HelpBookTest, EveryTopicInUseHasAPageWithAPictureOrAReasonWhyNot) {
    // Pages about commands that open no window of the program's own.
    const std::map<int, const char*> noPicture = {
        {1007, "saving opens the desktop's own file chooser"},
        {1017, "Undo, Redo and Repeat are menu commands with no window"},
        {1018, "the waveform clipboard is menu commands with no window"},
        {1019, "Delete is a key and a menu command with no window"},
        {1195, "merging opens the desktop's own file chooser"},
        {1246, "the list of menu commands"},
        {1247, "Show Hidden is a menu command and a button with no window"},
    };
    for (int topic : TopicsInUse()) {
        const HelpPage* page = FindHelpPage(topic);
        ASSERT_NE(page, nullptr) << topic;
        const std::string text = Read(Folder() / page->file);
        ASSERT_FALSE(text.empty()) << page->file;
        EXPECT_NE(text.find(std::string("<title>") + page->title + "</title>"), std::string::npos) << page->file;
        const auto pictures = Matches(text, std::regex(R"re(<img src="(pictures/[^"]+\.png)")re"));
        if (noPicture.count(topic)) {
            EXPECT_TRUE(pictures.empty()) << page->file << ": has a picture now; drop its reason";
            continue;
        }
        EXPECT_FALSE(pictures.empty()) << topic << " " << page->file;
        // A teaching page says how to use what it is about, step by step or field by field.
        EXPECT_TRUE(text.find("<ol>") != std::string::npos || text.find("<dl>") != std::string::npos ||
                    text.find("<ul>") != std::string::npos)
            << page->file;
    }
}

TEST(HelpBookTest, ContentsOpensOnGettingStartedWhichShowsEveryStep) {
    const HelpPage* contents = FindHelpPage(kContentsTopic);
    ASSERT_NE(contents, nullptr);
    EXPECT_STREQ(contents->file, "getting-started.html");
    const std::string text = Read(Folder() / contents->file);
    // Each step of the walk-through, in order, each with its picture.
    std::size_t at = 0;
    for (const char* step : {"File/New", "Add/Clock", "Add/Signal", "Add/Bus", "Insert/Pulse", "Parameters Spreadsheet",
                             "Insert/Delay", "Setup", "Hold", "File/Save", "File/Print"}) {
        const std::size_t found = text.find(step, at);
        ASSERT_NE(found, std::string::npos) << step;
        at = found;
    }
    EXPECT_GE(Matches(text, std::regex(R"re(<img src="([^"]+)")re")).size(), 8u);
    EXPECT_NE(Read(Folder() / "velmora.hhp").find("Default topic=getting-started.html"), std::string::npos);
}

TEST(HelpBookTest, EveryLinkAndPictureResolvesAndEveryPageIsInTheBook) {
    const std::string project = Read(Folder() / "velmora.hhp");
    const std::string contents = Read(Folder() / "velmora.hhc");
    const std::string index = Read(Folder() / "velmora.hhk");
    std::set<std::string> pages;
    for (const auto& entry : fs::directory_iterator(Folder()))
        if (entry.path().extension() == ".html") pages.insert(entry.path().filename().string());
    ASSERT_GT(pages.size(), 40u);
    const std::regex target(R"re((?:href|src)="([^"#:]+)(?:#[^"]*)?")re");
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        EXPECT_NE(project.find("\n" + page + "\n"), std::string::npos) << "not in the book's files";
        EXPECT_NE(contents.find("\"" + page + "\""), std::string::npos) << "not in the contents";
        for (const std::string& link : Matches(Read(Folder() / page), target))
            EXPECT_TRUE(fs::is_regular_file(Folder() / link)) << link;
    }
    for (const std::string& book : {contents, index})
        for (const std::string& local : Matches(book, std::regex(R"re(name="Local" value="([^"]+)")re")))
            EXPECT_TRUE(pages.count(local)) << local;
}

TEST(HelpBookTest, TheIndexListsEveryPagesKeywords) {
    const std::string index = Read(Folder() / "velmora.hhk");
    std::size_t keywords = 0;
    for (const auto& entry : fs::directory_iterator(Folder())) {
        if (entry.path().extension() != ".html") continue;
        const std::string page = entry.path().filename().string();
        const auto meta = Matches(Read(entry.path()), std::regex(R"re(<meta name="keywords" content="([^"]*)")re"));
        ASSERT_EQ(meta.size(), 1u) << page;
        std::stringstream list(meta[0]);
        for (std::string keyword; std::getline(list, keyword, ',');) {
            keyword.erase(0, keyword.find_first_not_of(' '));
            const std::string entryText = "<param name=\"Name\" value=\"" + keyword + "\">\n  <param name=\"Local\" value=\"" + page + "\">";
            EXPECT_NE(index.find(entryText), std::string::npos) << page << ": " << keyword;
            ++keywords;
        }
    }
    EXPECT_GT(keywords, 100u);
}

// Previous and Next in Edge and State Properties show the neighbour as it is and drop what was
// typed and not applied: their pages say so where they describe the two buttons.
TEST(HelpBookTest, PagesOfDialogsThatStepSayAChangeNotAppliedIsDropped) {
    for (const char* page : {"edges.html", "states.html"}) {
        SCOPED_TRACE(page);
        const std::string text = std::regex_replace(Read(Folder() / page), std::regex(R"(\s+)"), " ");
        const auto buttons = Matches(text, std::regex(R"re(<dt><b>Previous</b>, <b>Next</b></dt><dd>(.*?)</dd>)re"));
        ASSERT_EQ(buttons.size(), 1u);
        EXPECT_NE(buttons[0].find("A change not yet applied is dropped"), std::string::npos) << buttons[0];
        EXPECT_NE(buttons[0].find("<b>Apply</b> before Next"), std::string::npos) << buttons[0];
    }
}

// The help window reads a page in its own charset, not the one the page declares: a character
// outside ASCII showed as "â" and two boxes. Such characters are written as entities (&minus;).
TEST(HelpBookTest, PagesAreAsciiWithEntitiesForOtherCharacters) {
    for (const auto& entry : fs::directory_iterator(Folder())) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".html" && ext != ".hhc" && ext != ".hhk" && ext != ".txt") continue;
        const std::string text = Read(entry.path());
        const auto bad = std::find_if(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7F; });
        EXPECT_EQ(bad, text.end()) << entry.path().filename() << " at byte " << (bad - text.begin());
    }
}
