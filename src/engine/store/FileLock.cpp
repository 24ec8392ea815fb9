#include "engine/store/FileLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

std::unique_ptr<FileLock> FileLock::TryAcquire(const std::string& path, Result& result, std::string& error) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int err = errno;
        result = Result::Failed;
        error = "cannot open the lock file " + path + ": " + std::strerror(err);
        // Callers tell a full or read-only disk apart by the number.
        errno = err;
        return nullptr;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            result = Result::Busy;
            error = "the lock file " + path + " is held by another process";
        } else {
            result = Result::Failed;
            error = "cannot lock " + path + ": " + std::strerror(err);
        }
        errno = err;
        return nullptr;
    }
    result = Result::Acquired;
    return std::make_unique<FileLock>(fd);
}

FileLock::~FileLock() {
    // Closing the only descriptor of this open file releases the lock. The file stays: removing it would let
    // a process that opened the old file and one that creates a new file both believe they hold the lock.
    ::close(fd);
}

} // namespace engine
