// Reference counting and the small vocabulary types every toolkit header shares.
// All toolkit objects live on the GUI thread; reference counts are not atomic.
#pragma once

#include <cstdint>
#include <utility>

namespace VSTGUI
{

using int32_t = std::int32_t;
using uint32_t = std::uint32_t;
using CCoord = double;
using IdStringPtr = const char*;
using UTF8StringPtr = const char*;

enum CMessageResult
{
    kMessageUnknown = 0,
    kMessageNotified = 1
};

// Base of every reference-counted toolkit object. Objects start with one reference held by
// their creator; forget() drops one and deletes the object when none is left.
class CBaseObject
{
public:
    CBaseObject() = default;
    // A copy is a new object with its own count of one.
    CBaseObject(const CBaseObject&) noexcept {}
    CBaseObject& operator=(const CBaseObject&) = delete;
    virtual ~CBaseObject() noexcept = default;

    virtual void remember() noexcept { ++referenceCount; }
    virtual void forget() noexcept
    {
        if (--referenceCount == 0)
        {
            beforeDelete();
            delete this;
        }
    }
    int32_t getNbReference() const noexcept { return referenceCount; }

    // Receives notifications (timer ticks, messages between objects); the message is a text tag.
    virtual CMessageResult notify(CBaseObject* sender, IdStringPtr message);

protected:
    virtual void beforeDelete() {}

private:
    int32_t referenceCount{1};
};

// Holds one reference to a CBaseObject-like object (anything with remember/forget).
template <class T>
class SharedPointer
{
public:
    SharedPointer() noexcept = default;
    SharedPointer(T* p, bool takeReference = true) noexcept : ptr(p)
    {
        if (ptr && takeReference)
            ptr->remember();
    }
    SharedPointer(const SharedPointer& other) noexcept : SharedPointer(other.ptr) {}
    template <class U>
    SharedPointer(const SharedPointer<U>& other) noexcept : SharedPointer(other.get())
    {
    }
    SharedPointer(SharedPointer&& other) noexcept : ptr(std::exchange(other.ptr, nullptr)) {}
    ~SharedPointer() noexcept
    {
        if (ptr)
            ptr->forget();
    }
    SharedPointer& operator=(const SharedPointer& other) noexcept { return *this = other.ptr; }
    SharedPointer& operator=(SharedPointer&& other) noexcept
    {
        if (this != &other)
        {
            if (ptr)
                ptr->forget();
            ptr = std::exchange(other.ptr, nullptr);
        }
        return *this;
    }
    SharedPointer& operator=(T* p) noexcept
    {
        if (p != ptr)
        {
            if (p)
                p->remember();
            if (ptr)
                ptr->forget();
            ptr = p;
        }
        return *this;
    }

    T* get() const noexcept { return ptr; }
    T* operator->() const noexcept { return ptr; }
    T& operator*() const noexcept { return *ptr; }
    operator T*() const noexcept { return ptr; }
    template <class U>
    U* cast() const noexcept
    {
        return dynamic_cast<U*>(ptr);
    }

private:
    T* ptr{nullptr};
};

// Wraps a freshly created object (count 1) without adding a reference.
template <class T, class... Args>
SharedPointer<T> makeOwned(Args&&... args)
{
    return SharedPointer<T>(new T(std::forward<Args>(args)...), false);
}

template <class T>
SharedPointer<T> owned(T* p) noexcept
{
    return SharedPointer<T>(p, false);
}

template <class T>
SharedPointer<T> shared(T* p) noexcept
{
    return SharedPointer<T>(p, true);
}

} // namespace VSTGUI
