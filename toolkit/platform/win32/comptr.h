// One reference to a COM object, released when the holder goes.
#pragma once

#include <unknwn.h>

#include <utility>

namespace VSTGUI::Win32
{

template <class Interface>
class ComPtr
{
public:
    ComPtr() noexcept = default;
    ~ComPtr() noexcept { reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& other) noexcept : object(std::exchange(other.object, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept
    {
        if (this != &other)
        {
            reset();
            object = std::exchange(other.object, nullptr);
        }
        return *this;
    }

    Interface* get() const noexcept { return object; }
    Interface* operator->() const noexcept { return object; }
    explicit operator bool() const noexcept { return object != nullptr; }

    // For the out parameter of a creating call: releases what is held and hands out the slot.
    Interface** put() noexcept
    {
        reset();
        return &object;
    }
    void reset() noexcept
    {
        if (object)
            std::exchange(object, nullptr)->Release();
    }

private:
    Interface* object = nullptr;
};

} // namespace VSTGUI::Win32
