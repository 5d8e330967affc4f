#pragma once
// The update check: whether an automatic check is due, what the server's release text says, the
// addresses asked for, and the three commands (automatic check, Help/Check Update, Help/Home
// Page). The window side supplies the fetch (off its own thread, behind the busy window), the
// results dialog, the browser and the clock through UpdateHost.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "shell/http_fetch.h"

inline constexpr char kReleaseMarker[] = "Last Velmora Version";
inline constexpr char kReleaseTextPath[] = "/include/release-version.txt";
inline constexpr char kResultsPagePath[] = "/pop-up/update-check-results.php";
inline constexpr char kHomePagePath[] = "/default.html";
inline constexpr char kUpdateNotAvailablePage[] = "update-check-not-available.html";
inline constexpr char kHomeNotAvailablePage[] = "home-page-not-available.html";
inline constexpr char kLastCheckValue[] = "Last Check Updates Timestamp";
// The server's base address, a value of the settings section "Global"; none is set at first.
inline constexpr char kUpdateServerValue[] = "Update Server";
// Sent as "running=" in place of the program's folder, which may name the user.
inline constexpr char kRunningToken[] = "installed";
constexpr std::size_t kReleaseTextBytes = 299;

// ---- decisions ----------------------------------------------------------------------------------
// Whether the automatic check asks the server now: always without a stored time, and when the
// stored time lies ahead of the clock (set back, or a bogus value); else by the period of
// checkUpdatesWhen (0 daily, 1 every 7 days, 2 every 30 days, 3 every start; others never).
bool IsAutoCheckDue(std::int32_t checkUpdatesWhen, std::optional<std::uint32_t> lastCheck, std::time_t now);

struct ReleaseText {
    bool hasMarker = false;
    bool hasVersionAndBuild = false;  // the second and third lines exist
    std::string version;  // line 2 (a "\r" before its "\n" belongs to it)
    std::string build;    // line 3
};
ReleaseText ParseReleaseText(std::string_view text);
// Both lines there and equal to the program's own, ignoring case.
bool IsSameRelease(const ReleaseText& release, std::string_view version, std::string_view build);

// ---- addresses ----------------------------------------------------------------------------------
// Every byte but letters, digits and "-._~" as %XX.
std::string PercentEncode(std::string_view value);
// The configured base address made safe to use: blanks and final "/" removed, https:// put before
// an address without a scheme, and http:// raised to https:// unless the host is this machine
// (127.x.x.x, localhost, [::1]), where no certificate can be expected. Empty when none is set or
// the scheme is neither.
std::string UpdateServerAddress(std::string_view configured);

struct ProgramIdentity {
    std::string version;  // "%d.%02d"
    std::string build;
    std::string date;     // the program file's time, seconds since 1970 as "%u"
};
std::string ResultsPageUrl(const std::string& base, const ProgramIdentity& program);

// ---- the commands ---------------------------------------------------------------------------------
class UpdateHost {
public:
    virtual ~UpdateHost() = default;
    // Fetches the address off the window's thread while the busy window shows the text; Cancel in
    // the busy window ends it with Cancelled.
    virtual FetchResult FetchWhileBusy(const std::string& url, const HttpLimits& limits, const std::string& busyText) = 0;
    // The Check for Updates dialog on a web address or a local file, run modally.
    virtual void ShowResultsPage(const std::string& address) = 0;
    // The user's browser on a web address or a local file.
    virtual void OpenInBrowser(const std::string& address) = 0;
    virtual std::time_t Now() = 0;
};

class UpdateChecker {
public:
    // programFolder ends with "/" and holds the local pages; serverBase is as configured.
    UpdateChecker(UpdateHost& host, ProgramIdentity program, std::string programFolder, std::string serverBase);

    // The release text, when the server answered with one that holds the marker.
    std::optional<std::string> FetchReleaseVersion();
    // Shows the results page; explicit (Help/Check Update) shows it without comparing, or the local
    // page when the server cannot be reached (nothing when the user cancelled the wait). Writes the
    // time of the check.
    void CheckForUpdates(bool explicitCheck);
    // At the end of start-up: by the settings' switch and period; silent unless the release differs.
    void AutoCheckForUpdates(bool checkUpdates, std::int32_t checkUpdatesWhen);
    // Help/Home Page: the server's home page, or the local one when the server cannot be reached.
    void OnHelpHomePage();

    const std::string& ServerBase() const { return m_base; }

private:
    void StoreCheckTime();
    // Whether the last fetch ended by the user's Cancel: nothing more is shown then.
    bool m_cancelled = false;

    UpdateHost& m_host;
    ProgramIdentity m_program;
    std::string m_programFolder;
    std::string m_base;
};

// The update server as the settings store holds it (normalised), and the program's identity
// (version, build, the time of the executable file).
std::string ConfiguredUpdateServer();
ProgramIdentity CurrentProgramIdentity(const std::string& executablePath);
