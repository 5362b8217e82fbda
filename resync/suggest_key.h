// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ctrl+G while Tools > Suggest Sync Points is greyed says why instead of doing nothing, and the
// Tools menu shows the same reason as the item's tooltip.

#include "app/window_events.h"

class TForm1;

namespace cuemender {

class SuggestKey : public WindowFeature {
public:
    explicit SuggestKey(TForm1& window);
    ~SuggestKey() override;

private:
    bool KeyPressed(int key, Qt::KeyboardModifiers modifiers) override;

    TForm1& window_;
};

}  // namespace cuemender
