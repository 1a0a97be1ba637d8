#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/Bounded.h"
#include "core/Bytes.h"
#include "core/SaveImage.h"

namespace kesr {

// ---- field descriptors
//
// A record type names its fields with these descriptors, in offset order:
//
//     static constexpr Field<std::int16_t> kX{15};
//     static constexpr BoundedField<std::int32_t> kTreasury{{50}, 0, 2147483647};
//     static constexpr Name kName{0, 14};
//
// Reads and writes take their width and signedness from the descriptor.

template <class T>
struct Field {
    static_assert(std::is_integral_v<T> && sizeof(T) <= 4, "a field holds a whole number of 1, 2 or 4 bytes");
    using Value = T;
    std::size_t offset;
    constexpr std::size_t width() const { return sizeof(T); }
};

// A number the user types, with the range it is clamped to.
template <class T>
struct BoundedField : Field<T> {
    std::int64_t min;
    std::int64_t max;
};

// `count` values of type T, `stride` bytes apart (adjacent when stride is 0).
template <class T>
struct ArrayField {
    static_assert(std::is_integral_v<T> && sizeof(T) <= 4, "an array holds whole numbers of 1, 2 or 4 bytes");
    using Value = T;
    std::size_t offset;
    int count;
    std::size_t stride = 0;
    constexpr std::size_t step() const { return stride == 0 ? sizeof(T) : stride; }
    constexpr std::size_t width() const { return step() * static_cast<std::size_t>(count - 1) + sizeof(T); }
    constexpr Field<T> at(int i) const { return {offset + step() * static_cast<std::size_t>(i)}; }
};

// An array of numbers the user types, each clamped to the same range.
template <class T>
struct BoundedArrayField : ArrayField<T> {
    std::int64_t min;
    std::int64_t max;
    constexpr BoundedField<T> at(int i) const { return {ArrayField<T>::at(i), min, max}; }
};

// A name of up to `length` characters, terminated: it occupies length + 1 bytes.
struct Name {
    std::size_t offset;
    std::size_t length;
    constexpr std::size_t width() const { return length + 1; }
};

// Raw bytes the editor reads or writes as a block (bit sets, reserved runs).
struct Bytes {
    std::size_t offset;
    std::size_t length;
    constexpr std::size_t width() const { return length; }
};

// ---- field lists
//
// Each record lists its fields once, for the layout checks, the headless tool's
// field names and the dump of a record.

enum class ValueKind { Signed, Unsigned, Text, Raw };

struct FieldInfo {
    std::string_view name; // snake_case, as the headless tool names it
    std::size_t offset = 0;
    std::size_t width = 0;  // bytes of one value (of the whole run for text and raw fields)
    int count = 1;          // values in an array field
    std::size_t stride = 0; // bytes between the values of an array field
    ValueKind kind = ValueKind::Raw;
    bool bounded = false; // min and max are the range the user may type
    std::int64_t min = 0;
    std::int64_t max = 0;
    std::string_view meaning;

