#ifndef VELMORA_RECORD_STORE_H
#define VELMORA_RECORD_STORE_H

// The save file container: a little-endian u32 save counter followed by one
// record. A file is kept open only from Open to the following read or write.
// A write never touches the stored file until the new one is complete: it
// goes to "<name>.tmp" in the same folder, which then replaces the file.

struct RecordStoreData;

class RecordStore
{
public:
    //! Longest name the store keeps.
    static const int MAX_NAME_LENGTH = 1023;

    RecordStore();
    ~RecordStore();

    //! Closes an open file and remembers the name. For reading, opens the
    //! file ("rb"); true when it opened. For writing, only remembers it
    //! (the write itself replaces the file); true. A null name or one longer
    //! than MAX_NAME_LENGTH is refused: false, and no name is remembered.
    bool Open(const char* name, bool write);
    //! Reads up to length bytes from file offset 4 into the buffer and
    //! closes the file; a shorter file leaves the rest of the buffer as it
    //! was. The number of bytes read (0 without an open file).
    int GetRecord(char* buffer, int length);
    //! Writes the counter (the stored counter + 1, or 1 when the file cannot
    //! be read or holds fewer than 4 bytes) and the length bytes of data to
    //! the remembered name. On any failure the old file stays as it was, one
    //! line naming the file and the reason goes to standard error, and the
    //! answer is false.
    bool SetRecord(const char* data, int length);
    //! The counter at offset 0 of the open file; 0 when it cannot be read.
    unsigned int GetVersion();
    //! The open file's position minus 4; 0 without an open file.
    int GetSize();
    void Close();
    //! Removes the named file; true when removed.
    bool DeleteRecordStore(const char* name);
    int GetSizeAvailable() { return 100000; }

private:
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    RecordStoreData* m_pData;
};

#endif
