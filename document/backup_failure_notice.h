#pragma once
// Whether a failed automatic backup is shown to the user. Backups run every few minutes: a
// folder that was removed or made read-only would otherwise bring the same modal error each
// time. The first failure is shown; those after it are not, until a backup succeeds again.
class BackupFailureNotice {
public:
    // True while failures are not to be shown: one was shown and no backup has succeeded since.
    bool Quiet() const { return m_failing; }
    void Note(bool stored) { m_failing = !stored; }

private:
    bool m_failing = false;
};
