#pragma once

#include <cstddef>

#include "records/Record.h"
#include "script/Registry.h"

namespace kesr::script {

// A field of a record list as a script field: read from record `index` of a table
// whose record 0 starts at `first`, records `size` bytes apart. Not settable.
FieldAccess recordField(const FieldInfo& info, std::size_t first, std::size_t size);

// The bytes of record `index` (all of its table when index is -1).
template <RecordType R>
Region regionOf(int index)
{
    return index < 0 ? recordRegion(R::kLayout.first, R::kSize, 0, R::kLayout.capacity)
                     : recordRegion(R::kLayout.first, R::kSize, index);
}

} // namespace kesr::script
