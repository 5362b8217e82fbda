// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Anchored placement: a control keeps its distance to the parent edges it is anchored to.

#include <QRect>
#include <QSize>

namespace toolkit {

enum Anchor {
    AnchorLeft = 1,
    AnchorTop = 2,
    AnchorRight = 4,
    AnchorBottom = 8,
    AnchorAll = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom
};

// Where a control designed at `design` inside a parent of size `designParent` goes when the
// parent has size `parent`.
QRect Anchored(const QRect& design, const QSize& designParent, const QSize& parent, int anchors);

}  // namespace toolkit
