/*
 * Keeps the recent-file names in memory, newest first, and moves them to and from the settings
 * store as keys File1 to FileN, where N is the list size clamped to 1..8. Add and Remove change
 * only memory. ReadList replaces the list from the store and WriteList copies it back.
 * GetDisplayName turns an entry into menu text through AbbreviatePath.
 */
#include "shell/recent_files.h"

#include <algorithm>

#include "settings/settings_store.h"

int ReadMaxMru() {
    // n starts at the default, so a read that leaves it untouched yields 8; a stored 0 becomes 1
    // and 20 becomes 8.
    std::int32_t n = kDefaultMaxMru;
    ReadSettingInt("MaxMRU", "", n);
    return std::clamp<std::int32_t>(n, 1, kMostMru);
}

RecentFileList::RecentFileList(int size) : m_size(std::clamp(size, 1, kMostMru)) {}

const std::string& RecentFileList::operator[](int index) const {
    // An out-of-range index gets a reference to this function-local static, which stays valid
    // after the call.
    static const std::string empty;
    return index >= 0 && index < Count() ? m_names[static_cast<std::size_t>(index)] : empty;
}

void RecentFileList::Add(const std::string& path) {
    if (path.empty()) return;
    // Dropping an equal entry first keeps the names unique. For example, [a,b,c] with Add(b) gives
    // [b,a,c], and with size 3, Add(d) then gives [d,b,a].
    m_names.erase(std::remove(m_names.begin(), m_names.end(), path), m_names.end());
    m_names.insert(m_names.begin(), path);
    if (Count() > m_size) m_names.resize(static_cast<std::size_t>(m_size));
}

void RecentFileList::Remove(int index) {
    if (index >= 0 && index < Count()) m_names.erase(m_names.begin() + index);
}

void RecentFileList::ReadList() {
    m_names.clear();
    for (int i = 1; i <= m_size; ++i) {
        std::string name;
        // Unreadable keys and repeated names are skipped, so Count can end below m_size while the
        // order still follows the key numbers.
        if (ReadMruSetting("File" + std::to_string(i), name) &&
            std::find(m_names.begin(), m_names.end(), name) == m_names.end())
            m_names.push_back(name);
    }
}

void RecentFileList::WriteList() const {
    ScopedSettingsBatch batch;
    // Runs to at least kMostMru so that keys left by a longer earlier list are deleted: three
    // names write File1..File3 and delete File4..File8.
    for (int i = 1; i <= kMostMru || i <= m_size; ++i) {
        const std::string key = "File" + std::to_string(i);
        if (i <= Count()) WriteMruSetting(key, m_names[static_cast<std::size_t>(i - 1)]);
        else DeleteMruSetting(key);
    }
}

std::string AbbreviatePath(const std::string& path, int maxLength) {
    if (static_cast<int>(path.size()) <= maxLength) return path;
    const std::size_t lastSlash = path.find_last_of('/');
    if (lastSlash == std::string::npos) return path;
    const std::string name = path.substr(lastSlash + 1);
    // Keep the leading folder ("/home" or the first relative part) and as many trailing folders
    // as fit around "...".
    const std::size_t firstEnd = path.find('/', path[0] == '/' ? 1 : 0);
    const std::string head = firstEnd == std::string::npos || firstEnd >= lastSlash ? "" : path.substr(0, firstEnd + 1);
    std::string tail = name;
    std::size_t cut = lastSlash;
    while (cut > head.size()) {
        std::size_t prev = path.find_last_of('/', cut - 1);
        if (prev == std::string::npos || prev < head.size()) break;
        std::string longer = path.substr(prev + 1);
        // For "/home/u/a/b/c/file.vld" and maxLength 20, the loop takes "c/file.vld" (6+4+10 = 20
        // fits) and stops before "b/c/file.vld" (22), giving "/home/.../c/file.vld".
        if (static_cast<int>(head.size() + 4 + longer.size()) > maxLength) break;
        tail = longer;
        cut = prev;
    }
    std::string shortened = head + ".../" + tail;
    if (static_cast<int>(shortened.size()) > maxLength && static_cast<int>(head.size()) > 0) shortened = ".../" + tail;
    // If even ".../" plus the file name is too long, the bare file name is returned whatever its
    // length.
    return static_cast<int>(shortened.size()) <= maxLength ? shortened : name;
}

std::string RecentFileList::GetDisplayName(int index, const std::string& currentFolder, int maxLength) const {
    const std::string& path = (*this)[index];
    if (path.empty()) return path;
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && !currentFolder.empty()) {
        std::string folder = currentFolder;
        if (folder.back() != '/') folder += '/';
        // The size check demands the very same folder, not a parent. With folder "/home/u/",
        // "/home/u/x.vld" shows "x.vld", but "/home/u/sub/x.vld" is abbreviated.
        if (path.compare(0, slash + 1, folder) == 0 && folder.size() == slash + 1) return path.substr(slash + 1);
    }
    return AbbreviatePath(path, maxLength);
}
