#ifndef VELMORA_IFILE_READ_I_H
#define VELMORA_IFILE_READ_I_H

// A read-only stdio file with a 64 KB read cache: the byte source of every
// packed file, and the reader of the character table.

#include <cstdint>
#include <cstdio>

class IFileReadI
{
public:
    //! Opens the named file (bare name in the working folder); null when it
    //! cannot be opened, is longer than 2^31-1 bytes or the cache cannot be had.
    static IFileReadI* Open(const void* name);
    //! Releases and deletes the reader and nulls the caller's pointer; null does nothing.
    static void Close(IFileReadI*& file);

    //! Opens the file "rb", takes its size and allocates the cache. This, or null.
    IFileReadI* OpenResource(const void* name);
    //! Closes the file and frees the cache, each only if present. Safe twice.
    void Release();

    //! Copies up to n bytes from the current position; the number copied.
    int Read(void* dst, unsigned int n);
    //! Moves forward by n bytes (n <= 0 does nothing). Returns 0.
    int Skip(int n);
    //! Empties the cache and seeks the file to pos; the seek's result.
    int FSeek(unsigned int pos);
    //! The position of the next byte Read returns.
    unsigned int FTell() const;
    int fileSize() const { return m_size; }

    ~IFileReadI();

private:
    IFileReadI() = default;
    IFileReadI(const IFileReadI&) = delete;
    IFileReadI& operator=(const IFileReadI&) = delete;

    //! Refills the empty cache from the current position.
    void FillCache();
    //! Takes up to n bytes out of the cache; how many were taken.
    int64_t TakeFromCache(int64_t n);

    static const int kCapacity = 65536;

    int32_t m_size = 0;          //!< the file's length
    int32_t m_readPos = 0;       //!< index in the cache of the next byte
    int32_t m_capacity = 0;      //!< the cache's size
    unsigned char* m_cache = nullptr;
    int32_t m_count = 0;         //!< cached bytes left from the read position on
    int64_t m_filePos = 0;       //!< file position of the byte after the last cached one
    FILE* m_file = nullptr;
};

#endif
