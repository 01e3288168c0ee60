#ifndef VELMORA_C_GAME_RESOURCE_H
#define VELMORA_C_GAME_RESOURCE_H

// The level's entry of "scripts.bar": its way points (one per actor to
// create, plus path points), categories, scripts and cut-scenes. Each kind
// of record and each pool of values lives in its own array, allocated once
// per load from the entry's header totals, so record pointers into the
// pools stay valid until the next load or CleanUp.

#include "vector3d.h"

#include <cstdint>

class LZMAFile;

//! An extra point of a way point.
struct WAYPOINT_OFFSET
{
    irr::core::vector3df pos; //!< absolute: the way point's position plus the stored offset
    short tag;
};

struct WAYPOINT
{
    short id;                      //!< unique within the level
    irr::core::vector3df pos;
    short script;                  //!< script row to run, -1 none
    short kind;                    //!< WP_ value; the level may rewrite it while creating actors
    short linkCount;
    short offsetCount;
    short paramCount;
    short areaKind;                //!< shape of a trigger area
    irr::core::vector3df areaSize;
    int flags;                     //!< sign-extended from the file's short
    short* params;                 //!< paramCount class parameters
    short* links;                  //!< linkCount way-point indices (not ids), each below the way-point count
    WAYPOINT_OFFSET* offsets;      //!< offsetCount extra points

    //! Parameter k, or 0 when the way point has no parameter k.
    short GetParam(int k) const { return k >= 0 && k < paramCount ? params[k] : (short)0; }
    //! The way-point index of link k, or -1 when there is no link k.
    int GetLink(int k) const { return k >= 0 && k < linkCount ? links[k] : -1; }
};

struct SCRIPT_ACTION
{
    short type; //!< SCRIPT_ACT_ value
    short paramCount;
    short* params;

    //! Parameter k, or 0 when the action has none there.
    short GetParam(int k) const { return k >= 0 && k < paramCount && params ? params[k] : (short)0; }
};

struct SCRIPT
{
    short id;
    //! Never read; in memory in the order of the file's third, fourth and
    //! second short of the record.
    short reserved[3];
    short actionCount;
    SCRIPT_ACTION* actions;
};

struct CATEGORY
{
    int id;         //!< sign-extended from the file's short
    short* members; //!< the resource's members-per-category count of them
};

struct CUTSCENE_KEY
{
    unsigned char flag;   //!< not written by the loader
    unsigned char second; //!< low 8 bits of the key's second short
    short first;
    short paramCount;
    short third;
    short fourth;
    short fifth;
    short* params;
};

struct CUTSCENE
{
    short id;
    short value;
    short keyCountA;
    short keyCountB;
    short stepCount;
    short* steps; //!< stepCount items of four shorts
    CUTSCENE_KEY* keysA;
    CUTSCENE_KEY* keysB;
};

class CGameResource
{
public:
    CGameResource() {}
    virtual ~CGameResource();

    //! Opens "scripts.bar", finds entry `entry` through its entry index and
    //! loads it. 0, or an error code as Load(LZMAFile*) (-1 also for a file
    //! that cannot be opened or an entry the index does not hold).
    int Load(int entry);
    //! Loads the entry the file is positioned at. 0; -1 for a wrong entry
    //! tag, a failed allocation or data that does not hold together (counts
    //! below 0, pools past their totals, links past the way points, data
    //! running out); -10 to -13 for a missing "wp", "ca", "sc" or "cs"
    //! section. After a failure the resource is empty and one line on
    //! standard error says why.
    int Load(LZMAFile* file);
    //! Frees everything; all counts become 0. Returns 0.
    int CleanUp();

    //! The first way point with that id, or null.
    WAYPOINT* WaypointById(int id) const;
    //! Row of the first script with that id, or -1.
    int GetScriptID(int id) const;
    //! Row of that script record, or -1 when it is not one of this resource's.
    int GetScriptID(const SCRIPT* script) const;
    //! 1 when a script with that id exists, else 0.
    int CheckScriptIndexValid(int id) const;
    //! Reads three floats x, y, z.
    static void LoadVector3d(irr::core::vector3df& v, LZMAFile* file);

    //! The way point that link k of wp names, or null when wp has no link k.
    WAYPOINT* GetLinkedWaypoint(const WAYPOINT* wp, int k) const;

    WAYPOINT* m_pWaypoints = nullptr;
    short* m_pWpParams = nullptr;
    short* m_pWpLinks = nullptr;
    WAYPOINT_OFFSET* m_pWpOffsets = nullptr;
    int m_nWaypoints = 0;
    int m_nCategories = 0;
    int m_nCategoryMembers = 0;
    CATEGORY* m_pCategories = nullptr;
    short* m_pCategoryMembers = nullptr;
    int m_nScripts = 0;
    SCRIPT_ACTION* m_pActions = nullptr;
    short* m_pActionParams = nullptr;
    SCRIPT* m_pScripts = nullptr;
    int m_nCutscenes = 0;
    short* m_pCutsceneSteps = nullptr;
    CUTSCENE_KEY* m_pCutsceneKeys = nullptr;
    short* m_pCutsceneKeyParams = nullptr;
    CUTSCENE* m_pCutscenes = nullptr;
    //! Bytes held by the arrays above; -1 when nothing is loaded.
    int m_nBlockSize = -1;

private:
    CGameResource(const CGameResource&) = delete;
    CGameResource& operator=(const CGameResource&) = delete;

    int LoadEntry(LZMAFile* file);

    //! The entry being loaded through Load(int), for messages; null otherwise.
    const int* m_pEntry = nullptr;
};

#endif
