#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "core/SaveImage.h"
#include "script/Registry.h"

namespace kesr::script {

// ---- the records of an image with their named fields

struct FieldDump {
    const FieldAccess* field = nullptr;
    std::vector<Value> values; // one per element
};

struct RecordDump {
    const Table* table = nullptr;
    int index = 0;
    std::vector<FieldDump> fields;
};

// Every record in use of the tables named (all tables when none is), in the
// registry's order; an unknown table name is a ScriptError.
std::vector<RecordDump> dumpRecords(
    const Registry& registry, const SaveImage& image, std::span<const std::string> tables = {});

// ---- what differs between two images

struct FieldChange {
    const Table* table = nullptr;
    int index = 0;
    const FieldAccess* field = nullptr;
    int element = -1; // -1 for a single value
    Value before;
    Value after;
};

// A record in use in only one of the images.
struct RecordChange {
    const Table* table = nullptr;
    int index = 0;
    bool added = false; // in use only in the second image
};

// Differing bytes that no known field covers, one run of neighbouring bytes each;
// `where` names the record they lie in ("player[3]+1444") or the image offset.
struct ByteRun {
    std::size_t offset = 0;
    std::size_t length = 0;
    std::string where;
};

struct Difference {
    std::vector<RecordChange> records;
    std::vector<FieldChange> fields;
    std::vector<ByteRun> otherBytes;
    bool empty() const { return records.empty() && fields.empty() && otherBytes.empty(); }
};

Difference compareImages(const Registry& registry, const SaveImage& a, const SaveImage& b);

// "player[0].treasury", "diplomacy[2].relation[5]"
std::string fieldName(const Table& table, int index, const FieldAccess& field, int element = -1);

} // namespace kesr::script
