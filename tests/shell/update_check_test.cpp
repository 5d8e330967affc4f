/*
 * Tests the update check at three levels: its pure decisions, the UpdateChecker, and HttpGet. The
 * decisions are whether an automatic check is due, how release text is parsed and compared,
 * percent-encoding, server-address normalisation and the results-page URL. UpdateChecker is driven
 * through a fake host whose clock and fetch answer each test sets; it fetches the release text,
 * then shows a page or opens a browser. It stores the last check time through the settings store,
 * which the fixture points at a per-process temporary folder. HttpGet, and one checker, run
 * against a real loopback server.
 */
#include "shell/update_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "settings/settings_store.h"
#include "tests/shell/loopback_http_server.h"

namespace fs = std::filesystem;

namespace {

// Periods 0, 1 and 2 are due after 86400, 604800 and 2592000 seconds, one day, week and 30 days.
// For example, {0, now - 86399} has 86399 s elapsed, one short of a day, so it is not due. Period
// 3 is due even with no time elapsed.
TEST(UpdateDecisionTest, AutomaticCheckIsDueByItsPeriod) {
    const std::time_t now = 1'800'000'000;
    struct Case {
        std::int32_t when;
        // An empty optional stands for no stored last-check time.
        std::optional<std::uint32_t> last;
        bool due;
    } cases[] = {
        {0, now - 86399, false}, {0, now - 86400, true},
        {1, now - 604799, false}, {1, now - 604800, true},
        {2, now - 2591999, false}, {2, now - 2592000, true},
        {3, now, true},
        {7, now - 99999999, false},  // no such period: never by time ...
        {7, std::nullopt, true},     // ... but always without a stored time
        {1, now + 3600, true},       // a time ahead of the clock (clock set back) counts as due
    };
    // On failure this prints the period and the stored time, with 0 for an absent one.
    for (const Case& c : cases)
        EXPECT_EQ(IsAutoCheckDue(c.when, c.last, now), c.due) << c.when << " " << (c.last ? *c.last : 0);
}

// The first line must be the marker text. The second line must equal the version exactly, while
// the third matches the build ignoring case. CRLF endings leave "\r" on the version, so that case
// differs.
TEST(UpdateDecisionTest, ReleaseTextComparesLinesTwoAndThree) {
    struct Case {
        const char* text;
        bool marker, same;
    } cases[] = {
        {"Last Velmora Version\n1.23\nB45\n", true, true},  // build compared ignoring case
        {"Last Velmora Version\n1.23\nB45", true, true},    // the third line may end the text
        {"Last Velmora Version\r\n1.23\r\nB45\r\n", true, false},  // "1.23\r" is not "1.23"
        {"Last Velmora Version\n1.24\nB45\n", true, false},
        {"Last Velmora Version\n1.23", true, false},  // no build line
        {"<html>Not found</html>", false, false},
    };
    for (const Case& c : cases) {
        const ReleaseText r = ParseReleaseText(c.text);
        EXPECT_EQ(r.hasMarker, c.marker) << c.text;
        EXPECT_EQ(IsSameRelease(r, "1.23", "b45"), c.same) << c.text;
    }
}

TEST(UpdateDecisionTest, AddressesAreSafe) {
    // Reserved characters, '/' and '%' included, become %XX, and a space becomes %20 rather than
    // '+'. Each byte of a UTF-8 character is encoded separately in uppercase hex.
    EXPECT_EQ(PercentEncode("1.00 beta&x=/home/jo#%"), "1.00%20beta%26x%3D%2Fhome%2Fjo%23%25");
    EXPECT_EQ(PercentEncode("\xc3\xa9"), "%C3%A9");

    const std::pair<const char*, const char*> servers[] = {
        {"", ""},
        {"  updates.example.org/ ", "https://updates.example.org"},
        {"http://updates.example.org", "https://updates.example.org"},
        {"HTTPS://updates.example.org/base/", "https://updates.example.org/base"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://localhost/x", "http://localhost/x"},
        {"http://127.evil.example.org", "https://127.evil.example.org"},
        {"ftp://updates.example.org", ""},
    };
    for (const auto& [configured, used] : servers) EXPECT_EQ(UpdateServerAddress(configured), used) << configured;

    // The fields are version, build and date. The build "7 & up" goes out as 7%20%26%20up, and
    // running=installed always ends the query.
    const ProgramIdentity program{"1.00", "7 & up", "1700000000"};
    EXPECT_EQ(ResultsPageUrl("https://u.example.org", program),
              "https://u.example.org/pop-up/update-check-results.php?myversion=1.00&mybuild=7%20%26%20up"
              "&mydate=1700000000&running=installed");
}

// A host whose clock and server answers the test sets; it records what the user would see.
class FakeUpdateHost : public UpdateHost {
public:
    // Records the URL and busy text, and returns the preset answer whatever the limits are.
    FetchResult FetchWhileBusy(const std::string& url, const HttpLimits& limits, const std::string& busyText) override {
        fetched.push_back(url);
        busyTexts.push_back(busyText);
        return answer;
    }
    void ShowResultsPage(const std::string& address) override { shown.push_back(address); }
    void OpenInBrowser(const std::string& address) override { browsed.push_back(address); }
    // The checker takes both its due decision and its stamp from this clock.
    std::time_t Now() override { return now; }

    FetchResult answer;
    std::time_t now = 1'800'000'000;
    std::vector<std::string> fetched, busyTexts, shown, browsed;
};

// Builds an Ok result with the given body and an empty error text.
FetchResult Answer(const char* body) { return {FetchStatus::Ok, body, ""}; }

class UpdateCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel test runs apart. The folder is cleared before the settings
        // path is set, so a stale stamp from an earlier run cannot leak in.
        m_dir = fs::temp_directory_path() / ("velmora-update-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        SetSettingsFilePaths((m_dir / "Velmora.ini").string(), "");
    }
    void TearDown() override {
        // Settings are unpointed before the folder is deleted, so no later write targets a removed
        // file.
        SetSettingsFilePaths("", "");
        fs::remove_all(m_dir);
    }
    // Returns the stored last-check time, or nullopt when the setting is absent.
    std::optional<std::uint32_t> Stamp() {
        std::uint32_t v = 0;
        if (!ReadSettingUInt(kLastCheckValue, kSectionGlobal, v)) return std::nullopt;
        return v;
    }
    FakeUpdateHost host;
    // host is declared before checker, so it exists when checker binds to it. The fake host never
    // connects, so the port is never used; as a loopback address it stays http.
    UpdateChecker checker{host, {"1.23", "b45", "1700000000"}, "/usr/share/velmora/", "http://127.0.0.1:9"};
    fs::path m_dir;
};

TEST_F(UpdateCheckerTest, AutomaticCheckStaysQuietWhenUpToDateOrUnreachable) {
    host.answer = Answer("Last Velmora Version\n1.23\nB45\n");
    // Period 0 with no stamp stored is due at once. The same release shows nothing, but the stamp
    // becomes now.
    checker.AutoCheckForUpdates(true, 0);
    EXPECT_EQ(host.fetched, std::vector<std::string>{"http://127.0.0.1:9/include/release-version.txt"});
    EXPECT_EQ(host.busyTexts.at(0), "Connecting to Velmora site ...");
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(Stamp(), host.now);

    // 86399 s elapsed is one short of a day, so nothing is fetched.
    host.now += 86399;  // not due yet
    checker.AutoCheckForUpdates(true, 0);
    EXPECT_EQ(host.fetched.size(), 1u);

    // 86400 s has now elapsed, so the check is due again. The failed fetch shows nothing, yet it
    // still restamps.
    host.now += 1;
    host.answer = {FetchStatus::Failed, "", "refused"};
    checker.AutoCheckForUpdates(true, 0);
    EXPECT_EQ(host.fetched.size(), 2u);
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(Stamp(), host.now);  // written before the server was asked

    // Switched off, no fetch happens even though period 3 would be due.
    checker.AutoCheckForUpdates(false, 3);  // switched off
    EXPECT_EQ(host.fetched.size(), 2u);
}

TEST_F(UpdateCheckerTest, AutomaticCheckShowsTheResultsWhenTheReleaseDiffers) {
    host.answer = Answer("Last Velmora Version\n1.30\nB50\n");
    // A different version makes the checker pass the results URL to the host. The fake host
    // records it but does not fetch it.
    checker.AutoCheckForUpdates(true, 3);
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0], "http://127.0.0.1:9/pop-up/update-check-results.php?myversion=1.23&mybuild=b45"
                             "&mydate=1700000000&running=installed");
    EXPECT_EQ(host.fetched.size(), 1u);  // the release text is asked once
}

