#pragma once
// The recent-file list of File menu: its size "MaxMRU" and the names "File1", "File2", ... in the
// store's "MRU" key, most recent first.
#include <string>
#include <vector>

constexpr int kDefaultMaxMru = 8;
// The menu serves recent-file commands for at most this many entries.
constexpr int kMostMru = 8;
constexpr int kMruDisplayLength = 50;

// "MaxMRU" from the settings key: 8 when missing; a value outside 1..8 is brought into range.
int ReadMaxMru();

class RecentFileList {
public:
    explicit RecentFileList(int size = kDefaultMaxMru);

    int GetSize() const { return m_size; }
    // Entry index (0 = most recent), empty when there is none.
    const std::string& operator[](int index) const;
    int Count() const { return static_cast<int>(m_names.size()); }

    // Puts the path first, removing an older entry of the same path.
    void Add(const std::string& path);
    void Remove(int index);

    void ReadList();   // from the store
    void WriteList() const;  // to the store; entries beyond the list are removed

    // The menu text of an entry: the file name alone when it sits in currentFolder, otherwise the
    // path shortened to at most maxLength characters with "..." in place of its middle folders,
    // never less than the file name.
    std::string GetDisplayName(int index, const std::string& currentFolder, int maxLength = kMruDisplayLength) const;

private:
    int m_size;
    std::vector<std::string> m_names;
};

// The shortening of GetDisplayName on its own.
std::string AbbreviatePath(const std::string& path, int maxLength);