    constexpr std::size_t end() const
    {
        return count > 1 ? offset + stride * static_cast<std::size_t>(count - 1) + width : offset + width;
    }
};

template <class T>
constexpr FieldInfo describe(std::string_view name, Field<T> f, std::string_view meaning)
{
    const std::int64_t lo = static_cast<std::int64_t>(std::numeric_limits<T>::min());
    const std::int64_t hi = static_cast<std::int64_t>(std::numeric_limits<T>::max());
    return {name, f.offset, sizeof(T), 1, 0, std::is_signed_v<T> ? ValueKind::Signed : ValueKind::Unsigned, false, lo,
        hi, meaning};
}

template <class T>
constexpr FieldInfo describe(std::string_view name, BoundedField<T> f, std::string_view meaning)
{
    return {name, f.offset, sizeof(T), 1, 0, std::is_signed_v<T> ? ValueKind::Signed : ValueKind::Unsigned, true, f.min,
        f.max, meaning};
}

template <class T>
constexpr FieldInfo describe(std::string_view name, ArrayField<T> f, std::string_view meaning)
{
    const std::int64_t lo = static_cast<std::int64_t>(std::numeric_limits<T>::min());
    const std::int64_t hi = static_cast<std::int64_t>(std::numeric_limits<T>::max());
    return {name, f.offset, sizeof(T), f.count, f.step(), std::is_signed_v<T> ? ValueKind::Signed : ValueKind::Unsigned,
        false, lo, hi, meaning};
}

template <class T>
constexpr FieldInfo describe(std::string_view name, BoundedArrayField<T> f, std::string_view meaning)
{
    return {name, f.offset, sizeof(T), f.count, f.step(), std::is_signed_v<T> ? ValueKind::Signed : ValueKind::Unsigned,
        true, f.min, f.max, meaning};
}

constexpr FieldInfo describe(std::string_view name, Name f, std::string_view meaning)
{
    return {name, f.offset, f.width(), 1, 0, ValueKind::Text, false, 0, 0, meaning};
}

constexpr FieldInfo describe(std::string_view name, Bytes f, std::string_view meaning)
{
    return {name, f.offset, f.width(), 1, 0, ValueKind::Raw, false, 0, 0, meaning};
}

// Every field inside the record and the list in offset order.
template <class R>
constexpr bool fieldsFit()
{
    std::size_t last = 0;
    for (const FieldInfo& f : R::kFields) {
        if (f.offset < last || f.width == 0 || f.end() > R::kSize)
            return false;
        last = f.offset;
    }
    return true;
}

// ---- record layouts

// Where the records of one kind lie in the image.
struct RecordLayout {
    std::size_t first; // offset of record 0
    std::size_t size;  // bytes per record
    int capacity;      // records the table can hold
};

// The base of a record type: its layout, its size, how many records a walk
// visits, and which are in use (all of them unless the record says otherwise).
template <RecordLayout L>
struct RecordKind {
    static constexpr RecordLayout kLayout = L;
    static constexpr std::size_t kSize = L.size;
    static int count(const SaveImage&) { return L.capacity; }
    static bool inUse(const SaveImage&, int index) { return index >= 0 && index < L.capacity; }
};

template <class R>
concept RecordType = requires
{
    {
        R::kLayout
        } -> std::convertible_to<RecordLayout>;
    {
        R::kSize
        } -> std::convertible_to<std::size_t>;
    requires R::kLayout.size == R::kSize;
    requires R::kLayout.first + R::kSize* static_cast<std::size_t>(R::kLayout.capacity) <= SaveImage::kSize;
};

// ---- views

// A view of one record: reads through its field descriptors, and writes too when
// it was taken from a writable image. An empty view (no such record) reads 0 and
// writes nothing.
template <class R, bool Writable>
class RecordRefT {
public:
    using Span = std::conditional_t<Writable, ByteSpan, ConstByteSpan>;

    RecordRefT() = default;
    RecordRefT(Span bytes, int index)
        : m_bytes(bytes)
        , m_index(bytes.empty() ? -1 : index)
    {
    }

    // A writable view reads like a read-only one.
    operator RecordRefT<R, false>() const requires Writable { return {ConstByteSpan(m_bytes), m_index}; }

    int index() const { return m_index; }
    bool valid() const { return !m_bytes.empty(); }
    explicit operator bool() const { return valid(); }
    Span bytes() const { return m_bytes; }

    template <class T>
    T get(Field<T> f) const
    {
        if constexpr (sizeof(T) == 1)
            return static_cast<T>(readU8(m_bytes, f.offset));
        else if constexpr (sizeof(T) == 2)
            return static_cast<T>(readU16(m_bytes, f.offset));
        else
            return static_cast<T>(readU32(m_bytes, f.offset));
    }

    // Value i of an array; 0 for an index outside it.
    template <class T>
    T get(ArrayField<T> f, int i) const
    {
        return i >= 0 && i < f.count ? get(f.at(i)) : T{};
    }

    // The characters up to the terminator (the whole field when it holds none).
    std::string text(Name f) const { return fieldText(span(f.offset, f.length)); }

