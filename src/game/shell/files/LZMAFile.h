#ifndef VELMORA_LZMA_FILE_H
#define VELMORA_LZMA_FILE_H

// Sequential reader of one packed file: a u32 packed length L, a u32
// unpacked size U and one zlib stream, inflated on the fly. Typed reads are
// little-endian; positions are in the unpacked content.

#include <cstdint>

#include <zlib.h>

class IFileReadI;

void* LZMAFile_malloc(void* opaque, unsigned int items, unsigned int size);
void LZMAFile_free(void* opaque, void* address);

class LZMAFile
{
public:
    //! Opens a packed file at unpacked position 0; null on failure.
    static LZMAFile* Open(const void* name);
    //! The same over an open reader, which is first sought to 0 and then
    //! owned (closed on failure too).
    static LZMAFile* Attach(IFileReadI* source);
    //! Closes source and inflater, deletes the reader, nulls the pointer.
    static void Close(LZMAFile*& file);

    ~LZMAFile();

    //! Inflates the next n bytes into dst: 0, or -1 when the data runs out
    //! first (the position then stays).
    int read(void* dst, unsigned int n);
    //! Little-endian reads; zero (or the bytes that arrived) on failure.
    signed char readChar();
    short readShort();
    int readInt();
    float readFloat();
    //! Advances by n unpacked bytes. Returns 0.
    int skip(int n);
    //! Moves to pos: forward by skipping, backward by restarting the inflater.
    int fseek(unsigned int pos);
    unsigned int ftell() const { return m_position; }
    unsigned int fileSize() const { return m_unpackedSize; }

    //! Moves to the start of entry i of the entry index at the start of the
    //! content (i16 count N, N i32 offsets from the end of the index). False
    //! when the index or the entry's offset does not fit the content.
    bool findEntry(int i);
    //! Where the entry found last ends: the next entry's start, or the
    //! content's end for the last entry (and when the next offset does not
    //! lie between the entry's start and the content's end).
    unsigned int entryEnd() const { return m_entryEnd; }

    //! Sets the inflater up and reads the header; 0 when the decoder was
    //! already open or zlib's set-up fails, else 1.
    int openDecoder();
    void closeDecoder();

private:
    LZMAFile() = default;
    LZMAFile(const LZMAFile&) = delete;
    LZMAFile& operator=(const LZMAFile&) = delete;

    //! Opens the decoder over m_source; null (everything closed) on failure.
    static LZMAFile* Start(LZMAFile* file);
    //! Inflates n bytes into dst; false when the data runs out or is corrupt.
    bool inflateTo(unsigned char* dst, uint32_t n);
    //! Skips n bytes in chunks through the scratch area.
    void skipBytes(uint64_t n);

    static const unsigned int kInputSize = 20480;
    static const unsigned int kRefill = 10240;
    static const unsigned int kScratch = 2048;

    uint32_t m_position = 0;
    uint32_t m_packedLength = 0;
    uint32_t m_unpackedSize = 0;
    uint32_t m_entryEnd = 0;
    bool m_decoderOpen = false;
    z_stream m_stream{};
    unsigned char m_input[kInputSize];
    IFileReadI* m_source = nullptr;
};

#endif
