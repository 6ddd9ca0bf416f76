#pragma once

#include "platform/seams/ReplaceableSeam.h"

#include <functional>
#include <vector>

// Records what reaches a sink instead of showing or sending it, for as long as
// it lives; for example RecordingSink boxes(TApplication::MessageBoxSeam()).
template <class Item>
class RecordingSink
{
public:
    explicit RecordingSink(ReplaceableSeam<std::function<void(const Item &)>> &seam)
        : FReplacement(seam, [this](const Item &item) { Recorded.push_back(item); })
    {
    }

    std::vector<Item> Recorded;

private:
    ScopedReplacement<std::function<void(const Item &)>> FReplacement;
};
