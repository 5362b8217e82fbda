// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ctrl+G while Tools > Suggest Sync Points is greyed says why instead of doing nothing, and the
// Tools menu shows the same reason as the item's tooltip.

#include "app/features/window_events.h"
#include "app/features/window_parts.h"

namespace cuemender {

class SuggestFeature;

class SuggestKey : public WindowFeature {
public:
    SuggestKey(const WindowParts& window, const SuggestFeature& suggest);
    ~SuggestKey() override;

private:
    bool KeyPressed(int key, Qt::KeyboardModifiers modifiers) override;

    const SuggestFeature& suggest_;
    Connection events_;
};

}  // namespace cuemender
