// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAbstractItemView;

// A click on an item view's empty space, below its last item, changes neither
// its selection nor its current item; the view only takes the focus. Qt would
// clear the selection there, while what the selection chose (the list narrowed
// to a tree node) stays, and the two would disagree.
void ignoreClicksOnBlankSpace(QAbstractItemView *view);
