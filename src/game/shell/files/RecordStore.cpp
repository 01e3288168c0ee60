#include "RecordStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

struct RecordStoreData
{
    FILE* file = nullptr;
    char name[RecordStore::MAX_NAME_LENGTH + 1] = {};
    uint32_t counter = 0;
    int openError = 0;
};

namespace
{
const size_t COUNTER_SIZE = 4;

int systemOpen(const char* path, int flags, mode_t mode)
{
    return ::open(path, flags, mode);
}

const RecordStoreIO k_systemIO = {systemOpen, std::fread, std::fwrite, std::fflush, fsync, std::rename};
const RecordStoreIO* s_io = &k_systemIO;

uint32_t fromLE32(const unsigned char* b)
{
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

void toLE32(uint32_t v, unsigned char* b)
{
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<unsigned char>(v >> (8 * i));
}

//! The named file opened for reading; null, with the reason in error
//! (RecordStore::GetOpenError's values), when it is not a regular file that
//! opens. A FIFO or device is never waited on.
FILE* openForReading(const char* name, int& error)
{
    const int fd = s_io->open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0)
    {
        error = errno;
        return nullptr;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        error = RecordStore::NOT_A_REGULAR_FILE;
        close(fd);
        return nullptr;
    }
    const int flags = fcntl(fd, F_GETFL);
    FILE* f = flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1 ? nullptr : fdopen(fd, "rb");
    if (!f)
    {
        error = errno;
        close(fd);
        return nullptr;
    }
    error = 0;
    return f;
}

//! The counter at the start of the named file; false when there is none.
bool readCounter(const char* name, uint32_t& counter)
{
    int error = 0;
    FILE* f = openForReading(name, error);
    if (!f)
        return false;
    unsigned char b[COUNTER_SIZE];
    const bool ok = s_io->read(b, 1, COUNTER_SIZE, f) == COUNTER_SIZE;
    std::fclose(f);
    if (ok)
        counter = fromLE32(b);
    return ok;
}

//! Syncs the folder holding name, so that a rename in it is on the disk.
//! False, with errno set, when it could not; a file system that cannot sync
//! folders has nothing to do.
bool syncFolderOf(const std::string& name)
{
    const size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
    const int fd = s_io->open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool ok = s_io->sync(fd) == 0 || errno == EINVAL;
    const int error = errno;
    close(fd);
    errno = error;
    return ok;
}

//! The one line a failed write leaves on standard error.
bool reportFailure(const char* name, const std::string& what)
{
    std::fprintf(stderr, "RecordStore: can't write \"%s\": %s\n", name, what.c_str());
    return false;
}

//! A failed step with the system's reason.
std::string failedStep(const std::string& step, int error)
{
    return step + " (" + (error ? std::strerror(error) : "short write") + ")";
}
} // namespace

RecordStore::RecordStore() : m_pData(new RecordStoreData())
{
}

RecordStore::~RecordStore()
{
    Close();
    delete m_pData;
}

void RecordStore::SetIO(const RecordStoreIO* io)
{
    s_io = io ? io : &k_systemIO;
}

bool RecordStore::Open(const char* name, bool write)
{
    Close();
    m_pData->name[0] = '\0';
    m_pData->openError = 0;
    if (!name || std::strlen(name) > static_cast<size_t>(MAX_NAME_LENGTH))
        return false;
    std::strcpy(m_pData->name, name);
    if (write)
        return true;
    m_pData->file = openForReading(name, m_pData->openError);
    return m_pData->file != nullptr;
}

int RecordStore::GetOpenError() const
{
    return m_pData->openError;
}

int RecordStore::GetRecord(char* buffer, int length)
{
    if (!m_pData->file)
        return 0;
    int result = 0;
    if (buffer && length > 0)
    {
        errno = 0;
        if (std::fseek(m_pData->file, static_cast<long>(COUNTER_SIZE), SEEK_SET) != 0)
            result = -1;
        else
        {
            const size_t read = s_io->read(buffer, 1, static_cast<size_t>(length), m_pData->file);
            // Short only at the end of the file; anything else is a failed read.
            result = read < static_cast<size_t>(length) && !std::feof(m_pData->file) ? -1 : static_cast<int>(read);
        }
    }
    const int error = errno;
    Close();
    errno = error;
    return result;
}

bool RecordStore::SetRecord(const char* data, int length)
{
    Close();
    const char* name = m_pData->name;
    if (!name[0])
        return reportFailure(name, "no file name");
    if (!data || length < 0)
        return reportFailure(name, "no record");

    uint32_t counter = 0;
    counter = readCounter(name, counter) ? counter + 1 : 1;

    const std::string temp = std::string(name) + ".tmp";
    const int fd = s_io->open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    FILE* f = fd < 0 ? nullptr : fdopen(fd, "wb");
    if (!f)
    {
        const int error = errno;
        if (fd >= 0)
        {
            close(fd);
            unlink(temp.c_str());
        }
        return reportFailure(name, failedStep("can't create \"" + temp + "\"", error));
    }

    std::string failed;
    int error = 0;
    unsigned char head[COUNTER_SIZE];
    toLE32(counter, head);
    errno = 0;
    if (s_io->write(head, 1, COUNTER_SIZE, f) != COUNTER_SIZE ||
        s_io->write(data, 1, static_cast<size_t>(length), f) != static_cast<size_t>(length))
        failed = "writing \"" + temp + "\" failed";
    else if (s_io->flush(f) != 0)
        failed = "flushing \"" + temp + "\" failed";
    else if (s_io->sync(fileno(f)) != 0)
        failed = "syncing \"" + temp + "\" failed";
    if (!failed.empty())
        error = errno;
    if (std::fclose(f) != 0 && failed.empty())
    {
        failed = "closing \"" + temp + "\" failed";
        error = errno;
    }
    if (failed.empty() && s_io->rename(temp.c_str(), name) != 0)
    {
        failed = "replacing it with \"" + temp + "\" failed";
        error = errno;
    }
    if (!failed.empty())
    {
        unlink(temp.c_str());
        return reportFailure(name, failedStep(failed, error));
    }
    m_pData->counter = counter;
    // The new file is in place; until its folder is on the disk a power
    // loss could still bring the old one back.
    if (!syncFolderOf(name))
        return reportFailure(name, failedStep("syncing its folder failed", errno));
    return true;
}

bool RecordStore::RenameTo(const char* newName)
{
    Close();
    if (!m_pData->name[0] || !newName)
    {
        errno = EINVAL;
        return false;
    }
    return s_io->rename(m_pData->name, newName) == 0;
}

unsigned int RecordStore::GetVersion()
{
    unsigned char b[COUNTER_SIZE];
    if (!m_pData->file || std::fseek(m_pData->file, 0, SEEK_SET) != 0 ||
        s_io->read(b, 1, COUNTER_SIZE, m_pData->file) != COUNTER_SIZE)
        return 0;
    m_pData->counter = fromLE32(b);
    return m_pData->counter;
}

int RecordStore::GetSize()
{
    if (!m_pData->file)
        return 0;
    return static_cast<int>(std::ftell(m_pData->file) - static_cast<long>(COUNTER_SIZE));
}

void RecordStore::Close()
{
    if (m_pData->file)
        std::fclose(m_pData->file);
    m_pData->file = nullptr;
}

bool RecordStore::DeleteRecordStore(const char* name)
{
    return name && unlink(name) == 0;
}
