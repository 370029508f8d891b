/*
 * Turns the bytes of a type library into a TypeLibData in one forward pass. CReader holds the
 * position and a failure flag that stays set, so the parsing functions can read several fields and
 * test once before relying on them. ReadTypeLib reads the header and imports, then ReadType and
 * ReadFunction build the records, checking kinds, slots and references on the way. The caller's
 * record is replaced only after the whole input has been accepted.
 */
#include "platform/com/TypeLibReader.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/com/TypeLibFormat.h"

namespace platform {

namespace {

// A bounds-checked cursor over bytes it does not own, which must outlive it. After the first read
// that does not fit, the position stops moving and later reads give zero or empty values.
class CReader {
public:
    CReader(const unsigned char* data, std::size_t size) : m_data(data), m_size(size) {}

    bool Ok() const { return m_ok; }
    bool AtEnd() const { return m_at == m_size; }

    std::uint8_t U8() { return static_cast<std::uint8_t>(Number(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Number(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Number(4)); }

    // On failure `out` is left untouched, so callers initialise it first.
    bool Bytes(void* out, std::size_t count) {
        if (!Have(count)) {
            return false;
        }
        std::memcpy(out, m_data + m_at, count);
        m_at += count;
        return true;
    }

    // The bytes 03 00 41 42 43 give "ABC" and move the position by five. If the length itself
    // cannot be read, Have(0) still fails because the flag is already set.
    std::string String() {
        const std::uint16_t length = U16();
        if (!Have(length)) {
            return {};
        }
        std::string text(reinterpret_cast<const char*>(m_data + m_at), length);
        m_at += length;
        return text;
    }

    GUID Guid() {
        GUID guid{};
        guid.Data1 = U32();
        guid.Data2 = U16();
        guid.Data3 = U16();
        Bytes(guid.Data4, sizeof(guid.Data4));
        return guid;
    }

    TypeRef Ref() {
        TypeRef ref;
        ref.library = U16();
        ref.name = String();
        return ref;
    }

private:
    bool Have(std::size_t count) {
        // The position never passes the size, so the subtraction cannot wrap, whereas adding a
        // large count to the position could. With size 10 and position 8, a count of 4 fails since
        // only 2 bytes remain.
        if (!m_ok || m_size - m_at < count) {
            m_ok = false;
            return false;
        }
        return true;
    }

    std::uint32_t Number(std::size_t bytes) {
        std::uint32_t value = 0;
        if (!Have(bytes)) {
            return 0;
        }
        for (std::size_t i = 0; i < bytes; ++i) {
            // Assembling byte by byte works for any host byte order and alignment: 34 12 becomes
            // 0x34 | 0x12 << 8, which is 0x1234.
            value |= static_cast<std::uint32_t>(m_data[m_at + i]) << (8 * i);
        }
        m_at += bytes;
        return value;
    }

    const unsigned char* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
    bool m_ok = true;
};

bool KnownKind(std::uint8_t kind) {
    return kind == TKIND_INTERFACE || kind == TKIND_DISPATCH || kind == TKIND_COCLASS;
}

// A reference names a type of this library or of one of its imports.
bool ValidRef(const TypeRef& ref, std::size_t imports) {
    return !ref.name.empty() && (ref.library == typelib::kThisLibrary || ref.library < imports);
}

bool ReadFunction(CReader* in, WORD slots, FunctionData* function) {
    function->memid = static_cast<MEMBERID>(in->U32());
    const std::uint8_t invkind = in->U8();
    function->slot = in->U16();
    function->returnType = in->U16();
    function->name = in->String();
    function->help = in->String();
    const std::uint8_t count = in->U8();
    // Exactly one invocation kind is accepted, so a combination such as 3 is refused. With 7
    // slots, a function may use slot 0 to 6 or kNoSlot. The parameter count is checked before it
    // sizes the vector.
    if (!in->Ok() || count > typelib::kMaxParams || function->name.empty() ||
        (invkind != INVOKE_FUNC && invkind != INVOKE_PROPERTYGET && invkind != INVOKE_PROPERTYPUT &&
         invkind != INVOKE_PROPERTYPUTREF) ||
        (function->slot != typelib::kNoSlot && function->slot >= slots)) {
        return false;
    }
    function->invkind = static_cast<INVOKEKIND>(invkind);
    function->params.resize(count);
    for (ParamData& param : function->params) {
        param.vt = in->U16();
        param.flags = in->U16();
        param.name = in->String();
    }
    // One test after the loop is enough, as it runs at most kMaxParams times and failed reads are
    // harmless.
    return in->Ok();
}

bool ReadType(CReader* in, std::size_t imports, TypeData* type) {
    const std::uint8_t kind = in->U8();
    type->flags = in->U16();
    type->guid = in->Guid();
    type->name = in->String();
    type->help = in->String();
    // The kind must be known before going on, because it decides the layout of the bytes that
    // follow.
    if (!in->Ok() || !KnownKind(kind) || type->name.empty()) {
        return false;
    }
    type->kind = static_cast<TYPEKIND>(kind);
    if (type->kind == TKIND_COCLASS) {
        const std::uint16_t count = in->U16();
        for (std::uint16_t i = 0; i < count; ++i) {
            ImplData impl;
            impl.type = in->Ref();
            impl.flags = in->U16();
            // Testing inside the loop ends it at the first bad entry instead of running through a
            // damaged count.
            if (!in->Ok() || !ValidRef(impl.type, imports)) {
                return false;
            }
            type->impls.push_back(std::move(impl));
        }
        return in->Ok();
    }
    type->base = in->Ref();
    type->slots = in->U16();
    const std::uint16_t count = in->U16();
    // The base is mandatory: an empty base name fails here, for dispatch interfaces too.
    if (!in->Ok() || !ValidRef(type->base, imports)) {
        return false;
    }
    // Records are appended as they are read: a damaged count fails at the end of the data
    // instead of reserving room for it.
    for (std::uint16_t i = 0; i < count; ++i) {
        FunctionData function;
        if (!ReadFunction(in, type->slots, &function)) {
            return false;
        }
        type->functions.push_back(std::move(function));
    }
    return true;
}

}  // namespace

HRESULT ReadTypeLib(const void* data, std::size_t size, TypeLibData* library) {
    if (data == nullptr || library == nullptr) {
        return E_POINTER;
    }
    CReader in(static_cast<const unsigned char*>(data), size);
    char magic[sizeof(typelib::kMagic)] = {};
    if (!in.Bytes(magic, sizeof(magic)) ||
        std::memcmp(magic, typelib::kMagic, sizeof(magic)) != 0) {
        return TYPE_E_UNSUPFORMAT;
    }
    const std::uint16_t version = in.U16();
    // The word after the version is skipped without looking at its value; the read is needed to
    // bring the position to the library's GUID.
    in.U16();
    // Comes before the version test, since a truncated version reads as 0 and would be reported as
    // an unsupported format instead of damaged data.
    if (!in.Ok()) {
        return TYPE_E_INVDATAREAD;
    }
    if (version != typelib::kFormatVersion) {
        return TYPE_E_UNSUPFORMAT;
    }
    TypeLibData read;
    read.libid = in.Guid();
    read.major = in.U16();
    read.minor = in.U16();
    read.lcid = in.U32();
    read.flags = in.U16();
    read.name = in.String();
    read.help = in.String();
    const std::uint16_t imports = in.U16();
    // Imports are read before the types because their number is the limit for the library index in
    // each reference.
    for (std::uint16_t i = 0; i < imports && in.Ok(); ++i) {
        read.imports.push_back(in.String());
    }
    const std::uint16_t types = in.U16();
    if (!in.Ok() || read.name.empty()) {
        return TYPE_E_INVDATAREAD;
    }
    for (std::uint16_t i = 0; i < types; ++i) {
        TypeData type;
        if (!ReadType(&in, read.imports.size(), &type)) {
            return TYPE_E_INVDATAREAD;
        }
        read.types.push_back(std::move(type));
    }
    // Leftover bytes mean that the counts and the data disagree, so the input is refused even
    // though each record was readable.
    if (!in.AtEnd()) {
        return TYPE_E_INVDATAREAD;
    }
    *library = std::move(read);
    return S_OK;
}

}  // namespace platform
