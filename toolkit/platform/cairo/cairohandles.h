// Owning handles for cairo objects: one reference each, released on destruction.
#pragma once

#include <cairo.h>

#include <utility>

namespace VSTGUI::Cairo
{

template <class T, T* (*Reference)(T*), void (*Destroy)(T*)>
class Handle
{
public:
    Handle() noexcept = default;
    // Takes over a reference the caller owns (as cairo's create functions return).
    explicit Handle(T* owned) noexcept : object(owned) {}
    Handle(const Handle& other) noexcept : object(other.object ? Reference(other.object) : nullptr) {}
    Handle(Handle&& other) noexcept : object(std::exchange(other.object, nullptr)) {}
    Handle& operator=(Handle other) noexcept
    {
        std::swap(object, other.object);
        return *this;
    }
    ~Handle() noexcept
    {
        if (object)
            Destroy(object);
    }

    // Adds a reference to an object the caller does not own.
    static Handle share(T* borrowed) noexcept { return Handle(borrowed ? Reference(borrowed) : nullptr); }

    T* get() const noexcept { return object; }
    explicit operator bool() const noexcept { return object != nullptr; }

private:
    T* object{nullptr};
};

using Surface = Handle<cairo_surface_t, cairo_surface_reference, cairo_surface_destroy>;
using Context = Handle<cairo_t, cairo_reference, cairo_destroy>;
using Pattern = Handle<cairo_pattern_t, cairo_pattern_reference, cairo_pattern_destroy>;
using FontFace = Handle<cairo_font_face_t, cairo_font_face_reference, cairo_font_face_destroy>;
using ScaledFont = Handle<cairo_scaled_font_t, cairo_scaled_font_reference, cairo_scaled_font_destroy>;

} // namespace VSTGUI::Cairo
