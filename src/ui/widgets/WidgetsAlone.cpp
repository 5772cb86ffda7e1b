// SPDX-License-Identifier: GPL-3.0-or-later
// Linked with every object of the widgets library and nothing of the
// windows: that it links at all is the check. It is never run.
int main()
{
    return 0;
}
