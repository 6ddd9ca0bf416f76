#pragma once

#include <type_traits>
#include <utility>

// A part of the program that tests replace: a sink that receives what the
// program would show or send (message boxes, notifications, sounds,
// registrations), or a source that gives what it would read from the system
// (the clock, the drives, the mount table). An empty value, the default,
// means the real part. There is no lock: replace it only while nothing else
// runs, as tests do.
template <class T>
class ReplaceableSeam
{
public:
    // The replacement in place; empty while the real part is used.
    const T &Replacement() const { return FReplacement; }

    // Puts a replacement in place (an empty one brings the real part back)
    // and returns the one it replaces.
    T Replace(T replacement) { return std::exchange(FReplacement, std::move(replacement)); }

private:
    T FReplacement{};
};

// Replaces a seam for as long as it lives and puts back what was there
// before, also when a test fails half-way.
template <class T>
class ScopedReplacement
{
public:
    ScopedReplacement(ReplaceableSeam<T> &seam, std::type_identity_t<T> replacement)
        : FSeam(seam), FPrevious(seam.Replace(std::move(replacement)))
    {
    }
    ~ScopedReplacement() { FSeam.Replace(std::move(FPrevious)); }
    ScopedReplacement(const ScopedReplacement &) = delete;
    ScopedReplacement &operator=(const ScopedReplacement &) = delete;

private:
    ReplaceableSeam<T> &FSeam;
    T FPrevious;
};
