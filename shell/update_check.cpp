/*
 * Decides when to ask the update server, reads its short release text and builds the addresses the
 * program opens. UpdateChecker holds the normalised server base and the program's identity, and
 * goes through UpdateHost to fetch, show pages and tell the time. AutoCheckForUpdates stores the
 * check time, fetches the release text, compares it with the program's own and calls
 * CheckForUpdates(false) only when they differ. The Help commands fetch first and fall back to a
 * page in the program folder. m_cancelled, set by each fetch, lets the callers stay silent after
 * the user's Cancel.
 */
#include "shell/update_check.h"

#include <sys/stat.h>

#include <cctype>
#include <utility>

#include "document/program_version.h"
#include "settings/settings_store.h"

namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualIgnoringCase(text.substr(0, prefix.size()), prefix);
}

bool IsLoopbackHost(std::string_view hostAndPort) {
    std::string_view host = hostAndPort.substr(0, hostAndPort.find_first_of("/?#"));
    if (host.starts_with("[")) return host.starts_with("[::1]");
    host = host.substr(0, host.find(':'));
    const bool numeric = host.find_first_not_of("0123456789.") == std::string_view::npos;
    return EqualIgnoringCase(host, "localhost") || (numeric && host.starts_with("127."));
}

}  // namespace

bool IsAutoCheckDue(std::int32_t when, std::optional<std::uint32_t> lastCheck, std::time_t now) {
    if (!lastCheck) return true;
    // The difference is taken in signed 64 bits, so a stored time ahead of now gives a negative
    // elapsed instead of wrapping. The constants are one, 7 and 30 days in seconds: with daily
    // checks a stamp 90000 seconds old is due and one 80000 seconds old is not.
    const long long elapsed = static_cast<long long>(now) - static_cast<long long>(*lastCheck);
    switch (when) {
        case 3: return true;
        case 0: return elapsed < 0 || elapsed >= 86400;
        case 1: return elapsed < 0 || elapsed >= 604800;
        case 2: return elapsed < 0 || elapsed >= 2592000;
        default: return false;
    }
}

ReleaseText ParseReleaseText(std::string_view text) {
    ReleaseText r;
    // The marker may sit anywhere in the text; version and build are found by line position only.
    r.hasMarker = text.find(kReleaseMarker) != std::string_view::npos;
    const std::size_t first = text.find('\n');
    if (first == std::string_view::npos) return r;
    const std::size_t second = text.find('\n', first + 1);
    if (second == std::string_view::npos) return r;
    // For "Last Velmora Version\n2.05\n417" the version is "2.05" and, with no third newline, the
    // build runs to the end: "417". A text with exactly two newlines gives an empty build and
    // still sets hasVersionAndBuild.
    r.version = std::string(text.substr(first + 1, second - first - 1));
    const std::size_t third = text.find('\n', second + 1);
    r.build = std::string(text.substr(second + 1, third == std::string_view::npos ? std::string_view::npos : third - second - 1));
    r.hasVersionAndBuild = true;
    return r;
}

bool IsSameRelease(const ReleaseText& release, std::string_view version, std::string_view build) {
    return release.hasVersionAndBuild && EqualIgnoringCase(release.version, version) &&
           EqualIgnoringCase(release.build, build);
}