TEST_F(UpdateCheckerTest, ExplicitCheckShowsResultsOrTheLocalPage) {
    // An explicit check shows the results page even for the same release, and it stamps.
    host.answer = Answer("Last Velmora Version\n1.23\nb45\n");  // same release: shown all the same
    checker.CheckForUpdates(true);
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_NE(host.shown[0].find("/pop-up/update-check-results.php?"), std::string::npos);
    EXPECT_EQ(Stamp(), host.now);

    // The stamp is removed, so the assertion below proves that a text without the marker leaves
    // none. The local page then comes from the program folder.
    DeleteSetting(kLastCheckValue, kSectionGlobal);
    host.answer = Answer("<html>a page without the marker</html>");
    checker.CheckForUpdates(true);
    EXPECT_EQ(host.shown.back(), "/usr/share/velmora/update-check-not-available.html");
    EXPECT_EQ(Stamp(), std::nullopt);
}

TEST_F(UpdateCheckerTest, HomePageOrItsLocalStandIn) {
    // A successful fetch opens the server's default.html; a failed one opens the local page
    // instead.
    host.answer = Answer("Last Velmora Version\n1.23\nb45\n");
    checker.OnHelpHomePage();
    host.answer = {FetchStatus::Failed, "", "refused"};
    checker.OnHelpHomePage();
    EXPECT_EQ(host.browsed, (std::vector<std::string>{"http://127.0.0.1:9/default.html",
                                                       "/usr/share/velmora/home-page-not-available.html"}));
}