    Span bytes(Bytes f) const { return span(f.offset, f.length); }
    // Bit n of a bit set, bit n % 8 of byte n / 8; false outside the set.
    bool bit(Bytes f, int n) const
    {
        const ConstByteSpan bits = span(f.offset, f.length);
        return n >= 0 && static_cast<std::size_t>(n) < 8 * bits.size()
            && ((bits[static_cast<std::size_t>(n / 8)] >> (n % 8)) & 1) != 0;
    }
    Span bytes(Name f) const { return span(f.offset, f.width()); }
    // The character bytes of a name without its terminator, or the first `count` of them.
    Span chars(Name f, std::size_t count = std::string_view::npos) const
    {
        return span(f.offset, std::min(count, f.length));
    }

    template <class T>
    void set(Field<T> f, std::type_identity_t<T> value) const requires Writable
    {
        if constexpr (sizeof(T) == 1)
            writeU8(m_bytes, f.offset, static_cast<std::uint8_t>(value));
        else if constexpr (sizeof(T) == 2)
            writeU16(m_bytes, f.offset, static_cast<std::uint16_t>(value));
        else
            writeU32(m_bytes, f.offset, static_cast<std::uint32_t>(value));
    }

    template <class T>
    void set(ArrayField<T> f, int i, std::type_identity_t<T> value) const requires Writable
    {
        if (i >= 0 && i < f.count)
            set(f.at(i), value);
    }

    // Stores `text` cut to the field's length (and at a NUL) and terminates it;
    // the bytes behind the terminator keep their values.
    void setText(Name f, std::string_view text) const requires Writable
    {
        ByteSpan target = span(f.offset, f.width());
        if (target.empty())
            return;
        text = text.substr(0, std::min(text.find('\0'), f.length));
        std::copy(text.begin(), text.end(), target.begin());
        target[text.size()] = 0;
    }

    // Sets or clears bit n of a bit set; nothing happens outside the set.
    void setBit(Bytes f, int n, bool on) const requires Writable
    {
        const ByteSpan bits = span(f.offset, f.length);
        if (n < 0 || static_cast<std::size_t>(n) >= 8 * bits.size())
            return;
        std::uint8_t& byte = bits[static_cast<std::size_t>(n / 8)];
        const auto mask = static_cast<std::uint8_t>(1u << (n % 8));
        byte = static_cast<std::uint8_t>(on ? byte | mask : byte & ~mask);
    }

    // Writes zeros over the whole record.
    void zero() const requires Writable { fill(0); }
    // Writes `value` into every byte of the record, or of one run of it.
    void fill(std::uint8_t value) const requires Writable { std::fill(m_bytes.begin(), m_bytes.end(), value); }
    void fill(Bytes f, std::uint8_t value) const requires Writable
    {
        ByteSpan target = span(f.offset, f.length);
        std::fill(target.begin(), target.end(), value);
    }

    // Copies every byte of another record of the same kind (nothing when either view is empty).
    void copyFrom(RecordRefT<R, false> other) const requires Writable
    {
        if (valid() && other.valid() && other.bytes().size() == m_bytes.size())
            std::copy(other.bytes().begin(), other.bytes().end(), m_bytes.begin());
    }

private:
    Span span(std::size_t offset, std::size_t length) const
    {
        return fits(m_bytes, offset, length) ? m_bytes.subspan(offset, length) : Span{};
    }

