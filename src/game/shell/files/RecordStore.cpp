#include "RecordStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

struct RecordStoreData
{
    FILE* file = nullptr;
    char name[RecordStore::MAX_NAME_LENGTH + 1] = {};
    uint32_t counter = 0;
};

namespace
{
const size_t COUNTER_SIZE = 4;

uint32_t fromLE32(const unsigned char* b)
{
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

void toLE32(uint32_t v, unsigned char* b)
{
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<unsigned char>(v >> (8 * i));
}

//! The counter at the start of the named file; false when there is none.
bool readCounter(const char* name, uint32_t& counter)
{
    FILE* f = std::fopen(name, "rb");
    if (!f)
        return false;
    unsigned char b[COUNTER_SIZE];
    const bool ok = std::fread(b, 1, COUNTER_SIZE, f) == COUNTER_SIZE;
    std::fclose(f);
    if (ok)
        counter = fromLE32(b);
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

bool RecordStore::Open(const char* name, bool write)
{
    Close();
    m_pData->name[0] = '\0';
    if (!name || std::strlen(name) > static_cast<size_t>(MAX_NAME_LENGTH))
        return false;
    std::strcpy(m_pData->name, name);
    if (write)
        return true;
    m_pData->file = std::fopen(name, "rb");
    if (!m_pData->file)
        return false;
    // A folder of that name is no save file.
    struct stat st;
    if (fstat(fileno(m_pData->file), &st) != 0 || !S_ISREG(st.st_mode))
    {
        Close();
        return false;
    }
    return true;
}

int RecordStore::GetRecord(char* buffer, int length)
{
    if (!m_pData->file)
        return 0;
    size_t read = 0;
    if (buffer && length > 0 && std::fseek(m_pData->file, static_cast<long>(COUNTER_SIZE), SEEK_SET) == 0)
        read = std::fread(buffer, 1, static_cast<size_t>(length), m_pData->file);
    Close();
    return static_cast<int>(read);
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
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return reportFailure(name, failedStep("can't create \"" + temp + "\"", errno));

    std::string failed;
    int error = 0;
    unsigned char head[COUNTER_SIZE];
    toLE32(counter, head);
    errno = 0;
    if (std::fwrite(head, 1, COUNTER_SIZE, f) != COUNTER_SIZE ||
        std::fwrite(data, 1, static_cast<size_t>(length), f) != static_cast<size_t>(length))
        failed = "writing \"" + temp + "\" failed";
    else if (std::fflush(f) != 0)
        failed = "flushing \"" + temp + "\" failed";
    else if (fsync(fileno(f)) != 0)
        failed = "syncing \"" + temp + "\" failed";
    if (!failed.empty())
        error = errno;
    if (std::fclose(f) != 0 && failed.empty())
    {
        failed = "closing \"" + temp + "\" failed";
        error = errno;
    }
    if (failed.empty() && std::rename(temp.c_str(), name) != 0)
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
    return true;
}

unsigned int RecordStore::GetVersion()
{
    unsigned char b[COUNTER_SIZE];
    if (!m_pData->file || std::fseek(m_pData->file, 0, SEEK_SET) != 0 ||
        std::fread(b, 1, COUNTER_SIZE, m_pData->file) != COUNTER_SIZE)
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
