/*
 * Keeps one pending error object per thread and makes the objects to put there. A creator gets one
 * from CreateErrorInfo, fills it in through ICreateErrorInfo, queries it for IErrorInfo and passes
 * that to SetErrorInfo. GetErrorInfo on the same thread takes it out again, so a pending error is
 * read once. Ownership follows the reference count: the creator holds the first reference, the
 * slot adds its own, and the reader receives the slot's.
 */
#include "platform/com/ErrorInfo.h"

#include <atomic>
#include <new>
#include <string>

#include "platform/com/Guarded.h"

namespace {

BSTR Copy(const std::u16string& text) {
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// A null text empties the field; it must be caught here because a std::u16string cannot be built
// from null.
std::u16string Text(LPOLESTR text) {
    return text == nullptr ? std::u16string() : std::u16string(text);
}

// One error object with both faces: the creator fills it in through ICreateErrorInfo,
// the caller reads it through IErrorInfo.
class CErrorInfo final : public IErrorInfo, public ICreateErrorInfo {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        // Both bases contain an IUnknown. Answering with the IErrorInfo one whichever face is
        // asked keeps the object's identity, which COM clients compare by that pointer.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IErrorInfo)) {
            *object = static_cast<IErrorInfo*>(this);
        } else if (IsEqualIID(iid, IID_ICreateErrorInfo)) {
            *object = static_cast<ICreateErrorInfo*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override {
        // Kept in a local because the object may be gone by the return. The atomic decrement lets
        // just one thread see zero.
        const ULONG left = --m_references;
        if (left == 0) {
            delete this;
        }
        return left;
    }

    HRESULT GetGUID(GUID* guid) override {
        if (guid == nullptr) {
            return E_POINTER;
        }
        *guid = m_guid;
        return S_OK;
    }
    HRESULT GetSource(BSTR* source) override { return Give(m_source, source); }
    HRESULT GetDescription(BSTR* description) override { return Give(m_description, description); }
    HRESULT GetHelpFile(BSTR* helpFile) override { return Give(m_helpFile, helpFile); }
    HRESULT GetHelpContext(DWORD* helpContext) override {
        if (helpContext == nullptr) {
            return E_POINTER;
        }
        *helpContext = m_helpContext;
        return S_OK;
    }

    HRESULT SetGUID(REFGUID guid) override {
        m_guid = guid;
        return S_OK;
    }
    HRESULT SetSource(LPOLESTR source) override {
        // Copying the text allocates and can throw, hence the run through Guarded; SetGUID and
        // SetHelpContext store plain values and do without.
        return platform::Guarded([&] {
            m_source = Text(source);
            return S_OK;
        });
    }
    HRESULT SetDescription(LPOLESTR description) override {
        return platform::Guarded([&] {
            m_description = Text(description);
            return S_OK;
        });
    }
    HRESULT SetHelpFile(LPOLESTR helpFile) override {
        return platform::Guarded([&] {
            m_helpFile = Text(helpFile);
            return S_OK;
        });
    }
    HRESULT SetHelpContext(DWORD helpContext) override {
        m_helpContext = helpContext;
        return S_OK;
    }

private:
    static HRESULT Give(const std::u16string& text, BSTR* out) {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = Copy(text);
        // Empty text still gives a BSTR of length 0, so null here means that the allocation
        // failed.
        return *out == nullptr ? E_OUTOFMEMORY : S_OK;
    }

    // Starts at 1 for the creator, so CreateErrorInfo adds no reference.
    std::atomic<ULONG> m_references{1};
    GUID m_guid = GUID_NULL;
    std::u16string m_source;
    std::u16string m_description;
    std::u16string m_helpFile;
    DWORD m_helpContext = 0;
};

// The thread's slot, which gives up its reference when the thread ends.
class CThreadError {
public:
    CThreadError() = default;
    CThreadError(const CThreadError&) = delete;
    CThreadError& operator=(const CThreadError&) = delete;
    ~CThreadError() { Set(nullptr); }

    // Takes over the reference the caller passes in and releases the one held before; null just
    // empties the slot.
    void Set(IErrorInfo* info) {
        if (m_info != nullptr) {
            m_info->Release();
        }
        m_info = info;
    }
    // The slot's reference moves to the caller with the count unchanged.
    IErrorInfo* Take() {
        IErrorInfo* info = m_info;
        m_info = nullptr;
        return info;
    }

private:
    IErrorInfo* m_info = nullptr;
};

// One slot for each thread, so setting and taking need no lock.
thread_local CThreadError t_error;

}  // namespace

HRESULT CreateErrorInfo(ICreateErrorInfo** created) {
    if (created == nullptr) {
        return E_POINTER;
    }
    auto* info = new (std::nothrow) CErrorInfo;
    *created = info;
    return info == nullptr ? E_OUTOFMEMORY : S_OK;
}

HRESULT SetErrorInfo(ULONG /*reserved*/, IErrorInfo* info) {
    // Added before Set releases the old object. If the same object is set again while the slot
    // holds its last reference, the count goes 1, 2, 1 and does not touch 0.
    if (info != nullptr) {
        info->AddRef();
    }
    t_error.Set(info);
    return S_OK;
}

HRESULT GetErrorInfo(ULONG /*reserved*/, IErrorInfo** info) {
    if (info == nullptr) {
        return E_POINTER;
    }
    *info = t_error.Take();
    // S_FALSE is a success code, so a caller must compare with S_OK, as FillException does;
    // SUCCEEDED would let the null pointer through.
    return *info == nullptr ? S_FALSE : S_OK;
}
