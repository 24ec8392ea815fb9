#pragma once

#include <memory>
#include <string>

namespace engine {

// An exclusive advisory lock on a file, held until the object is destroyed. The lock belongs to this open
// file, so a second process (or a second open in this one) is refused while it is held, and the kernel
// drops it when the holder dies, however it dies.
class FileLock {
public:
    enum class Result { Acquired, Busy, Failed };

    // Creates the file when it is missing. On Busy or Failed `error` says why and the result holds no lock.
    static std::unique_ptr<FileLock> TryAcquire(const std::string& path, Result& result, std::string& error);

    explicit FileLock(int fd) : fd(fd) {}
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd;
};

} // namespace engine