std::string PercentEncode(std::string_view value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : value) {
        // A space (0x20) becomes "%20": the high four bits index kHex first, then the low four.
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::string UpdateServerAddress(std::string_view configured) {
    while (!configured.empty() && std::isspace(static_cast<unsigned char>(configured.front()))) configured.remove_prefix(1);
    while (!configured.empty() && (std::isspace(static_cast<unsigned char>(configured.back())) || configured.back() == '/'))
        configured.remove_suffix(1);
    if (configured.empty()) return {};
    // The scheme is matched in any case and written back in lower case.
    if (StartsWithIgnoringCase(configured, "https://")) return "https://" + std::string(configured.substr(8));
    if (StartsWithIgnoringCase(configured, "http://")) {
        const std::string_view rest = configured.substr(7);
        return (IsLoopbackHost(rest) ? "http://" : "https://") + std::string(rest);
    }
    // Any other scheme gives empty, which FetchReleaseVersion treats as no server.
    if (configured.find("://") != std::string_view::npos) return {};
    return "https://" + std::string(configured);
}

std::string ResultsPageUrl(const std::string& base, const ProgramIdentity& program) {
    return base + kResultsPagePath + "?myversion=" + PercentEncode(program.version) +
           "&mybuild=" + PercentEncode(program.build) + "&mydate=" + PercentEncode(program.date) +
           "&running=" + PercentEncode(kRunningToken);
}

UpdateChecker::UpdateChecker(UpdateHost& host, ProgramIdentity program, std::string programFolder,
                             std::string serverBase)
    : m_host(host),
      m_program(std::move(program)),
      m_programFolder(std::move(programFolder)),
      m_base(UpdateServerAddress(serverBase)) {}

std::optional<std::string> UpdateChecker::FetchReleaseVersion() {
    // Cleared first, so a Cancel in an earlier fetch does not silence this one; with no server it
    // stays false and callers show the local page.
    m_cancelled = false;
    if (m_base.empty()) return std::nullopt;
    HttpLimits limits;
    limits.maxBytes = kReleaseTextBytes;
    FetchResult r = m_host.FetchWhileBusy(m_base + kReleaseTextPath, limits, "Connecting to Velmora site ...");
    m_cancelled = r.status == FetchStatus::Cancelled;
    // A reply without the marker counts as no answer, the same as a failed fetch.
    if (r.status != FetchStatus::Ok || r.body.find(kReleaseMarker) == std::string::npos) return std::nullopt;
    return std::move(r.body);
}

void UpdateChecker::StoreCheckTime() {
    WriteSettingUInt(kLastCheckValue, kSectionGlobal, static_cast<std::uint32_t>(m_host.Now()));
}

void UpdateChecker::CheckForUpdates(bool explicitCheck) {
    // Only the explicit command fetches here; AutoCheckForUpdates passes false after its own fetch
    // has found a different release.
    if (explicitCheck && !FetchReleaseVersion()) {
        if (!m_cancelled) m_host.ShowResultsPage(m_programFolder + kUpdateNotAvailablePage);
        return;
    }
    const std::string url = ResultsPageUrl(m_base, m_program);
    // The time is stored before the modal results page is shown.
    StoreCheckTime();
    m_host.ShowResultsPage(url);
}

void UpdateChecker::AutoCheckForUpdates(bool checkUpdates, std::int32_t checkUpdatesWhen) {
    if (!checkUpdates) return;
    std::uint32_t stamp = 0;
    std::optional<std::uint32_t> last;
    // With no stored stamp, last stays empty and the check is due whatever the period, even a
    // value that would otherwise mean never.
    if (ReadSettingUInt(kLastCheckValue, kSectionGlobal, stamp)) last = stamp;
    if (!IsAutoCheckDue(checkUpdatesWhen, last, m_host.Now())) return;
    // Written before the server is asked, whatever it answers: a dead server waits a period.
    StoreCheckTime();
    const std::optional<std::string> text = FetchReleaseVersion();
    if (!text) return;
    // A release text without both lines is never the same release, so it leads on to the results
    // page.
    if (IsSameRelease(ParseReleaseText(*text), m_program.version, m_program.build)) return;
    CheckForUpdates(false);
}

void UpdateChecker::OnHelpHomePage() {
    // After a Cancel nothing is opened.
    if (FetchReleaseVersion()) m_host.OpenInBrowser(m_base + kHomePagePath);
    else if (!m_cancelled) m_host.OpenInBrowser(m_programFolder + kHomeNotAvailablePage);
}

std::string ConfiguredUpdateServer() {
    std::string value;
    // An unset value gives empty, the same as an unusable one.
    if (!ReadSetting(kUpdateServerValue, kSectionGlobal, value)) return {};
    return UpdateServerAddress(value);
}

ProgramIdentity CurrentProgramIdentity(const std::string& executablePath) {
    ProgramIdentity id;
    GetProgramVersion(&id.version, &id.build);
    struct stat info {};
    // The file's time stands for its creation; 0 when it cannot be read.
    id.date = std::to_string(::stat(executablePath.c_str(), &info) == 0 ? static_cast<std::uint32_t>(info.st_mtime) : 0u);
    return id;
}
