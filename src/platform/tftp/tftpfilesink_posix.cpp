/*
 * Writes one received file through descriptors relative to the receiving folder. open creates a
 * uniquely named hidden file, write appends to it, and commit closes it and renames it over the
 * requested name; abort or any failure removes it. m_fd and m_tempName carry this state between
 * calls, and m_outOfSpace records whether the last failure was ENOSPC or EDQUOT.
 */
#include "platform/tftp/tftpfilesink.h"

#include <cerrno>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string systemError(const char *what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

std::string randomSuffix()
{
    // One generator per thread, seeded once from std::random_device; the 16 hex digits use all 64
    // bits, low nibble first.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    static const char digits[] = "0123456789abcdef";
    std::string out;
    uint64_t value = generator();
    for (int i = 0; i < 16; ++i, value >>= 4)
        out.push_back(digits[value & 0xF]);
    return out;
}

} // namespace

int TftpFileSink::openFolder(const std::string &path, std::string &error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        error = systemError("cannot open the receiving folder");
    return fd;
}

void TftpFileSink::closeFolder(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

bool TftpFileSink::open(std::string &error)
{
    // Any earlier temporary file is dropped first, so a sink holds at most one.
    abort();
    // O_EXCL with O_CREAT never opens an existing file or follows a link.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string name = ".tnm-tftp-" + randomSuffix() + ".part";
        const int fd = ::openat(m_folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            m_fd = fd;
            m_tempName = name;
            m_written = 0;
            return true;
        }
        // Only a name clash is retried with a new suffix; after 16 clashes the open gives up.
        if (errno != EEXIST) {
            m_outOfSpace = errno == ENOSPC || errno == EDQUOT;
            error = systemError("cannot create the file");
            return false;
        }
    }
    error = "cannot create the file: no free temporary name";
    return false;
}

bool TftpFileSink::write(std::string_view bytes, std::string &error)
{
    if (m_fd < 0) {
        error = "file not open";
        return false;
    }
    // write may store fewer bytes than asked; the loop resumes after them and retries an
    // interrupted call, so m_written counts what reached the file.
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_outOfSpace = errno == ENOSPC || errno == EDQUOT;
            error = systemError("cannot write the file");
            return false;
        }
        bytes.remove_prefix(std::size_t(n));
        m_written += uint64_t(n);
    }
    return true;
}

bool TftpFileSink::commit(const std::string &name, std::string &error)
{
    if (m_fd < 0) {
        error = "file not open";
        return false;
    }
    const int fd = m_fd;
    // m_fd is cleared before closing so that a later abort never closes it again.
    m_fd = -1;
    // close can report a write error the file system deferred; the partial file is then removed.
    if (::close(fd) != 0) {
        m_outOfSpace = errno == ENOSPC || errno == EDQUOT;
        error = systemError("cannot write the file");
        ::unlinkat(m_folderFd, m_tempName.c_str(), 0);
        m_tempName.clear();
        return false;
    }
    // rename() replaces a link of the target name itself; it never writes
    // through it.
    if (::renameat(m_folderFd, m_tempName.c_str(), m_folderFd, name.c_str()) != 0) {
        error = systemError("cannot store the file");
        ::unlinkat(m_folderFd, m_tempName.c_str(), 0);
        m_tempName.clear();
        return false;
    }
    m_tempName.clear();
    return true;
}

void TftpFileSink::abort()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempName.empty()) {
        ::unlinkat(m_folderFd, m_tempName.c_str(), 0);
        m_tempName.clear();
    }
}
