#ifndef VELMORA_RES_FILE_H
#define VELMORA_RES_FILE_H

// Relocatable resource blobs (.bdae): the 4-byte self-relative reference that
// every pointer slot of a loaded blob holds, the count-and-reference vector,
// and res::File, which loads and relocates a blob in place or through a
// reader.

#include <cstdint>
#include <type_traits>

#include "irrTypes.h"

namespace irr
{
namespace res
{

//! A pointer slot inside a loaded blob. It holds the signed distance in bytes
//! from the slot itself to its target; 0 is null. Records are used in place,
//! so a slot is never copied: a copy elsewhere would point somewhere else.
//! Before the load-time fix-ups some slots hold a record index instead
//! (raw()); the fix-ups then point them at the record (set()).
template <class T>
class ptr
{
public:
    typedef typename std::add_lvalue_reference<T>::type reference;

    ptr() = default;
    ptr(const ptr&) = delete;
    ptr& operator=(const ptr&) = delete;

    T* get() const
    {
        if (Distance == 0)
            return nullptr;
        const char* self = reinterpret_cast<const char*>(this);
        return reinterpret_cast<T*>(const_cast<char*>(self) + Distance);
    }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    reference operator*() const { return *get(); }

    //! The target seen as another type (for slots whose target type depends
    //! on a neighbouring field).
    template <class U>
    U* as() const
    {
        return reinterpret_cast<U*>(const_cast<void*>(static_cast<const void*>(get())));
    }

    //! Points the slot at target, which lies in the same block; null clears.
    void set(const void* target)
    {
        if (!target)
        {
            Distance = 0;
            return;
        }
        Distance = static_cast<s32>(static_cast<const char*>(target) -
                                    reinterpret_cast<const char*>(this));
    }

    //! The stored word as it is: a distance after relocation, or the index
    //! that a fix-up reads before it points the slot at its record.
    s32 raw() const { return Distance; }
    void setRaw(s32 word) { Distance = word; }

private:
    s32 Distance;
};

//! A slot addressing a NUL-terminated text inside the blob.
struct String : ptr<const char>
{
    const char* c_str() const { return get(); }
};

//! count consecutive T records; a count of 0 may come with a null reference.
template <class T>
struct vector
{
    s32 count;
    ptr<T> data;

    s32 size() const { return count; }
    bool empty() const { return count <= 0 || !data; }
    T& operator[](s32 i) const { return data.get()[i]; }
    T* begin() const { return data.get(); }
    T* end() const { return empty() ? data.get() : data.get() + count; }
};

//! The 32-byte header of a blob.
struct SHeader
{
    char tag[4];           // "BRES"
    u16 reserved0;
    u16 flags;             // FLAG_RELOCATED once relocated
    u32 tablePosition;     // file offset of the relocation table
    u32 reserved1;
    u32 entryCount;        // entries in the relocation table
    ptr<const u32> table;  // the table in place; null after a read
    u32 reserved2;
    ptr<void> root;        // the root object
};

enum
{
    HEADER_SIZE = 32,
    FLAG_RELOCATED = 0x8000,
    //! File offset of the header's table field, which entry 0 names.
    TABLE_FIELD_OFFSET = 20,
    //! File offset of the header's root field.
    ROOT_FIELD_OFFSET = 28
};

//! The byte source of the reading form; reads sequentially from the start of
//! the blob.
class FileReader
{
public:
    virtual ~FileReader() {}
    virtual int read(void* buffer, unsigned size) = 0;
    virtual bool seek(long offset, bool relative) = 0;
    virtual long getSize() = 0;
};

//! One loaded blob. In place, the owner sets data and size to the held
//! buffer and calls Init(); the reading form allocates data itself (released
//! by the owner with irr::deleteHinted, also after a failed load).
class File
{
public:
    u8* data = nullptr;
    bool valid = false;
    u32* table = nullptr;
    //! Bytes at data: the whole blob in place, the image after a read.
    u32 size = 0;

    //! Relocates the blob at data in place. 0 when it is relocated (also when
    //! it already was); -1 when it is refused (wrong tag, or a table or
    //! slot that does not fit the block), the buffer then being unchanged.
    int Init();

    //! Reads the blob through reader into a new image without its table and
    //! relocates it. 0 and valid on success; 1 with valid false otherwise.
    int Init(FileReader* reader);

    SHeader* header() const { return reinterpret_cast<SHeader*>(data); }

    //! The root object; null unless the whole of a T lies in the block at
    //! an address aligned for T.
    template <class T>
    T* getRoot() const
    {
        if (!valid || !data)
            return nullptr;
        T* root = header()->root.as<T>();
        return holds<T>(root) ? root : nullptr;
    }

    //! True when a whole T lies in the block at p, aligned for T (void: one byte).
    template <class T>
    bool holds(const T* p) const
    {
        if constexpr (std::is_void<T>::value)
            return contains(p, 1);
        else
            return reinterpret_cast<uintptr_t>(p) % alignof(T) == 0 && contains(p, sizeof(T));
    }

    //! True when [p, p + bytes) lies inside the block.
    bool contains(const void* p, u64 bytes) const;
    //! True when p starts a NUL-terminated text that ends inside the block.
    bool containsString(const char* p) const;
    //! True when every element of v lies inside the block.
    template <class T>
    bool contains(const vector<T>& v) const
    {
        if (v.count < 0)
            return false;
        if (v.count == 0)
            return true;
        return v.data && contains(v.data.get(), static_cast<u64>(v.count) * sizeof(T));
    }
};

} // namespace res
} // namespace irr

#endif