// A cancelled fetch opens nothing, shows nothing and stores no stamp.
TEST_F(UpdateCheckerTest, ACancelledWaitShowsNothing) {
    host.answer = {FetchStatus::Cancelled, "", ""};
    checker.OnHelpHomePage();
    checker.CheckForUpdates(true);
    EXPECT_TRUE(host.browsed.empty());
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(Stamp(), std::nullopt);
}

TEST_F(UpdateCheckerTest, NoServerSetMeansNoRequest) {
    // An empty server address means no request. The explicit check shows the local not-available
    // page, and the automatic one shows nothing.
    UpdateChecker none(host, {"1.23", "b45", "0"}, "/p/", "");
    none.CheckForUpdates(true);
    none.AutoCheckForUpdates(true, 3);
    EXPECT_TRUE(host.fetched.empty());
    EXPECT_EQ(host.shown, std::vector<std::string>{"/p/update-check-not-available.html"});
}

// ---- against a real server on the loopback address ------------------------------------------------

HttpLimits Quick(std::size_t maxBytes = 299) {
    // Timeouts of one second keep loopback failures quick. The 299-byte default cap lets /long
    // test truncation.
    HttpLimits limits;
    limits.connectTimeoutMs = 1000;
    limits.totalTimeoutMs = 1000;
    limits.maxBytes = maxBytes;
    return limits;
}

// Redirects within http are followed, but one to ftp fails. A body cut short fails rather than
// returning part. A body over maxBytes is trimmed to exactly maxBytes and still counts as Ok. A
// 404 or a file: URL fails.
TEST(HttpFetchTest, AnswersAndFailuresOfARealServer) {
    const std::string release = "Last Velmora Version\n9.99\nB1\n";
    LoopbackHttpServer server([&](const std::string& target) {
        if (target == "/release") return LoopbackHttpServer::Ok(release);
        if (target == "/long") return LoopbackHttpServer::Ok(std::string(5000, 'x'));
        if (target == "/cut") return LoopbackHttpServer::CutShort(release);
        if (target == "/moved") return LoopbackHttpServer::Redirect("/release");
        if (target == "/away") return LoopbackHttpServer::Redirect("ftp://127.0.0.1/x");
        if (target == "/slow") return LoopbackHttpServer::Trickle(release);
        return LoopbackHttpServer::Status(404);
    });
    const FetchResult ok = HttpGet(server.Base() + "/release", Quick());
    EXPECT_EQ(ok.status, FetchStatus::Ok);
    EXPECT_EQ(ok.body, release);

    const FetchResult moved = HttpGet(server.Base() + "/moved", Quick());
    EXPECT_EQ(moved.status, FetchStatus::Ok);
    EXPECT_EQ(moved.body, release);

    // The trickled body arrives within the one-second total and is read to its end.
    const FetchResult slow = HttpGet(server.Base() + "/slow", Quick());  // read on to its end
    EXPECT_EQ(slow.status, FetchStatus::Ok);
    EXPECT_EQ(slow.body, release);

    const FetchResult longBody = HttpGet(server.Base() + "/long", Quick());
    EXPECT_EQ(longBody.status, FetchStatus::Ok);
    EXPECT_EQ(longBody.body.size(), 299u);

    for (const char* failing : {"/cut", "/away", "/missing"}) {
        const FetchResult r = HttpGet(server.Base() + failing, Quick());
        EXPECT_EQ(r.status, FetchStatus::Failed) << failing;
        EXPECT_EQ(r.body, "") << failing;
    }
    EXPECT_EQ(HttpGet("file:///etc/passwd", Quick()).status, FetchStatus::Failed);
}

