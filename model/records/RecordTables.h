#pragma once

#include <cstddef>
#include <cstdint>

#include "core/SaveImage.h"

namespace kesr {

// Type codes of the record tables; each is a single bit and is also the type of a cursor.
enum class TableType : int {
    Stars = 1,
    Planets = 2,
    Colonies = 4,
    Ships = 8,
    Players = 16,
    Leaders = 32,
};

struct TableInfo {
    TableType type;
    std::size_t first; // offset of record 0
    std::size_t size;  // bytes per record
    int capacity;      // records the table can hold
};

// Table description for a type code, taken from its record type; nullptr for an unknown code.
const TableInfo* tableInfo(int typeCode);
inline const TableInfo& tableInfo(TableType type) { return *tableInfo(static_cast<int>(type)); }

// Number of records a cursor walks: the capacity, or for players the stored
// player count clamped to 0..8 so that a corrupt count cannot leave the table.
int recordCount(const SaveImage& image, TableType type);

// Whether a record is in use by the validity rule of its table.
bool isRecordInUse(const SaveImage& image, TableType type, int index);

// A record handed out by a cursor.
struct Record {
    int index = -1;
    ByteSpan bytes;
    explicit operator bool() const { return index >= 0; }
};

// Walks one record table, skipping free records where asked. Code that only
// reads or edits the records in use walks them with `inUse<R>(image)`.
class TableCursor {
public:
    explicit TableCursor(SaveImage& image)
        : m_image(&image)
    {
    }
    TableCursor(SaveImage& image, int typeCode)
        : m_image(&image)
    {
        open(typeCode);
    }
    TableCursor(SaveImage& image, TableType type)
        : TableCursor(image, static_cast<int>(type))
    {
    }

    // Positions the cursor before the first record; an unknown code leaves it inactive.
    void open(int typeCode);
    void open(TableType type) { open(static_cast<int>(type)); }

    // Advances to the next record in use and makes it pending. False when
    // inactive, when a record is already pending, or past the last record.
    bool nextValid();
    // Advances to the next record, in use or not; past the end the cursor becomes inactive.
    bool next();
    // Hands out the pending record (finding the next valid one first if none is pending).
    Record take(TableType type);

    bool active() const { return m_active; }
    int index() const { return m_index; }
    int count() const { return m_count; }

private:
    SaveImage* m_image;
    int m_type = 0;
    std::size_t m_recordSize = 0;
    int m_index = -1;
    int m_count = 0;
    int m_pending = -1;
    bool m_active = false;
};

} // namespace kesr
