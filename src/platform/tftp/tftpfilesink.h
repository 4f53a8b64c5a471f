#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Where one received file is written: a hidden temporary file in the
// receiving folder, created new (never through an existing name or a
// symbolic link) and renamed to the requested name only when the transfer
// is complete. A reader of the folder therefore sees the previous file or
// the complete new one, never a partial one; a transfer that is abandoned
// leaves nothing behind. Every path is resolved against the folder's open
// descriptor, so nothing is written anywhere else.
class TftpFileSink final
{
public:
    // folderFd: an open descriptor of the receiving folder, kept open by
    // the caller for the sink's lifetime.
    explicit TftpFileSink(int folderFd) : m_folderFd(folderFd) {}
    ~TftpFileSink() { abort(); }
    TftpFileSink(const TftpFileSink &) = delete;
    TftpFileSink &operator=(const TftpFileSink &) = delete;

    // Each returns false with the reason in error on failure.
    bool open(std::string &error);
    bool write(std::string_view bytes, std::string &error);
    // Replaces name (a plain name, checked by the caller) with what was
    // written. A symbolic link of that name is replaced, not followed.
    bool commit(const std::string &name, std::string &error);
    // Drops the temporary file, if any.
    void abort();

    uint64_t written() const { return m_written; }
    const std::string &temporaryName() const { return m_tempName; }
    // Disk full or quota exceeded on the last failure.
    bool outOfSpace() const { return m_outOfSpace; }

    // Opens a folder for receiving (-1 and the reason on failure), and closes it.
    static int openFolder(const std::string &path, std::string &error);
    static void closeFolder(int fd);

private:
    int m_folderFd;
    int m_fd = -1;
    std::string m_tempName;
    uint64_t m_written = 0;
    bool m_outOfSpace = false;
};