    Span m_bytes;
    int m_index = -1;
};

template <class R>
using RecordRef = RecordRefT<R, true>;
template <class R>
using ConstRecordRef = RecordRefT<R, false>;

// Record `index` of kind R: writable from a writable image, read-only from a
// const one; an empty view when the index lies outside the table.
template <RecordType R>
RecordRef<R> record(SaveImage& image, int index)
{
    if (index < 0 || index >= R::kLayout.capacity)
        return {};
    return {image.bytes().subspan(R::kLayout.first + static_cast<std::size_t>(index) * R::kSize, R::kSize), index};
}

template <RecordType R>
ConstRecordRef<R> record(const SaveImage& image, int index)
{
    if (index < 0 || index >= R::kLayout.capacity)
        return {};
    return {image.bytes().subspan(R::kLayout.first + static_cast<std::size_t>(index) * R::kSize, R::kSize), index};
}

// Record `index` of kind R when R::inUse holds for it, else an empty view.
template <RecordType R>
RecordRef<R> recordInUse(SaveImage& image, int index)
{
    return R::inUse(image, index) ? record<R>(image, index) : RecordRef<R>{};
}

template <RecordType R>
ConstRecordRef<R> recordInUse(const SaveImage& image, int index)
{
    return R::inUse(image, index) ? record<R>(image, index) : ConstRecordRef<R>{};
}

// The one record of a kind with capacity 1 (the image's single fields).
template <RecordType R>
RecordRef<R> record(SaveImage& image)
{
    return record<R>(image, 0);
}
template <RecordType R>
ConstRecordRef<R> record(const SaveImage& image)
{
    return record<R>(image, 0);
}

// ---- iteration

// The records of kind R, in index order; only those in use by R::inUse unless
// every record is asked for.
template <class R, class Image>
class RecordRange {
public:
    using Ref = decltype(record<R>(std::declval<Image&>(), 0));

    class iterator {
    public:
        using value_type = Ref;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        iterator(Image* image, int index, int end, bool all)
            : m_image(image)
            , m_index(index)
            , m_end(end)
            , m_all(all)
        {
            skip();
        }
        Ref operator*() const { return record<R>(*m_image, m_index); }
        iterator& operator++()
        {
            ++m_index;
            skip();
            return *this;
        }
        iterator operator++(int)
        {
            iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const iterator& other) const { return m_index == other.m_index; }

    private:
        void skip()
        {
            while (!m_all && m_index < m_end && !R::inUse(std::as_const(*m_image), m_index))
                ++m_index;
        }
        Image* m_image = nullptr;
        int m_index = 0;
        int m_end = 0;
        bool m_all = false;
    };

    RecordRange(Image& image, bool all)
        : m_image(&image)
        , m_end(R::count(std::as_const(image)))
        , m_all(all)
    {
    }
    iterator begin() const { return {m_image, 0, m_end, m_all}; }
    iterator end() const { return {m_image, m_end, m_end, true}; }

private:
    Image* m_image;
    int m_end;
    bool m_all;
};

// Every record in use, e.g. `for (auto ship : inUse<ShipRecord>(image))`.
template <RecordType R>
RecordRange<R, SaveImage> inUse(SaveImage& image)
{
    return {image, false};
}
template <RecordType R>
RecordRange<R, const SaveImage> inUse(const SaveImage& image)
{
    return {image, false};
}

// Every record the table walks, in use or not.
template <RecordType R>
RecordRange<R, SaveImage> allRecords(SaveImage& image)
{
    return {image, true};
}
template <RecordType R>
RecordRange<R, const SaveImage> allRecords(const SaveImage& image)
{
    return {image, true};
}

// ---- the bounded-number rule on a typed field

template <class T>
constexpr FieldWidth widthOf()
{
    return sizeof(T) == 1 ? FieldWidth::Byte : sizeof(T) == 2 ? FieldWidth::Word : FieldWidth::Int;
}

// Stores typed text into a bounded field: empty text or a lone "-" keeps the
// value, text that is no whole number keeps it and asks for the field to be
// rewritten, a number outside the range is clamped and the field rewritten.
template <class R, class T>
BoundedResult commitBounded(RecordRef<R> rec, BoundedField<T> f, std::string_view text);

// The same rule for a field whose range depends on the image (a position within
// the galaxy, the intact weapons of a slot up to its count).
template <class R, class T>
BoundedResult commitBounded(RecordRef<R> rec, Field<T> f, std::int64_t min, std::int64_t max, std::string_view text)
{
    if (!rec)
        return {0, false, std::nullopt};
    const T current = rec.get(f);
    BoundedResult r = applyBoundedNumber(text, current, min, max, std::is_signed_v<T>, widthOf<T>());
    rec.set(f, static_cast<T>(r.value));
    return r;
}

template <class R, class T>
BoundedResult commitBounded(RecordRef<R> rec, BoundedField<T> f, std::string_view text)
{
    return commitBounded(rec, static_cast<Field<T>>(f), f.min, f.max, text);
}

} // namespace kesr
