// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/anchors.h"

namespace toolkit {

// Works on each axis alone: both edges anchored stretch the control, the far edge alone moves it.
// If the parent grows from 100 to 130, left 10 and width 20 become width 50 or left 40.
QRect Anchored(const QRect& design, const QSize& designParent, const QSize& parent, int anchors)
{
    const int dx = parent.width() - designParent.width();
    const int dy = parent.height() - designParent.height();
    QRect r = design;
    if ((anchors & AnchorRight) != 0) {
        if ((anchors & AnchorLeft) != 0)
            r.setWidth(design.width() + dx);
        else
            r.moveLeft(design.left() + dx);
    }
    if ((anchors & AnchorBottom) != 0) {
        if ((anchors & AnchorTop) != 0)
            r.setHeight(design.height() + dy);
        else
            r.moveTop(design.top() + dy);
    }
    return r;
}

}  // namespace toolkit
