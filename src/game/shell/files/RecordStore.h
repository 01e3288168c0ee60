#ifndef VELMORA_RECORD_STORE_H
#define VELMORA_RECORD_STORE_H

// The save file container: a little-endian u32 save counter followed by one
// record. A file is kept open only from Open to the following read or write.
// A write never touches the stored file until the new one is complete: it
// goes to "<name>.tmp" in the same folder, is synced, replaces the file, and
// the folder is synced so that the replacement survives a power loss.

#include <sys/types.h>

#include <cstddef>
#include <cstdio>

struct RecordStoreData;

//! The system calls the store's file work goes through. Tests and the fuzz
//! target put in failing ones to reach every failure branch.
struct RecordStoreIO
{
    //! open(2): the file read, the temporary file written, the folder synced.
    int (*open)(const char* path, int flags, mode_t mode);
    size_t (*read)(void* buffer, size_t size, size_t count, FILE* file);
    size_t (*write)(const void* data, size_t size, size_t count, FILE* file);
    int (*flush)(FILE* file);
    //! fsync(2): the temporary file, then its folder.
    int (*sync)(int fd);
    int (*rename)(const char* from, const char* to);
};

class RecordStore
{
public:
    //! Longest name the store keeps.
    static const int MAX_NAME_LENGTH = 1023;
    //! GetOpenError of a name that is there but is no regular file.
    static constexpr int NOT_A_REGULAR_FILE = -1;

    RecordStore();
    ~RecordStore();

    //! Closes an open file and remembers the name. For reading, opens the
    //! file ("rb") without blocking on a special file; true when a regular
    //! file opened. For writing, only remembers it (the write itself
    //! replaces the file); true. A null name or one longer than
    //! MAX_NAME_LENGTH is refused: false, and no name is remembered.
    bool Open(const char* name, bool write);
    //! Why the last Open for reading failed: 0 when it opened (or was for
    //! writing), ENOENT when there is no such file, NOT_A_REGULAR_FILE, or
    //! the system's error.
    int GetOpenError() const;
    //! Reads up to length bytes from file offset 4 into the buffer and
    //! closes the file; a shorter file leaves the rest of the buffer as it
    //! was. The number of bytes read: 0 without an open file, -1 (with
    //! errno set) when reading failed before the end of the file.
    int GetRecord(char* buffer, int length);
    //! Writes the counter (the stored counter + 1, or 1 when the file cannot
    //! be read or holds fewer than 4 bytes) and the length bytes of data to
    //! the remembered name. On any failure the old file stays as it was, one
    //! line naming the file and the reason goes to standard error, and the
    //! answer is false.
    bool SetRecord(const char* data, int length);
    //! Renames the file of the remembered name to newName, replacing a file
    //! of that name. False, with errno set, when it could not; the file then
    //! stays where it was. The next SetRecord syncs the folder.
    bool RenameTo(const char* newName);
    //! The counter at offset 0 of the open file; 0 when it cannot be read.
    unsigned int GetVersion();
    //! The open file's position minus 4; 0 without an open file.
    int GetSize();
    void Close();
    //! Removes the named file; true when removed.
    bool DeleteRecordStore(const char* name);
    int GetSizeAvailable() { return 100000; }

    //! The calls every store makes from now on; null puts the system's back.
    static void SetIO(const RecordStoreIO* io);

private:
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    RecordStoreData* m_pData;
};

#endif
