// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Who is told of a source's changes, in the order they were added. Each change is told from a copy
// of the list: a listener may add or remove listeners while it is told.

#include "common/connection.h"

#include <vector>

namespace cuemender {

template <class Listener>
class Listeners {
public:
    Listeners() = default;
    Listeners(const Listeners&) = delete;  // connections point at this list
    Listeners& operator=(const Listeners&) = delete;

    void Add(Listener* listener) { list_.push_back(listener); }
    void Remove(Listener* listener) { std::erase(list_, listener); }
    // Add, undone when the connection goes.
    [[nodiscard]] Connection Connect(Listener* listener)
    {
        Add(listener);
        return Connection([this, listener] { Remove(listener); });
    }

    // call(listener) for each listener; what a call throws stops the ones after it.
    template <class Call>
    void Tell(Call call) const
    {
        const std::vector<Listener*> listeners = list_;
        for (Listener* listener : listeners)
            call(*listener);
    }

    // Whether ask(listener) is true for one of them; those after it are not asked.
    template <class Ask>
    bool Any(Ask ask) const
    {
        const std::vector<Listener*> listeners = list_;
        for (Listener* listener : listeners) {
            if (ask(*listener))
                return true;
        }
        return false;
    }

private:
    std::vector<Listener*> list_;
};

}  // namespace cuemender
