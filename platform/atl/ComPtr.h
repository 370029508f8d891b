// CComPtr: an interface pointer that holds one reference and releases it when it goes.
// CComQIPtr: the same, filled by querying another pointer for interface `*piid`.
#pragma once

#include <cassert>
#include <memory>
#include <utility>

#include "platform/com/Com.h"

template <class T>
class CComPtr {
public:
    CComPtr() = default;
    CComPtr(T* pointer) : p(pointer) {
        if (p != nullptr) {
            p->AddRef();
        }
    }
    CComPtr(const CComPtr& other) : CComPtr(other.p) {}
    CComPtr(CComPtr&& other) noexcept : p(std::exchange(other.p, nullptr)) {}
    ~CComPtr() { Release(); }

    CComPtr& operator=(T* pointer) {
        if (pointer != nullptr) {
            pointer->AddRef();
        }
        Release();
        p = pointer;
        return *this;
    }
    CComPtr& operator=(const CComPtr& other) {
        if (this != std::addressof(other)) {
            *this = other.p;
        }
        return *this;
    }
    CComPtr& operator=(CComPtr&& other) noexcept {
        if (this != std::addressof(other)) {
            Release();
            p = std::exchange(other.p, nullptr);
        }
        return *this;
    }

    operator T*() const { return p; }
    T& operator*() const { return *p; }
    T* operator->() const { return p; }
    // For an out-parameter; the pointer must be empty, or its reference would be lost.
    T** operator&() {
        assert(p == nullptr);
        return &p;
    }
    bool operator!() const { return p == nullptr; }

    // Drops the reference held, if any.
    void Release() {
        if (T* held = std::exchange(p, nullptr)) {
            held->Release();
        }
    }
    // Takes over a reference the caller owns, without adding one.
    void Attach(T* pointer) {
        Release();
        p = pointer;
    }
    // Hands the reference to the caller.
    T* Detach() { return std::exchange(p, nullptr); }
    // A new reference for an out-parameter.
    HRESULT CopyTo(T** out) const {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = p;
        if (p != nullptr) {
            p->AddRef();
        }
        return S_OK;
    }

    T* p = nullptr;
};

template <class T, const IID* piid>
class CComQIPtr : public CComPtr<T> {
public:
    CComQIPtr() = default;
    // Empty when `unknown` is null or does not answer `*piid`.
    explicit CComQIPtr(IUnknown* unknown) { Query(unknown); }
    CComQIPtr& operator=(IUnknown* unknown) {
        this->Release();
        Query(unknown);
        return *this;
    }

private:
    void Query(IUnknown* unknown) {
        if (unknown != nullptr) {
            unknown->QueryInterface(*piid, reinterpret_cast<void**>(&this->p));
        }
    }
};
