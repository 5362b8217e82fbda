// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Before a subtitle with unsaved changes is left (another one opened, the program quit by any
// way), the usual question: Save, Discard or Cancel. Cancel, ESC or a save that fails or is not
// done keeps everything as it was. Nothing is asked while the lines are as last saved.

#include "app/features/window_events.h"
#include "app/features/window_parts.h"

namespace cuemender {

class UnsavedWorkQuestion : public WindowFeature {
public:
    explicit UnsavedWorkQuestion(const WindowParts& window);
    ~UnsavedWorkQuestion() override;

    enum Button { Save, Discard, Cancel };

private:
    bool LeavingDocument() override;

    WindowParts window_;
    Connection events_;
};

}  // namespace cuemender
