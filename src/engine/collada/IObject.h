#ifndef VELMORA_COLLADA_I_OBJECT_H
#define VELMORA_COLLADA_I_OBJECT_H

#include "CColladaDatabase.h"

namespace irr
{
namespace collada
{

//! What every scene-database object carries: its id (a text of the loaded
//! file, empty by default) and a database handle, which keeps the file
//! loaded while the object lives.
class IObject
{
public:
    explicit IObject(const CColladaDatabase& database) : Id(nullId()), Database(database) {}
    IObject(const char* id, const CColladaDatabase& database) : Id(id ? id : nullId()), Database(database) {}

    const char* getId() const { return Id; }
    void setId(const char* id) { Id = id ? id : nullId(); }
    const CColladaDatabase& getDatabase() const { return Database; }
    CColladaDatabase& getDatabase() { return Database; }

    //! The shared empty id.
    static const char* nullId()
    {
        static const char empty[] = "";
        return empty;
    }

protected:
    const char* Id;
    CColladaDatabase Database;
};

} // namespace collada
} // namespace irr

#endif