TEST(HttpFetchTest, ASilentServerEndsWithinTheTimeOutOrOnCancel) {
    // Silence never answers, so only the total timeout or the cancel flag can end the request.
    LoopbackHttpServer server([](const std::string&) { return LoopbackHttpServer::Silence(); });
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(HttpGet(server.Base() + "/x", Quick()).status, FetchStatus::Failed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        cancel = true;
    });
    HttpLimits slow = Quick();
    // A 60-second total shows that the Cancelled result comes from the flag set after 100 ms, not
    // from the timeout.
    slow.totalTimeoutMs = 60000;
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(HttpGet(server.Base() + "/x", slow, &cancel).status, FetchStatus::Cancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The thread captures cancel by reference, so it is joined before that local goes away.
    canceller.join();
}

// A host that asks the real server, as the program does (without the busy window).
class NetworkUpdateHost : public FakeUpdateHost {
public:
    // Only maxBytes is taken from the checker's limits; the timeouts are Quick's.
    FetchResult FetchWhileBusy(const std::string& url, const HttpLimits& limits, const std::string&) override {
        return HttpGet(url, Quick(limits.maxBytes));
    }
    void ShowResultsPage(const std::string& address) override {
        FakeUpdateHost::ShowResultsPage(address);
        // Fetching the shown address makes the server record it as a target, as a browser would.
        HttpGet(address, Quick(4096));
    }
};

TEST_F(UpdateCheckerTest, TheServerSeesTheVersionButNoPathOrUserName) {
    std::string releaseText = "Last Velmora Version\n1.30\nb50\n";
    LoopbackHttpServer server([&](const std::string& target) {
        if (target == "/include/release-version.txt") return LoopbackHttpServer::Ok(releaseText);
        return LoopbackHttpServer::Ok("<html>results</html>");
    });
    NetworkUpdateHost net;
    // The folder comes from HOME, so a leaked path would likely carry the user name.
    const std::string folder = std::string(std::getenv("HOME") ? std::getenv("HOME") : "/root") + "/velmora/";
    UpdateChecker real(net, {"1.23", "b45", "1700000000"}, folder, server.Base());

    real.AutoCheckForUpdates(true, 3);  // a newer release: the results page is asked for
    std::vector<std::string> targets = server.Targets();
    // The two targets are the release text and then the results page.
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[1], "/pop-up/update-check-results.php?myversion=1.23&mybuild=b45&mydate=1700000000&running=installed");
    const char* user = std::getenv("USER");
    for (const std::string& t : targets) {
        EXPECT_EQ(t.find(PercentEncode(folder)), std::string::npos);
        EXPECT_EQ(t.find("%2F"), std::string::npos);  // no path of any kind
        if (user && *user) {
            EXPECT_EQ(t.find(user), std::string::npos);
        }
    }

    // Period 3 is always due, so the release text is fetched again. The same release asks for no
    // results page, so there are three targets and one shown page.
    releaseText = "Last Velmora Version\n1.23\nB45\n";  // the same release: nothing more is asked
    real.AutoCheckForUpdates(true, 3);
    EXPECT_EQ(server.Targets().size(), 3u);
    EXPECT_EQ(net.shown.size(), 1u);
}

}  // namespace
